#pragma once
// Draws the scene from Camera::main(): every enabled collider as a flat-shaded
// solid, lit by a faint moonlight and a lantern carried at the camera, sunk in
// distance fog. Trigger volumes are drawn as faint glass so they can be found
// without hiding what is behind them. Needs a current OpenGL 3.3 context.
#include <cstdint>
#include <string>
#include <vector>

#include "host/backend/desktop/ShapeMesh.h"
#include "host/math/Color.h"

namespace host {
class Engine;
class Collider;
}  // namespace host

namespace host::desktop {

struct SceneLook {
    Color fog{0.035f, 0.04f, 0.05f, 1.0f};
    /// Exponential-squared fog: at 1 / density metres about two thirds is fog.
    float fogDensity = 0.055f;
    float ambient = 0.07f;
};

/// The colour a collider is drawn in: stone for floors and walls, muted tones by name.
Color ColliderColor(const Collider& c);

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Compiles the shaders; false with `error` when the driver refuses them.
    bool Init(std::string& error);
    /// Clears the viewport of `width` x `height` pixels and draws the scene into it.
    void Draw(const Engine& engine, int width, int height);

    SceneLook look;
    /// Triangles drawn by the last Draw.
    size_t lastTriangles() const { return lastTriangles_; }

private:
    void Upload(const std::vector<MeshVertex>& v);

    uint32_t program_ = 0, vao_ = 0, vbo_ = 0;
    int uViewProj_ = -1, uEye_ = -1, uForward_ = -1, uFog_ = -1, uFogDensity_ = -1, uAmbient_ = -1;
    std::vector<MeshVertex> solids_, glass_;
    size_t lastTriangles_ = 0;
};

}  // namespace host::desktop

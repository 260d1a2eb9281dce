#pragma once
// Draws a mesh with a material at its object's transform. The desktop renderer
// draws these (and the collider boxes of objects that have none); the headless
// build only keeps the list. `enabled` switches the drawing on and off.
#include <memory>
#include <vector>

#include "host/core/Component.h"
#include "host/physics/Bounds.h"
#include "host/reflect/TypeInfo.h"

namespace host {

class Mesh;
class Material;

class MeshRenderer : public Component {
public:
    static void Describe(reflect::TypeBuilder<MeshRenderer>& t);
    MeshRenderer();
    ~MeshRenderer() override;

    Mesh* mesh = nullptr;
    /// The material the renderer was given (may be shared with others).
    Material* sharedMaterial = nullptr;

    /// The renderer's own copy of its material, made on first use (as the platform
    /// does): changes through it touch no other renderer. Null without a material.
    Material* material();
    /// What is drawn: the own copy once made, else the shared material.
    const Material* drawnMaterial() const;

    /// The mesh's box carried into world space (a box around the turned box).
    Bounds worldBounds() const;

    void OnEnable();
    void OnDisable();

    /// Every enabled renderer on an active object, in no particular order.
    static const std::vector<MeshRenderer*>& All();

private:
    std::unique_ptr<Material> instance_;
    friend struct RenderWorld;
    int slot_ = -1;
};

}  // namespace host

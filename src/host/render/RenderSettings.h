#pragma once
// What a scene says about its sky and air: the sky material (drawn behind
// everything; its "_Exposure" brightens it), fog and the ambient light. A scene
// file sets them in its "renderSettings" member; a scene without one gets the
// defaults below. The values belong to the active scene and are replaced when
// the next scene loads.
#include <nlohmann/json.hpp>
#include <string>

#include "host/math/Color.h"

namespace host {

class Material;

enum class FogMode : int32_t { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettingsData {
    Material* skybox = nullptr;
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.035f, 0.04f, 0.05f, 1.0f};
    float fogDensity = 0.05f;
    float fogStartDistance = 0.0f, fogEndDistance = 300.0f;
    Color ambientLight{0.07f, 0.07f, 0.08f, 1.0f};
};

class RenderSettings {
public:
    /// The settings of the active scene (defaults without an engine).
    static RenderSettingsData& Current();
    static Material* skybox() { return Current().skybox; }
    static void SetSkybox(Material* m) { Current().skybox = m; }

    /// Reads a scene file's "renderSettings" member; false with `error` ("scenes/x.json:
    /// /renderSettings/fogDensity: expected a number") when a value is wrong.
    static bool Parse(const nlohmann::json& j, const std::string& file, RenderSettingsData& out,
                      std::string& error);
};

}  // namespace host

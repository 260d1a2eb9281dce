/*
 * Reads a scene's render settings from JSON and teaches the asset cache to load materials and
 * meshes. The loaders are registered during static initialisation, and ReadSettings depends on
 * them: a skybox is named by path and loaded through the cache while the settings are parsed.
 */
#include "host/render/RenderSettings.h"

#include "host/animation/ContentJson.h"
#include "host/core/AssetCache.h"
#include "host/render/Material.h"
#include "host/render/Mesh.h"

namespace host {

namespace {

using content_json::Json;

bool ReadSettings(content_json::Reader& r, const Json& j, RenderSettingsData& out) {
    const std::string p = "/renderSettings";
    if (!r.Object(j, p) ||
        !r.OnlyKeys(j, p,
                    {"skybox", "fog", "fogMode", "fogColor", "fogDensity", "fogStartDistance",
                     "fogEndDistance", "ambientLight"}) ||
        !r.OptBoolean(j, p, "fog", out.fog) || !r.OptNumber(j, p, "fogDensity", out.fogDensity) ||
        !r.OptNumber(j, p, "fogStartDistance", out.fogStartDistance) ||
        !r.OptNumber(j, p, "fogEndDistance", out.fogEndDistance))
        return false;
    if (j.contains("fogColor") && !r.Colour(j["fogColor"], p + "/fogColor", out.fogColor))
        return false;
    if (j.contains("ambientLight") &&
        !r.Colour(j["ambientLight"], p + "/ambientLight", out.ambientLight))
        return false;
    std::string mode;
    if (!r.OptString(j, p, "fogMode", mode)) return false;
    // An empty mode leaves fogMode as the caller set it; a name that is not one of the three is an
    // error.
    if (mode == "linear")
        out.fogMode = FogMode::Linear;
    else if (mode == "exponential")
        out.fogMode = FogMode::Exponential;
    else if (mode == "exponentialSquared")
        out.fogMode = FogMode::ExponentialSquared;
    else if (!mode.empty())
        return r.Fail(p + "/fogMode", "expected linear, exponential or exponentialSquared");
    std::string sky;
    if (!r.OptString(j, p, "skybox", sky)) return false;
    if (!sky.empty()) {
        std::string err;
        out.skybox = AssetCache::Get().Load<Material>("Material", sky, err);
        // The cache's own message is passed on if it gave one; otherwise the asset is reported as
        // not being a material.
        if (!out.skybox) return r.Fail(p + "/skybox", err.empty() ? "not a material" : err);
    }
    return true;
}

void RegisterRenderLoaders() {
    AssetCache& cache = AssetCache::Get();
    // A loader already registered under the name is kept.
    if (!cache.HasLoader("Material"))
        cache.RegisterLoader("Material", [](const std::string& path, std::string& error) {
            // Moves the Material into a pointer to its base type, as the cache takes assets of
            // different kinds. A null from a failed load stays null.
            return std::unique_ptr<Asset>(LoadMaterial(path, error));
        });
    if (!cache.HasLoader("Mesh"))
        cache.RegisterLoader("Mesh", [](const std::string& path, std::string& error) {
            return std::unique_ptr<Asset>(LoadGltfMesh(path, error));
        });
}

// Scene files name meshes and materials before anything is drawn.
[[maybe_unused]] const bool registered = (RegisterRenderLoaders(), true);

}  // namespace

// On failure `out` may be partly changed: a bad skybox, for one, is found after fogMode has been
// written. Callers should use `out` only when this returns true.
bool RenderSettings::Parse(const nlohmann::json& j, const std::string& file,
                           RenderSettingsData& out, std::string& error) {
    content_json::Reader r(file);
    if (!ReadSettings(r, j, out)) {
        error = r.error();
        return false;
    }
    return true;
}

}  // namespace host

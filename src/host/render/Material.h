#pragma once
// Surface settings shared by renderers: a shader kind and named float, colour and
// texture properties ("_Exposure", "_Color", "_MainTex"). Loaded by class "Material"
// from a JSON file under content/:
//
//   {"name": "Sky", "shader": "skybox", "floats": {"_Exposure": 0.3},
//    "colors": {"_Color": [0.2, 0.25, 0.3, 1]}, "textures": {"_MainTex": "textures/bark.png"}}
//
// Materials are assets and live for the run: a change to a shared material (the sky's
// exposure) is seen by every renderer that uses it. A renderer's own copy is made by
// MeshRenderer::material().
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/core/Asset.h"
#include "host/math/Color.h"

namespace host {

class Material : public Asset {
public:
    /// "standard" (lit surface), "unlit", "skybox"; the desktop renderer picks its program by it.
    std::string shader = "standard";

    bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
    /// 0 when the material has no such property.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    bool HasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }
    /// White when the material has no such property.
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, Color value);
    /// Path under content/ of a PNG; empty when none is set.
    const std::string& GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::string path);

    /// Main colour and texture, as the renderers read them.
    Color color() const { return GetColor("_Color"); }
    const std::string& mainTexture() const { return GetTexture("_MainTex"); }

    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, std::string, std::less<>>& textures() const { return textures_; }

    /// A copy with the same properties (its identity gets " (Instance)" appended).
    std::unique_ptr<Material> Clone() const;

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::string, std::less<>> textures_;
};

/// Parses a material file; null with `error` ("materials/x.json: /floats/_E: ...") on failure.
std::unique_ptr<Material> LoadMaterial(const std::string& fullPath, std::string& error);

}  // namespace host

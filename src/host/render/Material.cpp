/*
 * Stores a material's named properties in three maps and fills them from a JSON file. LoadMaterial
 * reads the file, passes the document to ReadMaterial, which goes through the same setters other
 * code uses, and sets the asset's identity last. The first problem found ends the parse, and its
 * message comes back through the reader.
 */
#include "host/render/Material.h"

#include "host/animation/ContentJson.h"
#include "host/core/AssetCache.h"

namespace host {

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view name, float value) {
    // The maps compare with std::less<>, so a string_view is looked up as it is; a std::string key
    // is built only when the property is new.
    auto it = floats_.find(name);
    if (it == floats_.end())
        floats_.emplace(std::string(name), value);
    else
        it->second = value;
}

Color Material::GetColor(std::string_view name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::white() : it->second;
}

void Material::SetColor(std::string_view name, Color value) {
    auto it = colors_.find(name);
    if (it == colors_.end())
        colors_.emplace(std::string(name), value);
    else
        it->second = value;
}

const std::string& Material::GetTexture(std::string_view name) const {
    // Static because the function returns a reference, which must outlive the call when the name
    // is not found.
    static const std::string kNone;
    auto it = textures_.find(name);
    return it == textures_.end() ? kNone : it->second;
}

void Material::SetTexture(std::string_view name, std::string path) {
    textures_[std::string(name)] = std::move(path);
}

std::unique_ptr<Material> Material::Clone() const {
    // Copies shader and properties alike, so later changes to either material don't reach the
    // other. The path stays that of the source.
    auto m = std::make_unique<Material>(*this);
    m->SetIdentity(path(), name() + " (Instance)");
    return m;
}

namespace {

using content_json::Json;

bool ReadMaterial(content_json::Reader& r, const Json& j, Material& m, std::string& name) {
    if (!r.Object(j, "") ||
        !r.OnlyKeys(j, "", {"name", "shader", "floats", "colors", "textures"}) ||
        !r.OptString(j, "", "name", name) || !r.OptString(j, "", "shader", m.shader))
        return false;
    // Checked at load, so a misspelt shader is reported with its file and key instead of reaching
    // the renderer.
    if (m.shader != "standard" && m.shader != "unlit" && m.shader != "skybox")
        return r.Fail("/shader", "expected standard, unlit or skybox");
    if (auto f = j.find("floats"); f != j.end()) {
        if (!r.Object(*f, "/floats")) return false;
        for (auto it = f->begin(); it != f->end(); ++it) {
            float v = 0;
            if (!r.Number(it.value(), "/floats/" + it.key(), v)) return false;
            m.SetFloat(it.key(), v);
        }
    }
    if (auto c = j.find("colors"); c != j.end()) {
        if (!r.Object(*c, "/colors")) return false;
        for (auto it = c->begin(); it != c->end(); ++it) {
            Color v;
            if (!r.Colour(it.value(), "/colors/" + it.key(), v)) return false;
            m.SetColor(it.key(), v);
        }
    }
    if (auto t = j.find("textures"); t != j.end()) {
        if (!r.Object(*t, "/textures")) return false;
        for (auto it = t->begin(); it != t->end(); ++it) {
            std::string p;
            if (!r.String(it.value(), "/textures/" + it.key(), p)) return false;
            // Tested before the path is stored, so a texture path from a file that fails this test
            // never gets into the material.
            if (!AssetCache::IsSafeRelativePath(p))
                return r.Fail("/textures/" + it.key(), "expected a path inside content/");
            m.SetTexture(it.key(), p);
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<Material> LoadMaterial(const std::string& fullPath, std::string& error) {
    Json j;
    if (!content_json::ReadFile(fullPath, j, error)) return nullptr;
    std::string rel = content_json::RelativeToContent(fullPath);
    content_json::Reader r(rel);
    auto m = std::make_unique<Material>();
    std::string name;
    // A failed read may leave some properties set; the half-filled material is dropped here and
    // the caller gets null.
    if (!ReadMaterial(r, j, *m, name)) {
        error = r.error();
        return nullptr;
    }
    m->SetIdentity(rel, name);
    return m;
}

}  // namespace host

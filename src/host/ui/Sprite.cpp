/*
 * Reads picture sizes from PNG headers and builds Sprite assets from them, without decoding any
 * pixels. The loader registered as "Sprite" chooses by file suffix: a .json descriptor is parsed
 * key by key and names its picture, while another file is taken as the picture itself. Both routes
 * end in the same header check, so a Sprite is returned only with a size that passed it. A failure
 * gives null, with an error text that starts with the path of the file at fault.
 */
#include "host/ui/Sprite.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "host/core/AssetCache.h"
#include "host/core/FileText.h"

namespace host {

bool ReadPngSize(const std::string& fullPath, int& width, int& height, std::string& error) {
    std::string bytes, why;
    if (!ReadRegularFile(fullPath, bytes, why)) {
        error = fullPath + ": cannot be opened: " + why;
        return false;
    }
    // Signature (8), chunk length (4), "IHDR" (4), width (4), height (4), big-endian.
    unsigned char h[24] = {};
    // At most the file's own length is copied into the zeroed buffer, so a short file is not read
    // past its end; the length test below then refuses it.
    std::memcpy(h, bytes.data(), std::min(bytes.size(), sizeof h));
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < sizeof h || !std::equal(kSig, kSig + 8, h) || h[12] != 'I' || h[13] != 'H' ||
        h[14] != 'D' || h[15] != 'R') {
        error = fullPath + ": not a PNG picture";
        return false;
    }
    // Each byte is widened to unsigned before the shift, so a high byte of 0x80 or more cannot
    // reach a sign bit. The bytes 00 00 01 02 give 258.
    auto be = [&](int o) {
        return (uint32_t(h[o]) << 24) | (uint32_t(h[o + 1]) << 16) | (uint32_t(h[o + 2]) << 8) |
               uint32_t(h[o + 3]);
    };
    uint32_t w = be(16), hh = be(20);
    // Each side may be 1 to 65536 inclusive, which also keeps the casts to int lossless. The
    // outputs are written only after this last check.
    if (w == 0 || hh == 0 || w > 1u << 16 || hh > 1u << 16) {
        error = fullPath + ": picture size out of range";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(hh);
    return true;
}

namespace {

// With root "content", "content/Screens/A.png" becomes "Screens/A.png". A path that does not start
// with the root comes back unchanged.
std::string RelativeToContent(const std::string& fullPath) {
    const std::string& root = AssetCache::Get().root();
    if (fullPath.size() > root.size() + 1 && fullPath.compare(0, root.size(), root) == 0)
        return fullPath.substr(root.size() + 1);
    return fullPath;
}

std::unique_ptr<Sprite> LoadFromJson(const std::string& fullPath, std::string& error) {
    std::string text, why;
    if (!ReadRegularFile(fullPath, text, why)) {
        error = fullPath + ": cannot be read: " + why;
        return nullptr;
    }
    // Exceptions are switched off here, so bad syntax yields a discarded value for the next test
    // instead of a throw.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = fullPath + ": not a JSON object";
        return nullptr;
    }
    auto s = std::make_unique<Sprite>();
    // A key must match both a known name and its type, or the whole load fails; a misspelt key or
    // a pixelsPerUnit of 0 is therefore reported, not skipped.
    for (auto& [key, v] : j.items()) {
        if (key == "texture" && v.is_string()) {
            s->texturePath = v.get<std::string>();
        } else if (key == "rect" && v.is_array() && v.size() == 4) {
            for (auto& n : v)
                if (!n.is_number())
                    return error = fullPath + ": /rect: expected four numbers", nullptr;
            s->rect =
                Rect(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>());
        } else if (key == "pixelsPerUnit" && v.is_number() && v.get<float>() > 0) {
            s->pixelsPerUnit = v.get<float>();
        } else {
            error = fullPath + ": /" + key + ": unknown key or bad value";
            return nullptr;
        }
    }
    // This also catches a descriptor without a texture key, whose path is still empty.
    if (s->texturePath.empty() || !AssetCache::IsSafeRelativePath(s->texturePath)) {
        error = fullPath + ": /texture: expected a picture path under content/";
        return nullptr;
    }
    std::string texture = AssetCache::Get().root() + "/" + s->texturePath;
    if (!ReadPngSize(texture, s->textureWidth, s->textureHeight, error)) return nullptr;
    // Must follow the header read, which fills the size. A rect of [10, 10, 0, 50] on a 256 by 128
    // picture becomes (0, 0, 256, 128).
    if (s->rect.width <= 0 || s->rect.height <= 0)
        s->rect = Rect(0, 0, float(s->textureWidth), float(s->textureHeight));
    return s;
}

std::unique_ptr<Asset> LoadSprite(const std::string& fullPath, std::string& error) {
    bool json = fullPath.size() > 5 && fullPath.compare(fullPath.size() - 5, 5, ".json") == 0;
    if (json) return LoadFromJson(fullPath, error);
    auto s = std::make_unique<Sprite>();
    if (!ReadPngSize(fullPath, s->textureWidth, s->textureHeight, error)) return nullptr;
    s->texturePath = RelativeToContent(fullPath);
    s->rect = Rect(0, 0, float(s->textureWidth), float(s->textureHeight));
    return s;
}

}  // namespace

// Runs during static initialisation through the constant below; a later call finds the loader
// present and changes nothing.
void RegisterSpriteLoader() {
    AssetCache& cache = AssetCache::Get();
    if (!cache.HasLoader("Sprite")) cache.RegisterLoader("Sprite", LoadSprite);
}

namespace {
// Scene files may name pictures before any image exists.
[[maybe_unused]] const bool registered = (RegisterSpriteLoader(), true);
}  // namespace

}  // namespace host

/*
 * Paints the collected interface items into ImGui's background draw list. Draw refills items_,
 * flips each rectangle to ImGui's downward y axis and queues a textured quad, a plain quad or,
 * through DrawText, a wrapped text. Textures are cached in textures_ until the destructor, because
 * the draw list holds only their ids until ImGui renders. LoadFont has to run before the first
 * text is drawn, since DrawText uses font_ unchecked.
 */
#include "host/backend/desktop/InterfaceRenderer.h"

#include <imgui.h>
#include <stb_image.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>

#include "host/backend/desktop/GlHeaders.h"
#include "host/core/AssetCache.h"
#include "host/core/Log.h"
#include "host/ui/Sprite.h"
#include "host/ui/Text.h"

namespace host::desktop {

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
/// Glyphs are rasterised once at this size and scaled for every text size.
constexpr float kFontAtlasSize = 40.0f;

ImU32 ToImGui(Color c) {
    // Clamping comes first because IM_COL32 packs by shifting, so a value over 255 would spill
    // into the next channel. Adding 0.5 rounds: 0.5 becomes 128.
    auto ch = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

}  // namespace

InterfaceRenderer::~InterfaceRenderer() {
    for (auto& [path, tex] : textures_)
        if (tex) glDeleteTextures(1, &tex);
}

void InterfaceRenderer::LoadFont() {
    ImGuiIO& io = ImGui::GetIO();
    // Added first, so it is Fonts[0], which ImGui uses by default and which serves as the fallback
    // below.
    io.Fonts->AddFontDefault();  // the debug overlay's font
    if (std::filesystem::exists(kFontFile)) {
        font_ = io.Fonts->AddFontFromFileTTF(kFontFile, kFontAtlasSize);
        if (font_) fontBaseSize_ = kFontAtlasSize;
    }
    if (!font_) font_ = io.Fonts->Fonts[0];
}

uint32_t InterfaceRenderer::TextureFor(const Sprite& s) {
    auto it = textures_.find(s.texturePath);
    if (it != textures_.end()) return it->second;
    const std::string full = AssetCache::Get().root() + "/" + s.texturePath;
    int w = 0, h = 0, channels = 0;
    // Rows bottom first, so texture coordinates run from the lower left as sprite rects do.
    stbi_set_flip_vertically_on_load(1);
    unsigned char* pixels = stbi_load(full.c_str(), &w, &h, &channels, 4);
    GLuint tex = 0;
    if (pixels) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        // No mipmaps are uploaded, and GL's default minifying filter needs them; without this line
        // the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        stbi_image_free(pixels);
    } else {
        Log::Warning("Could not load the picture " + full + "; the image is drawn in its colour");
    }
    // A failure is stored as 0 as well, so a missing file is tried and logged once, not every
    // frame.
    textures_.emplace(s.texturePath, tex);
    return tex;
}

void InterfaceRenderer::Draw(const Engine& engine, float height) {
    CollectInterface(engine, items_);
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    for (const InterfaceItem& item : items_) {
        if (item.text) {
            DrawText(item, height);
            continue;
        }
        // ImGui measures from the top left; the interface from the lower left.
        const ImVec2 topLeft{item.rect.x, height - item.rect.yMax()};
        const ImVec2 bottomRight{item.rect.xMax(), height - item.rect.y};
        const uint32_t tex = item.sprite ? TextureFor(*item.sprite) : 0;
        if (tex) {
            const ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex));
            // The upper corner takes uv.yMax, because the texture's rows were stored bottom first.
            dl->AddImage(id, topLeft, bottomRight, {item.uv.x, item.uv.yMax()},
                         {item.uv.xMax(), item.uv.y}, ToImGui(item.color));
        } else {
            dl->AddRectFilled(topLeft, bottomRight, ToImGui(item.color));
        }
    }
}

void InterfaceRenderer::DrawText(const InterfaceItem& item, float height) {
    const Text& t = *item.text;
    const float size = static_cast<float>(t.fontSize()) * item.scale;
    const char* begin = t.text().c_str();
    const char* end = begin + t.text().size();
    // ImGui takes a wrap width of 0 as no wrapping, so a rect without width wraps at one font size
    // instead.
    const float wrap = std::max(item.rect.width, size);
    const ImVec2 block = font_->CalcTextSizeA(size, FLT_MAX, wrap, begin, end);
    const int anchor = static_cast<int>(t.alignment());
    // The alignment counts row by row from the upper left: 5 gives column 2, row 1. With a rect
    // 200 wide and a block 80 wide, column 2 shifts the text by 120 * 0.5 * 2 = 120, flush right.
    const int column = anchor % 3, row = anchor / 3;  // row 0 is the top
    const float top = height - item.rect.yMax();
    ImVec2 at{item.rect.x + (item.rect.width - block.x) * 0.5f * static_cast<float>(column),
              top + (item.rect.height - block.y) * 0.5f * static_cast<float>(row)};
    ImGui::GetBackgroundDrawList()->AddText(font_, size, at, ToImGui(item.color), begin, end, wrap);
}

}  // namespace host::desktop

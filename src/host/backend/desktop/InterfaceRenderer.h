#pragma once
// Draws the interface items over the scene through Dear ImGui's background draw
// list: images as textured or plain quads, texts in the interface font. Sprite
// pictures are uploaded from content/ the first time they are drawn.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/backend/desktop/InterfaceDraw.h"

struct ImFont;

namespace host::desktop {

class InterfaceRenderer {
public:
    InterfaceRenderer() = default;
    ~InterfaceRenderer();
    InterfaceRenderer(const InterfaceRenderer&) = delete;
    InterfaceRenderer& operator=(const InterfaceRenderer&) = delete;

    /// Adds the interface font to ImGui's atlas (before its first frame). The
    /// system's DejaVu Sans when there is one, else ImGui's own font.
    void LoadFont();
    /// Between ImGui::NewFrame and ImGui::Render: queues the interface of the engine
    /// for a screen `height` pixels high.
    void Draw(const Engine& engine, float height);
    size_t lastItems() const { return items_.size(); }

private:
    uint32_t TextureFor(const Sprite& s);
    void DrawText(const InterfaceItem& item, float height);

    ImFont* font_ = nullptr;
    float fontBaseSize_ = 13.0f;
    std::map<std::string, uint32_t> textures_;  // by path under content/; 0: could not load
    std::vector<InterfaceItem> items_;
};

}  // namespace host::desktop

/*
 * Turns the live object tree into a flat list of rectangles and texts to paint. CollectInterface
 * picks the root canvases and sorts them, Walk descends each one depth first, AddGraphic works out
 * the final colour and AddImage the picture part. Each stage appends to the same vector, so the
 * order of the walk is the painting order.
 */
#include "host/backend/desktop/InterfaceDraw.h"

#include <algorithm>

#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/Image.h"
#include "host/ui/Selectable.h"
#include "host/ui/Sprite.h"
#include "host/ui/Text.h"

namespace host::desktop {

namespace {

/// Below this alpha a graphic cannot be seen, and it is left out.
constexpr float kInvisible = 1.0f / 512.0f;

void AddImage(const Image& image, Color color, std::vector<InterfaceItem>& out) {
    InterfaceItem item;
    item.rect = image.screenRect();
    item.color = color;
    item.sprite = image.sprite();
    if (const Sprite* s = item.sprite; s && s->textureWidth > 0 && s->textureHeight > 0) {
        const float w = static_cast<float>(s->textureWidth),
                    h = static_cast<float>(s->textureHeight);
        // A sprite rect without a size means the whole texture. In a 256x256 texture, a rect at
        // (128, 0) of 64x32 gives uv (0.5, 0, 0.25, 0.125).
        const Rect r = s->rect.width > 0 && s->rect.height > 0 ? s->rect : Rect{0, 0, w, h};
        item.uv = {r.x / w, r.y / h, r.width / w, r.height / h};
    }
    // Filled images grow from the left edge.
    if (image.type() == ImageType::Filled) {
        // Shrinking the rect and the uv by the same share crops the picture instead of squeezing
        // it; a fill of 0 leaves no width and is dropped below.
        const float f = std::clamp(image.fillAmount(), 0.0f, 1.0f);
        item.rect.width *= f;
        item.uv.width *= f;
    }
    if (item.rect.width <= 0 || item.rect.height <= 0) return;
    out.push_back(item);
}

void AddGraphic(const Graphic& g, std::vector<InterfaceItem>& out) {
    if (!g.isActiveAndEnabled()) return;
    const Color tint = Selectable::TintOf(g);
    Color color = g.color();
    color.r *= tint.r;
    color.g *= tint.g;
    color.b *= tint.b;
    color.a = g.visibleAlpha() * tint.a;
    // Just under the limit, 1/512 * 255 + 0.5 is about 0.998, which truncates to an 8-bit alpha of
    // 0.
    if (color.a < kInvisible) return;
    if (auto* image = dynamic_cast<const Image*>(&g)) {
        AddImage(*image, color, out);
    } else if (auto* text = dynamic_cast<const Text*>(&g)) {
        if (text->text().empty()) return;
        out.push_back({g.screenRect(),
                       color,
                       nullptr,
                       {0, 0, 1, 1},
                       text,
                       CanvasScaler::ScaleOf(g.gameObject())});
    }
}

void Walk(const GameObject& go, std::vector<InterfaceItem>& out) {
    if (!go.activeInHierarchy()) return;
    // A switched-off nested canvas hides everything under it.
    if (const Canvas* c = go.GetComponent<Canvas>(); c && !c->enabled()) return;
    for (const auto& comp : go.components())
        if (comp->isAlive())
            if (auto* g = dynamic_cast<const Graphic*>(comp.get())) AddGraphic(*g, out);
    for (const Transform* child : go.transform()->children()) Walk(*child->gameObject(), out);
}

}  // namespace

void CollectInterface(const Engine& engine, std::vector<InterfaceItem>& out) {
    out.clear();
    std::vector<const Canvas*> roots;
    for (const auto& go : engine.objects()) {
        if (!go->isAlive() || !go->activeInHierarchy()) continue;
        const Canvas* c = go->GetComponent<Canvas>();
        // A nested canvas is reached through its parent in Walk; listing it here too would draw it
        // twice.
        if (c && c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (const Canvas* c : roots) Walk(*c->gameObject(), out);
}

}  // namespace host::desktop

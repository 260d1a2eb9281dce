/*
 * Checks which interface graphics CollectInterface lists for drawing, in what order, and with what
 * rectangle, colour and part of the texture. The fixture builds canvases and places graphics on
 * them. Two tests tell items apart by x, which Xs returns in draw order, so their graphics each
 * get an x of their own. Each collection replaces the contents of the shared items vector.
 */
#include <gtest/gtest.h>

#include "host/backend/desktop/InterfaceDraw.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Sprite.h"
#include "host/ui/Text.h"
#include "support/EngineFixture.h"

using namespace host;
using host::desktop::CollectInterface;
using host::desktop::InterfaceItem;

namespace {

class InterfaceDrawTest : public testing_support::EngineTest {
protected:
    std::vector<InterfaceItem> items;

    GameObject* MakeCanvas(const char* name, int order) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<Canvas>()->sortingOrder = order;
        return go;
    }
    template <class G>
    G* Place(GameObject* parent, const char* name, Rect r) {
        GameObject* go = engine.CreateObject(name, parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // With anchors and pivot at zero the position is an offset from the parent's lower left
        // corner, so the offsets of nested graphics add up.
        rt->anchorMin = rt->anchorMax = rt->pivot = Vector2::zero();
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return go->AddComponent<G>();
    }
    // Collects afresh on each call and leaves the full entries in items for further checks.
    std::vector<float> Xs() {
        CollectInterface(engine, items);
        std::vector<float> xs;
        for (auto& i : items) xs.push_back(i.rect.x);
        return xs;
    }
};

TEST_F(InterfaceDrawTest, CanvasesDrawBySortingOrderAndChildrenOverParents) {
    GameObject* top = MakeCanvas("Top", 5);
    GameObject* bottom = MakeCanvas("Bottom", -1);
    auto* panel = Place<Image>(top, "Panel", {10, 0, 50, 50});
    Place<Image>(panel->gameObject(), "OnPanel", {15, 0, 5, 5});  // at 10 + 15
    Place<Image>(top, "Later", {30, 0, 5, 5});
    Place<Image>(bottom, "Under", {1, 0, 5, 5});
    // Bottom has order -1 and so comes first despite being created second. Within Top, the panel's
    // child comes before the panel's later sibling, so the walk goes depth first.
    EXPECT_EQ(Xs(), (std::vector<float>{1, 10, 25, 30}));
}

TEST_F(InterfaceDrawTest, OnlyVisibleGraphicsAreListedWithTheirFadedAlpha) {
    GameObject* c = MakeCanvas("C", 0);
    auto* shown = Place<Image>(c, "Shown", {0, 0, 10, 10});
    shown->SetColor({1, 0, 0, 0.5f});
    shown->SetRendererAlpha(0.5f);
    Place<Image>(c, "Hidden", {1, 0, 10, 10})->SetEnabled(false);
    Place<Image>(c, "Gone", {2, 0, 10, 10})->gameObject()->SetActive(false);
    Place<Image>(c, "Clear", {3, 0, 10, 10})->SetColor({1, 1, 1, 0});
    Place<Text>(c, "Empty", {4, 0, 10, 10});
    auto* text = Place<Text>(c, "Words", {5, 0, 10, 10});
    text->SetText("Run");
    GameObject* grouped = engine.CreateObject("Group", c->transform());
    grouped->AddComponent<CanvasGroup>()->alpha = 0;
    Place<Image>(grouped, "InGroup", {6, 0, 10, 10});
    GameObject* off = MakeCanvas("Off", 9);
    off->GetComponent<Canvas>()->SetEnabled(false);
    Place<Image>(off, "OnOff", {7, 0, 10, 10});

    // The others are each left out for a different reason: disabled graphic, inactive object, zero
    // alpha, empty text, a group faded to zero, and a disabled canvas.
    ASSERT_EQ(Xs(), (std::vector<float>{0, 5}));
    EXPECT_FLOAT_EQ(items[0].color.r, 1);
    // Colour alpha times renderer alpha: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.25f);
    EXPECT_EQ(items[0].text, nullptr);
    EXPECT_EQ(items[1].text, text);
}

TEST_F(InterfaceDrawTest, FilledImagesShowTheirShareFromTheLeftOfRectAndPicture) {
    Sprite sprite;
    sprite.textureWidth = 200;
    sprite.textureHeight = 100;
    sprite.rect = {100, 50, 100, 50};  // the upper right quarter
    auto* bar = Place<Image>(MakeCanvas("C", 0), "Bar", {10, 20, 200, 30});
    bar->SetSprite(&sprite);
    bar->SetType(ImageType::Filled);
    bar->SetFillAmount(0.25f);
    CollectInterface(engine, items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].sprite, &sprite);
    EXPECT_FLOAT_EQ(items[0].rect.x, 10);
    EXPECT_FLOAT_EQ(items[0].rect.width, 50);
    EXPECT_FLOAT_EQ(items[0].rect.height, 30);
    // The picture is cut along with the rectangle. The sprite starts at 100/200 = 0.5 and spans
    // 100/200 = 0.5 of the texture, and a quarter of that span is 0.125. Cutting the rectangle
    // alone would squeeze the whole picture into the 50 units that are left.
    EXPECT_FLOAT_EQ(items[0].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(items[0].uv.y, 0.5f);
    EXPECT_FLOAT_EQ(items[0].uv.width, 0.125f);
    EXPECT_FLOAT_EQ(items[0].uv.height, 0.5f);
    bar->SetFillAmount(0);
    CollectInterface(engine, items);
    EXPECT_TRUE(items.empty()) << "an empty bar draws nothing";
}

}  // namespace

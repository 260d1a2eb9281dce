// Interface that scales with the window, and buttons that show hover and press.
#include <gtest/gtest.h>

#include "host/input/InputFeed.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

// The canvas scales against a reference of 1920 x 1080. The tests change the screen size through
// InputFeed and read rects straight away; a Step is needed for pointer input to reach the buttons.
class ScalingAndStatesTest : public testing_support::EngineTest {
protected:
    GameObject* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
    void SetUp() override {
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        scaler = canvas->AddComponent<CanvasScaler>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    /// A 400 x 100 element at (100, 50) from the canvas centre, in reference units.
    Image* Element(GameObject* parent = nullptr) {
        // The anchors and pivot keep their defaults, which centre the element in its parent; the
        // expected rects below depend on that.
        GameObject* go = engine.CreateObject("E", (parent ? parent : canvas)->transform());
        auto* r = go->AddComponent<RectTransform>();
        r->anchoredPosition = {100, 50};
        r->sizeDelta = {400, 100};
        return go->AddComponent<Image>();
    }
};

TEST_F(ScalingAndStatesTest, ScaleFollowsTheScreenByMode) {
    struct Case {
        ScreenMatchMode mode;
        float match;
        int w, h;
        float scale;
    };
    // Expand takes the smaller of w / 1920 and h / 1080, Shrink the larger. For 3840 x 1080 the
    // ratios are 2 and 1, hence 1 and 2. Match 0 uses the width, 1 the height, and values between
    // blend the two as powers: 0.5^0.5 * 2^0.5 = 1.
    const Case cases[] = {
        {ScreenMatchMode::Expand, 0, 1920, 1080, 1.0f},
        {ScreenMatchMode::Expand, 0, 800, 450, 800.0f / 1920},
        {ScreenMatchMode::Expand, 0, 450, 800, 450.0f / 1920},  // portrait: by the width
        {ScreenMatchMode::Expand, 0, 3840, 1080, 1.0f},         // wide: by the height
        {ScreenMatchMode::Shrink, 0, 3840, 1080, 2.0f},
        {ScreenMatchMode::MatchWidthOrHeight, 0, 960, 1080, 0.5f},
        {ScreenMatchMode::MatchWidthOrHeight, 1, 960, 1080, 1.0f},
        {ScreenMatchMode::MatchWidthOrHeight, 0.5f, 960, 2160, 1.0f},  // sqrt(0.5 * 2)
    };
    for (const Case& c : cases) {
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        InputFeed::ScreenSize(c.w, c.h);
        EXPECT_NEAR(scaler->scaleFactor(), c.scale, 1e-5f) << c.w << " x " << c.h;
    }
}

TEST_F(ScalingAndStatesTest, SizesAndOffsetsAreInReferenceUnitsAnchorsStayFractions) {
    InputFeed::ScreenSize(960, 540);  // half the reference
    Image* e = Element();
    Image* child = Element(e->gameObject());
    // The factor is 0.5, so the offset (100, 50) becomes (50, 25) and the size 200 x 50. Around
    // the screen centre (480, 270) the left edge is 480 + 50 - 100 = 430.
    EXPECT_EQ(e->screenRect(), Rect(480 + 50 - 100, 270 + 25 - 25, 200, 50));
    // A child's offsets scale too; its anchors are fractions of the parent.
    EXPECT_EQ(child->screenRect(), Rect(430 + 100 + 50 - 100, 270 + 25 + 25 - 25, 200, 50));
    scaler->SetEnabled(false);
    EXPECT_EQ(e->screenRect(), Rect(480 + 100 - 200, 270 + 50 - 50, 400, 100))
        << "without a scaler the units are pixels";
}

TEST_F(ScalingAndStatesTest, ButtonsShowHoverPressAndDisabled) {
    Image* img = Element();
    auto* b = img->gameObject()->AddComponent<Button>();
    const Rect r = img->screenRect();
    // Both points are taken from the element's own rect, 10 pixels either side of its lower left
    // corner, so they hold for whatever screen size is set.
    const Vector2 inside{r.x + 10, r.y + 10}, outside{r.x - 10, r.y - 10};
    Step();
    EXPECT_EQ(Selectable::TintOf(*img), b->normalColor);
    InputFeed::MousePosition(inside);
    Step();
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_EQ(Selectable::TintOf(*img), b->highlightedColor);
    InputFeed::MouseButton(0, true);
    Step();
    EXPECT_EQ(Selectable::TintOf(*img), b->pressedColor);
    InputFeed::MousePosition(outside);
    Step();
    EXPECT_EQ(Selectable::TintOf(*img), b->normalColor) << "dragged off: neither";
    // Release and return arrive in the same step; the button must end up hovered, not pressed.
    InputFeed::MouseButton(0, false);
    InputFeed::MousePosition(inside);
    Step();
    EXPECT_EQ(Selectable::TintOf(*img), b->highlightedColor);
    // No Step follows, so the tint has to change within the call itself.
    b->SetInteractable(false);
    EXPECT_EQ(Selectable::TintOf(*img), b->disabledColor);
    // A hovered button that goes away leaves no state behind on it.
    b->SetInteractable(true);
    // The pointer is still inside when the object goes inactive, and it moves out before the next
    // step with the object active. A hover flag kept through the inactive time would show up in
    // the last check.
    img->gameObject()->SetActive(false);
    Step();
    img->gameObject()->SetActive(true);
    InputFeed::MousePosition(outside);
    Step();
    EXPECT_FALSE(b->isHighlighted());
}

}  // namespace

/*
 * Drives the interface through fed touches and mouse events and checks placement, clicks, hover,
 * fades, sliders and menus loaded from scene data. Input is queued with InputFeed and takes effect
 * in Step, where the event system finds the topmost raycast target under each pointer and passes
 * the event on. Setters and direct calls, by contrast, are checked without a step in between. The
 * fixture supplies a canvas and an event system, and most expected rects assume its 1920 x 1080
 * screen.
 */
#include <gtest/gtest.h>

#include "host/input/InputFeed.h"
#include "host/scenefile/SceneFiles.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "host/ui/UiService.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

/// A screen-wide canvas with an event system and helpers to place elements.
class UiTest : public testing_support::EngineTest {
protected:
    GameObject* canvas = nullptr;
    EventSystem* events = nullptr;

    void SetUp() override {
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    /// An element with its lower left corner at (x, y), placed in `parent`'s rect.
    template <class G>
    G* Place(const char* name, float x, float y, float w, float h, GameObject* parent = nullptr) {
        GameObject* go = engine.CreateObject(name, (parent ? parent : canvas)->transform());
        auto* r = go->AddComponent<RectTransform>();
        // With anchors and pivot all at zero, anchoredPosition is the lower left corner counted
        // from the parent's lower left, and sizeDelta is the plain size.
        r->anchorMin = r->anchorMax = r->pivot = Vector2::zero();
        r->anchoredPosition = {x, y};
        r->sizeDelta = {w, h};
        return go->AddComponent<G>();
    }
    Button* MakeButton(const char* name, float x, float y, int* clicks) {
        // The Image is the graphic the pointer hits; the Button on the same object takes the
        // click. The counter is held by pointer, so it must live as long as clicks can arrive.
        Image* img = Place<Image>(name, x, y, 200, 100);
        Button* b = img->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Press and release get a step each, so that they are handled in separate frames.
    void Tap(Vector2 p, int finger = 0) {
        InputFeed::Touch(finger, TouchPhase::Began, p);
        Step();
        InputFeed::Touch(finger, TouchPhase::Ended, p);
        Step();
    }
};

TEST_F(UiTest, RectTransformPlacesByAnchorsPivotAndParent) {
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;  // on a 1920 x 1080 screen
    };
    // The size is the anchor span plus sizeDelta. Stretched over the screen with (-20, -40) it is
    // 1900 x 1040, and the centred pivot leaves margins of 10 and 20. Anchored and pivoted at the
    // top right with (-10, -10), the left edge is 1920 - 10 - 200 = 1710.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {910, 515, 100, 50}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1920, 1080}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1900, 1040}},
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {1710, 970, 200, 100}},
        {{0, 0}, {0.5f, 0}, {0, 0}, {5, 5}, {0, 30}, {5, 5, 960, 30}},
    };
    for (const Case& c : cases) {
        auto* r = engine.CreateObject("E", canvas->transform())->AddComponent<RectTransform>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.position;
        r->sizeDelta = c.size;
        EXPECT_EQ(r->GetScreenRect(), c.expected);
    }
    // Nested: a child centred in a parent panel at (100, 100, 400, 200).
    Image* panel = Place<Image>("Panel", 100, 100, 400, 200);
    // Default anchors put the child at the panel's centre (300, 200), so its corner is 300 - 20 =
    // 280 and 200 - 10 = 190.
    auto* child = engine.CreateObject("Child", panel->transform())->AddComponent<RectTransform>();
    child->sizeDelta = {40, 20};
    EXPECT_EQ(child->GetScreenRect(), Rect(280, 190, 40, 20));
    // The canvas rect follows the new screen size at once, without a step.
    InputFeed::ScreenSize(1000, 500);
    EXPECT_EQ(
        canvas->transform()->childCount() > 0 ? RectTransform::PlacementRectOf(canvas) : Rect(),
        Rect(0, 0, 1000, 500));
}

TEST_F(UiTest, ATapOnAButtonClicksIt) {
    int clicks = 0;
    MakeButton("Play", 100, 100, &clicks);
    // The button covers 100 to 300 across and 100 to 200 up, so this point is inside and (50, 50)
    // is not.
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1) << "beside the button";
    // Pressed on the button, released elsewhere: no click.
    InputFeed::Touch(0, TouchPhase::Began, {150, 150});
    Step();
    InputFeed::Touch(0, TouchPhase::Moved, {900, 900});
    Step();
    InputFeed::Touch(0, TouchPhase::Ended, {900, 900});
    Step();
    EXPECT_EQ(clicks, 1);
    // The mouse clicks too.
    InputFeed::MousePosition({120, 120});
    InputFeed::MouseButton(0, true);
    Step();
    InputFeed::MouseButton(0, false);
    Step();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, GraphicsOnTopCatchThePointerUntilTheyStopBeingTargets) {
    int clicks = 0;
    Button* play = MakeButton("Play", 100, 100, &clicks);
    // Being created later makes it the later sibling, which is what puts it on top.
    Image* black = Place<Image>("Black", 0, 0, 1920, 1080);  // drawn over the button
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    // Once it is no target, the pointer passes through to the button although the image is still
    // drawn.
    black->SetRaycastTarget(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    play->SetInteractable(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    play->SetInteractable(true);
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap({150, 150});
    EXPECT_EQ(clicks, 1) << "a canvas group switches input off for all below it";
    // Input is switched back on first, so that blocksRaycasts alone accounts for the next tap
    // being lost.
    group->interactable = true;
    group->blocksRaycasts = false;
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engine.GetService<UiService>().Raycast({150, 150}), nullptr);
}

TEST_F(UiTest, NoEventSystemNoPointerInput) {
    int clicks = 0;
    MakeButton("Play", 100, 100, &clicks);
    // Disabling takes effect at once: current() is null before any step has run.
    events->SetEnabled(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    std::string error;
    EXPECT_TRUE(UiService::ExecuteClick("Canvas/Play", error)) << error;
    EXPECT_EQ(clicks, 1) << "a programmatic click needs no event system";
}

TEST_F(UiTest, PointerOverIsPerFinger) {
    Place<Image>("Pad", 0, 0, 500, 500);
    Text* label = Place<Text>("Label", 1000, 0, 100, 100);
    label->SetRaycastTarget(false);
    // Finger 0 lands on the pad, finger 1 on empty canvas and finger 2 on the label, while the
    // mouse is over nothing.
    InputFeed::Touch(0, TouchPhase::Began, {100, 100});
    InputFeed::Touch(1, TouchPhase::Began, {1500, 100});
    InputFeed::Touch(2, TouchPhase::Began, {1050, 50});
    InputFeed::MousePosition({1800, 1000});
    Step();
    EventSystem* es = EventSystem::current();
    ASSERT_EQ(es, events);
    EXPECT_TRUE(es->IsPointerOverGameObject(0)) << "on the frame the finger touches down";
    EXPECT_FALSE(es->IsPointerOverGameObject(1));
    EXPECT_FALSE(es->IsPointerOverGameObject(2)) << "a text that is no raycast target";
    EXPECT_FALSE(es->IsPointerOverGameObject(7)) << "no such finger";
    // Without an argument the question is about the mouse, not about a finger.
    EXPECT_FALSE(es->IsPointerOverGameObject());
    // Fingers 0 and 1 swap places, on and off the pad, to show that the answer is worked out anew
    // for each pointer.
    InputFeed::Touch(0, TouchPhase::Moved, {700, 100});
    InputFeed::Touch(1, TouchPhase::Moved, {400, 100});
    InputFeed::MousePosition({10, 10});
    Step();
    EXPECT_FALSE(es->IsPointerOverGameObject(0));
    EXPECT_TRUE(es->IsPointerOverGameObject(1));
    EXPECT_TRUE(es->IsPointerOverGameObject());
    // Finger 1 still rests on the pad's area, so its answer can change only because of the canvas.
    canvas->SetActive(false);
    Step();
    EXPECT_FALSE(es->IsPointerOverGameObject(1)) << "an inactive canvas catches nothing";
}

TEST_F(UiTest, DragThresholdDefaultsToTenPixels) {
    EXPECT_EQ(events->pixelDragThreshold, 10);
    Place<Image>("Pad", 0, 0, 500, 500);
    InputFeed::Touch(0, TouchPhase::Began, {100, 100});
    Step();
    // Nine pixels from the press, one short of the threshold.
    InputFeed::Touch(0, TouchPhase::Moved, {109, 100});
    Step();
    EXPECT_FALSE(events->IsPointerDragging(0));
    // The finger is now sqrt(6 * 6 + 8 * 8) = 10 pixels from the press, though neither axis
    // reaches 10 alone. Reaching the threshold is enough; it need not be passed.
    InputFeed::Touch(0, TouchPhase::Moved, {106, 108});
    Step();
    EXPECT_TRUE(events->IsPointerDragging(0));
}

TEST_F(UiTest, ExecuteClickByPathReportsWhatIsWrong) {
    int clicks = 0;
    Button* b = MakeButton("NewGame", 0, 0, &clicks);
    std::string error;
    EXPECT_TRUE(UiService::ExecuteClick("Canvas/NewGame", error));
    // The error must name the path that was not found, while an object that exists but has no
    // button gets a different message.
    EXPECT_FALSE(UiService::ExecuteClick("Canvas/Nothing", error));
    EXPECT_NE(error.find("Canvas/Nothing"), std::string::npos);
    EXPECT_FALSE(UiService::ExecuteClick("EventSystem", error));
    EXPECT_NE(error.find("no Button"), std::string::npos);
    b->SetInteractable(false);
    // A programmatic click respects the interactable state, so the count stays at the one from the
    // first call.
    EXPECT_FALSE(UiService::ExecuteClick("Canvas/NewGame", error));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, CrossFadeAlphaRunsInGameTime) {
    Text* t = Place<Text>("Title", 0, 0, 10, 10);
    t->SetRendererAlpha(0);
    t->CrossFadeAlpha(1, 2, false);
    // Halfway through a two-second fade from 0 to 1. The tolerance allows for time advancing in
    // whole frames.
    StepSeconds(1.0);
    EXPECT_NEAR(t->rendererAlpha(), 0.5f, 0.02f);
    EXPECT_TRUE(t->isFading());
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(t->rendererAlpha(), 1.0f);
    EXPECT_FALSE(t->isFading());
    // Paused game time holds a scaled fade; an unscaled one goes on.
    Image* a = Place<Image>("A", 0, 0, 10, 10);
    Image* b = Place<Image>("B", 0, 0, 10, 10);
    Time::SetTimeScale(0);
    Step();
    // The two fades differ in the last argument alone: false follows game time, which stands still
    // here, and true ignores the time scale.
    a->CrossFadeAlpha(0, 1, false);
    b->CrossFadeAlpha(0, 1, true);
    StepSeconds(0.5);
    Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(a->rendererAlpha(), 1.0f);
    EXPECT_NEAR(b->rendererAlpha(), 0.5f, 0.02f);
    // The drawn alpha multiplies colour, renderer and group alphas.
    a->SetColor({1, 1, 1, 0.5f});
    canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
    EXPECT_FLOAT_EQ(a->visibleAlpha(), 0.25f);
    // An inactive graphic jumps to the end; zero duration too.
    a->gameObject()->SetActive(false);
    a->CrossFadeAlpha(0.2f, 5, false);
    EXPECT_FLOAT_EQ(a->rendererAlpha(), 0.2f);
    // This replaces the unscaled fade still running on the same graphic.
    b->CrossFadeAlpha(0.9f, 0, false);
    EXPECT_FLOAT_EQ(b->rendererAlpha(), 0.9f);
}

TEST_F(UiTest, FadeOfADestroyedGraphicIsDropped) {
    Image* a = Place<Image>("A", 0, 0, 10, 10);
    // The fade lasts a second, so it is still pending when its graphic is destroyed.
    a->CrossFadeAlpha(0, 1, false);
    Object::Destroy(a->gameObject());
    Step(3);  // must not touch the freed graphic
    // There is no value to compare; the test passes when the steps above run through.
    SUCCEED();
}

TEST_F(UiTest, SliderFollowsThePointerAndNotifies) {
    Slider* s = Place<Slider>("Sense", 100, 0, 400, 50);
    s->SetMaxValue(10);
    int changes = 0;
    s->onValueChanged.AddListener([&] { ++changes; });
    Place<Image>("Track", 0, 0, 400, 50, s->gameObject());  // what the pointer hits
    // The slider spans 100 to 500 across, so x = 200 is a quarter of the way: 0.25 * 10 = 2.5.
    InputFeed::Touch(0, TouchPhase::Began, {200, 25});
    Step();
    EXPECT_FLOAT_EQ(s->value(), 2.5f);
    s->SetWholeNumbers(true);
    // The finger is now far off the track, yet the slider it pressed keeps following it.
    InputFeed::Touch(0, TouchPhase::Moved, {1000, 25});
    Step();
    EXPECT_FLOAT_EQ(s->value(), 10.0f) << "clamped to the range";
    s->SetValue(3.4f);
    EXPECT_FLOAT_EQ(s->value(), 3.0f);
    // The count is compared with itself because the steps above have already sent notices.
    int before = changes;
    // 3.2 rounds to 3, the value already held.
    s->SetValue(3.2f);
    EXPECT_EQ(changes, before) << "no change, no notice";
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.3f);
}

TEST_F(UiTest, ASlidersFillShowsItsValueHoweverItIsSet) {
    Slider* s = Place<Slider>("Sense", 100, 0, 400, 50);
    // The fill is a child covering the whole slider, so it is also the graphic that the touch at
    // the end hits.
    Image* fill = Place<Image>("Fill", 0, 0, 400, 50, s->gameObject());
    fill->SetType(ImageType::Filled);
    s->fillImage = fill;
    s->SetMaxValue(4);
    s->SetValue(1);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
    // Skipping the listeners must not skip the fill: 3 of 4 is 0.75.
    s->SetValueWithoutNotify(3);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.75f);
    // The value stays 3 while the range grows, so the fill drops to 3 / 6.
    s->SetMaxValue(6);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f) << "a new range moves the fill of the same value";
    // (400 - 100) / 400 = 0.75 of the slider's width.
    InputFeed::Touch(0, TouchPhase::Began, {400, 25});
    Step();
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.75f) << "the pointer's value";
}

}  // namespace

namespace {

TEST_F(UiTest, AMenuBuiltFromSceneData) {
    int calls = 0;
    // The menu has no event system of its own and relies on the fixture's. Black covers the screen
    // but is no raycast target, so it cannot take the tap meant for Play. The slider's value of 9
    // lies outside its range on purpose.
    const char* json = R"({"objects": [
      {"name": "Menu", "components": [{"type": "Canvas", "sortingOrder": 2}], "children": [
        {"name": "Black", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "color": [0, 0, 0, 1], "raycastTarget": false, "imageType": "Filled",
           "fillAmount": 0.5}]},
        {"name": "Play", "components": [
          {"type": "RectTransform", "sizeDelta": [400, 90]},
          {"type": "Text", "text": "Menu/Play", "fontSize": 30, "alignment": "MiddleCenter",
           "rendererAlpha": 0},
          {"type": "Button", "onClick": [{"target": "Menu/Play", "message": "SetRaycastTarget",
                                          "arg": false}]}]},
        {"name": "Sense", "components": [
          {"type": "Slider", "minValue": 1, "maxValue": 5, "value": 9, "wholeNumbers": true}]}
      ]}]})";
    std::string error;
    // The lookups below are dereferenced unchecked, so a failed load has to end the test here.
    ASSERT_TRUE(scenefile::LoadObjectsFromText(json, DUNMOOR_CONTENT_DIR, error)) << error;
    auto* black = GameObject::Find("Menu/Black")->GetComponent<Image>();
    EXPECT_EQ(black->type(), ImageType::Filled);
    EXPECT_FLOAT_EQ(black->fillAmount(), 0.5f);
    EXPECT_EQ(black->color(), Color(0, 0, 0, 1));
    auto* text = GameObject::Find("Menu/Play")->GetComponent<Text>();
    EXPECT_EQ(text->alignment(), TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(text->rendererAlpha(), 0.0f);
    // 9 is clamped to the maximum of 5.
    EXPECT_FLOAT_EQ(GameObject::Find("Menu/Sense")->GetComponent<Slider>()->value(), 5.0f);
    GameObject::Find("Menu/Play")->GetComponent<Button>()->onClick.AddListener([&] { ++calls; });
    // Play is centred by default, so the screen centre hits it. Its text has a renderer alpha of 0
    // and still catches the pointer.
    Tap({960, 540});
    // The scene's own call turns the text's raycast target off during this click, and the listener
    // added in code still runs.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(text->raycastTarget()) << "the scene's call ran first";
}

}  // namespace

// The monkey's hands in a small interface: they tap only buttons a finger would hit,
// and the same seed gives the same episodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/monkey/MonkeyHand.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

// Holds an empty canvas with an event system. A test places its pictures and buttons first and
// then calls Play, which runs the hand and the engine frame by frame.
class MonkeyHandTest : public testing_support::EngineTest {
protected:
    GameObject* canvas = nullptr;
    void SetUp() override {
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    Image* Place(const char* name, float x, float y, float w, float h) {
        GameObject* go = engine.CreateObject(name, canvas->transform());
        auto* r = go->AddComponent<RectTransform>();
        // With anchors and pivot all at zero, x and y give the picture's corner, not its middle:
        // "Open" at 100, 100 covers 100 to 300 across and 100 to 200 up.
        r->anchorMin = r->anchorMax = r->pivot = Vector2::zero();
        r->anchoredPosition = {x, y};
        r->sizeDelta = {w, h};
        return go->AddComponent<Image>();
    }
    Button* MakeButton(const char* name, float x, float y, int* clicks) {
        Button* b = Place(name, x, y, 200, 100)->gameObject()->AddComponent<Button>();
        // The listener keeps the pointer, so the counter must live as long as clicks can come.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    /// Plays the menu for `seconds` and returns the episodes begun.
    std::vector<std::string> Play(uint64_t seed, double seconds) {
        std::vector<std::string> told;
        // An episode is noted as its kind and its target, as in "click Canvas/Open".
        monkey::MonkeyHand hand(seed, [&](const char* kind, const std::string& on) {
            told.push_back(std::string(kind) + " " + on);
        });
        double clock = 0;
        for (; clock < seconds; clock += kFrame) {
            // The hand moves before the engine steps, so its input is there for that same frame.
            hand.BeforeFrame(clock, 0, kFrame);
            Step();
        }
        return told;
    }
};

TEST_F(MonkeyHandTest, TapsOnlyButtonsAFingerWouldHit) {
    int open = 0, covered = 0, locked = 0;
    MakeButton("Open", 100, 100, &open);
    MakeButton("Covered", 600, 100, &covered);
    MakeButton("Locked", 1100, 100, &locked)->SetInteractable(false);
    // It spans 550 to 850 and 50 to 250, and so hides all of the button at 600 to 800 and 100 to
    // 200.
    Place("Cover", 550, 50, 300, 200);  // drawn over "Covered"
    const std::vector<std::string> told = Play(11, 120);
    EXPECT_GT(open, 10);
    EXPECT_EQ(covered, 0);
    EXPECT_EQ(locked, 0);
    int taps = 0;
    for (const std::string& t : told) taps += t == "click Canvas/Open";
    EXPECT_EQ(taps, open) << "every tap told is a click";
}

TEST_F(MonkeyHandTest, TheSameSeedGivesTheSameEpisodes) {
    int clicks = 0;
    MakeButton("Open", 100, 100, &clicks);
    // The three plays run one after another on the same canvas, so the first two are equal only if
    // a play leaves nothing behind that changes the next.
    const std::vector<std::string> first = Play(3, 60), again = Play(3, 60), other = Play(4, 60);
    // Without this, two empty lists would pass as equal.
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

}  // namespace

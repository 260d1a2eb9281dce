/*
 * Checks how JSON input timelines are parsed and then replayed frame by frame. Parsing is tested
 * alone on scripts that must be rejected. The fixture tests load a script into the engine's
 * InputTimelinePlayer and then step, reading the outcome through Input, Screen, Application or the
 * scene, while the last test drives a timeline by hand with ApplyFrame. Expected frame numbers
 * count steps of one sixtieth of a second from zero.
 */
#include "host/backend/headless/InputTimeline.h"
#include "host/input/Input.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/Application.h"
#include "host/services/SimulatedAdvertising.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "support/EngineFixture.h"

using namespace host;
using host::headless::InputTimeline;
using host::headless::InputTimelinePlayer;

namespace {

/// Receives the messages a timeline sends.
struct Receiver : Component {
    // Kept in arrival order with the argument written into the text, so one comparison checks
    // name, order and value: Level with 4 becomes "Level 4".
    std::vector<std::string> got;
    void NewGame() { got.push_back("NewGame"); }
    void Level(int32_t n) { got.push_back("Level " + std::to_string(n)); }
};

}  // namespace

// Binds message names to methods, so that a timeline's send event can name them as strings.
HOST_COMPONENT(Receiver) {
    t.Message("NewGame", &Receiver::NewGame);
    t.Message("Level", &Receiver::Level);
}

namespace {

class TimelineTest : public testing_support::EngineTest {
protected:
    InputTimeline* timeline = nullptr;
    void Play(const char* json) {
        auto& player = engine.GetService<InputTimelinePlayer>();
        std::string error;
        // A fatal assertion returns from Play alone, not from the calling test, so after a script
        // that fails to parse the test runs on with timeline still null.
        ASSERT_TRUE(player.timeline.Parse(json, error)) << error;
        timeline = &player.timeline;
    }
};

TEST(InputTimelineParse, ErrorsNameTheEventAndTheKey) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    // The fragment is a piece of the error text, not the whole. The oversized numbers must be
    // caught before narrowing: 1e39 is beyond a float, and 4294967296 is 2 to the 32nd, which
    // would wrap to 0 in 32 bits. In the JSON errors the column counts from 1 and the byte from 0:
    // "[1, 2" ends after five bytes, giving column 6 and byte 5.
    const Case cases[] = {
        {R"([{"at": 1, "key": "Escape", "colour": 3}])", "event 0: colour: unknown key"},
        {R"([{"at": 1, "key": "Escape"}, {"at": 2, "key": "Esc"}])",
         "event 1: key: unknown key name"},
        {R"([{"key": "Escape"}])", "event 0: at: give exactly one"},
        {R"([{"at": 1, "frame": 3, "key": "Escape"}])", "event 0: at: give exactly one"},
        {R"([{"at": -1, "key": "Escape"}])", "event 0: at:"},
        {R"([{"at": 1}])", "event 0: no action"},
        {R"([{"at": 1, "key": "Escape", "button": "A"}])", "only one action"},
        {R"([{"at": 1, "button": "Z"}])", "event 0: button: unknown button"},
        {R"([{"at": 1, "axis": "hori1"}])", "event 0: value: missing"},
        {R"([{"at": 1, "axis": "hori1", "value": 2}])", "event 0: value: expected -1 to 1"},
        {R"([{"at": 1, "key": "Escape", "press": false, "for": 1}])", "event 0: for:"},
        {R"([{"at": 1, "touch": {"finger": 0, "phase": "wiggle", "x": 1, "y": 1}}])",
         "touch/phase"},
        {R"([{"at": 1, "touch": {"finger": 0, "phase": "began"}}])", "touch/x: missing"},
        {R"([{"at": 1, "touch": {"finger": 0, "phase": "began", "x": 1, "y": 1, "z": 0}}])",
         "touch/z: unknown key"},
        {R"([{"at": 1, "drag": {"from": [0, 0], "to": [1, 1]}}])", "drag/for: missing"},
        {R"([{"at": 1, "send": {"message": "NewGame"}}])",
         "give exactly one of \"path\" or \"tag\""},
        {R"([{"at": 1, "send": {"message": "X", "tag": "T", "arg": [1]}}])", "send/arg"},
        {R"([{"at": 1, "screen": [0, 100]}])", "screen/0"},
        {R"([{"at": 1, "mouse": 4}])", "event 0: mouse: expected 0 to 2"},
        {R"({"events": [], "speed": 2})", "speed: unknown key"},
        {"[1, 2", "invalid JSON at line 1, column 6 (byte 5): "},
        {"[{\"at\": 1,\n \"key\": Escape}]", "invalid JSON at line 2, column 9 (byte 19): "},
        {R"([{"at": 1e308, "key": "Escape"}])", "event 0: at: expected a number from -1e7 to 1e7"},
        {R"([{"frame": 1e30, "key": "Escape"}])", "event 0: frame: expected a whole number"},
        {R"([{"frame": 18446744073709551615, "key": "Escape"}])", "event 0: frame: expected 0 to"},
        {R"([{"at": 1, "key": "Escape", "for": 1e300}])", "event 0: for: expected a number from"},
        {R"([{"at": 1, "tap": {"finger": 18446744073709551615, "x": 1, "y": 1}}])",
         "tap/finger: expected 0 to 1000"},
        {R"([{"at": 1, "tap": {"x": 1e39, "y": 1}}])", "tap/x: expected a number from"},
        {R"([{"at": 1, "send": {"message": "X", "tag": "T", "arg": 4294967296}}])",
         "send/arg: expected -2147483648 to 2147483647"},
        {R"([{"at": 1, "accelerometer": [0, 1e39, 0]}])", "accelerometer/1: expected a number"},
        {R"([{"at": 1, "network": "cable"}])", "event 0: network: expected none, carrier or wifi"},
        {R"([{"at": 1, "ads": {}}])", "event 0: ads: give ready, result or delay"},
        {R"([{"at": 1, "ads": {"ready": 1}}])", "ads/ready: expected true or false"},
        {R"([{"at": 1, "ads": {"result": "Watched"}}])", "ads/result: expected Failed"},
        {R"([{"at": 1, "ads": {"delay": -2}}])", "ads/delay"},
        {R"([{"at": 1, "ads": {"colour": 2}}])", "ads/colour: unknown key"},
    };
    for (const Case& c : cases) {
        InputTimeline t;
        std::string error;
        EXPECT_FALSE(t.Parse(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.json << " -> " << error;
        // A failed parse leaves no events behind, even in the second case, where event 0 is valid
        // and event 1 is the one rejected.
        EXPECT_EQ(t.eventCount(), 0u);
    }
    InputTimeline t;
    std::string error;
    EXPECT_FALSE(t.Load("/nonexistent/input.json", error));
    EXPECT_NE(error.find("/nonexistent/input.json"), std::string::npos);
}

// A key or button without "for" is a tap. Time 0.1 s falls on frame 6 (6/60), while "frame": 3
// names its frame directly. The later event is listed first, so the script need not be in time
// order.
TEST_F(TimelineTest, AKeyTapIsDownForExactlyOneFrame) {
    Play(R"([{"at": 0.1, "key": "Escape"}, {"frame": 3, "button": "A"}])");
    std::vector<int> downFrames, heldFrames, buttonFrames;
    for (int i = 0; i < 12; ++i) {
        Step();
        if (Input::GetKeyDown(KeyCode::Escape)) downFrames.push_back(Time::frameCount());
        if (Input::GetKey(KeyCode::Escape)) heldFrames.push_back(Time::frameCount());
        if (Input::GetButtonDown("A")) buttonFrames.push_back(Time::frameCount());
    }
    EXPECT_EQ(downFrames, std::vector<int>{6}) << "the first frame at or after 0.1 s";
    EXPECT_EQ(heldFrames, std::vector<int>{6});
    EXPECT_EQ(buttonFrames, std::vector<int>{3});
    EXPECT_TRUE(timeline->finished());
}

// The steps land at 0.45, 0.55, 0.80, 1.40 and 1.50 s. Space is held from 0.5 to 0.75 and so is up
// at 0.80, while the axis lasts from 0.5 to 1.5: still 0.7 at 1.40 and back to zero on the frame
// at 1.50.
TEST_F(TimelineTest, AnAxisHoldsItsValueForTheSpan) {
    Play(R"([{"at": 0.5, "axis": "hori1", "value": 0.7, "for": 1.0},
             {"at": 0.5, "key": "Space", "for": 0.25}])");
    StepSeconds(0.45);
    EXPECT_EQ(Input::GetAxis("hori1"), 0.0f);
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(Input::GetAxis("hori1"), 0.7f);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    StepSeconds(0.25);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(Input::GetAxis("hori1"), 0.7f);
    StepSeconds(0.1);
    EXPECT_EQ(Input::GetAxis("hori1"), 0.0f);
}

// 0.05 s is three frames, so x goes 100, 200, 300, 400 over frames 2 to 5: one Began and three
// Moved. The lift takes a frame of its own, frame 6, and repeats the last position, which makes
// five samples.
TEST_F(TimelineTest, ADragMovesTheFingerAcrossFramesAndLiftsIt) {
    Play(
        R"([{"frame": 2, "drag": {"finger": 1, "from": [100, 100], "to": [400, 100], "for": 0.05}}])");
    std::vector<TouchPhase> phases;
    std::vector<float> xs;
    for (int i = 0; i < 8; ++i) {
        Step();
        if (Input::touchCount() == 0) continue;
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 1);
        phases.push_back(t.phase);
        xs.push_back(t.position.x);
    }
    using P = TouchPhase;
    EXPECT_EQ(phases, (std::vector<P>{P::Began, P::Moved, P::Moved, P::Moved, P::Ended}));
    ASSERT_EQ(xs.size(), 5u);
    EXPECT_FLOAT_EQ(xs.front(), 100);
    EXPECT_NEAR(xs[1], 200, 1e-3);
    EXPECT_FLOAT_EQ(xs[3], 400);
    EXPECT_FLOAT_EQ(xs[4], 400);
}

// Presses one button by object path, by touch and by mouse, then sends messages by path and by
// tag. The steps stop after frames 2, 4, 7 and 9, which leaves one frame after the tap at 3 and
// the mouse event at 6 before the clicks are counted.
TEST_F(TimelineTest, ClicksTapsAndMessagesReachTheScene) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* b = engine.CreateObject("NewGameButton", canvas->transform());
    auto* r = b->AddComponent<RectTransform>();
    // Anchors and pivot at zero place the rectangle by its lower left corner. At 300 by 100 it
    // holds both the tap at (50, 50) and the mouse at (10, 10).
    r->anchorMin = r->anchorMax = r->pivot = Vector2::zero();
    r->sizeDelta = {300, 100};
    b->AddComponent<Image>();
    int clicks = 0;
    b->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    GameObject* master = GameObject::Create("GameMaster");
    master->SetTag("Gamemaster");
    auto* rx = master->AddComponent<Receiver>();

    Play(R"([{"frame": 2, "click": "Canvas/NewGameButton"},
             {"frame": 3, "tap": {"x": 50, "y": 50}},
             {"frame": 6, "mouse": 0, "x": 10, "y": 10},
             {"frame": 8, "click": "Canvas/Missing"},
             {"frame": 8, "send": {"message": "NewGame", "path": "GameMaster"}},
             {"frame": 9, "send": {"message": "Level", "tag": "Gamemaster", "arg": 4}},
             {"frame": 9, "send": {"message": "NewGame", "tag": "Nobody"}},
             {"frame": 9, "comment": "wider screen", "screen": [1280, 720]}])");
    // Capturing has to begin before frame 8, where the missing path is reported. Neither that nor
    // the unmatched tag stops the events that follow, as the resize in frame 9 shows.
    LogCapture log;
    Step(2);
    EXPECT_EQ(clicks, 1) << "click by path";
    Step(2);
    EXPECT_EQ(clicks, 2) << "tap at a screen position";
    Step(3);
    EXPECT_EQ(clicks, 3) << "mouse click at a position";
    Step(2);
    EXPECT_EQ(rx->got, (std::vector<std::string>{"NewGame", "Level 4"}));
    EXPECT_TRUE(log.ContainsFragment("Canvas/Missing"));
    EXPECT_TRUE(log.ContainsFragment("tagged 'Nobody'"));
    EXPECT_EQ(Screen::width(), 1280);
}

TEST_F(TimelineTest, TheNetworkAndTheSimulatedAdvertsChangeDuringTheRun) {
    Advertisement::Initialize("1", false);
    Play(R"([{"frame": 2, "network": "none"},
             {"frame": 3, "ads": {"ready": false, "result": "Skipped"}},
             {"frame": 4, "network": "carrier"},
             {"frame": 4, "ads": {"delay": 0.25}}])");
    SimulatedAdvertising& sim = *Advertisement::simulation();
    // The starting point is ready, Finished and a delay of 1 s, so the later checks can tell a
    // changed field from one left alone.
    sim.settings = {true, ShowResult::Finished, 1.0f};
    Step(2);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    // settings.ready is still true here; the advert is unavailable because the network went down
    // in frame 2.
    EXPECT_FALSE(Advertisement::IsReady("rewardedVideo"));
    Step();
    EXPECT_FALSE(sim.settings.ready);
    EXPECT_EQ(sim.settings.result, ShowResult::Skipped);
    EXPECT_FLOAT_EQ(sim.settings.delay, 1.0f) << "what the event leaves out stays";
    Step();
    EXPECT_EQ(Application::internetReachability(),
              NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_FLOAT_EQ(sim.settings.delay, 0.25f);
    Application::Reset();
}

TEST_F(TimelineTest, RunnerStyleApplyFrameMatchesThePlayer) {
    // The runner applies each frame itself, with the time the coming frame will have.
    InputTimeline t;
    std::string error;
    ASSERT_TRUE(t.Parse(R"({"events": [{"at": 0.05, "key": "Return"},
                                       {"at": 0.1, "head": {"yaw": 45}},
                                       {"at": 0.1, "accelerometer": [0, -1, 0]}]})",
                        error))
        << error;
    EXPECT_NEAR(t.duration(), 0.1 + 1.0 / 60, 1e-9);
    int downAt = 0;
    for (int i = 0; i < 10; ++i) {
        // Applied before Step, while Time still shows the previous frame, hence the added kFrame
        // and 1. With Return at 0.05 s, the third pass hands in 3/60 s and frame 3, and the key
        // reads down after that step. Passing the current values would bring it one frame late.
        t.ApplyFrame(Time::timeAsDouble() + kFrame, Time::frameCount() + 1);
        Step();
        if (Input::GetKeyDown(KeyCode::Return)) downAt = Time::frameCount();
    }
    EXPECT_EQ(downAt, 3);
    EXPECT_EQ(Input::acceleration(), Vector3(0, -1, 0));
    EXPECT_NEAR(engine.GetService<InputService>().headEuler().y, 45.0f, 1e-6f);
    EXPECT_TRUE(t.finished());
    t.Rewind();
    EXPECT_FALSE(t.finished());
}

}  // namespace

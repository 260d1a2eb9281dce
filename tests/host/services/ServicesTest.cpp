/*
 * Exercises the host's service layer: web links, adverts, VR, analytics and localization. The
 * services are reached through static calls, so a test sets their state, runs frames with Step or
 * StepSeconds where a result is due later, and then reads the outcome back. LogCapture objects
 * count the warnings a refusal should leave. Settings, providers and environment variables outlive
 * a single call, which is why the order of set-up, stepping and checking matters in these tests.
 */
#include <filesystem>
#include <fstream>

#include "host/input/InputFeed.h"
#include "host/services/Advertisement.h"
#include "host/services/Analytics.h"
#include "host/services/Application.h"
#include "host/services/Camera.h"
#include "host/services/Localization.h"
#include "host/services/SimulatedAdvertising.h"
#include "host/services/VR.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

class ServicesTest : public testing_support::EngineTest {
protected:
    // Application and Localization hold static state, such as the reachability, the URL opener and
    // the language tables, that would otherwise carry over into the next test.
    void TearDown() override {
        Application::Reset();
        Localization::Reset();
    }
};

TEST_F(ServicesTest, OpenURLTakesOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"HTTP://example.org", true},
        {"http://", false},
        {"https:///path", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n; rm -rf ~", false},
        {"example.org", false},
    };
    // Capturing starts before the loop because the count below covers the whole table: ten
    // addresses, two opened, and one warning for each of the eight refused.
    LogCapture log;
    for (const Case& c : cases) EXPECT_EQ(Application::OpenURL(c.url), c.opened) << c.url;
    EXPECT_EQ(Application::openedURLs().size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 8);
    std::vector<std::string> handed;
    // Once an opener is set, an accepted address is handed to it unchanged.
    Application::SetUrlOpener([&](const std::string& u) { handed.push_back(u); });
    Application::OpenURL("https://example.org/store");
    EXPECT_EQ(handed, std::vector<std::string>{"https://example.org/store"});
}

TEST_F(ServicesTest, ApplicationFacts) {
    EXPECT_EQ(Application::version(), "0.1.0");
    EXPECT_FALSE(Application::isEditor());
    EXPECT_EQ(Application::internetReachability(),
              NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(ServicesTest, AdvertResultsArriveAfterTheDelayInRealTime) {
    // `ready` and `result` configure the simulation, while `delivered` is what the caller hears.
    // With a delay of 0.5 s at 60 frames per second a ready advert answers on frame 30. One that
    // is not ready reports Failed on the next frame, whatever `result` says.
    struct Case {
        bool ready;
        ShowResult result;
        ShowResult delivered;
        int frames;  // frames until delivery at 60 per second
    };
    const Case cases[] = {
        {true, ShowResult::Finished, ShowResult::Finished, 30},
        {true, ShowResult::Skipped, ShowResult::Skipped, 30},
        {true, ShowResult::Failed, ShowResult::Failed, 30},
        {false, ShowResult::Finished, ShowResult::Failed, 1},
    };
    Advertisement::Initialize("1234", true);
    Time::SetTimeScale(0);  // the game pauses while an advert plays
    for (const Case& c : cases) {
        Advertisement::simulation()->settings = {c.ready, c.result, 0.5f};
        EXPECT_EQ(Advertisement::IsReady("rewardedVideo"), c.ready);
        std::vector<ShowResult> got;
        Advertisement::Show("rewardedVideo", {[&](ShowResult r) { got.push_back(r); }});
        EXPECT_EQ(Advertisement::isShowing(), c.ready);
        // Stops one frame short of delivery, so 29 steps for a playing advert and none for one
        // that is not ready. The single Step after it must then bring exactly one result.
        Step(c.frames - 1);
        EXPECT_TRUE(got.empty()) << "not before its time";
        Step();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], c.delivered);
        EXPECT_FALSE(Advertisement::isShowing());
    }
    Time::SetTimeScale(1);
}

TEST_F(ServicesTest, AdvertRequestsWhileOneShowsFailAtOnce) {
    Advertisement::Initialize("1234", false);
    Advertisement::simulation()->settings = {true, ShowResult::Finished, 0.1f};
    std::vector<ShowResult> got;
    Advertisement::Show("rewardedVideo", {[&](ShowResult r) { got.push_back(r); }});
    EXPECT_FALSE(Advertisement::IsReady("rewardedVideo"));
    // The second request is answered inside Show itself, before any frame runs. Its Failed
    // therefore lands in got[0], ahead of the Finished that belongs to the first advert.
    Advertisement::Show("rewardedVideo", {[&](ShowResult r) { got.push_back(r); }});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], ShowResult::Failed);
    // 0.2 s is well past the 0.1 s delay, so the first advert ends here and the refused request
    // has not disturbed it.
    StepSeconds(0.2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], ShowResult::Finished);
}

TEST_F(ServicesTest, AdvertsNeedTheNetworkAndTakeTheResultSetWhenTheVideoEnds) {
    Advertisement::Initialize("1234", false);
    SimulatedAdvertising& sim = *Advertisement::simulation();
    sim.settings = {true, ShowResult::Finished, 0.5f};
    // The simulation is set to ready, so the refusal below comes from the missing network alone.
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_FALSE(Advertisement::IsReady("rewardedVideo"));
    std::vector<ShowResult> got;
    Advertisement::Show("rewardedVideo", {[&](ShowResult r) { got.push_back(r); }});
    Step();
    EXPECT_EQ(got, std::vector<ShowResult>{ShowResult::Failed});

    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    ASSERT_TRUE(Advertisement::IsReady("rewardedVideo"));
    Advertisement::Show("rewardedVideo", {[&](ShowResult r) { got.push_back(r); }});
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    // The result is read when the video ends, not when Show is called: it was Finished at the
    // start and is Skipped at delivery. Losing the network in between does not turn it into
    // Failed.
    sim.settings.result = ShowResult::Skipped;  // a video that has started plays on
    StepSeconds(0.5);
    EXPECT_EQ(got, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Skipped}));
    EXPECT_EQ(sim.lastPlacement(), "rewardedVideo");
}

TEST_F(ServicesTest, AnotherAdvertProviderCanBePutIn) {
    // A provider that records its calls and holds on to the callback. It answers from Poll, and
    // not before the test sets `answer`, which stands for a network with no fixed delay.
    struct Network : AdvertisingProvider {
        std::vector<std::string> calls;
        std::function<void(ShowResult)> done;
        bool answer = false;
        void Initialize(const std::string& id, bool) override { calls.push_back("init " + id); }
        bool IsReady(const std::string& p) override { return calls.push_back("ready " + p), true; }
        void Show(const std::string& p, std::function<void(ShowResult)> d) override {
            calls.push_back("show " + p);
            done = std::move(d);
        }
        void Poll(float) override {
            // The exchange empties `done` before the callback runs, so later polls cannot deliver
            // the result twice, and a callback that starts another advert would not have its new
            // `done` wiped.
            if (answer && done) std::exchange(done, {})(ShowResult::Finished);
        }
    };
    auto owned = std::make_unique<Network>();
    // Ownership moves to Advertisement on the next line, so this plain pointer is the test's way
    // to reach the fake. Its last use comes before SetProvider(nullptr) replaces the provider.
    Network* net = owned.get();
    Advertisement::SetProvider(std::move(owned));
    EXPECT_EQ(Advertisement::simulation(), nullptr);
    Advertisement::Initialize("42", false);
    std::vector<ShowResult> got;
    Advertisement::Show("rewardedVideo", {[&](ShowResult r) { got.push_back(r); }});
    EXPECT_TRUE(Advertisement::isShowing());
    Step(3);
    EXPECT_TRUE(got.empty()) << "the network answers when it answers";
    net->answer = true;
    Step();
    EXPECT_EQ(got, std::vector<ShowResult>{ShowResult::Finished});
    // The exact list shows that Show asks IsReady once before it passes the request on, and that
    // isShowing does not ask the provider.
    EXPECT_EQ(net->calls,
              (std::vector<std::string>{"init 42", "ready rewardedVideo", "show rewardedVideo"}));
    // A null provider brings the built-in simulation back, which the tests that follow rely on.
    Advertisement::SetProvider(nullptr);
    EXPECT_NE(Advertisement::simulation(), nullptr);
}

TEST_F(ServicesTest, AdvertSettingsFileIsStrict) {
    auto path = std::filesystem::temp_directory_path() / "dunmoor_ads_test.json";
    auto write = [&](const char* text) { std::ofstream(path) << text; };
    AdvertisementSettings s;
    std::string error;
    write(R"({"ready": false, "result": "Skipped", "delay": 2.5})");
    ASSERT_TRUE(SimulatedAdvertising::LoadSettings(path.string(), s, error)) << error;
    EXPECT_FALSE(s.ready);
    EXPECT_EQ(s.result, ShowResult::Skipped);
    EXPECT_FLOAT_EQ(s.delay, 2.5f);
    write(R"({"ready": true, "colour": 1})");
    EXPECT_FALSE(SimulatedAdvertising::LoadSettings(path.string(), s, error));
    EXPECT_NE(error.find("colour"), std::string::npos);
    // The rejected file said true, so the false here is still the value from the first load.
    // Settings are taken over as a whole or not at all.
    EXPECT_FALSE(s.ready) << "a bad file changes nothing";
    write(R"({"result": "Maybe"})");
    EXPECT_FALSE(SimulatedAdvertising::LoadSettings(path.string(), s, error));
    std::filesystem::remove(path);
}

TEST_F(ServicesTest, VRDeviceLoadsNextFrameAndTracksTheMainCamera) {
    GameObject* head = GameObject::Create("Head");
    head->SetTag("MainCamera");
    Camera* cam = head->AddComponent<Camera>();
    // This second camera has no MainCamera tag, so the lookup below has to choose by tag.
    GameObject::Create("Other")->AddComponent<Camera>();
    ASSERT_EQ(Camera::main(), cam);

    LogCapture log;
    VR::SetEnabled(true);
    EXPECT_FALSE(VR::enabled()) << "no device loaded";
    VR::LoadDeviceByName("cardboard");
    EXPECT_EQ(VR::loadedDeviceName(), "");
    // The load is still pending here, as the empty device name shows. Enabling is accepted at this
    // point and takes effect together with the device in the next Step, whereas the same call
    // before any load request was refused.
    VR::SetEnabled(true);
    InputFeed::HeadPose(90, 30, 0);
    Step();
    EXPECT_EQ(VR::loadedDeviceName(), "cardboard");
    EXPECT_TRUE(VR::enabled());
    EXPECT_TRUE(log.ContainsFragment("cardboard"));
    // Yaw 90 turns to +X; pitch 30 looks down.
    Vector3 f = head->transform()->forward();
    // With yaw 90 and pitch 30 the forward vector is (cos 30, -sin 30, 0), about (0.866, -0.5, 0).
    EXPECT_NEAR(f.x, std::cos(30 * Mathf::Deg2Rad), 1e-4f);
    EXPECT_NEAR(f.y, -0.5f, 1e-4f);

    VR::SetCameraTracking(Camera::main(), false);
    // A level head would give forward.y = 0, so a value that stays at -0.5 proves the new pose was
    // not applied.
    InputFeed::HeadPose(0, 0, 0);
    Step();
    EXPECT_NEAR(head->transform()->forward().y, -0.5f, 1e-4f) << "tracking off: the pose stays";
    VR::SetCameraTracking(cam, true);
    VR::SetEnabled(false);
    Step();
    EXPECT_NEAR(head->transform()->forward().y, -0.5f, 1e-4f) << "VR off: no tracking";
    // No new pose is sent: the level one set earlier is applied as soon as both tracking and VR
    // are on again, which gives forward (0, 0, 1).
    VR::SetEnabled(true);
    Step();
    EXPECT_NEAR(head->transform()->forward().z, 1.0f, 1e-4f);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(ServicesTest, AnalyticsTrackerSendsToMemoryAndTheLogFile) {
    auto path = std::filesystem::temp_directory_path() / "dunmoor_analytics_test.jsonl";
    // Lines left by an earlier run that broke off could otherwise be read back as this test's
    // first line.
    std::filesystem::remove(path);
    std::string error;
    AnalyticsService& a = AnalyticsService::Get();
    ASSERT_TRUE(a.SetLogFile(path.string(), error)) << error;
    auto* tracker = GameObject::Create("Tracker")->AddComponent<AnalyticsEventTracker>();
    tracker->eventName = "HouseOne";
    tracker->parameters = {{"chapter", "3"}};
    // The service is a shared instance that may already hold events, so the checks count from
    // here.
    size_t before = a.events().size();
    // Goes through the message name instead of calling Send directly, the way a scene object would
    // be triggered.
    ASSERT_TRUE(tracker->CallMessage("TriggerEvent"));
    ASSERT_EQ(a.events().size(), before + 1);
    EXPECT_EQ(a.events().back().name, "HouseOne");
    tracker->eventName.clear();
    LogCapture log;
    tracker->Send();
    EXPECT_EQ(a.events().size(), before + 1) << "no nameless events";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // Moves the service off the file before the test reads it back.
    ASSERT_TRUE(a.SetLogFile("", error));
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_NE(line.find(R"("event":"HouseOne")"), std::string::npos) << line;
    EXPECT_NE(line.find(R"("parameters":{"chapter":"3"})"), std::string::npos) << line;
    // A second line would mean that the nameless event had reached the file although it was kept
    // out of memory.
    EXPECT_FALSE(std::getline(in, line));
    std::filesystem::remove(path);
}

TEST_F(ServicesTest, LocalizationLooksUpNestedTermsAndWarnsOncePerMissingKey) {
    std::string error;
    ASSERT_TRUE(Localization::SetTable(
        "English", R"({"Menu": {"On_mode": "On", "Off_mode": "Off"}, "Title": "Dunmoor"})", error))
        << error;
    // Nested objects are addressed with slashes: "On_mode" inside "Menu" becomes "Menu/On_mode",
    // while a top-level term keeps its plain name.
    EXPECT_EQ(Localization::Get("Menu/On_mode"), "On");
    EXPECT_EQ(Localization::Get("Title"), "Dunmoor");
    LogCapture log;
    // A missing term returns its own key, so the caller still has text to show. The repeated
    // lookup gives the same text without a second warning.
    EXPECT_EQ(Localization::Get("DialogWindows/NewGameYes"), "DialogWindows/NewGameYes");
    EXPECT_EQ(Localization::Get("DialogWindows/NewGameYes"), "DialogWindows/NewGameYes");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // A number where text belongs rejects the whole table, and the error gives the full path of
    // the term.
    EXPECT_FALSE(Localization::SetTable("German", R"({"Menu": {"On_mode": 3}})", error));
    EXPECT_NE(error.find("Menu/On_mode"), std::string::npos);
    EXPECT_EQ(Localization::Get("Menu/On_mode"), "On") << "a bad table keeps the old one";
    // A language name with path parts is refused, so it cannot lead to a file elsewhere.
    EXPECT_FALSE(Localization::SetLanguage("../../etc/passwd", error));
}

TEST_F(ServicesTest, TheSystemLocaleChoosesTheLanguage) {
    struct Case {
        const char* all;
        const char* lang;
        const char* language;
    };
    // LC_ALL wins over LANG; a locale without a table, or "C", reads English.
    const Case cases[] = {{"", "de_DE.UTF-8", "German"},       {"de_AT", "en_GB.UTF-8", "German"},
                          {"en_US.UTF-8", "de_DE", "English"}, {"C", "de_DE", "English"},
                          {"", "fr_FR.UTF-8", "English"},      {"", "dev", "English"}};
    for (const Case& c : cases) {
        setenv("LC_ALL", c.all, 1);
        // LC_MESSAGES ranks between LC_ALL and LANG in POSIX, so a value from the developer's
        // shell could decide the cases with an empty LC_ALL. An empty LC_ALL counts as unset here:
        // "" with LANG de_DE.UTF-8 gives German. The match is on the whole language code, since
        // "dev" begins with "de" and still gives English.
        unsetenv("LC_MESSAGES");
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(Localization::SystemLanguage(), c.language) << c.all << " / " << c.lang;
    }
    unsetenv("LC_ALL");
    unsetenv("LANG");
    std::string error;
    ASSERT_TRUE(Localization::SetTable("English", "{}", error));
    // Taken after the English table is in, so the German one alone accounts for the step of one.
    const int before = Localization::revision();
    ASSERT_TRUE(Localization::SetTable("German", "{}", error));
    EXPECT_EQ(Localization::revision(), before + 1) << "texts can follow a change";
}

}  // namespace

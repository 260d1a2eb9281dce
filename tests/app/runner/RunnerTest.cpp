// The runner as a player starts it: whole runs on the shipped content or on a broken
// copy of it, with their exit status, narration and trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Runner.h"

namespace fs = std::filesystem;

namespace {

class RunnerTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() /
                   ("dunmoor-runner-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::ostringstream out, err;
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Run(std::vector<std::string> args) {
        args.insert(args.end(), {"--data-dir", (dir / "data").string()});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        RunOptions o;
        std::string error;
        if (!ParseRunOptions(static_cast<int>(argv.size()), argv.data(), o, error)) {
            err << error;
            return 2;
        }
        return RunGame(o, out, err);
    }
    /// A copy of the shipped content whose file `rel` is replaced by `text`.
    std::string BrokenContent(const std::string& rel, const std::string& text) {
        fs::path content = dir / "content";
        fs::copy(DUNMOOR_CONTENT_DIR, content, fs::copy_options::recursive);
        std::ofstream(content / rel) << text;
        return content.string();
    }
    std::vector<nlohmann::json> Trace(const fs::path& p) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(p);
        for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
        return lines;
    }
};

TEST_F(RunnerTest, DemoPlaytestRunsThroughTheGameAndTracesIt) {
    fs::path trace = dir / "trace.jsonl";
    ASSERT_EQ(
        Run({"--headless", "--input", std::string(DUNMOOR_CONTENT_DIR) + "/playtests/demo.json",
             "--trace", trace.string()}),
        0)
        << err.str();
    std::vector<std::string> scenes;
    bool savedInfo = false;
    std::vector<std::string> sounds, switchedOn, uses;
    int teleports = 0;
    for (auto& j : Trace(trace)) {
        if (j["event"] == "scene") scenes.push_back(j["name"]);
        if (j["event"] == "log") {
            EXPECT_EQ(j["text"].get<std::string>().find("Localization"), std::string::npos)
                << "every text of a normal run has its translation: " << j["text"];
        }
        if (j["event"] == "file" && j["path"].get<std::string>().ends_with("/DunGameInfo.dat"))
            savedInfo = true;
        if (j["event"] == "sound") sounds.push_back(j["clip"]);
        if (j["event"] == "active" && j["active"] == true) switchedOn.push_back(j["path"]);
        if (j["event"] == "teleport") ++teleports;
        if (j["event"] == "interact")
            uses.push_back(j["path"].get<std::string>() + " " + j["outcome"].get<std::string>());
    }
    // The walks pass the chapters' triggers: the sound circling the head, the
    // jump-scare picture with the object it switches on, and the enemy's forced and
    // mansion spawns among his jumps.
    auto has = [](const std::vector<std::string>& v, const char* s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    EXPECT_TRUE(has(sounds, "Whisper"));
    EXPECT_TRUE(has(sounds, "JumpScareSting"));
    EXPECT_TRUE(has(switchedOn, "PortraitTorn"));
    EXPECT_TRUE(has(switchedOn, "Player/Overlay/Flicker/ScarePicture"));
    EXPECT_GE(teleports, 4);
    // Chapter4's dial puzzle, worked with the controller axis: both dials turned (four
    // clicks), the compartment opens by itself, and the player takes its key.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "DialClick"), 4);
    EXPECT_TRUE(has(uses, "Compartment remote"));
    EXPECT_TRUE(has(uses, "StudyKey used"));
    EXPECT_TRUE(has(switchedOn, "Player/NeckX/NeckY/Head/Cam/TheKeys/KeyOne"));
    EXPECT_NE(out.str().find("Mansion spawn"), std::string::npos);
    EXPECT_EQ(scenes, (std::vector<std::string>{"MainMenu", "IntroScene", "Loading", "Chapter3",
                                                "Loading", "Chapter4", "MainMenu", "Loading",
                                                "Chapter4", "Loading", "MainMenu"}));
    EXPECT_TRUE(savedInfo);
    EXPECT_EQ(Trace(trace).back()["event"], "end");
    EXPECT_NE(out.str().find("scene Chapter3 (3)"), std::string::npos);
    // The menu's buttons, clicked by path, send their analytics events.
    std::vector<std::string> events;
    for (auto& j : Trace(dir / "data" / "analytics.jsonl")) events.push_back(j["event"]);
    EXPECT_EQ(std::count(events.begin(), events.end(), "newGame"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "continue"), 1);
}

TEST_F(RunnerTest, BrokenContentStopsWithAMessageAndNonZeroStatus) {
    struct Case {
        std::string file, text, scene, message;
    };
    const Case cases[] = {
        {"scenes/MainMenu.json", "{\"objects\": [", "",
         "scenes/MainMenu.json: invalid JSON at byte"},
        {"scenes/Chapter3.json",
         R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})", "Chapter3",
         "scenes/Chapter3.json: /objects/0/components/0/type: unknown component type 'Nope'"},
        {"scenes/Loading.json",
         R"({"objects": [{"name": "X", "components": [{"type": "LoadingScript", "skull": "Gone"}]}]})",
         "Loading",
         "scenes/Loading.json: /objects/0/components/0/skull: reference 'Gone' does not name an "
         "object of the scene"},
        {"build.json", R"({"scenes": ["MainMenu", "Missing"]})", "",
         "build.json: /scenes/1: scene file scenes/Missing.json is missing"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "content");
        std::string content = BrokenContent(c.file, c.text);
        err.str("");
        std::vector<std::string> args{"--headless", "--frames", "3", "--content", content};
        if (!c.scene.empty()) args.insert(args.end(), {"--scene", c.scene});
        EXPECT_EQ(Run(args), 2) << c.file;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

TEST_F(RunnerTest, BadCommandLinesAreRefused) {
    for (std::vector<std::string> args : {std::vector<std::string>{"--frames"},
                                          {"--seconds", "2", "--frames", "3"},
                                          {"--frame-time", "0"},
                                          {"--bogus"},
                                          {"--scene", "Nowhere"},
                                          {"--input", "/no/such/timeline.json"},
                                          {"--network", "cable"},
                                          {"--ads-ready", "1"},
                                          {"--ads-result", "Watched"},
                                          {"--ads-delay", "-1"},
                                          {"--platform", "console"}}) {
        err.str("");
        EXPECT_EQ(Run(args), 2) << args[0];
        EXPECT_FALSE(err.str().empty());
    }
}

TEST_F(RunnerTest, DesktopPlaytestWalksPausesChangesASettingAndQuits) {
    fs::path trace = dir / "trace.jsonl";
    ASSERT_EQ(Run({"--headless", "--input",
                   std::string(DUNMOOR_CONTENT_DIR) + "/playtests/desktop_menus.json", "--trace",
                   trace.string(), "--trace-sample", "10"}),
              0)
        << err.str();
    std::vector<std::string> scenes;
    std::vector<nlohmann::json> samples;  // where the player is in Chapter3
    for (auto& j : Trace(trace)) {
        if (j["event"] == "scene") scenes.push_back(j["name"]);
        if (j["event"] == "sample" && scenes.back() == "Chapter3") samples.push_back(j);
        if (j["event"] == "log") {
            EXPECT_EQ(j["text"].get<std::string>().find("Input timeline"), std::string::npos)
                << "every click found its button: " << j["text"];
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"MainMenu", "IntroScene", "Loading", "Chapter3"}));
    ASSERT_GE(samples.size(), 2u);
    const auto& first = samples.front();
    const auto& last = samples.back();
    auto at = [](const nlohmann::json& s, int i) { return s["player"][i].get<float>(); };
    auto yaw = [](const nlohmann::json& s) {
        return std::atan2(s["view"][0].get<float>(), s["view"][2].get<float>()) * 57.2958f;
    };
    const float walked = std::hypot(at(last, 0) - at(first, 0), at(last, 2) - at(first, 2));
    EXPECT_GT(walked, 0.5f) << "the stick walks: the menu chose the controller mode";
    EXPECT_GT(yaw(last) - yaw(first), 1.0f) << "the mouse turned the view to the right";
    EXPECT_EQ(Trace(trace).back()["frames"], 510) << "Quit ends the run in that frame";
    std::ifstream prefs(dir / "data" / "prefs.json");
    std::stringstream text;
    text << prefs.rdbuf();
    EXPECT_NE(text.str().find("\"invertY\""), std::string::npos) << text.str();
}

TEST_F(RunnerTest, QuitIsOfferedOnTheDesktopBuildOnly) {
    // The menu's Quit button, clicked by path: the desktop quits at once, the phone
    // build has no such button (an error in the log) and plays on to its end.
    const fs::path timeline = dir / "quit.json";
    std::ofstream(timeline) << R"({"events": [{"at": 2.5, "click": "MenuCanvas/QuitButton"}]})";
    for (const char* platform : {"desktop", "phone"}) {
        const fs::path trace = dir / (std::string(platform) + ".jsonl");
        ASSERT_EQ(Run({"--headless", "--platform", platform, "--seconds", "4", "--input",
                       timeline.string(), "--trace", trace.string()}),
                  0)
            << err.str();
        const auto lines = Trace(trace);
        const double end = lines.back()["seconds"];
        bool refused = false;
        for (auto& j : lines)
            if (j["event"] == "log" && j["level"] == "error")
                refused = j["text"].get<std::string>().find("QuitButton") != std::string::npos;
        if (std::string(platform) == "desktop") {
            EXPECT_LT(end, 2.6) << "Quit ends the run";
            EXPECT_FALSE(refused);
        } else {
            EXPECT_GT(end, 3.9);
            EXPECT_TRUE(refused);
        }
    }
}

}  // namespace

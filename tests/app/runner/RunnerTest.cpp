// The runner as a player starts it: whole runs on the shipped content or on a broken
// copy of it, with their exit status, narration and trace.
#include <gtest/gtest.h>

#include <algorithm>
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
                                          {"--ads-delay", "-1"}}) {
        err.str("");
        EXPECT_EQ(Run(args), 2) << args[0];
        EXPECT_FALSE(err.str().empty());
    }
}

}  // namespace

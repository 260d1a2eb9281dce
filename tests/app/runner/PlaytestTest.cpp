// The shipped Chapter3 played by looking and using: the playtest walks the forest
// path from the menu to Chapter4, and its trace shows what the player did and heard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Runner.h"

namespace fs = std::filesystem;

namespace {

// Runs the game from input timelines and judges it by the trace. Play builds the command line,
// runs the game with a named data folder below the temporary folder and returns the exit status;
// Read turns the trace into one JSON value for each line, which the tests sort into lists of
// scenes, uses, sounds and so on. Saves live in the data folder, so its name matters: a new name
// starts afresh, the same name carries a save from one run to the next. Tests that write files
// create the temporary folder first, since SetUp only removes it.
class PlaytestTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() /
                   ("dunmoor-playtest-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }

    /// Plays a timeline (by default the Chapter3 playtest) into `trace`; the exit status.
    int Play(const fs::path& trace, const std::string& data, std::vector<std::string> more = {},
             std::string input = std::string(DUNMOOR_CONTENT_DIR) +
                                 "/playtests/chapter3_use.json") {
        std::vector<std::string> args = {
            "--headless",   "--quiet",        "--input", input,        "--trace",
            trace.string(), "--trace-sample", "60",      "--data-dir", (dir / data).string()};
        // Extra options go in before argv is built: a later insert could move the strings that
        // argv points to.
        args.insert(args.end(), more.begin(), more.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        RunOptions o;
        std::string error;
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a function
        // returning int does not allow.
        EXPECT_TRUE(ParseRunOptions(static_cast<int>(argv.size()), argv.data(), o, error)) << error;
        std::ostringstream out, err;
        int status = RunGame(o, out, err);
        // A run that ends with status 0 but has written to the error stream still fails the test.
        EXPECT_EQ(err.str(), "");
        return status;
    }
    static std::vector<nlohmann::json> Read(const fs::path& p) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(p);
        for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
        return lines;
    }
};

TEST_F(PlaytestTest, ChapterThreeIsPlayedThroughByUsingItsObjects) {
    fs::create_directories(dir);
    const fs::path trace = dir / "trace.jsonl";
    ASSERT_EQ(Play(trace, "data"), 0);
    std::vector<std::string> scenes, uses, stories, sounds;
    int saves = 0, samples = 0, switchedOff = 0;
    for (const auto& j : Read(trace)) {
        const std::string e = j["event"];
        if (e == "scene") scenes.push_back(j["name"]);
        if (e == "interact" && j["outcome"] != "refused")
            uses.push_back(j["path"].get<std::string>() + " " + j["outcome"].get<std::string>());
        // Reads the latest scene, so the trace must name a scene before its first story event.
        // Stories told in other scenes are left out.
        if (e == "story" && scenes.back() == "Chapter3") stories.push_back(j["state"]);
        if (e == "sound") sounds.push_back(j["clip"]);
        // The slash ties the match to the whole file name, so a name that merely ends the same way
        // is not counted.
        if (e == "file" && j["path"].get<std::string>().ends_with("/DunSaveGame.dat")) ++saves;
        if (e == "active" && !j["active"].get<bool>()) ++switchedOff;
        if (e == "sample") {
            ++samples;
            EXPECT_EQ(j["player"].size(), 3u);
            EXPECT_EQ(j["view"].size(), 3u);
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"MainMenu", "IntroScene", "Loading", "Chapter3",
                                                "Loading", "Chapter4"}));
    EXPECT_EQ(uses,
              (std::vector<std::string>{"ShedDoor used", "KeyBox used", "1 used", "ForestGate used",
                                        "Lever used", "FallenBranch remote", "SaveStone remote",
                                        "WellCrank used", "DoorChain remote", "ForestExit used"}));
    EXPECT_EQ(stories, (std::vector<std::string>{"Forest", "ForestKey", "HouseOne"}));
    EXPECT_EQ(saves, 2) << "the save point at the lever, then the chapter exit";
    for (const char* clip : {"BoxOpen", "ItemReceived", "DrawingFound", "UsedKey", "SaveChime",
                             "GateCreak", "BranchCrack"})
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), clip), sounds.end()) << clip;
    EXPECT_GE(switchedOff, 3) << "the key box, the picture and the branch are gone";
    EXPECT_GT(samples, 20);

    // The same input and seed play the same run.
    const fs::path again = dir / "again.jsonl";
    // A new data folder, so that the saves of the first run cannot change the second.
    ASSERT_EQ(Play(again, "data2"), 0);
    std::ifstream a(trace), b(again);
    std::string la, lb;
    int line = 0;
    while (std::getline(a, la) && std::getline(b, lb)) {
        // Counted before the skip below, so the number in the message is the line's place in the
        // trace, from 1.
        ++line;
        // Only the data folder in the paths of written files differs.
        if (la.find("\"file\"") != std::string::npos) continue;
        ASSERT_EQ(la, lb) << "line " << line;
    }
}

TEST_F(PlaytestTest, SampleEveryNeedsAWholePositiveNumber) {
    for (const char* bad : {"0", "-3", "2.5", "x"}) {
        std::vector<std::string> args = {"--trace-sample", bad};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        RunOptions o;
        std::string error;
        // The two strings are the whole argument list; there is no program name in front, here or
        // in Play.
        EXPECT_FALSE(ParseRunOptions(2, argv.data(), o, error)) << bad;
        EXPECT_NE(error.find("--trace-sample"), std::string::npos) << error;
    }
}

TEST_F(PlaytestTest, LifeIsTracedInStepsAsItIsLostAndComesBack) {
    fs::create_directories(dir);
    const fs::path timeline = dir / "blow.json";
    // The first events start a new game; the blow lands at 6 s, which leaves 12 - 6 = 6 s of the
    // run for life to come back.
    std::ofstream(timeline) << R"({"events": [
        {"at": 1.0, "click": "MenuCanvas/NewGameButton"},
        {"at": 1.3, "click": "DialogCanvas/Panel/Box/YesButton"},
        {"at": 3.0, "button": "A"},
        {"at": 6.0, "send": {"tag": "Player", "message": "SetHealth", "arg": -30}}]})";
    const fs::path trace = dir / "life.jsonl";
    ASSERT_EQ(Play(trace, "data", {"--seconds", "12"}, timeline.string()), 0);
    std::vector<double> life;
    for (const auto& j : Read(trace))
        if (j["event"] == "life") life.push_back(j["life"]);
    // The blow and at least two steps back up; the check also guards front() below.
    ASSERT_GE(life.size(), 3u);
    // The argument is a change and not a new value: 100 - 30 = 70.
    EXPECT_NEAR(life.front(), 70, 0.5) << "the blow (regeneration has begun in the same frame)";
    for (size_t i = 1; i < life.size(); ++i) {
        // Told to 0.1: a change just above 1 may read as 1.0.
        EXPECT_GE(life[i] - life[i - 1], 0.99) << "only changes above 1 are told";
        EXPECT_LE(life[i], 100);
    }
}

TEST_F(PlaytestTest, ContinueFromTheSavePointFindsTheForestAsItWasLeft) {
    fs::create_directories(dir);
    // Up to the save point behind the gate, then the game is closed.
    ASSERT_EQ(Play(dir / "first.jsonl", "data", {"--seconds", "84"}), 0);
    const fs::path timeline = dir / "continue.json";
    // One finger goes down at (400, 400) and is then held 108 away from there, first in y, then in
    // x, in y again and in x the other way. Each position holds until the next event, so the first
    // leg lasts 26.9 - 4.1 = 22.8 s and the second 11 s.
    std::ofstream(timeline) << R"({"events": [
        {"at": 1.0, "click": "MenuCanvas/ContinueButton"},
        {"at": 4.0, "touch": {"finger": 0, "phase": "began", "x": 400, "y": 400}},
        {"at": 4.1, "touch": {"finger": 0, "phase": "moved", "x": 400, "y": 508}},
        {"at": 26.9, "touch": {"finger": 0, "phase": "moved", "x": 508, "y": 400}},
        {"at": 37.9, "touch": {"finger": 0, "phase": "moved", "x": 400, "y": 508}},
        {"at": 42.9, "touch": {"finger": 0, "phase": "moved", "x": 292, "y": 400}},
        {"at": 60.0, "touch": {"finger": 0, "phase": "ended", "x": 292, "y": 400}}]})";
    const fs::path trace = dir / "continue.jsonl";
    // The same data folder as the first run, where the save lies.
    ASSERT_EQ(Play(trace, "data", {}, timeline.string()), 0);
    std::vector<std::string> scenes, uses, restored;
    int saves = 0;
    for (const auto& j : Read(trace)) {
        const std::string e = j["event"];
        if (e == "scene") scenes.push_back(j["name"]);
        if (e == "interact" && j["outcome"] != "refused")
            uses.push_back(j["path"].get<std::string>() + " " + j["outcome"].get<std::string>());
        // Takes only what is switched off in Chapter3 before the first use, which is the work of
        // loading the save and not of the player.
        if (e == "active" && !j["active"].get<bool>() && scenes.back() == "Chapter3" &&
            uses.empty())
            restored.push_back(j["path"]);
        if (e == "file" && j["path"].get<std::string>().ends_with("/DunSaveGame.dat")) ++saves;
    }
    // No IntroScene: Continue goes from the menu straight to loading.
    EXPECT_EQ(scenes,
              (std::vector<std::string>{"MainMenu", "Loading", "Chapter3", "Loading", "Chapter4"}));
    EXPECT_NE(std::find(restored.begin(), restored.end(), "KeyBox"), restored.end());
    EXPECT_NE(std::find(restored.begin(), restored.end(), "1"), restored.end());
    // The save came after the gate and the lever were used and the branch was cleared:
    // the middle path leads from the start through the open gate and the cleared gap to
    // the lawn, across it to the well's crank and up to the door; nothing saved is used
    // twice.
    EXPECT_EQ(uses,
              (std::vector<std::string>{"WellCrank used", "DoorChain remote", "ForestExit used"}));
    EXPECT_EQ(saves, 1) << "only the chapter exit";
}

}  // namespace

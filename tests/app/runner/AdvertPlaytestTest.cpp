// The forest exit asks for an advert: each way the advert flow can go is played from
// the menu, and the trace shows the flow's steps and log lines, and the exit opening
// only after the flow has ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Runner.h"

namespace fs = std::filesystem;

namespace {

// Plays whole headless runs of the game from timelines and checks the trace each one leaves. The
// test walks a table of cases: a case becomes a command line, ParseRunOptions turns it into
// options, RunGame plays it, and one pass over the trace gathers the flow's steps, its log lines
// and the positions of the asking, the ending and the exit. Order is judged by line position in
// the trace. Each case has its own trace and data folder inside the fixture's temporary folder.
class AdvertPlaytestTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() /
                   ("dunmoor-adverts-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(AdvertPlaytestTest, EveryWayTheExitsAdvertGoesTheExitOpensAfterIt) {
    struct Case {
        const char* playtest;
        std::vector<std::string> options;
        std::vector<std::string> steps;  // the flow as the trace tells it
        std::vector<std::string> logs;   // its log lines, in order
    };
    const std::string ended = "The ad was successfully shown.";
    const std::string failed = "The ad failed to be shown.";
    // The expected lists are compared whole, so an extra or repeated step fails too. When no
    // advert is ready the flow goes straight from asked to ended without a log line, and a video
    // that fails twice logs its failure twice and still ends.
    const Case cases[] = {
        {"chapter3_use", {}, {"asked", "video", "ended"}, {ended}},
        {"chapter3_use", {"--ads-ready", "false"}, {"asked", "ended"}, {}},
        {"chapter3_use", {"--network", "none"}, {"asked", "offer"}, {}},
        {"advert_no_connection", {}, {"asked", "offer", "video", "ended"}, {ended}},
        {"advert_skipped",
         {},
         {"asked", "video", "offer", "video", "ended"},
         {"The ad was skipped before reaching the end.", ended}},
        {"advert_failed_skip",
         {"--ads-result", "Failed"},
         {"asked", "video", "offer", "video", "ended"},
         {failed, failed}},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.playtest) + (c.options.empty() ? "" : " " + c.options[0]));
        const fs::path trace = dir / ("trace" + std::to_string(++run) + ".jsonl");
        std::vector<std::string> args = {
            "--headless", "--quiet",
            "--input",    std::string(DUNMOOR_CONTENT_DIR) + "/playtests/" + c.playtest + ".json",
            "--trace",    trace.string(),
            "--data-dir", (dir / ("data" + std::to_string(run))).string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        std::vector<char*> argv;
        // argv points into the strings of args, so the loop takes references, and nothing may be
        // added to args after this.
        for (auto& a : args) argv.push_back(a.data());
        RunOptions o;
        std::string error;
        ASSERT_TRUE(ParseRunOptions(static_cast<int>(argv.size()), argv.data(), o, error)) << error;
        std::ostringstream out, err;
        ASSERT_EQ(RunGame(o, out, err), 0) << err.str();

        std::vector<std::string> steps, logs, scenes;
        // -1 means not seen. The counter starts at 0 and moves on after the loop body, so it holds
        // the place of the line being read.
        int askedAt = -1, endedAt = -1, exitAt = -1, line = 0;
        bool interactionDuringFlow = false;
        std::ifstream in(trace);
        for (std::string l; std::getline(in, l); ++line) {
            auto j = nlohmann::json::parse(l);
            const std::string e = j["event"];
            if (e == "scene") scenes.push_back(j["name"]);
            if (e == "advert") {
                steps.push_back(j["step"]);
                if (j["step"] == "asked") askedAt = line;
                if (j["step"] == "ended") endedAt = line;
            }
            if (e == "log" && j["text"].get<std::string>().starts_with("The ad "))
                logs.push_back(j["text"]);
            // The window is open from asked until ended; where the flow stops at the offer it
            // stays open to the end of the trace.
            if (e == "state" && j["state"] == "Interaction" && askedAt >= 0 && endedAt < 0)
                interactionDuringFlow = true;
            if (e == "interact" && j["path"] == "ForestExit" && j["outcome"] == "used")
                exitAt = line;
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(logs, c.logs);
        EXPECT_FALSE(interactionDuringFlow) << "the use waits for the advert";
        if (c.steps.back() == "ended") {
            // An exit that never opened leaves -1 in exitAt and fails here as well.
            EXPECT_GT(exitAt, endedAt) << "the exit opens after the advert";
            EXPECT_EQ(scenes.back(), "Chapter4");
        } else {
            EXPECT_EQ(exitAt, -1) << "without a network the offer holds the player";
            EXPECT_EQ(scenes.back(), "Chapter3");
        }
    }
}

}  // namespace

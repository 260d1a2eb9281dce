// The bot on the shipped game, and on walkthroughs that cannot be played: it must
// finish the game from the menu and from every save point, and otherwise fail with
// the chapter and the step it could not do.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/Autoplay.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class AutoplayTest : public ::testing::Test {
protected:
    // The process id and the test's name keep runs at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() /
                   ("dunmoor-autoplay-test-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::ostringstream out, err;
    void SetUp() override {
        // Clears what an aborted run with the same name may have left, since old trace files would
        // be read as results.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static json Shipped() {
        std::ifstream in(std::string(DUNMOOR_CONTENT_DIR) + "/walkthrough.json");
        return json::parse(in);
    }
    // Plays the game with the given walkthrough, or with the default one when walk is null, and
    // returns the bot's exit code, 0 for success. The texts in out and err add up over several
    // calls in one test.
    int Play(const json* walk = nullptr, bool continues = true, double limit = 3600) {
        AutoplayOptions o;
        o.contentDir = DUNMOOR_CONTENT_DIR;
        o.workDir = (dir / "work").string();
        o.traceFile = (dir / "trace.jsonl").string();
        o.quiet = true;
        o.continues = continues;
        o.limit = limit;
        if (walk) {
            o.walkthrough = (dir / "walkthrough.json").string();
            // The temporary stream is closed at the end of this statement, so the file is complete
            // before the bot reads it.
            std::ofstream(o.walkthrough) << walk->dump(1);
        }
        return RunAutoplay(o, out, err);
    }
    static std::vector<json> Read(const fs::path& p) {
        std::vector<json> lines;
        std::ifstream in(p);
        for (std::string l; std::getline(in, l);) lines.push_back(json::parse(l));
        return lines;
    }
    /// "Chapter3 use KeyBox done" for each step of the bot in a trace.
    static std::vector<std::string> Steps(const fs::path& p) {
        // Records that mark the beginning of a step are left out, so a step appears with its
        // outcome.
        std::vector<std::string> steps;
        for (const json& j : Read(p))
            if (j["event"] == "autoplay" && j["outcome"] != "begin")
                steps.push_back(j["chapter"].get<std::string>() + " " +
                                j["what"].get<std::string>() + " " +
                                j["outcome"].get<std::string>());
        return steps;
    }
};

TEST_F(AutoplayTest, ShippedGameIsPlayedToTheEndFromTheMenuAndFromEverySavePoint) {
    ASSERT_EQ(Play(), 0) << err.str();
    EXPECT_EQ(err.str(), "");

    // The new game: the menu's button, every step of every chapter in order, the end.
    const json walk = Shipped();
    std::vector<std::string> want, optional;
    // A plain string is a button that must be pressed; an object with a click entry is one that
    // may not show.
    for (const json& click : walk["newGame"])
        (click.is_string() ? want : optional)
            .push_back("menu press " +
                       (click.is_string() ? click : click["click"]).get<std::string>());
    // Only the required presses get an outcome. The optional ones stay without, because they serve
    // as prefixes that match both done and skipped.
    for (std::string& w : want) w += " done";
    for (const json& c : walk["chapters"])
        for (const json& step : c["steps"]) {
            const std::string scene = c["scene"];
            // The texts have to match the trace word for word: a look step on X becomes "look at
            // X", a zone step "walk into X", while use and puzzle keep their own names.
            for (const char* kind : {"use", "puzzle", "look", "zone"})
                if (step.contains(kind))
                    want.push_back(scene + " " +
                                   (std::string(kind) == "look"   ? "look at "
                                    : std::string(kind) == "zone" ? "walk into "
                                                                  : std::string(kind) + " ") +
                                   step[kind].get<std::string>() + " done");
            // A wait for a named thing is expected in the trace; one given as a number of seconds
            // is not.
            if (step.contains("wait") && step["wait"].is_string())
                want.push_back(scene + " wait for " + step["wait"].get<std::string>() + " done");
        }
    want.push_back("menu the end done");
    // (A confirmation that does not show is passed, one that does is pressed.)
    std::vector<std::string> got;
    for (const std::string& s : Steps(dir / "trace.jsonl"))
        if (std::none_of(optional.begin(), optional.end(),
                         [&](const std::string& o) { return s.starts_with(o); }))
            got.push_back(s);
    EXPECT_EQ(got, want);

    // Each save point is played again by Continue, in its chapter, to the end; what the
    // save holds is not done again.
    int continues = 0, skipped = 0;
    std::set<std::string> resumedIn;
    // The files are numbered from 1 without gaps, and the first missing number ends the loop.
    for (int k = 1; fs::exists(dir / ("trace.jsonl.continue-" + std::to_string(k))); ++k) {
        ++continues;
        const auto steps = Steps(dir / ("trace.jsonl.continue-" + std::to_string(k)));
        // Guards the access to steps[1] below: the menu press, at least one step in a chapter and
        // the end.
        ASSERT_GE(steps.size(), 3u);
        EXPECT_EQ(steps.front(), "menu press MenuCanvas/ContinueButton done");
        // The second step is the first one inside a chapter, and its first word names it:
        // "Chapter3 use KeyBox done" gives Chapter3.
        resumedIn.insert(steps[1].substr(0, steps[1].find(' ')));
        for (const std::string& s : steps) skipped += s.ends_with(" skipped");
        EXPECT_EQ(steps.back(), "menu the end done");
    }
    EXPECT_TRUE(resumedIn.count("Chapter3") && resumedIn.count("Chapter4"))
        << "the stone in the forest, its exit and the hall clock";
    EXPECT_GE(continues, 3);
    EXPECT_GE(skipped, 8) << "the forest up to the lever is saved";
    // The number the bot reports has to agree with the trace files counted above.
    EXPECT_NE(out.str().find("from " + std::to_string(continues) + " save points"),
              std::string::npos)
        << out.str();
}

TEST_F(AutoplayTest, AStepThatCannotBeDoneFailsWithItsChapterAndStep) {
    struct Case {
        const char* name;
        std::function<void(json&)> breakIt;
        const char* message;
    };
    const Case cases[] = {
        {"the bedroom door before its key",
         [](json& w) {
             // Index 1 is Chapter4. After the swap the door stands at index 5, which the message
             // counts as step 6, and the total stays 14.
             auto& steps = w["chapters"][1]["steps"];
             std::swap(steps[5], steps[6]);
             steps[5]["timeout"] = 25;  // the walk from the study to the bedroom
         },
         "Chapter4: step 6/14 (use BedroomDoor): its use was refused"},
        {"an object the chapter does not have",
         [](json& w) {
             // An added first step raises the chapter's total from 14 to 15, and the short timeout
             // lets the failure come quickly.
             w["chapters"][0]["steps"].insert(w["chapters"][0]["steps"].begin(),
                                              json{{"use", "Nowhere"}, {"timeout", 2}});
         },
         "Chapter3: step 1/15 (use Nowhere): there is no object Nowhere"},
        {"a puzzle that is a door",
         [](json& w) {
             // Replaces the first step, so the total stays 14 here.
             w["chapters"][0]["steps"][0] = {{"puzzle", "ForestGate"}, {"timeout", 3}};
         },
         "Chapter3: step 1/14 (puzzle ForestGate): ForestGate is no mechanical puzzle"},
        {"a chapter the walkthrough leaves out", [](json& w) { w["chapters"].erase(1); },
         "Chapter4: the walkthrough has no chapter Chapter4"},
        {"the exit before the chapter's last step",
         [](json& w) {
             // The wait follows the step that leaves the chapter, so the former last step is now
             // number 14 of 15 and leaves too early.
             w["chapters"][1]["steps"].push_back({{"wait", 1}});
         },
         "Chapter4: step 14/15 (use FrontDoor): it left Chapter4 before the walkthrough's last "
         "step "
         "there"},
        {"a menu button that is not there", [](json& w) { w["newGame"] = {"MenuCanvas/Nothing"}; },
         "menu: could not press MenuCanvas/Nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for every case, as the breaking functions change it in place.
        json walk = Shipped();
        c.breakIt(walk);
        // Without this, the message of an earlier case could satisfy the search below.
        err.str("");
        EXPECT_EQ(Play(&walk, false), 1);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        // Position 0 means that the error text begins with this prefix, so nothing was written
        // before it.
        EXPECT_EQ(err.str().find("dunmoor autoplay: new game: "), 0u) << err.str();
    }
}

TEST_F(AutoplayTest, ARunThatDoesNotEndInTimeSaysWhereTheBotWas) {
    // Three seconds of game time are enough to reach the first chapter but not to finish its first
    // step, which the message then names.
    EXPECT_EQ(Play(nullptr, false, 3), 1);
    EXPECT_EQ(err.str().find("dunmoor autoplay: new game: the end was not reached in 3 s of "
                             "game time, Chapter3: step 1/14 (walk into Whisper)"),
              0u)
        << err.str();
}

TEST_F(AutoplayTest, TheGameIsPlayedWithAControllerToo) {
    // The menu's switch sets the game for a controller: the bot walks and looks with
    // the axes instead of the on-screen sticks.
    json walk = Shipped();
    // Placed first so that the switch is pressed before the buttons that start the game.
    walk["newGame"].insert(walk["newGame"].begin(), "MenuCanvas/ControllerButton");
    ASSERT_EQ(Play(&walk, false), 0) << err.str();
    EXPECT_EQ(Steps(dir / "trace.jsonl").back(), "menu the end done");
}

TEST_F(AutoplayTest, AnOptionalMenuButtonThatDoesNotShowIsPassed) {
    json walk = Shipped();
    // The object form with optional set makes a missing button a skipped step; as a plain string
    // it would fail the run.
    walk["newGame"].insert(walk["newGame"].begin(),
                           json{{"click", "Dialog/YesButton"}, {"optional", true}});
    ASSERT_EQ(Play(&walk, false), 0) << err.str();
    const auto steps = Steps(dir / "trace.jsonl");
    EXPECT_NE(std::find(steps.begin(), steps.end(), "menu press Dialog/YesButton skipped"),
              steps.end());
}

}  // namespace

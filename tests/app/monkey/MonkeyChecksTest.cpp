// The monkey's checks on their own: which error lines are the game's own, when a stay
// counts as stuck, heap growth between chapter visits, and the save files after a
// restart.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/monkey/IntendedErrors.h"
#include "app/monkey/MonkeyChecks.h"
#include "app/monkey/MonkeyStatus.h"
#include "flow/save/SaveFiles.h"

namespace fs = std::filesystem;
using namespace monkey;

namespace {

// Each line is tried twice: straight through IsIntendedError, and through OnErrorLine, which must
// fail for exactly the lines that are not intended. The rows that fail show that text after a
// known line spoils the match, and that " is not possible at this point!" needs a name in front.
TEST(MonkeyChecks, OnlyTheGamesOwnErrorLinesPass) {
    const std::pair<const char*, bool> cases[] = {
        {"No Matchable Spawn!", true},
        {"No Matchable FollowSpawn!", true},
        {"RandomCloserPlayer is not possible at this point!", true},
        {"The ad failed to be shown.", true},
        {" is not possible at this point!", false},  // the name is missing
        {"No Matchable Spawn! (twice)", false},
        {"Could not save the game info: disk full", false},
    };
    for (const auto& [line, intended] : cases) {
        EXPECT_EQ(IsIntendedError(line), intended) << line;
        // A new object for each line, since a failure stays once it is set.
        MonkeyChecks checks({});
        checks.OnErrorLine(12.5, line);
        EXPECT_EQ(checks.failed(), !intended) << line;
        if (!intended) {
            EXPECT_EQ(checks.failureAt(), 12.5);
        }
    }
}

// Makes a frame of half a second. playedDt stays 0.5 whatever the time scale, while gameDt follows
// it: with timeScale 0 the game stands still and played time goes on. wallMs is small, so these
// frames are not slow ones.
MonkeyChecks::Frame At(double clock, int scene, bool interacting = false, bool held = false,
                       double timeScale = 1) {
    MonkeyChecks::Frame f;
    f.clock = clock;
    f.playedDt = 0.5;
    f.gameDt = 0.5 * timeScale;
    f.wallMs = 1;
    f.scene = scene;
    f.interacting = interacting;
    f.heldByAdvert = held;
    return f;
}

// No limit is passed, so the default applies; the rows of 59 and 61 seconds show that it lies
// between the two.
TEST(MonkeyChecks, AStayOverTheLimitIsStuckAndOnlyTheFirstFailureCounts) {
    struct Case {
        const char* what;
        int scene;
        bool interacting, held;
        double timeScale, seconds;
        bool stuck;
    };
    // What counts as stuck depends on the state. An interaction in a paused game may last 300 s,
    // but an advert that holds the game is stuck after 61 s even with time standing. The chapter
    // row shows that plain play has no such limit within 300 s.
    const Case cases[] = {
        {"interaction", 3, true, false, 1, 59.0, false},
        {"interaction", 3, true, false, 1, 61.0, true},
        {"interaction, the game paused", 3, true, false, 0, 300.0, false},
        {"loading", 2, false, false, 1, 61.0, true},
        {"held by an advert", 3, false, true, 1, 61.0, true},
        {"held by an advert, time standing", 3, false, true, 0, 61.0, true},
        {"chapter", 3, false, false, 1, 300.0, false},
    };
    for (const Case& c : cases) {
        MonkeyChecks checks({});
        // The step of 0.5 is exact in binary, so t reaches c.seconds without drift and the last
        // frame is included: 61 s makes 123 frames.
        for (double t = 0; t <= c.seconds; t += 0.5)
            checks.AfterFrame(At(t, c.scene, c.interacting, c.held, c.timeScale));
        EXPECT_EQ(checks.failed(), c.stuck) << c.what << " for " << c.seconds << " s";
    }
    // Leaving the state starts the clock again.
    MonkeyChecks checks({});
    // Interacting for 40 of every 50 seconds adds up to 160 s in all, but no stretch is longer
    // than 40 s. A check that summed the stretches would fail here.
    for (double t = 0; t < 200; t += 0.5) checks.AfterFrame(At(t, 3, std::fmod(t, 50) < 40));
    EXPECT_FALSE(checks.failed()) << checks.failure();
    checks.OnErrorLine(201, "first");
    checks.OnErrorLine(202, "second");
    EXPECT_EQ(checks.failure(), "error logged: first");
}

TEST(MonkeyChecks, FramesOverTheBudgetFailWhenTimed) {
    MonkeyChecks::Frame slow = At(1, 0);
    slow.wallMs = 500;
    // The second setting is the frame budget in milliseconds. With 0 there is none, so even a
    // frame of 500 ms passes.
    MonkeyChecks untimed({60, 0});
    untimed.AfterFrame(slow);
    EXPECT_FALSE(untimed.failed());
    MonkeyChecks timed({60, 50});
    // The same frame is used again with only its wall time changed: 49.9 ms is within the budget
    // of 50, and 50.1 ms is over it.
    slow.wallMs = 49.9;
    timed.AfterFrame(slow);
    EXPECT_FALSE(timed.failed());
    slow.wallMs = 50.1;
    timed.AfterFrame(slow);
    EXPECT_TRUE(timed.failed());
    EXPECT_NE(timed.failure().find("50.1 ms"), std::string::npos) << timed.failure();
}

// The heap measured is the real one of this process. The blocks below are never read, but they
// must stay held by their pointers until the end, or there would be no growth to see.
TEST(MonkeyChecks, HeapGrowthBetweenVisitsOfAChapterIsBounded) {
    // The growth allowed is 4 << 20 = 4194304 bytes: the block of 64 KiB stays under it, those of
    // 16 MiB go over.
    MonkeyChecks checks({60, 0, 4 << 20});
    checks.ChapterSettled(10, 3, 100);
    checks.ChapterSettled(20, 4, 120);  // another chapter's first visit sets its own mark
    auto small = std::make_unique<std::vector<char>>(64 << 10, 'x');
    checks.ChapterSettled(30, 3, 100);
    EXPECT_FALSE(checks.failed()) << checks.failure();
    // Assets loaded since (they stay for the run) explain growth: a new mark.
    auto assets = std::make_unique<std::vector<char>>(16 << 20, 'a');
    // The last argument has risen from 100 to 130 since scene 3 was last seen, so the 16 MiB are
    // put down to assets and the heap as it is now becomes the mark.
    checks.ChapterSettled(35, 3, 130);
    EXPECT_FALSE(checks.failed()) << checks.failure();
    auto leak = std::make_unique<std::vector<char>>(16 << 20, 'x');
    // The same growth again, but the asset figure is still 130: nothing explains it, so this visit
    // fails.
    checks.ChapterSettled(40, 3, 130);
    EXPECT_TRUE(checks.failed());
    EXPECT_EQ(checks.failureAt(), 40);
    EXPECT_NE(checks.failure().find("scene 3"), std::string::npos) << checks.failure();
}

class MonkeyFiles : public ::testing::Test {
protected:
    // The process id and the test's name keep the folders of tests that run side by side apart.
    fs::path dir = fs::temp_directory_path() /
                   ("dunmoor-monkey-checks-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // This and save are built from dir, so they must stay declared after it: members are
    // initialised in the order of their declaration.
    std::string info = (dir / "DunGameInfo.dat").string();
    std::string save = (dir / "DunSaveGame.dat").string();
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Writes both files, then returns how they look on disk, as the state a later restart is
    // compared with. The last argument of Look goes with the kind of file: true for the game info,
    // false for the saved game.
    RoundStatus Saved() {
        PrioGameData prio;
        prio.currentLevel = 4;
        prio.currentPart = "Gate";
        // EXPECT, because ASSERT can only be used in functions that return void.
        EXPECT_TRUE(WriteSaveFile(info, prio));
        EXPECT_TRUE(WriteSaveFile(save, TheSaveGame{}));
        MonkeyChecks checks({});
        RoundStatus s;
        s.gameInfo = checks.Look(1, info, true);
        s.saveGame = checks.Look(1, save, false);
        EXPECT_FALSE(checks.failed()) << checks.failure();
        return s;
    }
};

// The recorded state stays the same while the game info file gets worse: whole, cut in half, gone.
// Each stage has its own checks object, because the first failure would otherwise hide the next.
TEST_F(MonkeyFiles, TheSaveAfterARestartMustBeWhatWasLastWritten) {
    const RoundStatus before = Saved();
    EXPECT_TRUE(before.gameInfo.present && before.saveGame.present);
    {
        MonkeyChecks checks({});
        checks.CheckRestart(2, before, dir.string());
        EXPECT_FALSE(checks.failed()) << checks.failure();
    }
    // Torn in the middle: the file no longer decodes.
    fs::resize_file(info, fs::file_size(info) / 2);
    {
        MonkeyChecks checks({});
        checks.CheckRestart(3, before, dir.string());
        EXPECT_NE(checks.failure().find("DunGameInfo.dat does not decode"), std::string::npos)
            << checks.failure();
    }
    // Gone although it was written.
    fs::remove(info);
    {
        MonkeyChecks checks({});
        checks.CheckRestart(4, before, dir.string());
        // An absent file is a failure only because the recorded state says it was present.
        EXPECT_NE(checks.failure().find("DunGameInfo.dat is absent, last written bytes"),
                  std::string::npos)
            << checks.failure();
    }
}

TEST_F(MonkeyFiles, StatusRoundTrips) {
    // Starts from real files, so that the two file records hold something to compare after
    // reading.
    RoundStatus s = Saved();
    s.round = 3;
    s.clock = 123.25;
    s.chapters = 2;
    s.uses = 9;
    s.saves = 4;
    s.killed = true;
    s.failure = "stuck";
    s.failureAt = 120;
    WriteStatus(dir.string(), s);
    RoundStatus back;
    // Stops here if reading fails, as back would hold nothing worth comparing.
    ASSERT_TRUE(ReadStatus(dir.string(), back));
    EXPECT_EQ(back.round, 3);
    EXPECT_EQ(back.clock, 123.25);
    EXPECT_EQ(back.uses, 9);
    EXPECT_TRUE(back.killed);
    EXPECT_EQ(back.gameInfo, s.gameInfo);
    EXPECT_EQ(back.saveGame, s.saveGame);
    EXPECT_EQ(back.failure, "stuck");
    // Opening the stream empties the good status file, and the temporary closes at the end of the
    // statement, so the torn text is on disk before it is read.
    std::ofstream(StatusPath(dir.string())) << "{ torn";
    EXPECT_FALSE(ReadStatus(dir.string(), back));
}

}  // namespace

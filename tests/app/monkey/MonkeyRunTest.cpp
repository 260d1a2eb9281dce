// The whole monkey, as `make test` runs it: several seeds over the shipped game with
// restarts between rounds, the same trace for the same seed, its command line, and (in
// a build with the test fault switches) a torn save caught with a seed that replays.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Result {
    int status = -1;
    std::string output;
};

Result Monkey(const std::string& args) {
    // The frame budget is off: a loaded test machine must not make a test fail.
    const std::string cmd = std::string(DUNMOOR_EXE) + " monkey --frame-budget 0 " + args + " 2>&1";
    Result r;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) r.output.append(buf, n);
    const int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The first failure printed (used by the fault tests): its text after "monkey: FAIL " and the
/// replay's arguments after "monkey "; both empty when there is none.
[[maybe_unused]] std::pair<std::string, std::string> FirstFailure(const std::string& output) {
    const std::string fail = "monkey: FAIL ", replay = "\n  replay: ";
    const size_t at = output.find(fail);
    if (at == std::string::npos) return {};
    const size_t end = output.find(replay, at);
    if (end == std::string::npos) return {};
    const size_t args = output.find(" monkey ", end) + 8, stop = output.find('\n', end + 1);
    return {output.substr(at + fail.size(), end - at - fail.size()),
            output.substr(args, stop - args)};
}

/// The numbers of the table's row that starts with `label`.
std::vector<std::string> Row(const std::string& output, const std::string& label) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string w; words >> w;) row.push_back(w);
        if (!row.empty() && row[0] == label) return row;
    }
    return {};
}

class MonkeyRun : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() /
                   ("dunmoor-monkey-run-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }
    std::string Data(const std::string& name) { return (dir / name).string(); }
};

TEST_F(MonkeyRun, SeveralSeedsPlayMinutesWithoutAFailure) {
    const Result r = Monkey("--seeds 1-8 --minutes 4 --jobs 4 --data-dir " + Data("data"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("seed   game time  chapters   uses  saves  restarts  failures"),
              std::string::npos)
        << r.output;
    // The total row: eight seeds, 32 minutes, no failure.
    const std::vector<std::string> total = Row(r.output, "8x");
    ASSERT_EQ(total.size(), 8u) << r.output;
    EXPECT_EQ(total[1], "32.0");
    EXPECT_GT(std::stoi(total[3]), 8) << "chapters visited";
    // The forest's things lie far apart along its paths: fewer uses and saves in the
    // same time than in a small level, but some of each.
    EXPECT_GT(std::stoi(total[4]), 8) << "uses";
    EXPECT_GT(std::stoi(total[5]), 0) << "saves";
    EXPECT_GT(std::stoi(total[6]), 8) << "restarts";
    EXPECT_EQ(total[7], "0") << "failures";
}

TEST_F(MonkeyRun, TheSameSeedGivesTheSameTrace) {
    for (const char* run : {"a", "b"})
        ASSERT_EQ(Monkey("--seed 5 --minutes 6 --data-dir " + Data(run) + " --trace " +
                         Data(std::string(run) + ".jsonl"))
                      .status,
                  0);
    ASSERT_EQ(Monkey("--seed 6 --minutes 6 --data-dir " + Data("c") + " --trace " + Data("c.jsonl"))
                  .status,
              0);
    const std::string a = Read(dir / "a.jsonl"), b = Read(dir / "b.jsonl");
    EXPECT_GT(a.size(), 1000u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, Read(dir / "c.jsonl"));
    // It shows what the monkey did and what the game answered, across restarts.
    for (const char* event : {R"("ev":"act")", R"("ev":"scene")", R"("ev":"use")", R"("ev":"save")",
                              R"("ev":"quit")", R"("round":1)"})
        EXPECT_NE(a.find(event), std::string::npos) << event;
}

TEST_F(MonkeyRun, BadCommandLinesAndForeignFoldersAreRefused) {
    std::ofstream(dir / "precious.txt") << "not a monkey's";
    const std::pair<std::string, const char*> cases[] = {
        {"--seeds 5-1", "--seeds needs a range"},
        {"--minutes 0", "bad option '--minutes 0'"},
        {"--fault nope", "unknown fault 'nope'"},
        {"--seed", "needs a value"},
        {"--data-dir " + dir.string(), "holds files that are not a monkey's"},
    };
    for (const auto& [args, message] : cases) {
        const Result r = Monkey(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find(message), std::string::npos) << args << ": " << r.output;
    }
    EXPECT_TRUE(fs::exists(dir / "precious.txt"));
}

#ifdef DUNMOOR_TEST_FAULTS
// Saves written in place, cut off by the monkey's restarts: the monkey must fail, and
// the command it prints must replay the same failure at the same moment.
TEST_F(MonkeyRun, ATornSaveIsCaughtWithASeedThatReplays) {
    const Result r =
        Monkey("--seeds 1-6 --minutes 20 --jobs 6 --fault torn-save --data-dir " + Data("torn"));
    ASSERT_EQ(r.status, 1) << r.output;
    const auto [failure, replayArgs] = FirstFailure(r.output);
    ASSERT_NE(failure.find(" s of played time: "), std::string::npos) << r.output;
    EXPECT_EQ(replayArgs.find("--seed "), 0u) << replayArgs;
    EXPECT_NE(replayArgs.find(" --fault torn-save"), std::string::npos) << replayArgs;
    EXPECT_NE(failure.find(".dat"), std::string::npos) << failure;
    const Result replay = Monkey(replayArgs + " --data-dir " + Data("replay"));
    EXPECT_EQ(replay.status, 1) << replay.output;
    EXPECT_NE(replay.output.find("monkey: FAIL " + failure + "\n"), std::string::npos)
        << "expected: " << failure << "\n"
        << replay.output;
}

// A crash is caught too, and its replay (to the end of the run, as the parent cannot
// tell when in its round the process died) crashes again.
TEST_F(MonkeyRun, ACrashIsCaughtWithASeedThatReplays) {
    const Result r = Monkey("--seeds 1-3 --minutes 30 --jobs 3 --fault crash-on-save --data-dir " +
                            Data("crash"));
    ASSERT_EQ(r.status, 1) << r.output;
    const auto [failure, replayArgs] = FirstFailure(r.output);
    EXPECT_NE(failure.find(" in the round from "), std::string::npos) << r.output;
    EXPECT_NE(failure.find(" s of played time: the game died of signal 6"), std::string::npos)
        << r.output;
    EXPECT_NE(replayArgs.find(" --minutes 30.0 --fault crash-on-save"), std::string::npos)
        << replayArgs;
    const Result replay = Monkey(replayArgs + " --data-dir " + Data("again"));
    EXPECT_NE(replay.output.find("monkey: FAIL " + failure + "\n"), std::string::npos)
        << replay.output;
}
#else
TEST_F(MonkeyRun, AShippedBuildHasNoFaultSwitches) {
    const Result r = Monkey("--fault torn-save");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("this build has no fault switches"), std::string::npos) << r.output;
}
#endif

}  // namespace

/*
 * Plays each seed as a chain of child processes of this same binary, so a crash or hang of the
 * game ends one round and not the whole run. RunMonkey serves both roles: with --round it plays a
 * single round and returns its status, otherwise it prepares the folders, shares the seeds among
 * threads and prints the table. PlaySeed starts the rounds one after another in the same data
 * folder and takes the next starting time from the status file each one leaves. The folders must
 * be emptied before the first round, and the threads joined before the table is printed.
 */
#include "app/monkey/Monkey.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Runner.h"
#include "app/monkey/MonkeyRound.h"
#include "app/monkey/MonkeyStatus.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that a round
// inherits the parent's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__) && !defined(DUNMOOR_SANITIZED)
constexpr double kDefaultFrameBudgetMs = 50;  // only an optimised build is timed
#else
// Zero switches the frame check off: MonkeyChecks compares frame times only when the budget is
// above 0.
constexpr double kDefaultFrameBudgetMs = 0;
#endif
/// Wall time after which a round that has not ended counts as hung.
constexpr std::chrono::seconds kRoundWallLimit{300};

// Filled by Parse in both roles. The parent uses the seed range and jobs; a round has its shared
// settings copied into `round` by RunMonkey before it plays.
struct Options {
    uint32_t firstSeed = 1, lastSeed = 1;
    double minutes = 2;
    std::string dataDir, traceFile, contentDir, fault;
    double frameBudgetMs = kDefaultFrameBudgetMs;
    int jobs = 1;
    // A round of a run, when the parent starts this process.
    monkey::RoundOptions round;
    bool isRound = false;
};

// Totals of one seed over all its rounds. Counters are added up, while clock and worstFrameMs keep
// the largest value seen. An empty failure means the seed has passed so far, and PlaySeed goes on
// only while it is empty.
struct SeedResult {
    uint32_t seed = 0;
    double clock = 0;
    int chapters = 0, uses = 0, saves = 0, restarts = 0, powerCuts = 0;
    double worstFrameMs = 0;
    std::string failure;
    double failureAt = 0;
    /// The process died without telling when: failureAt is the start of its round.
    bool inRound = false;
};

// Accepts a value only when the whole word is a finite number: "12x" stops at the x, an empty word
// leaves end at s, and strtod's "inf" and "nan" fall to isfinite. `out` is written even when the
// result is false.
bool Number(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end != s && *end == '\0' && std::isfinite(out);
}

// Reads the words in pairs of option and value. A known option whose value fails its condition
// falls through the chain to the last branch, so it gets the same "bad option" message as an
// unknown one.
bool Parse(int argc, char** argv, Options& o, std::string& error) {
    RunOptions defaults;
    std::string ignored;
    // Parsing no words yields the defaults of "run", so the monkey takes its content folder from
    // there and holds no second copy of the path.
    ParseRunOptions(0, nullptr, defaults, ignored);
    o.contentDir = defaults.contentDir;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            error = "option " + a + " needs a value (see dunmoor --help)";
            return false;
        }
        const char* v = argv[++i];
        double d = 0;
        const bool number = Number(v, d);
        // The floor test turns away 3.5, and the upper bound keeps a seed below 2^32, where the
        // cast to uint32_t is defined.
        auto whole = [&](double lo) { return number && d >= lo && d == std::floor(d) && d < 4e9; };
        if (a == "--seed" && whole(0)) {
            o.firstSeed = o.lastSeed = static_cast<uint32_t>(d);
        } else if (a == "--seeds") {
            unsigned long first = 0, last = 0;
            char dash = 0, rest = 0;
            // Exactly three conversions must succeed: "1-20" gives 3, "1-" gives 2, and "1-20x"
            // gives 4 because `rest` catches the x. last < first is tested before the subtraction,
            // which would wrap on unsigned values. The difference of 9999 allows up to 10000
            // seeds.
            if (std::sscanf(v, "%lu%c%lu%c", &first, &dash, &last, &rest) != 3 || dash != '-' ||
                last < first || last - first > 9999) {
                error = "--seeds needs a range FIRST-LAST, not '" + std::string(v) + "'";
                return false;
            }
            o.firstSeed = static_cast<uint32_t>(first);
            o.lastSeed = static_cast<uint32_t>(last);
        } else if (a == "--minutes" && number && d > 0 && d <= 1e5) {
            o.minutes = d;
        } else if (a == "--jobs" && whole(1)) {
            o.jobs = static_cast<int>(d);
        } else if (a == "--frame-budget" && number && d >= 0) {
            o.frameBudgetMs = d;
        } else if (a == "--data-dir") {
            o.dataDir = v;
        } else if (a == "--trace") {
            o.traceFile = v;
        } else if (a == "--content") {
            o.contentDir = v;
        } else if (a == "--fault") {
            // The name is checked before the build is, so a misspelt fault is reported as such
            // even where no fault can be switched on.
            if (std::string(v) != "torn-save" && std::string(v) != "crash-on-save") {
                error =
                    "unknown fault '" + std::string(v) + "' (there are: torn-save, crash-on-save)";
                return false;
            }
#ifndef DUNMOOR_TEST_FAULTS
            error = "this build has no fault switches (configure with -DDUNMOOR_TEST_FAULTS=ON)";
            return false;
#endif
            o.fault = v;
        } else if (a == "--round" && whole(0)) {  // the rest: from the parent to a round
            // This option alone turns the process into a round; --clock and --until only set its
            // start and end in played seconds.
            o.isRound = true;
            o.round.round = static_cast<int>(d);
        } else if (a == "--clock" && number && d >= 0) {
            o.round.clock = d;
        } else if (a == "--until" && number && d >= 0) {
            o.round.until = d;
        } else {
            error = "bad option '" + a + " " + v + "' (see dunmoor --help)";
            return false;
        }
    }
    return true;
}

std::string Fixed(double v, int digits) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(digits) << v;
    return s.str();
}

/// The folder a seed plays in. Only a folder the monkey made is emptied: a fresh one,
/// or one holding a status file of an earlier monkey run.
bool PrepareFolder(const fs::path& dir, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Decided before anything is deleted. With an error code is_empty returns false on failure, so
    // a folder that cannot be read is refused, not emptied.
    const bool ours = fs::exists(dir / "monkey-status.json") || fs::is_empty(dir, ec);
    if (!ours) {
        error = "the data folder " + dir.string() +
                " holds files that are not a monkey's; give a new or empty folder";
        return false;
    }
    // The old status file has to go as well: PlaySeed recognises a status by its round number, and
    // a leftover from an earlier round 0 would match the new one.
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
    return true;
}

/// Starts this program again as one round and waits for it; its exit status.
int SpawnRound(const Options& o, uint32_t seed, int round, double clock, double until,
               const std::string& dir, const std::string& trace, std::string& why) {
    // /proc/self/exe names the running binary without a search of PATH, and "monkey" is the word
    // main dispatches on. Clock and until are passed as text with six decimals, so they are
    // rounded to the microsecond.
    std::vector<std::string> args = {"/proc/self/exe", "monkey",
                                     "--round",        std::to_string(round),
                                     "--seed",         std::to_string(seed),
                                     "--clock",        Fixed(clock, 6),
                                     "--until",        Fixed(until, 6),
                                     "--data-dir",     dir,
                                     "--content",      o.contentDir,
                                     "--frame-budget", Fixed(o.frameBudgetMs, 3)};
    if (!trace.empty()) args.insert(args.end(), {"--trace", trace});
    if (!o.fault.empty()) args.insert(args.end(), {"--fault", o.fault});
    std::vector<char*> argv;
    // The pointers are taken only after the last insert, since a growing vector moves its strings
    // and would leave them dangling. `args` must outlive the spawn call.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so strerror gets e and not errno.
    if (int e = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ); e != 0) {
        why = std::string("cannot start a round: ") + std::strerror(e);
        return -1;
    }
    // A round plays minutes in seconds; one that goes on far longer hangs.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kRoundWallLimit;
    for (;;) {
        // WNOHANG returns 0 while the child still runs, which lets the loop look at the deadline
        // between polls. An interrupted call (EINTR) just goes round again.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            why = std::string("lost the round: ") + std::strerror(errno);
            return -1;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // This wait blocks until the killed child is gone and collects it, so no zombie is
            // left and nothing still writes to the data folder.
            waitpid(pid, &status, 0);
            why = "the game hung: the round had not ended after " +
                  std::to_string(kRoundWallLimit.count()) + " s of wall time";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Must come before WEXITSTATUS, which has a meaning only for a process that exited normally.
    if (WIFSIGNALED(status)) {
        why = "the game died of signal " + std::to_string(WTERMSIG(status));
        return -1;
    }
    // The three agreed codes leave `why` empty. Any other code sets it and is still returned, so
    // the caller has to look at `why` before the code.
    const int code = WEXITSTATUS(status);
    if (code != monkey::kRoundDone && code != monkey::kRoundPowerCut &&
        code != monkey::kRoundFailed)
        why = "the game exited with status " + std::to_string(code) +
              " (a crash, an abort or a sanitizer report; see its output above)";
    return code;
}

SeedResult PlaySeed(const Options& o, uint32_t seed, const std::string& dir,
                    const std::string& trace) {
    SeedResult r;
    r.seed = seed;
    const double limit = o.minutes * 60;
    // Each round starts at the played time the last one reached. With --minutes 2 the limit is
    // 120, and rounds follow until the clock gets there or a failure is noted.
    for (int round = 0; r.clock < limit && r.failure.empty(); ++round) {
        std::string why;
        const int code = SpawnRound(o, seed, round, r.clock, limit, dir, trace, why);
        monkey::RoundStatus st;
        // Comparing the round number rejects the file of the previous round, which is still in the
        // folder when this one dies before writing its own.
        const bool read = monkey::ReadStatus(dir, st) && st.round == round;
        if (read) {
            r.chapters += st.chapters;
            r.uses += st.uses;
            r.saves += st.saves;
            r.powerCuts += st.killed ? 1 : 0;
            r.worstFrameMs = std::max(r.worstFrameMs, st.worstFrameMs);
            // Counters are per round: the next round starts them again.
            r.clock = std::max(r.clock, st.clock);
        }
        // The death of the process outranks what the status says, as the file may have been
        // written before the crash.
        if (!why.empty()) {
            r.failure = why;
            r.failureAt = r.clock;
            r.inRound = true;
        } else if (code == monkey::kRoundFailed) {
            r.failure = read ? st.failure : "a check failed";
            r.failureAt = read ? st.failureAt : r.clock;
        } else if (!read) {
            // Without this case a missing status would leave the clock where it was, and the loop
            // would start rounds from the same time again.
            r.failure = "the round left no status behind";
            r.failureAt = r.clock;
            r.inRound = true;
        }
        // Counted only when another round follows, so three rounds make two restarts.
        if (r.clock < limit && r.failure.empty()) ++r.restarts;
    }
    return r;
}

// Builds a command that plays past the failure. The time is rounded up to tenths of a minute with
// a margin: a failure at 100 s gives 100 / 6 + 0.5 = 17.17, then 18, so 1.8 minutes or 108 s. The
// margin is at least 3 s.
std::string ReplayCommand(const Options& o, const SeedResult& r) {
    std::error_code ec;
    // The link is resolved because /proc/self/exe typed into a shell would mean the shell. If that
    // fails, the bare program name is used.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // A process that died somewhere in its round is replayed to the end of the run.
    const double minutes = r.inRound ? o.minutes : std::ceil(r.failureAt / 6.0 + 0.5) / 10.0;
    std::string cmd = (ec ? std::string("dunmoor") : self.string()) + " monkey --seed " +
                      std::to_string(r.seed) + " --minutes " + Fixed(minutes, 1);
    if (!o.fault.empty()) cmd += " --fault " + o.fault;
    if (o.frameBudgetMs != kDefaultFrameBudgetMs)
        cmd += " --frame-budget " + Fixed(o.frameBudgetMs, 0);
    return cmd;
}

void PrintTable(std::ostream& out, const std::vector<SeedResult>& results) {
    // The widths here match those of the heading below, so change both together. setw applies to
    // the next item only, which is why the time and " min" are joined first.
    auto row = [&](const std::string& seed, double clock, int chapters, int uses, int saves,
                   int restarts, int failures) {
        out << std::setw(6) << seed << std::setw(12) << Fixed(clock / 60, 1) + " min"
            << std::setw(10) << chapters << std::setw(7) << uses << std::setw(7) << saves
            << std::setw(10) << restarts << std::setw(10) << failures << "\n";
    };
    out << std::setw(6) << "seed" << std::setw(12) << "game time" << std::setw(10) << "chapters"
        << std::setw(7) << "uses" << std::setw(7) << "saves" << std::setw(10) << "restarts"
        << std::setw(10) << "failures"
        << "\n";
    SeedResult total;
    int failures = 0, cuts = 0;
    for (const SeedResult& r : results) {
        row(std::to_string(r.seed), r.clock, r.chapters, r.uses, r.saves, r.restarts,
            r.failure.empty() ? 0 : 1);
        total.clock += r.clock;
        total.chapters += r.chapters;
        total.uses += r.uses;
        total.saves += r.saves;
        total.restarts += r.restarts;
        failures += r.failure.empty() ? 0 : 1;
        cuts += r.powerCuts;
        total.worstFrameMs = std::max(total.worstFrameMs, r.worstFrameMs);
    }
    // With a single seed the total would only repeat its row. For 20 seeds the label reads "20x".
    if (results.size() > 1)
        row(std::to_string(results.size()) + "x", total.clock, total.chapters, total.uses,
            total.saves, total.restarts, failures);
    out << "restarts in the middle of a save: " << cuts
        << "; longest frame: " << Fixed(total.worstFrameMs, 1) << " ms of wall time\n";
}

}  // namespace

int RunMonkey(int argc, char** argv, std::ostream& out, std::ostream& err) {
    Options o;
    std::string error;
    if (!Parse(argc, argv, o, error)) {
        err << "dunmoor monkey: " << error << "\n";
        return 2;
    }
    // The child's branch: PlayRound's result becomes the exit status that SpawnRound reads in the
    // parent.
    if (o.isRound) {
        o.round.seed = o.firstSeed;
        o.round.dataDir = o.dataDir;
        o.round.traceFile = o.traceFile;
        o.round.contentDir = o.contentDir;
        o.round.frameBudgetMs = o.frameBudgetMs;
        o.round.tornSaveFault = o.fault == "torn-save";
        o.round.crashOnSaveFault = o.fault == "crash-on-save";
        return monkey::PlayRound(o.round, err);
    }
    if (o.dataDir.empty()) {
        // mkdtemp replaces the six X's in place, so afterwards tmpl holds the name of the folder
        // it made.
        std::string tmpl = (fs::temp_directory_path() / "dunmoor-monkey-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            err << "dunmoor monkey: cannot make a data folder in " << fs::temp_directory_path()
                << "\n";
            return 2;
        }
        o.dataDir = tmpl;
    }
    // Several seeds may run at once, so each gets its own subfolder ("seed-7") and trace file
    // (".7" added); a single seed uses the given paths as they are.
    const bool many = o.lastSeed > o.firstSeed;
    std::vector<uint32_t> seeds;
    // The counter is 64 bits wide because a 32-bit one would wrap after 4294967295 and the loop
    // would not end.
    for (uint64_t s = o.firstSeed; s <= o.lastSeed; ++s) seeds.push_back(static_cast<uint32_t>(s));
    std::vector<std::string> dirs, traces;
    for (uint32_t s : seeds) {
        dirs.push_back(many ? (fs::path(o.dataDir) / ("seed-" + std::to_string(s))).string()
                            : o.dataDir);
        traces.push_back(o.traceFile.empty() || !many ? o.traceFile
                                                      : o.traceFile + "." + std::to_string(s));
        // All folders and trace files are dealt with before a thread starts, so a bad path ends
        // the command with 2 before any seed is played.
        if (!PrepareFolder(dirs.back(), error)) {
            err << "dunmoor monkey: " << error << "\n";
            return 2;
        }
        // Emptied once here, because every round of the seed is handed the same trace path.
        if (!traces.back().empty() && !std::ofstream(traces.back(), std::ios::trunc)) {
            err << "dunmoor monkey: cannot write the trace file " << traces.back() << "\n";
            return 2;
        }
    }
    out << "dunmoor monkey: " << seeds.size() << (many ? " seeds" : " seed") << ", "
        << Fixed(o.minutes, 1) << " min of played time each, data in " << o.dataDir << "\n"
        << std::flush;

    // Sized before the threads start, so the vector never moves. Each index is handed out once,
    // which lets a worker write its element without the lock.
    std::vector<SeedResult> results(seeds.size());
    std::mutex lock;
    size_t next = 0;
    auto worker = [&] {
        for (;;) {
            size_t i;
            {
                std::lock_guard<std::mutex> g(lock);
                if (next >= seeds.size()) return;
                i = next++;
            }
            // Played outside the lock; holding it here would make the seeds run one at a time.
            results[i] = PlaySeed(o, seeds[i], dirs[i], traces[i]);
            if (!results[i].failure.empty()) {
                // The same mutex also guards `out`, so the lines of two failures do not mix.
                std::lock_guard<std::mutex> g(lock);
                out << "monkey: FAIL seed " << results[i].seed
                    << (results[i].inRound ? " in the round from " : " at ")
                    << Fixed(results[i].failureAt, 2) << " s of played time: " << results[i].failure
                    << "\n  replay: " << ReplayCommand(o, results[i]) << "\n  data: " << dirs[i]
                    << "\n"
                    << std::flush;
            }
        }
    };
    std::vector<std::thread> pool;
    const int jobs = std::min<int>(o.jobs, static_cast<int>(seeds.size()));
    for (int j = 0; j < jobs; ++j) pool.emplace_back(worker);
    // After the joins no worker is left, so the results and `out` are used below without the lock.
    for (std::thread& t : pool) t.join();
    PrintTable(out, results);
    for (const SeedResult& r : results)
        if (!r.failure.empty()) return 1;
    return 0;
}

/*
 * Lets a bot play the game headless, first from a new game and then again from each save that run
 * made, and turns the outcome into an exit status. RunAutoplay loads the walkthrough, prepares a
 * work folder and hands each Autoplayer to RunGame as its driver. The first run must succeed
 * before the others start, since its onSavePoint handler fills the list they walk through. The
 * status is 0 when the runs reached the end, 1 when a bot failed or ran out of time, and 2 when
 * setup or the game itself failed.
 */
#include "app/Autoplay.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/Autoplayer.h"
#include "app/Runner.h"
#include "app/Walkthrough.h"
#include "host/core/Time.h"

namespace fs = std::filesystem;

namespace {

// One save made by the first run, with a folder of its own: a continued game uses it as its data
// folder and leaves the other saves as they were.
struct SavePoint {
    std::string chapter, part;
    fs::path folder;
};

// Accepts only a text that is a number to its last character: "12" passes, while "12x" stops early
// and "" converts nothing, so both are refused.
bool Number(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end && *end == '\0' && end != s;
}

}  // namespace

// Expects only the options after the command name, since reading starts at argv[0]. On false, o
// may already hold the options read before the bad one.
bool ParseAutoplayOptions(int argc, char** argv, AutoplayOptions& o, std::string& error) {
    // The content folder and its defaults are the run command's.
    RunOptions defaults;
    if (!ParseRunOptions(0, argv, defaults, error)) return false;
    o.contentDir = defaults.contentDir;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        // The word after an option is its value whatever it looks like: "--work-dir --quiet" names
        // a folder "--quiet".
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        const bool takesValue = a == "--walkthrough" || a == "--content" || a == "--work-dir" ||
                                a == "--trace" || a == "--limit" || a == "--frame-time" ||
                                a == "--seed" || a == "--platform";
        if (takesValue && !v) {
            error = "option " + a + " needs a value";
            return false;
        }
        double d = 0;
        if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--no-continue") {
            o.continues = false;
        } else if (a == "--walkthrough") {
            o.walkthrough = v;
        } else if (a == "--content") {
            o.contentDir = v;
        } else if (a == "--work-dir") {
            o.workDir = v;
        } else if (a == "--trace") {
            o.traceFile = v;
        } else if (a == "--platform") {
            // Checked as the run command checks it.
            RunOptions check;
            char* args[] = {argv[i], argv[i + 1]};
            if (!ParseRunOptions(2, args, check, error)) return false;
            o.platform = check.platform;
        } else if (a == "--limit" || a == "--frame-time" || a == "--seed") {
            // Zero and negative numbers are refused for all three options; 2 is fine for --limit
            // but too much for --frame-time.
            if (!Number(v, d) || d <= 0 || (a == "--frame-time" && d > 1)) {
                error = "option " + a + " needs a positive number" +
                        (a == "--frame-time" ? " of at most 1" : "") + ", not '" + v + "'";
                return false;
            }
            (a == "--limit" ? o.limit : o.frameTime) = d;
            if (a == "--seed") o.seed = static_cast<uint32_t>(d);
        } else {
            error = "unknown option '" + a + "' (see dunmoor --help)";
            return false;
        }
        if (takesValue) ++i;
    }
    return true;
}

int RunAutoplay(const AutoplayOptions& o, std::ostream& out, std::ostream& err,
                AutoplayResult* result) {
    Walkthrough walk;
    std::string error;
    // Worked out here rather than while parsing, so --content may stand before or after the other
    // options.
    const std::string walkFile =
        o.walkthrough.empty() ? o.contentDir + "/walkthrough.json" : o.walkthrough;
    if (!Walkthrough::Load(walkFile, walk, error)) {
        err << "dunmoor autoplay: " << error << "\n";
        return 2;
    }
    // The saves are written through to the disk; a folder in memory spares that wait.
    std::error_code ec;
    fs::path scratch = fs::temp_directory_path();
    if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) scratch = "/dev/shm";
    // The process id keeps two runs at the same time out of each other's folder.
    const fs::path work = o.workDir.empty()
                              ? scratch / ("dunmoor-autoplay-" + std::to_string(getpid()))
                              : fs::path(o.workDir);
    // A folder given on the command line may hold other things: only the runs' own
    // folders in it are cleared.
    fs::create_directories(work, ec);
    for (const auto& entry : fs::directory_iterator(work, ec)) {
        const std::string name = entry.path().filename().string();
        if (name == "new-game" || name.starts_with("save-")) fs::remove_all(entry.path(), ec);
    }
    if (ec) {
        err << "dunmoor autoplay: cannot make the folder " << work.string() << ": " << ec.message()
            << "\n";
        return 2;
    }

    std::vector<SavePoint> saves;
    double gameSeconds = 0;
    const auto wallStart = std::chrono::steady_clock::now();

    // One run from the menu to the end; the exit status, with the failure told on `err`.
    auto play = [&](Autoplayer& bot, const fs::path& data, const std::string& trace,
                    const std::string& title) {
        if (!o.quiet) out << "== autoplay: " << title << "\n" << std::flush;
        RunOptions run;
        run.headless = true;
        run.quiet = o.quiet;
        run.contentDir = o.contentDir;
        run.dataDir = data.string();
        run.traceFile = trace;
        run.seconds = o.limit;
        run.frameTime = o.frameTime;
        run.seed = o.seed;
        run.platform = o.platform;
        run.ads.delay = 0;  // a video takes no real time in a headless run
        run.driver = &bot;
        // Collected apart so that the message can carry the run's title; it is dropped when the
        // status is 0.
        std::ostringstream runErr;
        const int status = RunGame(run, out, runErr);
        // Read right after the run, before the next one moves the clock; the sum covers the new
        // game and the continued runs.
        gameSeconds += host::Time::timeAsDouble();
        if (status != 0) {
            err << "dunmoor autoplay: " << title << ": " << runErr.str();
            return 2;
        }
        if (!bot.failure().empty()) {
            err << "dunmoor autoplay: " << title << ": " << bot.failure() << "\n";
            return 1;
        }
        if (!bot.finished()) {
            err << "dunmoor autoplay: " << title << ": the end was not reached in " << o.limit
                << " s of game time, " << bot.Where() << "\n";
            return 1;
        }
        return 0;
    };

    Autoplayer first(walk, Autoplayer::Start::NewGame);
    const fs::path newGame = work / "new-game";
    first.onSavePoint = [&](const std::string& chapter, const std::string& part) {
        // Numbered from the list's size, so the first is save-1. The files are copied at once
        // because the same run goes on playing in new-game and may save over them.
        SavePoint s{chapter, part, work / ("save-" + std::to_string(saves.size() + 1))};
        fs::create_directories(s.folder, ec);
        for (const char* f : {"DunGameInfo.dat", "DunSaveGame.dat"})
            fs::copy_file(newGame / f, s.folder / f, fs::copy_options::overwrite_existing, ec);
        saves.push_back(s);
    };
    if (int status = play(first, newGame, o.traceFile, "new game"); status != 0) return status;

    int continued = 0;
    if (o.continues) {
        for (const SavePoint& s : saves) {
            Autoplayer bot(walk, Autoplayer::Start::Continue);
            bot.expectChapter = s.chapter;
            // A trace "t.txt" gives "t.txt.continue-1" for the first save and "t.txt.continue-2"
            // for the next.
            const std::string trace =
                o.traceFile.empty() ? "" : o.traceFile + ".continue-" + std::to_string(++continued);
            // The name above counts the run only when there is a trace.
            if (o.traceFile.empty()) ++continued;
            const std::string title = "continue from " + (s.part.empty() ? "?" : s.part) + " (" +
                                      (s.chapter.empty() ? "a chapter's exit" : s.chapter) + ")";
            if (int status = play(bot, s.folder, trace, title); status != 0) return status;
        }
    }
    // Only the folder chosen here is removed; one given with --work-dir stays, and so does this
    // one after a failed run, which has returned above.
    if (o.workDir.empty()) fs::remove_all(work, ec);
    // Written on success alone, so after a failure the caller's result is as it was.
    if (result) *result = {gameSeconds, continued};
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // For example, 600 s of game time in 20 s of wall time prints as 30x real time.
    out << std::fixed << std::setprecision(1) << "autoplay: the game played to the end from the "
        << "menu" << (continued ? " and from " + std::to_string(continued) + " save points" : "")
        << ": " << gameSeconds << " s of game time in " << std::setprecision(2) << wall << " s ("
        << std::setprecision(0) << (wall > 0 ? gameSeconds / wall : 0) << "x real time)\n";
    return 0;
}

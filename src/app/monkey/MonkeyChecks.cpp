/*
 * Watches a running game for error lines, states that last too long, slow frames, heap growth and
 * save files that change over a restart. Every check reports through Fail, which keeps the first
 * failure and its played time. The timers and heap marks live in the object between calls, so
 * AfterFrame has to see each frame and ChapterSettled repeated visits of a scene. CheckRestart
 * instead compares the files on disk with a RoundStatus recorded earlier.
 */
#include "app/monkey/MonkeyChecks.h"

#include <cstddef>
#include <cstdio>

#include "app/monkey/IntendedErrors.h"
#include "flow/save/SaveFiles.h"
#include "host/storage/File.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature, so both are
// asked.
#define MONKEY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MONKEY_ASAN 1
#endif
#endif

#ifdef MONKEY_ASAN
// From the sanitizer runtime (its header is not installed with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace monkey {

namespace {
constexpr int kLoadingScene = 2;

std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", s);
    return buf;
}
}  // namespace

size_t MonkeyChecks::LiveHeapBytes() {
#ifdef MONKEY_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    // In glibc uordblks leaves out blocks that malloc took straight from mmap; hblkhd adds those
    // large ones.
    return m.uordblks + m.hblkhd;
#endif
}

void MonkeyChecks::Fail(double clock, const std::string& what) {
    if (failed()) return;
    failure_ = what;
    failureAt_ = clock;
}

void MonkeyChecks::OnErrorLine(double clock, const std::string& text) {
    if (!IsIntendedError(text)) Fail(clock, "error logged: " + text);
}

// An elapsed time of -1 means the state is off. The first frame in it only sets the start and 0,
// and later frames add dt. With a limit of 10 and frames of 1 s, the twelfth frame reaches 11 and
// fails. One frame out of the state starts the count afresh.
void MonkeyChecks::Track(Timer& t, bool on, double dt, double clock, const char* what) {
    if (!on) {
        t.elapsed = -1;
        return;
    }
    if (t.elapsed < 0) {
        t.since = clock;
        t.elapsed = 0;
        return;
    }
    t.elapsed += dt;
    if (t.elapsed > limits_.stuckSeconds)
        Fail(clock, std::string("stuck ") + what + " since " + Seconds(t.since));
}

void MonkeyChecks::AfterFrame(const Frame& f) {
    Track(interaction_, f.interacting, f.gameDt, f.clock, "in the interaction state");
    Track(loading_, f.scene == kLoadingScene, f.gameDt, f.clock, "in the loading scene");
    // The advert hold is counted in playedDt, the two timers above in gameDt.
    Track(held_, f.heldByAdvert, f.playedDt, f.clock, "with the game held by an advert");
    if (limits_.frameBudgetMs > 0 && f.wallMs > limits_.frameBudgetMs) {
        char buf[192];
        std::snprintf(buf, sizeof buf,
                      "a frame took %.1f ms of wall time (budget %.0f ms; wall time depends on "
                      "the machine's load, so a replay may not show it)",
                      f.wallMs, limits_.frameBudgetMs);
        Fail(f.clock, buf);
    }
}

// The first visit of a scene sets its mark, and later ones are measured against it. The mark does
// not rise with small growth, so a slow leak adds up: at 1000, 1600 and 2200 KiB the growths are
// 600 and 1200.
void MonkeyChecks::ChapterSettled(double clock, int buildIndex, size_t assetsLoaded) {
    const size_t now = LiveHeapBytes();
    auto [it, first] = marks_.emplace(buildIndex, Mark{now, assetsLoaded});
    if (first) return;
    Mark& mark = it->second;
    // With other assets loaded the heap sizes cannot be compared, so this visit becomes the new
    // mark.
    if (assetsLoaded != mark.assets) {
        mark = {now, assetsLoaded};
        return;
    }
    if (now <= mark.heap) return;
    const size_t growth = now - mark.heap;
    if (static_cast<double>(growth) > limits_.heapGrowthBytes)
        Fail(clock, "the heap grew by " + std::to_string(growth / 1024) +
                        " KiB between two visits of scene " + std::to_string(buildIndex) +
                        " with the same " + std::to_string(assetsLoaded) + " assets loaded");
}

FileSeen MonkeyChecks::Look(double clock, const std::string& path, bool gameInfo) {
    auto bytes = host::File::ReadAllBytes(path, kMaxSaveFileBytes);
    if (!bytes) {
        // A missing file is no failure here; it comes back as a default FileSeen for CheckRestart
        // to compare.
        if (bytes.status().error() != host::StorageError::NotFound)
            Fail(clock, "cannot read " + NameOf(path) + ": " + bytes.status().ToString());
        return {};
    }
    host::StorageStatus decoded = gameInfo ? DecodeSaveRecord<PrioGameData>(*bytes).status()
                                           : DecodeSaveRecord<TheSaveGame>(*bytes).status();
    // A file that does not decode is still hashed, but Fail keeps this message over a later
    // mismatch.
    if (!decoded) Fail(clock, NameOf(path) + " does not decode: " + decoded.ToString());
    return {true, HashBytes(bytes->data(), bytes->size())};
}

void MonkeyChecks::CheckRestart(double clock, const RoundStatus& before,
                                const std::string& dataDir) {
    const FileSeen info = Look(clock, dataDir + "/" + std::string(kGameInfoFileName), true);
    const FileSeen save = Look(clock, dataDir + "/" + std::string(kSaveGameFileName), false);
    auto describe = [](const FileSeen& f) { return f.present ? "bytes " + f.hash : "absent"; };
    if (info != before.gameInfo)
        Fail(clock, "after the restart " + std::string(kGameInfoFileName) + " is " +
                        describe(info) + ", last written " + describe(before.gameInfo));
    if (save != before.saveGame)
        Fail(clock, "after the restart " + std::string(kSaveGameFileName) + " is " +
                        describe(save) + ", last written " + describe(before.saveGame));
}

}  // namespace monkey

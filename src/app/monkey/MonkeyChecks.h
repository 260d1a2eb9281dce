#pragma once
// The invariants a monkey round checks while it plays. Each check that fails records
// one failure (the first one stops the round) with the played time at which it was
// seen, so that the same seed replays to it.
#include <map>
#include <optional>
#include <string>

#include "app/monkey/MonkeyStatus.h"

namespace monkey {

struct CheckLimits {
    double stuckSeconds = 60;  ///< longest stay in the interaction state, loading or an advert
    double frameBudgetMs = 0;  ///< longest frame in wall time; 0: not checked
    /// Growth allowed from the first visit of a chapter to a later one (the heap of a
    /// chapter is about 5 MiB and varies by some KiB between visits).
    double heapGrowthBytes = 1 << 20;
};

class MonkeyChecks {
public:
    explicit MonkeyChecks(const CheckLimits& limits) : limits_(limits) {}

    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    double failureAt() const { return failureAt_; }
    void Fail(double clock, const std::string& what);

    /// An error-level line that is not on the list of intended ones fails.
    void OnErrorLine(double clock, const std::string& text);
    /// What a frame left behind.
    struct Frame {
        double clock = 0;          ///< played seconds after the frame
        double playedDt = 0;       ///< its played time
        double gameDt = 0;         ///< its game time (0 while the game is paused)
        double wallMs = 0;         ///< how long it took
        int scene = 0;             ///< the active build index
        bool interacting = false;  ///< the level is in the interaction state
        bool heldByAdvert = false;
    };
    /// After each frame. The interaction state and the loading scene are timed in game
    /// time (the player's pause stops them), a hold by an advert in played time.
    void AfterFrame(const Frame& f);
    /// A chapter scene has settled (its first normal state): compares the live heap with
    /// the earlier visit of the same chapter in this process that held as many assets.
    /// Assets stay loaded for the whole run once used, so a visit after others were
    /// loaded sets a new mark instead.
    void ChapterSettled(double clock, int buildIndex, size_t assetsLoaded);

    /// The file as it is on disk now, with both save files decoded; a file that is there
    /// but does not decode fails.
    FileSeen Look(double clock, const std::string& path, bool gameInfo);
    /// At the start of a round: the files must be what the last round saw last.
    void CheckRestart(double clock, const RoundStatus& before, const std::string& dataDir);

    /// Bytes held by the allocator now (the sanitizer's count in sanitizer builds).
    static size_t LiveHeapBytes();

private:
    struct Timer {
        double since = 0;     ///< played time at which the stay began
        double elapsed = -1;  ///< seconds of the stay so far; below 0: not in it
    };
    void Track(Timer& t, bool on, double dt, double clock, const char* what);

    CheckLimits limits_;
    std::string failure_;
    double failureAt_ = 0;
    Timer interaction_, loading_, held_;
    struct Mark {
        size_t heap = 0, assets = 0;
    };
    std::map<int, Mark> marks_;
};

}  // namespace monkey

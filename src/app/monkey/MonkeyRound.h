#pragma once
// One round of the monkey: one process that starts the game at the main menu with the
// seed's data folder, plays with random input until its share of played time is used,
// and quits (or dies at a simulated power cut in the middle of a save). The parent
// (Monkey.h) runs rounds one after the other.
#include <cstdint>
#include <iosfwd>
#include <string>

namespace monkey {

struct RoundOptions {
    uint32_t seed = 1;
    int round = 0;
    double clock = 0;  ///< played seconds of the seed's run when this round starts
    double until = 0;  ///< the round ends at the latest at this clock
    std::string dataDir;
    std::string traceFile;  ///< appended to; empty: none
    std::string contentDir;
    double frameBudgetMs = 0;  ///< 0: frame times not checked
    /// Test builds only: saves written in place, so a power cut tears them.
    bool tornSaveFault = false;
    /// Test builds only: the process aborts at its first save-game write, as a crash would.
    bool crashOnSaveFault = false;
};

/// Exit status of a round's process: a round played to its end, ended by a power cut,
/// or stopped by a failed check (told in the status file).
inline constexpr int kRoundDone = 0, kRoundPowerCut = 3, kRoundFailed = 4;

int PlayRound(const RoundOptions& options, std::ostream& err);

}  // namespace monkey

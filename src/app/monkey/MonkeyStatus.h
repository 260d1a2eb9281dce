#pragma once
// What one round (one process) of the monkey hands to the next and to the parent:
// how far it played, what it counted, what the two save files held when it last
// looked, and the failure that stopped it. Kept as monkey-status.json in the data
// folder, replaced in one step, so a round that ends in a simulated power cut still
// leaves a whole one behind.
#include <string>

namespace monkey {

/// Content of a save file as the monkey last saw it: absent, or a hash of its bytes.
struct FileSeen {
    bool present = false;
    std::string hash;
    bool operator==(const FileSeen&) const = default;
};

struct RoundStatus {
    int round = 0;
    double clock = 0;         ///< played seconds since the start of the seed's run
    int chapters = 0;         ///< chapter scenes entered (every visit counts)
    int uses = 0;             ///< interactions used
    int saves = 0;            ///< save-game files written
    bool killed = false;      ///< ended by a simulated power cut in the middle of a write
    double worstFrameMs = 0;  ///< longest frame of the round in wall time
    FileSeen gameInfo, saveGame;
    std::string failure;  ///< empty: none
    double failureAt = 0;
};

std::string StatusPath(const std::string& dataDir);
/// False when there is no readable status (a first round).
bool ReadStatus(const std::string& dataDir, RoundStatus& out);
void WriteStatus(const std::string& dataDir, const RoundStatus& status);

/// A short hash of a file's bytes (FNV-1a, 64 bits, in hex).
std::string HashBytes(const unsigned char* data, size_t size);

}  // namespace monkey

/*
 * Stores a round's status as JSON in the data folder and reads it back in the next process.
 * WriteStatus writes a second file and renames it over the old one, while ReadStatus accepts
 * whatever JSON object it finds and fills gaps with defaults. HashBytes gives the text by which
 * two contents of a save file can be compared.
 */
#include "app/monkey/MonkeyStatus.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

namespace monkey {

namespace {
nlohmann::json ToJson(const FileSeen& f) {
    return {{"present", f.present}, {"hash", f.hash}};
}
FileSeen FileFrom(const nlohmann::json& j) {
    return {j.value("present", false), j.value("hash", std::string())};
}
}  // namespace

std::string StatusPath(const std::string& dataDir) {
    return dataDir + "/monkey-status.json";
}

bool ReadStatus(const std::string& dataDir, RoundStatus& s) {
    std::ifstream in(StatusPath(dataDir));
    if (!in) return false;
    // With exceptions off, broken text yields a discarded value, which is not an object and so
    // counts as no status.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) return false;
    s.round = j.value("round", 0);
    s.clock = j.value("clock", 0.0);
    s.chapters = j.value("chapters", 0);
    s.uses = j.value("uses", 0);
    s.saves = j.value("saves", 0);
    s.killed = j.value("killed", false);
    s.worstFrameMs = j.value("worstFrameMs", 0.0);
    // Unlike the fields above, a missing file entry leaves the caller's value as it was.
    if (j.contains("gameInfo")) s.gameInfo = FileFrom(j["gameInfo"]);
    if (j.contains("saveGame")) s.saveGame = FileFrom(j["saveGame"]);
    s.failure = j.value("failure", std::string());
    s.failureAt = j.value("failureAt", 0.0);
    return true;
}

void WriteStatus(const std::string& dataDir, const RoundStatus& s) {
    nlohmann::json j = {{"round", s.round},
                        {"clock", s.clock},
                        {"chapters", s.chapters},
                        {"uses", s.uses},
                        {"saves", s.saves},
                        {"killed", s.killed},
                        {"worstFrameMs", s.worstFrameMs},
                        {"gameInfo", ToJson(s.gameInfo)},
                        {"saveGame", ToJson(s.saveGame)},
                        {"failure", s.failure},
                        {"failureAt", s.failureAt}};
    const std::string path = StatusPath(dataDir), tmp = path + ".new";
    {
        // The inner scope closes the stream before the rename, so the buffered text has been
        // handed to the file first.
        std::ofstream out(tmp, std::ios::trunc);
        out << j.dump() << '\n';
    }
    std::rename(tmp.c_str(), path.c_str());
}

std::string HashBytes(const unsigned char* data, size_t size) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
    // Sixteen hex digits and the terminator; zero padding keeps each hash equally long.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

}  // namespace monkey

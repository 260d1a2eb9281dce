#include "host/audio/AudioFiles.h"

#include <fstream>
#include <sstream>

#include "host/core/AssetCache.h"

namespace host::audio_files {

std::string Relative(const std::string& full) {
    const std::string& root = AssetCache::Get().root();
    if (full.size() > root.size() + 1 && full.compare(0, root.size(), root) == 0 &&
        full[root.size()] == '/')
        return full.substr(root.size() + 1);
    return full;
}

bool ReadObject(const std::string& full, const std::string& rel, nlohmann::json& out,
                std::string& error) {
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        error = rel + ": /: cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    out = nlohmann::json::parse(ss.str(), nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        error = rel + ": /: expected a JSON object";
        return false;
    }
    return true;
}

}  // namespace host::audio_files

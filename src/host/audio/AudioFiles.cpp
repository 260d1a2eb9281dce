/*
 * Reads a small JSON descriptor and words its errors with the path below the content folder.
 * ReadObject has to succeed before UnknownMember, which walks the members by key.
 */
#include "host/audio/AudioFiles.h"

#include "host/core/AssetCache.h"
#include "host/core/FileText.h"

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
    std::string text, why;
    if (!ReadRegularFile(full, text, why)) {
        error = rel + ": /: cannot be read: " + why;
        return false;
    }
    // With exceptions turned off, broken text, an empty file included, gives a discarded value, so
    // it ends in the same error as a list or a number.
    out = nlohmann::json::parse(text, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        error = rel + ": /: expected a JSON object";
        return false;
    }
    return true;
}

std::optional<std::string> UnknownMember(const nlohmann::json& obj,
                                         std::initializer_list<std::string_view> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (std::string_view a : allowed) known = known || it.key() == a;
        if (!known) return it.key();
    }
    return std::nullopt;
}

}  // namespace host::audio_files

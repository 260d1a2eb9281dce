/*
 * Turns JSON into a flat map from term key to text and answers lookups from it. SetLanguage reads
 * a file and hands its text to SetTable, where a table is installed and the revision raised. Get
 * and Has first call language(), which loads a table on first use, so no explicit start-up call is
 * needed. All of them share one static State.
 */
#include "host/services/Localization.h"

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>

#include "host/core/AssetCache.h"
#include "host/core/FileText.h"
#include "host/core/Log.h"

namespace host {

namespace {
struct State {
    std::string language;
    std::map<std::string, std::string, std::less<>> table;
    // Keys already reported as absent from the current table.
    std::set<std::string, std::less<>> warned;
    bool loaded = false;
    int revision = 0;
};
State& S() {
    static State s;
    return s;
}

// Walks the object depth first, carrying the joined path in `prefix`; if two paths join to the
// same key, the one visited later wins. A number, array, boolean or null stops the walk with its
// path in `error`, and `out` may then be partly filled, so callers pass a scratch map.
bool Flatten(const nlohmann::json& j, const std::string& prefix,
             std::map<std::string, std::string, std::less<>>& out, std::string& error) {
    for (auto& [k, v] : j.items()) {
        std::string key = prefix.empty() ? k : prefix + "/" + k;
        if (v.is_string())
            out[key] = v.get<std::string>();
        else if (v.is_object()) {
            if (!Flatten(v, key, out, error)) return false;
        } else {
            error = "/" + key + ": expected a text or an object of texts";
            return false;
        }
    }
    return true;
}

// The name becomes part of a file path, so only letters, digits, '-' and '_' pass, up to 32
// characters; a '/' or '.' could otherwise lead out of the localization folder.
bool IsSafeLanguage(std::string_view l) {
    if (l.empty() || l.size() > 32) return false;
    for (char c : l)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}
}  // namespace

bool Localization::SetTable(std::string_view language, std::string_view json, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "expected a JSON object of texts";
        return false;
    }
    // Filled apart from the live table and moved in after Flatten succeeds, so a bad file leaves
    // the current language and texts as they were.
    std::map<std::string, std::string, std::less<>> table;
    if (!Flatten(j, "", table, error)) return false;
    State& s = S();
    s.language = std::string(language);
    s.table = std::move(table);
    // Another table may lack other keys, so each missing one may be reported again.
    s.warned.clear();
    s.loaded = true;
    ++s.revision;
    return true;
}

int Localization::revision() {
    return S().revision;
}

std::string Localization::SystemLanguage() {
    static constexpr std::pair<std::string_view, const char*> kCodes[] = {{"de", "German"},
                                                                          {"en", "English"}};
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        const std::string_view locale(v);
        // Two letters must match and no third letter may follow: "de" and "de_DE" give German,
        // while "deu" falls through to English.
        for (auto [code, name] : kCodes)
            if (locale.substr(0, 2) == code &&
                (locale.size() == 2 || !std::isalpha(static_cast<unsigned char>(locale[2]))))
                return name;
        break;  // the first variable that is set decides
    }
    return "English";
}

bool Localization::SetLanguage(std::string_view language, std::string& error) {
    if (!IsSafeLanguage(language)) {
        error = "bad language name '" + std::string(language) + "'";
        return false;
    }
    std::string path =
        AssetCache::Get().root() + "/localization/" + std::string(language) + ".json";
    std::string text, why;
    if (!ReadRegularFile(path, text, why)) {
        error = path + ": no such table";
        return false;
    }
    if (!SetTable(language, text, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

const std::string& Localization::language() {
    State& s = S();
    if (!s.loaded) {
        std::string error;
        const std::string system = SystemLanguage();
        // A failure here is silent, since English is tried next; `error` is then overwritten if
        // that fails too.
        if (system != "English" && SetLanguage(system, error)) return s.language;
        if (!SetLanguage("English", error)) {
            s.loaded = true;  // warn once, then go on with the keys themselves
            s.language = "English";
            Log::Warning("Localization: " + error);
        }
    }
    return s.language;
}

// Loading comes first, because the lookup below would otherwise search an empty table.
std::string Localization::Get(std::string_view termKey) {
    language();
    State& s = S();
    if (auto it = s.table.find(termKey); it != s.table.end()) return it->second;
    // insert() reports true only for a key not yet in the set, which limits the warning to once
    // per key and table.
    if (s.warned.insert(std::string(termKey)).second)
        Log::Warning("Localization: no text for term '" + std::string(termKey) + "' in " +
                     s.language);
    return std::string(termKey);
}

bool Localization::Has(std::string_view termKey) {
    language();
    return S().table.find(termKey) != S().table.end();
}

void Localization::Reset() {
    S() = State{};
}

}  // namespace host

/*
 * Reads links and texts from project.json on the first Link or Text call and serves them from one
 * static State. Parse does the reading for both the file and SetText, and filters links through
 * IsSecureLink. OpenLink applies the same check to the address it is given, which need not come
 * from the settings, before passing it to Application.
 */
#include "host/services/ProjectSettings.h"

#include <cctype>
#include <map>
#include <nlohmann/json.hpp>

#include "host/core/AssetCache.h"
#include "host/core/FileText.h"
#include "host/core/Log.h"
#include "host/services/Application.h"

namespace host {

namespace {
struct State {
    bool loaded = false;
    std::map<std::string, std::string, std::less<>> links;
    std::map<std::string, std::string, std::less<>> texts;
};
State& S() {
    static State s;
    return s;
}

// Replaces the contents of `out`. Top-level strings are taken before links are examined, so when
// "links" is not an object the call fails with the texts already in `out`. Other top-level values
// are ignored.
bool Parse(std::string_view json, State& out, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "expected a JSON object";
        return false;
    }
    out.links.clear();
    out.texts.clear();
    for (auto& [name, v] : j.items())
        if (v.is_string()) out.texts[name] = v.get<std::string>();
    if (auto it = j.find("links"); it != j.end()) {
        if (!it->is_object()) {
            error = "/links: expected an object of web addresses";
            return false;
        }
        for (auto& [name, v] : it->items()) {
            // One bad entry costs that link alone; the loop goes on with the rest.
            if (!v.is_string() || !ProjectSettings::IsSecureLink(v.get<std::string>())) {
                Log::Warning("Project settings: /links/" + name +
                             ": expected an https:// address; the link is left out");
                continue;
            }
            out.links[name] = v.get<std::string>();
        }
    }
    out.loaded = true;
    return true;
}

void LoadOnce() {
    State& s = S();
    if (s.loaded) return;
    // Set before reading, so a missing or malformed file is not tried again on later lookups. A
    // missing file gives no warning, as the settings are optional.
    s.loaded = true;  // one attempt per run, whatever happens
    const std::string path = AssetCache::Get().root() + "/project.json";
    std::string text, error;
    if (!ReadRegularFile(path, text, error)) return;
    if (!Parse(text, s, error)) Log::Warning("Project settings: " + path + ": " + error);
}
}  // namespace

// Checks the form of the address, not whether it exists. The scheme matches in any letter case,
// something must follow it, and the total may not pass 2048 bytes.
bool ProjectSettings::IsSecureLink(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size() || url.size() > 2048) return false;
    for (size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    const char first = url[kScheme.size()];
    return first != '/' && first != '?' && first != '#';
}

bool ProjectSettings::OpenLink(std::string_view url) {
    if (!IsSecureLink(url)) {
        Log::Warning("Refused to open '" + std::string(url) +
                     "': the game opens only https:// addresses");
        return false;
    }
    return Application::OpenURL(url);
}

std::string ProjectSettings::Link(std::string_view name) {
    LoadOnce();
    auto it = S().links.find(name);
    return it == S().links.end() ? std::string() : it->second;
}

std::string ProjectSettings::Text(std::string_view name) {
    LoadOnce();
    auto it = S().texts.find(name);
    return it == S().texts.end() ? std::string() : it->second;
}

bool ProjectSettings::SetText(std::string_view json, std::string& error) {
    // Parsed into a local, so a failure leaves the current settings alone. Success also brings
    // `loaded` = true, which keeps LoadOnce from reading the file over them.
    State s;
    if (!Parse(json, s, error)) return false;
    S() = std::move(s);
    return true;
}

void ProjectSettings::Reset() {
    S() = State{};
}

}  // namespace host

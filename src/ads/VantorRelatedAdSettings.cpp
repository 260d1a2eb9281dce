/*
 * Keeps the advert settings in one static record, filled from the JSON file on first use, and
 * starts the service from it. Getters and setters go through ReadOnce first, so the file is read
 * before a value is handed out or replaced.
 */
#include "ads/VantorRelatedAdSettings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "host/core/AssetCache.h"
#include "host/core/Log.h"
#include "host/services/Advertisement.h"

namespace Kestrune::VantorAds {

namespace {
struct Settings {
    std::string gameId;
    std::string placement = "rewardedVideo";
    bool read = false;  // the file was looked at, or code set a value
};
Settings& S() {
    static Settings s;
    return s;
}

void ReadOnce() {
    if (S().read) return;
    // Set before loading, so a bad file is reported once and the defaults stay in use.
    S().read = true;
    std::string path = host::AssetCache::Get().root() + "/settings/vantor-ads.json";
    std::string error;
    if (std::filesystem::exists(path) && !VantorRelatedAdSettings::LoadSettings(path, error))
        host::Log::Error("Advert settings: " + error);
}
}  // namespace

const std::string& VantorRelatedAdSettings::GameID() {
    ReadOnce();
    return S().gameId;
}
void VantorRelatedAdSettings::SetGameID(std::string _id) {
    // Without this read first, the next getter would load the file over the value set here.
    ReadOnce();
    S().gameId = std::move(_id);
}
const std::string& VantorRelatedAdSettings::RewardedPlacement() {
    ReadOnce();
    return S().placement;
}
void VantorRelatedAdSettings::SetRewardedPlacement(std::string _placement) {
    ReadOnce();
    S().placement = std::move(_placement);
}

void VantorRelatedAdSettings::AdsInit() {
    // Both must hold: the static flag outlives an engine, so a fresh one whose service has not
    // started still gets Initialize.
    if (isInitialized && host::Advertisement::isInitialized()) return;
    isInitialized = true;
    host::Advertisement::Initialize(GameID(), false);
}

bool VantorRelatedAdSettings::LoadSettings(const std::string& _path, std::string& _error) {
    std::ifstream in(_path);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!in || j.is_discarded() || !j.is_object()) {
        _error = _path + ": expected a JSON object";
        return false;
    }
    // Works on a copy, so {"gameId": "a", "rewardedPlacement": 5} is refused without changing
    // gameId, and a key left out keeps its present value.
    Settings s = S();
    for (auto& [key, v] : j.items()) {
        std::string* target = key == "gameId"              ? &s.gameId
                              : key == "rewardedPlacement" ? &s.placement
                                                           : nullptr;
        if (!target) {
            _error = _path + ": /" + key + ": unknown setting (gameId, rewardedPlacement)";
            return false;
        }
        if (!v.is_string() || v.get<std::string>().empty()) {
            _error = _path + ": /" + key + ": expected a text";
            return false;
        }
        *target = v.get<std::string>();
    }
    // Also keeps a later ReadOnce from loading the default file over this one.
    s.read = true;
    S() = s;
    return true;
}

void VantorRelatedAdSettings::Reset() {
    S() = Settings{};
    isInitialized = false;
}

}  // namespace Kestrune::VantorAds

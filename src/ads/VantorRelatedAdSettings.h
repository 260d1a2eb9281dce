#pragma once
// The start-up of the advertising service: the game's identifier there and the
// placement of the rewarded video, read once from content/settings/vantor-ads.json
// ({"gameId": "...", "rewardedPlacement": "rewardedVideo"}) unless code set them first.
#include <string>

namespace Kestrune::VantorAds {

class VantorRelatedAdSettings {
public:
    /// Set once the service has been asked to start in this run.
    static inline bool isInitialized = false;

    static const std::string& GameID();
    static void SetGameID(std::string _id);
    /// "rewardedVideo" unless the settings say otherwise.
    static const std::string& RewardedPlacement();
    static void SetRewardedPlacement(std::string _placement);

    /// Starts the advertising service with GameID, test mode off; once per run (a run
    /// is one engine: tests that make a fresh engine get a fresh start).
    static void AdsInit();

    /// Reads the settings file; false with `_error` filled (and nothing changed) on a
    /// bad file.
    static bool LoadSettings(const std::string& _path, std::string& _error);
    /// Back to the settings before any were read (tests).
    static void Reset();
};

}  // namespace Kestrune::VantorAds

#pragma once
// The advert network of this machine: nothing is fetched or shown. A video "plays"
// for a set time of real (unscaled) time and then reports the result set at its end. Without a
// network (Application::internetReachability) no video is ready and a show fails.
//
// Settings, each layer over the one before: the defaults below; the file
// content/settings/ads.json ({"ready": true, "result": "Finished", "delay": 1.0}),
// read when the simulation is created; the environment (DUNMOOR_ADS_READY=0|1,
// DUNMOOR_ADS_RESULT=Failed|Skipped|Finished, DUNMOOR_ADS_DELAY=seconds); then
// whatever the runner's command line or an input timeline sets while the game runs.
#include <optional>
#include <string>
#include <string_view>

#include "host/services/Advertisement.h"

namespace host {

struct AdvertisementSettings {
    bool ready = true;
    ShowResult result = ShowResult::Finished;
    /// Seconds of real time from Show to the result (0 or more).
    float delay = 1.0f;
};

/// Some settings to change, the others left as they are.
struct AdvertisementChange {
    std::optional<bool> ready;
    std::optional<ShowResult> result;
    std::optional<float> delay;
    void ApplyTo(AdvertisementSettings& s) const;
};

class SimulatedAdvertising : public AdvertisingProvider {
public:
    /// Reads the settings file under `contentRoot` (when there is one) and the environment.
    explicit SimulatedAdvertising(const std::string& contentRoot);

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const std::string& placement) override;
    void Show(const std::string& placement, std::function<void(ShowResult)> done) override;
    void Poll(float unscaledDeltaTime) override;

    AdvertisementSettings settings;
    /// Placement of the last Show ("" before any).
    const std::string& lastPlacement() const { return placement_; }

    /// Reads settings from a JSON file; false with `error` filled on a bad file
    /// (and `out` unchanged).
    static bool LoadSettings(const std::string& path, AdvertisementSettings& out,
                             std::string& error);
    static std::optional<ShowResult> ResultFromName(std::string_view name);

private:
    std::function<void(ShowResult)> done_;  // the video playing
    std::function<void(ShowResult)> pendingFailure_;
    float remaining_ = 0;
    std::string placement_;
};

}  // namespace host

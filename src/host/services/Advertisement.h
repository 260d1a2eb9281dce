#pragma once
// A simulated advertising service: nothing is fetched or shown; an advert "plays"
// for a set time of real (unscaled) time and then reports its result on the main
// thread, at the start of a frame, before any Update.
//
// Settings come from content/settings/ads.json when Initialize runs and the file
// exists ({"ready": true, "result": "Finished", "delay": 1.0}), then from the
// environment (DUNMOOR_ADS_READY=0|1, DUNMOOR_ADS_RESULT=Failed|Skipped|Finished,
// DUNMOOR_ADS_DELAY=seconds), or from SetSettings.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/core/Service.h"

namespace host {

enum class ShowResult : int32_t { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
    /// Called once with the result; may be empty.
    std::function<void(ShowResult)> resultCallback;
};

struct AdvertisementSettings {
    bool ready = true;
    ShowResult result = ShowResult::Finished;
    /// Seconds of real time from Show to the result.
    float delay = 1.0f;
};

class Advertisement {
public:
    static void Initialize(std::string_view gameId, bool testMode = false);
    static bool isInitialized();
    static const std::string& gameId();
    /// Initialized, the settings say ready, and no advert is showing.
    static bool IsReady(std::string_view placement = {});
    /// Starts an advert. When it cannot play (not initialized, not ready) the callback
    /// gets Failed at the start of the next frame. While another advert (or refusal)
    /// is pending, the new request gets Failed at once and the pending one goes on.
    static void Show(std::string_view placement = {}, ShowOptions options = {});
    static bool isShowing();

    static void SetSettings(const AdvertisementSettings& s);
    static AdvertisementSettings settings();
    /// Reads settings from a JSON file; false with `error` filled on a bad file.
    static bool LoadSettings(const std::string& path, AdvertisementSettings& out,
                             std::string& error);
};

class AdvertisementService : public Service {
public:
    AdvertisementService();
    void OnPhase(FramePhase phase) override;

    std::string gameId;
    bool testMode = false;
    bool initialized = false;
    AdvertisementSettings settings;

    bool showing() const { return showing_; }
    bool busy() const { return pending_; }
    void Start(std::string placement, ShowOptions options, bool canPlay);

private:
    bool showing_ = false;  // an advert is playing (not a refusal waiting to be told)
    bool pending_ = false;
    bool refused_ = false;
    float elapsed_ = 0;
    std::string placement_;
    ShowOptions options_;
};

}  // namespace host

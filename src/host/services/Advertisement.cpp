#include "host/services/Advertisement.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "host/core/AssetCache.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Time.h"

namespace host {

namespace {
AdvertisementService& Svc() {
    return Engine::Current().GetService<AdvertisementService>();
}

bool ResultFromName(std::string_view n, ShowResult& r) {
    if (n == "Failed")
        r = ShowResult::Failed;
    else if (n == "Skipped")
        r = ShowResult::Skipped;
    else if (n == "Finished")
        r = ShowResult::Finished;
    else
        return false;
    return true;
}

void ApplyEnvironment(AdvertisementSettings& s) {
    if (const char* v = std::getenv("DUNMOOR_ADS_READY")) s.ready = std::string_view(v) != "0";
    if (const char* v = std::getenv("DUNMOOR_ADS_RESULT"))
        if (!ResultFromName(v, s.result)) Log::Warning("Advertisement: unknown DUNMOOR_ADS_RESULT");
    if (const char* v = std::getenv("DUNMOOR_ADS_DELAY")) {
        char* end = nullptr;
        float d = std::strtof(v, &end);
        if (end != v && *end == '\0' && d >= 0)
            s.delay = d;
        else
            Log::Warning("Advertisement: DUNMOOR_ADS_DELAY must be a number of seconds");
    }
}
}  // namespace

bool Advertisement::LoadSettings(const std::string& path, AdvertisementSettings& out,
                                 std::string& error) {
    std::ifstream in(path);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!in || j.is_discarded() || !j.is_object()) {
        error = path + ": expected a JSON object";
        return false;
    }
    AdvertisementSettings s = out;
    for (auto& [key, v] : j.items()) {
        bool ok = false;
        if (key == "ready")
            ok = v.is_boolean() && (s.ready = v.get<bool>(), true);
        else if (key == "result")
            ok = v.is_string() && ResultFromName(v.get<std::string>(), s.result);
        else if (key == "delay")
            ok = v.is_number() && v.get<float>() >= 0 && (s.delay = v.get<float>(), true);
        else {
            error = path + ": /" + key + ": unknown setting (ready, result, delay)";
            return false;
        }
        if (!ok) {
            error = path + ": /" + key + ": bad value";
            return false;
        }
    }
    out = s;
    return true;
}

AdvertisementService::AdvertisementService() {
    Engine::Current().SubscribePhase(FramePhase::BeginFrame, this);
}

void AdvertisementService::Start(std::string placement, ShowOptions options, bool canPlay) {
    pending_ = true;
    refused_ = !canPlay;
    showing_ = canPlay;
    elapsed_ = 0;
    placement_ = std::move(placement);
    options_ = std::move(options);
}

void AdvertisementService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::BeginFrame || !pending_) return;
    if (!refused_) {
        elapsed_ += Time::unscaledDeltaTime();
        if (elapsed_ + 1e-6f < settings.delay) return;
    }
    ShowResult r = refused_ ? ShowResult::Failed : settings.result;
    // The callback may show the next advert at once.
    auto cb = std::move(options_.resultCallback);
    pending_ = showing_ = refused_ = false;
    if (cb) cb(r);
}

void Advertisement::Initialize(std::string_view gameId, bool testMode) {
    AdvertisementService& s = Svc();
    s.gameId = std::string(gameId);
    s.testMode = testMode;
    s.initialized = true;
    std::string path = AssetCache::Get().root() + "/settings/ads.json";
    std::string error;
    if (std::filesystem::exists(path) && !LoadSettings(path, s.settings, error))
        Log::Warning("Advertisement: " + error);
    ApplyEnvironment(s.settings);
}

bool Advertisement::isInitialized() {
    return Svc().initialized;
}
const std::string& Advertisement::gameId() {
    return Svc().gameId;
}

bool Advertisement::IsReady(std::string_view) {
    AdvertisementService& s = Svc();
    return s.initialized && s.settings.ready && !s.showing();
}

void Advertisement::Show(std::string_view placement, ShowOptions options) {
    AdvertisementService& s = Svc();
    if (s.busy()) {
        Log::Warning("Advertisement: an advert is already showing");
        if (options.resultCallback) options.resultCallback(ShowResult::Failed);
        return;
    }
    bool canPlay = IsReady(placement);
    if (!s.initialized) Log::Warning("Advertisement: Show called before Initialize");
    s.Start(std::string(placement), std::move(options), canPlay);
}

bool Advertisement::isShowing() {
    return Svc().showing();
}
void Advertisement::SetSettings(const AdvertisementSettings& s) {
    Svc().settings = s;
}
AdvertisementSettings Advertisement::settings() {
    return Svc().settings;
}

}  // namespace host

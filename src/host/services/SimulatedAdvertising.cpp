/*
 * Plays an advert as a countdown: Show stores the callback and the delay, Poll subtracts real time
 * and calls back at the end. A refused Show takes a second path, where the callback waits in
 * pendingFailure_ for the next Poll. Results therefore arrive from Poll alone, which must be
 * called regularly. The constructor layers the settings file and then the environment over the
 * defaults.
 */
#include "host/services/SimulatedAdvertising.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "host/core/Log.h"
#include "host/services/Application.h"

namespace host {

namespace {
void ApplyEnvironment(AdvertisementSettings& s) {
    // Any value but "0" means ready, even an empty one.
    if (const char* v = std::getenv("DUNMOOR_ADS_READY")) s.ready = std::string_view(v) != "0";
    if (const char* v = std::getenv("DUNMOOR_ADS_RESULT")) {
        if (auto r = SimulatedAdvertising::ResultFromName(v))
            s.result = *r;
        else
            Log::Warning("Advertisement: unknown DUNMOOR_ADS_RESULT");
    }
    if (const char* v = std::getenv("DUNMOOR_ADS_DELAY")) {
        char* end = nullptr;
        float d = std::strtof(v, &end);
        // Empty text leaves `end` at the start and "1.5s" leaves it on the 's', so both are
        // refused; the comparison also turns away negatives and NaN. A refused value keeps the
        // earlier delay.
        if (end != v && *end == '\0' && d >= 0)
            s.delay = d;
        else
            Log::Warning("Advertisement: DUNMOOR_ADS_DELAY must be a number of seconds");
    }
}
}  // namespace

void AdvertisementChange::ApplyTo(AdvertisementSettings& s) const {
    if (ready) s.ready = *ready;
    if (result) s.result = *result;
    if (delay) s.delay = *delay;
}

// Names match exactly, including case; "finished" gives no result.
std::optional<ShowResult> SimulatedAdvertising::ResultFromName(std::string_view n) {
    if (n == "Failed") return ShowResult::Failed;
    if (n == "Skipped") return ShowResult::Skipped;
    if (n == "Finished") return ShowResult::Finished;
    return std::nullopt;
}

bool SimulatedAdvertising::LoadSettings(const std::string& path, AdvertisementSettings& out,
                                        std::string& error) {
    std::ifstream in(path);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!in || j.is_discarded() || !j.is_object()) {
        error = path + ": expected a JSON object";
        return false;
    }
    // Starts from the caller's values, so settings absent from the file keep them, and is copied
    // back only once the whole file has passed.
    AdvertisementSettings s = out;
    for (auto& [key, v] : j.items()) {
        bool ok = false;
        if (key == "ready") {
            ok = v.is_boolean();
            if (ok) s.ready = v.get<bool>();
        } else if (key == "result") {
            auto r = v.is_string() ? ResultFromName(v.get<std::string>()) : std::nullopt;
            ok = r.has_value();
            if (ok) s.result = *r;
        } else if (key == "delay") {
            ok = v.is_number() && v.get<float>() >= 0;
            if (ok) s.delay = v.get<float>();
        } else {
            // An unknown key fails the whole file, so a misspelt setting is reported instead of
            // being ignored.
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

SimulatedAdvertising::SimulatedAdvertising(const std::string& contentRoot) {
    std::string path = contentRoot + "/settings/ads.json";
    std::string error;
    // The file is optional: its absence is checked first and passes without a warning.
    if (!contentRoot.empty() && std::filesystem::exists(path) &&
        !LoadSettings(path, settings, error))
        Log::Warning("Advertisement: " + error);
    // Must follow the file, so that the environment wins.
    ApplyEnvironment(settings);
}

// Nothing needs setting up, so both arguments are ignored.
void SimulatedAdvertising::Initialize(const std::string&, bool) {}

bool SimulatedAdvertising::IsReady(const std::string&) {
    // A set done_ means a video is playing, and no second one is ready until it ends.
    return settings.ready && !done_ &&
           Application::internetReachability() != NetworkReachability::NotReachable;
}

void SimulatedAdvertising::Show(const std::string& placement,
                                std::function<void(ShowResult)> done) {
    placement_ = placement;
    if (done_ || !IsReady(placement)) {
        // Told at the next poll, never from inside Show.
        remaining_ = 0;
        pendingFailure_ = std::move(done);
        return;
    }
    // The delay is fixed here, so changing the setting later does not alter a running video. The
    // result, in contrast, is read when the video ends.
    remaining_ = settings.delay;
    done_ = std::move(done);
}

void SimulatedAdvertising::Poll(float unscaledDeltaTime) {
    if (auto failed = std::move(pendingFailure_)) {
        // Emptied before the call, so the callback may itself call Show without its new request
        // being wiped afterwards.
        pendingFailure_ = {};
        failed(ShowResult::Failed);
    }
    if (!done_) return;
    remaining_ -= unscaledDeltaTime;
    // Repeated subtraction can leave a tiny rounding remainder, which should not cost another
    // frame. A delay of 1 with steps of 0.25 ends on the fourth Poll; a delay of 0 ends on the
    // next one.
    if (remaining_ > 1e-6f) return;
    auto done = std::move(done_);
    done_ = {};
    done(settings.result);
}

}  // namespace host

/*
 * Turns random draws into settings for the device's network and the simulated adverts. Change sets
 * both and, when it cuts the network, stores in backAt_ the clock at which Tick restores it, so
 * both need the same clock. Draws are taken even when there is no advert simulation, which keeps
 * the sequence the same with or without one.
 */
#include "app/monkey/MonkeyNetwork.h"

#include <array>
#include <cstdio>

#include "host/services/Advertisement.h"
#include "host/services/Application.h"
#include "host/services/SimulatedAdvertising.h"

namespace monkey {

std::string MonkeyNetwork::Change(double clock) {
    static constexpr std::array kNetworks = {
        host::NetworkReachability::NotReachable,
        host::NetworkReachability::ReachableViaCarrierDataNetwork,
        host::NetworkReachability::ReachableViaLocalAreaNetwork};
    static constexpr std::array<const char*, 3> kNames = {"none", "carrier", "wifi"};
    // Truncation picks the index: a draw of 0.5 gives 1.5 and so 1, the carrier. The draw must
    // stay below 1.
    const int network = static_cast<int>(uniform_() * 3);
    const bool ready = uniform_() < 0.7;
    host::Application::SetInternetReachability(kNetworks[network]);
    // -1 means nothing is due, so a switch to carrier or wifi also cancels a pending return.
    backAt_ = network == 0 ? clock + Uniform(1, 40) : -1;
    if (host::SimulatedAdvertising* ads = host::Advertisement::simulation())
        ads->settings.ready = ready;
    return std::string(kNames[network]) + (ready ? ", a video ready" : ", no video");
}

bool MonkeyNetwork::Tick(double clock) {
    if (backAt_ < 0 || clock < backAt_) return false;
    backAt_ = -1;
    host::Application::SetInternetReachability(
        host::NetworkReachability::ReachableViaLocalAreaNetwork);
    return true;
}

std::string MonkeyNetwork::ChooseVideoEnd() {
    const double pick = uniform_();
    // One draw decides: 0.7 falls between 0.6 and 0.8 and means skipped.
    const host::ShowResult result = pick < 0.6   ? host::ShowResult::Finished
                                    : pick < 0.8 ? host::ShowResult::Skipped
                                                 : host::ShowResult::Failed;
    const float delay = static_cast<float>(Uniform(0.2, 5));
    if (host::SimulatedAdvertising* ads = host::Advertisement::simulation()) {
        ads->settings.result = result;
        ads->settings.delay = delay;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s after %.1f s",
                  result == host::ShowResult::Finished  ? "finished"
                  : result == host::ShowResult::Skipped ? "skipped"
                                                        : "failed",
                  delay);
    return buf;
}

}  // namespace monkey

#pragma once
// The device's network and the simulated advert network as the monkey's player meets
// them: the network drops and comes back, a video is ready or not, and every video that
// starts ends as the player chooses. Draws come from the hand's own sequence.
#include <functional>
#include <string>

namespace monkey {

class MonkeyNetwork {
public:
    /// `uniform` draws in [0, 1).
    explicit MonkeyNetwork(std::function<double()> uniform) : uniform_(std::move(uniform)) {}

    /// Switches the network (none, carrier or wifi) and whether a video is ready; a lost
    /// network comes back within 40 s, as on a train. Returns what it did, for the trace.
    std::string Change(double clock);
    /// Brings a lost network back when it is due; true when it did.
    bool Tick(double clock);
    /// A video starts: mostly watched to the end, at times skipped, now and then failed
    /// by the network, after 0.2 to 5 s. Returns how it will end, for the trace.
    std::string ChooseVideoEnd();

private:
    double Uniform(double lo, double hi) { return lo + (hi - lo) * uniform_(); }

    std::function<double()> uniform_;
    double backAt_ = -1;
};

}  // namespace monkey

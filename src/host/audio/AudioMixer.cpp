/*
 * Holds named float parameters and moves them in a straight line towards the values of one
 * snapshot or a weighted blend. A transition sets goals, Begin resets the clock, and Tick has to
 * be called with the time passed for values to move. All moving parameters share that one clock.
 */
#include "host/audio/AudioMixer.h"

#include <algorithm>

#include "host/audio/AudioMixerSnapshot.h"

namespace host {

AudioMixer::Parameter& AudioMixer::Find(std::string_view name, float initial) {
    for (Parameter& p : parameters_)
        if (p.name == name) return p;
    parameters_.push_back({std::string(name), initial, initial, initial, false});
    return parameters_.back();
}

void AudioMixer::TransitionTo(const AudioMixerSnapshot& snapshot, float seconds) {
    TransitionToSnapshots({&snapshot}, {1.0f}, seconds);
}

void AudioMixer::TransitionToSnapshots(const std::vector<const AudioMixerSnapshot*>& snapshots,
                                       const std::vector<float>& weights, float seconds) {
    // Weighted mean per parameter over the snapshots that name it.
    struct Sum {
        std::string name;
        float total = 0, weight = 0;
    };
    std::vector<Sum> sums;
    // Starting below 0 lets a snapshot of weight 0 become the target; on a tie the earlier one
    // stays.
    float heaviest = -1;
    for (size_t i = 0; i < snapshots.size(); ++i) {
        const AudioMixerSnapshot* s = snapshots[i];
        float w = i < weights.size() ? std::max(weights[i], 0.0f) : 0.0f;
        if (!s) continue;
        if (w > heaviest) heaviest = w, target_ = s;
        for (const auto& entry : s->values()) {
            const auto& name = entry.first;
            const auto& value = entry.second;
            auto it = std::find_if(sums.begin(), sums.end(),
                                   [&name](const Sum& x) { return x.name == name; });
            if (it == sums.end()) it = sums.insert(sums.end(), Sum{name});
            it->total += value * w;
            it->weight += w;
        }
    }
    for (const Sum& s : sums) {
        // The divisor counts just the snapshots that name the parameter: 0 at weight 1 and -20 at
        // weight 3 give -60 / 4 = -15. With no weight there is no mean, and the parameter is
        // passed over.
        if (s.weight <= 0) continue;
        float goal = s.total / s.weight;
        Parameter& p = Find(s.name, goal);
        // Starting from the present value keeps a new transition in mid-course from making a jump.
        p.from = p.value;
        p.to = goal;
        p.moving = true;
    }
    Begin(seconds);
}

void AudioMixer::Begin(float seconds) {
    duration_ = std::max(seconds, 0.0f);
    elapsed_ = 0;
    // A duration of 0 needs no later Tick: progress is then 1 and the goals are set at once.
    if (duration_ == 0) Tick(0);
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    for (const Parameter& p : parameters_)
        if (p.name == parameter) {
            value = p.value;
            return true;
        }
    return false;
}

void AudioMixer::SetFloat(std::string_view parameter, float value) {
    Parameter& p = Find(parameter, value);
    p.value = p.from = p.to = value;
    p.moving = false;
}

float AudioMixer::transitionProgress() const {
    return duration_ > 0 ? std::min(elapsed_ / duration_, 1.0f) : 1.0f;
}

void AudioMixer::Tick(float dt) {
    elapsed_ += dt;
    const float f = transitionProgress();
    for (Parameter& p : parameters_) {
        if (!p.moving) continue;
        // Going from 0 to -20 over 2 s, 0.5 s in gives f = 0.25 and the value -5.
        p.value = p.from + (p.to - p.from) * f;
        if (f >= 1) {
            p.value = p.to;
            p.moving = false;
        }
    }
}

}  // namespace host

#pragma once
// A mixer's live parameter values and the transition between snapshots. One
// mixer per name and engine, owned by the audio service; its values are what a
// device output applies (the headless build only keeps them readable).
//
// A transition moves each parameter named by the target snapshot(s) in a
// straight line from its value at the start to the target, over the given game
// time; a parameter the mixer has not seen yet jumps to its target. Parameters
// the target does not name keep their values. A new transition starts from the
// values reached so far.
#include <string>
#include <string_view>
#include <vector>

namespace host {

class AudioMixerSnapshot;

class AudioMixer {
public:
    explicit AudioMixer(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    void TransitionTo(const AudioMixerSnapshot& snapshot, float seconds);
    /// Blend of several snapshots: each parameter goes to the weighted mean of
    /// the snapshots that name it (weights below 0 count as 0).
    void TransitionToSnapshots(const std::vector<const AudioMixerSnapshot*>& snapshots,
                               const std::vector<float>& weights, float seconds);

    /// Current value of a parameter; false when the mixer has none of that name.
    bool GetFloat(std::string_view parameter, float& value) const;
    /// Sets a parameter at once, ending any transition of it.
    void SetFloat(std::string_view parameter, float value);
    /// The last snapshot transitioned to (the heaviest of a blend); null at first.
    const AudioMixerSnapshot* targetSnapshot() const { return target_; }
    /// 0..1 through the running transition; 1 when none runs.
    float transitionProgress() const;

    /// Advances a running transition (the audio service calls it).
    void Tick(float dt);

private:
    struct Parameter {
        std::string name;
        float value, from, to;
        bool moving;
    };
    Parameter& Find(std::string_view name, float initial);
    void Begin(float seconds);

    std::string name_;
    std::vector<Parameter> parameters_;
    const AudioMixerSnapshot* target_ = nullptr;
    float duration_ = 0, elapsed_ = 0;
};

}  // namespace host

#pragma once
// A minimal animator: runs an AnimatorController's state machine on its object.
//
// Each frame in the animation phase the animator first tries the transitions
// (from any state first, then from the current state, in file order) and takes
// the first whose conditions hold and whose exit time, if it has one, is
// reached; the triggers it tested are consumed. Switching is immediate (no
// blending) and starts the new state from time 0. Then the current state's clip
// advances by deltaTime x speed x state speed, is sampled, and fires its events
// as in the clip player. Loop and ping-pong clips repeat; others hold their last
// pose while the state's normalized time keeps growing.
//
// Triggers stay set until a transition consumes them or ResetTrigger. Enabling
// the animator resets it to the default state and the parameters to their defaults.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/animation/AnimatorController.h"
#include "host/animation/ClipPlayback.h"
#include "host/core/Component.h"
#include "host/reflect/Describe.h"

namespace host {

class Animator : public Component {
public:
    AnimatorController* controller() const { return controller_; }
    /// Replaces the controller and resets to its default state.
    void SetController(AnimatorController* c);
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }

    /// Parameters by name. An unknown name, or one of another type, logs a
    /// warning "Parameter 'name' does not exist." and changes nothing.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool v);
    void SetFloat(std::string_view name, float v);
    void SetInteger(std::string_view name, int32_t v);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int32_t GetInteger(std::string_view name) const;

    /// Switches to the state at once (from `normalizedTime` of it); an unknown
    /// state logs a warning and changes nothing.
    void Play(std::string_view stateName, float normalizedTime = 0);
    /// Name of the current state; empty without a controller.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view name) const { return GetCurrentStateName() == name; }
    /// Time in the current state over its clip's length (grows past 1).
    float GetCurrentStateNormalizedTime() const;

    // Hooks.
    void OnEnable();
    void OnDisable();
    /// Runs one frame of `dt` seconds (the animation service calls it).
    void Tick(float dt);

    static void Describe(reflect::TypeBuilder<Animator>& t);

private:
    struct Value {
        float f = 0;
        int32_t i = 0;
        bool b = false;
    };
    void Reset();
    void SetTriggerMessage(std::string name);
    int Param(std::string_view name, AnimatorParameterType type) const;
    bool Holds(const AnimatorTransition& t) const;
    bool TryTransitions();
    void Enter(int state, double time);
    void Advance(float dt);
    float StateLength() const;

    AnimatorController* controller_ = nullptr;
    float speed_ = 1;

    std::vector<Value> values_;
    std::vector<ClipBinding> bindings_;  ///< per controller state, bound on first entry
    int current_ = -1;
    double time_ = 0;
    bool fresh_ = false;
    uint32_t serial_ = 0;
    bool registered_ = false;
};

}  // namespace host

/*
 * Plays a controller's state machine on one object. Enabling resets the state and the parameters
 * and registers with the animation service; each Tick then tries the transitions first and
 * afterwards advances, samples and fires events for whichever state is current. A state is entered
 * through Enter, which sets the time, marks the state fresh and raises a serial by which a running
 * event walk notices the switch. Parameter values and clip bindings are parallel to the
 * controller's lists and share their indices, so SetController rebuilds both.
 */
#include "host/animation/Animator.h"

#include "host/animation/AnimationService.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/reflect/TypeInfo.h"

namespace host {

void Animator::Describe(reflect::TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller_);
    t.Field("speed", &Animator::speed_);
    t.Message("SetTrigger", &Animator::SetTriggerMessage);
}
HOST_COMPONENT_DESCRIBED(Animator);

void Animator::SetTriggerMessage(std::string name) {
    SetTrigger(name);
}

void Animator::SetController(AnimatorController* c) {
    controller_ = c;
    Reset();
}

// Without a controller this stops with current_ at -1, which makes Tick return at once and the
// state getters give empty results.
void Animator::Reset() {
    values_.clear();
    bindings_.clear();
    current_ = -1;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters)
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    // Must be sized before Enter, which indexes it by state.
    bindings_.resize(controller_->states.size());
    Enter(controller_->defaultState, 0);
}

// --- parameters ------------------------------------------------------------------------

int Animator::Param(std::string_view name, AnimatorParameterType type) const {
    int i = controller_ ? controller_->FindParameter(name) : -1;
    // The size check covers a controller whose values Reset has not built yet, as before the first
    // enable; the name then gets the same warning as an unknown one.
    if (i < 0 || controller_->parameters[i].type != type || i >= static_cast<int>(values_.size())) {
        Log::Warning("Parameter '" + std::string(name) + "' does not exist.");
        return -1;
    }
    return i;
}

void Animator::SetTrigger(std::string_view name) {
    if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0) values_[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0) values_[i].b = false;
}
void Animator::SetBool(std::string_view name, bool v) {
    if (int i = Param(name, AnimatorParameterType::Bool); i >= 0) values_[i].b = v;
}
void Animator::SetFloat(std::string_view name, float v) {
    if (int i = Param(name, AnimatorParameterType::Float); i >= 0) values_[i].f = v;
}
void Animator::SetInteger(std::string_view name, int32_t v) {
    if (int i = Param(name, AnimatorParameterType::Int); i >= 0) values_[i].i = v;
}
bool Animator::GetBool(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[i].b;
}
float Animator::GetFloat(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[i].f : 0.0f;
}
int32_t Animator::GetInteger(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Int);
    return i >= 0 ? values_[i].i : 0;
}

// --- states ----------------------------------------------------------------------------

const std::string& Animator::GetCurrentStateName() const {
    // The name is returned by reference, so the empty one needs storage that outlives the call.
    static const std::string none;
    return controller_ && current_ >= 0 ? controller_->states[current_].name : none;
}

// Callers make sure that there is a controller and a current state; neither is checked here.
float Animator::StateLength() const {
    const AnimationClip* clip = controller_->states[current_].clip;
    return clip ? clip->length() : 0.0f;
}

float Animator::GetCurrentStateNormalizedTime() const {
    if (!controller_ || current_ < 0) return 0;
    float length = StateLength();
    return length > 0 ? static_cast<float>(time_ / length) : 0.0f;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    int s = controller_ ? controller_->FindState(stateName) : -1;
    if (s < 0) {
        Log::Warning("Animator on '" + gameObject()->name() + "': no state named '" +
                     std::string(stateName) + "'");
        return;
    }
    Enter(s, 0);
    // Set after Enter, because StateLength reads the state that Enter has just made current.
    // Starting at 0.5 of a 4 second clip gives 2 seconds; a state without a clip has length 0 and
    // starts at 0.
    time_ = normalizedTime * StateLength();
}

void Animator::Enter(int state, double time) {
    current_ = state;
    time_ = time;
    fresh_ = true;
    // Raised even when the same state is entered again, so that a restart from inside an event is
    // noticed too.
    ++serial_;
    const AnimatorStateDesc& s = controller_->states[state];
    // Bound on first entry and kept until Reset, so later entries skip the path lookups.
    if (s.clip && !bindings_[state].bound())
        bindings_[state].Bind(*s.clip, *transform(), "Animator on '" + gameObject()->name() + "'");
}

bool Animator::Holds(const AnimatorTransition& t) const {
    if (t.from < 0 && t.to == current_ && !t.canTransitionToSelf) return false;
    if (t.hasExitTime && GetCurrentStateNormalizedTime() < t.exitTime) return false;
    // One failing condition is enough to reject; with an empty list the exit time alone has
    // decided.
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[c.parameter];
        AnimatorParameterType type = controller_->parameters[c.parameter].type;
        // Ints are compared as floats, so an int of 3 passes Greater with a threshold of 2.5.
        // Bools and triggers are tested through the flag by If and IfNot.
        float x = type == AnimatorParameterType::Float ? v.f : static_cast<float>(v.i);
        bool flag = v.b;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = flag; break;
            case AnimatorConditionMode::IfNot: ok = !flag; break;
            case AnimatorConditionMode::Greater: ok = x > c.threshold; break;
            case AnimatorConditionMode::Less: ok = x < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = x == c.threshold; break;
            case AnimatorConditionMode::NotEquals: ok = x != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::TryTransitions() {
    for (int pass = 0; pass < 2; ++pass)
        for (const AnimatorTransition& t : controller_->transitions) {
            bool fromAny = t.from < 0;
            // Pass 0 looks only at any-state transitions and pass 1 only at those leaving the
            // current state, so an any-state one wins even when it stands later in the list.
            if ((pass == 0) != fromAny || (!fromAny && t.from != current_) || !Holds(t)) continue;
            // Only the triggers of the transition taken are cleared; those of rejected transitions
            // stay set for a later frame.
            for (const AnimatorCondition& c : t.conditions)
                if (controller_->parameters[c.parameter].type == AnimatorParameterType::Trigger)
                    values_[c.parameter].b = false;
            Enter(t.to, 0);
            // Returning here limits a frame to one transition.
            return true;
        }
    return false;
}

// --- per frame -------------------------------------------------------------------------

void Animator::Tick(float dt) {
    if (!controller_ || current_ < 0) return;
    TryTransitions();
    Advance(dt);
}

void Animator::Advance(float dt) {
    const AnimatorStateDesc& state = controller_->states[current_];
    const double from = time_;
    time_ += static_cast<double>(dt) * speed_ * state.speed;
    // Read and cleared before the events run, because an event may call Play, which sets the flag
    // anew for the next frame.
    const bool includeStart = fresh_;
    fresh_ = false;
    if (!state.clip) return;
    // Non-repeating clips are clamped for sampling only, while time_ runs on. At 3 seconds of a 2
    // second clip the pose is the one at 2, but the normalized time is 1.5, so an exit time above
    // 1 can still be reached.
    AnimationWrapMode mode =
        Repeats(state.clip->wrapMode()) ? state.clip->wrapMode() : AnimationWrapMode::ClampForever;
    const float length = state.clip->length();
    bindings_[current_].Sample(LocalClipTime(time_, length, mode));
    // Events run after the new pose is applied. The serial is remembered so that the walk ends
    // once an event enters a state or disables the animator, instead of firing the rest of the old
    // clip's events.
    const uint32_t serial = serial_;
    auto stillPlaying = [&] { return serial_ == serial && isActiveAndEnabled(); };
    ForEachLocalSpan(from, time_, length, mode, includeStart, [&](float a, float b, bool start) {
        return FireClipEvents(*state.clip, *gameObject(), a, b, start, stillPlaying);
    });
}

// --- hooks -----------------------------------------------------------------------------

void Animator::OnEnable() {
    Reset();
    Engine::Current().GetService<AnimationService>().Add(this);
    registered_ = true;
}

void Animator::OnDisable() {
    // Only an animator that was added is removed, and a service that is not found is passed over.
    if (registered_)
        if (auto* service = Engine::Current().FindService<AnimationService>())
            service->Remove(this);
    registered_ = false;
}

}  // namespace host

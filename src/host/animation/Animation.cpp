/*
 * Plays clips on an object by keeping one AnimationState per name and advancing the enabled ones.
 * The clip and clips fields are turned into states_ once, on first need, and lookups then go by
 * state name. Enabling registers the component with AnimationService, whose Tick call runs Advance
 * on the playing states: move the time, sample the pose, then fire the crossed events. Those
 * events can call back into Play, Stop or a disable, so playSerial_, tick_ and ticking_ let Tick
 * and Advance notice what changed meanwhile.
 */
#include "host/animation/Animation.h"

#include "host/animation/AnimationService.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/reflect/TypeInfo.h"

namespace host {

HOST_ENUM(
    AnimationWrapMode,
    {{"Default", 0}, {"Once", 1}, {"Clamp", 1}, {"Loop", 2}, {"PingPong", 4}, {"ClampForever", 8}});

void Animation::Describe(reflect::TypeBuilder<Animation>& t) {
    t.Field("clip", &Animation::clip_);
    t.Field("clips", &Animation::clips_);
    t.Field("playAutomatically", &Animation::playAutomatically_);
    t.Field("wrapMode", &Animation::wrapMode_);
    // For clip events and interface events: "Play" with an empty name plays the default clip.
    t.Message("Play", &Animation::PlayMessage);
    t.Message("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
}
HOST_COMPONENT_DESCRIBED(Animation);

Animation::Animation() = default;
Animation::~Animation() = default;

// --- states ----------------------------------------------------------------------------

void Animation::BuildStates() const {
    if (built_) return;
    built_ = true;
    auto* self = const_cast<Animation*>(this);
    // Null entries are dropped, and of two clips with the same name the first one wins, since
    // states are looked up by name.
    auto add = [&](AnimationClip* c) {
        if (!c) return;
        for (auto& s : states_)
            if (s->name() == c->name()) return;
        // The clip's own mode wins; a Default clip on a Loop component gives a Loop state.
        AnimationWrapMode mode =
            c->wrapMode() == AnimationWrapMode::Default ? wrapMode_ : c->wrapMode();
        states_.push_back(
            std::unique_ptr<AnimationState>(new AnimationState(self, c, c->name(), mode)));
    };
    // The default clip leads the list when the list does not hold it.
    bool listed = false;
    for (AnimationClip* c : clips_) listed = listed || c == clip_;
    if (!listed) add(clip_);
    for (AnimationClip* c : clips_) add(c);
}

AnimationState* Animation::GetState(std::string_view name) const {
    BuildStates();
    for (auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

AnimationState* Animation::GetStateAt(int i) const {
    BuildStates();
    return i >= 0 && i < static_cast<int>(states_.size()) ? states_[i].get() : nullptr;
}

AnimationClip* Animation::GetClip(std::string_view name) const {
    AnimationState* s = GetState(name);
    return s ? s->clip() : nullptr;
}

void Animation::AddClip(AnimationClip* c, std::string name) {
    if (!c) return;
    // The listed clips must have their states first: otherwise one of the same name would not be
    // found below, and the new state would end up ahead of them.
    BuildStates();
    if (name.empty()) name = c->name();
    AnimationWrapMode mode =
        c->wrapMode() == AnimationWrapMode::Default ? wrapMode_ : c->wrapMode();
    auto state = std::unique_ptr<AnimationState>(new AnimationState(this, c, name, mode));
    for (auto& s : states_)
        if (s->name() == name) {
            if (s->enabled()) StopState(*s);
            s = std::move(state);
            return;
        }
    states_.push_back(std::move(state));
}

void Animation::SetClip(AnimationClip* c) {
    // Set before GetState: if the states are not built yet, that call builds them with the new
    // clip already included.
    clip_ = c;
    if (c && !GetState(c->name())) AddClip(c);
}

void Animation::SetWrapMode(AnimationWrapMode m) {
    wrapMode_ = m;
    // Building first lets the mode reach every state, even those whose clip has a mode of its own.
    BuildStates();
    for (auto& s : states_) s->SetWrapMode(m);
}

// --- playing ---------------------------------------------------------------------------

void Animation::PlayMessage(std::string name) {
    if (name.empty())
        Play();
    else
        Play(name);
}

bool Animation::Play() {
    if (!clip_) return false;
    return Play(clip_->name());
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = GetState(name);
    if (!target) {
        Log::Error("Animation on '" + gameObject()->name() + "': there is no clip named '" +
                   std::string(name) + "' to play");
        return false;
    }
    for (auto& s : states_)
        if (s.get() != target && s->enabled()) StopState(*s);
    // A target that is already enabled keeps its time and serial, so calling Play again does not
    // disturb it.
    if (!target->enabled()) StartState(*target);
    return true;
}

void Animation::StartState(AnimationState& s) {
    s.enabled_ = true;
    s.weight_ = 1;
    // Makes the next Advance count the starting time itself as crossed, for events placed exactly
    // there.
    s.fresh_ = true;
    ++s.playSerial_;
    // A state started by an event during Tick waits for the next tick. Otherwise one later in the
    // list would still advance this frame, while one earlier in the list would not.
    if (ticking_) s.skipTick_ = tick_;
    if (!s.binding_.bound() && s.clip_)
        s.binding_.Bind(*s.clip_, *transform(), "Animation on '" + gameObject()->name() + "'");
}

void Animation::StopState(AnimationState& s) {
    s.enabled_ = false;
    s.weight_ = 0;
    s.time_ = 0;
    // Stopping changes the serial too: after a stop and restart inside one event enabled_ is true
    // again, and only the serial shows that this is another play.
    ++s.playSerial_;
}

bool Animation::isPlaying() const {
    for (auto& s : states_)
        if (s->enabled()) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    AnimationState* s = GetState(name);
    return s && s->enabled();
}

void Animation::Stop() {
    for (auto& s : states_)
        if (s->enabled())
            StopState(*s);
        else
            s->time_ = 0;
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) {
        if (s->enabled())
            StopState(*s);
        else
            s->time_ = 0;
    }
}

void Animation::Rewind() {
    for (auto& s : states_) s->time_ = 0;
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = GetState(name)) s->time_ = 0;
}

// The stored time is not wrapped and can run past the length in looping modes, so it goes through
// LocalClipTime first.
void Animation::Sample() {
    for (auto& s : states_)
        if (s->enabled() && s->binding_.bound())
            s->binding_.Sample(LocalClipTime(s->time_, s->length(), s->wrapMode_));
}

// --- per frame -------------------------------------------------------------------------

void Animation::Tick(float dt) {
    ++tick_;
    ticking_ = true;
    // By index: events may add states or play others.
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        if (s.enabled_ && s.skipTick_ != tick_) Advance(s, dt);
        // An event may have disabled the component, and the remaining states must not move then.
        if (!isActiveAndEnabled()) break;
    }
    ticking_ = false;
}

void Animation::Advance(AnimationState& s, float dt) {
    const double from = s.time_;
    double to = from + static_cast<double>(dt) * s.speed_;
    const float length = s.length();
    const bool once = !Repeats(s.wrapMode_) && s.wrapMode_ != AnimationWrapMode::ClampForever;
    bool finished = false;
    // With length 2, time 1.9, speed 1 and dt 0.2, the sum 2.1 is cut to 2, so the end pose is
    // sampled exactly. At speed 0 neither test holds and the state stays enabled.
    if (once && s.speed_ > 0 && to >= length) to = length, finished = true;
    if (once && s.speed_ < 0 && to <= 0) to = 0, finished = true;
    const bool includeStart = s.fresh_;
    s.fresh_ = false;
    // Time and pose are updated before the events fire, so handlers see the new values.
    s.time_ = to;
    s.binding_.Sample(LocalClipTime(to, length, s.wrapMode_));

    const uint32_t serial = s.playSerial_;
    auto stillPlaying = [&] { return s.playSerial_ == serial && isActiveAndEnabled(); };
    if (s.clip_ && !s.clip_->events().empty()) {
        ForEachLocalSpan(
            from, to, length, s.wrapMode_, includeStart, [&](float a, float b, bool start) {
                return FireClipEvents(*s.clip_, *gameObject(), a, b, start, stillPlaying);
            });
    }
    // If a handler stopped or restarted this state, the serial differs and the newer play must not
    // be ended here.
    if (finished && s.playSerial_ == serial) StopState(s);
}

// --- hooks -----------------------------------------------------------------------------

void Animation::Awake() {
    BuildStates();
}

void Animation::OnEnable() {
    Engine::Current().GetService<AnimationService>().Add(this);
    registered_ = true;
    if (playAutomatically_ && clip_) Play();
}

void Animation::OnDisable() {
    if (registered_)
        if (auto* service = Engine::Current().FindService<AnimationService>())
            service->Remove(this);
    registered_ = false;
    // Besides rewinding, this changes the serials of playing states, which also ends an Advance
    // still in progress.
    Stop();
}

}  // namespace host

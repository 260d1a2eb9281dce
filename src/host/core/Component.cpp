/*
 * Component calls are thin forwards: identity and activity questions go to the owning object,
 * routines and timers to the current engine, and named messages to the shared type record. What is
 * decided here is whether per-frame hooks may run, from flags that the engine also writes. The
 * owner and type pointers must be set before these methods are used, as they are followed without
 * a check.
 */
#include "host/core/Component.h"

#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"

namespace host {

Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->CompareTag(t);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy() && isAlive();
}

// Folds the conditions into one flag that the batch loops can read cheaply. Call it again after
// changing an input, or the flag goes stale.
void Component::RefreshRunnable() {
    runnable_ = started_ && enabled_ && gameObject_->activeInHierarchy() && !destroyRequested_ &&
                !gameObject_->destroyRequested_;
}

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    Engine& engine = Engine::Current();
    // Before Awake, or while a batch is open, only the flag changes; Engine::Activate reads it
    // later and calls OnEnable if still due.
    if (gameObject_->activeInHierarchy() && !engine.batching() && awoken_) {
        if (e && !enabledCalled_) {
            // Set before the hook runs, so a nested SetEnabled still pairs OnEnable with
            // OnDisable.
            enabledCalled_ = true;
            if (type_->hooks.onEnable) type_->hooks.onEnable(*this);
        } else if (!e && enabledCalled_) {
            enabledCalled_ = false;
            if (type_->hooks.onDisable) type_->hooks.onDisable(*this);
        }
    }
    RefreshRunnable();
}

RoutineHandle Component::StartRoutine(std::string_view name, Routine r) {
    if (!gameObject_->activeInHierarchy()) {
        Log::Error("Routine '" + std::string(name) +
                   "' couldn't be started because the game object '" + gameObject_->name() +
                   "' is inactive!");
        return {};
    }
    return Engine::Current().routines().Start(this, name, std::move(r));
}

void Component::StopRoutine(std::string_view name) {
    Engine::Current().routines().StopNamed(this, name);
}
void Component::StopRoutine(RoutineHandle h) {
    Engine::Current().routines().Stop(h);
}
void Component::StopAllRoutines() {
    Engine::Current().routines().StopAll(this);
}
bool Component::IsRoutineRunning(RoutineHandle h) const {
    return Engine::Current().routines().IsRunning(h);
}
int Component::RoutineCount(std::string_view name) const {
    return Engine::Current().routines().CountNamed(this, name);
}

void Component::Invoke(std::string_view message, float delay) {
    // The negative rate marks a one-shot: RunInvokes reschedules only rates above zero.
    Engine::Current().AddInvoke(this, message, delay, -1.0);
}
void Component::InvokeRepeating(std::string_view message, float delay, float rate) {
    Engine::Current().AddInvoke(this, message, delay, rate);
}
void Component::CancelInvoke(std::string_view message) {
    Engine::Current().CancelInvokes(this, message, false);
}
void Component::CancelInvoke() {
    // With the last argument true the message name is not compared.
    Engine::Current().CancelInvokes(this, {}, true);
}
bool Component::IsInvoking(std::string_view message) const {
    return Engine::Current().IsInvoking(this, message, false);
}
bool Component::IsInvoking() const {
    return Engine::Current().IsInvoking(this, {}, true);
}

bool Component::CallMessage(std::string_view message, const MessageArg& arg) {
    const MessageFn* fn = type_->FindMessage(message);
    if (!fn) return false;
    (*fn)(*this, arg);
    return true;
}

}  // namespace host

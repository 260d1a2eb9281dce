#pragma once
// Base of every behaviour attached to an object. A component declares the hooks
// it needs as public members (Awake, OnEnable, Start, Update, FixedUpdate,
// LateUpdate, OnDisable, OnDestroy, OnTriggerEnter/Stay/Exit(Collider&)); the
// host schedules only those. `enabled` gates the per-frame hooks; an inactive
// object gets no hook at all.
#include <string>
#include <string_view>
#include <vector>

#include "host/core/ComponentType.h"
#include "host/core/Object.h"
#include "host/core/Routine.h"

namespace host {

class GameObject;
class Transform;

class Component : public Object {
public:
    /// Started, enabled, on an active object and not being destroyed: gets per-frame hooks.
    bool runnable() const { return runnable_; }
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    /// Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    const ComponentType& type() const { return *type_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Starts a routine: it runs to its first wait inside this call. Refused (with an
    /// error) when the object is inactive, as on the platform.
    RoutineHandle StartRoutine(Routine r) { return StartRoutine({}, std::move(r)); }
    RoutineHandle StartRoutine(std::string_view name, Routine r);
    /// Stops this component's routines started under `name`.
    void StopRoutine(std::string_view name);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle h) const;
    /// How many of this component's routines started under `name` are live.
    int RoutineCount(std::string_view name) const;

    /// Calls the message `message` on this component after `delay` seconds of game time.
    void Invoke(std::string_view message, float delay);
    /// Calls it after `delay`, then every `rate` seconds.
    void InvokeRepeating(std::string_view message, float delay, float rate);
    void CancelInvoke(std::string_view message);
    void CancelInvoke();
    bool IsInvoking(std::string_view message) const;
    bool IsInvoking() const;

    /// Calls a message of this component by name; false when it has none of that name.
    bool CallMessage(std::string_view message, const MessageArg& arg = {});

private:
    friend class GameObject;
    friend class Engine;
    void RefreshRunnable();

    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
    bool runnable_ = false;       // started, enabled, active and alive: gets per-frame hooks
};

inline bool IsRunnable(const Component& c) {
    return c.runnable();
}

}  // namespace host

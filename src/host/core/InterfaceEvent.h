#pragma once
// A list of actions filled in the scene data (a message on a component of an
// object) plus listeners added by code; invoked in list order, scene calls first.
#include <functional>
#include <string>
#include <vector>

#include "host/core/ComponentType.h"
#include "host/core/Object.h"

namespace host {

class GameObject;

struct PersistentCall {
    Ref<GameObject> target;
    /// When set, the target is the active object with this tag at the time of the call
    /// (for objects that outlive the scene, such as the game master).
    std::string targetTag;
    std::string
        component;  ///< type name; empty: every component of the target that has the message
    std::string message;
    MessageArg arg;
};

class InterfaceEvent {
public:
    std::vector<PersistentCall> calls;

    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    /// Runs the scene's calls (skipping targets that are gone), then the listeners.
    void Invoke();

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace host

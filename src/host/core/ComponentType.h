#pragma once
// What the host knows of a component class: its type name, which lifecycle
// hooks it declares (detected at compile time, so only those are scheduled), and
// the messages that can be called on it by name (filled by host/reflect).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

namespace host {

class Component;
class Collider;

/// Argument of a message called by name: none, bool, int, float or string.
using MessageArg = std::variant<std::monostate, bool, int32_t, float, std::string>;
using MessageFn = std::function<void(Component&, const MessageArg&)>;

struct HookTable {
    using Fn = void (*)(Component&);
    /// Calls the hook on the first `count` runnable components of the list (all of type T).
    using BatchFn = void (*)(const std::vector<Component*>& list, size_t count);
    using TriggerFn = void (*)(Component&, Collider&);
    Fn awake = nullptr, onEnable = nullptr, start = nullptr, update = nullptr,
       fixedUpdate = nullptr, lateUpdate = nullptr, onDisable = nullptr, onDestroy = nullptr;
    /// A described field was written from outside the component's own code (an
    /// animation curve), so a component that caches what its fields say can look again.
    Fn onValidate = nullptr;
    TriggerFn triggerEnter = nullptr, triggerStay = nullptr, triggerExit = nullptr;
    BatchFn updateBatch = nullptr, fixedUpdateBatch = nullptr, lateUpdateBatch = nullptr;
};

bool IsRunnable(const Component& c);

struct ComponentType {
    std::string name;
    HookTable hooks;
    std::vector<std::pair<std::string, MessageFn>> messages;
    const ComponentType* base = nullptr;  ///< messages of a described base class

    /// The message of this class or of its described bases; null when none has it.
    const MessageFn* FindMessage(std::string_view message) const {
        for (const ComponentType* t = this; t; t = t->base)
            for (auto& m : t->messages)
                if (m.first == message) return &m.second;
        return nullptr;
    }
    void AddMessage(std::string name_, MessageFn fn) {
        for (auto& m : messages)
            if (m.first == name_) {
                m.second = std::move(fn);
                return;
            }
        messages.emplace_back(std::move(name_), std::move(fn));
    }
};

std::string DemangledName(const std::type_info& ti);

/// Hooks must be public members named as the platform names them.
template <class T>
HookTable MakeHookTable() {
    HookTable h;
    if constexpr (requires(T & t) { t.Awake(); })
        h.awake = [](Component& c) { static_cast<T&>(c).Awake(); };
    if constexpr (requires(T & t) { t.OnEnable(); })
        h.onEnable = [](Component& c) { static_cast<T&>(c).OnEnable(); };
    if constexpr (requires(T & t) { t.Start(); })
        h.start = [](Component& c) { static_cast<T&>(c).Start(); };
    // Per-frame hooks run in batches of one type, so the call is direct and inlinable.
    // The list is indexed afresh each time: a hook may add components to it.
    if constexpr (requires(T & t) { t.Update(); }) {
        h.update = [](Component& c) { static_cast<T&>(c).Update(); };
        h.updateBatch = [](const std::vector<Component*>& l, size_t n) {
            for (size_t i = 0; i < n; ++i)
                if (IsRunnable(*l[i])) static_cast<T*>(l[i])->Update();
        };
    }
    if constexpr (requires(T & t) { t.FixedUpdate(); }) {
        h.fixedUpdate = [](Component& c) { static_cast<T&>(c).FixedUpdate(); };
        h.fixedUpdateBatch = [](const std::vector<Component*>& l, size_t n) {
            for (size_t i = 0; i < n; ++i)
                if (IsRunnable(*l[i])) static_cast<T*>(l[i])->FixedUpdate();
        };
    }
    if constexpr (requires(T & t) { t.LateUpdate(); }) {
        h.lateUpdate = [](Component& c) { static_cast<T&>(c).LateUpdate(); };
        h.lateUpdateBatch = [](const std::vector<Component*>& l, size_t n) {
            for (size_t i = 0; i < n; ++i)
                if (IsRunnable(*l[i])) static_cast<T*>(l[i])->LateUpdate();
        };
    }
    if constexpr (requires(T & t) { t.OnDisable(); })
        h.onDisable = [](Component& c) { static_cast<T&>(c).OnDisable(); };
    if constexpr (requires(T & t) { t.OnDestroy(); })
        h.onDestroy = [](Component& c) { static_cast<T&>(c).OnDestroy(); };
    if constexpr (requires(T & t) { t.OnValidate(); })
        h.onValidate = [](Component& c) { static_cast<T&>(c).OnValidate(); };
    if constexpr (requires(T & t, Collider & o) { t.OnTriggerEnter(o); })
        h.triggerEnter = [](Component& c, Collider& o) { static_cast<T&>(c).OnTriggerEnter(o); };
    if constexpr (requires(T & t, Collider & o) { t.OnTriggerStay(o); })
        h.triggerStay = [](Component& c, Collider& o) { static_cast<T&>(c).OnTriggerStay(o); };
    if constexpr (requires(T & t, Collider & o) { t.OnTriggerExit(o); })
        h.triggerExit = [](Component& c, Collider& o) { static_cast<T&>(c).OnTriggerExit(o); };
    return h;
}

/// The one ComponentType of T for the run.
template <class T>
ComponentType& ComponentTypeOf() {
    static ComponentType type{DemangledName(typeid(T)), MakeHookTable<T>(), {}, nullptr};
    return type;
}

}  // namespace host

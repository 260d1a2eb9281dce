#pragma once
// Base of everything the scene owns (objects and components), and the weak
// reference that reads as empty once its target has been destroyed.
#include <cstdint>
#include <memory>
#include <string>

namespace host {

class GameObject;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique for the run, never reused.
    uint64_t instanceId() const { return id_; }
    /// Shared flag that turns false when the object is destroyed (see Ref).
    std::shared_ptr<const bool> lifeToken() const { return life_; }
    /// True until the end of the frame in which Destroy was called for it.
    bool isAlive() const { return *life_ && !destroyRequested_; }

    /// Destroys the object (or component) at the end of the frame, or after `delay`
    /// seconds of game time. Destroying a GameObject destroys its children too.
    static void Destroy(Object* target, float delay = 0.0f);
    /// Keeps a root object (or the root of the object) across scene loads.
    static void DontDestroyOnLoad(GameObject* target);

protected:
    friend class Engine;
    void MarkDead() { *life_ = false; }
    bool destroyRequested_ = false;

private:
    uint64_t id_;
    std::shared_ptr<bool> life_;
};

/// A weak reference to an object, component or transform: it reads as null once
/// the target has been destroyed, as the platform's object references do. Use it
/// for anything that may outlive its target (static registries, cross-scene links).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = p->lifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return life_ && *life_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<const bool> life_;
};

}  // namespace host

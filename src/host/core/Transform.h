#pragma once
// Position, rotation and scale of an object in the hierarchy. Local values are
// stored; world values are cached and composed through the parents again only
// after this transform or one of its parents changed (a dirty flag, set down the
// children). Cached or not, the world values are computed in the same order of
// operations, so a run gives the same numbers either way. A read may fill the
// cache, so world values are read on the main thread only (copy them out for
// work on other threads).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/math/Quaternion.h"
#include "host/math/Vector.h"

namespace host {

class GameObject;
class Component;

enum class Space : int32_t { World = 0, Self = 1 };

/// Hears that the world pose of a transform may have changed: its local values,
/// an ancestor's, or its place in the hierarchy. It is told when the cached world
/// values go stale, so it hears nothing more until someone reads them again
/// (`position()`, `rotation()`, `lossyScale()` or what is built on them): a
/// watcher that wants every change reads them when it is told or soon after.
/// The call comes in the middle of the change: it must not touch the hierarchy.
class TransformWatcher {
public:
    virtual void OnWorldPoseChanged() = 0;

protected:
    TransformWatcher() = default;
    TransformWatcher(const TransformWatcher&) = delete;
    TransformWatcher& operator=(const TransformWatcher&) = delete;
    ~TransformWatcher() = default;

private:
    friend class Transform;
    TransformWatcher* nextWatcher_ = nullptr;
};

class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    std::shared_ptr<const bool> lifeToken() const;
    const std::string& name() const;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Changed();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        Changed();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Changed();
    }
    /// Local Euler angles in degrees, each in [0, 360).
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const {
        if (stale_) Refresh();
        return worldPosition_;
    }
    void SetPosition(Vector3 p);
    Quaternion rotation() const {
        if (stale_) Refresh();
        return worldRotation_;
    }
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    /// World scale, ignoring shear.
    Vector3 lossyScale() const {
        if (stale_) Refresh();
        return worldScale_;
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    /// Turns the object so that its forward is `f` (up kept as world up).
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const {
        return Quaternion::Inverse(rotation()) * world;
    }

    /// Turns the forward toward the point, keeping `worldUp` as up as far as possible.
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }
    /// Rotates by Euler angles (degrees), in local axes (Self) or world axes.
    void Rotate(Vector3 eulers, Space space = Space::Self);
    void Rotate(Vector3 axis, float angleDeg, Space space = Space::Self);
    /// Rotates about `axis` through `point` in world space, moving the position too.
    void RotateAround(Vector3 point, Vector3 axis, float angleDeg);
    void Translate(Vector3 delta, Space space = Space::Self);

    Transform* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world pose is kept, else the local one.
    /// A null parent makes the object a root of its scene. Cycles are refused.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Child by index; null when out of range.
    Transform* GetChild(int index) const;
    /// Child by name, or by a path of names separated by '/'; null when absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& other) const;
    const std::vector<Transform*>& children() const { return children_; }

    /// Changes with every local change of this transform (not of its parents).
    uint32_t version() const { return version_; }

    /// `w` hears of every change of this transform's world pose (see
    /// TransformWatcher) until it is removed; it must be removed before it dies.
    void AddWatcher(TransformWatcher& w);
    void RemoveWatcher(TransformWatcher& w);

    template <class T>
    T* GetComponent() const;

private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();
    void Changed() {
        ++version_;
        if (!stale_) MarkStale();
    }
    // Stale world values here mean stale ones in the whole subtree, and fresh ones
    // here mean fresh ones up to the root: a walk down stops at the first stale node.
    void MarkStale();
    void Refresh() const;

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    uint32_t version_ = 0;
    TransformWatcher* watchers_ = nullptr;
    mutable bool stale_ = true;
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable Vector3 worldScale_{1, 1, 1};
};

}  // namespace host

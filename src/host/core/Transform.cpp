/*
 * Keeps a tree of poses in which local values are the truth and world values a cache. Setters for
 * world values convert into the parent's space and store local ones; each change marks the subtree
 * stale through MarkStale, and the next read of a world value recomputes it in Refresh. SetParent
 * changes the links, restores the world pose if asked, and tells the game object last.
 */
#include "host/core/Transform.h"

#include <algorithm>

#include "host/core/GameObject.h"
#include "host/core/Log.h"

namespace host {

std::shared_ptr<const bool> Transform::lifeToken() const {
    return gameObject_->lifeToken();
}
const std::string& Transform::name() const {
    return gameObject_->name();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotation, then offset: with scale 2, no rotation and position (5,0,0), the point
    // (1,0,0) becomes (7,0,0) before the parent applies its own.
    Vector3 p = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes the steps of TransformPoint in reverse, so the outermost parent comes first. An axis
    // with scale 0 cannot be undone and yields 0.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 r = Quaternion::Inverse(localRotation_) * (p - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

void Transform::Refresh() const {
    // Parents first: a fresh transform never sits below a stale one.
    if (parent_) {
        // The parent's cached rotation and scale are read directly below, so they must be fresh by
        // then.
        if (parent_->stale_) parent_->Refresh();
        worldPosition_ = parent_->TransformPoint(localPosition_);
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    stale_ = false;
}

void Transform::MarkStale() {
    stale_ = true;
    // Set stale before the calls, so a watcher that reads the pose gets the new one. The link is
    // read after each call, so a watcher must stay registered until its call returns.
    for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->OnWorldPoseChanged();
    // A stale child is skipped because everything below it is stale already.
    for (Transform* c : children_)
        if (!c->stale_) c->MarkStale();
}

void Transform::AddWatcher(TransformWatcher& w) {
    // The link lives in the watcher itself, so one watcher can be in only one transform's list,
    // and only once.
    w.nextWatcher_ = watchers_;
    watchers_ = &w;
}

void Transform::RemoveWatcher(TransformWatcher& w) {
    // Walks the links rather than the watchers, so removing the first needs no special case; an
    // unknown watcher changes nothing.
    for (TransformWatcher** at = &watchers_; *at; at = &(*at)->nextWatcher_)
        if (*at == &w) {
            *at = w.nextWatcher_;
            w.nextWatcher_ = nullptr;
            return;
        }
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    // Takes the parent's turn out: under a parent turned 90 degrees about an axis, a world turn of
    // 120 about the same axis is stored as 30.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

// A factor on the right turns about the object's own axes, one on the left about the world's.
void Transform::Rotate(Vector3 eulers, Space space) {
    Quaternion q = Quaternion::Euler(eulers);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angleDeg, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angleDeg, axis));
    else
        SetRotation(Quaternion::AngleAxis(angleDeg, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDeg) {
    Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    // The offset from the point is turned: (3,0,0) about (1,0,0) by 180 degrees around the y axis
    // lands on (-1,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::Translate(Vector3 delta, Space space) {
    // In Self space the delta is rotated but not scaled, so a length of 1 moves one world unit on
    // a scaled object too.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Descends one name at a time: "a/b" looks for a among the children, then b below it. Only the
// first child with a matching name is followed, even if a later namesake holds the rest of the
// path. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->name() == part) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
    // A root has no sibling list here and reports 0.
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // The index applies to the list without this child: moving A in [A,B,C] to 2, or to 9, gives
    // [B,C,A], and a negative index puts it first.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
    // an object as its own parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    parent_ = nullptr;
    // The version stays the same because no local value has changed.
    if (!stale_) MarkStale();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("SetParent refused: '" + name() + "' cannot become a child of its own child");
        return;
    }
    // World pose and active state are read before the links change, as they can't be recovered
    // from the local values afterwards.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasActive = gameObject_->activeInHierarchy();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        // A world scale of 2 under a parent scale of 4 is stored as 0.5; a parent axis of 0 gives
        // 0.
        SetLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
    }
    // Needed when the local pose is kept: a former root was not marked by the detach, and its
    // cached world values no longer fit the new parent.
    Changed();
    gameObject_->OnHierarchyChanged(wasActive);
}

}  // namespace host

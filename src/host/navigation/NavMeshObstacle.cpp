/*
 * Holds the shape of one blocking volume and tells the navigation service when it may have
 * changed. Setters, enabling and disabling work out no polygons themselves: they mark the
 * service's obstacles dirty, and the service reads WorldBox() later, so several edits in a row
 * cost one update. The service keeps a pointer to the component from Awake until OnDestroy,
 * whether or not it is enabled.
 */
#include "host/navigation/NavMeshObstacle.h"

#include <cmath>

#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/navigation/NavigationService.h"
#include "host/reflect/TypeInfo.h"

namespace host {

void NavMeshObstacle::SetShape(NavMeshObstacleShape s) {
    shape_ = s;
    Changed();
}
void NavMeshObstacle::SetCenter(Vector3 c) {
    center_ = c;
    Changed();
}
void NavMeshObstacle::SetSize(Vector3 s) {
    size_ = s;
    Changed();
}
void NavMeshObstacle::SetRadius(float r) {
    radius_ = r;
    Changed();
}
void NavMeshObstacle::SetHeight(float h) {
    height_ = h;
    Changed();
}
void NavMeshObstacle::SetCarving(bool c) {
    carving_ = c;
    Changed();
}

// Local sizes are full edge lengths, halved only at the end. A capsule of radius 0.5 and height 2
// at scale 1 gives local (1, 2, 1) and half (0.5, 1, 0.5). Absolute values keep the half extents
// from going negative under a mirrored scale.
NavBox NavMeshObstacle::WorldBox() const {
    const Transform* t = transform();
    Vector3 local =
        shape_ == NavMeshObstacleShape::Box
            ? Vector3{std::fabs(size_.x), std::fabs(size_.y), std::fabs(size_.z)}
            : Vector3{2 * std::fabs(radius_), std::fabs(height_), 2 * std::fabs(radius_)};
    const Vector3 scale = t->lossyScale();
    const Quaternion rot = t->rotation();
    NavBox b;
    b.center = t->TransformPoint(center_);
    b.axis[0] = rot * Vector3::right();
    b.axis[1] = rot * Vector3::up();
    b.axis[2] = rot * Vector3::forward();
    b.half = Vector3{std::fabs(local.x * scale.x), std::fabs(local.y * scale.y),
                     std::fabs(local.z * scale.z)} *
             0.5f;
    return b;
}

// Known from Awake on, so that an obstacle disabled at load time (an open door)
// still gets its carved polygons and can shut them later.
void NavMeshObstacle::Awake() {
    NavigationService::Get().Register(this);
}
void NavMeshObstacle::OnEnable() {
    Changed();
}
void NavMeshObstacle::OnDisable() {
    Changed();
}
void NavMeshObstacle::OnDestroy() {
    if (auto* s = Engine::Current().FindService<NavigationService>()) s->Unregister(this);
}

// Does nothing without a current engine or a navigation service, so fields can be set before
// either exists.
void NavMeshObstacle::Changed() {
    if (!Engine::HasCurrent()) return;
    if (auto* s = Engine::Current().FindService<NavigationService>()) s->MarkObstaclesDirty();
}

void NavMeshObstacle::Describe(reflect::TypeBuilder<NavMeshObstacle>& t) {
    t.Field("shape", &NavMeshObstacle::shape_);
    t.Field("center", &NavMeshObstacle::center_);
    t.Field("size", &NavMeshObstacle::size_);
    t.Field("radius", &NavMeshObstacle::radius_);
    t.Field("height", &NavMeshObstacle::height_);
    t.Field("carving", &NavMeshObstacle::carving_);
}

}  // namespace host

HOST_ENUM(host::NavMeshObstacleShape, {{"Capsule", 0}, {"Box", 1}});
HOST_COMPONENT_DESCRIBED(host::NavMeshObstacle);

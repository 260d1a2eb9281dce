/*
 * Registers four camera fields for reflection and keeps a per-engine list of cameras. OnEnable
 * appends and OnDisable removes, so main() can search in order of enabling. A camera switched off
 * and on again goes to the back of that list.
 */
#include "host/services/Camera.h"

#include <algorithm>
#include <vector>

#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(host::Camera) {
    using C = host::Camera;
    t.Field("fieldOfView", &C::fieldOfView);
    t.Field("nearClipPlane", &C::nearClipPlane);
    t.Field("farClipPlane", &C::farClipPlane);
    t.Field("depth", &C::depth);
}

namespace host {

namespace {
/// The enabled cameras of the engine, in the order they were enabled.
struct CameraList : Service {
    // Plain pointers, not owned: a camera must leave through OnDisable before it is destroyed, or
    // main() would read a dead object.
    std::vector<Camera*> cameras;
};
}  // namespace

void Camera::OnEnable() {
    auto& list = Engine::Current().GetService<CameraList>().cameras;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
    std::erase(Engine::Current().GetService<CameraList>().cameras, this);
}

Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    CameraList* list = Engine::Current().FindService<CameraList>();
    if (!list) return nullptr;
    for (Camera* c : list->cameras)
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

}  // namespace host

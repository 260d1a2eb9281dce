#pragma once
// What both halves of the autoplay bot read of the game world (app/Autoplayer*.cpp).
#include "host/core/GameObject.h"
#include "host/core/Transform.h"
#include "host/math/Vector.h"
#include "host/physics/Collider.h"
#include "host/services/Camera.h"
#include "player/PlayerController.h"

namespace autoplay {

/// Where the view ray should rest on the object: the middle of its collider.
inline host::Vector3 AimPoint(host::GameObject& go) {
    if (auto* c = go.GetComponent<host::Collider>()) return c->bounds().center;
    return go.transform()->position() + host::Vector3(0, 1.2f, 0);
}

inline host::Vector3 Flat(host::Vector3 v) {
    return host::Vector3(v.x, 0, v.z);
}

inline PlayerController* Controller() {
    return PlayerController::OfPlayer();
}

/// The player's view (the main camera).
inline host::Transform* Head() {
    host::Camera* cam = host::Camera::main();
    return cam ? cam->transform() : nullptr;
}

}  // namespace autoplay

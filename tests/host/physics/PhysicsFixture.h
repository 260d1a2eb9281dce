/*
 * Builds the scene objects the physics tests share: one call creates a game object, places it,
 * adds a collider and returns that collider. Tests reach the object and its transform through the
 * returned pointer, and so add bodies, layers or probes afterwards.
 */
#pragma once
// Scene building helpers for the physics tests.
#include <string>

#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/CharacterController.h"
#include "host/physics/Physics.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace physics_test {

class PhysicsTest : public testing_support::EngineTest {
protected:
    host::PhysicsWorld& world() { return engine.GetService<host::PhysicsWorld>(); }

    // `size` holds full edge lengths, not halves: {2, 2, 2} placed at z = 5 has its near face at z
    // = 4.
    host::BoxCollider* Box(const std::string& name, host::Vector3 pos, host::Vector3 size,
                           bool trigger = false) {
        host::GameObject* go = host::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<host::BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return c;
    }
    host::SphereCollider* Sphere(const std::string& name, host::Vector3 pos, float radius,
                                 bool trigger = false) {
        host::GameObject* go = host::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<host::SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return c;
    }
};

}  // namespace physics_test

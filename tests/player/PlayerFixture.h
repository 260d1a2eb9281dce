#pragma once
// A player on open ground built from code: agent (the object stands 2 units
// above the mesh), view ray origin 2.5 units up, neck transforms and a main camera.
// The mode flags are set before the controller's start-up, as the game master does.
#include <functional>

#include "host/core/Core.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/physics/BoxCollider.h"
#include "host/services/Camera.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "support/EngineFixture.h"

namespace player_test {

struct Mode {
    bool hardRemoteC, remoteControll, virtualControl;
};
inline constexpr Mode kTouch{true, true, true};
inline constexpr Mode kGaze{false, false, false};
inline constexpr Mode kHeadsetController{false, true, false};
inline constexpr Mode kController{true, true, false};

class PlayerTest : public testing_support::EngineTest {
protected:
    host::GameObject* player = nullptr;
    PlayerController* pc = nullptr;
    host::NavMeshAgent* agent = nullptr;
    PlayerHealth* health = nullptr;
    host::Transform* neckX = nullptr;
    host::Transform* neckY = nullptr;
    host::Transform* head = nullptr;

    /// A box collider that the navigation mesh walks on or around.
    host::GameObject* Box(const char* name, host::Vector3 center, host::Vector3 size) {
        host::GameObject* go = host::GameObject::Create(name);
        go->SetNavigationStatic(true);
        go->transform()->SetPosition(center);
        go->AddComponent<host::BoxCollider>()->SetSize(size);
        return go;
    }
    host::Transform* Child(const char* name, host::Transform* parent) {
        host::GameObject* go = host::GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        return go->transform();
    }

    /// Ground 40 x 40 with its top at y = 0, then the player; `setup` runs before start-up.
    void MakePlayer(Mode mode, const std::function<void()>& setup = {}) {
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        engine.BeginBatch();
        player = host::GameObject::Create("Player");
        player->SetTag("Player");
        player->transform()->SetPosition({0, 2, 0});
        agent = player->AddComponent<host::NavMeshAgent>();
        agent->baseOffset = 2;
        health = player->AddComponent<PlayerHealth>();
        pc = player->AddComponent<PlayerController>();
        pc->offset = {0, 0.5f, 0};
        pc->walkSpeed = host::AnimationCurve::Linear(0, 1, 60, 3);
        pc->walkSpeedVirtController = host::AnimationCurve::Linear(0, 0, 1, 4);
        neckX = Child("NeckX", player->transform());
        neckX->SetLocalPosition({0, 0.5f, 0});
        neckY = Child("NeckY", neckX);
        head = Child("Cam", Child("Head", neckY));
        head->gameObject()->SetTag("MainCamera");
        head->gameObject()->AddComponent<host::Camera>();
        pc->neckX = neckX;
        pc->neckY = neckY;
        pc->hardRemoteC = mode.hardRemoteC;
        pc->remoteControll = mode.remoteControll;
        pc->virtualControl = mode.virtualControl;
        if (setup) setup();
        engine.EndBatch();
    }
    /// The head looks `pitch` degrees down (negative: up) and `yaw` to the right.
    void Look(float pitch, float yaw = 0) { head->SetLocalEulerAngles({pitch, yaw, 0}); }
};

}  // namespace player_test

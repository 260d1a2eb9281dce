#pragma once
// A small level for the enemy's and the sight's tests: a flat walkable floor, the
// player (sight sphere, health, sight, the view object four first-children down,
// camera 1.6 above his feet) and the enemy (capsule standing on the floor, sound,
// handler, teleport loop), with the registries filled as a level start does.
#include <gtest/gtest.h>

#include "enemy/Voziruv.h"
#include "enemy/VoziruvHandler.h"
#include "enemy/VoziruvSearchHandler.h"
#include "flow/Game.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/Core.h"
#include "host/navigation/NavigationService.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/Physics.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"
#include "host/services/Random.h"
#include "player/PlayerHealth.h"
#include "player/PlayerSight.h"
#include "support/EngineFixture.h"

namespace enemy_testing {

class EnemyWorld : public testing_support::EngineTest {
protected:
    static constexpr float kSightRadius = 20;
    static constexpr float kFloorHalf = 60;

    host::GameObject* player = nullptr;
    host::Transform* cam = nullptr;
    PlayerSight* sight = nullptr;
    PlayerHealth* health = nullptr;
    host::GameObject* enemy = nullptr;
    VoziruvHandler* handler = nullptr;
    VoziruvSearchHandler* search = nullptr;
    host::AudioSource* sound = nullptr;

    void SetUp() override {
        Voziruv::ResetForNewRun();
        host::Random::InitState(7);
        host::NavigationService::Get().SetCacheDirectory("");
        MakeFloor();
        MakePlayer();
        MakeEnemy();
        Game::player = player->transform();
        Game::voziruv = enemy->transform();
        sight->SetSight(true);
    }
    void TearDown() override { Voziruv::ResetForNewRun(); }

    void MakeFloor() {
        host::GameObject* floor = host::GameObject::Create("Floor");
        floor->SetNavigationStatic(true);
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<host::BoxCollider>()->SetSize({2 * kFloorHalf, 1, 2 * kFloorHalf});
        ASSERT_TRUE(host::NavigationService::Get().Rebuild());
    }
    void MakePlayer() {
        player = host::GameObject::Create("Player");
        player->SetTag("Player");
        host::Transform* t = player->transform();
        for (const char* n : {"NeckX", "NeckY", "Head", "Cam"}) {
            host::GameObject* c = engine.CreateObject(n, t);
            t = c->transform();
        }
        t->parent()->parent()->parent()->SetLocalPosition({0, 1.6f, 0});
        cam = t;
        auto* sphere = player->AddComponent<host::SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(kSightRadius);
        player->AddComponent<host::Rigidbody>();
        health = player->AddComponent<PlayerHealth>();
        sight = player->AddComponent<PlayerSight>();
    }
    void MakeEnemy(host::Vector3 at = {0, 0, 40}) {
        enemy = host::GameObject::Create("Voziruv");
        enemy->SetTag("Voziruvman");
        enemy->transform()->SetPosition(at);
        auto* capsule = enemy->AddComponent<host::CapsuleCollider>();
        capsule->SetCenter({0, 1, 0});
        sound = enemy->AddComponent<host::AudioSource>();
        sound->SetClip(host::AudioClip::Create("sounds/test_enemy.json", "enemy", 30));
        handler = enemy->AddComponent<VoziruvHandler>();
        search = enemy->AddComponent<VoziruvSearchHandler>();
    }

    /// Turns the camera to look at `point` (yaw on the neck, pitch on the camera is not
    /// needed for the flat tests: the whole chain turns as one).
    void LookAt(host::Vector3 point) { cam->LookAt(point); }
    void PlaceEnemy(host::Vector3 at) {
        enemy->transform()->SetPosition(at);
        host::Physics::SyncTransforms();
    }
    float SightAngleOf(host::Vector3 point) const {
        return host::Vector3::Angle(point - cam->position(), cam->forward());
    }
};

}  // namespace enemy_testing

#pragma once
// A player (body capsule and sight sphere, both tagged "Player", on a kinematic
// body), a game master and a level handler, and trigger boxes to walk into.
#include <filesystem>
#include <string>

#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameMasterScript.h"
#include "host/core/Core.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/Physics.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"
#include "host/storage/Storage.h"
#include "support/EngineFixture.h"

namespace small_trigger_testing {

class SmallTriggerWorld : public testing_support::EngineTest {
protected:
    host::GameObject* player = nullptr;
    host::SphereCollider* sightSphere = nullptr;
    GameMasterScript* master = nullptr;
    GameHandler* level = nullptr;
    std::string dataDir;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = (std::filesystem::temp_directory_path() /
                   ("dunmoor-small-" + std::to_string(::getpid()) + "-" + info->name()))
                      .string();
        std::filesystem::remove_all(dataDir);
        host::Storage::SetDataFolder(dataDir);
        player = host::GameObject::Create("Player");
        player->SetTag("Player");
        player->transform()->SetPosition({0, 0, -20});
        auto* body = player->AddComponent<host::CapsuleCollider>();
        body->SetCenter({0, 0.9f, 0});
        body->SetRadius(0.4f);
        body->SetHeight(1.8f);
        player->AddComponent<host::Rigidbody>()->SetIsKinematic(true);
        // The sight sphere reaches far ahead of the body: it must not count as the player.
        sightSphere = player->AddComponent<host::SphereCollider>();
        sightSphere->SetIsTrigger(true);
        sightSphere->SetRadius(6);
        Game::player = player->transform();
        host::GameObject* gm = host::GameObject::Create("GameMaster");
        gm->SetTag("Gamemaster");
        master = gm->AddComponent<GameMasterScript>();
        host::GameObject* h = host::GameObject::Create("LevelHandler");
        h->SetTag("Gamehandler");
        level = h->AddComponent<GameHandler>();
        Step();
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    /// A 2 x 2 x 2 trigger box standing on the ground at `at`.
    host::GameObject* Zone(const std::string& name, host::Vector3 at) {
        host::GameObject* go = host::GameObject::Create(name);
        go->transform()->SetPosition(at + host::Vector3{0, 1, 0});
        auto* box = go->AddComponent<host::BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetIsTrigger(true);
        return go;
    }
    void MovePlayer(host::Vector3 to, int frames = 3) {
        player->transform()->SetPosition(to);
        host::Physics::SyncTransforms();
        Step(frames);
    }
};

}  // namespace small_trigger_testing

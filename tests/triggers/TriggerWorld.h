#pragma once
// A small level for the triggers' tests: the enemy's world (floor, player with
// sight sphere and camera, enemy) plus the player's body, a game master with a
// data folder of its own and a level handler, as a chapter start leaves them.
#include <filesystem>
#include <string>

#include "enemy/EnemyWorld.h"
#include "flow/GameHandler.h"
#include "flow/GameMasterScript.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/storage/Storage.h"
#include "triggers/TriggerScript.h"

namespace trigger_testing {

class TriggerWorld : public enemy_testing::EnemyWorld {
protected:
    GameMasterScript* master = nullptr;
    GameHandler* level = nullptr;
    host::CapsuleCollider* body = nullptr;
    std::string dataDir;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = (std::filesystem::temp_directory_path() /
                   ("dunmoor-trig-" + std::to_string(::getpid()) + "-" + info->name()))
                      .string();
        std::filesystem::remove_all(dataDir);
        host::Storage::SetDataFolder(dataDir);
        EnemyWorld::SetUp();
        body = player->AddComponent<host::CapsuleCollider>();
        body->SetCenter({0, 0.9f, 0});
        body->SetRadius(0.4f);
        body->SetHeight(1.8f);
        host::GameObject* gm = host::GameObject::Create("GameMaster");
        gm->SetTag("Gamemaster");
        master = gm->AddComponent<GameMasterScript>();
        MakeLevelHandler();
    }
    void TearDown() override {
        EnemyWorld::TearDown();
        std::filesystem::remove_all(dataDir);
    }

    void MakeLevelHandler() {
        host::GameObject* h = host::GameObject::Create("LevelHandler");
        h->SetTag("Gamehandler");
        level = h->AddComponent<GameHandler>();
    }

    /// A trigger volume (a 2 x 2 x 2 box) standing on the floor at `at`.
    TriggerScript* MakeTrigger(const std::string& name, host::Vector3 at, TriggerType type,
                               TriggerEffect effect) {
        host::GameObject* go = host::GameObject::Create(name);
        go->transform()->SetPosition(at + host::Vector3{0, 1, 0});
        auto* box = go->AddComponent<host::BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetIsTrigger(true);
        auto* trigger = go->AddComponent<TriggerScript>();
        trigger->triggerType = type;
        trigger->triggerEffect = effect;
        return trigger;
    }
    /// Replaces the bound action (after the trigger's start) by one that counts its runs.
    static void CountRuns(TriggerScript* trigger, int& runs, bool done = true) {
        trigger->triggerMultiDelegate = [&runs, done] {
            ++runs;
            return done;
        };
    }
    void MovePlayer(host::Vector3 to, int frames = 1) {
        player->transform()->SetPosition(to);
        host::Physics::SyncTransforms();
        Step(frames);
    }
    static bool HasCollider(TriggerScript* trigger) {
        return trigger->GetComponent<host::Collider>() != nullptr;
    }
};

}  // namespace trigger_testing

#pragma once
// Worlds for the navigation tests, built from code: navigation-static boxes,
// agents and obstacles, on a fresh engine with the mesh cache turned off.
#include "host/core/Core.h"
#include "host/navigation/NavMesh.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/navigation/NavMeshObstacle.h"
#include "host/navigation/NavigationService.h"
#include "host/physics/BoxCollider.h"
#include "support/EngineFixture.h"

namespace nav_test {

using namespace host;

/// A navigation-static box collider of `size` centred on `center`.
inline GameObject* StaticBox(std::string name, Vector3 center, Vector3 size) {
    GameObject* go = GameObject::Create(std::move(name));
    go->transform()->SetPosition(center);
    go->AddComponent<BoxCollider>()->SetSize(size);
    go->SetNavigationStatic(true);
    return go;
}

/// Flat ground of `width` x `depth` whose walkable top is at y = 0.
inline GameObject* Ground(float width = 20, float depth = 20) {
    return StaticBox("Ground", {0, -0.5f, 0}, {width, 1, depth});
}

/// Two rooms split by a wall at x = 0, joined by a 1.6 wide doorway around z = 0.
inline void TwoRooms() {
    Ground();
    StaticBox("WallSouth", {0, 1.5f, -5.4f}, {0.4f, 3, 9.2f});
    StaticBox("WallNorth", {0, 1.5f, 5.4f}, {0.4f, 3, 9.2f});
}

inline NavMeshAgent* Agent(Vector3 at) {
    GameObject* go = GameObject::Create("Agent");
    go->transform()->SetPosition(at);
    return go->AddComponent<NavMeshAgent>();
}

inline float PathLength(const NavMeshPath& p) {
    float len = 0;
    for (size_t i = 1; i < p.corners.size(); ++i)
        len += Vector3::Distance(p.corners[i - 1], p.corners[i]);
    return len;
}

class NavTest : public testing_support::EngineTest {
protected:
    void SetUp() override { NavigationService::Get().SetCacheDirectory(""); }
    NavigationService& nav() { return NavigationService::Get(); }
    /// Steps frames until `done` holds or `seconds` of game time have passed.
    template <class Pred>
    bool StepUntil(Pred done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
};

}  // namespace nav_test

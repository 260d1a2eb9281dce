// Where the loading pictures are taken from: a save point's own "View", else a place
// on the navigation mesh in front of it (or round it) from where it can be seen.
#include <cmath>

#include "app/screens/Screens.h"
#include "host/core/Core.h"
#include "host/navigation/NavMesh.h"
#include "host/navigation/NavigationService.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/Physics.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

class ScreensTest : public testing_support::EngineTest {
protected:
    // Walkable boxes are marked navigation static, which is the default and holds for the wall
    // too. The mesh does not follow later changes by itself, so a test calls Rebuild after placing
    // its boxes.
    GameObject* Box(const std::string& name, Vector3 at, Vector3 size, bool walkable = true) {
        GameObject* go = GameObject::Create(name);
        go->SetNavigationStatic(walkable);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    void SetUp() override {
        NavigationService::Get().SetCacheDirectory("");
        // Centred at y = -0.5 and 1 m thick, so the top of the floor lies at y = 0.
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        // The save point, a post of 1 x 2 x 0.4 m facing -Z.
        savePoint = Box("Clock", {0, 1, 0}, {1, 2, 0.4f}, false);
    }
    // Casts from the eye towards the save point's centre, with 1 m to spare, and accepts only the
    // save point as the hit. A wall in between is hit instead and gives false.
    bool Seen(const screens::Shot& s) {
        const Vector3 d = savePoint->transform()->position() - s.eye;
        RaycastHit hit;
        return Physics::Raycast(s.eye, d, hit, d.magnitude() + 1) &&
               hit.collider->gameObject() == savePoint;
    }
    // The search radius of 3 m is larger than the eye height, so the floor is within reach. With
    // no mesh near, the result is -1, which fails the 1.6 m comparison.
    float FloorBelow(const screens::Shot& s) {
        NavMeshHit hit;
        return NavMesh::SamplePosition(s.eye, hit, 3, NavMesh::AllAreas) ? s.eye.y - hit.position.y
                                                                         : -1;
    }
    GameObject* savePoint = nullptr;
};

TEST_F(ScreensTest, SeesTheSavePointFromItsFrontOrRoundAWallAtEyeHeight) {
    struct Case {
        const char* what;
        bool wallInFront;
    };
    for (const Case c : {Case{"open floor", false}, Case{"a wall in front", true}}) {
        // The wall fills z from -1.4 to -1.0, x from -3 to 3 and y from 0 to 3. It blocks the
        // straight view from in front and rises well above an eye at 1.6 m, so the place must be
        // found round it.
        GameObject* wall = c.wallInFront ? Box("Wall", {0, 1.5f, -1.2f}, {6, 3, 0.4f}) : nullptr;
        ASSERT_TRUE(NavigationService::Get().Rebuild());
        screens::Shot shot;
        screens::PlaceAtSavePoint(*savePoint->transform(), shot);
        const Vector3 off = shot.eye - savePoint->transform()->position();
        EXPECT_TRUE(Seen(shot)) << c.what;
        EXPECT_NEAR(FloorBelow(shot), 1.6f, 0.15f) << c.what << ": eye height on the mesh";
        // Only the distance along the floor counts; the height difference between the eye and the
        // save point's centre is left out.
        const float away = std::sqrt(off.x * off.x + off.z * off.z);
        EXPECT_GT(away, 1.2f) << c.what;
        EXPECT_LT(away, 3.5f) << c.what;
        if (!c.wallInFront) {
            EXPECT_LT(off.z, -2.5f) << "straight in front, on its -Z side";
        }
        // It looks at the save point.
        const Vector3 look = shot.rotation * Vector3(0, 0, 1);
        // A dot product of 0.99 allows about 8 degrees between the view direction and the line to
        // the save point's centre.
        EXPECT_GT(Vector3::Dot(look, (off * -1.0f).normalized()), 0.99f) << c.what;
        if (wall) {
            Object::Destroy(wall);
            Step();
        }
    }
}

TEST_F(ScreensTest, AViewChildGivesThePlaceAndTurnOfTheCamera) {
    GameObject* view = engine.CreateObject("View", savePoint->transform());
    // This is a world position: under a parent at y = 1 the local height is 0.7, yet the shot must
    // report 1.7. The test builds no mesh, so the place comes from the child alone.
    view->transform()->SetPosition({2, 1.7f, -4});
    view->transform()->SetRotation(Quaternion::Euler(10, 30, 0));
    screens::Shot shot;
    screens::PlaceAtSavePoint(*savePoint->transform(), shot);
    EXPECT_NEAR((shot.eye - Vector3(2, 1.7f, -4)).magnitude(), 0, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(shot.rotation, Quaternion::Euler(10, 30, 0)), 0, 0.01f);
}

}  // namespace

/*
 * Checks that an obstacle in a doorway shuts and frees it while the mesh is in use. Each test lays
 * out the two rooms, adds a door, calls Rebuild once per layout, and from then on only enables,
 * deactivates or moves the door. The effect is read either from a path query between the rooms or
 * from where an agent ends up walking.
 */
#include "NavWorld.h"

using namespace nav_test;

namespace {

class NavMeshObstacleTest : public NavTest {
protected:
    /// A door leaf standing in the doorway of TwoRooms, its obstacle as given.
    NavMeshObstacle* Door(bool carving, bool closed) {
        GameObject* door = GameObject::Create("Door");
        door->transform()->SetPosition({0, 1, 0});
        door->AddComponent<BoxCollider>()->SetSize({1.4f, 2, 0.1f});  // not navigation-static
        door->transform()->SetEulerAngles({0, 90, 0});                // spans the doorway in z
        auto* o = door->AddComponent<NavMeshObstacle>();
        o->SetCarving(carving);
        // The size is in the door's own axes. Turned by 90 degrees about y, the 1.6 lies along z
        // and fills the gap from -0.8 to 0.8 between the walls, while the 0.2 is the thickness
        // along x.
        o->SetSize({1.6f, 2, 0.2f});
        o->SetEnabled(closed);
        return o;
    }
    // Asks for a way from the west room to the east one and folds a failed query into PathInvalid,
    // so callers compare a single status. A shut door is expected to give PathPartial, not a
    // failure.
    static NavMeshPathStatus Through() {
        NavMeshPath path;
        if (!NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path))
            return NavMeshPathStatus::PathInvalid;
        return path.status;
    }
};

TEST_F(NavMeshObstacleTest, ClosedDoorShutsTheDoorwayAndOpeningItFreesIt) {
    for (bool carving : {true, false})
        for (bool closedAtLoad : {true, false}) {
            SCOPED_TRACE(testing::Message() << "carving " << carving << " closed " << closedAtLoad);
            TwoRooms();
            NavMeshObstacle* door = Door(carving, closedAtLoad);
            ASSERT_TRUE(nav().Rebuild());
            // Starts with the state the mesh was built in, flips it and flips it back, so a door
            // built open must also be able to shut and the reverse. Neither a Rebuild nor a Step
            // comes between a switch and its queries.
            for (bool closed : {closedAtLoad, !closedAtLoad, closedAtLoad}) {
                door->SetEnabled(closed);
                EXPECT_EQ(closed ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete,
                          Through());
                NavMeshHit hit;
                ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 3.0f));
                EXPECT_EQ(closed, std::fabs(hit.position.x) > 0.4f) << "a shut doorway is no mesh";
            }
            // The component's enabled flag is back at closedAtLoad here, so in the closed runs it
            // is the inactive object alone that opens the way.
            door->gameObject()->SetActive(false);
            EXPECT_EQ(NavMeshPathStatus::PathComplete, Through()) << "an inactive door is open";
            // Clears the scene and lets a frame pass before the next combination builds its own
            // rooms.
            for (auto& o : engine.objects()) Object::Destroy(o.get());
            Step();
        }
}

TEST_F(NavMeshObstacleTest, CarvedDoorShutsOnlyItsDoorway) {
    TwoRooms();
    StaticBox("WallEast", {6, 1.5f, 0}, {0.4f, 3, 8});  // a second way round, far off
    Door(true, true);
    ASSERT_TRUE(nav().Rebuild());
    NavMeshPath path;
    // The goal lies 1 m short of the door, so the straight way is 4 m. If carving took away more
    // than the doorway, the path would turn out partial or have the wrong length.
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {-1, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(NavMeshPathStatus::PathComplete, path.status);
    EXPECT_NEAR(4.0f, PathLength(path), 0.7f) << "the room up to the door stays walkable";
}

TEST_F(NavMeshObstacleTest, AgentWaitsAtAClosedDoorAndGoesOnWhenItOpens) {
    TwoRooms();
    NavMeshObstacle* door = Door(true, true);
    NavMeshAgent* a = Agent({-5, 0, 0});
    ASSERT_TRUE(nav().Rebuild());
    // The call succeeds although the goal is out of reach; the agent walks as far as the mesh
    // allows and must then stand still, not keep pushing.
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));
    StepSeconds(5);
    EXPECT_LT(a->transform()->position().x, -0.2f);
    EXPECT_NEAR(0.0f, a->velocity().magnitude(), 1e-3f);

    door->SetEnabled(false);
    a->SetDestination({5, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return a->transform()->position().x > 4.9f; }, 8));
}

TEST_F(NavMeshObstacleTest, DoorClosingOnAWalkingAgentTurnsItBack) {
    TwoRooms();
    NavMeshObstacle* door = Door(true, false);
    NavMeshAgent* a = Agent({-5, 0, 0});
    ASSERT_TRUE(nav().Rebuild());
    a->SetDestination({5, 0, 0});
    // The agent has 5 m to the doorway, so after half a second it is still in the west room when
    // the door shuts. The destination is not set again: the agent has to notice the change on its
    // own.
    StepSeconds(0.5);
    door->SetEnabled(true);
    StepSeconds(5);
    EXPECT_LT(a->transform()->position().x, -0.2f);
}

TEST_F(NavMeshObstacleTest, MovedObstacleShutsWhereItIsNow) {
    TwoRooms();
    NavMeshObstacle* door = Door(true, true);
    ASSERT_TRUE(nav().Rebuild());
    EXPECT_EQ(NavMeshPathStatus::PathPartial, Through());
    door->transform()->SetPosition({-6, 1, 6});  // swung well clear of the doorway
    // A moved transform is given one step to reach the mesh before the query, whereas the first
    // test queries right after SetEnabled.
    Step();
    EXPECT_EQ(NavMeshPathStatus::PathComplete, Through());
    door->transform()->SetPosition({0, 1, 0});
    Step();
    EXPECT_EQ(NavMeshPathStatus::PathPartial, Through());
}

}  // namespace

// A scripted player walks across a chapter to a goal (in Chapter3 up the path from the
// start to the crossroads, in Chapter4 through the door of the hall), in each input mode that the
// game master picks from its VR and controller flags.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "flow/GameMasterScript.h"
#include "host/input/InputFeed.h"
#include "host/services/Camera.h"
#include "player/PlayerController.h"
#include "support/GameFixture.h"

namespace {

using host::InputFeed;
using host::TouchPhase;
using host::Vector2;
using host::Vector3;

struct ModeCase {
    const char* name;
    bool virtualReality, controllerSupport;
    // What the game master sets.
    bool hardRemoteC, remoteControll, virtualControl;
};

struct Walk {
    const char* scene;
    Vector3 goal;
};

class WalkingScenario : public testing_support::GameTest,
                        public ::testing::WithParamInterface<std::tuple<ModeCase, Walk>> {
protected:
    Vector3 goal;
    static constexpr float kReach = 1.5f;
    static constexpr Vector2 kLeftFinger{400, 400};
    static constexpr Vector2 kRightFinger{1500, 400};

    PlayerController* pc = nullptr;
    host::Transform* player = nullptr;

    /// Yaw (degrees, -180..180) from where the view points to where the goal lies.
    float YawError() const {
        const Vector3 to = goal - player->position();  // the goal lies on the ground
        const float want = std::atan2(to.x, to.z) * 180 / 3.14159265f;
        float have = host::Camera::main()->transform()->eulerAngles().y;
        float e = want - have;
        while (e > 180) e -= 360;
        while (e < -180) e += 360;
        return e;
    }
    float GoalDistance() const {
        Vector3 d = goal - player->position();
        d.y = 0;
        return d.magnitude();
    }

    /// One frame of the pilot: turn toward the goal, walk while roughly facing it.
    void Pilot(const ModeCase& m) {
        const float err = YawError();
        const float turn = std::clamp(err / 20, -1.0f, 1.0f);
        const float ahead = std::abs(err) < 20 ? 1.0f : 0.0f;
        if (m.virtualControl) {
            InputFeed::Touch(0, TouchPhase::Moved, kLeftFinger + Vector2(0, 108 * ahead));
            InputFeed::Touch(1, TouchPhase::Moved, kRightFinger + Vector2(108 * turn, 0));
        } else if (m.remoteControll) {
            InputFeed::Axis("hori2", turn);
            InputFeed::Axis("verti1", ahead);
        } else {
            // Gaze: the head turns to the goal and looks 30 degrees down.
            const float localYaw =
                host::Camera::main()->transform()->eulerAngles().y - pc->neckX->eulerAngles().y;
            InputFeed::HeadPose(localYaw + err, 30, 0);
        }
    }
};

TEST_P(WalkingScenario, PlayerReachesTheGoal) {
    const auto& [m, walk] = GetParam();
    goal = walk.goal;
    Load("MainMenu");
    GameMasterScript* master = GameMasterScript::control;
    ASSERT_NE(master, nullptr);
    master->SetVirtualReality(m.virtualReality);
    master->controllerSupport = m.controllerSupport;
    Load(walk.scene);
    pc = PlayerController::OfPlayer();
    ASSERT_NE(pc, nullptr);
    player = pc->transform();
    EXPECT_EQ(pc->hardRemoteC, m.hardRemoteC);
    EXPECT_EQ(pc->remoteControll, m.remoteControll);
    EXPECT_EQ(pc->virtualControl, m.virtualControl);
    ASSERT_NE(pc->virtController, nullptr);
    EXPECT_EQ(pc->virtController->activeSelf(), m.virtualControl);
    Step(5);  // the level settles into its normal state

    if (m.virtualControl) {
        InputFeed::Touch(0, TouchPhase::Began, kLeftFinger);
        InputFeed::Touch(1, TouchPhase::Began, kRightFinger);
        Step();
    }
    const Vector3 start = player->position();
    int frames = 0;
    for (; frames < 60 * 30 && GoalDistance() > kReach; ++frames) {
        Pilot(m);
        Step();
    }
    EXPECT_LE(GoalDistance(), kReach)
        << m.name << " in " << walk.scene << ": stopped at " << player->position().x << ", "
        << player->position().z << " after " << frames << " frames";
    EXPECT_GT((player->position() - start).magnitude(), 8.0f);
    // The player stays on the ground, at the agent's height above the mesh.
    EXPECT_NEAR(player->position().y, 2, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, WalkingScenario,
    ::testing::Combine(
        ::testing::Values(ModeCase{"TouchSticks", false, false, true, true, true},
                          ModeCase{"HeadsetGaze", true, false, false, false, false},
                          ModeCase{"Controller", false, true, true, true, false},
                          ModeCase{"HeadsetController", true, true, false, true, false}),
        ::testing::Values(Walk{"Chapter3", {0, 0, -26}}, Walk{"Chapter4", {0, 0, 5}})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).scene;
    });

}  // namespace

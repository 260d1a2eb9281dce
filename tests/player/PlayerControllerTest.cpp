// The player controller: gaze walking, stick and axis walking, look, view ray and
// icons, film grain, flicker, advert lock and start-up per input mode.
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>

#include "host/animation/Animator.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/input/InputFeed.h"
#include "host/storage/PlayerPrefs.h"
#include "host/storage/Storage.h"
#include "host/ui/Image.h"
#include "interaction/Interaction.h"
#include "player/PlayerFixture.h"
#include "studio/input/FollowableJoystick.h"
#include "studio/input/InputDampening.h"
#include "studio/input/InputManager.h"

// isInteracting is read through this struct alone, so a change to that flag has to be followed
// here and nowhere else in the tests.
struct PlayerControllerProbe {
    static bool Interacting(const PlayerController& p) { return p.isInteracting; }
};

namespace player_test {
namespace {

using host::Vector3;
using Kestrune::InputSystem::FollowableJoystick;
using Kestrune::InputSystem::InputDampening;
using Kestrune::InputSystem::InputManager;

// Turns degrees into the radians that std::cos takes.
constexpr float kDeg = 3.14159265f / 180;

// Checks each axis on its own, so one failure still reports the other two, and a point may be off
// by tol on every axis at once.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// --- gaze walking ------------------------------------------------------------------

struct GazeCase {
    const char* name;
    // Degrees below the horizon; negative looks up.
    float pitch;
    float wallAt;  ///< z of a wall's face in front of the player; 0 for none
    // When false, target goes unread: the test then wants a zero target and no path.
    bool walks;
    Vector3 target;
};

class GazeTest : public PlayerTest, public ::testing::WithParamInterface<GazeCase> {};

// The view ray starts 2.5 units up. At 3 degrees it would need almost 48 units to reach the
// ground, more than the ground is long, so FarWall, with its face at z = 15, gives shallow and
// level looks something to hit.
TEST_P(GazeTest, LookingDownWalksAheadOnTheGround) {
    const GazeCase& c = GetParam();
    MakePlayer(kGaze);
    Box("FarWall", {0, 2, 15.5f}, {40, 4, 1});
    // The box is 1 deep, so its centre goes half a unit behind the face: wallAt 1.5 puts the
    // centre at 2 and the near face at 1.5.
    if (c.wallAt > 0) Box("Wall", {0, 2, c.wallAt + 0.5f}, {40, 4, 1});
    Look(c.pitch);
    Step();
    if (c.walks) {
        ExpectNear(pc->Target(), c.target);
    } else {
        // The player is new and has taken one step, so a zero target means that no walk was ever
        // ordered.
        EXPECT_EQ(pc->Target(), Vector3::zero());
        EXPECT_FALSE(agent->hasPath());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GazeTest,
    ::testing::Values(
        // 30 down from 2.5 units up meets the ground 5 units away: one 2-unit step.
        GazeCase{"OpenGround30", 30, 0, true, {0, 0, 2 * std::cos(30 * kDeg)}},
        GazeCase{"Shallow3", 3, 0, true, {0, 0, 2 * std::cos(3 * kDeg)}},
        GazeCase{"Steep59", 59, 0, true, {0, 0, 2 * std::cos(59 * kDeg)}},
        GazeCase{"ExactlyTwo", 2, 0, false, {}}, GazeCase{"ExactlySixty", 60, 0, false, {}},
        GazeCase{"Steeper", 75, 0, false, {}}, GazeCase{"LookingUp", -20, 0, false, {}},
        GazeCase{"LevelAtWall", 0, 0, false, {}},
        // A wall nearer than minHit stops gaze walking.
        GazeCase{"WallTooNear", 30, 1, false, {}},
        // Between minHit and maxHit the step ends one unit short of the wall.
        GazeCase{"WallNear", 10, 1.5f, true, {0, 0, 1.5f - std::cos(10 * kDeg)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, GazeWalkingMovesThePlayerAtTheCurveSpeed) {
    MakePlayer(kGaze);
    Look(30);
    Step();
    EXPECT_NEAR(agent->speed, 2, 1e-3f);  // walkSpeed runs 1 at 0 to 3 at 60 degrees
    StepSeconds(2);
    EXPECT_GT(player->transform()->position().z, 1.0f);
    // The agent walks on the mesh at y = 0, and baseOffset holds the object 2 above it.
    EXPECT_NEAR(player->transform()->position().y, 2, 0.2f);
    EXPECT_NEAR(agent->acceleration, 8, 0);  // gaze walking eases in
}

// --- stick and axis walking ----------------------------------------------------------

TEST_F(PlayerTest, ControllerAxesWalkAlongTheHead) {
    struct Case {
        const char* name;
        float hori, verti, yaw;
        // Expected from a player at the origin: the target lies one unit away however far the
        // stick is pushed, and only the speed shows the deflection.
        Vector3 target;
        float speed;
    };
    MakePlayer(kController);
    Step();
    // Speed is 1.9 times the larger axis, not the length of the stick vector: Diagonal expects 0.6
    // x 1.9 = 1.14, where the length of 0.85 would give 1.61. ForwardTurned pushes forward with
    // the neck turned 90 degrees right, so the target lies along x.
    for (const Case& c :
         {Case{"Forward", 0, 1, 0, {0, 0, 1}, 1.9f},
          Case{"HalfBack", 0, -0.5f, 0, {0, 0, -1}, 0.95f},
          Case{"Left", -1, 0, 0, {-1, 0, 0}, 1.9f},
          Case{"ForwardTurned", 0, 0.8f, 90, {1, 0, 0}, 0.8f * 1.9f},
          Case{"Diagonal", 0.6f, 0.6f, 0, {std::sqrt(0.5f), 0, std::sqrt(0.5f)}, 0.6f * 1.9f}}) {
        // The step of the case before may have moved the player, and the targets are written for a
        // start at the origin. The agent goes to mesh height, the object 2 units above it.
        agent->Warp({0, 0, 0});
        player->transform()->SetPosition({0, 2, 0});
        neckX->SetLocalEulerAngles({0, c.yaw, 0});
        host::InputFeed::Axis("hori1", c.hori);
        host::InputFeed::Axis("verti1", c.verti);
        Step();
        ExpectNear(pc->Target(), c.target);
        EXPECT_NEAR(agent->speed, c.speed, 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(pc->GetAxis(0), c.hori) << c.name;
        EXPECT_FLOAT_EQ(pc->GetAxis(1), c.verti) << c.name;
    }
}

// --- look ----------------------------------------------------------------------------

TEST_F(PlayerTest, PitchStaysWithinThirtyFiveDegreesWithoutHeadset) {
    MakePlayer(kController);
    Step();
    // A full stick turns 2.5 x 1/60 x 35 = 1.46 degrees a frame. The first pass needs 24 frames to
    // reach the limit and the second, coming from the opposite limit, 48; 90 frames leave plenty
    // during which the pitch must hold still.
    for (float input : {1.0f, -1.0f}) {
        host::InputFeed::Axis("verti2", input);
        for (int i = 0; i < 90; ++i) {
            Step();
            float p = neckY->localEulerAngles().x;
            // Euler angles are read as 0 to 360, so looking 35 up arrives as 325 and has to become
            // -35 before it is compared.
            if (p > 180) p -= 360;
            ASSERT_LE(std::abs(p), 35.001f) << i;
        }
        float p = neckY->localEulerAngles().x;
        if (p > 180) p -= 360;
        EXPECT_NEAR(p, -35 * input, 1e-3f);  // stick up looks up
    }
}

TEST_F(PlayerTest, HeadsetTakesNoPitchInput) {
    MakePlayer(kHeadsetController);
    Step();
    host::InputFeed::Axis("verti2", 1);
    host::InputFeed::Axis("hori2", 1);
    Step(30);
    // Compared exactly: with a headset the stick must leave neckY alone, not merely turn it back
    // to about zero.
    EXPECT_EQ(neckY->localRotation(), host::Quaternion::identity());
    // Yaw still turns the neck: 30 frames of 2.5 x 1/60 x 35 degrees.
    EXPECT_NEAR(neckX->localEulerAngles().y, 30 * 2.5f / 60 * 35, 1e-2f);
}

TEST_F(PlayerTest, LookSpeedUsesTheClampedFrameTime) {
    struct Case {
        double dt;
        float t;
    };
    MakePlayer(kController);
    Step();
    // 0.0111 is the lower bound: a 0.005 frame counts as 0.0111, while 0.0111 and 0.02 pass
    // unchanged in the cases below.
    EXPECT_FLOAT_EQ(pc->ClampedDeltaTime(0.005f), 0.0111f);
    host::InputFeed::Axis("hori2", 1);
    host::InputFeed::Axis("verti2", -0.5f);
    for (Case c : {Case{0.005, 0.0111f}, Case{0.0111, 0.0111f}, Case{0.02, 0.02f}}) {
        Step(1, c.dt);
        // For a 0.005 frame this is 2.5 x 0.0111 x 35 = 0.97 degrees; for 0.02 it is 1.75. Axis 3
        // gets half of that with the sign of its input kept.
        EXPECT_NEAR(pc->GetAxis(2), 2.5f * c.t * 35, 1e-5f) << c.dt;
        EXPECT_NEAR(pc->GetAxis(3), -0.5f * 2.5f * c.t * 35, 1e-5f) << c.dt;
    }
    // Only 0 to 3 name an axis; an index on either side of them reads as 0.
    EXPECT_EQ(pc->GetAxis(4), 0.0f);
    EXPECT_EQ(pc->GetAxis(-1), 0.0f);
}

// --- the view ray on interactions -------------------------------------------------------

TEST_F(PlayerTest, AimedInteractionShowsItsIcon) {
    // Compared by address, so the sprites need no content. There are seven because start-up picks
    // the mechanic icon from entries 4 to 6.
    std::array<host::Sprite, 7> sprites;
    host::Sprite own;
    host::Image* icon = nullptr;
    MakePlayer(kGaze, [&] {
        icon = host::GameObject::Create("Icon")->AddComponent<host::Image>();
        // Filled in the setup callback because start-up already rewrites entry 3 of this list.
        for (auto& s : sprites) pc->uiStateSprites.push_back(&s);
    });
    pc->uiStateImage = icon;
    // The door is centred at the height of the view ray and its near face is 3 units ahead, so a
    // level look hits it.
    host::GameObject* door = Box("Door", {0, 2.5f, 3.5f}, {1, 1, 1});
    door->SetTag("Interactable");
    auto* item = door->AddComponent<Interaction>();
    Look(0);
    Step();

    struct Case {
        const char* name;
        InteractionType type;
        bool done;
        // The object's own icon. It replaces sprites[1] only while an Animation is still to be
        // done; Blocker and Done set it too and still show sprites[2].
        host::Sprite* requireUI;
        host::Sprite* shown;
    };
    for (const Case& c :
         {Case{"Plain", InteractionType::None, false, nullptr, &sprites[2]},
          Case{"Blocker", InteractionType::Obstacles, false, &own, &sprites[2]},
          Case{"Door", InteractionType::Animation, false, nullptr, &sprites[1]},
          Case{"OwnIcon", InteractionType::Animation, false, &own, &own},
          Case{"Done", InteractionType::Animation, true, &own, &sprites[2]},
          Case{"MechanicTooEarly", InteractionType::Mechanic, false, nullptr, &sprites[1]}}) {
        item->interactType = c.type;
        item->interactDone = c.done;
        item->requireUI = c.requireUI;
        // Switched off before each case, so that finding it on proves this step did it and not the
        // one before.
        icon->SetEnabled(false);
        Step();
        EXPECT_TRUE(PlayerControllerProbe::Interacting(*pc)) << c.name;
        EXPECT_TRUE(icon->enabled()) << c.name;
        EXPECT_EQ(icon->sprite(), c.shown) << c.name;
        EXPECT_FALSE(agent->hasPath()) << c.name;
    }

    // Out of its radius the object is scenery: the icon goes.
    item->interactRadius = 2;
    // The face is 3 units away and the centre 3.5, both beyond the radius of 2. The tag and the
    // aim have not changed, so the radius alone ends the interaction.
    Step();
    EXPECT_FALSE(PlayerControllerProbe::Interacting(*pc));
    EXPECT_FALSE(icon->enabled());
}

TEST_F(PlayerTest, InteractableWithoutInteractionIsScenery) {
    MakePlayer(kGaze);
    // The box rises 0.1 above the ground from z = 2 to 3. A ray going 45 degrees down from 2.5 up
    // comes down on its top at z = 2.4.
    Box("Rock", {0, 0, 2.5f}, {2, 0.2f, 1})->SetTag("Interactable");
    Look(45);  // meets the rock's top about 2.3 units away
    Step();
    EXPECT_FALSE(PlayerControllerProbe::Interacting(*pc));
    // The tag alone does not stop gaze walking: without an Interaction component the rock is
    // walked towards like open ground.
    EXPECT_NE(pc->Target(), Vector3::zero());
}

// --- film grain and flicker ---------------------------------------------------------

host::AnimatorController* OverlayController() {
    // Built once and shared by both animators in every overlay test, so nothing may change it per
    // test. Being static, it also outlives the animators that point to it.
    static host::AnimatorController controller = [] {
        host::AnimatorController c;
        // The order matters: the loop below ties trigger i to state i + 1, so Grain leads to
        // "Grain", GrainOff to "Off" and Flicker1 to "Flicker". A new trigger needs its state at
        // the matching place.
        for (const char* trigger : {"Grain", "GrainOff", "Flicker1"})
            c.parameters.push_back({trigger, host::AnimatorParameterType::Trigger});
        c.states = {{"Idle"}, {"Grain"}, {"Off"}, {"Flicker"}};
        for (int i = 0; i < 3; ++i) {
            host::AnimatorTransition t;
            t.to = i + 1;
            t.conditions.push_back({i, host::AnimatorConditionMode::If, 0});
            c.transitions.push_back(t);
        }
        return c;
    }();
    return &controller;
}

class OverlayTest : public PlayerTest {
protected:
    host::Animator* grain = nullptr;
    host::Animator* flicker = nullptr;
    host::AudioSource* noise = nullptr;
    host::AudioSource* sting = nullptr;
    host::Image* grainImage = nullptr;

    void SetUp() override {
        // Everything is wired in the setup callback, so the controller has its overlay parts
        // before it starts up.
        MakePlayer(kTouch, [this] {
            host::GameObject* g = host::GameObject::Create("Grain");
            grain = g->AddComponent<host::Animator>();
            grain->SetController(OverlayController());
            // The controller is not given this source. It sits on the object of animGrain, and the
            // tests expect it to play along with the grain.
            noise = g->AddComponent<host::AudioSource>();
            static host::AudioClip* noiseClip =
                host::AudioClip::Create("sounds/test-noise", "noise", 2);
            static host::AudioClip* stingClip =
                host::AudioClip::Create("sounds/test-sting", "sting", 1);
            noise->SetClip(noiseClip);
            grainImage = g->AddComponent<host::Image>();
            // Three different colour parts, so a write that touches more than the alpha shows up.
            grainImage->SetColor({0.2f, 0.3f, 0.4f, 1});
            grainImage->SetEnabled(false);
            flicker = host::GameObject::Create("Flicker")->AddComponent<host::Animator>();
            flicker->SetController(OverlayController());
            sting = player->AddComponent<host::AudioSource>();
            sting->SetClip(stingClip);
            pc->animGrain = grain;
            pc->animFlicker = flicker;
            pc->grainImage = grainImage;
            pc->onSightSound = sting;
        });
        Step();
    }
};

TEST_F(OverlayTest, GrainFollowsTheLifeLost) {
    struct Case {
        float life, strength;
    };
    for (Case c : {Case{50, 0.5f}, Case{75, 0.25f}, Case{0, 1}}) {
        // Written straight to the field: SetHealth would also start regeneration and the cooldown,
        // and life would not stay at the value of the case. Strength is the share of life lost, so
        // 75 of 100 gives 0.25.
        health->life = c.life;
        Step();
        EXPECT_TRUE(grainImage->enabled()) << c.life;
        EXPECT_TRUE(noise->isPlaying()) << c.life;
        EXPECT_FLOAT_EQ(noise->volume(), c.strength) << c.life;
        EXPECT_FLOAT_EQ(grainImage->color().a, c.strength) << c.life;
        EXPECT_FLOAT_EQ(grainImage->color().b, 0.4f) << c.life;
    }
    health->life = health->maxLife;
    Step();
    EXPECT_FALSE(grainImage->enabled());
    EXPECT_EQ(grain->GetCurrentStateName(), "Off");
    // "GrainOff" is set once, not again on every frame at full life.
    grain->Play("Idle");
    // Put back to "Idle" by hand, the animator would leave it again within these frames if the
    // trigger were set a second time.
    Step(3);
    EXPECT_EQ(grain->GetCurrentStateName(), "Idle");
}

TEST_F(OverlayTest, StingCoolsDownForThirtySeconds) {
    struct Case {
        double at;  ///< seconds after the first flicker
        bool sting;
    };
    const double start = host::Time::timeAsDouble();
    for (Case c : {Case{0, true}, Case{10, false}, Case{31, true}}) {
        // Each case uses up about 1.8 seconds itself, so only the rest of the way to its time is
        // stepped: some 8.2 seconds before the case at 10.
        StepSeconds(c.at - (host::Time::timeAsDouble() - start));
        pc->StartRoutine(pc->Flicker());
        // Checked without a step in between: the routine decides about the sting as soon as it
        // starts. The noise plays in every case, cooldown or not.
        EXPECT_EQ(sting->isPlaying(), c.sting) << c.at;
        EXPECT_TRUE(pc->isFlickerSoundCD);
        EXPECT_TRUE(noise->isPlaying());
        Step();
        EXPECT_EQ(grain->GetCurrentStateName(), "Grain");
        // The overlays are staggered: the grain changes on the first frame, the flicker only some
        // time within the next 0.3 seconds.
        EXPECT_NE(flicker->GetCurrentStateName(), "Flicker");
        StepSeconds(0.3);
        EXPECT_EQ(flicker->GetCurrentStateName(), "Flicker");
        // Both return to "Idle" so that the next case sees its own triggers and not the states
        // left by this one.
        flicker->Play("Idle");
        grain->Play("Idle");
        StepSeconds(1.5);  // the sting has run out
    }
}

// --- advert lock ------------------------------------------------------------------------

TEST_F(PlayerTest, AdvertLockHoldsEveryControl) {
    InputManager* manager = nullptr;
    FollowableJoystick* walk = nullptr;
    InputDampening* look = nullptr;
    host::InputFeed::ScreenSize(1920, 1080);
    MakePlayer(kTouch, [&] {
        host::GameObject* sticks = host::GameObject::Create("Sticks");
        manager = sticks->AddComponent<InputManager>();
        walk = sticks->AddComponent<FollowableJoystick>();
        // The limits are fractions of the screen: this stick owns the left half, below x = 960,
        // and the look stick the right. The touches at x = 300 and x = 1500 therefore reach one
        // stick each.
        walk->screenLimitations = host::Rect(0, 0, 0.5f, 1);
        auto* lookStick = sticks->AddComponent<FollowableJoystick>();
        lookStick->screenLimitations = host::Rect(0.5f, 0, 0.5f, 1);
        look = sticks->AddComponent<InputDampening>();
        look->joystick = lookStick;
        pc->leftControl = walk;
        pc->rightControl = look;
    });
    Step();
    host::InputFeed::Touch(0, host::TouchPhase::Began, {300, 300});
    host::InputFeed::Touch(1, host::TouchPhase::Began, {1500, 300});
    Step();
    host::InputFeed::Touch(0, host::TouchPhase::Moved, {300, 408});
    host::InputFeed::Touch(1, host::TouchPhase::Moved, {1608, 300});
    Step(2);  // the sticks update after the controller: it reads them a frame later
    // These checks make sure both sticks are deflected and the player is walking; otherwise the
    // zeros after the lock would prove nothing.
    ASSERT_FLOAT_EQ(pc->GetAxis(1), 1);
    ASSERT_GT(pc->GetAxis(2), 0);
    const float yaw = neckX->localEulerAngles().y;
    const Vector3 target = pc->Target();
    ASSERT_TRUE(agent->hasPath()) << "walking when the advert comes";

    pc->LockForAdd(true);
    const Vector3 lockedAt = player->transform()->position();
    EXPECT_FALSE(pc->canTOTALMove);
    // Read before any step: the lock clears the axes at once instead of on the next frame.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pc->GetAxis(i), 0.0f) << i;
    EXPECT_EQ(walk->Vertical(), 0.0f);
    EXPECT_FALSE(walk->allowMove);
    EXPECT_FALSE(look->allowMove);
    // Both fingers stay down and push further, so the lock has to hold against live input and not
    // just against sticks at rest.
    host::InputFeed::Touch(0, host::TouchPhase::Moved, {300, 420});
    host::InputFeed::Touch(1, host::TouchPhase::Moved, {1620, 300});
    Step(10);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pc->GetAxis(i), 0.0f) << i;
    EXPECT_FLOAT_EQ(neckX->localEulerAngles().y, yaw);
    // The lock drops the agent's path but leaves the stored target as it was.
    EXPECT_EQ(pc->Target(), target);
    EXPECT_FALSE(agent->hasPath()) << "the agent does not walk on to its destination";
    EXPECT_LT((player->transform()->position() - lockedAt).magnitude(), 0.05f);

    pc->LockForAdd(false);
    EXPECT_TRUE(pc->canTOTALMove);
    EXPECT_TRUE(walk->allowMove);
    EXPECT_TRUE(look->allowMove);
}

// --- start-up ---------------------------------------------------------------------------

class StartupTest : public PlayerTest {
protected:
    std::string dataDir;
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder,
        // which TearDown deletes whole.
        dataDir = (std::filesystem::temp_directory_path() /
                   ("dunmoor-player-" + std::to_string(::getpid())))
                      .string();
        host::Storage::SetDataFolder(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
};

TEST_F(StartupTest, ModeDecidesAccelerationConesAndMechanicIcon) {
    struct Case {
        const char* name;
        Mode mode;
        bool accelerometer;
        float acceleration;
        // Expected of cones[1]; cones[0] is off in every mode.
        bool coneShown;
        // Index of the sprite that start-up must copy into entry 3: 4 for touch, 5 with a headset,
        // 6 for a controller without tilt.
        int mechanicIcon;
    };
    for (const Case& c :
         {Case{"Touch", kTouch, true, 200, true, 4}, Case{"Gaze", kGaze, true, 8, false, 5},
          // Without a game master there is no controllerSupport to speed it up.
          Case{"HeadsetController", kHeadsetController, true, 8, false, 5},
          Case{"ControllerNoTilt", kController, false, 200, true, 6}}) {
        std::array<host::Sprite, 7> sprites;
        std::array<host::GameObject*, 2> cones{};
        // Set before the player is made, because start-up chooses the icon by it.
        host::InputFeed::Capabilities(c.accelerometer, true);
        MakePlayer(c.mode, [&] {
            for (auto& s : sprites) pc->uiStateSprites.push_back(&s);
            for (auto*& cone : cones) {
                cone = host::GameObject::Create("Cone");
                pc->lightCones.push_back(cone);
            }
        });
        Step();
        EXPECT_FLOAT_EQ(agent->acceleration, c.acceleration) << c.name;
        EXPECT_FALSE(agent->updateRotation) << c.name;
        EXPECT_FALSE(cones[0]->activeSelf()) << c.name;
        EXPECT_EQ(cones[1]->activeSelf(), c.coneShown) << c.name;
        EXPECT_EQ(pc->uiStateSprites[3], &sprites[c.mechanicIcon]) << c.name;
        // The sprites and cones live only for this pass of the loop, so the objects pointing to
        // them are removed before it ends. The step lets the removal finish before the next case
        // builds its own ground and player.
        for (auto& o : engine.objects()) host::Object::Destroy(o.get());
        Step();
    }
}

TEST_F(StartupTest, StoredSensitivityReplacesTheDefault) {
    struct Case {
        bool store;
        float stored, rotBoost;
    };
    // A stored 0 counts the same as no stored value and keeps the default of 2.5; only 1.7
    // replaces it.
    for (Case c : {Case{false, 0, 2.5f}, Case{true, 0, 2.5f}, Case{true, 1.7f, 1.7f}}) {
        host::PlayerPrefs::DeleteAll();
        // Has to come before MakePlayer, since the value is picked up at start-up.
        if (c.store) host::PlayerPrefs::SetFloat("ctrlSense", c.stored);
        MakePlayer(kTouch);
        Step();
        EXPECT_FLOAT_EQ(pc->rotBoost, c.rotBoost) << c.stored;
        for (auto& o : engine.objects()) host::Object::Destroy(o.get());
        Step();
    }
}

}  // namespace
}  // namespace player_test

// The player's scare-sound emitter: where a sound starts around the head and how
// it moves while it plays.
#include <cmath>

#include "atmosphere/AudioMove.h"
#include "flow/Game.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/Core.h"
#include "host/math/Mathf.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

class AudioMoveTest : public testing_support::EngineTest {
protected:
    GameObject* player = nullptr;
    Transform* head = nullptr;
    Transform* emitterT = nullptr;
    AudioSource* source = nullptr;
    AudioMove* emitter = nullptr;
    AudioClip* clip = nullptr;

    void SetUp() override {
        player = GameObject::Create("Player");
        player->transform()->SetPosition({2, 0, 5});
        head = engine.CreateObject("Head", player->transform())->transform();
        head->SetLocalPosition({0, 1.6f, 0});
        GameObject* e = engine.CreateObject("Emitter", player->transform());
        emitterT = e->transform();
        source = e->AddComponent<AudioSource>();
        emitter = e->AddComponent<AudioMove>();
        // As the scene files give them: keys in time order, from the left round to the right.
        emitter->spawnRegion =
            AnimationCurve({{-1, 0}, {-0.7f, 0.7f}, {0, 1}, {0.7f, 0.7f}, {1, 0}});
        clip = AudioClip::Create("sounds/test_circle.json", "circle", 3);
        Game::player = player->transform();
        Step();
    }
    /// The emitter's place relative to the head, in the head's frame at the start.
    Vector3 FromHead() const { return emitterT->position() - head->position(); }
    /// Bearing of the emitter around the head seen from above, degrees clockwise from +z.
    float Bearing() const {
        Vector3 d = FromHead();
        return std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    }
};

TEST_F(AudioMoveTest, SoundStartsAtItsCompassPointAroundTheHead) {
    EXPECT_EQ(emitter->head(), head);
    const float h = std::sqrt(0.5f) * 3;  // a diagonal key at distance 3
    struct Case {
        SpawnPosition pos;
        Vector3 at;
    };
    const Case cases[] = {
        {SpawnPosition::North, {0, 0, 3}}, {SpawnPosition::South, {0, 0, -3}},
        {SpawnPosition::NE, {-h, 0, h}},   {SpawnPosition::SE, {-h, 0, -h}},
        {SpawnPosition::East, {-3, 0, 0}}, {SpawnPosition::West, {3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pos));
        source->Stop();
        emitter->SpawnPos(clip, c.pos, 3, AudioMoveType::None, 1.2f);
        EXPECT_NEAR(Vector3::Distance(FromHead(), c.at), 0, 1e-4f);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(source->clip(), clip);
    }
    // The head's view decides: turned right, "ahead" is to the world's +x.
    source->Stop();
    head->SetLocalEulerAngles({0, 90, 0});
    emitter->SpawnPos(clip, SpawnPosition::North, 3, AudioMoveType::None, 1.2f);
    EXPECT_NEAR(Vector3::Distance(FromHead(), {3, 0, 0}), 0, 1e-4f);
}

TEST_F(AudioMoveTest, CirclingRunsAtATenthOfDegreesPerSpeedUnitWhileTheSoundPlays) {
    for (AudioMoveType kind : {AudioMoveType::RotateRight, AudioMoveType::RotateLeft}) {
        SCOPED_TRACE(static_cast<int>(kind));
        source->Stop();
        Step();
        emitter->SpawnPos(clip, SpawnPosition::North, 3, kind, 1.2f);
        const float sign = kind == AudioMoveType::RotateRight ? 1.0f : -1.0f;
        StepSeconds(1);
        EXPECT_NEAR(Bearing(), sign * 12, 0.3f) << "12 degrees per second, clockwise for right";
        StepSeconds(1);
        EXPECT_NEAR(Bearing(), sign * 24, 0.3f);
        EXPECT_NEAR(FromHead().magnitude(), 3, 1e-3f) << "it stays on its circle";
        StepSeconds(1.5);  // the 3 s sound ends: the emitter stays where it is
        const float atEnd = Bearing();
        EXPECT_FALSE(source->isPlaying());
        EXPECT_NEAR(atEnd, sign * 36, 0.5f);
        StepSeconds(1);
        EXPECT_FLOAT_EQ(Bearing(), atEnd);
    }
}

TEST_F(AudioMoveTest, StraightMovementsKeepTheirStartDirection) {
    struct Case {
        AudioMoveType kind;
        Vector3 after1s;  // relative to the head's start, the sound starting 3 ahead
    };
    const Case cases[] = {
        {AudioMoveType::TowardsPlayer, {0, 0, 2}},
        {AudioMoveType::AwayFromPlayer, {0, 0, 4}},
        {AudioMoveType::StraightForward, {0, 0, 4}},
        {AudioMoveType::StraightBackward, {0, 0, 2}},
        {AudioMoveType::StraightRight, {1, 0, 3}},
        {AudioMoveType::StraightLeft, {-1, 0, 3}},
        {AudioMoveType::None, {0, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        source->Stop();
        head->SetLocalEulerAngles({0, 0, 0});
        Step();
        const Vector3 start = head->position();
        emitter->SpawnPos(clip, SpawnPosition::North, 3, c.kind, 1);
        // Turning the head afterwards does not re-aim the movement.
        head->SetLocalEulerAngles({0, 90, 0});
        StepSeconds(1);
        EXPECT_NEAR(Vector3::Distance(emitterT->position() - start, c.after1s), 0, 0.05f);
    }
}

TEST_F(AudioMoveTest, ASecondSpawnWhileTheSoundPlaysOnlyMovesIt) {
    emitter->SpawnPos(clip, SpawnPosition::North, 3, AudioMoveType::None, 1);
    StepSeconds(1);
    AudioClip* other = AudioClip::Create("sounds/test_other.json", "other", 3);
    emitter->SpawnPos(other, SpawnPosition::South, 2, AudioMoveType::None, 1);
    EXPECT_EQ(source->clip(), clip);
    EXPECT_NEAR(source->time(), 1, 0.05f) << "not restarted";
    EXPECT_NEAR(Vector3::Distance(FromHead(), {0, 0, -2}), 0, 1e-4f);
    // With no key for the compass point the sound is not placed.
    emitter->spawnRegion = AnimationCurve({{0, 1}});
    const Vector3 before = emitterT->position();
    emitter->SpawnPos(clip, SpawnPosition::West, 3, AudioMoveType::None, 1);
    EXPECT_EQ(emitterT->position(), before);
}

}  // namespace

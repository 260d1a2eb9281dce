/*
 * Walks a player through two overlapping trigger boxes and checks what each entry does to the
 * shared ambience source, the "MusicVolume" of the mixer and the objects switched on or off. The
 * fixture builds the ambience object and the visibility handler first, then hangs both zones under
 * that handler. Tests move the player, let time pass for the mixer, and read the result through
 * Music() and the start counts of the headless audio output.
 */
#include "SmallTriggerWorld.h"
#include "atmosphere/VisibleHandler.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioMixerSnapshot.h"
#include "host/audio/AudioService.h"
#include "host/audio/AudioSource.h"
#include "triggers/AudioZoneTrigger.h"

namespace {

using Kind = host::HeadlessAudioOutput::Kind;
using small_trigger_testing::SmallTriggerWorld;

// Outside and inside: two overlapping zones under one visibility handler, each
// with its ambience, its snapshot and the objects seen from it.
class AudioZoneTriggerTest : public SmallTriggerWorld {
protected:
    host::AudioSource* ambient = nullptr;
    VisibleHandler* visible = nullptr;
    AudioZoneTrigger* outside = nullptr;
    AudioZoneTrigger* inside = nullptr;
    host::GameObject* trees = nullptr;
    host::GameObject* hall = nullptr;
    host::GameObject* porch = nullptr;  // seen from both

    void SetUp() override {
        SmallTriggerWorld::SetUp();
        host::GameObject* amb = host::GameObject::Create("Ambient");
        amb->SetTag("AmbientManager");
        ambient = amb->AddComponent<host::AudioSource>();
        ambient->SetLoop(true);
        host::GameObject* part = host::GameObject::Create("LevelPart");
        visible = part->AddComponent<VisibleHandler>();
        trees = host::GameObject::Create("Trees");
        hall = host::GameObject::Create("Hall");
        porch = host::GameObject::Create("Porch");
        // The hall starts off, as for a player outdoors, so that switching it on shows the inside
        // zone at work.
        hall->SetActive(false);
        outside = MakeZone("Outside", {0, 0, 0}, "wind", -10, {trees, porch});
        // The boxes are 2 deep, so outside covers z -1 to 1 and inside 0.5 to 2.5. The body has a
        // radius of 0.4: at -0.5 it touches only the first, at 0.75 both, at 2.2 only the second.
        inside = MakeZone("Inside", {0, 0, 1.5f}, "house", 0, {hall, porch});
        Step();
    }
    // Each zone moves the mixer over 1 s, which is why the tests wait 1.1 s before they expect the
    // final value. `music` is the "MusicVolume" its snapshot aims at.
    AudioZoneTrigger* MakeZone(const char* name, host::Vector3 at, const char* clip, float music,
                               std::vector<host::GameObject*> objects) {
        host::GameObject* go = Zone(name, at);
        go->transform()->SetParent(visible->transform());
        auto* z = go->AddComponent<AudioZoneTrigger>();
        z->trackAudio = true;
        z->time = 1;
        z->ambientToPlay = host::AudioClip::Create(std::string("test/") + clip, clip, 8);
        z->zone = host::AudioMixerSnapshot::Create(std::string("test/snap-") + name, name, "Zones",
                                                   {{"MusicVolume", music}});
        z->connectedElement = std::move(objects);
        return z;
    }
    float Music() {
        // No snapshot uses 99, so a parameter that could not be read fails the checks instead of
        // passing as 0.
        float v = 99;
        engine.GetService<host::AudioService>().Mixer("Zones").GetFloat("MusicVolume", v);
        return v;
    }
    host::HeadlessAudioOutput& out() { return *engine.GetService<host::AudioService>().headless(); }
};

TEST_F(AudioZoneTriggerTest, WalkingInsideSwapsObjectsAmbienceAndMixOnce) {
    MovePlayer({0, 0, -0.5f});  // into the outside zone only
    EXPECT_EQ(ambient->clip()->name(), "wind");
    EXPECT_TRUE(ambient->isPlaying());
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(Music(), -10);

    MovePlayer({0, 0, 0.75f});  // where both overlap: the inside zone is entered
    MovePlayer({0, 0, 2.2f});   // and the outside one left
    EXPECT_TRUE(hall->activeSelf());
    EXPECT_FALSE(trees->activeSelf());
    EXPECT_TRUE(porch->activeSelf());  // in both zones: stays
    EXPECT_EQ(ambient->clip()->name(), "house");
    // The two moves took 3 frames each, about 0.1 s together. With this half second that makes 0.6
    // of the way: -10 + 0.6 x 10 = -4.
    StepSeconds(0.5);
    EXPECT_NEAR(Music(), -4, 0.3f);  // 0.6 s into the zone's 1 s move from -10
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(Music(), 0);
    // One start each: crossing the overlap and leaving the outside zone must not start a track
    // again.
    EXPECT_EQ(out().Count(Kind::Start, "wind"), 1);
    EXPECT_EQ(out().Count(Kind::Start, "house"), 1);
}

TEST_F(AudioZoneTriggerTest, AnAmbienceAlreadyPlayingIsNotRestartedButTheMixStillMoves) {
    // The test starts the zone's own clip itself, so the single "wind" start counted below is this
    // one.
    ambient->SetClip(outside->ambientToPlay);
    ambient->Play();
    // The mix is put at 5 without a transition, so that reaching -10 proves the zone moved it.
    host::AudioMixerSnapshot::Create("test/snap-start", "Start", "Zones", {{"MusicVolume", 5}})
        ->TransitionTo(0);
    MovePlayer({0, 0, -0.5f});
    StepSeconds(1.1);
    EXPECT_EQ(out().Count(Kind::Start, "wind"), 1);
    EXPECT_FLOAT_EQ(Music(), -10);
    // Without a track of its own only the mixer moves.
    inside->ambientToPlay = nullptr;
    MovePlayer({0, 0, 2.2f});
    StepSeconds(1.1);
    EXPECT_EQ(ambient->clip()->name(), "wind");
    EXPECT_FLOAT_EQ(Music(), 0);
}

TEST_F(AudioZoneTriggerTest, AForestSpecialZoneChangesAudioAndIgnoresVisibility) {
    outside->forestSpecial = true;
    outside->visibleHandler = nullptr;
    // In and out again without a visibility handler: the audio changes, yet nothing may be queued
    // on the handler or switched off.
    MovePlayer({0, 0, -0.5f});
    MovePlayer({0, 0, -20});
    EXPECT_EQ(ambient->clip()->name(), "wind");
    EXPECT_TRUE(visible->toEnable.empty());
    EXPECT_TRUE(visible->toDisable.empty());
    EXPECT_TRUE(trees->activeSelf());
    // The sight sphere reaching into a zone is not the player.
    inside->trackAudio = true;
    // At -4 the sphere of radius 6 reaches z 2, into both boxes, while the body ends at -3.6. Had
    // the sphere counted, the inside zone would have brought in "house".
    MovePlayer({0, 0, -4});
    EXPECT_EQ(ambient->clip()->name(), "wind");
}

}  // namespace

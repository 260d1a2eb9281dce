/*
 * Checks the life of a playing sound: running out, looping, pausing, delays, one-shots and
 * disabling. One source plays a two-second clip, and the engine is stepped by frames or seconds to
 * move its clock. Results are read from the source's own state and from the headless output, which
 * logs each start, stop, pause and resume by clip name. The log keeps growing through a test, so
 * counts cover everything since its start.
 */
#include "host/audio/AudioClip.h"
#include "host/audio/AudioListener.h"
#include "host/audio/AudioService.h"
#include "host/audio/AudioSource.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

using Kind = HeadlessAudioOutput::Kind;

class AudioSourceTest : public testing_support::EngineTest {
protected:
    AudioSource* source = nullptr;
    AudioClip* twoSeconds = nullptr;

    void SetUp() override {
        twoSeconds = AudioClip::Create("test/two.json", "two", 2.0f);
        GameObject* go = GameObject::Create("Speaker");
        source = go->AddComponent<AudioSource>();
        source->SetClip(twoSeconds);
    }
    HeadlessAudioOutput& out() { return *engine.GetService<AudioService>().headless(); }
};

TEST_F(AudioSourceTest, StopsWhenTheClipHasRunOutAtItsPitch) {
    struct Case {
        float pitch;
        int framesToEnd;  // at 60 frames a second: 2 s / |pitch|
    };
    // 2 s at pitch 0.5 last 4 s, or 240 frames. Pitch -1 plays backwards but takes as long as
    // pitch 1, so only the size of the pitch counts.
    for (Case c : {Case{1, 120}, Case{2, 60}, Case{0.5f, 240}, Case{-1, 120}}) {
        SCOPED_TRACE(c.pitch);
        source->SetPitch(c.pitch);
        source->Play();
        // One frame before the end the source must still play. The two steps after it go one frame
        // past the end, which leaves room for rounding in the clock.
        Step(c.framesToEnd - 1);
        EXPECT_TRUE(source->isPlaying());
        Step(2);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_FLOAT_EQ(source->time(), 0.0f);
    }
    // Each of the four pitches adds one start and one stop, so a voice that stopped twice or never
    // would change the totals.
    EXPECT_EQ(out().Count(Kind::Start, "two"), 4);
    EXPECT_EQ(out().Count(Kind::Stop, "two"), 4);
    EXPECT_EQ(out().activeVoices(), 0);
}

TEST_F(AudioSourceTest, LoopingSourceNeverStopsByItself) {
    source->SetLoop(true);
    source->Play();
    StepSeconds(9);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 1.0f, 1e-3f);  // 9 s into a 2 s loop
    EXPECT_EQ(out().Count(Kind::Stop, "two"), 0);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(out().activeVoices(), 0);
}

TEST_F(AudioSourceTest, GlobalPauseHoldsSourcesWithoutStoppingThem) {
    auto* ui = GameObject::Create("UiSound")->AddComponent<AudioSource>();
    ui->SetClip(twoSeconds);
    ui->SetIgnoreListenerPause(true);
    source->Play();
    ui->Play();
    StepSeconds(1);
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    StepSeconds(5);
    // A source held by the listener still reports that it is playing, unlike one stopped by its
    // own Pause, which reports false.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 1.0f, 1e-3f);
    EXPECT_FALSE(ui->isPlaying());  // not held: ran out meanwhile
    // Both sources use the same clip name, so a count of 1 also shows that the exempt source was
    // never paused.
    EXPECT_EQ(out().Count(Kind::Pause, "two"), 1);

    AudioListener::SetPause(false);
    // Playback goes on from 1 s: 0.9 s more reaches 1.9, still inside the clip, and another 0.2
    // passes its end at 2.
    StepSeconds(0.9);
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(0.2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(out().Count(Kind::Resume, "two"), 1);
}

TEST_F(AudioSourceTest, PauseAndUnPauseKeepThePlace) {
    source->Play();
    StepSeconds(0.5);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    StepSeconds(3);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    // Resuming at 0.5 s leaves 1.5 s to play. The 3 s spent paused must not count.
    StepSeconds(1.6);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheMainClipAndCountAsPlaying) {
    AudioClip* hit = AudioClip::Create("test/hit.json", "hit", 0.5f);
    source->PlayOneShot(hit, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    // A one-shot makes the source count as playing but does not move the position of the main
    // clip, which has not started.
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    ASSERT_FALSE(out().log().empty());
    EXPECT_TRUE(out().log().back().oneShot);
    EXPECT_FLOAT_EQ(out().log().back().volume, 0.5f);

    source->Play();
    source->PlayOneShot(hit);  // a second one-shot overlaps the first
    // No frame has passed since the first one-shot, so both are still alive here and both run out
    // after 0.5 s.
    StepSeconds(0.6);
    EXPECT_EQ(out().Count(Kind::Stop, "hit"), 2);
    EXPECT_TRUE(source->isPlaying());  // the main clip goes on
    EXPECT_EQ(out().Count(Kind::Stop, "two"), 0);

    LogCapture capture;
    source->PlayOneShot(nullptr);
    EXPECT_EQ(capture.Count("PlayOneShot was called with a null AudioClip."), 1);
}

TEST_F(AudioSourceTest, DisablingStopsAndEnablingPlaysOnAwake) {
    source->Play();
    Step(10);
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    LogCapture capture;
    source->Play();
    EXPECT_EQ(capture.Count("Can not play a disabled audio source"), 1);
    source->SetEnabled(true);  // playOnAwake is on by default
    EXPECT_TRUE(source->isPlaying());
    source->SetPlayOnAwake(false);
    // Deactivating and reactivating the object enables the source again, but with playOnAwake off
    // it must stay silent.
    source->gameObject()->SetActive(false);
    source->gameObject()->SetActive(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayDelayedStartsLater) {
    source->PlayDelayed(1.0f);
    // The source counts as playing during the wait, although the output logs the start only when
    // the delay has passed.
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(0.9);
    EXPECT_EQ(out().Count(Kind::Start, "two"), 0);
    StepSeconds(0.2);
    EXPECT_EQ(out().Count(Kind::Start, "two"), 1);
    // The clip ends 3 s after the call, 1 s of delay plus its 2 s length, and 3.1 s have passed by
    // now.
    StepSeconds(2.0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheMainClip) {
    source->Play();
    Step(5);
    source->SetClip(AudioClip::Create("test/other.json", "other", 1.0f));
    EXPECT_FALSE(source->isPlaying());
    // The old voice must be stopped in the output as well, not just dropped by the source. The new
    // clip waits for its own Play.
    EXPECT_EQ(out().Count(Kind::Stop, "two"), 1);
}

}  // namespace

/*
 * Checks how mixer snapshots move the exposed parameters of a mixer over time. The fixture loads
 * two shipped snapshots of the same mixer, and tests start transitions on them, step the engine
 * and read the values back through Value. Several tests first jump to the outdoor snapshot with a
 * zero-length transition so that the starting values are known. Parameter values belong to the
 * running engine, not to the loaded assets.
 */
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioMixerSnapshot.h"
#include "host/audio/AudioService.h"
#include "host/core/AssetCache.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

class AudioMixerTest : public testing_support::EngineTest {
protected:
    AudioMixerSnapshot* cellar = nullptr;
    AudioMixerSnapshot* outdoor = nullptr;

    void SetUp() override {
        AssetCache::Get().SetRoot(DUNMOOR_CONTENT_DIR);
        std::string error;
        cellar = AssetCache::Get().Load<AudioMixerSnapshot>("AudioMixerSnapshot",
                                                            "sounds/mixer/cellar.json", error);
        ASSERT_NE(cellar, nullptr) << error;
        outdoor = AssetCache::Get().Load<AudioMixerSnapshot>("AudioMixerSnapshot",
                                                             "sounds/mixer/outdoor.json", error);
        ASSERT_NE(outdoor, nullptr) << error;
    }
    // Reads one parameter through the cellar's mixer and fails the test if it is not set. The
    // starting -1000 makes an unwritten result easy to spot.
    float Value(const char* name) {
        float v = -1000;
        EXPECT_TRUE(cellar->audioMixer()->GetFloat(name, v)) << name;
        return v;
    }
};

TEST_F(AudioMixerTest, TransitionMovesValuesOverTime) {
    EXPECT_EQ(cellar->name(), "Cellar");
    EXPECT_EQ(cellar->audioMixer(), outdoor->audioMixer());  // both on "Master"
    outdoor->TransitionTo(0);
    EXPECT_FLOAT_EQ(Value("MusicVolume"), 0.0f);

    cellar->TransitionTo(2.0f);
    StepSeconds(1.0);
    // Halfway through the 2 s transition each value is midway in decibels: music between 0 and -20
    // is -10, and the reverb send between -80 and -6 is -43.
    EXPECT_NEAR(Value("MusicVolume"), -10.0f, 0.01f);
    EXPECT_NEAR(Value("AmbientVolume"), -5.0f, 0.01f);
    EXPECT_NEAR(Value("ReverbSend"), -43.0f, 0.01f);
    EXPECT_NEAR(cellar->audioMixer()->transitionProgress(), 0.5f, 1e-3f);
    StepSeconds(1.5);
    EXPECT_FLOAT_EQ(Value("MusicVolume"), -20.0f);
    EXPECT_FLOAT_EQ(Value("ReverbSend"), -6.0f);
    EXPECT_EQ(cellar->audioMixer()->targetSnapshot(), cellar);
}

TEST_F(AudioMixerTest, NewTransitionStartsFromTheValuesReached) {
    outdoor->TransitionTo(0);
    cellar->TransitionTo(2.0f);
    StepSeconds(1.0);  // music at -10
    outdoor->TransitionTo(1.0f);
    StepSeconds(0.5);
    // The second transition starts from the -10 reached, not from the cellar's -20, so half of its
    // one second leads to -5.
    EXPECT_NEAR(Value("MusicVolume"), -5.0f, 0.01f);
}

TEST_F(AudioMixerTest, WeightedBlendAndDirectValues) {
    AudioMixer* m = cellar->audioMixer();
    m->TransitionToSnapshots({cellar, outdoor}, {3, 1}, 0);
    // Weights are relative to their sum: (3 * -20 + 1 * 0) / 4 = -15. The snapshot with the
    // greater weight is reported as the target.
    EXPECT_FLOAT_EQ(Value("MusicVolume"), -15.0f);
    EXPECT_EQ(m->targetSnapshot(), cellar);
    m->SetFloat("MusicVolume", 4);
    EXPECT_FLOAT_EQ(Value("MusicVolume"), 4.0f);
    float missing = 7;
    EXPECT_FALSE(m->GetFloat("Nothing", missing));
    // A failed lookup must leave the caller's variable as it was.
    EXPECT_FLOAT_EQ(missing, 7.0f);
}

TEST_F(AudioMixerTest, MixersBelongToTheEngine) {
    cellar->TransitionTo(0);
    Engine other;  // a new run starts with empty mixers
    float v = 0;
    // The same mixer pointer answered before the second engine existed, so the values are found
    // through the current engine.
    EXPECT_FALSE(cellar->audioMixer()->GetFloat("MusicVolume", v));
}

}  // namespace

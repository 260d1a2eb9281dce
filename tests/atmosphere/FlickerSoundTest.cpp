// The flicker's short noises, chosen at random from the list.
#include <set>

#include "atmosphere/FlickerSound.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/Core.h"
#include "host/services/Random.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

class FlickerSoundTest : public testing_support::EngineTest {};

TEST_F(FlickerSoundTest, FlickerNoiseIsAnyOfTheShortNoisesAndAnEmptyListPlaysNothing) {
    GameObject* go = GameObject::Create("Flicker");
    auto* source = go->AddComponent<AudioSource>();
    auto* sound = go->AddComponent<FlickerSound>();
    // The list is still empty here, so the call must return without starting the source.
    sound->PlayFlickerAudio();
    EXPECT_FALSE(source->isPlaying());
    for (int i = 0; i < 3; ++i)
        sound->shortNoise.push_back(
            AudioClip::Create("sounds/test_noise" + std::to_string(i) + ".json", "n", 0.3f));
    // A fixed seed makes the draws repeatable. With three clips drawn evenly, 60 draws would miss
    // a given one with a chance of (2/3)^60, about 3 in 100 billion.
    Random::InitState(3);
    std::set<AudioClip*> heard;
    for (int i = 0; i < 60; ++i) {
        // No time passes between calls, so from the second one on the source is still playing.
        // Each call must replace the clip all the same, or only the first would be collected.
        sound->PlayFlickerAudio();
        ASSERT_TRUE(source->isPlaying());
        heard.insert(source->clip());
    }
    EXPECT_EQ(heard, std::set<AudioClip*>(sound->shortNoise.begin(), sound->shortNoise.end()));
}

}  // namespace

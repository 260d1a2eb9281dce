// The components that let animation events play sounds, called by message name
// as a clip event calls them.
#include "atmosphere/PendulumAudio.h"
#include "atmosphere/PlayAnimAudio.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/Core.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

class AnimationAudioTest : public testing_support::EngineTest {
protected:
    // Play on awake is off, so a source sounds only when a message starts it. The order of the
    // calls to this helper fixes which source is first and which is second.
    AudioSource* Source(GameObject* go, const char* clip) {
        auto* s = go->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        s->SetClip(AudioClip::Create(std::string("test/") + clip, clip, 1));
        return s;
    }
    // The result tells that the component took the message, not that a sound started: it is true
    // even where the sources are missing.
    static bool Send(Component* c, const char* message) { return c->CallMessage(message); }
};

TEST_F(AnimationAudioTest, PendulumPlaysTheSecondSourceAndPlayAnimAudioTheFirst) {
    GameObject* clock = GameObject::Create("Clock");
    // The chime is added first, which makes the tick the second source, the one the pendulum must
    // pick.
    AudioSource* chime = Source(clock, "chime");
    AudioSource* tick = Source(clock, "tick");
    auto* pendulum = clock->AddComponent<PendulumAudio>();
    ASSERT_TRUE(Send(pendulum, "PlayPendulum"));
    EXPECT_TRUE(tick->isPlaying());
    EXPECT_FALSE(chime->isPlaying());

    GameObject* chair = GameObject::Create("Chair");
    AudioSource* creak = Source(chair, "creak");
    auto* anim = chair->AddComponent<PlayAnimAudio>();
    ASSERT_TRUE(Send(anim, "PlayTheAudio"));
    EXPECT_TRUE(creak->isPlaying());

    // Without the sources they need, both do nothing.
    auto* lone = GameObject::Create("Lone");
    // One source is not enough for the pendulum, which needs a second.
    Source(lone, "only");
    EXPECT_TRUE(Send(lone->AddComponent<PendulumAudio>(), "PlayPendulum"));
    EXPECT_TRUE(Send(GameObject::Create("Mute")->AddComponent<PlayAnimAudio>(), "PlayTheAudio"));
}

}  // namespace

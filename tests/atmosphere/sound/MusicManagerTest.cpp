// The music manager's two channels: stingers are one-shots that overlap, the
// interaction ones on the first audio source, the shock ones on the second.
#include "atmosphere/MusicManager.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioService.h"
#include "host/audio/AudioSource.h"
#include "host/core/Core.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

class MusicManagerTest : public testing_support::EngineTest {
protected:
    AudioSource* interact = nullptr;
    AudioSource* shock = nullptr;
    MusicManager* music = nullptr;
    void SetUp() override {
        GameObject* go = GameObject::Create("Music");
        go->SetTag("MusicManager");
        interact = go->AddComponent<AudioSource>();
        shock = go->AddComponent<AudioSource>();
        music = go->AddComponent<MusicManager>();
        music->DrawingFoundClip = Clip("Drawing");
        music->horrorAmbient = Clip("Horror");
        music->solvedTheMech = Clip("Solved");
        music->usedKey = Clip("Key");
        music->itemRecieved = Clip("Item");
        Step();
    }
    static AudioClip* Clip(const std::string& name) {
        return AudioClip::Create("test/music-" + name, name, 2);
    }
    HeadlessAudioOutput& out() { return *engine.GetService<AudioService>().headless(); }
    /// Clip names of the one-shots now sounding on `source`.
    std::vector<std::string> On(AudioSource* source) {
        std::vector<std::string> names;
        for (const auto& v : out().voices())
            if (v.sourceId == source->instanceId() && v.oneShot) names.push_back(v.clipName);
        return names;
    }
};

TEST_F(MusicManagerTest, StingersPlayOnTheirChannelsAndOverlap) {
    music->PlayDrawingFoundClip();
    music->PlaySolvedTheMechClip();
    music->PlayUsedKeyClip();
    music->PlayItemRecievedClip();
    music->PlayHorrorAmbientClip();
    AudioClip* sting = Clip("Sting");
    music->PlayShockingClip(sting);
    music->PlayShockingClip(nullptr);  // no clip: nothing, no complaint
    EXPECT_EQ(On(interact), (std::vector<std::string>{"Drawing", "Solved", "Key", "Item"}));
    EXPECT_EQ(On(shock), (std::vector<std::string>{"Horror", "Sting"}));
    StepSeconds(2.1);
    EXPECT_TRUE(On(interact).empty());
    EXPECT_FALSE(shock->isPlaying());
}

TEST_F(MusicManagerTest, TheChannelsAreTheFirstTwoSourcesInOrder) {
    // A third source is no channel; with one source the shock channel is missing.
    GameObject* go = GameObject::Create("Thin");
    auto* only = go->AddComponent<AudioSource>();
    auto* thin = go->AddComponent<MusicManager>();
    thin->horrorAmbient = Clip("Horror2");
    thin->usedKey = Clip("Key2");
    Step();
    thin->PlayHorrorAmbientClip();
    thin->PlayUsedKeyClip();
    EXPECT_EQ(On(only), (std::vector<std::string>{"Key2"}));
}

}  // namespace

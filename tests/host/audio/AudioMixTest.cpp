// What a player hears: mixer groups and snapshots, distance, panning, and the
// headless output's gains and recording.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "host/audio/AudioClip.h"
#include "host/audio/AudioListener.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioMixerGroup.h"
#include "host/audio/AudioMixerSnapshot.h"
#include "host/audio/AudioService.h"
#include "host/audio/AudioSource.h"
#include "host/core/AssetCache.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

// The gain of each ear for a centred sound, the square root of one half. The squares of both ears
// then add up to 1, so a sound keeps its power as it moves from side to side.
constexpr float kMiddle = 0.70710678f;

// Sets up a listener at the origin and a looping test clip, and reads the gains that the headless
// output applies to a given source. Tests place sources with Speaker, start them, step a frame and
// compare left and right.
class AudioMixTest : public testing_support::EngineTest {
protected:
    AudioClip* loop = nullptr;
    void SetUp() override {
        loop = AudioClip::Create("test/mix-loop.json", "mixloop", 2.0f);
        GameObject* ears = GameObject::Create("Ears");
        ears->AddComponent<AudioListener>();
        listener = ears->transform();
    }
    // The source is returned without being started, so a test can still change its group, rolloff
    // or clip. It loops so that it cannot run out during a long test. Blend 1 makes it fully
    // positional, and blend 0 ignores position.
    AudioSource* Speaker(Vector3 at, float blend = 1) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->transform()->SetPosition(at);
        s->SetClip(loop);
        s->SetLoop(true);
        s->SetSpatialBlend(blend);
        return s;
    }
    HeadlessAudioOutput& out() { return *engine.GetService<AudioService>().headless(); }
    // Voices are looked up by the source's instance id, because several sources here play the same
    // clip.
    ChannelGains Heard(AudioSource* s) { return out().HeardFromSource(s->instanceId()); }
    Transform* listener = nullptr;
};

TEST_F(AudioMixTest, SnapshotsLowerWhatSourcesInTheirGroupsPlay) {
    auto* master = AudioMixerGroup::Create("test/g-master.json", "Master", "Mix", "MasterVolume");
    auto* ambient =
        AudioMixerGroup::Create("test/g-ambient.json", "Ambient", "Mix", "AmbientVolume", master);
    // Volumes are in decibels: -20 dB is a gain of 0.1, and the -6.0206 dB of the next snapshot is
    // a gain of 0.5.
    auto* quiet = AudioMixerSnapshot::Create("test/s-quiet.json", "Quiet", "Mix",
                                             {{"AmbientVolume", -20}, {"MasterVolume", 0}});
    auto* lowered =
        AudioMixerSnapshot::Create("test/s-low.json", "Low", "Mix", {{"MasterVolume", -6.0206f}});
    // With blend 0 distance and direction play no part, so any change in the gains comes from the
    // mixer.
    AudioSource* wind = Speaker({0, 0, 0}, 0);
    AudioSource* other = Speaker({0, 0, 0}, 0);
    // Only this source is routed. The other one serves as a control that must stay at full level.
    wind->SetOutputAudioMixerGroup(ambient);
    wind->Play();
    other->Play();
    Step();
    EXPECT_NEAR(Heard(wind).left, kMiddle, 1e-4f);

    quiet->TransitionTo(0);
    Step();
    EXPECT_NEAR(Heard(wind).left, kMiddle * 0.1f, 1e-4f);
    EXPECT_NEAR(Heard(other).left, kMiddle, 1e-4f);  // not routed: untouched

    // A parent group's volume multiplies in, and a transition is heard on its way.
    lowered->TransitionTo(1);
    // Halfway through the one-second transition MasterVolume has gone from 0 to -3.0103 dB, so the
    // fade is linear in decibels and not in gain. AmbientVolume is not named by this snapshot and
    // stays at -20 dB, which keeps the factor 0.1.
    StepSeconds(0.5);
    EXPECT_NEAR(Heard(wind).left, kMiddle * 0.1f * DecibelsToGain(-3.0103f), 1e-3f);
    StepSeconds(0.6);
    // The transition is over after 1.1 s: 0.1 from the ambient group times 0.5 from its parent
    // gives 0.05.
    EXPECT_NEAR(Heard(wind).left, kMiddle * 0.05f, 1e-4f);
    EXPECT_NEAR(Heard(wind).right, Heard(wind).left, 1e-6f);
}

TEST_F(AudioMixTest, PositionalVoicesPanAndFadeByDistance) {
    struct Case {
        Vector3 at;
        float yaw;  // of the listener
        AudioRolloffMode mode;
        float left, right;
    };
    const float side = 1.0f;  // fully to one side: all in that ear
    // Logarithmic rolloff is the minimum distance of 1 divided by the distance, so 2 units give
    // 0.5 and 4 units give 0.25. Linear rolloff falls from 1 at the minimum to 0 at the maximum of
    // 100: at 50.5 it is (100 - 50.5) / (100 - 1) = 0.5.
    for (Case c : {
             Case{{2, 0, 0}, 0, AudioRolloffMode::Logarithmic, 0, side * 0.5f},
             Case{{-2, 0, 0}, 0, AudioRolloffMode::Logarithmic, side * 0.5f, 0},
             Case{{2, 0, 0}, 180, AudioRolloffMode::Logarithmic, side * 0.5f, 0},  // turned round
             Case{{0, 0, 4}, 0, AudioRolloffMode::Logarithmic, kMiddle / 4, kMiddle / 4},
             Case{{0, 0, 0.5f}, 0, AudioRolloffMode::Logarithmic, kMiddle, kMiddle},  // inside min
             Case{{0, 0, 50.5f}, 0, AudioRolloffMode::Linear, kMiddle * 0.5f, kMiddle * 0.5f},
             Case{{0, 0, 200}, 0, AudioRolloffMode::Linear, 0, 0},  // beyond max
         }) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z << " yaw " << c.yaw);
        // Panning depends on where the source lies relative to the listener's facing, so turning
        // the listener by 180 degrees moves a sound on the right to the left ear.
        listener->SetRotation(Quaternion::Euler(0, c.yaw, 0));
        AudioSource* s = Speaker(c.at);
        s->SetMaxDistance(100);
        s->SetRolloffMode(c.mode);
        s->Play();
        Step();
        EXPECT_NEAR(Heard(s).left, c.left, 1e-3f);
        EXPECT_NEAR(Heard(s).right, c.right, 1e-3f);
        // The source itself stays in the scene, so its voice is ended before the next case starts
        // one.
        s->Stop();
    }
}

TEST_F(AudioMixTest, APlayingSourceTakesNewSettingsAtOnce) {
    AudioSource* s = Speaker({0, 0, 4});
    s->Play();
    Step();
    EXPECT_NEAR(Heard(s).left, kMiddle / 4, 1e-4f);
    // No frame in between: the voice has them already.
    s->SetMinDistance(2);
    // The distance is still 4, but the minimum is now 2, so the gain rises from 1/4 to 2/4. Half
    // volume then brings it back to 1/4.
    EXPECT_NEAR(Heard(s).left, kMiddle / 2, 1e-4f);
    s->SetVolume(0.5f);
    EXPECT_NEAR(Heard(s).left, kMiddle / 4, 1e-4f);
    s->SetPitch(1.5f);
    // Pitch does not show in the gains, so it has to be read from the voice itself.
    const auto* voice = out().FindVoiceOf("mixloop");
    ASSERT_NE(voice, nullptr);
    EXPECT_FLOAT_EQ(voice->pitch, 1.5f);
    s->SetSpatialBlend(0);
    // Without positioning the distance factor disappears and only the volume of 0.5 remains.
    EXPECT_NEAR(Heard(s).left, kMiddle * 0.5f, 1e-4f);
    s->SetMute(true);
    EXPECT_FLOAT_EQ(Heard(s).left, 0);
    // Movement and the master volume follow in the audio phase.
    s->SetMute(false);
    s->SetSpatialBlend(1);
    s->transform()->SetPosition({2, 0, 0});
    AudioListener::SetVolume(0.5f);
    // The source is now 2 units away, equal to its minimum distance, so nothing is lost to
    // distance. What is left is 0.5 from the source times 0.5 from the listener, all in the right
    // ear.
    Step();
    EXPECT_NEAR(Heard(s).right, 0.5f * 0.5f, 1e-4f);
    EXPECT_NEAR(Heard(s).left, 0, 1e-4f);
}

// A tone to the right, recorded: louder in the right channel, and a snapshot that
// lowers its group lowers the recording.
TEST_F(AudioMixTest, RecordingHearsPanningAndSnapshots) {
    const int rate = 22050;
    // One second of a mono sine at half amplitude. The phase step of 0.07 radians per sample makes
    // about 246 Hz at this rate, giving many full cycles in each measured window.
    std::vector<float> tone(rate);
    for (int i = 0; i < rate; ++i) tone[i] = 0.5f * std::sin(static_cast<float>(i) * 0.07f);
    auto clip = AudioClip::FromSamples(std::move(tone), 1, rate);
    clip->SetIdentity("test/tone", "tone");
    auto* group = AudioMixerGroup::Create("test/g-fx.json", "Fx", "Rec", "FxVolume");
    auto* hush = AudioMixerSnapshot::Create("test/s-hush.json", "Hush", "Rec", {{"FxVolume", -20}});
    // Recording at the clip's own rate makes frame counts in the recording match the seconds
    // stepped.
    out().StartRecording(rate);
    AudioSource* s = Speaker({3, 0, 1});
    s->SetClip(clip.get());
    s->SetOutputAudioMixerGroup(group);
    s->Play();
    StepSeconds(0.5);
    hush->TransitionTo(0);
    StepSeconds(0.5);
    const auto& rec = out().recorded();
    // One second in stereo is rate * 2 floats. The margin of 200 allows for 100 frames lost to
    // rounding.
    ASSERT_GE(rec.size(), static_cast<size_t>(rate * 2 - 200));
    // Root mean square level of one channel over the frames from up to, but not including, to.
    // Left and right samples alternate, so frame i has its right sample at i * 2 + 1.
    auto rms = [&](size_t from, size_t to, int channel) {
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += rec[i * 2 + channel] * rec[i * 2 + channel];
        return std::sqrt(sum / static_cast<double>(to - from));
    };
    const size_t half = rate / 2;
    // The first half is before the snapshot, the second after it. Leaving out 800 frames, about 36
    // ms, next to the change keeps samples from around the switch out of both measurements.
    EXPECT_GT(rms(0, half - 800, 1), 3 * rms(0, half - 800, 0));
    // Guards the ratio above, which a nearly silent recording could also satisfy.
    EXPECT_GT(rms(0, half - 800, 1), 0.05);
    // The snapshot sets the group to -20 dB, so the second half must have a tenth of the level.
    EXPECT_NEAR(rms(half + 800, rec.size() / 2 - 800, 1), 0.1 * rms(0, half - 800, 1), 0.01);

    const auto path = std::filesystem::temp_directory_path() / "dunmoor-mix-test.wav";
    std::string error;
    ASSERT_TRUE(out().WriteRecording(path.string(), error)) << error;
    auto back = ReadWav(path.string(), "mix", error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->channels(), 2);
    // The recording counts floats, while a clip counts frames, hence the division by its two
    // channels.
    EXPECT_EQ(back->samples(), static_cast<int>(rec.size() / 2));
    std::filesystem::remove(path);
}

TEST_F(AudioMixTest, GroupFilesNameTheirMixerAndParent) {
    auto root = std::filesystem::temp_directory_path() / "dunmoor_group_content";
    std::filesystem::create_directories(root / "g");
    std::ofstream(root / "g/master.json") << R"({"name": "Master", "mixer": "M", "volume": "V"})";
    std::ofstream(root / "g/music.json")
        << R"({"name": "Music", "mixer": "M", "volume": "MusicV", "parent": "g/master.json"})";
    std::ofstream(root / "g/nomixer.json") << R"({"name": "X"})";
    std::ofstream(root / "g/self.json") << R"({"mixer": "M", "parent": "g/self.json"})";
    std::ofstream(root / "g/typo.json") << R"({"mixer": "M", "volum": "V"})";
    AssetCache& cache = AssetCache::Get();
    cache.SetRoot(root.string());
    std::string error;
    auto* music = cache.Load<AudioMixerGroup>("AudioMixerGroup", "g/music.json", error);
    ASSERT_NE(music, nullptr) << error;
    EXPECT_EQ(music->name(), "Music");
    ASSERT_NE(music->parent(), nullptr);
    // Only the child was loaded by name; its parent came along through the path in the file, with
    // its own settings read.
    EXPECT_EQ(music->parent()->volumeParameter(), "V");
    for (auto [file, message] : {
             // The messages are compared whole, so the file name, JSON path and wording are all
             // fixed here. A group that names itself as parent has to be refused, since following
             // parents would otherwise never end.
             std::pair{"g/nomixer.json", "g/nomixer.json: /mixer: expected the mixer's name"},
             std::pair{"g/self.json", "g/self.json: /parent: a group cannot feed into itself"},
             std::pair{"g/typo.json", "g/typo.json: /volum: unknown member"},
         }) {
        EXPECT_EQ(cache.Load("AudioMixerGroup", file, error), nullptr);
        EXPECT_EQ(error, message);
    }
    // The cache outlives this test, so its root must not be left on a directory that is about to
    // be deleted.
    cache.SetRoot(DUNMOOR_CONTENT_DIR);
    std::filesystem::remove_all(root);
}

}  // namespace

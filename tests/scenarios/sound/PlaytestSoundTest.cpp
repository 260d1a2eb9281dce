// The Chapter3 playtest as the headless output hears it: the mix is not silent,
// steps, ambience and the stingers of the things used sound, and every sound
// placed to one side of the listener is louder in that ear.
#include <cmath>
#include <set>
#include <string>

#include "host/audio/AudioClip.h"
#include "host/audio/AudioService.h"
#include "host/audio/AudioSource.h"
#include "host/backend/headless/InputTimeline.h"
#include "support/GameFixture.h"

namespace {

using host::HeadlessAudioOutput;

class PlaytestSoundTest : public testing_support::GameTest {};

TEST_F(PlaytestSoundTest, TheForestPathSoundsAsItShould) {
    std::string error;
    auto& timeline = engine.GetService<host::headless::InputTimelinePlayer>().timeline;
    ASSERT_TRUE(
        timeline.Load(std::string(DUNMOOR_CONTENT_DIR) + "/playtests/chapter3_use.json", error))
        << error;
    HeadlessAudioOutput& out = *engine.GetService<host::AudioService>().headless();
    out.StartRecording(11025);
    std::multiset<std::string> heard;
    int connection = host::AudioSource::played.Connect(
        [&](const host::AudioSource&, const host::AudioClip& c, bool) { heard.insert(c.name()); });
    Load("MainMenu");
    int sided = 0;
    size_t chapterFrom = 0, chapterTo = 0;  // the part of the mix played in Chapter3
    const int frames = static_cast<int>((timeline.duration() + 1) / kFrame);
    for (int f = 0; f < frames; ++f) {
        Step();
        if (Scene() == "Chapter3") {
            if (!chapterFrom) chapterFrom = out.recorded().size();
            chapterTo = out.recorded().size();
        }
        if (f % 15) continue;
        const host::Vector3 ear = out.listenerPosition();
        const host::Vector3 right = out.listenerRotation() * host::Vector3::right();
        for (const auto& v : out.voices()) {
            if (v.spatialBlend < 1 || v.paused) continue;
            const host::Vector3 to = v.position - ear;
            const float side = host::Vector3::Dot(to, right);
            if (std::fabs(side) < 1 || to.magnitude() > 15) continue;
            const host::ChannelGains g = out.Heard(v.id);
            SCOPED_TRACE(v.clipName);
            EXPECT_EQ(g.right > g.left, side > 0);
            ++sided;
        }
    }
    host::AudioSource::played.Disconnect(connection);
    EXPECT_GT(sided, 20);
    auto count = [&](const std::string& prefix) {
        int n = 0;
        for (const auto& h : heard) n += h.rfind(prefix, 0) == 0;
        return n;
    };
    EXPECT_GT(count("forest_"), 10);  // steps on the forest floor
    EXPECT_EQ(count("concrete_"), 0);
    EXPECT_GE(count("forest_wind"), 1);
    EXPECT_EQ(count("shock_1"), 1);  // the doll by the path
    for (const char* stinger : {"DrawingFound", "UsedKey", "ItemReceived"})
        EXPECT_EQ(count(stinger), 1) << stinger;

    // The mix: sound throughout the chapter, in both ears.
    const auto& mix = out.recorded();
    const size_t second = 11025 * 2;
    ASSERT_GT(chapterTo, chapterFrom + second * 15);
    for (size_t from = chapterFrom; from + second <= chapterTo; from += second) {
        double l = 0, r = 0;
        for (size_t i = from; i < from + second; i += 2)
            l += mix[i] * mix[i], r += mix[i + 1] * mix[i + 1];
        EXPECT_GT(std::sqrt(l / 11025), 1e-3) << "silent at " << (from - chapterFrom) / second;
        EXPECT_GT(std::sqrt(r / 11025), 1e-3) << "silent at " << (from - chapterFrom) / second;
    }
}

}  // namespace

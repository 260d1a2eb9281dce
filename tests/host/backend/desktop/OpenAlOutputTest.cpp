/*
 * Starts, pauses and stops voices on an OpenAlOutput and checks which are counted and which are
 * audible; a voice can exist without sounding, so the two are checked apart. SetUp opens the
 * fixture's output before the test body runs, and a last test opens one output per HRTF mode.
 * Where no device opens, the tests are skipped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "host/audio/AudioClip.h"
#include "host/backend/desktop/OpenAlOutput.h"

using namespace host;
using host::desktop::OpenAlOutput;

namespace {

/// OpenAL Soft's silent device, so the test needs no sound card.
class OpenAlOutputTest : public ::testing::Test {
protected:
    OpenAlOutput out;
    void SetUp() override {
        // The driver choice has to be in the environment before OpenAL Soft reads its
        // configuration, hence before Open.
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::string error;
        if (!out.Open(error)) GTEST_SKIP() << "no OpenAL device here: " << error;
    }
    static std::unique_ptr<AudioClip> Tone(int channels, float seconds) {
        const int rate = 22050;
        // Samples are interleaved, so the length is frames times channels: 2 s of stereo is 22050
        // * 2 * 2 = 88200 values.
        std::vector<float> s(static_cast<size_t>(rate * seconds) * channels);
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
        return AudioClip::FromSamples(std::move(s), channels, rate);
    }
};

TEST_F(OpenAlOutputTest, ClipsWithSamplesSoundAndClipsWithoutArePlayedAsSilence) {
    auto mono = Tone(1, 2), stereo = Tone(2, 2);
    auto silent = AudioClip::FromSamples({}, 1, 44100);
    VoiceDesc d;
    d.clip = mono.get();
    d.spatialBlend = 1;
    d.position = {3, 0, 4};
    const VoiceId a = out.StartVoice(d);
    d.clip = stereo.get();
    d.spatialBlend = 0;
    d.loop = true;
    const VoiceId b = out.StartVoice(d);
    d.clip = silent.get();
    // The description is reused, so this voice keeps the stereo one's loop and blend and differs
    // in its empty clip. It still gets an id and counts as a voice.
    const VoiceId c = out.StartVoice(d);
    EXPECT_EQ(out.voiceCount(), 3u);
    EXPECT_TRUE(out.IsAudible(a));
    EXPECT_TRUE(out.IsAudible(b));
    EXPECT_FALSE(out.IsAudible(c));

    out.SetVoicePaused(a, true);
    EXPECT_FALSE(out.IsAudible(a));
    out.SetVoicePaused(a, false);
    EXPECT_TRUE(out.IsAudible(a));
    // Every setter takes a silent or a stopped voice without complaint.
    for (VoiceId v : {a, c, VoiceId{999}}) {
        out.SetVoiceVolume(v, 0.3f);
        out.SetVoicePitch(v, -1.5f);
        out.SetVoicePosition(v, {1, 2, 3});
    }
    out.SetListener({0, 1, 0}, Quaternion::Euler(0, 90, 0), 0.8f);
    out.StopVoice(a);
    out.StopVoice(c);
    // Stopping a second time changes nothing: three voices less a and c leave one.
    out.StopVoice(a);
    EXPECT_EQ(out.voiceCount(), 1u);
    EXPECT_FALSE(out.IsAudible(a));
    EXPECT_TRUE(out.IsAudible(b));
}

}  // namespace

namespace {

TEST(OpenAlHrtfTest, HrtfCanBeForcedOnAndTurnedOff) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    for (auto [mode, expected] : {std::pair{host::desktop::HrtfMode::Off, false},
                                  std::pair{host::desktop::HrtfMode::On, true}}) {
        // The mode is given to Open, so each mode gets a new output.
        OpenAlOutput out;
        std::string error;
        if (!out.Open(error, mode)) GTEST_SKIP() << "no OpenAL device here: " << error;
        EXPECT_EQ(out.hrtfEnabled(), expected);
    }
}

}  // namespace

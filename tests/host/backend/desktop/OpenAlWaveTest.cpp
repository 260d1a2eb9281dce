// The device output as a player hears it: OpenAL Soft's file writer records the
// mix, and a sound placed to the listener's right is louder on the right channel
// (the engine's left-handed space reaches OpenAL's right-handed one mirrored).
// Its own program, as OpenAL Soft reads its configuration once per process.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "host/audio/AudioClip.h"
#include "host/backend/desktop/OpenAlOutput.h"

using namespace host;
using host::desktop::OpenAlOutput;

namespace {

TEST(OpenAlWaveTest, ASoundToTheRightIsLouderOnTheRight) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("dunmoor-al-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path wav = dir / "mix.wav", conf = dir / "alsoft.conf";
    std::ofstream(conf) << "[general]\nchannels = stereo\nfrequency = 22050\n[wave]\nfile = "
                        << wav.string() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    std::vector<float> tone(22050 * 2);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(0.06f * i);
    auto clip = AudioClip::FromSamples(std::move(tone), 1, 22050);
    {
        OpenAlOutput out;
        std::string error;
        if (!out.Open(error, host::desktop::HrtfMode::Off))
            GTEST_SKIP() << "OpenAL Soft has no file writer here: " << error;
        // The listener looks along +Z turned 90 degrees: its right is -Z.
        out.SetListener({0, 0, 0}, Quaternion::Euler(0, 90, 0), 1);
        VoiceDesc d;
        d.clip = clip.get();
        d.spatialBlend = 1;
        d.position = {0, 0, -3};
        out.StartVoice(d);
        out.Advance(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    std::string error;
    auto mix = ReadWav(wav.string(), "mix.wav", error);
    fs::remove_all(dir);
    ASSERT_NE(mix, nullptr) << error;
    ASSERT_EQ(mix->channels(), 2);
    double left = 0, right = 0;
    const auto& s = mix->data();
    for (size_t i = 0; i + 1 < s.size(); i += 2) left += s[i] * s[i], right += s[i + 1] * s[i + 1];
    EXPECT_GT(right, 0.0);
    EXPECT_GT(right, 4 * left);
}

}  // namespace

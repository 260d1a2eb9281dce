// Every sound under content/sounds is a clip the game can play well: it loads,
// is mono (positional sources need it) and stays below full scale; descriptors
// that name a file keep the length the content was timed with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "host/audio/AudioClip.h"
#include "host/core/AssetCache.h"

using namespace host;

namespace {

TEST(ShippedSoundsTest, EveryClipLoadsMonoAndBelowFullScale) {
    AssetCache::Get().SetRoot(DUNMOOR_CONTENT_DIR);
    const std::filesystem::path root = std::filesystem::path(DUNMOOR_CONTENT_DIR) / "sounds";
    int wavs = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".wav") continue;
        SCOPED_TRACE(entry.path().string());
        std::string error;
        auto clip = ReadWav(entry.path().string(), entry.path().filename().string(), error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GT(clip->length(), 0.05f);
        float peak = 0;
        double energy = 0;
        for (float v : clip->data()) {
            peak = std::max(peak, std::fabs(v));
            energy += static_cast<double>(v) * v;
        }
        EXPECT_LE(peak, 0.9f);  // -1 dBFS is the ceiling
        EXPECT_GT(energy / clip->data().size(), 1e-6) << "silent";
        ++wavs;
    }
    EXPECT_GE(wavs, 30);
}

// No shipped sound is known by its length alone: each descriptor plays its WAV, and
// a few keep the lengths the content was timed with.
TEST(ShippedSoundsTest, EveryDescriptorPlaysItsGeneratedFile) {
    AssetCache::Get().SetRoot(DUNMOOR_CONTENT_DIR);
    const std::filesystem::path root = std::filesystem::path(DUNMOOR_CONTENT_DIR) / "sounds";
    int descriptors = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json" ||
            entry.path().parent_path().string().find("/mixer") != std::string::npos)
            continue;
        const std::string rel =
            std::filesystem::relative(entry.path(), DUNMOOR_CONTENT_DIR).string();
        SCOPED_TRACE(rel);
        std::string error;
        auto* clip = AssetCache::Get().Load<AudioClip>("AudioClip", rel, error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_TRUE(clip->hasData());
        ++descriptors;
    }
    EXPECT_GE(descriptors, 19);
    for (auto [path, length] :
         {std::pair{"sounds/drag.json", 2.5f}, std::pair{"sounds/voziruv.json", 4.0f},
          std::pair{"sounds/player/sight_sting.json", 1.5f},
          std::pair{"sounds/interaction/door_creak.json", 1.5f},
          std::pair{"sounds/interaction/horror.json", 4.0f}}) {
        std::string error;
        auto* clip = AssetCache::Get().Load<AudioClip>("AudioClip", path, error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_NEAR(clip->length(), length, 1e-4f) << path;
    }
}

}  // namespace

/*
 * Checks the WAV reader and the loading of audio clips, using files built in memory by Wav.
 * ParseWav is fed those bytes directly, ReadWav and OpenWav are compared on the same files on
 * disk, and AssetCache loads both plain WAV files and JSON descriptors that point to them. In each
 * case a good file must give the right length, channels and samples, and a bad one a null clip
 * with an error that starts with the asset's name.
 */
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "host/audio/AudioClip.h"
#include "host/core/AssetCache.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

// A RIFF/WAVE file: fmt chunk, an optional odd-sized chunk to skip, then data.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data, bool extraChunk = false) {
    // The bytes are built in file order by the three helpers below, which append integers with the
    // low byte first, as RIFF requires, and four-letter chunk tags without a terminator.
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The total size is not known yet; these four bytes are filled in once the data has been
    // added.
    u32(0);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    // Bytes per second, then bytes per frame: 16-bit stereo at 8000 Hz gives 32000 and 4.
    u32(rate * channels * bits / 8);
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(bits);
    if (extraChunk) {
        tag("LIST");
        // The chunk states its real size of 3, but four bytes follow because RIFF chunks start on
        // even offsets. A reader that advanced by 3 would take the pad byte for the start of the
        // next tag.
        u32(3);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // padded to even
    }
    tag("data");
    u32(static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    // The RIFF size leaves out its own tag and size field, hence the 8, and it belongs at offset
    // 4, right after the tag.
    uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    std::memcpy(&b[4], &riff, 4);
    return b;
}

TEST(AudioClipTest, WavLengthChannelsAndSamples) {
    // 11025 frames of 16-bit mono at 22050 Hz: half a second.
    std::vector<uint8_t> pcm(11025 * 2, 0);
    // Samples are signed 16-bit, low byte first: 0x4000 is 16384, and 16384 / 32768 = 0.5. The
    // next pair, 0x8000, is -32768 and gives exactly -1.
    pcm[0] = 0x00, pcm[1] = 0x40;  // first sample 0.5
    pcm[2] = 0x00, pcm[3] = 0x80;  // second sample -1
    std::string error;
    auto file = Wav(1, 1, 22050, 16, pcm, true);
    auto clip = ParseWav(file.data(), file.size(), "sounds/x.wav", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->samples(), 11025);
    EXPECT_FLOAT_EQ(clip->data()[0], 0.5f);
    EXPECT_FLOAT_EQ(clip->data()[1], -1.0f);

    struct Case {
        uint16_t format, channels, bits;
        uint32_t rate;
        size_t bytes;
        float length;
    };
    // Data sizes are seconds times rate times frame size: 48000 frames of 2 channels at 3 bytes
    // last 1 s, 2000 one-byte frames at 8000 Hz last 0.25 s, and 88200 frames of 8 bytes at 44100
    // Hz last 2 s. Format 1 is integer PCM and 3 is floating point.
    for (Case c : {Case{1, 2, 24, 48000, 48000 * 2 * 3, 1.0f}, Case{1, 1, 8, 8000, 2000, 0.25f},
                   Case{3, 2, 32, 44100, 44100 * 8 * 2, 2.0f}}) {
        auto bytes = Wav(c.format, c.channels, c.rate, c.bits, std::vector<uint8_t>(c.bytes, 0));
        auto x = ParseWav(bytes.data(), bytes.size(), "sounds/y.wav", error);
        ASSERT_NE(x, nullptr) << error;
        EXPECT_FLOAT_EQ(x->length(), c.length) << c.bits << " bits";
        EXPECT_EQ(x->channels(), c.channels);
    }
}

TEST(AudioClipTest, BrokenWavFilesAreRefusedWithTheirName) {
    auto good = Wav(1, 1, 8000, 16, std::vector<uint8_t>(100, 0));
    auto truncated = good;
    // The data chunk still claims 100 bytes although only 90 are left, which must be refused
    // rather than played short.
    truncated.resize(good.size() - 10);
    auto adpcm = Wav(2, 1, 8000, 4, std::vector<uint8_t>(10, 0));
    auto noFmt = good;
    // Offset 12 follows "RIFF", the size and "WAVE", so this renames the fmt chunk. It then looks
    // like an unknown chunk, and the data has no format to be read with.
    std::memcpy(&noFmt[12], "junk", 4);
    const std::vector<uint8_t> cases[] = {{'R', 'I', 'F', 'F'}, truncated, adpcm, noFmt};
    for (const auto& bytes : cases) {
        std::string error;
        EXPECT_EQ(ParseWav(bytes.data(), bytes.size(), "sounds/bad.wav", error), nullptr);
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the error begins with the asset's name.
        EXPECT_EQ(error.rfind("sounds/bad.wav: ", 0), 0u) << error;
    }
}

// The cache's reader takes the header at once and the samples on first use: it must
// give the clip, the samples and the refusals that reading it all at once gives.
TEST(AudioClipTest, WavFilesReadSamplesOnFirstUseLikeAWholeRead) {
    const auto dir = std::filesystem::temp_directory_path() / "dunmoor_audio_open";
    std::filesystem::create_directories(dir);
    std::vector<uint8_t> pcm(4000);
    // A changing byte pattern makes samples read from a wrong offset differ; silence would hide
    // such a mistake.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<uint8_t>(i * 7);
    auto good = Wav(1, 2, 8000, 16, pcm, true);
    auto longHeader = good;  // a 6000-byte chunk before the samples
    // The size field is 0x1770, low byte first, which is 6000. The chunk goes in at offset 36,
    // straight after the 12-byte RIFF header and the 24-byte fmt chunk, so the samples start far
    // into the file.
    std::vector<uint8_t> chunk = {'j', 'u', 'n', 'k', 0x70, 0x17, 0, 0};
    chunk.resize(8 + 6000, 0);
    longHeader.insert(longHeader.begin() + 36, chunk.begin(), chunk.end());
    auto truncated = good;
    truncated.resize(good.size() - 10);
    auto adpcm = Wav(2, 1, 8000, 4, std::vector<uint8_t>(10, 0));
    const std::vector<uint8_t> cases[] = {good, longHeader, truncated, adpcm, {'R', 'I', 'F'}};
    for (const auto& bytes : cases) {
        const std::string path = (dir / "x.wav").string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        std::string wholeError, openError;
        auto whole = ReadWav(path, "sounds/x.wav", wholeError);
        auto opened = OpenWav(path, "sounds/x.wav", openError);
        // The one-shot read serves as the reference. Comparing the texts and the null results
        // means a broken file must be refused when it is opened, not later when the samples are
        // first wanted.
        EXPECT_EQ(openError, wholeError);
        ASSERT_EQ(opened != nullptr, whole != nullptr) << wholeError;
        if (!whole) continue;
        EXPECT_EQ(opened->samples(), whole->samples());
        EXPECT_EQ(opened->channels(), whole->channels());
        // The sizes above are compared before this point, so they must be right before the samples
        // are asked for.
        EXPECT_TRUE(opened->hasData());
        EXPECT_EQ(opened->data(), whole->data());
    }
    std::filesystem::remove_all(dir);
}

TEST(AudioClipTest, LoadsDescriptorsAndWavFilesThroughTheCache) {
    auto root = std::filesystem::temp_directory_path() / "dunmoor_audio_content";
    std::filesystem::create_directories(root / "sounds");
    // 3000 bytes are 1500 frames of two bytes, and at 1000 Hz these last 1.5 s.
    auto wav = Wav(1, 1, 1000, 16, std::vector<uint8_t>(3000, 0));  // 1.5 s
    std::ofstream(root / "sounds/creak.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    std::ofstream(root / "sounds/creak.json") << R"({"name": "Creak", "file": "sounds/creak.wav"})";
    std::ofstream(root / "sounds/bad.json") << R"({"length": "long"})";
    std::ofstream(root / "sounds/long.json") << R"({"file": "sounds/creak.wav", "length": 4})";
    AssetCache& cache = AssetCache::Get();
    cache.SetRoot(root.string());

    std::string error;
    auto* direct = cache.Load<AudioClip>("AudioClip", "sounds/creak.wav", error);
    ASSERT_NE(direct, nullptr) << error;
    EXPECT_FLOAT_EQ(direct->length(), 1.5f);
    // A plain WAV file carries no name, so the clip takes the file name without its extension,
    // whereas the descriptor below supplies "Creak".
    EXPECT_EQ(direct->name(), "creak");
    auto* described = cache.Load<AudioClip>("AudioClip", "sounds/creak.json", error);
    ASSERT_NE(described, nullptr) << error;
    EXPECT_EQ(described->name(), "Creak");
    EXPECT_TRUE(described->hasData());
    // A length beside the file repeats its samples to that length.
    auto* repeated = cache.Load<AudioClip>("AudioClip", "sounds/long.json", error);
    ASSERT_NE(repeated, nullptr) << error;
    EXPECT_FLOAT_EQ(repeated->length(), 4.0f);
    // 4 s at 1000 Hz needs 4000 frames, so the file's 1500 are used twice in full and once in
    // part.
    EXPECT_EQ(repeated->samples(), 4000);
    EXPECT_EQ(cache.Load("AudioClip", "sounds/bad.json", error), nullptr);
    EXPECT_EQ(error, "sounds/bad.json: /length: expected a number of seconds, 0 or more");

    // The cache is a singleton, so the root must go back to the shipped content before that
    // content is loaded and before the temporary directory is deleted.
    cache.SetRoot(DUNMOOR_CONTENT_DIR);
    auto* drag = cache.Load<AudioClip>("AudioClip", "sounds/drag.json", error);
    ASSERT_NE(drag, nullptr) << error;
    EXPECT_FLOAT_EQ(drag->length(), 2.5f);
    EXPECT_TRUE(drag->hasData());
    std::filesystem::remove_all(root);
}

}  // namespace

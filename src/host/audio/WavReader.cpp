// A small RIFF/WAVE reader: enough for the game's sounds, no external library.
#include <cstring>
#include <iterator>

#include "host/audio/AudioClip.h"
#include "host/core/FileText.h"

namespace host {

namespace {

uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

struct Format {
    uint16_t tag = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
};

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

bool ReadFormat(const uint8_t* p, uint32_t size, Format& f, std::string& why) {
    if (size < 16) return why = "fmt chunk too short", false;
    f.tag = U16(p);
    f.channels = U16(p + 2);
    f.rate = U32(p + 4);
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    if (f.tag == kExtensible) {
        if (size < 40) return why = "extensible fmt chunk too short", false;
        f.tag = U16(p + 24);  // first two bytes of the sub-format GUID
    }
    if (f.tag != kPcm && f.tag != kFloat)
        return why = "only PCM and float samples are supported", false;
    if (f.channels == 0 || f.rate == 0) return why = "no channels or no sample rate", false;
    bool bitsOk = f.tag == kFloat ? f.bits == 32
                                  : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    if (!bitsOk)
        return why = "unsupported sample size of " + std::to_string(f.bits) + " bits", false;
    if (f.blockAlign != f.channels * (f.bits / 8))
        return why = "block alignment does not match", false;
    return true;
}

float Sample(const uint8_t* p, const Format& f) {
    switch (f.bits) {
        case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16: return static_cast<int16_t>(U16(p)) / 32768.0f;
        case 24: {
            int32_t v =
                static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (uint32_t(p[2]) << 24)) >> 8;
            return v / 8388608.0f;
        }
        default:
            if (f.tag == kFloat) {
                float v;
                std::memcpy(&v, p, 4);
                return v;
            }
            return static_cast<int32_t>(U32(p)) / 2147483648.0f;
    }
}

}  // namespace

std::unique_ptr<AudioClip> ParseWav(const uint8_t* b, size_t size, const std::string& name,
                                    std::string& error) {
    auto fail = [&](const std::string& why) {
        error = name + ": not a usable WAV file: " + why;
        return nullptr;
    };
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return fail("no RIFF/WAVE header");
    Format f;
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* chunk = b + pos;
        uint32_t len = U32(chunk + 4);
        if (len > size - pos - 8) return fail("chunk runs past the end of the file");
        const uint8_t* body = chunk + 8;
        std::string why;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!ReadFormat(body, len, f, why)) return fail(why);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return fail("data chunk before the fmt chunk");
            size_t frames = len / f.blockAlign;
            std::vector<float> data(frames * f.channels);
            const size_t step = f.bits / 8;
            for (size_t i = 0; i < data.size(); ++i) data[i] = Sample(body + i * step, f);
            return AudioClip::FromSamples(std::move(data), f.channels, static_cast<int>(f.rate));
        }
        pos += 8 + len + (len & 1);  // chunks are padded to even sizes
    }
    return fail("no data chunk");
}

std::unique_ptr<AudioClip> ReadWav(const std::string& fullPath, const std::string& name,
                                   std::string& error) {
    std::string bytes, why;
    if (!ReadRegularFile(fullPath, bytes, why)) {
        error = name + ": cannot be read: " + why;
        return nullptr;
    }
    return ParseWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name, error);
}

}  // namespace host

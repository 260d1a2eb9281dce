// A small RIFF/WAVE reader: enough for the game's sounds, no external library.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "host/audio/AudioClip.h"
#include "host/core/FileText.h"
#include "host/core/Log.h"

namespace host {

namespace {

// Assembles a little-endian value byte by byte, so `p` needs no alignment. The top byte is cast
// first because shifting a byte of 128 or more by 24 does not fit a signed int.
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

// Fills `f` from the body of a fmt chunk and returns true only for layouts that Sample can decode.
// On refusal `why` holds the reason and `f` may be partly filled.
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
    // Samples must be packed without padding: 24-bit stereo needs 2 * 3 = 6 bytes per frame.
    // Decode steps from value to value on this basis, and Values can divide by blockAlign because
    // it cannot be zero here.
    if (f.blockAlign != f.channels * (f.bits / 8))
        return why = "block alignment does not match", false;
    return true;
}

// Scales integer samples to -1..1. 8-bit samples are unsigned around 128, so 0 gives -1 and 255
// gives about 0.992; the wider ones are signed, so a 16-bit -32768 gives -1. Float samples pass
// through unclamped.
float Sample(const uint8_t* p, const Format& f) {
    switch (f.bits) {
        case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16: return static_cast<int16_t>(U16(p)) / 32768.0f;
        case 24: {
            // The three bytes go to the top of the word so that the shift back copies the sign
            // down: FF FF FF becomes 0xFFFFFF00, then -1.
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

// Where the samples of a WAV file lie, once its header checks out.
struct Layout {
    Format format;
    std::size_t dataAt = 0, dataBytes = 0;
};

enum class Walk { Found, Failed, NeedMore };

// Walks the chunks of a file of `size` bytes of which the first `have` are at `b`, up
// to the data chunk. NeedMore when the header reaches past `have`.
Walk WalkChunks(const uint8_t* b, std::size_t have, std::size_t size, Layout& out,
                std::string& why) {
    if (size < 12 || have < 12 || std::memcmp(b, "RIFF", 4) != 0 ||
        std::memcmp(b + 8, "WAVE", 4) != 0)
        return why = "no RIFF/WAVE header", Walk::Failed;
    bool haveFormat = false;
    std::size_t pos = 12;
    while (pos + 8 <= size) {
        if (pos + 8 > have) return Walk::NeedMore;
        const uint8_t* chunk = b + pos;
        uint32_t len = U32(chunk + 4);
        // The loop condition guarantees that pos + 8 is at most `size`, so this subtraction cannot
        // wrap.
        if (len > size - pos - 8) return why = "chunk runs past the end of the file", Walk::Failed;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Only the fmt body has to be in memory; other chunks are skipped by length, and for
            // data the position is enough. With `have` equal to `size` neither NeedMore exit can
            // be taken, so ParseWav sees only Found or Failed.
            if (pos + 8 + len > have) return Walk::NeedMore;
            if (!ReadFormat(chunk + 8, len, out.format, why)) return Walk::Failed;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return why = "data chunk before the fmt chunk", Walk::Failed;
            // With a 16-byte fmt chunk directly before it, the data header stands at 12 + 8 + 16 =
            // 36 and the samples start at 44.
            out.dataAt = pos + 8;
            out.dataBytes = len;
            return Walk::Found;
        }
        // A chunk of 5 bytes moves the position by 8 + 5 + 1 = 14.
        pos += 8 + len + (len & 1);  // chunks are padded to even sizes
    }
    return why = "no data chunk", Walk::Failed;
}

// Counts single values over all channels and drops a partial last frame: 10 bytes of 16-bit stereo
// give 10 / 4 * 2 = 4.
std::size_t Values(const Layout& l) {
    return l.dataBytes / l.format.blockAlign * l.format.channels;
}

// The caller sizes `data` first, and `body` must hold that many samples. Channels stay interleaved
// as in the file.
void Decode(const uint8_t* body, const Format& f, std::vector<float>& data) {
    const size_t step = f.bits / 8;
    for (size_t i = 0; i < data.size(); ++i) data[i] = Sample(body + i * step, f);
}

// Enough for the chunks before the samples of any WAV the tools write.
constexpr std::size_t kHeadBytes = 4096;

}  // namespace

std::unique_ptr<AudioClip> ParseWav(const uint8_t* b, size_t size, const std::string& name,
                                    std::string& error) {
    Layout l;
    std::string why;
    if (WalkChunks(b, size, size, l, why) != Walk::Found) {
        error = name + ": not a usable WAV file: " + why;
        return nullptr;
    }
    std::vector<float> data(Values(l));
    Decode(b + l.dataAt, l.format, data);
    return AudioClip::FromSamples(std::move(data), l.format.channels,
                                  static_cast<int>(l.format.rate));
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

// Checks the header from the first kHeadBytes and leaves the samples on disk until
// AudioClip::data() asks for them. When the head does not settle the layout, ReadWav loads and
// decodes everything at once.
std::unique_ptr<AudioClip> OpenWav(const std::string& fullPath, const std::string& name,
                                   std::string& error) {
    std::string head, why;
    std::size_t size = 0;
    if (!ReadRegularFileHead(fullPath, kHeadBytes, head, size, why)) {
        error = name + ": cannot be read: " + why;
        return nullptr;
    }
    Layout l;
    const auto* b = reinterpret_cast<const uint8_t*>(head.data());
    const Walk w = WalkChunks(b, head.size(), size, l, why);
    if (w == Walk::Failed) {
        error = name + ": not a usable WAV file: " + why;
        return nullptr;
    }
    // A long header (or a file that changed while read): read it all at once.
    if (w == Walk::NeedMore || head.size() != std::min(size, kHeadBytes))
        return ReadWav(fullPath, name, error);
    AudioClip::WavSamples s{fullPath, name, l.dataAt, Values(l), l.format.tag, l.format.bits};
    return AudioClip::FromWavFile(std::move(s), l.format.channels, static_cast<int>(l.format.rate));
}

// Frame count and length come from the header alone, so they are known before a sample is decoded:
// 88200 stereo values at 44100 Hz give 44100 frames and 1 second.
std::unique_ptr<AudioClip> AudioClip::FromWavFile(WavSamples samples, int channels, int frequency) {
    auto clip = std::make_unique<AudioClip>();
    clip->channels_ = channels > 0 ? channels : 1;
    clip->frequency_ = frequency > 0 ? frequency : 44100;
    clip->frames_ = static_cast<int>(samples.values / clip->channels_);
    clip->length_ = static_cast<float>(clip->frames_) / static_cast<float>(clip->frequency_);
    if (samples.values > 0) clip->pending_ = std::make_shared<const WavSamples>(std::move(samples));
    return clip;
}

// The first call on a clip from FromWavFile pays for reading and decoding the file; later calls
// return the stored vector.
const std::vector<float>& AudioClip::data() const {
    if (pending_) DecodeWav();
    return data_;
}

void AudioClip::DecodeWav() const {
    // Taking `pending_` before the read makes this a single attempt. After a failure data()
    // returns an empty vector without reading or warning again, while frames_ and length_ keep the
    // values from the header.
    const std::shared_ptr<const WavSamples> s = std::move(pending_);
    pending_.reset();
    // Sample looks only at the tag and the bits, so the other fields can stay zero.
    Format f;
    f.tag = s->tag;
    f.bits = s->bits;
    const std::size_t bytes = s->values * (f.bits / 8);
    std::string file, why;
    if (!ReadRegularFile(s->path, file, why) || file.size() < s->offset + bytes) {
        // The file changed since the clip was loaded: the clip stays silent.
        Log::Warning(s->name + ": the samples cannot be read any more: " +
                     (why.empty() ? "the file is shorter" : why));
        return;
    }
    data_.resize(s->values);
    Decode(reinterpret_cast<const uint8_t*>(file.data()) + s->offset, f, data_);
}

}  // namespace host

#pragma once
// Record and type codes of MS-NRBF, and the byte-level helpers shared by the
// writer and the parser. Internal to host/storage.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace host::nrbf::wire {

enum Record : std::uint8_t {
    kHeader = 0x00,
    kClassWithId = 0x01,
    kSystemClassWithMembers = 0x02,
    kClassWithMembers = 0x03,
    kSystemClassWithMembersAndTypes = 0x04,
    kClassWithMembersAndTypes = 0x05,
    kObjectString = 0x06,
    kBinaryArray = 0x07,
    kMemberPrimitiveTyped = 0x08,
    kMemberReference = 0x09,
    kObjectNull = 0x0A,
    kMessageEnd = 0x0B,
    kLibrary = 0x0C,
    kObjectNullMultiple256 = 0x0D,
    kObjectNullMultiple = 0x0E,
    kArraySinglePrimitive = 0x0F,
    kArraySingleObject = 0x10,
    kArraySingleString = 0x11,
};

enum BinaryType : std::uint8_t {
    kPrimitive = 0,
    kString = 1,
    kObject = 2,
    kSystemClass = 3,
    kClass = 4,
    kObjectArray = 5,
    kStringArray = 6,
    kPrimitiveArray = 7,
};

enum Primitive : std::uint8_t {
    kBoolean = 1,
    kByte = 2,
    kChar = 3,
    kDecimal = 5,
    kDouble = 6,
    kInt16 = 7,
    kInt32 = 8,
    kInt64 = 9,
    kSByte = 10,
    kSingle = 11,
    kTimeSpan = 12,
    kDateTime = 13,
    kUInt16 = 14,
    kUInt32 = 15,
    kUInt64 = 16,
    kNull = 17,
    kPrimString = 18,
};

inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
inline constexpr std::string_view kEnumValueMember = "value__";

const char* RecordName(std::uint8_t code);
const char* BinaryTypeName(std::uint8_t code);
const char* PrimitiveName(std::uint8_t code);

/// Writes little-endian values over a byte vector from its start. Writes go to memory
/// sized ahead; Finish() trims the vector to what was written. The vector's old bytes
/// are written over rather than cleared first, so refilling a buffer costs no fill.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {
        out_.resize(std::max<std::size_t>(out_.size(), 256));
        p_ = out_.data();
        end_ = p_ + out_.size();
    }

    void U8(std::uint8_t v) {
        Need(1);
        *p_++ = v;
    }
    void I32(std::int32_t v) {
        Need(4);
        const auto u = static_cast<std::uint32_t>(v);
        p_[0] = static_cast<std::uint8_t>(u);
        p_[1] = static_cast<std::uint8_t>(u >> 8);
        p_[2] = static_cast<std::uint8_t>(u >> 16);
        p_[3] = static_cast<std::uint8_t>(u >> 24);
        p_ += 4;
    }
    /// LengthPrefixedString: 7-bit varint byte count, then the bytes.
    void Lps(std::string_view s) {
        Need(5 + s.size());
        auto len = static_cast<std::uint32_t>(s.size());
        while (len >= 0x80) {
            *p_++ = static_cast<std::uint8_t>(len | 0x80);
            len >>= 7;
        }
        *p_++ = static_cast<std::uint8_t>(len);
        if (!s.empty()) std::memcpy(p_, s.data(), s.size());
        p_ += s.size();
    }
    void Raw(const std::uint8_t* data, std::size_t n) {
        Need(n);
        std::memcpy(p_, data, n);
        p_ += n;
    }
    /// Bytes written so far, and where they start (valid until the next write).
    std::size_t Size() const { return static_cast<std::size_t>(p_ - out_.data()); }
    const std::uint8_t* Data() const { return out_.data(); }
    void Finish() { out_.resize(Size()); }

private:
    void Need(std::size_t n) {
        if (static_cast<std::size_t>(end_ - p_) < n) Grow(n);
    }
    void Grow(std::size_t n) {
        const auto used = static_cast<std::size_t>(p_ - out_.data());
        out_.resize(std::max(out_.size() * 2, used + n + 256));
        p_ = out_.data() + used;
        end_ = out_.data() + out_.size();
    }

    std::vector<std::uint8_t>& out_;
    std::uint8_t* p_;
    std::uint8_t* end_;
};

}  // namespace host::nrbf::wire

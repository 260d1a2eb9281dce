#pragma once
// Record and type codes of MS-NRBF, and the byte-level helpers shared by the
// writer and the parser. Internal to host/storage.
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

/// Appends little-endian values to a byte vector.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void U8(std::uint8_t v) { out_.push_back(v); }
    void I32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                                   static_cast<std::uint8_t>(u >> 16),
                                   static_cast<std::uint8_t>(u >> 24)};
        Raw(b, 4);
    }
    void Raw(const void* data, std::size_t n) {
        const std::size_t at = out_.size();
        out_.resize(at + n);
        std::memcpy(out_.data() + at, data, n);
    }
    /// LengthPrefixedString: 7-bit varint byte count, then the bytes.
    void Lps(std::string_view s) {
        std::uint8_t prefix[5];
        std::size_t n = 0;
        auto len = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = len & 0x7F;
            len >>= 7;
            if (len != 0) b |= 0x80;
            prefix[n++] = b;
        } while (len != 0);
        Raw(prefix, n);
        Raw(s.data(), s.size());
    }

private:
    std::vector<std::uint8_t>& out_;
};

}  // namespace host::nrbf::wire

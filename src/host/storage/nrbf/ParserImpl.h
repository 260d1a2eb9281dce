#pragma once
// The stream parser (stream -> Graph), shared by Parser.cpp (records and values),
// ParserMetadata.cpp (class layouts) and ParserArrays.cpp. Internal to host/storage.
#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/storage/nrbf/Graph.h"
#include "host/storage/nrbf/IdMap.h"
#include "host/storage/nrbf/Utf8.h"

namespace host::nrbf::detail {

inline constexpr std::uint32_t kNoRecord = UINT32_MAX;

bool IsObjectRecord(std::uint8_t code);
// Bytes a primitive takes on the wire; 0 for variable-size ones, -1 for invalid codes.
int PrimitiveSize(std::uint8_t prim);
using nrbf::Quote;

// Every length and count is checked against the bytes that are left before anything is
// allocated for it, and every member value takes at least one byte, so memory stays
// proportional to the input. Errors keep the first failure and its offset.
class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const ReadOptions& options,
           const SchemaLookup& schema, Graph& graph)
        : begin_(bytes.data()),
          p_(bytes.data()),
          end_(bytes.data() + bytes.size()),
          options_(options),
          schema_(schema),
          g_(graph) {}

    StorageStatus Run() {
        if (Header() && TopLevel()) return ResolveIds(g_, rootId_);
        return status_;
    }

private:
    // ---- bytes ----
    std::size_t Pos() const { return static_cast<std::size_t>(p_ - begin_); }
    std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }

    bool Fail(std::size_t offset, std::string message) {
        if (status_.ok()) status_ = StorageStatus::FailAt(offset, std::move(message));
        return false;
    }
    bool Truncated(const char* what) {
        return Fail(Pos(), std::string("stream ends inside ") + what);
    }

    bool U8(std::uint8_t& v, const char* what) {
        if (Left() < 1) return Truncated(what);
        v = *p_++;
        return true;
    }
    bool I32(std::int32_t& v, const char* what) {
        if (Left() < 4) return Truncated(what);
        const std::uint32_t u = std::uint32_t{p_[0]} | std::uint32_t{p_[1]} << 8 |
                                std::uint32_t{p_[2]} << 16 | std::uint32_t{p_[3]} << 24;
        v = static_cast<std::int32_t>(u);
        p_ += 4;
        return true;
    }
    bool Skip(std::size_t n, const char* what) {
        if (Left() < n) return Truncated(what);
        p_ += n;
        return true;
    }
    // A count or length: non-negative, and each item needs at least `minBytes` more bytes.
    bool Count(std::int32_t& n, const char* what, std::size_t minBytes) {
        const std::size_t at = Pos();
        if (!I32(n, what)) return false;
        if (n < 0) return Fail(at, std::string("negative ") + what + " " + std::to_string(n));
        if (static_cast<std::uint64_t>(n) * minBytes > Left()) {
            return Fail(at, std::string(what) + " " + std::to_string(n) + " exceeds the " +
                                std::to_string(Left()) + " bytes left");
        }
        return true;
    }
    bool Lps(std::string_view& s, const char* what) {
        const std::size_t at = Pos();
        std::uint32_t len = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t b = 0;
            if (!U8(b, what)) return false;
            if (shift == 28 && (b & 0xF8) != 0) {
                return Fail(at, std::string("bad length prefix of ") + what);
            }
            len |= std::uint32_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0) break;
        }
        if (len > Left()) {
            return Fail(at, std::string(what) + " of " + std::to_string(len) +
                                " bytes exceeds the " + std::to_string(Left()) + " bytes left");
        }
        s = std::string_view(reinterpret_cast<const char*>(p_), len);
        p_ += len;
        return true;
    }

    // ---- records ----
    bool Header();
    bool TopLevel();
    bool Unexpected(std::uint8_t code, std::size_t at, const char* where);
    bool Library(std::size_t start);
    bool KnownLibrary(std::int32_t id, std::size_t at);
    bool NewRecord(RecordKind kind, std::int32_t id, std::size_t start, std::uint32_t& index);
    bool Object(std::uint8_t code, std::size_t start, std::uint32_t depth, std::uint32_t& index);
    bool StringRecord(std::size_t start, std::uint32_t& index);

    // Most records of a save file are ClassWithId objects of Int32 and Boolean members
    // (ObjSave). Reads one in a single pass when it is that and everything is in bounds;
    // otherwise touches nothing and returns false, and the general path takes over.
    bool FixedClassWithId(std::size_t start);
    bool ClassRecord(std::uint8_t code, std::size_t start, std::uint32_t depth,
                     std::uint32_t& index);
    bool FindMeta(std::int32_t metaId, std::size_t at, std::uint32_t& meta);

    // ClassInfo, member types (when present) and library of records 02..05.
    bool ClassMetadata(std::uint8_t code, std::size_t start, std::int32_t& id,
                       std::uint32_t& metaIndex);
    bool ParseMetadata(std::uint8_t code, std::size_t start, ClassMeta& meta);
    int FindCached(std::uint8_t code) const;
    // False, with nothing consumed, when the layout cannot be taken from the cache.
    bool UseCached(std::uint32_t index, ClassMeta& meta);

    // Keeps the metadata just parsed (from `body` to here) for later streams.
    void Remember(std::uint8_t code, const std::uint8_t* body, ClassMeta& meta);
    static std::uint32_t FixedBytes(std::span<const MemberInfo> members);
    bool MemberTypes(std::span<MemberInfo> members);

    // The additional info that follows a BinaryType.
    bool TypeInfo(std::uint8_t binaryType, std::uint8_t& primitive, std::string_view& typeName);
    bool ClassValues(std::uint32_t metaIndex, std::uint32_t depth, std::uint32_t index);

    // Int32 and Boolean members only, with the bytes known to be there.
    void FixedValues(const ClassMeta& meta, std::uint32_t first);

    // Fills g_.slots[index] field by field: no temporary, which the hot loop would
    // otherwise copy right after writing it.
    bool PrimitiveSlot(std::uint8_t prim, std::uint32_t index);
    bool Primitive(std::uint8_t prim, Slot& slot);

    // Booleans and Int32 keep their value; other primitives are only stepped over.
    bool ReadPrimitive(std::uint8_t prim, std::int64_t& value);
    bool Utf8Char();

    // Reads the record that fills one slot; BinaryLibrary records may come first.
    bool SlotRecord(std::uint32_t depth, bool inArray, Slot& slot);
    bool NullRun(std::uint8_t code, Slot& slot);

    // ---- arrays ----
    bool BinaryArray(std::size_t start, std::uint32_t depth, std::uint32_t& index);
    bool SinglePrimitiveArray(std::size_t start, std::uint32_t& index);
    bool PrimitiveElements(std::uint8_t prim, std::int64_t count);
    bool SingleArray(std::size_t start, std::uint32_t depth, std::uint8_t elementType,
                     std::uint32_t& index);
    bool ArraySlots(std::int64_t length, std::uint32_t depth, std::uint32_t index);
    const std::uint8_t* begin_;
    const std::uint8_t* p_;
    const std::uint8_t* end_;
    const ReadOptions& options_;
    const SchemaLookup& schema_;
    Graph& g_;
    StorageStatus status_;
    std::int32_t rootId_ = 0;
    IdMap<std::string_view> libraries_;
    IdMap<std::uint32_t> metaById_;
    std::vector<std::int32_t> librariesNamed_;  // by the metadata being parsed
    bool recordLibraries_ = false;
    // Libraries that member types name before the stream declares them (a writer may put
    // the BinaryLibrary record just before the member's value); checked at MessageEnd.
    std::vector<std::pair<std::int32_t, std::size_t>> pendingLibraries_;
    bool metadataHasPending_ = false;
    std::int32_t lastMetaId_ = 0;
    std::uint32_t lastMeta_ = kNoRecord;
};

}  // namespace host::nrbf::detail

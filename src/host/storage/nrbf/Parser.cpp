// Stream -> Graph. Every length and count is checked against the bytes that are left
// before anything is allocated for it, every member value takes at least one byte, and
// records, nesting and null runs are capped, so memory stays proportional to the input.
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <unordered_map>

#include "host/storage/nrbf/Graph.h"
#include "host/storage/nrbf/Utf8.h"
#include "host/storage/nrbf/Wire.h"

namespace host::nrbf {
namespace {

using namespace wire;

constexpr std::uint32_t kNoRecord = UINT32_MAX;

// Id -> value for the few libraries and class layouts of a stream: a small inline list
// (no allocation for ordinary files), a hash map once a hostile stream makes it long.
template <class V>
class IdMap {
public:
    const V* Find(std::int32_t id) const {
        if (!hashed_.empty()) {
            const auto it = hashed_.find(id);
            return it == hashed_.end() ? nullptr : &it->second;
        }
        for (std::size_t i = 0; i < count_; ++i) {
            if (flat_[i].first == id) return &flat_[i].second;
        }
        return nullptr;
    }
    bool Insert(std::int32_t id, V value) {
        if (Find(id) != nullptr) return false;
        if (hashed_.empty() && count_ < flat_.size()) {
            flat_[count_++] = {id, value};
            return true;
        }
        if (hashed_.empty()) hashed_.insert(flat_.begin(), flat_.end());
        hashed_.emplace(id, value);
        return true;
    }

private:
    std::array<std::pair<std::int32_t, V>, 8> flat_{};
    std::size_t count_ = 0;
    std::unordered_map<std::int32_t, V> hashed_;
};

bool IsObjectRecord(std::uint8_t code) {
    switch (code) {
        case kClassWithId:
        case kSystemClassWithMembers:
        case kClassWithMembers:
        case kSystemClassWithMembersAndTypes:
        case kClassWithMembersAndTypes:
        case kObjectString:
        case kBinaryArray:
        case kArraySinglePrimitive:
        case kArraySingleObject:
        case kArraySingleString: return true;
        default: return false;
    }
}

// Bytes a primitive takes on the wire; 0 for variable-size ones, -1 for invalid codes.
int PrimitiveSize(std::uint8_t prim) {
    switch (prim) {
        case kBoolean:
        case kByte:
        case kSByte: return 1;
        case kInt16:
        case kUInt16: return 2;
        case kInt32:
        case kUInt32:
        case kSingle: return 4;
        case kInt64:
        case kUInt64:
        case kDouble:
        case kTimeSpan:
        case kDateTime: return 8;
        case kChar:
        case kDecimal:
        case kPrimString: return 0;
        default: return -1;  // includes Null: a value of no bytes has no place in a member
    }
}

std::string Quote(std::string_view s) {
    constexpr std::size_t kMax = 80;
    std::string out;
    out += '\'';
    out += s.substr(0, kMax);
    if (s.size() > kMax) out += "...";
    out += '\'';
    return out;
}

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
        if (Header() && TopLevel() && ResolveIds()) return StorageStatus::Ok();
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
            return Fail(at, std::string(what) + " of " + std::to_string(len) + " bytes exceeds the " +
                                std::to_string(Left()) + " bytes left");
        }
        s = std::string_view(reinterpret_cast<const char*>(p_), len);
        p_ += len;
        return true;
    }

    // ---- records ----
    bool Header() {
        std::uint8_t code = 0;
        std::int32_t headerId = 0, major = 0, minor = 0;
        if (!U8(code, "the header")) return false;
        if (code != kHeader) return Fail(0, "not a BinaryFormatter stream (no header record)");
        if (!I32(rootId_, "the header") || !I32(headerId, "the header") ||
            !I32(major, "the header") || !I32(minor, "the header")) {
            return false;
        }
        if (major != 1 || minor != 0) {
            return Fail(9, "unsupported format version " + std::to_string(major) + "." +
                               std::to_string(minor));
        }
        return true;
    }

    bool TopLevel() {
        for (;;) {
            if (Left() == 0) return Fail(Pos(), "stream ends without MessageEnd");
            const std::size_t start = Pos();
            const std::uint8_t code = *p_++;
            if (code == kMessageEnd) break;
            if (code == kLibrary) {
                if (!Library(start)) return false;
                continue;
            }
            if (code == kClassWithId && FixedClassWithId(start)) continue;
            std::uint32_t ignored = 0;
            if (IsObjectRecord(code)) {
                if (!Object(code, start, 0, ignored)) return false;
                continue;
            }
            return Unexpected(code, start, "at top level");
        }
        if (Left() != 0) {
            return Fail(Pos(), std::to_string(Left()) + " bytes after MessageEnd");
        }
        return true;
    }

    bool Unexpected(std::uint8_t code, std::size_t at, const char* where) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x", code);
        return Fail(at, std::string(RecordName(code)) + " (" + hex + ") " + where);
    }

    bool Library(std::size_t start) {
        std::int32_t id = 0;
        std::string_view name;
        if (!I32(id, "BinaryLibrary") || !Lps(name, "library name")) return false;
        if (!libraries_.Insert(id, name)) {
            return Fail(start, "library id " + std::to_string(id) + " declared twice");
        }
        return true;
    }

    bool KnownLibrary(std::int32_t id, std::size_t at) {
        if (libraries_.Find(id) != nullptr) {
            if (recordLibraries_) librariesNamed_.push_back(id);
            return true;
        }
        return Fail(at, "library id " + std::to_string(id) + " was not declared before use");
    }

    bool NewRecord(RecordKind kind, std::int32_t id, std::size_t start, std::uint32_t& index) {
        if (g_.records.size() >= options_.maxObjects) {
            return Fail(start, "more than " + std::to_string(options_.maxObjects) + " objects");
        }
        index = static_cast<std::uint32_t>(g_.records.size());
        ObjectRecord& r = g_.records.emplace_back();
        r.kind = kind;
        r.id = id;
        r.offset = static_cast<std::uint32_t>(start);
        return true;
    }

    bool Object(std::uint8_t code, std::size_t start, std::uint32_t depth, std::uint32_t& index) {
        if (depth > options_.maxDepth) {
            return Fail(start, "records nested deeper than " + std::to_string(options_.maxDepth));
        }
        switch (code) {
            case kObjectString: return StringRecord(start, index);
            case kBinaryArray: return BinaryArray(start, depth, index);
            case kArraySinglePrimitive: return SinglePrimitiveArray(start, index);
            case kArraySingleObject: return SingleArray(start, depth, kObject, index);
            case kArraySingleString: return SingleArray(start, depth, kString, index);
            default: return ClassRecord(code, start, depth, index);
        }
    }

    bool StringRecord(std::size_t start, std::uint32_t& index) {
        std::int32_t id = 0;
        std::string_view text;
        if (!I32(id, "BinaryObjectString") || !Lps(text, "string")) return false;
        if (!IsValidUtf8(text)) {
            text = *g_.repaired.emplace_back(std::make_unique<std::string>(SanitizeUtf8(text)));
        }
        if (!NewRecord(RecordKind::String, id, start, index)) return false;
        g_.records[index].text = text;
        return true;
    }

    // Most records of a save file are ClassWithId objects of Int32 and Boolean members
    // (ObjSave). Reads one in a single pass when it is that and everything is in bounds;
    // otherwise touches nothing and returns false, and the general path takes over.
    bool FixedClassWithId(std::size_t start) {
        if (Left() < 8 || g_.records.size() >= options_.maxObjects) return false;
        const auto read32 = [](const std::uint8_t* q) {
            return static_cast<std::int32_t>(std::uint32_t{q[0]} | std::uint32_t{q[1]} << 8 |
                                             std::uint32_t{q[2]} << 16 | std::uint32_t{q[3]} << 24);
        };
        const std::int32_t metaId = read32(p_ + 4);
        std::uint32_t metaIndex = lastMeta_;
        if (metaId != lastMetaId_ || lastMeta_ == kNoRecord) {
            const std::uint32_t* found = metaById_.Find(metaId);
            if (found == nullptr) return false;
            metaIndex = *found;
        }
        const ClassMeta& meta = g_.metas[metaIndex];
        if (meta.fixedBytes == 0 || meta.fixedBytes > Left() - 8) return false;
        ObjectRecord& r = g_.records.emplace_back();
        r.kind = RecordKind::Class;
        r.id = read32(p_);
        r.offset = static_cast<std::uint32_t>(start);
        r.meta = metaIndex;
        r.firstSlot = static_cast<std::uint32_t>(g_.slots.size());
        r.slotCount = meta.memberCount;
        p_ += 8;
        g_.slots.resize(g_.slots.size() + meta.memberCount);
        FixedValues(meta, r.firstSlot);
        return true;
    }

    bool ClassRecord(std::uint8_t code, std::size_t start, std::uint32_t depth,
                     std::uint32_t& index) {
        std::int32_t id = 0;
        std::uint32_t meta = 0;
        if (code == kClassWithId) {
            std::int32_t metaId = 0;
            if (!I32(id, "ClassWithId") || !I32(metaId, "ClassWithId")) return false;
            if (!FindMeta(metaId, start, meta)) return false;
        } else if (!ClassMetadata(code, start, id, meta)) {
            return false;
        }
        if (!NewRecord(RecordKind::Class, id, start, index)) return false;
        return ClassValues(meta, depth, index);
    }

    bool FindMeta(std::int32_t metaId, std::size_t at, std::uint32_t& meta) {
        if (lastMetaId_ == metaId && lastMeta_ != kNoRecord) {
            meta = lastMeta_;
            return true;
        }
        const std::uint32_t* found = metaById_.Find(metaId);
        if (found == nullptr) {
            return Fail(at, "ClassWithId refers to class metadata " + std::to_string(metaId) +
                                ", which no earlier record declares");
        }
        lastMetaId_ = metaId;
        lastMeta_ = meta = *found;
        return true;
    }

    // ClassInfo, member types (when present) and library of records 02..05.
    bool ClassMetadata(std::uint8_t code, std::size_t start, std::int32_t& id,
                       std::uint32_t& metaIndex) {
        const bool typed = code == kClassWithMembersAndTypes || code == kSystemClassWithMembersAndTypes;
        ClassMeta meta;
        meta.offset = static_cast<std::uint32_t>(start);
        if (!I32(id, "ClassInfo")) return false;
        const std::uint8_t* body = p_;
        const int cached = typed ? FindCached(code) : -1;
        if (cached >= 0) {
            if (!UseCached(static_cast<std::uint32_t>(cached), meta)) return false;
        } else {
            librariesNamed_.clear();
            recordLibraries_ = true;
            const bool parsed = ParseMetadata(code, start, meta);
            recordLibraries_ = false;
            if (!parsed) return false;
            if (typed) Remember(code, body, meta);
        }
        if (!metaById_.Insert(id, static_cast<std::uint32_t>(g_.metas.size()))) {
            return Fail(start, "object id " + std::to_string(id) + " used twice");
        }
        metaIndex = static_cast<std::uint32_t>(g_.metas.size());
        g_.metas.push_back(meta);
        return true;
    }

    bool ParseMetadata(std::uint8_t code, std::size_t start, ClassMeta& meta) {
        const bool typed = code == kClassWithMembersAndTypes || code == kSystemClassWithMembersAndTypes;
        const bool hasLibrary = code == kClassWithMembersAndTypes || code == kClassWithMembers;
        std::int32_t count = 0;
        if (!Lps(meta.name, "class name") || !Count(count, "member count", 2)) return false;
        meta.firstMember = static_cast<std::uint32_t>(g_.members.size());
        meta.memberCount = static_cast<std::uint32_t>(count);
        g_.members.resize(g_.members.size() + meta.memberCount);
        for (std::uint32_t i = 0; i < meta.memberCount; ++i) {
            if (!Lps(g_.members[meta.firstMember + i].name, "member name")) return false;
        }
        const std::span<MemberInfo> members(g_.members.data() + meta.firstMember, meta.memberCount);
        if (typed && !MemberTypes(members)) return false;
        if (hasLibrary) {
            std::int32_t library = 0;
            const std::size_t at = Pos();
            if (!I32(library, "library id") || !KnownLibrary(library, at)) return false;
        }
        if (!typed) {
            if (StorageStatus s = schema_(meta.name, members); !s) return Fail(start, s.message());
        }
        meta.fixedBytes = FixedBytes(members);
        return true;
    }

    int FindCached(std::uint8_t code) const {
        for (std::size_t i = 0; i < g_.metaCache.size(); ++i) {
            const CachedMeta& c = g_.metaCache[i];
            if (c.code == code && c.bytes.size() <= Left() &&
                std::memcmp(p_, c.bytes.data(), c.bytes.size()) == 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    bool UseCached(std::uint32_t index, ClassMeta& meta) {
        const CachedMeta& c = g_.metaCache[index];
        for (std::int32_t library : c.libraries) {
            if (libraries_.Find(library) == nullptr) {
                return Fail(Pos(), "library id " + std::to_string(library) +
                                       " was not declared before use");
            }
        }
        meta.name = c.name;
        meta.firstMember = static_cast<std::uint32_t>(g_.members.size());
        meta.memberCount = static_cast<std::uint32_t>(c.members.size());
        meta.fixedBytes = c.fixedBytes;
        meta.cached = static_cast<std::int32_t>(index);
        g_.members.insert(g_.members.end(), c.members.begin(), c.members.end());
        p_ += c.bytes.size();
        return true;
    }

    // Keeps the metadata just parsed (from `body` to here) for later streams.
    void Remember(std::uint8_t code, const std::uint8_t* body, ClassMeta& meta) {
        const auto size = static_cast<std::size_t>(p_ - body);
        if (g_.metaCache.size() >= Graph::kMaxCachedMetas || size > 4096) return;
        CachedMeta& c = g_.metaCache.emplace_back();
        c.code = code;
        c.bytes.assign(body, p_);
        const auto moved = [&](std::string_view v) {
            if (v.data() == nullptr) return v;
            const auto at = reinterpret_cast<const std::uint8_t*>(v.data()) - body;
            return std::string_view(reinterpret_cast<const char*>(c.bytes.data()) + at, v.size());
        };
        c.name = moved(meta.name);
        c.members.assign(g_.members.begin() + meta.firstMember,
                         g_.members.begin() + meta.firstMember + meta.memberCount);
        for (MemberInfo& m : c.members) {
            m.name = moved(m.name);
            m.typeName = moved(m.typeName);
        }
        c.libraries = librariesNamed_;
        c.fixedBytes = meta.fixedBytes;
        meta.cached = static_cast<std::int32_t>(g_.metaCache.size() - 1);
    }

    static std::uint32_t FixedBytes(std::span<const MemberInfo> members) {
        std::uint32_t total = 0;
        for (const MemberInfo& m : members) {
            if (m.binaryType != kPrimitive || (m.primitive != kInt32 && m.primitive != kBoolean)) {
                return 0;
            }
            total += m.primitive == kInt32 ? 4 : 1;
        }
        return total;
    }

    bool MemberTypes(std::span<MemberInfo> members) {
        for (MemberInfo& m : members) {
            const std::size_t at = Pos();
            if (!U8(m.binaryType, "member types")) return false;
            if (m.binaryType > kPrimitiveArray) {
                return Fail(at, "unknown member type code " + std::to_string(m.binaryType));
            }
        }
        for (MemberInfo& m : members) {
            if (!TypeInfo(m.binaryType, m.primitive, m.typeName)) return false;
            if (m.binaryType == kPrimitive && m.primitive == kNull) {
                return Fail(Pos() - 1, "member " + Quote(m.name) + " has primitive type Null");
            }
        }
        return true;
    }

    // The additional info that follows a BinaryType.
    bool TypeInfo(std::uint8_t binaryType, std::uint8_t& primitive, std::string_view& typeName) {
        const std::size_t at = Pos();
        switch (binaryType) {
            case kPrimitive:
            case kPrimitiveArray:
                if (!U8(primitive, "primitive type")) return false;
                if (PrimitiveSize(primitive) < 0 && primitive != kNull) {
                    return Fail(at, "unknown primitive type " + std::to_string(primitive));
                }
                return true;
            case kSystemClass: return Lps(typeName, "class type name");
            case kClass: {
                std::int32_t library = 0;
                if (!Lps(typeName, "class type name")) return false;
                const std::size_t libAt = Pos();
                return I32(library, "library id") && KnownLibrary(library, libAt);
            }
            default: return true;
        }
    }

    bool ClassValues(std::uint32_t metaIndex, std::uint32_t depth, std::uint32_t index) {
        const ClassMeta meta = g_.metas[metaIndex];
        // Each value takes at least one byte, which bounds what is reserved here.
        if (meta.memberCount > Left()) {
            return Fail(Pos(), "class " + Quote(meta.name) + " has more members than bytes left");
        }
        const auto first = static_cast<std::uint32_t>(g_.slots.size());
        g_.slots.resize(first + meta.memberCount);
        g_.records[index].meta = metaIndex;
        g_.records[index].firstSlot = first;
        g_.records[index].slotCount = meta.memberCount;
        if (meta.fixedBytes != 0 && meta.fixedBytes <= Left()) {
            FixedValues(meta, first);
            return true;
        }
        for (std::uint32_t i = 0; i < meta.memberCount; ++i) {
            // Copied: nested records may grow g_.members.
            const std::uint8_t type = g_.members[meta.firstMember + i].binaryType;
            const std::uint8_t prim = g_.members[meta.firstMember + i].primitive;
            if (type == kPrimitive) {
                if (!PrimitiveSlot(prim, first + i)) return false;
                continue;
            }
            Slot slot;
            if (!SlotRecord(depth, false, slot)) return false;
            g_.slots[first + i] = slot;
        }
        return true;
    }

    // Int32 and Boolean members only, with the bytes known to be there.
    void FixedValues(const ClassMeta& meta, std::uint32_t first) {
        const MemberInfo* info = &g_.members[meta.firstMember];
        Slot* slot = &g_.slots[first];
        for (std::uint32_t i = 0; i < meta.memberCount; ++i, ++slot) {
            slot->tag = SlotTag::Prim;
            slot->primitive = info[i].primitive;
            slot->offset = static_cast<std::uint32_t>(Pos());
            if (info[i].primitive == kInt32) {
                slot->value = static_cast<std::int32_t>(
                    std::uint32_t{p_[0]} | std::uint32_t{p_[1]} << 8 | std::uint32_t{p_[2]} << 16 |
                    std::uint32_t{p_[3]} << 24);
                p_ += 4;
            } else {
                slot->value = *p_++ != 0;
            }
        }
    }

    // Fills g_.slots[index] field by field: no temporary, which the hot loop would
    // otherwise copy right after writing it.
    bool PrimitiveSlot(std::uint8_t prim, std::uint32_t index) {
        const auto at = static_cast<std::uint32_t>(Pos());
        std::int64_t value = 0;
        if (!ReadPrimitive(prim, value)) return false;
        Slot& slot = g_.slots[index];
        slot.tag = SlotTag::Prim;
        slot.primitive = prim;
        slot.offset = at;
        slot.value = value;
        return true;
    }

    bool Primitive(std::uint8_t prim, Slot& slot) {
        slot.tag = SlotTag::Prim;
        slot.primitive = prim;
        return ReadPrimitive(prim, slot.value);
    }

    // Booleans and Int32 keep their value; other primitives are only stepped over.
    bool ReadPrimitive(std::uint8_t prim, std::int64_t& value) {
        if (prim == kInt32) {
            std::int32_t v = 0;
            if (!I32(v, "an Int32")) return false;
            value = v;
            return true;
        }
        if (prim == kBoolean) {
            std::uint8_t b = 0;
            if (!U8(b, "a Boolean")) return false;
            value = b != 0;  // any non-zero byte is true, as in .NET
            return true;
        }
        const int size = PrimitiveSize(prim);
        if (size < 0) return Fail(Pos(), "unsupported primitive type " + std::to_string(prim));
        if (size > 0) return Skip(static_cast<std::size_t>(size), PrimitiveName(prim));
        if (prim == kChar) return Utf8Char();
        std::string_view ignored;
        return Lps(ignored, PrimitiveName(prim));
    }

    bool Utf8Char() {
        std::uint8_t lead = 0;
        if (!U8(lead, "a Char")) return false;
        const std::size_t more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
        return Skip(more, "a Char");
    }

    // Reads the record that fills one slot; BinaryLibrary records may come first.
    bool SlotRecord(std::uint32_t depth, bool inArray, Slot& slot) {
        for (;;) {
            const std::size_t start = Pos();
            slot.offset = static_cast<std::uint32_t>(start);
            std::uint8_t code = 0;
            if (!U8(code, "a value")) return false;
            switch (code) {
                case kLibrary:
                    if (!Library(start)) return false;
                    continue;
                case kObjectNull: slot.tag = SlotTag::Null; return true;
                case kMemberReference: {
                    std::int32_t id = 0;
                    if (!I32(id, "MemberReference")) return false;
                    slot.tag = SlotTag::Ref;
                    slot.value = id;
                    return true;
                }
                case kMemberPrimitiveTyped: {
                    std::uint8_t prim = 0;
                    return U8(prim, "MemberPrimitiveTyped") && Primitive(prim, slot);
                }
                case kObjectNullMultiple256:
                case kObjectNullMultiple:
                    if (inArray) return NullRun(code, slot);
                    return Unexpected(code, start, "in a member slot (null runs fill arrays only)");
                default:
                    if (!IsObjectRecord(code)) return Unexpected(code, start, "in a value slot");
                    std::uint32_t index = 0;
                    if (!Object(code, start, depth + 1, index)) return false;
                    slot.tag = SlotTag::Record;
                    slot.value = index;
                    return true;
            }
        }
    }

    bool NullRun(std::uint8_t code, Slot& slot) {
        const std::size_t at = slot.offset;
        std::int32_t n = 0;
        if (code == kObjectNullMultiple256) {
            std::uint8_t b = 0;
            if (!U8(b, "ObjectNullMultiple256")) return false;
            n = b;
        } else if (!I32(n, "ObjectNullMultiple")) {
            return false;
        }
        if (n < 1) return Fail(at, "null run of " + std::to_string(n));
        slot.tag = SlotTag::NullRun;
        slot.value = n;
        return true;
    }

    // ---- arrays ----
    bool BinaryArray(std::size_t start, std::uint32_t depth, std::uint32_t& index) {
        std::int32_t id = 0, rank = 0;
        std::uint8_t shape = 0;
        if (!I32(id, "BinaryArray") || !U8(shape, "BinaryArray")) return false;
        if (shape > 5) return Fail(Pos() - 1, "unknown array kind " + std::to_string(shape));
        if (!Count(rank, "array rank", 4)) return false;
        if (rank < 1 || rank > 32) return Fail(Pos() - 4, "array rank " + std::to_string(rank));
        std::int64_t total = 1;
        for (std::int32_t i = 0; i < rank; ++i) {
            std::int32_t length = 0;
            if (!Count(length, "array length", 0)) return false;
            total *= length;
            if (total > INT32_MAX) return Fail(Pos() - 4, "array has more than 2^31 elements");
        }
        bool fromZero = true;
        if (shape >= 3) {
            for (std::int32_t i = 0; i < rank; ++i) {
                std::int32_t lower = 0;
                if (!I32(lower, "array lower bounds")) return false;
                fromZero = fromZero && lower == 0;
            }
        }
        std::uint8_t elementType = 0, elementPrim = 0;
        std::string_view elementName;
        const std::size_t typeAt = Pos();
        if (!U8(elementType, "array element type")) return false;
        if (elementType > kPrimitiveArray) {
            return Fail(typeAt, "unknown element type code " + std::to_string(elementType));
        }
        if (!TypeInfo(elementType, elementPrim, elementName)) return false;
        if (!NewRecord(RecordKind::Array, id, start, index)) return false;
        ObjectRecord& r = g_.records[index];
        r.elementType = elementType;
        r.elementPrimitive = elementPrim;
        r.simpleArray = rank == 1 && (shape == 0 || (shape == 3 && fromZero));
        r.length = total;
        r.text = elementName;
        if (elementType == kPrimitive) return PrimitiveElements(elementPrim, total);
        return ArraySlots(total, depth, index);
    }

    bool SinglePrimitiveArray(std::size_t start, std::uint32_t& index) {
        std::int32_t id = 0, length = 0;
        std::uint8_t prim = 0;
        if (!I32(id, "ArraySinglePrimitive") || !Count(length, "array length", 0) ||
            !U8(prim, "array element type")) {
            return false;
        }
        if (!NewRecord(RecordKind::Array, id, start, index)) return false;
        ObjectRecord& r = g_.records[index];
        r.elementType = kPrimitive;
        r.elementPrimitive = prim;
        r.simpleArray = true;
        r.length = length;
        return PrimitiveElements(prim, length);
    }

    bool PrimitiveElements(std::uint8_t prim, std::int64_t count) {
        const int size = PrimitiveSize(prim);
        if (size < 0) return Fail(Pos(), "unsupported primitive element type " + std::to_string(prim));
        if (size > 0) {
            if (static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(size) > Left()) {
                return Truncated("a primitive array");
            }
            p_ += count * size;
            return true;
        }
        if (static_cast<std::uint64_t>(count) > Left()) return Truncated("a primitive array");
        Slot ignored;
        for (std::int64_t i = 0; i < count; ++i) {
            if (!Primitive(prim, ignored)) return false;
        }
        return true;
    }

    bool SingleArray(std::size_t start, std::uint32_t depth, std::uint8_t elementType,
                     std::uint32_t& index) {
        std::int32_t id = 0, length = 0;
        if (!I32(id, RecordName(elementType == kObject ? kArraySingleObject : kArraySingleString)) ||
            !Count(length, "array length", 0)) {
            return false;
        }
        if (!NewRecord(RecordKind::Array, id, start, index)) return false;
        ObjectRecord& r = g_.records[index];
        r.elementType = elementType;
        r.simpleArray = true;
        r.length = length;
        return ArraySlots(length, depth, index);
    }

    bool ArraySlots(std::int64_t length, std::uint32_t depth, std::uint32_t index) {
        if (g_.arrayScratch.size() <= depth) g_.arrayScratch.resize(depth + 1);
        g_.arrayScratch[depth].clear();
        std::int64_t filled = 0;
        while (filled < length) {
            Slot slot;
            if (Left() >= 5 && *p_ == kMemberReference) {  // the usual slot, read inline
                slot.tag = SlotTag::Ref;
                slot.offset = static_cast<std::uint32_t>(Pos());
                slot.value = static_cast<std::int32_t>(std::uint32_t{p_[1]} | std::uint32_t{p_[2]} << 8 |
                                                       std::uint32_t{p_[3]} << 16 |
                                                       std::uint32_t{p_[4]} << 24);
                p_ += 5;
                ++filled;
                g_.arrayScratch[depth].push_back(slot);
                continue;
            }
            if (!SlotRecord(depth, true, slot)) return false;
            const std::int64_t n = slot.tag == SlotTag::NullRun ? slot.value : 1;
            if (filled + n > length) {
                return Fail(slot.offset, "null run of " + std::to_string(n) + " overflows an array of " +
                                             std::to_string(length) + " (" +
                                             std::to_string(length - filled) + " slots left)");
            }
            filled += n;
            g_.arrayScratch[depth].push_back(slot);
        }
        const std::vector<Slot>& buffer = g_.arrayScratch[depth];
        ObjectRecord& r = g_.records[index];
        r.firstSlot = static_cast<std::uint32_t>(g_.slots.size());
        r.slotCount = static_cast<std::uint32_t>(buffer.size());
        g_.slots.insert(g_.slots.end(), buffer.begin(), buffer.end());
        return true;
    }

    // ---- ids ----
    bool ResolveIds() {
        if (!BuildIndex()) return false;
        for (Slot& slot : g_.slots) {
            if (slot.tag != SlotTag::Ref) continue;
            const std::uint32_t target = Find(static_cast<std::int32_t>(slot.value));
            if (target == kNoRecord) {
                return Fail(slot.offset, "reference to object id " + std::to_string(slot.value) +
                                             ", which the stream does not contain");
            }
            slot.tag = SlotTag::Record;
            slot.value = target;
        }
        const std::uint32_t root = Find(rootId_);
        if (root == kNoRecord) {
            return Fail(1, "the root object id " + std::to_string(rootId_) + " is not in the stream");
        }
        if (g_.records[root].kind != RecordKind::Class) {
            return Fail(g_.records[root].offset, "the root object is not a class record");
        }
        g_.root = root;
        return true;
    }

    // Ids are dense in practice (1..n, a few negatives), so a table usually does; a sorted
    // list covers any other numbering.
    bool BuildIndex() {
        const auto& records = g_.records;
        if (records.empty()) return true;
        std::int64_t lo = INT32_MAX, hi = INT32_MIN;
        for (const ObjectRecord& r : records) {
            lo = std::min<std::int64_t>(lo, r.id);
            hi = std::max<std::int64_t>(hi, r.id);
        }
        const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
        if (span <= 4 * records.size() + 64) {
            denseBase_ = lo;
            g_.denseIds.assign(span, kNoRecord);
            for (std::uint32_t i = 0; i < records.size(); ++i) {
                std::uint32_t& cell = g_.denseIds[static_cast<std::size_t>(records[i].id - lo)];
                if (cell != kNoRecord) return Duplicate(cell, i);
                cell = i;
            }
            return true;
        }
        g_.sortedIds.reserve(records.size());
        for (std::uint32_t i = 0; i < records.size(); ++i) g_.sortedIds.emplace_back(records[i].id, i);
        std::sort(g_.sortedIds.begin(), g_.sortedIds.end());
        for (std::size_t i = 1; i < g_.sortedIds.size(); ++i) {
            if (g_.sortedIds[i].first == g_.sortedIds[i - 1].first) {
                return Duplicate(std::min(g_.sortedIds[i].second, g_.sortedIds[i - 1].second),
                                 std::max(g_.sortedIds[i].second, g_.sortedIds[i - 1].second));
            }
        }
        return true;
    }

    bool Duplicate(std::uint32_t first, std::uint32_t second) {
        const ObjectRecord& a = g_.records[first];
        const ObjectRecord& b = g_.records[second];
        return Fail(b.offset, "object id " + std::to_string(b.id) + " used twice (first at byte " +
                                  std::to_string(a.offset) + ")");
    }

    std::uint32_t Find(std::int32_t id) const {
        if (!g_.denseIds.empty()) {
            const std::int64_t i = std::int64_t{id} - denseBase_;
            return i >= 0 && i < static_cast<std::int64_t>(g_.denseIds.size()) ? g_.denseIds[i] : kNoRecord;
        }
        const auto it = std::lower_bound(g_.sortedIds.begin(), g_.sortedIds.end(),
                                         std::pair<std::int32_t, std::uint32_t>(id, 0));
        return it != g_.sortedIds.end() && it->first == id ? it->second : kNoRecord;
    }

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
    std::int32_t lastMetaId_ = 0;
    std::uint32_t lastMeta_ = kNoRecord;
    std::int64_t denseBase_ = 0;
};

}  // namespace

StorageStatus ParseGraph(std::span<const std::uint8_t> bytes, const ReadOptions& options,
                         const SchemaLookup& schema, Graph& graph) {
    // Our own files need about one record per 16 bytes and one slot per 4; reserving that
    // spares the copies of growing, and stays proportional to the input.
    graph.records.reserve(std::min(bytes.size() / 16 + 8, options.maxObjects));
    graph.slots.reserve(bytes.size() / 4 + 8);
    return Parser(bytes, options, schema, graph).Run();
}

void Graph::Reset() {
    // Buffers that a large stream left behind are given back rather than kept forever.
    constexpr std::size_t kKeep = 1u << 14;
    auto reset = [](auto& v) {
        if (v.capacity() > kKeep) {
            std::remove_reference_t<decltype(v)>().swap(v);
        } else {
            v.clear();
        }
    };
    reset(metas);
    reset(members);
    reset(slots);
    reset(records);
    reset(denseIds);
    reset(sortedIds);
    repaired.clear();
    for (auto& level : arrayScratch) reset(level);
    if (metaCache.size() >= kMaxCachedMetas) metaCache.clear();
    root = 0;
}

Graph& ThreadGraph() {
    thread_local Graph graph;
    graph.Reset();
    return graph;
}

std::string_view ListElementName(std::string_view name) {
    if (!name.starts_with(kListPrefix) || !name.ends_with("]]")) return {};
    name.remove_prefix(kListPrefix.size());
    const std::size_t end = name.find_first_of(",]");
    return end == std::string_view::npos ? std::string_view{} : name.substr(0, end);
}

}  // namespace host::nrbf

// Class layouts: ClassInfo, member types and library of records 02..05, and the cache
// that spares parsing and checking a layout that a stream repeats from an earlier one.
#include <cstring>

#include "host/storage/nrbf/ParserImpl.h"
#include "host/storage/nrbf/Wire.h"

namespace host::nrbf::detail {

using namespace wire;

// Reads what follows the record code of a class record and leaves a ClassMeta in g_.metas plus a
// run of its members in g_.members. After the object id, a typed record is first compared with the
// cached layouts; a match copies the stored members and skips the bytes, otherwise ParseMetadata
// reads them and Remember may store the result. Both paths end by tying the id to the new entry's
// index. On false the read has failed, and members already appended stay in g_.members.
bool Parser::ClassMetadata(std::uint8_t code, std::size_t start, std::int32_t& id,
                           std::uint32_t& metaIndex) {
    const bool typed = code == kClassWithMembersAndTypes || code == kSystemClassWithMembersAndTypes;
    ClassMeta meta;
    meta.offset = static_cast<std::uint32_t>(start);
    if (!I32(id, "ClassInfo")) return false;
    const std::uint8_t* body = p_;
    // Untyped layouts stay out of the cache because their types come from schema_, not from the
    // bytes compared. The comparison starts after the object id, which differs between otherwise
    // equal records.
    const int cached = typed ? FindCached(code) : -1;
    // When UseCached refuses, it has touched neither p_ nor meta, so ParseMetadata starts at the
    // same byte.
    if (cached < 0 || !UseCached(static_cast<std::uint32_t>(cached), meta)) {
        librariesNamed_.clear();
        recordLibraries_ = true;
        metadataHasPending_ = false;
        const bool parsed = ParseMetadata(code, start, meta);
        recordLibraries_ = false;
        if (!parsed) return false;
        // A layout naming a library not yet declared is not reused: its check is this
        // stream's own.
        if (typed && !metadataHasPending_) Remember(code, body, meta);
    }
    // The index is the size before push_back: with three entries present, the id maps to 3, where
    // the new one lands.
    if (!metaById_.Insert(id, static_cast<std::uint32_t>(g_.metas.size()))) {
        return Fail(start, "object id " + std::to_string(id) + " used twice");
    }
    metaIndex = static_cast<std::uint32_t>(g_.metas.size());
    g_.metas.push_back(meta);
    return true;
}

bool Parser::ParseMetadata(std::uint8_t code, std::size_t start, ClassMeta& meta) {
    const bool typed = code == kClassWithMembersAndTypes || code == kSystemClassWithMembersAndTypes;
    const bool hasLibrary = code == kClassWithMembersAndTypes || code == kClassWithMembers;
    std::int32_t count = 0;
    if (!Lps(meta.name, "class name") || !Count(count, "member count", 2)) return false;
    meta.firstMember = static_cast<std::uint32_t>(g_.members.size());
    meta.memberCount = static_cast<std::uint32_t>(count);
    // Growing the vector can move its storage, so this must come before the span below is taken.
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
    // The schema fills the types in place by member name, so the names must be read before it and
    // FixedBytes must run after it.
    if (!typed) {
        if (StorageStatus s = schema_(meta.name, members); !s) return Fail(start, s.message());
    }
    meta.fixedBytes = FixedBytes(members);
    return true;
}

// Returns the first entry whose bytes are a prefix of the unread input, or -1. A layout's own
// counts and lengths fix where it ends, so a matching prefix is a whole layout. Testing the size
// against Left() first keeps memcmp inside the input.
int Parser::FindCached(std::uint8_t code) const {
    for (std::size_t i = 0; i < g_.metaCache.size(); ++i) {
        const CachedMeta& c = g_.metaCache[i];
        if (c.code == code && c.bytes.size() <= Left() &&
            std::memcmp(p_, c.bytes.data(), c.bytes.size()) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Parser::UseCached(std::uint32_t index, ClassMeta& meta) {
    const CachedMeta& c = g_.metaCache[index];
    // A layout naming a library this stream has not declared is parsed anew, so that the
    // error points where a first reading would.
    for (std::int32_t library : c.libraries)
        if (libraries_.Find(library) == nullptr) return false;
    meta.name = c.name;
    meta.firstMember = static_cast<std::uint32_t>(g_.members.size());
    meta.memberCount = static_cast<std::uint32_t>(c.members.size());
    meta.fixedBytes = c.fixedBytes;
    meta.cached = static_cast<std::int32_t>(index);
    // Each record gets its own contiguous run of members, even when the layout is shared; the
    // copied names view the cache entry's bytes, not this input.
    g_.members.insert(g_.members.end(), c.members.begin(), c.members.end());
    p_ += c.bytes.size();
    return true;
}

void Parser::Remember(std::uint8_t code, const std::uint8_t* body, ClassMeta& meta) {
    const auto size = static_cast<std::size_t>(p_ - body);
    // A full cache takes no more entries and evicts none; a layout of exactly 4096 bytes still
    // fits.
    if (g_.metaCache.size() >= Graph::kMaxCachedMetas || size > 4096) return;
    CachedMeta& c = g_.metaCache.emplace_back();
    c.code = code;
    c.bytes.assign(body, p_);
    // Rebases a view from the input onto the entry's own copy, so the entry does not depend on the
    // input buffer. A name starting 1 byte after body starts 1 byte into c.bytes. Null views, such
    // as a type name that was not set, pass unchanged.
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

// Total size of the values if they are just Int32 and Boolean, else 0. Int32, Boolean, Int32 gives
// 4 + 1 + 4 = 9; a single String member makes it 0, and so does an empty list.
std::uint32_t Parser::FixedBytes(std::span<const MemberInfo> members) {
    std::uint32_t total = 0;
    for (const MemberInfo& m : members) {
        if (m.binaryType != kPrimitive || (m.primitive != kInt32 && m.primitive != kBoolean)) {
            return 0;
        }
        total += m.primitive == kInt32 ? 4 : 1;
    }
    return total;
}

bool Parser::MemberTypes(std::span<MemberInfo> members) {
    for (MemberInfo& m : members) {
        const std::size_t at = Pos();
        if (!U8(m.binaryType, "member types")) return false;
        if (m.binaryType > kPrimitiveArray) {
            return Fail(at, "unknown member type code " + std::to_string(m.binaryType));
        }
    }
    // The wire holds all type codes first and then all the extra details, so this needs a second
    // pass over the members.
    for (MemberInfo& m : members) {
        if (!TypeInfo(m.binaryType, m.primitive, m.typeName)) return false;
        // TypeInfo accepts Null for both primitive cases; a plain member is refused here. The code
        // was the last byte read, hence Pos() - 1.
        if (m.binaryType == kPrimitive && m.primitive == kNull) {
            return Fail(Pos() - 1, "member " + Quote(m.name) + " has primitive type Null");
        }
    }
    return true;
}

bool Parser::TypeInfo(std::uint8_t binaryType, std::uint8_t& primitive,
                      std::string_view& typeName) {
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
            if (!I32(library, "library id")) return false;
            if (libraries_.Find(library) != nullptr) return KnownLibrary(library, libAt);
            // The library may be declared later in the stream, so the id and its position are kept
            // instead of failing now.
            pendingLibraries_.emplace_back(library, libAt);
            metadataHasPending_ = true;
            return true;
        }
        default: return true;
    }
}

}  // namespace host::nrbf::detail

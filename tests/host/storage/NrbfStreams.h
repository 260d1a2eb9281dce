/*
 * Assembles streams record by record: Stream's methods append to `bytes` and return the stream, so
 * a test reads as a chain in wire order. Member values describe the columns of a class, and
 * Stream::Class writes that description without any values, which the caller appends in the same
 * order. Ids, lengths and references are written as given and not checked, so the same calls can
 * build valid streams and broken ones.
 */
#pragma once
// Hand-built MS-NRBF streams for reader tests: variants that other writers produce
// and damaged files. Writes bytes only; it knows nothing about our reader.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf_test {

// Which fields reach the wire depends on `type`: `prim` for a primitive, `typeName` for a system
// class or a class, and `library` for a class alone. The others are ignored.
struct Member {
    std::string name;
    std::uint8_t type;  // BinaryTypeEnum
    std::uint8_t prim = 0;
    std::string typeName;  // Class / SystemClass
    std::int32_t library = 0;
};

// Member declarations, as m::Int32("index") etc.
namespace m {
// Type 0 is a primitive and 8 is the format's code for Int32; Bool below uses code 1.
inline Member Int32(std::string n) {
    return {std::move(n), 0, 8, "", 0};
}
inline Member Bool(std::string n) {
    return {std::move(n), 0, 1, "", 0};
}
inline Member String(std::string n) {
    return {std::move(n), 1, 0, "", 0};
}
inline Member Object(std::string n) {
    return {std::move(n), 2, 0, "", 0};
}
inline Member SystemClass(std::string n, std::string t) {
    return {std::move(n), 3, 0, std::move(t), 0};
}
inline Member Class(std::string n, std::string t, std::int32_t lib) {
    return {std::move(n), 4, 0, std::move(t), lib};
}
}  // namespace m

inline const std::string kLib = "Other, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null";
inline const std::string kList = "System.Collections.Generic.List`1[[ObjSave, " + kLib + "]]";

class Stream {
public:
    Stream& U8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    Stream& I32(std::int32_t v) {
        // Lowest byte first. The value is shifted as unsigned, so negative ids come out in two's
        // complement: -3 becomes FD FF FF FF.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Stream& Lps(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        // Writes the length in groups of seven bits, lowest first, with the high bit set while
        // more follow: 300 becomes AC 02. The loop runs at least once because an empty string
        // still needs its zero byte.
        do {
            U8(static_cast<std::uint8_t>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
            n >>= 7;
        } while (n != 0);
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // 17 bytes: the record type, then four integers for the root id, the header id and format
    // version 1.0.
    Stream& Header(std::int32_t root, std::int32_t headerId = -1) {
        return U8(0x00).I32(root).I32(headerId).I32(1).I32(0);
    }
    Stream& Library(std::int32_t id, std::string_view name = kLib) {
        return U8(0x0C).I32(id).Lps(name);
    }
    Stream& End() { return U8(0x0B); }
    Stream& Ref(std::int32_t id) { return U8(0x09).I32(id); }
    Stream& Null() { return U8(0x0A); }
    Stream& Str(std::int32_t id, std::string_view s) { return U8(0x06).I32(id).Lps(s); }

    // ClassWithMembersAndTypes (lib > 0) or SystemClassWithMembersAndTypes (lib == 0).
    Stream& Class(std::int32_t id, std::string_view name, const std::vector<Member>& members,
                  std::int32_t lib) {
        U8(lib > 0 ? 0x05 : 0x04).I32(id).Lps(name).I32(static_cast<std::int32_t>(members.size()));
        // The format groups these by kind: all names, then all type codes, then the extra type
        // details. Merging the loops would interleave them and produce a different stream.
        for (const Member& m : members) Lps(m.name);
        for (const Member& m : members) U8(m.type);
        for (const Member& m : members) {
            // Type 7, an array of primitives, also needs its element code. Strings and plain
            // objects (1 and 2) have no extra details.
            if (m.type == 0 || m.type == 7) U8(m.prim);
            if (m.type == 3) Lps(m.typeName);
            if (m.type == 4) Lps(m.typeName).I32(m.library);
        }
        return lib > 0 ? I32(lib) : *this;
    }
    // Reuses the layout that object `meta` declared, so the values follow directly without names
    // or types.
    Stream& ClassWithId(std::int32_t id, std::int32_t meta) { return U8(0x01).I32(id).I32(meta); }

    // The usual layouts of the game's records in library `lib`.
    Stream& ObjSave(std::int32_t id, std::int32_t lib, std::int32_t index, bool done, bool active) {
        return Class(id, "ObjSave", {m::Int32("index"), m::Bool("isDone"), m::Bool("isActive")},
                     lib)
            .I32(index)
            .U8(done)
            .U8(active);
    }
    // Writes the layout alone. The caller still has to append the _items value, _size and
    // _version, in that order.
    Stream& List(std::int32_t id, std::int32_t lib) {
        return Class(
            id, kList,
            {m::Class("_items", "ObjSave[]", lib), m::Int32("_size"), m::Int32("_version")}, 0);
    }
    Stream& SaveGame(std::int32_t id, std::int32_t lib) {
        return Class(id, "TheSaveGame",
                     {m::SystemClass("iActs", kList), m::SystemClass("trigs", kList)}, lib);
    }
    // A one-dimensional array (rank 1) of class type. The caller appends `length` elements, where
    // a run of nulls may cover several.
    Stream& ObjSaveArray(std::int32_t id, std::int32_t length, std::int32_t lib) {
        return U8(0x07).I32(id).U8(0).I32(1).I32(length).U8(4).Lps("ObjSave").I32(lib);
    }
    // An enum travels as a class with the single field value__.
    Stream& StoryStates(std::int32_t id, std::int32_t lib, std::int32_t value) {
        return Class(id, "StoryStates", {m::Int32("value__")}, lib).I32(value);
    }

    std::vector<std::uint8_t> bytes;
};

// PrioGameData's members as Mono declares them.
inline std::vector<Member> PrioMembers(std::int32_t lib) {
    // The order counts, because the values a test appends after the class record are matched to
    // these by position.
    return {m::Int32("currentLevel"),
            m::String("currentPart"),
            m::Bool("virtualReality"),
            m::Bool("controllerSupport"),
            m::Class("storyToLoad", "StoryStates", lib),
            m::Int32("keysToKill"),
            m::Bool("hasKeySave")};
}

}  // namespace nrbf_test

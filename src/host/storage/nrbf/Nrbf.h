#pragma once
// MS-NRBF, the format of .NET's BinaryFormatter, for described records.
//
// Encode writes exactly what Mono's BinaryFormatter writes for the same classes and
// values: one library, full class records with member types, ClassWithId for repeats,
// enums as nested value records, std::vector members as List`1 with the capacity and
// _version of a list filled by Add (capacity 0, then 4, doubling; _version = size;
// every empty list shares one empty array, as List<T> does).
//
// Decode accepts any BinaryFormatter stream of the described records: any ids and
// library names, records in any order, forward and backward references, ClassWithId,
// null runs, type-less records (TypesWhenNeeded). It builds only the described types;
// anything else is an error with the byte offset where it was found. Unknown member
// names are errors unless ReadOptions::skipUnknownMembers; members missing from the
// file keep the value they had. Tolerated oddities:
//   - a null List reads as an empty vector;
//   - a null element inside a list is skipped (the vector gets the others, in order);
//   - a null nested class keeps its default value.
//
// Encode and Decode may run on several threads at once. Each thread keeps its working
// buffers and the layouts of recently seen classes between calls, so that a warm call
// allocates little; buffers left large by a big stream are given back on the next call.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/storage/StorageStatus.h"
#include "host/storage/nrbf/Description.h"

namespace host::nrbf {

struct ReadOptions {
    /// Upper bound for records in the stream and for objects built from it.
    std::size_t maxObjects = 1u << 20;
    /// Upper bound for records nested inside records, and for nested objects built.
    std::uint32_t maxDepth = 64;
    /// Parse and drop members that the description does not know, instead of failing.
    bool skipUnknownMembers = false;
    /// When set, receives one line per tolerated oddity ("trigs: null list read as empty").
    std::vector<std::string>* notes = nullptr;
    /// A null entry of a list, where it stood in the file: the member's name and the
    /// entry's position in the file's list (the decoded vector leaves it out).
    struct NullEntry {
        std::string list;
        std::size_t index;
    };
    /// When set, receives every null list entry, in file order.
    std::vector<NullEntry>* nullEntries = nullptr;
};

/// Replaces `out` with the stream for `object`, an instance of `type`. `library` is the
/// assembly display name written for the game's classes, e.g.
/// "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
/// Strings that are not valid UTF-8 are written with U+FFFD for the bad bytes.
void Encode(const ClassDesc& type, const void* object, std::string_view library,
            std::vector<std::uint8_t>& out);

/// Reads a stream whose root is a `type` into `object`, which should be in its default
/// state (members absent from the file are left untouched; when `type` can reset its
/// objects, the reader may do so before a second reading). On failure `object` may be
/// partly filled; the status carries the reason and the byte offset.
StorageStatus Decode(std::span<const std::uint8_t> bytes, const ClassDesc& type, void* object,
                     const ReadOptions& options = {});

/// The class name of the stream's root record, after checking the whole stream. Type-less
/// records are parsed with the members of `known` (and what they contain).
StorageResult<std::string> RootClassName(std::span<const std::uint8_t> bytes,
                                         std::span<const ClassDesc* const> known,
                                         const ReadOptions& options = {});

/// A record type that declares `static const ClassDesc& NrbfClass()`.
template <class T>
concept Described = requires {
    { T::NrbfClass() } -> std::same_as<const ClassDesc&>;
};

template <Described T>
std::vector<std::uint8_t> Encode(const T& object, std::string_view library) {
    std::vector<std::uint8_t> out;
    Encode(T::NrbfClass(), &object, library, out);
    return out;
}

/// Resets `out` to T{} and reads the stream into it.
template <Described T>
StorageStatus Decode(std::span<const std::uint8_t> bytes, T& out, const ReadOptions& options = {}) {
    out = T{};
    return Decode(bytes, T::NrbfClass(), &out, options);
}

}  // namespace host::nrbf

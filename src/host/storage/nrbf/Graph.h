#pragma once
// The parsed form of a stream: every record, with references resolved to record
// indices, before anything is built from it. Views point into the input bytes.
// Internal to host/storage.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/storage/StorageStatus.h"
#include "host/storage/nrbf/Nrbf.h"

namespace host::nrbf {

struct MemberInfo {
    std::string_view name;
    std::uint8_t binaryType = 0;  // wire::BinaryType
    std::uint8_t primitive = 0;   // for Primitive and PrimitiveArray
    std::string_view typeName;    // for Class and SystemClass
};

struct ClassMeta {
    std::string_view name;
    std::uint32_t firstMember = 0;  // into Graph::members
    std::uint32_t memberCount = 0;
    std::uint32_t offset = 0;  // of the record that declared it
    // Bytes of the values when every member is an Int32 or a Boolean (0 otherwise): such
    // objects, the bulk of a save file, are read in one bounds check.
    std::uint32_t fixedBytes = 0;
    std::int32_t cached = -1;  // index into Graph::metaCache when it came from there
};

/// Metadata of a class record as parsed once, kept for streams that repeat it byte for
/// byte (every save file does): then neither the parse nor the checks against the
/// description run again. Views point into `bytes`.
struct CachedMeta {
    struct Binding {
        std::uint64_t serial;  // of the description it was checked against
        std::uint8_t flavour;  // 0 class, 2 list
        bool skipUnknown;
        std::vector<std::int16_t> map;
    };
    std::uint8_t code = 0;
    std::vector<std::uint8_t> bytes;  // from the class name to the end of the metadata
    std::string_view name;
    std::vector<MemberInfo> members;
    std::vector<std::int32_t> libraries;  // ids it names; each stream must declare them
    std::uint32_t fixedBytes = 0;
    std::vector<Binding> bindings;
};

enum class SlotTag : std::uint8_t {
    Prim,     // value holds the number (booleans as 0/1); primitive says which type
    Null,     // one null
    NullRun,  // value nulls in a row (array slots only)
    Record,   // value is a record index (inline or resolved reference)
    Ref,      // value is an object id; only until ids are resolved
};

struct Slot {
    SlotTag tag = SlotTag::Null;
    std::uint8_t primitive = 0;
    std::uint32_t offset = 0;  // where the slot's bytes start
    std::int64_t value = 0;
};

/// Copies member by member: a slot is filled by narrow stores, and copying it whole right
/// after would stall on reading them back as one wide load.
inline void CopySlot(Slot& to, const Slot& from) {
    to.tag = from.tag;
    to.primitive = from.primitive;
    to.offset = from.offset;
    to.value = from.value;
}

enum class RecordKind : std::uint8_t { Class, Array, String };

struct ObjectRecord {
    RecordKind kind = RecordKind::Class;
    // Arrays: element type, and whether the array is one-dimensional from 0.
    std::uint8_t elementType = 0;
    std::uint8_t elementPrimitive = 0;
    bool simpleArray = false;
    std::int32_t id = 0;
    std::uint32_t offset = 0;
    std::uint32_t meta = 0;  // Class: index into Graph::metas
    std::uint32_t firstSlot = 0;
    std::uint32_t slotCount = 0;
    std::int64_t length = 0;  // Array: number of elements
    std::string_view text;    // String: the value; Array: the element type name
};

struct Graph {
    std::vector<ClassMeta> metas;
    std::vector<MemberInfo> members;
    std::vector<Slot> slots;
    std::vector<ObjectRecord> records;
    std::uint32_t root = 0;
    std::vector<std::unique_ptr<std::string>> repaired;  // strings whose bad UTF-8 was replaced
    // Array slots of each nesting depth while an array is parsed (indexed anew after
    // every nested parse, which may grow this).
    std::vector<std::vector<Slot>> arrayScratch;
    // Object id -> record index, while ids are resolved.
    std::vector<std::uint32_t> denseIds;
    std::vector<std::pair<std::int32_t, std::uint32_t>> sortedIds;
    // Survives Reset (it is bounded by kMaxCachedMetas); entries never move their bytes.
    std::vector<CachedMeta> metaCache;
    static constexpr std::size_t kMaxCachedMetas = 32;

    /// Empties the graph for the next stream, keeping modest buffers for reuse.
    void Reset();
};

/// A graph for this thread, reset: decoding reuses its buffers instead of allocating
/// them for every file.
Graph& ThreadGraph();

/// Member layout for records without member types (TypesWhenNeeded): fills the wire
/// types of `members` (whose names are set) or says why the class is not known.
using SchemaLookup =
    std::function<StorageStatus(std::string_view className, std::span<MemberInfo> members)>;

/// Parses the whole stream into `graph` (which should be Reset) and resolves its ids.
StorageStatus ParseGraph(std::span<const std::uint8_t> bytes, const ReadOptions& options,
                         const SchemaLookup& schema, Graph& graph);

/// Turns every reference into a record index and finds the root; fails on duplicate
/// ids, dangling references and a missing or non-class root.
StorageStatus ResolveIds(Graph& graph, std::int32_t rootId);

/// Builds `object` of `type` from a resolved graph (the Binder).
StorageStatus BindGraph(Graph& graph, const ClassDesc& type, void* object,
                        const ReadOptions& options);

/// Reads a stream of the usual form straight into `object` (see FastReader.cpp) and
/// returns true; returns false, with `object` perhaps partly filled, for anything it does
/// not take on, which the full reader then reads. Uses only `graph`'s layout cache.
bool FastDecode(std::span<const std::uint8_t> bytes, const ClassDesc& type, void* object,
                const ReadOptions& options, const Graph& graph);

/// "System.Collections.Generic.List`1[[ObjSave, lib]]" -> "ObjSave"; empty when the
/// name is not a List`1.
std::string_view ListElementName(std::string_view listTypeName);

}  // namespace host::nrbf

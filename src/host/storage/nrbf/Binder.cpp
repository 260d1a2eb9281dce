// Graph -> described objects. Only the described types are ever built: every record is
// checked against the description that the game expects at that place, by class name
// (the assembly named with a type is ignored, as any assembly may have written the file),
// member names and wire types. Checks of a class record's metadata run once per
// metadata record, not once per object.
#include <algorithm>

#include "host/storage/nrbf/Graph.h"
#include "host/storage/nrbf/Utf8.h"
#include "host/storage/nrbf/Wire.h"

namespace host::nrbf {
namespace {

using namespace wire;

// Marks a wire member without a described counterpart. Real entries in the map are member indices,
// so they are zero or more and cannot collide with it.
constexpr std::int16_t kSkip = -1;

// Which description a metadata record was checked against, and where its member map is.
struct Binding {
    // Compared by address only, to tell whether this metadata was already checked in the current
    // pass. It points to the class, to the enumeration or, for a list, to the element class; null
    // means not checked yet.
    const void* type = nullptr;
    // Needed beside `type` because a class T and a List of T both store the address of T's
    // description.
    std::uint8_t flavour = 0;  // 0 class, 1 enum, 2 list
    // Every member is an Int32 or Boolean on the wire and in the description, all mapped:
    // the checked metadata already guarantees each value's type.
    bool direct = false;
    // The entry for wire member i is map_[mapStart + i].
    std::uint32_t mapStart = 0;
};

// Wire types a member of this kind may be declared with; the slot itself is checked too.
bool Compatible(const MemberInfo& info, const MemberDesc& m) {
    // A member declared as Object says nothing about its value, so it passes here and the decision
    // falls to the slot checks in BindMember.
    if (info.binaryType == kObject) return true;
    switch (m.kind) {
        case MemberKind::Int32: return info.binaryType == kPrimitive && info.primitive == kInt32;
        case MemberKind::Bool: return info.binaryType == kPrimitive && info.primitive == kBoolean;
        case MemberKind::String: return info.binaryType == kString;
        case MemberKind::Enum:
            // An enumeration may be declared by its own class name or as a plain Int32; BindEnum
            // reads both forms.
            return (info.binaryType == kClass && info.typeName == m.enumType->name) ||
                   (info.binaryType == kPrimitive && info.primitive == kInt32);
        case MemberKind::Class:
            return info.binaryType == kClass && info.typeName == m.classType->name();
        case MemberKind::List:
            return (info.binaryType == kSystemClass || info.binaryType == kClass) &&
                   ListElementName(info.typeName) == m.classType->name();
    }
    return false;
}

// Wording for error messages only: the binary type, followed by the primitive's name or the quoted
// class name where there is one.
std::string WireTypeText(const MemberInfo& info) {
    std::string s = BinaryTypeName(info.binaryType);
    if (info.binaryType == kPrimitive || info.binaryType == kPrimitiveArray) {
        s += std::string(" ") + PrimitiveName(info.primitive);
    } else if (!info.typeName.empty()) {
        s += ' ';
        s += Quote(info.typeName);
    }
    return s;
}

// Walks the graph from the root record and writes into the caller's object in place. Each class or
// list record goes through a metadata check that yields a member map, then its slots are stored
// through that map. The first failure ends the walk, and fields already written keep their new
// values.
class Binder {
public:
    // Both buffers come from the caller and may hold data of an earlier graph. Resetting every
    // binding matters, because an old entry with the same description address would otherwise pass
    // as checked and point into a map that is gone.
    Binder(Graph& graph, const ReadOptions& options, std::vector<Binding>& bindings,
           std::vector<std::int16_t>& map)
        : g_(graph), options_(options), bindings_(bindings), map_(map) {
        bindings_.assign(graph.metas.size(), Binding{});
        map_.clear();
    }

    StorageStatus Run(const ClassDesc& root, void* object) {
        if (BindClass(g_.root, root, object, 0)) return StorageStatus::Ok();
        return status_;
    }

private:
    // Keeps the first failure, which is the most specific one. It returns false so that a caller
    // can report and leave in one statement.
    bool Fail(std::size_t offset, std::string message) {
        if (status_.ok()) status_ = StorageStatus::FailAt(offset, std::move(message));
        return false;
    }

    void Note(std::string text) {
        if (options_.notes != nullptr) options_.notes->push_back(std::move(text));
    }

    // Describes what a slot really holds, for error messages. Only a slot tagged Record gets past
    // the switch, since only there is `value` an index into the records.
    std::string Found(const Slot& slot) const {
        switch (slot.tag) {
            case SlotTag::Prim: return std::string("a primitive ") + PrimitiveName(slot.primitive);
            case SlotTag::Null:
            case SlotTag::NullRun: return "null";
            case SlotTag::Ref: return "an unresolved reference";
            case SlotTag::Record: break;
        }
        const ObjectRecord& r = g_.records[static_cast<std::size_t>(slot.value)];
        switch (r.kind) {
            case RecordKind::String: return "a string";
            case RecordKind::Array: return "an array";
            case RecordKind::Class: return "a " + Quote(g_.metas[r.meta].name) + " object";
        }
        return "?";
    }

    // Called once for each class object and each list built, so a record reached through several
    // slots counts every time. Strings, enumerations and arrays are not counted. A root whose list
    // holds 3 flat elements counts 1 + 1 + 3 = 5, and passes with maxObjects 5 but not with 4. The
    // root has depth 0, its list 1 and the elements 2.
    bool Count(std::size_t offset, std::uint32_t depth) {
        if (++built_ > options_.maxObjects) {
            return Fail(offset,
                        "builds more than " + std::to_string(options_.maxObjects) + " objects");
        }
        if (depth > options_.maxDepth) {
            return Fail(offset, "objects nested deeper than " + std::to_string(options_.maxDepth));
        }
        return true;
    }

    // The class record a slot points to; `what` and `name` describe what was expected.
    const ObjectRecord* ClassRecordAt(const Slot& slot, const char* what, std::string_view name) {
        // The value is used as a record index straight away, so the caller must have seen the
        // Record tag before. On a mismatch the failure is already recorded, and the caller only
        // has to return false.
        const ObjectRecord& r = g_.records[static_cast<std::size_t>(slot.value)];
        if (r.kind == RecordKind::Class) return &r;
        Fail(r.offset, std::string("expected ") + what + Quote(name) + ", found " + Found(slot));
        return nullptr;
    }

    // ---- metadata checks, cached per metadata record ----
    bool MapMember(const ClassMeta& meta, std::uint32_t i, int index, std::string_view owner) {
        // Appends exactly one entry for each accepted wire member, skipped ones included; this
        // keeps map positions in step with slot positions.
        const MemberInfo& info = g_.members[meta.firstMember + i];
        if (index < 0) {
            if (options_.skipUnknownMembers) {
                Note(Quote(owner) + " member " + Quote(info.name) + " ignored");
                map_.push_back(kSkip);
                return true;
            }
            return Fail(meta.offset, Quote(owner) + " has no member " + Quote(info.name));
        }
        // The last i entries of map_ belong to members 0 to i - 1 of this record. With a map that
        // starts at 10 and i = 2, the size is 12 and the loop looks at entries 10 and 11. Skipped
        // members never get here, so unknown names may repeat.
        for (std::uint32_t k = 0; k < i; ++k) {
            if (map_[map_.size() - i + k] == index) {
                return Fail(meta.offset, "member " + Quote(info.name) + " of " + Quote(owner) +
                                             " appears twice");
            }
        }
        map_.push_back(static_cast<std::int16_t>(index));
        return true;
    }

    // Sets `start` to where the member map of this metadata begins in map_ (an index:
    // map_ grows while nested objects are bound).
    bool ClassMap(std::uint32_t metaIndex, const ClassDesc& type, std::uint32_t& start) {
        // Tries the cheapest source first: the binding made earlier in this pass, then the
        // parser's cache, then the full check by names and wire types. One metadata record holds
        // one binding, so a check against another description replaces it.
        Binding& b = bindings_[metaIndex];
        if (b.type == &type && b.flavour == 0) {
            start = b.mapStart;
            return true;
        }
        const ClassMeta& meta = g_.metas[metaIndex];
        // The cache is searched by serial and not by address, as its entries can outlive a
        // description. Whether values can be stored directly is not cached and is worked out again
        // here.
        if (FromCache(metaIndex, type.serial(), 0, start)) {
            bindings_[metaIndex] = {&type, 0, Direct(meta, type, start), start};
            return true;
        }
        if (meta.name != type.name()) {
            return Fail(meta.offset, "found class " + Quote(meta.name) + " where " +
                                         Quote(type.name()) + " was expected");
        }
        // Taken before the first entry is added. Nothing nested is bound during the loop, so the
        // map lies in one unbroken stretch from here to the end of map_.
        start = static_cast<std::uint32_t>(map_.size());
        for (std::uint32_t i = 0; i < meta.memberCount; ++i) {
            const MemberInfo& info = g_.members[meta.firstMember + i];
            // Files usually list the members in declaration order: try that slot first.
            const auto members = type.members();
            // In declaration order each member costs one comparison; otherwise IndexOf scans the
            // description. A described member that the file does not list raises no error, and its
            // field is simply not written.
            const int index = i < members.size() && members[i].name == info.name
                                  ? static_cast<int>(i)
                                  : type.IndexOf(info.name);
            if (!MapMember(meta, i, index, type.name())) return false;
            // A negative index that gets this far is an unknown member that was skipped, and there
            // is no description to compare it with.
            if (index >= 0 && !Compatible(info, type.members()[index])) {
                return Fail(meta.offset, "member " + Quote(info.name) + " of " +
                                             Quote(type.name()) + " is " + WireTypeText(info) +
                                             " on the wire, expected " +
                                             MemberKindName(type.members()[index].kind));
            }
        }
        bindings_[metaIndex] = {&type, 0, Direct(meta, type, start), start};
        // Must run while this map is still the last one in map_, because ToCache copies everything
        // from `start` to the end.
        ToCache(metaIndex, type.serial(), 0, start);
        return true;
    }

    // The described kinds alone would not do, since Compatible also lets a member declared as
    // Object through, and its slot still needs a check. The fixedBytes test comes first for that
    // reason; the loop then rules out skipped members and every kind but Int32 and Bool.
    bool Direct(const ClassMeta& meta, const ClassDesc& type, std::uint32_t start) const {
        if (meta.fixedBytes == 0) return false;
        for (std::uint32_t i = 0; i < meta.memberCount; ++i) {
            const std::int16_t m = map_[start + i];
            if (m == kSkip) return false;
            const MemberKind kind = type.members()[static_cast<std::size_t>(m)].kind;
            if (kind != MemberKind::Int32 && kind != MemberKind::Bool) return false;
        }
        return true;
    }

    // A metadata record that came from the parser's cache may carry the member map of an
    // earlier check against the same description.
    bool FromCache(std::uint32_t metaIndex, std::uint64_t serial, std::uint8_t flavour,
                   std::uint32_t& start) {
        // A hit copies the cached map to the end of map_ and returns its new start, so the binding
        // code has a single place to read maps from. Serial, flavour and the skip setting must all
        // agree; a negative `cached` means that there is no cache entry.
        const ClassMeta& meta = g_.metas[metaIndex];
        if (meta.cached < 0) return false;
        for (const CachedMeta::Binding& b :
             g_.metaCache[static_cast<std::size_t>(meta.cached)].bindings) {
            if (b.serial == serial && b.flavour == flavour &&
                b.skipUnknown == options_.skipUnknownMembers) {
                start = static_cast<std::uint32_t>(map_.size());
                map_.insert(map_.end(), b.map.begin(), b.map.end());
                return true;
            }
        }
        return false;
    }

    void ToCache(std::uint32_t metaIndex, std::uint64_t serial, std::uint8_t flavour,
                 std::uint32_t start) {
        const ClassMeta& meta = g_.metas[metaIndex];
        if (meta.cached < 0) return;
        auto& bindings = g_.metaCache[static_cast<std::size_t>(meta.cached)].bindings;
        // At most four maps are kept for one cached metadata record. A fifth description still
        // binds correctly, but is checked in full on each read.
        if (bindings.size() >= 4) return;
        // A map that skips members is made anew each time, so that every read notes them.
        if (std::find(map_.begin() + start, map_.end(), kSkip) != map_.end()) return;
        bindings.push_back({serial, flavour, options_.skipUnknownMembers,
                            std::vector<std::int16_t>(map_.begin() + start, map_.end())});
    }

    bool EnumMeta(std::uint32_t metaIndex, const EnumDesc& type) {
        // Needs no member map: an accepted record has exactly one member, so its value is in the
        // record's first slot.
        Binding& b = bindings_[metaIndex];
        if (b.type == &type && b.flavour == 1) return true;
        const ClassMeta& meta = g_.metas[metaIndex];
        if (meta.name != type.name) {
            return Fail(meta.offset, "found class " + Quote(meta.name) + " where the enumeration " +
                                         Quote(type.name) + " was expected");
        }
        // Any member count but one leaves `info` null, which the next test turns into the same
        // error as a wrong name or type.
        const MemberInfo* info = meta.memberCount == 1 ? &g_.members[meta.firstMember] : nullptr;
        if (info == nullptr || info->name != kEnumValueMember ||
            !(info->binaryType == kObject ||
              (info->binaryType == kPrimitive && info->primitive == kInt32))) {
            return Fail(meta.offset, "enumeration " + Quote(type.name) +
                                         " must have the single member value__ of type Int32");
        }
        b = {&type, 1, false, 0};
        return true;
    }

    // Maps the List`1 members to 0 (_items), 1 (_size), 2 (_version).
    bool ListMap(std::uint32_t metaIndex, const ClassDesc& element, std::uint32_t& start) {
        // Works like ClassMap, but is keyed by the element's description with flavour 2, and the
        // map leads to the three fixed roles instead of described members.
        Binding& b = bindings_[metaIndex];
        if (b.type == &element && b.flavour == 2) {
            start = b.mapStart;
            return true;
        }
        const ClassMeta& meta = g_.metas[metaIndex];
        if (FromCache(metaIndex, element.serial(), 2, start)) {
            bindings_[metaIndex] = {&element, 2, false, start};
            return true;
        }
        if (ListElementName(meta.name) != element.name()) {
            return Fail(meta.offset, "found class " + Quote(meta.name) + " where a List of " +
                                         Quote(element.name()) + " was expected");
        }
        static const char* const names[] = {"_items", "_size", "_version"};
        start = static_cast<std::uint32_t>(map_.size());
        bool seen[3] = {};
        for (std::uint32_t i = 0; i < meta.memberCount; ++i) {
            const MemberInfo& info = g_.members[meta.firstMember + i];
            // Stays -1 for a name outside the three, and MapMember then fails or skips it
            // according to the options.
            int index = -1;
            for (int k = 0; k < 3; ++k) {
                if (info.name == names[k]) index = k;
            }
            if (!MapMember(meta, i, index, "List`1")) return false;
            if (index < 0) continue;
            seen[index] = true;
            // `_items` only has to be something other than a primitive here, because BindItems
            // examines the array itself. The other two may be declared as Object, so BindList
            // checks their slots again.
            const bool ok = index == 0
                                ? info.binaryType != kPrimitive
                                : info.binaryType == kObject ||
                                      (info.binaryType == kPrimitive && info.primitive == kInt32);
            if (!ok) {
                return Fail(meta.offset,
                            "List member " + Quote(info.name) + " is " + WireTypeText(info));
            }
        }
        // BindList dereferences the slots of `_items` and `_size` without a null test and relies
        // on this check. `_version` may be absent.
        if (!seen[0] || !seen[1]) {
            return Fail(meta.offset,
                        "List`1 record lacks " + std::string(seen[0] ? "_size" : "_items"));
        }
        bindings_[metaIndex] = {&element, 2, false, start};
        ToCache(metaIndex, element.serial(), 2, start);
        return true;
    }

    // ---- building ----
    bool BindClass(std::uint32_t index, const ClassDesc& type, void* object, std::uint32_t depth) {
        // The caller must pass the index of a class record, as the kind is not checked here.
        // Counting comes before any other work, so the limits also stop deep nesting before the
        // next level is entered.
        const ObjectRecord& r = g_.records[index];
        if (!Count(r.offset, depth)) return false;
        std::uint32_t map = 0;
        if (!ClassMap(r.meta, type, map)) return false;
        // Valid only after ClassMap has succeeded, as that call fills the binding for this
        // metadata and description.
        if (bindings_[r.meta].direct) {
            DirectValues(r, type, map, object);
            return true;
        }
        // Slot i holds the value of wire member i. If a file lists `isDone` before `index` and the
        // description has them the other way round, the map is {1, 0}: slot 0 goes to member 1 and
        // slot 1 to member 0.
        for (std::uint32_t i = 0; i < r.slotCount; ++i) {
            const std::int16_t member = map_[map + i];
            if (member == kSkip) continue;
            const MemberDesc& m = type.members()[static_cast<std::size_t>(member)];
            if (!BindMember(m, g_.slots[r.firstSlot + i], m.field(object), depth)) return false;
        }
        return true;
    }

    // The bulk case (ObjSave): types are known to match, so values are stored unchecked.
    void DirectValues(const ObjectRecord& r, const ClassDesc& type, std::uint32_t map,
                      void* object) {
        // Plain pointers into both arrays are fine in this loop, because nothing is bound or
        // appended while it runs. The entries need no test for kSkip, since Direct refuses maps
        // that contain it.
        const Slot* slot = &g_.slots[r.firstSlot];
        const std::int16_t* members = &map_[map];
        for (std::uint32_t i = 0; i < r.slotCount; ++i) {
            const MemberDesc& m = type.members()[static_cast<std::size_t>(members[i])];
            void* field = m.field(object);
            if (m.kind == MemberKind::Int32) {
                *static_cast<std::int32_t*>(field) = static_cast<std::int32_t>(slot[i].value);
            } else {
                *static_cast<bool*>(field) = slot[i].value != 0;
            }
        }
    }

    bool Mismatch(const MemberDesc& m, const Slot& slot, const char* expected) {
        return Fail(slot.offset, "member " + Quote(m.name) + ": expected " + expected + ", found " +
                                     Found(slot));
    }

    // Checks the slot even though the metadata has passed, because a member declared as Object can
    // hold a value of any type. Nested classes and lists are bound one level deeper; strings and
    // enumerations add no depth.
    bool BindMember(const MemberDesc& m, const Slot& slot, void* field, std::uint32_t depth) {
        switch (m.kind) {
            case MemberKind::Int32:
                if (slot.tag != SlotTag::Prim || slot.primitive != kInt32)
                    return Mismatch(m, slot, "an Int32");
                *static_cast<std::int32_t*>(field) = static_cast<std::int32_t>(slot.value);
                return true;
            case MemberKind::Bool:
                if (slot.tag != SlotTag::Prim || slot.primitive != kBoolean)
                    return Mismatch(m, slot, "a Boolean");
                *static_cast<bool*>(field) = slot.value != 0;
                return true;
            case MemberKind::String: return BindString(m, slot, field);
            case MemberKind::Enum: return BindEnum(m, slot, field);
            case MemberKind::Class:
                if (slot.tag == SlotTag::Null) {
                    Note(m.name + ": null object left at its default");
                    return true;
                }
                if (slot.tag != SlotTag::Record) return Mismatch(m, slot, "an object");
                // BindClass reads the record's metadata index at once, so a string or an array has
                // to be turned away first.
                if (ClassRecordAt(slot, "an object of ", m.classType->name()) == nullptr)
                    return false;
                return BindClass(static_cast<std::uint32_t>(slot.value), *m.classType, field,
                                 depth + 1);
            case MemberKind::List:
                // Unlike a null object, a null list does change the field: whatever the vector
                // held before is removed.
                if (slot.tag == SlotTag::Null) {
                    m.listOps->clear(field);
                    Note(m.name + ": null list read as empty");
                    return true;
                }
                if (slot.tag != SlotTag::Record) return Mismatch(m, slot, "a List");
                return BindList(m, slot, field, depth + 1);
        }
        return false;
    }

    // Null and empty stay distinct: a null slot gives nullopt, an empty string record gives a
    // present string of length 0. A record of another kind falls through to the mismatch.
    bool BindString(const MemberDesc& m, const Slot& slot, void* field) {
        auto& out = *static_cast<std::optional<std::string>*>(field);
        if (slot.tag == SlotTag::Null) {
            out.reset();
            return true;
        }
        if (slot.tag == SlotTag::Record) {
            const ObjectRecord& r = g_.records[static_cast<std::size_t>(slot.value)];
            if (r.kind == RecordKind::String) {
                out.emplace(r.text);
                return true;
            }
        }
        return Mismatch(m, slot, "a string");
    }

    // Accepts a bare Int32 or a record with the single member value__. A value of 3 gives the same
    // field contents either way, and a number without a name in the description is stored as it
    // is.
    bool BindEnum(const MemberDesc& m, const Slot& slot, void* field) {
        std::int32_t value = 0;
        if (slot.tag == SlotTag::Prim && slot.primitive == kInt32) {
            value = static_cast<std::int32_t>(slot.value);
        } else if (slot.tag == SlotTag::Record) {
            const ObjectRecord* r = ClassRecordAt(slot, "the enumeration ", m.enumType->name);
            if (r == nullptr || !EnumMeta(r->meta, *m.enumType)) return false;
            // The first slot is the value__ member, because EnumMeta accepts only records with
            // exactly that member.
            const Slot& inner = g_.slots[r->firstSlot];
            if (inner.tag != SlotTag::Prim || inner.primitive != kInt32) {
                return Fail(inner.offset, Quote(m.enumType->name) +
                                              ".value__: expected an Int32, found " + Found(inner));
            }
            value = static_cast<std::int32_t>(inner.value);
        } else {
            return Mismatch(m, slot, "an enumeration value");
        }
        // The field is some 4-byte enumeration whose C++ type is not known here, so the bytes are
        // copied instead of assigned through an Int32 pointer.
        std::memcpy(field, &value, sizeof value);
        return true;
    }

    bool BindList(const MemberDesc& m, const Slot& slot, void* list, std::uint32_t depth) {
        const ObjectRecord* r = ClassRecordAt(slot, "a List of ", m.classType->name());
        if (r == nullptr || !Count(r->offset, depth)) return false;
        std::uint32_t map = 0;
        if (!ListMap(r->meta, *m.classType, map)) return false;
        // Sorts the slots by role, whatever their order in the file: 0 is _items, 1 is _size, 2 is
        // _version. The last one stays null when the file leaves it out.
        const Slot* fields[3] = {};
        for (std::uint32_t i = 0; i < r->slotCount; ++i) {
            const std::int16_t field = map_[map + i];
            if (field != kSkip) fields[field] = &g_.slots[r->firstSlot + i];
        }
        const Slot& sizeSlot = *fields[1];
        // The sign has to be checked before the conversion to size_t below, where -1 would become
        // a huge count.
        if (sizeSlot.tag != SlotTag::Prim || sizeSlot.primitive != kInt32 || sizeSlot.value < 0) {
            return Fail(sizeSlot.offset,
                        m.name + "._size: expected a non-negative Int32, found " +
                            (sizeSlot.tag == SlotTag::Prim && sizeSlot.primitive == kInt32
                                 ? std::to_string(sizeSlot.value)
                                 : Found(sizeSlot)));
        }
        // Only the type of `_version` is checked; its value is not used.
        if (fields[2] != nullptr &&
            (fields[2]->tag != SlotTag::Prim || fields[2]->primitive != kInt32)) {
            return Fail(fields[2]->offset,
                        m.name + "._version: expected an Int32, found " + Found(*fields[2]));
        }
        const auto size = static_cast<std::size_t>(sizeSlot.value);
        // Elements are appended later, so old contents must go first. It also makes a null
        // `_items` with _size 0 a complete, empty list.
        m.listOps->clear(list);
        const Slot& items = *fields[0];
        if (items.tag == SlotTag::Null) {
            if (size == 0) return true;
            return Fail(items.offset,
                        m.name + " has _size " + std::to_string(size) + " but no _items");
        }
        if (items.tag != SlotTag::Record) return Mismatch(m, items, "an array");
        return BindItems(m, items, size, list, depth);
    }

    bool BindItems(const MemberDesc& m, const Slot& items, std::size_t size, void* list,
                   std::uint32_t depth) {
        // `_items` may be longer than the list: with _size 3 and an array of 4, the last entry is
        // ignored. A shorter array is an error.
        const ObjectRecord& a = g_.records[static_cast<std::size_t>(items.value)];
        const ClassDesc& element = *m.classType;
        // The array may be declared as Object or by the element's class name. Elements of an
        // Object array are still checked one by one in BindClass.
        const bool elementsOk =
            a.elementType == kObject || (a.elementType == kClass && a.text == element.name());
        if (a.kind != RecordKind::Array || !a.simpleArray || !elementsOk) {
            return Fail(a.offset, m.name + "._items: expected a one-dimensional array of " +
                                      Quote(element.name()) + ", found " + Found(items));
        }
        if (static_cast<std::uint64_t>(a.length) < size) {
            return Fail(a.offset, m.name + " has _size " + std::to_string(size) +
                                      " but its array holds only " + std::to_string(a.length));
        }
        // One slot can stand for a long run of nulls, which adds no elements. The slot count
        // therefore limits the reservation: a _size of 1000000 covered by a single run reserves
        // room for 1.
        m.listOps->reserve(list, std::min<std::size_t>(size, a.slotCount));
        // `pos` is the index in the file's array, not in the built list; the two drift apart as
        // soon as a null is skipped.
        std::size_t pos = 0, nulls = 0;
        for (std::uint32_t i = 0; i < a.slotCount && pos < size; ++i) {
            const Slot& s = g_.slots[a.firstSlot + i];
            if (s.tag == SlotTag::Null || s.tag == SlotTag::NullRun) {
                const auto n = static_cast<std::size_t>(s.tag == SlotTag::Null ? 1 : s.value);
                // A run may reach past _size, so only its part inside the list is counted. With
                // _size 5 and the slots record, run of 2, record, run of 4, `pos` goes 1, 3, 4, 8
                // and `nulls` becomes 2, then 2 + min(4, 1) = 3. The list gets 2 elements, and the
                // reported null indices are 1, 2 and 4.
                nulls += std::min(n, size - pos);
                if (options_.nullEntries != nullptr)
                    for (std::size_t k = pos; k < std::min(pos + n, size); ++k)
                        options_.nullEntries->push_back({m.name, k});
                pos += n;
                continue;
            }
            if (s.tag != SlotTag::Record) return Mismatch(m, s, "a list element");
            if (ClassRecordAt(s, "an object of ", element.name()) == nullptr) return false;
            // The element is appended first and then filled in place, so a failure inside it
            // leaves a partly filled last element in the list.
            if (!BindClass(static_cast<std::uint32_t>(s.value), element, m.listOps->append(list),
                           depth + 1)) {
                return false;
            }
            ++pos;
        }
        if (nulls != 0) Note(m.name + ": " + std::to_string(nulls) + " null entries skipped");
        return true;
    }

    // Not const, because ToCache adds finished maps to the graph's metadata cache.
    Graph& g_;
    const ReadOptions& options_;
    std::vector<Binding>& bindings_;
    std::vector<std::int16_t>& map_;
    // Runs over the whole pass and is not reset for nested objects, so maxObjects limits the
    // total.
    std::size_t built_ = 0;
    StorageStatus status_;
};

}  // namespace

// The two buffers belong to the thread and keep their capacity between calls, which saves
// allocations on repeated reads. Their contents do not carry over, since the Binder constructor
// resets both.
StorageStatus BindGraph(Graph& graph, const ClassDesc& type, void* object,
                        const ReadOptions& options) {
    thread_local std::vector<Binding> bindings;
    thread_local std::vector<std::int16_t> map;
    StorageStatus status = Binder(graph, options, bindings, map).Run(type, object);
    // A stream with unusually many class layouts does not keep its buffers alive.
    constexpr std::size_t kKeep = 1u << 14;
    // Swapping with an empty vector gives the memory back, which clear() would not do. The limit
    // is 16384 entries of capacity, tested for each buffer by itself.
    if (bindings.capacity() > kKeep) std::vector<Binding>().swap(bindings);
    if (map.capacity() > kKeep) std::vector<std::int16_t>().swap(map);
    return status;
}

}  // namespace host::nrbf

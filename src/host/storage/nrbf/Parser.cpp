// Stream -> Graph: the header, the top level, class records and their values.
#include <algorithm>
#include <cstring>

#include "host/storage/nrbf/ParserImpl.h"
#include "host/storage/nrbf/Utf8.h"
#include "host/storage/nrbf/Wire.h"

namespace host::nrbf {
namespace detail {

using namespace wire;

// Turns the byte stream into a Graph in one forward pass: the header first, then top-level records
// until MessageEnd. Object sends each object record to its reader. Class members and array
// elements come back through SlotRecord, which may call Object again one level deeper. Records and
// slots land in the Graph's growing vectors, so the code passes indexes around and takes
// references only where nothing can grow. References are stored as plain ids during the pass,
// which lets them point forward. Run resolves them once Header and TopLevel have both succeeded.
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

// Callers must test for a negative result before using the size, because a cast of -1 to size_t
// would become a huge length.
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
        // A Char is one or more UTF-8 bytes, and the other two are length-prefixed text, so their
        // size is known only while reading them.
        case kChar:
        case kDecimal:
        case kPrimString: return 0;
        default: return -1;  // includes Null: a value of no bytes has no place in a member
    }
}

// Reads 17 bytes: the record code and four Int32 values. The root id is only stored here, since
// its record comes later in the stream.
bool Parser::Header() {
    std::uint8_t code = 0;
    std::int32_t headerId = 0, major = 0, minor = 0;
    if (!U8(code, "the header")) return false;
    if (code != kHeader) return Fail(0, "not a BinaryFormatter stream (no header record)");
    if (!I32(rootId_, "the header") || !I32(headerId, "the header") || !I32(major, "the header") ||
        !I32(minor, "the header")) {
        return false;
    }
    if (major != 1 || minor != 0) {
        // Offset 9 is where the major version starts: one byte of code, then two ids of four bytes
        // each.
        return Fail(
            9, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }
    return true;
}

bool Parser::TopLevel() {
    for (;;) {
        if (Left() == 0) return Fail(Pos(), "stream ends without MessageEnd");
        const std::size_t start = Pos();
        const std::uint8_t code = *p_++;
        if (code == kMessageEnd) break;
        if (code == kLibrary) {
            if (!Library(start)) return false;
            continue;
        }
        // On false nothing after the code byte has been consumed, so the general path below can
        // read the same record from its start and report any error.
        if (code == kClassWithId && FixedClassWithId(start)) continue;
        // Nobody needs the index of a top-level record, as other records refer to it by id.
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
    // This check has to wait for the end of the stream, because a library may be declared after
    // the member type that names it.
    for (const auto& [id, at] : pendingLibraries_)
        if (libraries_.Find(id) == nullptr)
            return Fail(at, "library id " + std::to_string(id) + " is never declared");
    return true;
}

bool Parser::Unexpected(std::uint8_t code, std::size_t at, const char* where) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x", code);
    return Fail(at, std::string(RecordName(code)) + " (" + hex + ") " + where);
}

// The stored name is a view into the input bytes, not a copy.
bool Parser::Library(std::size_t start) {
    std::int32_t id = 0;
    std::string_view name;
    if (!I32(id, "BinaryLibrary") || !Lps(name, "library name")) return false;
    if (!libraries_.Insert(id, name)) {
        return Fail(start, "library id " + std::to_string(id) + " declared twice");
    }
    return true;
}

// Besides checking the id, notes it in librariesNamed_ while recordLibraries_ is set.
bool Parser::KnownLibrary(std::int32_t id, std::size_t at) {
    if (libraries_.Find(id) != nullptr) {
        if (recordLibraries_) librariesNamed_.push_back(id);
        return true;
    }
    return Fail(at, "library id " + std::to_string(id) + " was not declared before use");
}

// Hands back an index instead of a reference, because a later emplace_back may move all the
// records. The limit is tested before adding, so exactly maxObjects records are accepted.
bool Parser::NewRecord(RecordKind kind, std::int32_t id, std::size_t start, std::uint32_t& index) {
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

// The depth test bounds the recursion through ClassValues or ArraySlots, SlotRecord and back to
// here. Top-level records have depth 0, so with maxDepth 64 a record at depth 64 is read and one
// at depth 65 fails. Strings and primitive arrays contain no records and need no depth.
bool Parser::Object(std::uint8_t code, std::size_t start, std::uint32_t depth,
                    std::uint32_t& index) {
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

bool Parser::StringRecord(std::size_t start, std::uint32_t& index) {
    std::int32_t id = 0;
    std::string_view text;
    if (!I32(id, "BinaryObjectString") || !Lps(text, "string")) return false;
    if (!IsValidUtf8(text)) {
        // The record holds only a view, so the repaired text needs an owner in the Graph. The
        // unique_ptr keeps each string at its address when the list of repaired strings grows;
        // valid text stays a view into the input.
        text = *g_.repaired.emplace_back(std::make_unique<std::string>(SanitizeUtf8(text)));
    }
    if (!NewRecord(RecordKind::String, id, start, index)) return false;
    g_.records[index].text = text;
    return true;
}

bool Parser::FixedClassWithId(std::size_t start) {
    // At the object limit this steps aside too, so that NewRecord on the general path reports the
    // error.
    if (Left() < 8 || g_.records.size() >= options_.maxObjects) return false;
    const auto read32 = [](const std::uint8_t* q) {
        return static_cast<std::int32_t>(std::uint32_t{q[0]} | std::uint32_t{q[1]} << 8 |
                                         std::uint32_t{q[2]} << 16 | std::uint32_t{q[3]} << 24);
    };
    // The object's own id comes first and the id of its class metadata four bytes later. Both are
    // only peeked at; p_ moves once nothing can fail any more.
    const std::int32_t metaId = read32(p_ + 4);
    std::uint32_t metaIndex = lastMeta_;
    if (metaId != lastMetaId_ || lastMeta_ == kNoRecord) {
        const std::uint32_t* found = metaById_.Find(metaId);
        if (found == nullptr) return false;
        metaIndex = *found;
    }
    const ClassMeta& meta = g_.metas[metaIndex];
    // A fixedBytes of 0 marks a layout that FixedValues cannot read. The subtraction cannot wrap,
    // since at least 8 bytes are known to be left.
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

bool Parser::ClassRecord(std::uint8_t code, std::size_t start, std::uint32_t depth,
                         std::uint32_t& index) {
    std::int32_t id = 0;
    std::uint32_t meta = 0;
    // ClassWithId borrows the layout of an earlier record, while the other class records carry
    // their own. Either way the layout is settled before NewRecord, so the record is added only
    // when its metadata is usable.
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

// Remembers the last hit, as runs of objects of one class are common. The kNoRecord test is needed
// because lastMetaId_ starts at 0, an id the stream could also use.
bool Parser::FindMeta(std::int32_t metaId, std::size_t at, std::uint32_t& meta) {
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

bool Parser::ClassValues(std::uint32_t metaIndex, std::uint32_t depth, std::uint32_t index) {
    // Scalars, not a reference: nested records may grow g_.metas and g_.members.
    const std::uint32_t count = g_.metas[metaIndex].memberCount;
    const std::uint32_t firstMember = g_.metas[metaIndex].firstMember;
    // Each value takes at least one byte, which bounds what is reserved here.
    if (count > Left()) {
        return Fail(Pos(), "class " + Quote(g_.metas[metaIndex].name) +
                               " has more members than bytes left");
    }
    // The whole block of slots is taken before any value is read, so a class's slots stay
    // contiguous. With 10 slots in use, a class of 3 members gets 10 to 12, and records nested in
    // it put theirs from 13 on.
    const auto first = static_cast<std::uint32_t>(g_.slots.size());
    g_.slots.resize(first + count);
    // This reference is good only until the loop below, where a nested record may move g_.records.
    ObjectRecord& r = g_.records[index];
    r.meta = metaIndex;
    r.firstSlot = first;
    r.slotCount = count;
    // With too few bytes left the loop runs instead, and fails at the member where the stream
    // ends.
    if (g_.metas[metaIndex].fixedBytes != 0 && g_.metas[metaIndex].fixedBytes <= Left()) {
        FixedValues(g_.metas[metaIndex], first);
        return true;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t type = g_.members[firstMember + i].binaryType;
        const std::uint8_t prim = g_.members[firstMember + i].primitive;
        // A primitive member is stored as a bare value. Other members start with a record code, so
        // SlotRecord can read them without the declared type.
        if (type == kPrimitive) {
            if (!PrimitiveSlot(prim, first + i)) return false;
            continue;
        }
        // Read into a local first: a nested record may grow g_.slots and move it, so the target is
        // indexed only afterwards.
        Slot slot;
        if (!SlotRecord(depth, false, slot)) return false;
        CopySlot(g_.slots[first + i], slot);
    }
    return true;
}

// Does no bounds checks of its own. The caller must have compared fixedBytes with the bytes left
// and already made the slots. An Int32 and two Booleans, for example, move p_ by 6.
void Parser::FixedValues(const ClassMeta& meta, std::uint32_t first) {
    const MemberInfo* info = &g_.members[meta.firstMember];
    Slot* slot = &g_.slots[first];
    for (std::uint32_t i = 0; i < meta.memberCount; ++i, ++slot) {
        slot->tag = SlotTag::Prim;
        slot->primitive = info[i].primitive;
        slot->offset = static_cast<std::uint32_t>(Pos());
        if (info[i].primitive == kInt32) {
            slot->value =
                static_cast<std::int32_t>(std::uint32_t{p_[0]} | std::uint32_t{p_[1]} << 8 |
                                          std::uint32_t{p_[2]} << 16 | std::uint32_t{p_[3]} << 24);
            p_ += 4;
        } else {
            slot->value = *p_++ != 0;
        }
    }
}

bool Parser::PrimitiveSlot(std::uint8_t prim, std::uint32_t index) {
    // Taken before the read, so that the slot points at the first byte of its value.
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

// Leaves slot.offset alone: SlotRecord has already set it to the record's code byte, two bytes
// before the value.
bool Parser::Primitive(std::uint8_t prim, Slot& slot) {
    slot.tag = SlotTag::Prim;
    slot.primitive = prim;
    return ReadPrimitive(prim, slot.value);
}

// For types other than Int32 and Boolean, value is left as the caller set it, so PrimitiveSlot
// stores 0 for them.
bool Parser::ReadPrimitive(std::uint8_t prim, std::int64_t& value) {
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

bool Parser::Utf8Char() {
    std::uint8_t lead = 0;
    if (!U8(lead, "a Char")) return false;
    // The lead byte tells how many bytes follow: 0x41 none, 0xC3 one, 0xE2 two, 0xF0 three.
    const std::size_t more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    return Skip(more, "a Char");
}

// Loops only to get past library records. The offset is set again on each pass, so it ends up at
// the record that fills the slot.
bool Parser::SlotRecord(std::uint32_t depth, bool inArray, Slot& slot) {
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
                // A Ref slot holds the id from the stream, which may not have been seen yet, while
                // a Record slot holds an index into g_.records.
                slot.value = id;
                return true;
            }
            case kMemberPrimitiveTyped: {
                std::uint8_t prim = 0;
                return U8(prim, "MemberPrimitiveTyped") && Primitive(prim, slot);
            }
            case kObjectNullMultiple256:
            case kObjectNullMultiple:
                // A run stands for several elements, but a member slot has room for one value.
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

bool Parser::NullRun(std::uint8_t code, Slot& slot) {
    const std::size_t at = slot.offset;
    std::int32_t n = 0;
    if (code == kObjectNullMultiple256) {
        std::uint8_t b = 0;
        if (!U8(b, "ObjectNullMultiple256")) return false;
        n = b;
    } else if (!I32(n, "ObjectNullMultiple")) {
        return false;
    }
    // A run must fill at least one element, so that the count in ArraySlots moves forward with
    // every slot.
    if (n < 1) return Fail(at, "null run of " + std::to_string(n));
    slot.tag = SlotTag::NullRun;
    slot.value = n;
    return true;
}

}  // namespace detail

// The Graph keeps views into bytes, so the input must outlive it. For 1600 bytes this reserves 108
// records, or maxObjects if that is lower, and 408 slots.
StorageStatus ParseGraph(std::span<const std::uint8_t> bytes, const ReadOptions& options,
                         const SchemaLookup& schema, Graph& graph) {
    // Our own files need about one record per 16 bytes and one slot per 4; reserving that
    // spares the copies of growing, and stays proportional to the input.
    graph.records.reserve(std::min(bytes.size() / 16 + 8, options.maxObjects));
    graph.slots.reserve(bytes.size() / 4 + 8);
    return detail::Parser(bytes, options, schema, graph).Run();
}

}  // namespace host::nrbf

// Arrays: BinaryArray and the single-dimension forms, their element slots and null runs.
#include <climits>

#include "host/storage/nrbf/ParserImpl.h"
#include "host/storage/nrbf/Wire.h"

namespace host::nrbf::detail {

using namespace wire;

// Reads the array records and adds one Array record for each to the Graph. Primitive elements are
// only stepped over. Other elements become slots, which ArraySlots gathers in a scratch buffer for
// its depth and then appends to the Graph as one block. Elements may themselves be records, so
// ArraySlots can be entered again at a greater depth before the outer array is done. Each record
// is therefore filled in before its elements are read, and looked up again by index afterwards.
bool Parser::BinaryArray(std::size_t start, std::uint32_t depth, std::uint32_t& index) {
    std::int32_t id = 0, rank = 0;
    std::uint8_t shape = 0;
    if (!I32(id, "BinaryArray") || !U8(shape, "BinaryArray")) return false;
    if (shape > 5) return Fail(Pos() - 1, "unknown array kind " + std::to_string(shape));
    // Each dimension has an Int32 length still to come, hence at least 4 bytes per rank.
    if (!Count(rank, "array rank", 4)) return false;
    if (rank < 1 || rank > 32) return Fail(Pos() - 4, "array rank " + std::to_string(rank));
    std::int64_t total = 1;
    for (std::int32_t i = 0; i < rank; ++i) {
        std::int32_t length = 0;
        // No minimum size per element can be asked for, because a null run of a few bytes may
        // stand for a great many elements.
        if (!Count(length, "array length", 0)) return false;
        total *= length;
        // Testing after each factor keeps the product within 64 bits. Two dimensions of 50000 give
        // 2500000000, which is over 2147483647 and fails.
        if (total > INT32_MAX) return Fail(Pos() - 4, "array has more than 2^31 elements");
    }
    bool fromZero = true;
    // Kinds 3 to 5 carry one lower bound per dimension. All of them must be read, even after a
    // non-zero one, to reach the element type.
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
    // Simple means one dimension counted from zero: kind 0, or kind 3 with a lower bound of 0.
    // Other shapes are still parsed in full, but without the mark.
    r.simpleArray = rank == 1 && (shape == 0 || (shape == 3 && fromZero));
    r.length = total;
    r.text = elementName;
    if (elementType == kPrimitive) return PrimitiveElements(elementPrim, total);
    return ArraySlots(total, depth, index);
}

bool Parser::SinglePrimitiveArray(std::size_t start, std::uint32_t& index) {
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

// Checks the element type for both callers, so an invalid code fails here even when the array is
// empty.
bool Parser::PrimitiveElements(std::uint8_t prim, std::int64_t count) {
    const int size = PrimitiveSize(prim);
    if (size < 0) return Fail(Pos(), "unsupported primitive element type " + std::to_string(prim));
    if (size > 0) {
        // Multiplied in 64 bits: count is at most INT32_MAX and size at most 8, so the product
        // cannot overflow.
        if (static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(size) > Left()) {
            return Truncated("a primitive array");
        }
        p_ += count * size;
        return true;
    }
    // Variable-size elements take at least one byte each, which bounds the loop by the input
    // before it starts.
    if (static_cast<std::uint64_t>(count) > Left()) return Truncated("a primitive array");
    Slot ignored;
    for (std::int64_t i = 0; i < count; ++i) {
        if (!Primitive(prim, ignored)) return false;
    }
    return true;
}

// Serves both object and string arrays. The element type is recorded and picks the name used in
// errors, but the slots are read the same way.
bool Parser::SingleArray(std::size_t start, std::uint32_t depth, std::uint8_t elementType,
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

bool Parser::ArraySlots(std::int64_t length, std::uint32_t depth, std::uint32_t index) {
    // One buffer per depth, so a nested array does not overwrite the elements its container has
    // gathered so far. A nested call may resize this list, which is why the loop indexes it afresh
    // each time instead of keeping a reference.
    if (g_.arrayScratch.size() <= depth) g_.arrayScratch.resize(depth + 1);
    g_.arrayScratch[depth].clear();
    std::int64_t filled = 0;
    while (filled < length) {
        Slot slot;
        // The code and its id take 5 bytes. With fewer left, SlotRecord takes over and reports the
        // truncation.
        if (Left() >= 5 && *p_ == kMemberReference) {  // the usual slot, read inline
            slot.tag = SlotTag::Ref;
            slot.offset = static_cast<std::uint32_t>(Pos());
            slot.value =
                static_cast<std::int32_t>(std::uint32_t{p_[1]} | std::uint32_t{p_[2]} << 8 |
                                          std::uint32_t{p_[3]} << 16 | std::uint32_t{p_[4]} << 24);
            p_ += 5;
            ++filled;
            CopySlot(g_.arrayScratch[depth].emplace_back(), slot);
            continue;
        }
        if (!SlotRecord(depth, true, slot)) return false;
        // A null run counts as n elements but takes a single slot. An array of 10 with two
        // references and a run of 8 has length 10 and slotCount 3.
        const std::int64_t n = slot.tag == SlotTag::NullRun ? slot.value : 1;
        if (filled + n > length) {
            return Fail(slot.offset, "null run of " + std::to_string(n) +
                                         " overflows an array of " + std::to_string(length) + " (" +
                                         std::to_string(length - filled) + " slots left)");
        }
        filled += n;
        CopySlot(g_.arrayScratch[depth].emplace_back(), slot);
    }
    const std::vector<Slot>& buffer = g_.arrayScratch[depth];
    ObjectRecord& r = g_.records[index];
    // Nested records have added their slots by now, so the start of this block is known only here,
    // and the block stays contiguous.
    r.firstSlot = static_cast<std::uint32_t>(g_.slots.size());
    r.slotCount = static_cast<std::uint32_t>(buffer.size());
    g_.slots.insert(g_.slots.end(), buffer.begin(), buffer.end());
    return true;
}

}  // namespace host::nrbf::detail

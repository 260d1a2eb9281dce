// The parsed stream's bookkeeping: id resolution, reuse of buffers, List names.
#include "host/storage/nrbf/Graph.h"

#include <algorithm>
#include <climits>

#include "host/storage/nrbf/Wire.h"

namespace host::nrbf {
namespace {

// Serves both as the empty cell in denseIds and as Find's result for an unknown id, so a gap in
// the table reads as a missing object without a separate check.
constexpr std::uint32_t kNoRecord = UINT32_MAX;

// Object id -> record index. Ids are dense in practice (1..n, a few negatives), so a
// table usually does; a sorted list covers any other numbering.
class IdIndex {
public:
    explicit IdIndex(Graph& g) : g_(g) {}

    // Expects denseIds and sortedIds empty on entry, as Graph::Reset leaves them: Find chooses
    // between the two by whether denseIds is empty. With no records both stay empty and every
    // lookup fails.
    StorageStatus Build() {
        const auto& records = g_.records;
        if (records.empty()) return StorageStatus::Ok();
        // Kept in 64 bits because the distance between two Int32 ids can exceed the Int32 range.
        std::int64_t lo = INT32_MAX, hi = INT32_MIN;
        for (const ObjectRecord& r : records) {
            lo = std::min<std::int64_t>(lo, r.id);
            hi = std::max<std::int64_t>(hi, r.id);
        }
        const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
        // Ties the table's size to the record count, so a few far-apart ids cannot demand a huge
        // allocation. Three records allow 76 cells: ids -70, 1 and 2 span 73 and use the table,
        // while 1, 2 and 1000 span 1000 and are sorted instead.
        if (span <= 4 * records.size() + 64) {
            base_ = lo;
            g_.denseIds.assign(span, kNoRecord);
            for (std::uint32_t i = 0; i < records.size(); ++i) {
                std::uint32_t& cell = g_.denseIds[static_cast<std::size_t>(records[i].id - lo)];
                if (cell != kNoRecord) return Duplicate(cell, i);
                cell = i;
            }
            return StorageStatus::Ok();
        }
        auto& sorted = g_.sortedIds;
        sorted.reserve(records.size());
        for (std::uint32_t i = 0; i < records.size(); ++i) sorted.emplace_back(records[i].id, i);
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 1; i < sorted.size(); ++i) {
            if (sorted[i].first == sorted[i - 1].first) {
                return Duplicate(std::min(sorted[i].second, sorted[i - 1].second),
                                 std::max(sorted[i].second, sorted[i - 1].second));
            }
        }
        return StorageStatus::Ok();
    }

    std::uint32_t Find(std::int32_t id) const {
        if (!g_.denseIds.empty()) {
            const std::int64_t i = std::int64_t{id} - base_;
            return i >= 0 && i < static_cast<std::int64_t>(g_.denseIds.size())
                       ? g_.denseIds[static_cast<std::size_t>(i)]
                       : kNoRecord;
        }
        // Pairs compare by id, then by record index; 0 is the lowest index, so the search cannot
        // step past the wanted id.
        const auto it = std::lower_bound(g_.sortedIds.begin(), g_.sortedIds.end(),
                                         std::pair<std::int32_t, std::uint32_t>(id, 0));
        return it != g_.sortedIds.end() && it->first == id ? it->second : kNoRecord;
    }

private:
    // Callers pass the lower record index first, so the error is placed at the later record and
    // names the earlier one.
    StorageStatus Duplicate(std::uint32_t first, std::uint32_t second) const {
        const ObjectRecord& a = g_.records[first];
        const ObjectRecord& b = g_.records[second];
        return StorageStatus::FailAt(b.offset, "object id " + std::to_string(b.id) +
                                                   " used twice (first at byte " +
                                                   std::to_string(a.offset) + ")");
    }

    Graph& g_;
    std::int64_t base_ = 0;
};

}  // namespace

// Runs once all records are known, since a reference may precede its object. A failure leaves the
// slots before the bad one already converted.
StorageStatus ResolveIds(Graph& g, std::int32_t rootId) {
    IdIndex index(g);
    if (StorageStatus s = index.Build(); !s) return s;
    for (Slot& slot : g.slots) {
        if (slot.tag != SlotTag::Ref) continue;
        const std::uint32_t target = index.Find(static_cast<std::int32_t>(slot.value));
        if (target == kNoRecord) {
            return StorageStatus::FailAt(slot.offset, "reference to object id " +
                                                          std::to_string(slot.value) +
                                                          ", which the stream does not contain");
        }
        // Tag and value must change together: the same number means an object id under Ref but an
        // index into records under Record.
        slot.tag = SlotTag::Record;
        slot.value = target;
    }
    const std::uint32_t root = index.Find(rootId);
    if (root == kNoRecord) {
        // Offset 1 is where the root id sits, right after the header's record type byte.
        return StorageStatus::FailAt(
            1, "the root object id " + std::to_string(rootId) + " is not in the stream");
    }
    if (g.records[root].kind != RecordKind::Class) {
        return StorageStatus::FailAt(g.records[root].offset,
                                     "the root object is not a class record");
    }
    g.root = root;
    return StorageStatus::Ok();
}

void Graph::Reset() {
    // Buffers that a large stream left behind are given back rather than kept forever.
    constexpr std::size_t kKeep = 1u << 14;
    // clear() keeps the capacity, so only the swap with an empty vector releases memory. The limit
    // counts elements, not bytes.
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
    // Dropped whole, and only between streams, because metas refer to cache entries by index
    // during a decode.
    if (metaCache.size() >= kMaxCachedMetas) metaCache.clear();
    root = 0;
}

// Every call empties the same graph, so a reference from an earlier call on this thread loses its
// contents.
Graph& ThreadGraph() {
    thread_local Graph graph;
    graph.Reset();
    return graph;
}

// The result is a view into the caller's name and lives no longer than that text. Cutting at the
// first comma or bracket drops the library part.
std::string_view ListElementName(std::string_view name) {
    if (!name.starts_with(wire::kListPrefix) || !name.ends_with("]]")) return {};
    name.remove_prefix(wire::kListPrefix.size());
    const std::size_t end = name.find_first_of(",]");
    return end == std::string_view::npos ? std::string_view{} : name.substr(0, end);
}

}  // namespace host::nrbf

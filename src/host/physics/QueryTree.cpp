/*
 * Keeps a box tree over the collider shapes current and rebuilds it when it gets poor. Insert,
 * Update and Erase only record a change, finding the item through where_; the cost is paid in
 * Prepare, which queries run first and which picks between nothing, Refit and Rebuild. Refit
 * recomputes boxes from the dirty leaves upward. Rebuild gathers the live and waiting items, lets
 * Split permute order_ into nodes, then lays items_ and shapes_ out in that order, so the two
 * arrays must stay parallel.
 */
#include "host/physics/QueryTree.h"

#include <cassert>
#include <numeric>

namespace host {

namespace {

// Sixteen bins give at most fifteen cuts to price per axis.
constexpr int kBins = 16;
// Larger sets are always split; up to this size a leaf stays if splitting would not be cheaper.
constexpr int32_t kMaxLeaf = 4;
// Past this depth the split falls back to the median, which bounds the depth.
constexpr int kSahDepth = 40;
// Costs of opening a node and of testing an item, for the surface area heuristic.
constexpr float kTraversalCost = 1.0f;
constexpr float kItemCost = 1.5f;

Vector3 Min(Vector3 a, Vector3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vector3 Max(Vector3 a, Vector3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// Exact, unlike Vector3's ==: a box must never lag behind its contents.
bool Same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Starts inside out, so the first Grow takes over the given box unchanged and growing by an empty
// Box changes nothing.
struct Box {
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    void Grow(Vector3 l, Vector3 h) { lo = Min(lo, l), hi = Max(hi, h); }
};

}  // namespace

QueryTree::QueryTree() {
    stack_.resize(64);
    rayStack_.resize(64);
    dirty_.reserve(64);
}

// Half the surface is enough, as areas are only compared or divided by each other: a 1 by 2 by 3
// box gives 2 + 6 + 3 = 11. Clamping makes an inside-out box count as zero.
float QueryTree::HalfArea(Vector3 lo, Vector3 hi) {
    Vector3 d = Max(hi - lo, Vector3::zero());
    return d.x * d.y + d.y * d.z + d.z * d.x;
}

void QueryTree::SetWhere(int32_t slot, int32_t where) {
    if (static_cast<size_t>(slot) >= where_.size())
        where_.resize(static_cast<size_t>(slot) + 1, -1);
    where_[static_cast<size_t>(slot)] = where;
}

void QueryTree::Insert(int32_t slot, const WorldShape& shape) {
    // A slot must be free before it is inserted, or its earlier entry would stay behind with
    // nothing pointing to it.
    assert(slot >= 0 && (static_cast<size_t>(slot) >= where_.size() || where_[slot] == -1));
    Bounds b = shape.bounds();
    waiting_.push_back({slot, b.min(), b.max(), shape});
    // Waiting positions are stored as -2 minus the index, so index 0 becomes -2 and index 3
    // becomes -5, leaving -1 to mean absent.
    SetWhere(slot, -2 - static_cast<int32_t>(waiting_.size() - 1));
    ++live_;
}

void QueryTree::Update(int32_t slot, const WorldShape& shape) {
    int32_t w = where_[static_cast<size_t>(slot)];
    Bounds b = shape.bounds();
    if (w >= 0) {
        Item& it = items_[static_cast<size_t>(w)];
        it.lo = b.min();
        it.hi = b.max();
        shapes_[static_cast<size_t>(w)] = shape;
        // A leaf may be listed more than once; when leaves are refitted singly, the repeat finds
        // its box unchanged and stops at once.
        dirty_.push_back(it.leaf);
    } else if (w <= -2) {
        Waiting& item = waiting_[static_cast<size_t>(-2 - w)];
        item.lo = b.min();
        item.hi = b.max();
        item.shape = shape;
    }
}

void QueryTree::Erase(int32_t slot) {
    int32_t w = where_[static_cast<size_t>(slot)];
    if (w == -1) return;
    if (w >= 0) {
        // The item keeps its place and its box, so the boxes above do not shrink until a rebuild;
        // queries skip it by its slot of -1.
        items_[static_cast<size_t>(w)].slot = -1;
        ++erased_;
    } else {
        size_t index = static_cast<size_t>(-2 - w);
        // The last waiting item fills the hole and its where_ entry follows. Erasing index 1 of 4
        // moves index 3 there and records -3.
        if (index + 1 != waiting_.size()) {
            waiting_[index] = waiting_.back();
            where_[static_cast<size_t>(waiting_[index].slot)] = w;
        }
        waiting_.pop_back();
    }
    where_[static_cast<size_t>(slot)] = -1;
    --live_;
}

// With 640 live items, a rebuild comes once more than 14 wait or more than 168 are erased.
// Otherwise a refit runs, and a rebuild still follows if the summed area passes one and a half
// times its value at build, plus one.
void QueryTree::Prepare() {
    // Waiting items cost every query a box test each; erased ones still take room.
    if (waiting_.size() > 4 + live_ / 64 || erased_ > 8 + live_ / 4) {
        Rebuild();
        return;
    }
    if (dirty_.empty()) return;
    Refit();
    // Refitted boxes of items that moved far stretch their ancestors.
    if (area_ > 1.5 * builtArea_ + 1.0) Rebuild();
}

// --- refit -------------------------------------------------------------------------------

bool QueryTree::Recompute(int32_t index) {
    // Reads only the node's direct children or its own items, so children must be recomputed
    // before their parent.
    Node& n = nodes_[static_cast<size_t>(index)];
    Box box;
    if (n.count == 0) {
        for (int32_t c = n.first; c <= n.first + 1; ++c)
            box.Grow(nodes_[static_cast<size_t>(c)].lo, nodes_[static_cast<size_t>(c)].hi);
    } else {
        for (int32_t i = n.first; i < n.first + n.count; ++i)
            box.Grow(items_[static_cast<size_t>(i)].lo, items_[static_cast<size_t>(i)].hi);
    }
    if (Same(box.lo, n.lo) && Same(box.hi, n.hi)) return false;
    // Keeps the running total in step by adding only the difference.
    area_ += static_cast<double>(HalfArea(box.lo, box.hi)) - HalfArea(n.lo, n.hi);
    n.lo = box.lo;
    n.hi = box.hi;
    return true;
}

void QueryTree::Refit() {
    // With 100 nodes, 13 dirty entries (104 > 100) take the full pass, while 12 are walked up one
    // by one.
    if (dirty_.size() * 8 > nodes_.size()) {
        // Many moved: one bottom-up pass (children always follow their parent).
        for (size_t i = nodes_.size(); i-- > 0;)
            if (i != 1) Recompute(static_cast<int32_t>(i));
        area_ = 0.0;  // summed afresh, free of the drift of many small updates
        for (const Node& n : nodes_) area_ += HalfArea(n.lo, n.hi);
    } else {
        // Each climb ends at the first node whose box stays the same, since nothing above it can
        // change on its account.
        for (int32_t leaf : dirty_)
            for (int32_t n = leaf; n >= 0 && Recompute(n);) n = parent_[static_cast<size_t>(n)];
    }
    dirty_.clear();
}

// --- build -------------------------------------------------------------------------------

void QueryTree::Rebuild() {
    // The items are copied out first because they are written back in a different order below.
    oldItems_.clear();
    oldShapes_.clear();
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].slot >= 0) {
            oldItems_.push_back(items_[i]);
            oldShapes_.push_back(shapes_[i]);
        }
    for (const Waiting& w : waiting_) {
        oldItems_.push_back({w.lo, w.slot, w.hi, -1});
        oldShapes_.push_back(w.shape);
    }
    waiting_.clear();
    // The copied boxes already include every pending move, and the listed leaf numbers belong to
    // the old nodes.
    dirty_.clear();
    erased_ = 0;
    nodes_.clear();
    parent_.clear();
    items_.clear();
    shapes_.clear();
    area_ = builtArea_ = 0.0;
    const int32_t count = static_cast<int32_t>(oldItems_.size());
    // With no items the node list stays empty, which queries test before touching the root.
    if (count == 0) return;

    order_.resize(oldItems_.size());
    std::iota(order_.begin(), order_.end(), 0);
    centroid_.resize(oldItems_.size());
    for (size_t i = 0; i < oldItems_.size(); ++i)
        centroid_[i] = (oldItems_[i].lo + oldItems_[i].hi) * 0.5f;
    nodes_.push_back({});
    nodes_.push_back({});  // the unused one (see nodes_)
    parent_.push_back(-1);
    parent_.push_back(-1);
    // The depth sizes the walk stacks, which queries index without a bounds check.
    int depth = Split(0, 0, count, 0);
    // A walk keeps at most one pending node per level, plus the one being opened.
    if (stack_.size() < static_cast<size_t>(depth) + 2) {
        stack_.resize(static_cast<size_t>(depth) + 2);
        rayStack_.resize(static_cast<size_t>(depth) + 2);
    }

    for (int32_t k = 0; k < count; ++k) {
        items_.push_back(oldItems_[static_cast<size_t>(order_[static_cast<size_t>(k)])]);
        shapes_.push_back(oldShapes_[static_cast<size_t>(order_[static_cast<size_t>(k)])]);
        // Replaces the old tree position or waiting code, so where_ is right again for every live
        // slot.
        SetWhere(items_.back().slot, k);
    }
    for (size_t n = 0; n < nodes_.size(); ++n) {
        for (int32_t i = nodes_[n].first; i < nodes_[n].first + nodes_[n].count; ++i)
            items_[static_cast<size_t>(i)].leaf = static_cast<int32_t>(n);
        area_ += HalfArea(nodes_[n].lo, nodes_[n].hi);
    }
    builtArea_ = area_;
}

// Makes `node` cover order_[begin, end): a leaf, or two children split by the
// surface area heuristic over binned centroids. Returns the depth reached below it.
int QueryTree::Split(int32_t node, int32_t begin, int32_t end, int depth) {
    Box box, cbox;
    for (int32_t k = begin; k < end; ++k) {
        const Item& it = oldItems_[static_cast<size_t>(order_[static_cast<size_t>(k)])];
        box.Grow(it.lo, it.hi);
        Vector3 c = centroid_[static_cast<size_t>(order_[static_cast<size_t>(k)])];
        cbox.Grow(c, c);
    }
    const int32_t count = end - begin;
    // Written as a leaf first; it stays one unless the end of this function turns it into an inner
    // node.
    nodes_[static_cast<size_t>(node)] = {box.lo, begin, box.hi, count};
    if (count == 1) return depth;

    // Best binned split over the three axes.
    float bestCost = 3.4e38f;
    int bestAxis = -1, bestBin = 0;
    // The floor avoids dividing by zero when all boxes are points or lie on one line.
    const float parentArea = std::max(HalfArea(box.lo, box.hi), 1e-12f);
    for (int axis = 0; axis < 3 && depth < kSahDepth; ++axis) {
        float lo = cbox.lo[axis], extent = cbox.hi[axis] - lo;
        // An axis on which all centroids agree cannot separate them, and would divide by zero
        // below.
        if (!(extent > 0.0f)) continue;
        Box bins[kBins];
        int32_t counts[kBins] = {};
        float scale = kBins / extent;
        for (int32_t k = begin; k < end; ++k) {
            size_t i = static_cast<size_t>(order_[static_cast<size_t>(k)]);
            // The highest centroid lands one past the end: with centroids from 0 to 8 the scale is
            // 2, so 8 gives 16 and is clamped to 15.
            int b = std::min(kBins - 1, static_cast<int>((centroid_[i][axis] - lo) * scale));
            bins[b].Grow(oldItems_[i].lo, oldItems_[i].hi);
            ++counts[b];
        }
        float rightArea[kBins];
        int32_t rightCount[kBins];
        Box acc;
        int32_t n = 0;
        // Sweeping from the right stores the area and count beyond each cut, so the left sweep can
        // price every cut in one pass.
        for (int b = kBins - 1; b > 0; --b) {
            acc.Grow(bins[b].lo, bins[b].hi);
            n += counts[b];
            rightArea[b] = n ? HalfArea(acc.lo, acc.hi) : 0.0f;
            rightCount[b] = n;
        }
        acc = Box{};
        n = 0;
        for (int b = 0; b < kBins - 1; ++b) {
            acc.Grow(bins[b].lo, bins[b].hi);
            n += counts[b];
            // A cut with an empty side would not divide the items.
            if (n == 0 || rightCount[b + 1] == 0) continue;
            float cost = HalfArea(acc.lo, acc.hi) * n + rightArea[b + 1] * rightCount[b + 1];
            if (cost < bestCost) bestCost = cost, bestAxis = axis, bestBin = b;
        }
    }

    int32_t mid = begin;
    if (bestAxis >= 0) {
        float splitCost = kTraversalCost + kItemCost * bestCost / parentArea;
        // Two items cost 3.0 as a leaf. If each box has a quarter of the parent's area, splitting
        // costs 1 + 1.5 * 0.5 = 1.75 and wins.
        if (count <= kMaxLeaf && kItemCost * count <= splitCost) return depth;
        float lo = cbox.lo[bestAxis], scale = kBins / (cbox.hi[bestAxis] - lo);
        // Must use the same bin formula as the counting above, or items could fall on another side
        // than the one priced.
        auto left = [&](int32_t i) {
            float c = centroid_[static_cast<size_t>(i)][bestAxis];
            return std::min(kBins - 1, static_cast<int>((c - lo) * scale)) <= bestBin;
        };
        mid = static_cast<int32_t>(
            std::partition(order_.begin() + begin, order_.begin() + end, left) - order_.begin());
    }
    if (mid == begin || mid == end) {
        // All centroids in one place (or too deep): halve along the widest axis.
        if (count <= kMaxLeaf) return depth;
        Vector3 e = cbox.hi - cbox.lo;
        int axis = e.x >= e.y && e.x >= e.z ? 0 : (e.y >= e.z ? 1 : 2);
        // More than four items remain here, so both halves are non-empty even when all centroids
        // are equal.
        mid = begin + count / 2;
        std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end,
                         [&](int32_t a, int32_t b) {
                             return centroid_[static_cast<size_t>(a)][axis] <
                                    centroid_[static_cast<size_t>(b)][axis];
                         });
    }

    // Children are appended as a pair after their parent, which the bottom-up refit relies on.
    // Nodes are reached by index because growing the array may move them.
    int32_t child = static_cast<int32_t>(nodes_.size());
    nodes_.push_back({});
    nodes_.push_back({});
    parent_.push_back(node);
    parent_.push_back(node);
    nodes_[static_cast<size_t>(node)].first = child;
    nodes_[static_cast<size_t>(node)].count = 0;
    int a = Split(child, begin, mid, depth + 1);
    int b = Split(child + 1, mid, end, depth + 1);
    return std::max(a, b);
}

}  // namespace host

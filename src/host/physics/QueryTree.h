#pragma once
// A flat bounding-volume hierarchy over the colliders' world boxes, for ray casts
// and box look-ups. A tree that allocates each node on its own misses the cache at
// almost every step of a query; here nodes, item boxes and the exact shapes lie in
// arrays in tree order.
//
// Items are named by the physics world's slot numbers. A moved item is refitted
// in place (its leaf and the boxes above it, at the next query); new items wait in
// a short list that queries scan until the next rebuild; removed ones are skipped.
// The tree is rebuilt when the waiting list grows, many items were removed, or
// refitting has loosened it too much. Nothing is allocated once the arrays have grown.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "host/math/Vector.h"
#include "host/physics/Bounds.h"
#include "host/physics/WorldShape.h"

namespace host {
// Hands out memory that starts on a cache line, so that a node pair or a shape
// never straddles two. Takes it from the ordinary operator new (allocation counts
// in the benchmarks see it) and keeps the original address just before the block.
template <class T>
struct LineAllocator {
    using value_type = T;
    static constexpr size_t kLine = 64;
    LineAllocator() = default;
    template <class U>
    LineAllocator(const LineAllocator<U>&) {}
    T* allocate(size_t n) {
        char* raw = static_cast<char*>(::operator new(n * sizeof(T) + kLine + sizeof(void*)));
        auto at = (reinterpret_cast<uintptr_t>(raw) + sizeof(void*) + kLine - 1) & ~(kLine - 1);
        reinterpret_cast<void**>(at)[-1] = raw;
        return reinterpret_cast<T*>(at);
    }
    void deallocate(T* p, size_t) { ::operator delete(reinterpret_cast<void**>(p)[-1]); }
    template <class U>
    bool operator==(const LineAllocator<U>&) const {
        return true;
    }
};

class QueryTree {
public:
    QueryTree();

    void Insert(int32_t slot, const WorldShape& shape);
    /// The item's shape changed (moved, resized).
    void Update(int32_t slot, const WorldShape& shape);
    void Erase(int32_t slot);
    /// Refits and, when worthwhile, rebuilds; the queries call it themselves.
    void Prepare();

    size_t size() const { return live_; }
    /// Items waiting for the next rebuild (exposed for tests).
    size_t waiting() const { return waiting_.size(); }

    /// Calls `fn(slot, shape)` for every item whose box touches `region`.
    template <class Fn>
    void Overlapping(const Bounds& region, Fn&& fn);

    /// Walks the items whose boxes the ray (origin, unit dir) meets within `length`,
    /// nearest box first. `fn(slot, shape, limit)` returns the new limit, so boxes
    /// beyond the nearest hit so far are never opened.
    template <class Fn>
    void AlongRay(Vector3 origin, Vector3 dir, float length, Fn&& fn);

private:
    static_assert(sizeof(WorldShape) == 64, "a shape fills one cache line");
    // An inner node's children lie side by side at `first` and `first + 1`; a leaf
    // (count > 0) holds the items [first, first + count).
    struct alignas(32) Node {
        Vector3 lo;
        int32_t first;
        Vector3 hi;
        int32_t count;
    };
    struct Item {
        Vector3 lo;
        int32_t slot;  // -1 once erased
        Vector3 hi;
        int32_t leaf;
    };
    struct Waiting {
        int32_t slot;
        Vector3 lo, hi;
        WorldShape shape;
    };
    struct Ray {
        Vector3 origin, inv;
        static float Min(float a, float b) { return a < b ? a : b; }
        static float Max(float a, float b) { return a > b ? a : b; }
        // Entry distance into the box within [0, length], or -1 when it is missed.
        float Enter(const Vector3& lo, const Vector3& hi, float length) const {
            float ax = (lo.x - origin.x) * inv.x, bx = (hi.x - origin.x) * inv.x;
            float ay = (lo.y - origin.y) * inv.y, by = (hi.y - origin.y) * inv.y;
            float az = (lo.z - origin.z) * inv.z, bz = (hi.z - origin.z) * inv.z;
            float t0 = Max(Max(Min(ax, bx), Min(ay, by)), Max(Min(az, bz), 0.0f));
            float t1 = Min(Min(Max(ax, bx), Max(ay, by)), Min(Max(az, bz), length));
            return t0 <= t1 ? t0 : -1.0f;
        }
    };
    struct Pending {
        int32_t node;
        float t;
    };

    static bool Touches(Vector3 lo, Vector3 hi, Vector3 qlo, Vector3 qhi) {
        return lo.x <= qhi.x && qlo.x <= hi.x && lo.y <= qhi.y && qlo.y <= hi.y && lo.z <= qhi.z &&
               qlo.z <= hi.z;
    }
    static float HalfArea(Vector3 lo, Vector3 hi);
    // Starts loading what opening the node reads: its children's boxes or its items.
    void Prefetch(int32_t node) const {
        const Node& n = nodes_[static_cast<size_t>(node)];
        if (n.count == 0) {
            __builtin_prefetch(&nodes_[static_cast<size_t>(n.first)]);
        } else {
            __builtin_prefetch(&items_[static_cast<size_t>(n.first)]);
            __builtin_prefetch(&shapes_[static_cast<size_t>(n.first)]);
        }
    }

    void Rebuild();
    int Split(int32_t node, int32_t begin, int32_t end, int depth);
    void Refit();
    void RefitLeaf(int32_t leaf);
    bool Recompute(int32_t node);  // true when the node's box changed
    void SetWhere(int32_t slot, int32_t where);

    // Node 0 is the root and node 1 is left unused, so that every pair of children
    // starts on a cache line.
    std::vector<Node, LineAllocator<Node>> nodes_;
    std::vector<int32_t> parent_;                                // per node; -1 for the root
    std::vector<Item> items_;                                    // in tree order
    std::vector<WorldShape, LineAllocator<WorldShape>> shapes_;  // parallel to items_
    std::vector<Waiting> waiting_;
    std::vector<int32_t> where_;  // slot -> item index, or -2 - waiting index, or -1
    std::vector<int32_t> dirty_;  // leaves to refit
    std::vector<int32_t> stack_;
    std::vector<Pending> rayStack_;
    // Rebuild scratch.
    std::vector<int32_t> order_;
    std::vector<Vector3> centroid_;
    std::vector<Item> oldItems_;
    std::vector<WorldShape> oldShapes_;

    size_t live_ = 0;
    size_t erased_ = 0;  // erased items still in the tree
    double area_ = 0.0, builtArea_ = 0.0;
    bool structureChanged_ = false;
};

template <class Fn>
void QueryTree::Overlapping(const Bounds& region, Fn&& fn) {
    Prepare();
    const Vector3 qlo = region.min(), qhi = region.max();
    for (const Waiting& w : waiting_)
        if (Touches(w.lo, w.hi, qlo, qhi)) fn(w.slot, w.shape);
    if (nodes_.empty()) return;
    int32_t* stack = stack_.data();
    int top = 0;
    if (Touches(nodes_[0].lo, nodes_[0].hi, qlo, qhi)) stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[static_cast<size_t>(stack[--top])];
        if (n.count == 0) {
            for (int32_t c = n.first; c <= n.first + 1; ++c) {
                const Node& child = nodes_[static_cast<size_t>(c)];
                if (Touches(child.lo, child.hi, qlo, qhi)) stack[top++] = c;
            }
            continue;
        }
        for (int32_t i = n.first; i < n.first + n.count; ++i) {
            const Item& it = items_[static_cast<size_t>(i)];
            if (it.slot >= 0 && Touches(it.lo, it.hi, qlo, qhi))
                fn(it.slot, shapes_[static_cast<size_t>(i)]);
        }
    }
}

template <class Fn>
void QueryTree::AlongRay(Vector3 origin, Vector3 dir, float length, Fn&& fn) {
    Prepare();
    Ray ray{origin, {}};
    // A huge factor rather than infinity keeps 0 * inv out of NaN.
    for (int i = 0; i < 3; ++i) ray.inv[i] = dir[i] == 0.0f ? 1e30f : 1.0f / dir[i];
    for (const Waiting& w : waiting_)
        if (ray.Enter(w.lo, w.hi, length) >= 0.0f) length = fn(w.slot, w.shape, length);
    if (nodes_.empty()) return;
    const Node* nodes = nodes_.data();
    const Item* items = items_.data();
    const WorldShape* shapes = shapes_.data();
    Pending* stack = rayStack_.data();
    int top = 0;
    float t = ray.Enter(nodes[0].lo, nodes[0].hi, length);
    if (t >= 0.0f) stack[top++] = {0, t};
    while (top > 0) {
        Pending p = stack[--top];
        if (p.t > length) continue;
        const Node& n = nodes[p.node];
        if (n.count == 0) {
            const Node& a = nodes[n.first];
            const Node& b = nodes[n.first + 1];
            float ta = ray.Enter(a.lo, a.hi, length), tb = ray.Enter(b.lo, b.hi, length);
            int32_t ia = n.first, ib = n.first + 1;
            if (tb < ta) std::swap(ta, tb), std::swap(ia, ib);  // a miss (-1) sorts first
            // Farther child first on the stack, so the nearer one is opened next. What
            // they lead to is asked for now, as each level is a wait on memory otherwise.
            if (ta >= 0.0f) {
                Prefetch(ib);
                Prefetch(ia);
                stack[top++] = {ib, tb};
                stack[top++] = {ia, ta};
            } else if (tb >= 0.0f) {
                Prefetch(ib);
                stack[top++] = {ib, tb};
            }
            continue;
        }
        for (int32_t i = n.first; i < n.first + n.count; ++i) {
            const Item& it = items[i];
            if (it.slot < 0) continue;
            if (n.count > 1 && ray.Enter(it.lo, it.hi, length) < 0.0f) continue;
            length = fn(it.slot, shapes[i], length);
        }
    }
}

}  // namespace host

#pragma once
// A collider's shape placed in the world: the exact geometry that ray casts,
// overlap tests and trigger contacts are computed on.
#include <cstdint>

#include "host/math/Vector.h"
#include "host/physics/Bounds.h"

namespace host {

enum class ColliderKind : int32_t { Box = 0, Sphere = 1, Capsule = 2 };

struct WorldShape {
    ColliderKind kind = ColliderKind::Box;
    /// Box and sphere: the centre. Capsule: the middle of its inner segment.
    Vector3 center{};
    /// Box: its unit axes in world space. Capsule: axis[0] is the unit direction
    /// of the inner segment.
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    /// Box: half extents along axis[0..2]. Sphere: x is the radius. Capsule: x is
    /// the radius, y half the length of the inner segment (between the caps' centres).
    Vector3 half{};

    Bounds bounds() const;
    float radius() const { return half.x; }
    /// Capsule: the ends of the inner segment.
    Vector3 segmentA() const { return center - axis[0] * half.y; }
    Vector3 segmentB() const { return center + axis[0] * half.y; }
};

namespace shapes {

/// Distance along the ray (origin, unit direction) to the first surface point,
/// up to `maxDistance`. False when the ray misses, or starts inside the shape
/// (a shape is never hit from the inside). `normal` is the outward surface normal.
bool Raycast(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDistance, float& distance,
             Vector3& normal);

/// True when the two shapes touch or overlap.
bool Overlap(const WorldShape& a, const WorldShape& b);

/// The point of the shape nearest to `p` (p itself when inside).
Vector3 ClosestPoint(const WorldShape& s, Vector3 p);

/// True when a sphere of `radius` around `p` touches the shape.
bool OverlapSphere(const WorldShape& s, Vector3 p, float radius);

/// How far, and in which direction, the capsule must move to stop overlapping
/// the shape. False when they do not overlap.
bool Depenetrate(const WorldShape& capsule, const WorldShape& other, Vector3& push);

}  // namespace shapes
}  // namespace host

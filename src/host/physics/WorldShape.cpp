/*
 * Answers geometric queries on boxes, spheres and capsules already placed in the world: ray hits,
 * overlaps, nearest points and the push that frees a capsule. The functions in shapes pick a
 * helper by the shape's kind and keep no state between calls. Spheres and capsules are handled as
 * a point or a segment thickened by a radius, so their tests come down to a distance compared with
 * that radius. Box tests first move points into the box's own axes, where each axis can be treated
 * separately; this needs the axes to be unit length and perpendicular.
 */
#include "host/physics/WorldShape.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Compared with squared lengths as well as with direction components, so the scale differs by use:
// as a squared length it means a segment shorter than 0.0001.
constexpr float kParallel = 1e-8f;

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// A dot product with a unit axis is the signed distance along it, so the result can be compared
// directly with half. ToWorld is the inverse.
Vector3 ToLocal(const WorldShape& box, Vector3 p) {
    Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]),
            Vector3::Dot(d, box.axis[2])};
}

Vector3 ToWorld(const WorldShape& box, Vector3 l) {
    return box.center + box.axis[0] * l.x + box.axis[1] * l.y + box.axis[2] * l.z;
}

// Clamping each local coordinate on its own gives the nearest point because the box's axes are
// perpendicular. With half extents of 1, local (3, 0.5, -2) becomes (1, 0.5, -1); a point inside
// is left where it is, apart from rounding.
Vector3 ClosestOnBox(const WorldShape& box, Vector3 p) {
    Vector3 l = ToLocal(box, p);
    for (int i = 0; i < 3; ++i) l[i] = Clamp(l[i], -box.half[i], box.half[i]);
    return ToWorld(box, l);
}

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // A segment this short counts as its first end, which also avoids dividing by a length near
    // zero.
    if (len2 < kParallel) return a;
    return a + ab * Clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// Closest points of segments p1q1 and p2q2 (Ericson, Real-Time Collision Detection 5.1.9).
float SegmentSegmentSq(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    if (a <= kParallel && e <= kParallel) {
        s = t = 0;
    } else if (a <= kParallel) {
        t = Clamp(f / e, 0, 1);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= kParallel) {
            s = Clamp(-c / a, 0, 1);
        } else {
            float b = Vector3::Dot(d1, d2), denom = a * e - b * b;
            // Nearest point on the first segment to the endless line through the second. Parallel
            // segments have no single answer, so s = 0 is taken and t follows from it.
            s = denom > kParallel ? Clamp((b * f - c * e) / denom, 0, 1) : 0.0f;
            t = (b * s + f) / e;
            // When t falls off the second segment it is pinned to that end, and s must then be
            // found again for the pinned point. For (0,0,0)-(4,0,0) and (1,1,0)-(1,3,0), s is 0.25
            // and t is -0.5; t becomes 0, s is recomputed as 4/16 = 0.25, and the squared distance
            // is 1.
            if (t < 0) {
                t = 0;
                s = Clamp(-c / a, 0, 1);
            } else if (t > 1) {
                t = 1;
                s = Clamp((b - c) / a, 0, 1);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return (c1 - c2).sqrMagnitude();
}

// Entry parameter of the line a + (b - a) t, t in [0, 1], into the box; false when
// the segment misses it. A segment that starts inside enters at 0.
bool SegmentEntersBox(const WorldShape& box, Vector3 a, Vector3 b, float& tEnter) {
    // The direction is not normalised, so the parameters below are fractions of the segment, the
    // same in local and world space.
    Vector3 o = ToLocal(box, a), d = ToLocal(box, b) - o;
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: the segment is either outside them for its whole length
        // or not limited by them, and dividing by d[i] would be meaningless.
        if (std::fabs(d[i]) < kParallel) {
            if (std::fabs(o[i]) > box.half[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float ta = (-box.half[i] - o[i]) * inv, tb = (box.half[i] - o[i]) * inv;
        if (ta > tb) std::swap(ta, tb);
        // The segment is inside the box only where it is between all three pairs of faces, so the
        // three intervals are intersected; an empty result is a miss.
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    tEnter = t0;
    return true;
}

// Squared distance between a segment and a box, with the closest points. The
// distance to a convex set is convex along the segment, so a golden-section
// search finds its minimum.
float SegmentBoxSq(const WorldShape& box, Vector3 a, Vector3 b, Vector3& onSeg, Vector3& onBox) {
    float t = 0;
    // Contact is settled first: the search below is then needed only for segments that stay
    // outside, and a touching pair reports exactly 0, which Depenetrate relies on.
    if (SegmentEntersBox(box, a, b, t)) {
        onSeg = onBox = a + (b - a) * t;
        return 0.0f;
    }
    auto f = [&](float s) {
        Vector3 p = a + (b - a) * s;
        return (p - ClosestOnBox(box, p)).sqrMagnitude();
    };
    // The golden ratio's square equals one minus itself, so after each cut one of the two inner
    // points lands where the next step needs it and only one new distance is computed.
    constexpr float kRatio = 0.618034f;
    float lo = 0, hi = 1;
    float x1 = hi - kRatio * (hi - lo), x2 = lo + kRatio * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    // Each step keeps 0.618 of the interval; after 28 steps about 1.4 millionths of the segment is
    // left.
    for (int i = 0; i < 28; ++i) {
        // The minimum cannot lie beyond the worse of the two inner points, so the part past it is
        // dropped.
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kRatio * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kRatio * (hi - lo);
            f2 = f(x2);
        }
    }
    float best = 0.5f * (lo + hi);
    // The ends are not reached by the search's inner points.
    float fb = f(best), f0 = f(0), fe = f(1);
    if (f0 < fb) best = 0, fb = f0;
    if (fe < fb) best = 1, fb = fe;
    onSeg = a + (b - a) * best;
    onBox = ClosestOnBox(box, onSeg);
    return fb;
}

// Separating-axis test of two oriented boxes (Ericson 4.4.1).
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
            // The small addition matters when edges of the two boxes are parallel: their cross
            // product is then almost zero, and rounding alone could otherwise look like a gap.
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    Vector3 d = b.center - a.center;
    float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]),
                  Vector3::Dot(d, a.axis[2])};
    const Vector3& ea = a.half;
    const Vector3& eb = b.half;
    // The face directions of a. The boxes are apart if the centres are farther apart along an axis
    // than both reaches together: aligned boxes with half extents of 1 and centres 3 apart give 3
    // > 1 + 1. Touching boxes count as overlapping, since the comparison is strict.
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + eb[j]) return false;
    }
    // The nine cross products of an edge of a with an edge of b, which catch boxes separated edge
    // to edge. They are not normalised; both sides of the comparison scale alike, so the outcome
    // is the same.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            float dist = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

// Solves |m + d t| = r for a unit d and takes the smaller root. A ray from (-3,0,0) along +x at a
// unit sphere at the origin has b = -3, cc = 8 and disc = 1, so it hits at 3 - 1 = 2 with normal
// (-1,0,0).
bool RaySphere(Vector3 c, float r, Vector3 o, Vector3 d, float maxDist, float& t, Vector3& n) {
    Vector3 m = o - c;
    float b = Vector3::Dot(m, d), cc = m.sqrMagnitude() - r * r;
    if (cc <= 0.0f || b > 0.0f) return false;  // inside, or pointing away
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    float hit = -b - std::sqrt(disc);
    if (hit > maxDist) return false;
    t = std::max(hit, 0.0f);
    n = (o + d * t - c) / r;
    return true;
}

bool RayBox(const WorldShape& box, Vector3 o, Vector3 d, float maxDist, float& t, Vector3& n) {
    Vector3 lo = ToLocal(box, o);
    // A direction is only rotated into the box's axes; ToLocal would also subtract the centre.
    Vector3 ld = {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]),
                  Vector3::Dot(d, box.axis[2])};
    // Strict comparisons, so a ray starting exactly on a face is not treated as inside and goes on
    // to the tests below.
    if (std::fabs(lo.x) < box.half.x && std::fabs(lo.y) < box.half.y &&
        std::fabs(lo.z) < box.half.z)
        return false;
    float tmin = 0, tmax = maxDist;
    int axis = -1;
    float sign = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(ld[i]) < kParallel) {
            if (std::fabs(lo[i]) > box.half[i]) return false;
            continue;
        }
        float inv = 1.0f / ld[i];
        float t1 = (-box.half[i] - lo[i]) * inv, t2 = (box.half[i] - lo[i]) * inv;
        float s = -1;
        // Moving along the positive axis enters through the negative face, hence the sign of -1;
        // moving the other way swaps the two distances and the face.
        if (t1 > t2) std::swap(t1, t2), s = 1;
        // The latest entry decides the face that is hit. Equality is accepted so that an entry at
        // distance 0 still sets the axis.
        if (t1 >= tmin) tmin = t1, axis = i, sign = s;
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0) {  // starts on the surface: the face it sits on
        axis = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(lo[i]) - box.half[i] > std::fabs(lo[axis]) - box.half[axis]) axis = i;
        sign = lo[axis] < 0 ? -1.0f : 1.0f;
    }
    t = tmin;
    n = box.axis[axis] * sign;
    return true;
}

// Tests the curved side and the two cap spheres and keeps the nearest hit. The half of a cap
// sphere that lies within the capsule needs no special case, as the ray crosses the outer surface
// before reaching it.
bool RayCapsule(const WorldShape& cap, Vector3 o, Vector3 d, float maxDist, float& t, Vector3& n) {
    Vector3 a = cap.segmentA(), b = cap.segmentB(), u = cap.axis[0];
    float r = cap.radius();
    if ((o - ClosestOnSegment(o, a, b)).sqrMagnitude() <= r * r) return false;
    bool found = false;
    float best = maxDist;
    Vector3 m = o - a;
    // Without their parts along the capsule's direction, ray and side become a line and a circle,
    // solved as a quadratic in the distance.
    Vector3 dp = d - u * Vector3::Dot(d, u), mp = m - u * Vector3::Dot(m, u);
    float qa = dp.sqrMagnitude(), qb = Vector3::Dot(mp, dp), qc = mp.sqrMagnitude() - r * r;
    // A ray parallel to the capsule can only enter through a cap.
    if (qa > kParallel) {
        float disc = qb * qb - qa * qc;
        if (disc >= 0) {
            float hit = (-qb - std::sqrt(disc)) / qa;
            // Position of the hit along the inner segment, measured from end a. Outside 0 to 2 *
            // half.y the cylinder hit is beyond the side and belongs to a cap or to nothing.
            float s = Vector3::Dot(m + d * hit, u);
            if (hit >= 0 && hit <= best && s >= 0 && s <= 2.0f * cap.half.y) {
                best = hit;
                n = (mp + dp * hit) / r;
                found = true;
            }
        }
    }
    float hs;
    Vector3 hn;
    for (Vector3 c : {a, b})
        if (RaySphere(c, r, o, d, best, hs, hn) && (!found || hs < best)) {
            best = hs;
            n = hn;
            found = true;
        }
    if (found) t = best;
    return found;
}

// Squared distances are compared, which saves the square root, and equality counts as touching. A
// centre inside a box is its own nearest point, so it always overlaps.
bool SphereOverlaps(const WorldShape& s, Vector3 c, float r) {
    switch (s.kind) {
        case ColliderKind::Sphere: {
            float rr = s.radius() + r;
            return (s.center - c).sqrMagnitude() <= rr * rr;
        }
        case ColliderKind::Capsule: {
            float rr = s.radius() + r;
            return (c - ClosestOnSegment(c, s.segmentA(), s.segmentB())).sqrMagnitude() <= rr * rr;
        }
        case ColliderKind::Box: return (c - ClosestOnBox(s, c)).sqrMagnitude() <= r * r;
    }
    return false;
}

bool CapsuleOverlaps(const WorldShape& cap, const WorldShape& other) {
    Vector3 c1, c2;
    float r = cap.radius();
    switch (other.kind) {
        case ColliderKind::Sphere: return SphereOverlaps(cap, other.center, other.radius());
        case ColliderKind::Capsule: {
            float rr = r + other.radius();
            return SegmentSegmentSq(cap.segmentA(), cap.segmentB(), other.segmentA(),
                                    other.segmentB(), c1, c2) <= rr * rr;
        }
        case ColliderKind::Box:
            // Only the capsule has a radius here, so the distance from its inner segment to the
            // box is compared with r alone.
            return SegmentBoxSq(other, cap.segmentA(), cap.segmentB(), c1, c2) <= r * r;
    }
    return false;
}

}  // namespace

Bounds WorldShape::bounds() const {
    switch (kind) {
        case ColliderKind::Sphere: return {center, {half.x, half.x, half.x}};
        case ColliderKind::Capsule: {
            // A capsule reaches as far as its inner segment along each world axis, plus the radius
            // in every direction.
            Vector3 e = axis[0] * half.y;
            return {center,
                    {std::fabs(e.x) + half.x, std::fabs(e.y) + half.x, std::fabs(e.z) + half.x}};
        }
        case ColliderKind::Box: {
            Vector3 ext;
            // Each world axis adds up the box's half extents as projected on it. A box with half
            // extents of 1 turned 45 degrees about z gets 0.707 + 0.707 = 1.414 along x and y.
            for (int i = 0; i < 3; ++i)
                ext[i] = std::fabs(axis[0][i]) * half.x + std::fabs(axis[1][i]) * half.y +
                         std::fabs(axis[2][i]) * half.z;
            return {center, ext};
        }
    }
    return {center, {}};
}

namespace shapes {

// On a miss, distance and normal keep the values the caller had in them.
bool Raycast(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDistance, float& distance,
             Vector3& normal) {
    switch (s.kind) {
        case ColliderKind::Sphere:
            return RaySphere(s.center, s.radius(), origin, dir, maxDistance, distance, normal);
        case ColliderKind::Box: return RayBox(s, origin, dir, maxDistance, distance, normal);
        case ColliderKind::Capsule:
            return RayCapsule(s, origin, dir, maxDistance, distance, normal);
    }
    return false;
}

// The order of the tests matters: past the first two lines neither shape is a sphere, and BoxBox
// is reached only with two boxes.
bool Overlap(const WorldShape& a, const WorldShape& b) {
    if (a.kind == ColliderKind::Sphere) return SphereOverlaps(b, a.center, a.radius());
    if (b.kind == ColliderKind::Sphere) return SphereOverlaps(a, b.center, b.radius());
    if (a.kind == ColliderKind::Capsule) return CapsuleOverlaps(a, b);
    if (b.kind == ColliderKind::Capsule) return CapsuleOverlaps(b, a);
    return BoxBox(a, b);
}

bool OverlapSphere(const WorldShape& s, Vector3 p, float radius) {
    return SphereOverlaps(s, p, radius);
}

Vector3 ClosestPoint(const WorldShape& s, Vector3 p) {
    switch (s.kind) {
        case ColliderKind::Box: return ClosestOnBox(s, p);
        case ColliderKind::Sphere:
        case ColliderKind::Capsule: {
            Vector3 q = s.kind == ColliderKind::Sphere
                            ? s.center
                            : ClosestOnSegment(p, s.segmentA(), s.segmentB());
            Vector3 d = p - q;
            float len = d.magnitude();
            // Points outside are pulled back to the surface along the line to q: for a unit sphere
            // at the origin, (3,0,0) gives (1,0,0).
            return len <= s.radius() ? p : q + d * (s.radius() / len);
        }
    }
    return p;
}

bool Depenetrate(const WorldShape& capsule, const WorldShape& other, Vector3& push) {
    Vector3 a = capsule.segmentA(), b = capsule.segmentB();
    float r = capsule.radius();
    Vector3 onSelf, onOther;
    // Distance between the two nearest inner points at which the surfaces just touch: r plus the
    // other shape's radius, or r alone for a box.
    float reach = r;
    switch (other.kind) {
        case ColliderKind::Sphere:
            onOther = other.center;
            onSelf = ClosestOnSegment(onOther, a, b);
            reach += other.radius();
            break;
        case ColliderKind::Capsule:
            SegmentSegmentSq(a, b, other.segmentA(), other.segmentB(), onSelf, onOther);
            reach += other.radius();
            break;
        case ColliderKind::Box: {
            if (SegmentBoxSq(other, a, b, onSelf, onOther) > 0.0f) break;
            // The inner segment is inside the box: leave through the nearest face.
            Vector3 l = ToLocal(other, onSelf);
            int axis = 0;
            for (int i = 1; i < 3; ++i)
                if (other.half[i] - std::fabs(l[i]) < other.half[axis] - std::fabs(l[axis]))
                    axis = i;
            float sign = l[axis] < 0 ? -1.0f : 1.0f;
            // Covers the depth below the face and then the radius, so the capsule's surface clears
            // it too: half 1, local 0.75 and r 0.5 give a push of 0.25 + 0.5 = 0.75.
            push = other.axis[axis] * (sign * (other.half[axis] - std::fabs(l[axis]) + r));
            return true;
        }
    }
    Vector3 d = onSelf - onOther;
    float dist = d.magnitude();
    // Exact contact needs no push, so this returns false where Overlap still reports touching
    // shapes.
    if (dist >= reach) return false;
    // When the inner points coincide there is no direction to take from them, so the capsule is
    // sent upwards.
    Vector3 dirOut = dist > 1e-6f ? d / dist : Vector3::up();
    push = dirOut * (reach - dist);
    return true;
}

}  // namespace shapes
}  // namespace host

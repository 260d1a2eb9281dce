#pragma once
// Flat-shaded triangles for collider shapes in world space: every triangle carries
// its own outward face normal, so the lighting shows each facet.
#include <vector>

#include "host/math/Color.h"
#include "host/math/Vector.h"
#include "host/physics/WorldShape.h"

namespace host::desktop {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Color color;
};

/// Rings and segments of round shapes: enough to read as round from a few metres.
inline constexpr int kRoundSegments = 16;
inline constexpr int kRoundRings = 8;

/// Appends the triangles (three vertices each) of the shape to `out`. Reuses the
/// vector's capacity: a steady scene appends without allocating.
void AppendShape(const WorldShape& shape, Color color, std::vector<MeshVertex>& out);

}  // namespace host::desktop

#pragma once
// Matrices for drawing the engine's left-handed world (+X right, +Y up, +Z forward)
// through OpenGL, whose clip space looks down -Z. The view keeps the engine's
// handedness (camera space: x right, y up, z forward); the projection maps z in
// [near, far] onto GL's depth range [-1, 1], so no mirroring is needed anywhere.
#include <array>

#include "host/math/Quaternion.h"
#include "host/math/Vector.h"

namespace host::desktop {

/// Column-major 4x4, as glUniformMatrix4fv takes it without transposing.
struct Mat4 {
    std::array<float, 16> m{};
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    static Mat4 Identity();
    Mat4 operator*(const Mat4& o) const;
    /// (x, y, z, w) of the point (p, 1).
    std::array<float, 4> Apply(Vector3 p) const;
};

/// World to camera space for a camera at `position` turned by `rotation`.
Mat4 ViewMatrix(Vector3 position, Quaternion rotation);
/// Perspective with a vertical field of view in degrees; `aspect` is width / height.
Mat4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);

}  // namespace host::desktop

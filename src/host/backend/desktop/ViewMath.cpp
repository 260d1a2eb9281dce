/*
 * Builds the matrices that take a world point to clip space. They multiply column vectors, so the
 * projection stands left of the view: Perspective(...) * ViewMatrix(...).
 */
#include "host/backend/desktop/ViewMath.h"

#include <algorithm>
#include <cmath>

namespace host::desktop {

Mat4 Mat4::Identity() {
    Mat4 r;
    for (int i = 0; i < 4; ++i) r.at(i, i) = 1.0f;
    return r;
}

// The right-hand factor acts on a point first.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

// Returns clip coordinates as they are; the caller divides by w, after checking it isn't zero or
// negative.
std::array<float, 4> Mat4::Apply(Vector3 p) const {
    std::array<float, 4> out{};
    const float v[4] = {p.x, p.y, p.z, 1.0f};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k) out[row] += at(row, k) * v[k];
    return out;
}

Mat4 ViewMatrix(Vector3 position, Quaternion rotation) {
    // The inverse of a rigid pose: rows are the camera's axes, then the moved origin.
    const Vector3 axes[3] = {rotation * Vector3::right(), rotation * Vector3::up(),
                             rotation * Vector3::forward()};
    Mat4 r = Mat4::Identity();
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) = axes[row].x;
        r.at(row, 1) = axes[row].y;
        r.at(row, 2) = axes[row].z;
        // Moves the camera's own position to the origin, measured along its axes.
        r.at(row, 3) = -Vector3::Dot(axes[row], position);
    }
    return r;
}

Mat4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    // The clamps here and below keep the tangent and the divisions finite for extreme settings.
    const float fov = std::clamp(fovDegrees, 1.0f, 179.0f) * 3.14159265f / 180.0f;
    const float f = 1.0f / std::tan(fov * 0.5f);
    const float n = std::max(nearPlane, 1e-4f);
    const float far = std::max(farPlane, n * 1.001f);
    Mat4 r;
    r.at(0, 0) = f / std::max(aspect, 1e-4f);
    r.at(1, 1) = f;
    // Left-handed: w is +z, and depth runs from -1 at the near plane to 1 at the far one.
    r.at(2, 2) = (far + n) / (far - n);
    // With near 1 and far 3 the row is 2z - 3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
    r.at(2, 3) = -2.0f * far * n / (far - n);
    r.at(3, 2) = 1.0f;
    return r;
}

}  // namespace host::desktop

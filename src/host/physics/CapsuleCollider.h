#pragma once
// A capsule collider: a cylinder with hemispherical caps along one local axis
// (`direction` 0 = X, 1 = Y, 2 = Z). `height` is the full length including the
// caps; a height below twice the radius makes a sphere. The radius is scaled by
// the larger of the two other axes of the lossy scale, the height by the
// direction axis.
#include "host/physics/Collider.h"

namespace host::reflect {
template <class T>
class TypeBuilder;
}

namespace host {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderKind::Capsule) {}

    /// Local radius and full height; negative values are reported and used as
    /// their absolute values.
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    /// Axis of the capsule: 0 = X, 1 = Y (default), 2 = Z; other values read as Y.
    int32_t direction() const { return direction_; }
    void SetDirection(int32_t axis);

    ShapeKey shapeKey() const override { return {center_, {radius_, height_, 0}, direction_}; }
    static void Describe(reflect::TypeBuilder<CapsuleCollider>& t);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int32_t direction_ = 1;
};

}  // namespace host

#pragma once
// A sphere collider of `radius` around `center`; the radius is scaled by the
// largest axis of the object's lossy scale.
#include "host/physics/Collider.h"

namespace host::reflect {
template <class T>
class TypeBuilder;
}

namespace host {

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderKind::Sphere) {}

    /// Local radius; a negative value is reported and used as its absolute value.
    float radius() const { return radius_; }
    void SetRadius(float r);

    ShapeKey shapeKey() const override { return {center_, {radius_, 0, 0}, 0}; }
    static void Describe(reflect::TypeBuilder<SphereCollider>& t);

private:
    float radius_ = 0.5f;
};

}  // namespace host

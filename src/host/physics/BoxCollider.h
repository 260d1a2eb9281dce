#pragma once
// A box collider: `size` in the object's local axes, centred on `center`. Doors
// change their width at run time with SetSize; it takes effect at once for
// queries and at the next physics step for contacts.
#include "host/physics/Collider.h"

namespace host::reflect {
template <class T>
class TypeBuilder;
}

namespace host {

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderKind::Box) {}

    /// Edge lengths in local units. A negative component is bad content: it is
    /// reported once with a warning and used as its absolute value.
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s);

    ShapeKey shapeKey() const override { return {center_, size_, 0}; }
    static void Describe(reflect::TypeBuilder<BoxCollider>& t);

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace host

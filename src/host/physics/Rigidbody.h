#pragma once
// A rigid body. The game only needs kinematic bodies, moved by their
// transform; what a body adds is that its object's colliders (and those of its
// children) can produce trigger contacts: a contact is reported only when at
// least one of the two colliders has a rigid body or is a character controller.
// `useGravity` is kept for scene data; no body is simulated.
#include "host/core/Component.h"
#include "host/math/Vector.h"

namespace host::reflect {
template <class T>
class TypeBuilder;
}

namespace host {

class Rigidbody : public Component {
public:
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool k) { isKinematic_ = k; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool g) { useGravity_ = g; }

    /// The body's world position (its transform's).
    Vector3 position() const;
    /// Moves the body's transform; colliders follow at the next physics step.
    void MovePosition(Vector3 p);

    // Hooks: colliders re-read their attached body when bodies come and go.
    void OnEnable();
    void OnDisable();

    static void Describe(reflect::TypeBuilder<Rigidbody>& t);

private:
    bool isKinematic_ = true;
    bool useGravity_ = false;
};

}  // namespace host

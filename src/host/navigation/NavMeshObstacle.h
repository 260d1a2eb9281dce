#pragma once
// A volume that agents may not path through while it is enabled (a closed
// door). Disabling the component or deactivating its object opens the way.
//
// The box is `size` (local units, scaled with the object) around `center` (local
// space), turned with the object. A capsule shape is treated as its bounding box.
//
// With `carving` on, the obstacle's footprint (grown by the agent radius) is cut
// out as polygons of its own when the mesh is built, so it shuts exactly its
// box; moved far from where it stood at the build, or with carving off, it
// shuts every polygon whose bounds overlap the box. Changes take effect for the
// next query or agent frame.
#include <cstdint>

#include "host/core/Component.h"
#include "host/math/Vector.h"
#include "host/navigation/NavMeshBuilder.h"

namespace host::reflect {
template <class T>
class TypeBuilder;
}

namespace host {

enum class NavMeshObstacleShape : int32_t { Capsule = 0, Box = 1 };

class NavMeshObstacle : public Component {
public:
    NavMeshObstacleShape shape() const { return shape_; }
    void SetShape(NavMeshObstacleShape s);
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    /// Box edge lengths in local units; negative components count as their absolute value.
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s);
    /// Capsule shape: radius and height in local units.
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    bool carving() const { return carving_; }
    void SetCarving(bool c);

    /// The blocking volume in world space, from the transform as it is now.
    NavBox WorldBox() const;

    void Awake();
    void OnEnable();
    void OnDisable();
    void OnDestroy();

    static void Describe(reflect::TypeBuilder<NavMeshObstacle>& t);

private:
    void Changed();

    NavMeshObstacleShape shape_ = NavMeshObstacleShape::Box;
    Vector3 center_{};
    Vector3 size_{1, 1, 1};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool carving_ = true;
};

}  // namespace host

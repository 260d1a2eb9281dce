/*
 * Ties a mesh and a material to an object, and lists the renderer in the RenderWorld while it is
 * enabled. The material drawn is the shared one until material() makes a private copy, which then
 * takes its place.
 */
#include "host/render/MeshRenderer.h"

#include <cmath>

#include "host/core/GameObject.h"
#include "host/render/Material.h"
#include "host/render/Mesh.h"
#include "host/render/RenderWorld.h"

HOST_COMPONENT_DESCRIBED(host::MeshRenderer);

namespace host {

void MeshRenderer::Describe(reflect::TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("material", &MeshRenderer::sharedMaterial);
}

// Defined here, where Material is complete, because the unique_ptr to it must be able to delete
// it.
MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() = default;

Material* MeshRenderer::material() {
    // Cloned once: replacing sharedMaterial later does not change a copy already made.
    if (!instance_ && sharedMaterial) instance_ = sharedMaterial->Clone();
    return instance_.get();
}

const Material* MeshRenderer::drawnMaterial() const {
    return instance_ ? instance_.get() : sharedMaterial;
}

Bounds MeshRenderer::worldBounds() const {
    const Transform* t = transform();
    if (!mesh) return {t->position(), {}};
    const Bounds& b = mesh->bounds();
    // The turned box's extent on a world axis is the sum of its axes' projections.
    const Vector3 s = t->lossyScale();
    // Half-sizes along the turned axes. With extents 2, 1, 1 and a 45 degree turn about z, the
    // world x extent is 2 * 0.707 + 1 * 0.707, about 2.12.
    const Vector3 ax = t->right() * (b.extents.x * std::abs(s.x));
    const Vector3 ay = t->up() * (b.extents.y * std::abs(s.y));
    const Vector3 az = t->forward() * (b.extents.z * std::abs(s.z));
    const Vector3 e{std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x),
                    std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y),
                    std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z)};
    return {t->TransformPoint(b.center), e};
}

void MeshRenderer::OnEnable() {
    if (RenderWorld* w = RenderWorld::Get()) RenderWorld::Add(w->renderers, this, slot_);
}

void MeshRenderer::OnDisable() {
    if (RenderWorld* w = RenderWorld::Get()) RenderWorld::Remove(w->renderers, slot_);
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    static const std::vector<MeshRenderer*> kNone;
    RenderWorld* w = RenderWorld::Get();
    return w ? w->renderers : kNone;
}

}  // namespace host

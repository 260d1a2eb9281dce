/*
 * Works out on the CPU what one scene frame has to draw. Prepare builds the camera matrix first,
 * because the draw list is culled with it, and then gathers collider shapes for objects without
 * meshes. The shadow casters come last, since their light is picked from the finished draw list.
 * The results stay in the struct's members until the next Prepare.
 */
#include "host/backend/desktop/FramePrep.h"

#include <algorithm>

#include "host/backend/desktop/SceneRenderer.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/physics/Collider.h"
#include "host/render/Light.h"
#include "host/render/MeshRenderer.h"
#include "host/services/Camera.h"

namespace host::desktop {

void FramePrep::Prepare(const Engine& engine, const Camera& camera, int width, int height) {
    const Transform* t = camera.transform();
    // Projection times view, so the view applies first. A height of 0 counts as 1 to avoid
    // dividing by zero.
    viewProj = Perspective(camera.fieldOfView,
                           static_cast<float>(width) / static_cast<float>(std::max(height, 1)),
                           camera.nearClipPlane, camera.farClipPlane) *
               ViewMatrix(t->position(), t->rotation());
    eye = t->position();
    drawList.Build(Frustum::FromMatrix(viewProj.m), eye, MeshRenderer::All(), Light::All());
    CollectColliders(engine);
    CollectCasters();
}

void FramePrep::CollectColliders(const Engine& engine) {
    solids.clear();
    props.clear();
    glass.clear();
    // An object drawn by meshes of its own or of its children (a gate's leaf, a box's lid,
    // a door's panel) is drawn as those; its collider is only its body.
    dressed.clear();
    // Marks each renderer's object and its ancestors. The climb stops at the first object already
    // marked, since everything above it was marked then: a gate's second leaf stops at the gate.
    for (const MeshRenderer* r : MeshRenderer::All())
        for (const Transform* t = r->transform(); t; t = t->parent())
            if (!dressed.insert(t->gameObject()).second) break;
    for (const auto& go : engine.objects()) {
        if (!go->isAlive() || !go->activeInHierarchy()) continue;
        if (dressed.count(go.get())) continue;
        const Collider* colliders[8];
        size_t n = 0;
        for (const auto& comp : go->components())
            if (auto* c = dynamic_cast<const Collider*>(comp.get()); c && n < std::size(colliders))
                colliders[n++] = c;
        for (size_t i = 0; i < n; ++i) {
            const Collider* c = colliders[i];
            if (!c->isActiveAndEnabled() || (c->isTrigger() && !showTriggers)) continue;
            const WorldShape shape = c->ComputeWorldShape();
            AppendShape(shape, ColliderColor(*c),
                        c->isTrigger() ? glass : (IsLevelShape(shape) ? solids : props));
        }
    }
}

void FramePrep::CollectCasters() {
    shadowLight = -1;
    casters.clear();
    const auto& lights = drawList.lights();
    // If several lights carry the flag, the last one wins.
    for (size_t i = 0; i < lights.size(); ++i)
        if (lights[i].shadow) shadowLight = static_cast<int>(i);
    if (shadowLight < 0) return;
    const Light* light = lights[shadowLight].light;
    const Transform* lt = light->transform();
    // The clamps keep the projection valid: a range of 0.05 gives a far plane of 0.2, still beyond
    // the near plane at 0.1.
    shadowViewProj = Perspective(std::clamp(light->spotAngle, 1.0f, 170.0f), 1.0f, 0.1f,
                                 std::max(light->range, 0.2f)) *
                     ViewMatrix(lt->position(), lt->rotation());
    const Frustum frustum = Frustum::FromMatrix(shadowViewProj.m);
    // Goes through all renderers, not the culled draw list, because an object outside the camera's
    // view can still cast a shadow into it.
    for (const MeshRenderer* r : MeshRenderer::All()) {
        if (!r->mesh || !r->isActiveAndEnabled() || !frustum.Intersects(r->worldBounds())) continue;
        const Transform* t = r->transform();
        casters.push_back(
            {r, DrawList::ModelMatrix(t->position(), t->rotation(), t->lossyScale())});
    }
}

}  // namespace host::desktop

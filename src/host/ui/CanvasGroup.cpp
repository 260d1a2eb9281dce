/*
 * Folds the canvas groups from an object up to its root into one effect, nearest group first. A
 * null object yields the neutral effect.
 */
#include "host/ui/CanvasGroup.h"

#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(host::CanvasGroup) {
    using G = host::CanvasGroup;
    t.Field("alpha", &G::alpha);
    t.Field("interactable", &G::interactable);
    t.Field("blocksRaycasts", &G::blocksRaycasts);
    t.Field("ignoreParentGroups", &G::ignoreParentGroups);
}

namespace host {

CanvasGroup::Effect CanvasGroup::Combined(const GameObject* go) {
    Effect e;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        e.alpha *= g->alpha;
        e.interactable = e.interactable && g->interactable;
        e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
        // Breaks after this group has been applied, so its own alpha and flags still count while
        // those of its ancestors are dropped.
        if (g->ignoreParentGroups) break;
    }
    return e;
}

}  // namespace host

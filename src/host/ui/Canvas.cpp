/*
 * Adds a canvas to the interface service on enable and takes it out again on disable.
 */
#include "host/ui/Canvas.h"

#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"
#include "host/ui/UiService.h"

HOST_COMPONENT(host::Canvas) {
    t.Field("sortingOrder", &host::Canvas::sortingOrder);
}

namespace host {

void Canvas::OnEnable() {
    Engine::Current().GetService<UiService>().AddCanvas(this);
}
void Canvas::OnDisable() {
    Engine::Current().GetService<UiService>().RemoveCanvas(this);
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, because a walk from its own transform would find this very canvas.
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace host

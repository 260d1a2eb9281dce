/*
 * Moves its object to the last sibling index on enabling; without a parent nothing changes.
 */
#include "atmosphere/BringToFront.h"

#include "host/core/GameObject.h"
#include "host/core/Transform.h"
#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(BringToFront) {
    (void)t;
}

void BringToFront::OnEnable() {
    host::Transform* t = transform();
    if (host::Transform* p = t->parent()) t->SetSiblingIndex(p->childCount() - 1);
}

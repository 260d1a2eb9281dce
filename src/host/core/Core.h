#pragma once
// Everything a component needs from the core: objects, transforms, components,
// routines, time, log, scenes, and object look-ups.
#include "host/core/Component.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Object.h"
#include "host/core/Routine.h"
#include "host/core/Scene.h"
#include "host/core/Time.h"
#include "host/core/Transform.h"
#include "host/math/AnimationCurve.h"
#include "host/math/Color.h"
#include "host/math/Mathf.h"
#include "host/math/Quaternion.h"
#include "host/math/Rect.h"
#include "host/math/Vector.h"

namespace host {

/// First live component of type T on an object active in the hierarchy (or any
/// object, with includeInactive), in creation order; null when there is none.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (auto& o : Engine::Current().objects()) {
        if (!o->isAlive() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (T* c = o->template GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto& o : Engine::Current().objects()) {
        if (!o->isAlive() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (T* c : o->template GetComponents<T>()) out.push_back(c);
    }
    return out;
}

}  // namespace host

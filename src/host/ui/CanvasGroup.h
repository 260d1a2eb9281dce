#pragma once
// Settings shared by every element below an object: an alpha factor, whether its
// selectables take input, and whether its graphics catch pointers at all.
#include "host/core/Component.h"

namespace host {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Groups higher up no longer apply below this one.
    bool ignoreParentGroups = false;

    /// Combined state of the groups on `go` and its ancestors (disabled groups do not count).
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect Combined(const GameObject* go);
};

}  // namespace host

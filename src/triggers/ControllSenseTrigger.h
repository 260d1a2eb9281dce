#pragma once
// Switches a scene object on once, the first time the player's body enters at or
// after a story state, unless the game is played in the headset (the object is a
// hint for the touch controls).
#include "flow/save/StoryStates.h"
#include "host/core/Component.h"

namespace host {
class Collider;
class GameObject;
}  // namespace host

class ControllSenseTrigger : public host::Component {
public:
    /// Lowest story state at which it fires; `None` fires at any state.
    StoryStates activeAtStoryState = static_cast<StoryStates>(0);
    bool isDone = false;
    host::GameObject* myC = nullptr;

    /// True when the story allows it now: `None`, or the level's state is at least ours.
    bool LegitActivation() const;
    void OnTriggerEnter(host::Collider& other);
};

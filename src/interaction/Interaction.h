#pragma once
// A usable object of the level. This first version carries what the save files
// read and restore, and what the player's view ray asks of it; the uses
// themselves come with the interaction work.
#include <cstdint>

#include "flow/save/StoryStates.h"
#include "host/core/Component.h"

namespace host {
class Sprite;
}

/// The kind of a use.
enum class InteractionType : int32_t {
    None = 0,
    Drawing = 1,
    Mechanic = 2,
    MechanicalActivation = 3,
    Animation = 4,
    Obstacles = 5
};

class Interaction : public host::Component {
public:
    InteractionType interactType = InteractionType::None;  ///< kind of use
    host::Sprite* requireUI = nullptr;  ///< own icon while not done; none: the default icon
    float interactRadius = 4;           ///< usable when the view ray hits within this distance
    StoryStates activeAtStoryState = StoryStates::ForestKey;  ///< usable from this story state
    bool disappearAfterUse = false;                           ///< deactivated after its use
    bool interactDone = false;                                ///< the interaction has been used

    /// The player aims at this object within its radius, this frame.
    void MyInteraction() {}
    /// Whether walking stops at this object while it is aimed at.
    bool LegitControlStop() { return false; }

    /// Called after a saved state has been put back, so the object shows it.
    virtual void OnLoadCall() {}
};

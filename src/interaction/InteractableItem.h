#pragma once
// A self-contained picture item with its own timed use: it holds the player for
// 4 s, shows and collects its picture, and can be used again 8 s later. Its
// object is named by its picture number.
#include <string>

#include "host/core/Component.h"
#include "host/reflect/Describe.h"
#include "interaction/Interaction.h"

namespace host {
class Animation;
class Animator;
class Sprite;
}  // namespace host

class InteractableItem : public host::Component {
public:
    float interactionRadius = 0;                   ///< kept for the scene data; nothing reads it
    InteractionType type = InteractionType::None;  ///< Drawing: a use shows the picture
    host::Sprite* drawingToShow = nullptr;
    host::Animator* targetAnimator = nullptr;  ///< the picture display; its object has the image
    std::string animName;                      ///< clip played on the item by a use; empty: none
    bool wasUsed = false;                      ///< in use or cooling down
    bool isFlicker = false;                    ///< a use also plays the player's flicker

    static void Describe(host::reflect::TypeBuilder<InteractableItem>& t);
    void Start();

    /// The use: after 0.5 s plays the clip and, for a picture, shows it.
    host::Routine Interact();
    void Drawing();
    host::Routine LockPlayer(float _time);
    host::Routine CoolDown(float _time);

private:
    host::Animation* anim = nullptr;
};

/*
 * Carries out the use of a scene item: after a short wait it plays the item's clip and, for a
 * drawing, adds the picture to the inventory and shows it. The timed parts are routines started on
 * this item, and they run side by side. wasUsed is raised when a use begins and lowered by the
 * cooldown, which only Drawing starts, so for other types it stays raised here.
 */
#include "interaction/InteractableItem.h"

#include "atmosphere/MusicManager.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "host/animation/Animation.h"
#include "host/animation/Animator.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/reflect/TypeInfo.h"
#include "host/ui/Image.h"
#include "host/ui/Sprite.h"
#include "player/PlayerController.h"
#include "player/PlayerInventory.h"

using namespace host;

HOST_COMPONENT_DESCRIBED(InteractableItem);

void InteractableItem::Describe(reflect::TypeBuilder<InteractableItem>& t) {
    t.Field("interactionRadius", &InteractableItem::interactionRadius);
    t.Field("type", &InteractableItem::type);
    t.Field("drawingToShow", &InteractableItem::drawingToShow);
    t.Field("targetAnimator", &InteractableItem::targetAnimator);
    t.Field("animName", &InteractableItem::animName);
    t.Field("wasUsed", &InteractableItem::wasUsed);
    t.Field("isFlicker", &InteractableItem::isFlicker);
    // Interact waits part way through, so the message starts it as a routine on the item.
    t.Message("Interact", [](InteractableItem& self) { self.StartRoutine(self.Interact()); });
    t.Message("Drawing", &InteractableItem::Drawing);
}

void InteractableItem::Start() {
    // Looked up only when a clip is named; Interact tests both the name and the component before
    // playing.
    if (!animName.empty()) anim = GetComponent<Animation>();
}

Routine InteractableItem::Interact() {
    // Raised before the wait, so the item already reads as used during the half second before
    // anything happens.
    wasUsed = true;
    co_await Seconds(0.5);
    if (!animName.empty() && anim) anim->Play(animName);
    if (type == InteractionType::Drawing) Drawing();
    Log::Message("interacting with" + gameObject()->name());
}

void InteractableItem::Drawing() {
    // The sprite is set before the trigger further down, so the picture is in place when the
    // animation is set off.
    if (targetAnimator)
        if (auto* image = targetAnimator->GetComponent<Image>()) image->SetSprite(drawingToShow);
    GameHandler* handler = Game::handler;
    // The object's name serves as the picture's name here and as the animator trigger below, so
    // renaming the object changes both.
    if (handler && handler->playerInventory)
        handler->playerInventory->AddPicture(gameObject()->name());
    GameObject* player = GameObject::FindWithTag("Player");
    PlayerController* pc = player ? player->GetComponent<PlayerController>() : nullptr;
    // The flicker runs on this item, so it ends with it.
    if (isFlicker && pc) StartRoutine(pc->Flicker());
    if (GameObject* music = GameObject::FindWithTag("MusicManager"))
        if (auto* mm = music->GetComponent<MusicManager>()) mm->PlayDrawingFoundClip();
    if (targetAnimator) targetAnimator->SetTrigger(gameObject()->name());
    // Both timers start now, not one after the other: the player can move again after 4 seconds
    // and wasUsed falls after 8, which is 8.5 after Interact began.
    StartRoutine(LockPlayer(4));
    StartRoutine(CoolDown(8));
}

Routine InteractableItem::LockPlayer(float _time) {
    GameObject* player = GameObject::FindWithTag("Player");
    PlayerController* pc = player ? player->GetComponent<PlayerController>() : nullptr;
    if (pc) pc->canMove = false;
    Log::Message("Locking Player");
    co_await Seconds(_time);
    if (pc) pc->canMove = true;
    Log::Message("Unlocking Player");
}

Routine InteractableItem::CoolDown(float _time) {
    co_await Seconds(_time);
    wasUsed = false;
}

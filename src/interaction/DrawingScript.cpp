/*
 * Describes the drawing record's fields for reflection and passes its picture name to the player's
 * inventory.
 */
#include "interaction/DrawingScript.h"

#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "host/animation/Animator.h"
#include "host/reflect/TypeInfo.h"
#include "host/ui/Sprite.h"
#include "player/PlayerInventory.h"

HOST_RECORD(DrawingScript) {
    t.Field("drawingToShow", &DrawingScript::drawingToShow);
    t.Field("targetAnimator", &DrawingScript::targetAnimator);
    t.Field("myGOName", &DrawingScript::myGOName);
}

bool DrawingScript::ShowDrawing() {
    // Without a handler or an inventory nothing is added, and the caller gets the same result.
    if (GameHandler* handler = Game::handler)
        if (PlayerInventory* inventory = handler->playerInventory) inventory->AddPicture(myGOName);
    return true;
}

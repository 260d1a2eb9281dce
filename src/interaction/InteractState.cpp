/*
 * Holds the player during an interaction and turns his view and input into roll or abort actions.
 * Start picks the head, the ray offset and the input source; entering the state clears newObj and
 * may stop the player. StateUpdate then sets newObj when the view ray hits another object, and
 * MyControll reports that as Abort. newObj stays set until the state is entered again, so one
 * glance at something else is enough.
 */
#include "interaction/InteractState.h"

#include "flow/Game.h"
#include "flow/GameMasterScript.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/input/Input.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/Camera.h"
#include "interaction/Interaction.h"
#include "player/PlayerController.h"

using namespace host;

HOST_ENUM(MyActions, {{"None", 0}, {"RollLeft", 1}, {"RollRight", 2}, {"Abort", 3}});
HOST_ENUM(IActsInput, {{"None", 0}, {"Cardb", 1}, {"Accel", 2}, {"Control", 3}});

HOST_COMPONENT_DESCRIBED(InteractState);

void InteractState::Describe(reflect::TypeBuilder<InteractState>& t) {
    t.Field("myAction", &InteractState::myAction);
    t.Field("myInputs", &InteractState::myInputs);
    t.Field("angleMin", &InteractState::angleMin);
    t.Field("angleMax", &InteractState::angleMax);
    t.Field("inspectingObj", &InteractState::inspectingObj);
    t.Field("newObj", &InteractState::newObj);
}

void InteractState::Start() {
    // Without a main camera head stays null: StateUpdate then does nothing, and pitch and roll
    // read as 0.
    if (Camera* cam = Camera::main()) head = cam->transform();
    if (PlayerController* pc = PlayerController::OfPlayer()) {
        offset = pc->offset;
        if (pc->hardRemoteC) remote = true;
    }
    GameMasterScript* master = Game::master;
    myInputs = master && master->VirtualReality() ? IActsInput::Cardb : IActsInput::Accel;
    // Comes last because it overrides both choices above: with no accelerometer the source is
    // Control, in virtual reality too.
    if (!SystemInfo::supportsAccelerometer()) myInputs = IActsInput::Control;
}

void InteractState::OnStateEntered() {
    Game::state = TheStates::Interaction;
    newObj = false;
    PlayerController* pc = PlayerController::OfPlayer();
    if (!pc) return;
    // Without headset the player keeps walking past objects that do not hold him.
    bool keep = false;
    // Only a remote player can keep walking, and only when the inspected object is an obstacle, is
    // already done, or reports no legitimate control stop. With no object or no Interaction on it,
    // he is stopped.
    if (remote)
        if (Transform* obj = inspectingObj)
            if (auto* ia = obj->GetComponent<Interaction>())
                keep = ia->interactType == InteractionType::Obstacles || ia->interactDone ||
                       !ia->LegitControlStop();
    if (!keep) pc->canMove = false;
}

void InteractState::OnStateExit() {
    inspectingObj = nullptr;
}

void InteractState::StateUpdate() {
    Transform* player = Game::player;
    if (!player || !head) return;
    // The ray starts at the player's position plus offset, follows the head's direction and
    // reaches 50 units. A miss leaves newObj as it was, so looking into empty space does not
    // abort.
    if (Physics::Raycast(player->position() + offset, head->forward(), hit, 50) &&
        hit.transform != inspectingObj.get())
        newObj = true;
}

MyActions InteractState::MyControll() {
    MyActions action = MyActions::None;
    const float pitch = head ? head->eulerAngles().x : 0;
    // Angles run from 0 to 360, so a slight tilt the other way reads near 360: a pitch of 70
    // aborts, while 10 or 350 does not.
    if (newObj || (pitch > 65 && pitch < 260))
        action = MyActions::Abort;
    else
        action = ReadInput();
    myAction = action;
    return action;
}

MyActions InteractState::ReadInput() const {
    switch (myInputs) {
        case IActsInput::Control: {
            float x = Input::GetAxis("hori1");
            // Both limits are exclusive, so a value of exactly 0.3 or -0.3 still gives None.
            return x < -0.3f ? MyActions::RollLeft
                             : (x > 0.3f ? MyActions::RollRight : MyActions::None);
        }
        case IActsInput::Accel: {
            float x = Input::acceleration().x;
            return x < -0.3f ? MyActions::RollLeft
                             : (x > 0.3f ? MyActions::RollRight : MyActions::None);
        }
        case IActsInput::Cardb: {
            float z = head ? head->eulerAngles().z : 0;
            // A roll the other way wraps round 360, hence the mirrored range. With limits 15 and
            // 50, a roll of 30 gives RollLeft, 330 lies between 310 and 345 and gives RollRight,
            // and 5 or 60 gives None.
            if (z > angleMin && z < angleMax) return MyActions::RollLeft;
            if (z < 360 - angleMin && z > 360 - angleMax) return MyActions::RollRight;
            return MyActions::None;
        }
        case IActsInput::None: Log::Message("NO input"); return MyActions::None;
    }
    return MyActions::None;
}

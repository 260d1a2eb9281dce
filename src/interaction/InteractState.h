#pragma once
// The level's game state while an interaction runs. Entering it freezes the player
// (unless a player without headset looks at something that does not hold him),
// each frame it watches whether the view leaves the inspected object, and it turns
// the player's input into the actions of the mechanic mode.
#include "flow/GameState.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"
#include "host/math/Vector.h"
#include "host/physics/Physics.h"
#include "host/reflect/Describe.h"
#include "interaction/MyActions.h"

class InteractState : public GameState {
public:
    MyActions myAction = MyActions::None;     ///< the last action read
    IActsInput myInputs = IActsInput::Accel;  ///< input source, chosen at start
    float angleMin = 15;                      ///< head input: smallest roll that counts, degrees
    float angleMax = 50;                      ///< head input: largest roll that counts, degrees
    /// The object whose use is under way (set by the interaction, cleared on exit).
    host::Ref<host::Transform> inspectingObj;
    bool newObj = false;  ///< the view left inspectingObj since the state was entered

    static void Describe(host::reflect::TypeBuilder<InteractState>& t);
    void Start();

    void OnStateEntered() override;
    void OnStateExit() override;
    void StateUpdate() override;

    /// The player's action for the mechanic mode (also stored in myAction): Abort when
    /// the view left the object or looks steeply down, else a roll from the input source.
    MyActions MyControll();

private:
    MyActions ReadInput() const;

    host::Transform* head = nullptr;
    host::RaycastHit hit;
    host::Vector3 offset{};
    bool remote = false;
};

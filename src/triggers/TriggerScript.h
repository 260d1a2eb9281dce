#pragma once
// The level designers' general trigger. It fires one effect, once, when the player
// walks into its volume, looks at it (through the player's sight test) or uses the
// interactable object it sits on. Before firing it checks the story progress, a
// count of activations to ignore and a random chance; it may wait a delay, or show
// an advert first. After firing it switches on its listed objects, loses its
// collider and registers for the save file, so a fired trigger stays fired when
// the chapter is continued.
#include <cstdint>
#include <functional>
#include <vector>

#include "atmosphere/AudioSpawn.h"
#include "enemy/ForcedSpawn.h"
#include "flow/save/StoryStates.h"
#include "host/core/Component.h"
#include "host/core/Object.h"
#include "interaction/KeyScript.h"
#include "triggers/JumpScareTrigger.h"
#include "triggers/TriggerAnimation.h"

namespace host {
class Collider;
class GameObject;
}  // namespace host

/// What fires a trigger.
enum class TriggerType : int32_t {
    CollisionTrigger = 0,  ///< the player's body entering the volume
    RayTrigger = 1,        ///< the player's view resting on it (the sight test)
    InteractTrigger = 2,   ///< the player using the interactable on the same object
};

/// What a trigger does; each kind has its settings in the trigger.
enum class TriggerEffect : int32_t {
    TheSpawn = 0,              ///< forced spawn of the enemy (forcedSpawn)
    JumpScareImage = 1,        ///< jump-scare picture (jumpScareTrigger)
    Audio = 2,                 ///< a sound around the player's head (audioSpawn)
    Animation = 3,             ///< a clip (animationTrigger)
    RepeatTillNearHorror = 4,  ///< the repeating prop on the same object
    RemoteUse = 5,             ///< remote use of linked interactions (remoteTrigger)
    ResetUse = 6,              ///< reset of linked interactions (remoteTrigger)
    None = 7,
};

/// The bound action of a trigger: true when it is done for good.
using MultiDelegate = std::function<bool()>;

class TriggerScript : public host::Component {
public:
    bool callAd = false;  ///< show an advert before the first firing
    TriggerType triggerType = TriggerType::CollisionTrigger;
    TriggerEffect triggerEffect = TriggerEffect::TheSpawn;
    /// Lowest story state at which it may fire; None means always.
    StoryStates activeAtStoryState = StoryStates::ForestKey;
    int32_t activateAfter = 0;         ///< activations to ignore before the first firing (0..10)
    int32_t activateAfterCounter = 0;  ///< activations ignored so far
    float chanceToTrigger = 100;       ///< percent chance that an activation fires
    bool oneChanceTotrigger = false;   ///< a failed roll ends the trigger for good
    float delayTrigger = 0;            ///< seconds between firing and the action (0..26)
    bool triggerIsDone = false;        ///< fired (or given up) for good; saved
    /// Remove the collider when it fires; cleared at start on an interactable object.
    bool destroyColider = true;
    ForcedSpawn forcedSpawn;
    AudioSpawn audioSpawn;
    TriggerAnimation animationTrigger;
    JumpScareTrigger jumpScareTrigger;
    KeyScript remoteTrigger;             ///< the interactions that RemoteUse and ResetUse drive
    MultiDelegate triggerMultiDelegate;  ///< the bound action; set at start
    std::vector<host::Ref<host::GameObject>> activateObjects;  ///< switched on after the action

    bool triggerDone() const { return triggerIsDone; }
    void SetTriggerDone(bool _value) { triggerIsDone = _value; }

    // Hooks.
    void Start();
    /// The activation test runs for every collider that enters (the player's sight
    /// sphere too); only the player's body fires.
    void OnTriggerEnter(host::Collider& _other);

    /// The player's view ray rests on this trigger (from the sight test).
    void MyRayEvent();
    /// The interactable on the same object was used (also by a remote use).
    void DoInteractTrigger();
    /// The activation test: story gate, kind, done flag, ignored activations, chance.
    /// Advances the counter and may give the trigger up.
    bool LegitActivation(TriggerType _type);
    /// Fires: the advert first if asked for, then the action (after the delay), the
    /// listed objects, the collider and the save registration.
    void DoIt();
    /// The advert has ended: fire without it.
    void AdDone();
    void ActivateAll();
    /// Puts the trigger in its fired state without its action (for scene events).
    void OnLoadCall();

private:
    void BindAction();
    /// Runs the bound action and switches the listed objects on.
    void RunAction();
    host::Routine DelayCo();
};

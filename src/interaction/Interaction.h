#pragma once
// A usable object of the level: doors, drawers, pictures, mechanisms, switches
// that open something elsewhere, blocking objects. The player's view ray calls
// MyInteraction every frame it rests on the object; an allowed use switches the
// level into the interaction state, waits `interactDelay`, performs the action
// bound at start from `interactType`, applies its consequences and holds the
// state for `lockTimer`. Other parts drive it from outside with RemoteUse and
// ResetInteraction. Listed in the level's `iActLib`, a used interaction registers
// with the game master for saving and is brought back by OnLoadCall.
#include <cstdint>
#include <functional>
#include <string>

#include "flow/save/StoryStates.h"
#include "host/core/Component.h"
#include "host/core/Event.h"
#include "host/reflect/Describe.h"
#include "interaction/DrawingScript.h"
#include "interaction/InterAnimScript.h"
#include "interaction/KeyScript.h"
#include "interaction/MechanicScript.h"

namespace host {
class Animation;
class AudioClip;
class AudioSource;
class GameObject;
class Sprite;
}  // namespace host
class DeactivateTrigger;

/// The kind of a use; it fixes the bound action at start.
enum class InteractionType : int32_t {
    None = 0,
    Drawing = 1,
    Mechanic = 2,
    MechanicalActivation = 3,
    Animation = 4,
    Obstacles = 5
};

/// What happened to an interaction, for tools that follow a run.
enum class InteractOutcome : int32_t { Used, Failed, Refused, Remote, Reset };

class Interaction : public host::Component {
public:
    /// The bound action: performs the use and tells whether it succeeded.
    using MultiInteractDelegate = std::function<bool()>;

    InteractionType interactType = InteractionType::None;
    bool callAd = false;                ///< the next use first goes through a rewarded advert
    host::Sprite* requireUI = nullptr;  ///< own icon while not done; cleared by a use
    float interactRadius = 4;           ///< usable when the view ray hits within this
    float interactDelay = 0.5f;         ///< seconds between entering the state and acting
    StoryStates activeAtStoryState = StoryStates::ForestKey;  ///< usable from; None: always
    bool disappearAfterUse = false;     ///< deactivated once its clip and sound end
    bool destroyColAfterUse = false;    ///< box collider and obstacle off after a use
    bool withCooldownInteract = false;  ///< usable again `exeCD` seconds after a use
    bool interactDone = false;          ///< used (the result of the action); saved
    DrawingScript drawing;
    InterAnimScript animation;
    MechanicScript mechanic;
    ActivatedByMechanic mechanicActiv;
    host::Animation* AnimationOfOther = nullptr;    ///< drive another object's clips instead
    host::Animation* targetAnim = nullptr;          ///< set at start: the clips in use
    host::AudioClip* audioDefault = nullptr;        ///< refused, or the action failed
    std::string animNameDefault;                    ///< clip of a refused use; empty: none
    host::AudioClip* audioInteract = nullptr;       ///< a successful use
    host::AudioClip* specialRemoteAudio = nullptr;  ///< once, for the next remote use or reset
    bool playHorror = false;                        ///< a use plays the horror stinger
    host::GameObject* activateObject = nullptr;     ///< switched on by a use
    float lockTimer = 4;                            ///< seconds the state is held after a use
    float exeCD = 8;  ///< cooldown after a use, and of the refused reaction
    KeyScript keyValue;
    bool goToNextScene = false;                     ///< a use ends the chapter
    host::GameObject* activateProjector = nullptr;  ///< a second object switched on
    DeactivateTrigger* dactTrigUse = nullptr;       ///< end zone marked as entered by a use
    bool isDoor = false;                            ///< the collision follows the open state

    /// Every use, refusal, remote use and reset (for the run trace). `_reason` says why
    /// a use was refused ("story", "done", "key", "remote"); null otherwise.
    static inline host::Event<const Interaction&, InteractOutcome, const char*> interacted;

    static void Describe(host::reflect::TypeBuilder<Interaction>& t);
    void Start();

    /// The player looks at the object within reach, this frame.
    void MyInteraction();
    /// Whether walking stops at this object (and the interaction state freezes the
    /// player): the story allows it and it is not done (an activation: solved, not done).
    bool LegitControlStop();
    /// Closes and re-arms the interaction, after `_delay` seconds when above 0.
    void ResetInteraction(float _delay);
    /// A use driven by another part, after `_delay` seconds when above 0: no story, done
    /// or key check, no interaction state, no key given.
    void RemoteUse(float _delay);
    /// A saved record has been put back (done and active flags): show the used look.
    /// Virtual so that tests can watch the order of a restore.
    virtual void OnLoadCall();
    /// Plays the object's audio source, then every source on it and its active children.
    void PlayAudio();
    /// For animation events: the music manager's horror stinger.
    void PlayHorrorAudio();
    /// Waits for the clip and the sound to end, leaves the interaction state, switches
    /// the object off.
    host::Routine DestroyThis();

    bool isBound() const { return static_cast<bool>(interactMultiDelegate); }

private:
    bool NoneUse() { return true; }
    void DoInteraction();
    void AdDone();
    /// Story, done and key checks; `_why` names the failed one.
    bool LegitActivation(const char** _why = nullptr);
    bool StoryAllows() const;
    void Executed();
    void AnimationDueToLoad(bool _specAnim);
    void Succeeded();
    void OpenDoorCollision();
    void CloseDoorCollision();
    void RemoveCollision();
    void PlayClip(host::AudioClip* _clip);
    /// The mechanic mode's step sound (the reset sound after a reset).
    void PlayStepSound();
    void SwitchOnLinked();
    void RegisterForSave();
    void LeaveInteractState();
    void Report(InteractOutcome _outcome, const char* _why = nullptr);
    void ReportRefusal(const char* _why);

    host::Routine Interact();
    host::Routine DefaultInter();
    host::Routine MechInteract();
    host::Routine LockPlayer(float _time);
    host::Routine CoolDown(float _time);
    host::Routine PlayAllAnims(host::Animation* _anim);
    host::Routine WaitForKey(float _wait, bool _reset);
    host::Routine ResetAnimSpeedAfterFin(host::Animation* _anim, std::string _animName);

    bool interDefaultDone = false;
    MultiInteractDelegate interactMultiDelegate;
    // Trace bookkeeping: a refusal repeats every frame, the trace tells it once per cause.
    const char* lastRefusal = nullptr;
    double lastRefusalAt = -1e9;
};

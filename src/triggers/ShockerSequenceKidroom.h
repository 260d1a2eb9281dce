#pragma once
// The child's room: the player is held still while a tune plays on the
// sequence's own audio source (with its clip "play"), the door swings slowly
// shut, darkness falls, a projector and the enemy's figure show in a gap of the
// darkness, and the player is freed when the room goes dark once more.
#include "host/core/Routine.h"
#include "host/reflect/Describe.h"
#include "triggers/ShockerSequence.h"

namespace host {
class AudioClip;
class GameObject;
}  // namespace host

class ShockerSequenceKidroom : public ShockerSequence {
public:
    bool isDone = false;                      ///< started once
    host::GameObject* doorBlock = nullptr;    ///< on at the start, remote-used at the end
    host::AudioClip* melody = nullptr;        ///< the tune, on the own audio source
    Interaction* theDoor = nullptr;           ///< moves during the scene
    host::AudioClip* newDoorSound = nullptr;  ///< the door's new remote-use sound
    float newAnimationSpeed = 0.5f;           ///< the door clip plays at minus this speed
    float creepyCounterDoor = 11;             ///< seconds from the start to the door
    float creepyCounterDarkness = 2;          ///< from the end of the tune to the darkness
    float creepyCounterWaitInDark = 4;        ///< in the dark before the apparition
    float creepyCounterWaitAfterDark = 4;     ///< the apparition is shown
    float creepyCounterFinish = 1;            ///< in the dark before the end
    host::AudioClip* afterDark = nullptr;     ///< when the darkness falls
    host::GameObject* projector = nullptr;
    host::GameObject* voziruv = nullptr;
    host::GameObject* number = nullptr;            ///< switched on at the end
    host::GameObject* activateAfterAll = nullptr;  ///< switched on at the end

    void StartTheShocker() override;
    /// The end: frees the player, clears the scene, switches on what comes next.
    void Finished();

    static void Describe(host::reflect::TypeBuilder<ShockerSequenceKidroom>& t);

private:
    host::Routine WaitTillAnimDone();
    host::Routine StartIT();
    static void SetDarkness(bool _dark, bool _effect);
    static void SetPlayerMoves(bool _moves);
};

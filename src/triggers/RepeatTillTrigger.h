#pragma once
// A horror prop that moves again and again, with its sounds carrying farther,
// from the moment its trigger fires: in near mode back and forth until the
// player enters its end zone (or the mansion sighting or a use marks the zone),
// in interaction mode forwards until the player uses the prop.
#include "host/core/Component.h"
#include "host/core/Routine.h"
#include "host/core/Transform.h"
#include "host/reflect/Describe.h"

namespace host {
class Animation;
class AnimationState;
class AudioClip;
class AudioSource;
}  // namespace host
class DeactivateTrigger;
class Interaction;

class RepeatTillTrigger : public host::Component {
public:
    DeactivateTrigger* myTrigger = nullptr;   ///< the end zone (near mode)
    host::Transform* myPreperat = nullptr;    ///< the prop: its clip, sources, interaction
    host::Animation* propAnim = nullptr;      ///< the prop's clip player
    host::AudioClip* normalAudio = nullptr;   ///< sound of the forward movement
    host::AudioClip* reverseAudio = nullptr;  ///< sound of the backward movement
    float soundBoost = 22;                    ///< minimum distance while it repeats
    float animSpeed = 2;                      ///< clip speed in near mode
    float oldSound = 0;                       ///< first source's minimum distance before
    bool reverseFirst = true;                 ///< the next movement is backwards
    bool onlyOneWay = false;                  ///< near mode: keep the direction
    bool repeatTillInteraction = false;       ///< interaction mode
    bool needTwoAudioSources = false;         ///< backward sound on the second source
    bool waitForAudioEnd = false;             ///< the end waits for the sounds
    bool isLoop = false;                      ///< the prop's clip ran by itself at the start
    float waitTillAgain = 0;                  ///< seconds between two movements

    /// The trigger's action: starts the repetition; always true.
    bool StartHorrorTrigger();
    /// The end: the prop can be used again, its sound falls silent.
    void ResetToOld();

    static void Describe(host::reflect::TypeBuilder<RepeatTillTrigger>& t);

private:
    host::Routine WaitForPlayer();
    host::Routine StopIT();
    host::Routine DoTillPlayer();
    /// The prop's default clip state, or null.
    host::AnimationState* Clip() const;
    void PlayBackwards();
    host::AudioSource* Source(size_t _index) const;
    Interaction* PropInteraction() const;
};

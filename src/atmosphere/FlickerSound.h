#pragma once
// Short flicker noises and the jump-scare sound, among the player's children on
// the object of the flicker animator: the animation's events call both.
#include <optional>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Object.h"
#include "triggers/JumpScareTrigger.h"

namespace host {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace host

class FlickerSound : public host::Component {
public:
    /// The jump scare last passed by the player (a copy of the trigger's record, so
    /// it stays valid whatever becomes of the trigger); empty until one fires.
    std::optional<JumpScareTrigger> tmpTrig;
    std::vector<host::AudioClip*> shortNoise;  ///< short flicker noises
    host::AudioClip* scareJump = nullptr;      ///< the scare clip last played
    host::GameObject* player = nullptr;        ///< kept for the scene data; not read

    /// Animation event: one of `shortNoise`, at random, on the own audio source.
    void PlayFlickerAudio();
    /// Animation event of a jump scare: plays the `audioScare` of `tmpTrig`.
    void PlayJSAudio();

private:
    host::AudioSource* Source();

    host::Ref<host::AudioSource> audioSource;  ///< the own source, fetched on first use
};

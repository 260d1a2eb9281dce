#pragma once
// Settings of a trigger whose effect is a jump-scare picture: the trigger of the
// player's flicker animator that shows it, and the scare sound that the flicker
// animation asks for through its event (FlickerSound.PlayJSAudio).
#include <string>

namespace host {
class AudioClip;
}

struct JumpScareTrigger {
    std::string welchen;                    ///< trigger name on the player's flicker animator
    host::AudioClip* audioScare = nullptr;  ///< the scare sound

    /// Nothing to look up: the player's animator is found when the scare plays.
    void AssignAnimation() {}
    /// Sets `welchen` on the flicker animator and hands this record to the player's
    /// FlickerSound, whose animation event plays `audioScare`. True always.
    bool PlayMyJumpScare();
};

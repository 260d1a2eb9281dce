#pragma once
// The enemy object's own behaviour: fills the Voziruv registry when a level
// starts, keeps him turned towards the player, plays his sound while he waits at
// a mansion point and sends him back after the player has seen him there.
#include "host/core/Component.h"
#include "host/core/Object.h"
#include "host/core/Routine.h"
#include "host/math/Vector.h"

namespace host {
class AudioSource;
}

class VoziruvHandler : public host::Component {
public:
    host::Vector3 tarVec{};           ///< the point he looked at in the last frame
    float voziruvDmgInterval = 0.8f;  ///< kept for the scene data; nothing reads it
    /// He stands at a mansion spawn point: only then does seeing him count.
    bool mansionSpawn = false;
    bool mansionTemp = false;  ///< true during the second in which he leaves the mansion

    /// The audio source on the enemy object, looked up on first use; null when none.
    host::AudioSource* VoziruvAudioSource();
    /// Starts his sound unless it already plays.
    void WaitAtSpawn();
    /// The player has seen him at a mansion point: the sighting is used up and he
    /// leaves through "GoAwayMansion".
    void SawMeAtMansion();

    void Awake();
    void Update();

    /// One second of leaving, then his sound stops and he is back at Voziruv::oldPos.
    host::Routine GoAwayMansion();

private:
    host::Ref<host::AudioSource> voziruvAudioSource;
};

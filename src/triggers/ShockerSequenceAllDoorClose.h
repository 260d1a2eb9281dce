#pragma once
// Doors slam shut one after another, faster and faster, to a melody; afterwards
// every door can be used again.
#include <cstdint>
#include <vector>

#include "host/core/Routine.h"
#include "host/reflect/Describe.h"
#include "triggers/ShockerSequence.h"

namespace host {
class AudioClip;
}

class ShockerSequenceAllDoorClose : public ShockerSequence {
public:
    std::vector<Interaction*> horrorDoors;      ///< in slam order
    host::AudioClip* doorCloseSound = nullptr;  ///< played on each door's own source
    float soundMinDist = 4;                     ///< a door's minimum distance while it slams
    std::vector<float> oldSoundMinDist;         ///< each door's former one, in slam order
    float doorSpeed = 2;                        ///< speed of the closing clip "fermeture"
    float doorCloseInterval = 2;                ///< pause after the next slam; shrinks
    float maxDoorCloseInterval = 0.3f;          ///< the pause stops shrinking at or below it
    int32_t horrorDoorsCounter = 0;             ///< doors slammed so far
    host::AudioClip* melody = nullptr;
    float melodyDelay = 1.5f;
    bool isDone = false;  ///< started once

    void StartTheShocker() override;
    void DoorGoCrazy(Interaction* _door);
    void Finish();

    static void Describe(host::reflect::TypeBuilder<ShockerSequenceAllDoorClose>& t);

private:
    host::Routine CrazyHorrorMelody();
    host::Routine CrazyHorror();
};

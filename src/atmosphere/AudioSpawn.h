#pragma once
// Settings of a trigger whose effect is a scare sound: which sound, where around
// the player's head it starts and how it moves. Played by the level's emitter
// (the first AudioMove inside the player).
#include "atmosphere/AudioMoveType.h"
#include "atmosphere/SpawnPosition.h"

namespace host {
class AudioClip;
}

struct AudioSpawn {
    host::AudioClip* sampleAudio = nullptr;
    SpawnPosition spawnPosition = SpawnPosition::East;
    float spawnDistance = 3;  ///< scene units from the head
    AudioMoveType sampleMove = AudioMoveType::None;
    float moveSpeed = 1.2f;  ///< units per second; circling: tenths of degrees per second

    /// Plays the sound on the level's emitter; true always (a level without one
    /// plays nothing).
    bool DoMyAudio();
};

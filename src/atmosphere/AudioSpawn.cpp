/*
 * Hands a trigger's sound settings to the emitter that the current level's handler holds. The
 * handler is looked up on each call, so no pointer to a level is kept here.
 */
#include "atmosphere/AudioSpawn.h"

#include "atmosphere/AudioMove.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "host/audio/AudioClip.h"
#include "host/reflect/TypeInfo.h"

HOST_RECORD(AudioSpawn) {
    t.Field("sampleAudio", &AudioSpawn::sampleAudio);
    t.Field("spawnPosition", &AudioSpawn::spawnPosition);
    t.Field("spawnDistance", &AudioSpawn::spawnDistance);
    t.Field("sampleMove", &AudioSpawn::sampleMove);
    t.Field("moveSpeed", &AudioSpawn::moveSpeed);
}

bool AudioSpawn::DoMyAudio() {
    if (GameHandler* level = Game::handler)
        if (AudioMove* emitter = level->playerAudioSpawn)
            emitter->SpawnPos(sampleAudio, spawnPosition, spawnDistance, sampleMove, moveSpeed);
    // The result does not tell whether a sound was started.
    return true;
}

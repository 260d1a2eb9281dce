/*
 * Places a sound source around the player's head and moves it while its clip plays. SpawnPos turns
 * a compass point into a position, starts the clip and then starts AudioPresent, which fixes a
 * direction once and afterwards moves the emitter frame by frame. Start must have found the head
 * and the audio source first, otherwise SpawnPos does nothing.
 */
#include "atmosphere/AudioMove.h"

#include <cstdlib>

#include "flow/Game.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/reflect/TypeInfo.h"

using namespace host;

// The absolute value picks a key of spawnRegion and the sign mirrors it front to back: NE (1) and
// SE (-1) share key 1, while East (0) and West (4) have no partner.
HOST_ENUM(SpawnPosition, {{"North", 2},
                          {"NE", 1},
                          {"East", 0},
                          {"SE", -1},
                          {"South", -2},
                          {"SW", -3},
                          {"West", 4},
                          {"NW", 3}});

HOST_ENUM(AudioMoveType, {{"None", 0},
                          {"TowardsPlayer", 1},
                          {"AwayFromPlayer", -1},
                          {"RotateRight", 2},
                          {"RotateLeft", -2},
                          {"StraightForward", 3},
                          {"StraightBackward", -3},
                          {"StraightRight", 4},
                          {"StraightLeft", -4}});

HOST_COMPONENT(AudioMove) {
    t.Field("spawnRegion", &AudioMove::spawnRegion);
    t.Field("sampleAudio", &AudioMove::sampleAudio);
    t.Field("spawnPosition", &AudioMove::spawnPosition);
    t.Field("spawnDistance", &AudioMove::spawnDistance);
    t.Field("sampleMove", &AudioMove::sampleMove);
    t.Field("moveSpeed", &AudioMove::moveSpeed);
}

void AudioMove::Start() {
    // The emitter sits inside the player; the level's registry names him once a
    // level handler exists.
    Transform* player = Game::player;
    if (!player) player = transform()->root();
    myHead = player->GetChild(0);
    myAudio = GetComponent<AudioSource>();
}

void AudioMove::SpawnPos(AudioClip* _audio, SpawnPosition _pos, float _distToPlayer,
                         AudioMoveType _behave, float _speed) {
    Transform* h = myHead;
    AudioSource* audio = myAudio;
    const int32_t pos = static_cast<int32_t>(_pos);
    const size_t key = static_cast<size_t>(std::abs(pos));
    if (!h || !audio) return;
    if (key >= spawnRegion.keys.size()) {
        Log::Warning(gameObject()->name() + ": AudioMove has no direction key " +
                     std::to_string(key) + "; the sound is not placed");
        return;
    }
    const Keyframe& k = spawnRegion.keys[key];
    // Only the ratio of the two weights counts, since the sum is normalized. If key 1 holds time 1
    // and value 1, NE at distance 3 lands about 2.12 ahead and 2.12 to the right; SE lands 2.12
    // behind and 2.12 to the right.
    const Vector3 d =
        h->forward() * (k.value * static_cast<float>(NumberSign(pos))) + h->right() * k.time;
    transform()->SetPosition(h->position() + d.normalized() * _distToPlayer);
    if (!audio->isPlaying() && _audio) {
        audio->SetClip(_audio);
        audio->Play();
    }
    StartRoutine(AudioPresent(_behave, _speed));
}

Routine AudioMove::AudioPresent(AudioMoveType _behave, float _speed) {
    Transform* self = transform();
    const int32_t behave = static_cast<int32_t>(_behave);
    const float sign = static_cast<float>(NumberSign(behave));
    if (Transform* h = myHead) {
        // Must come before the switch, because case 1 takes the emitter's own forward as the line
        // to the head.
        self->LookAt(h->position());
        switch (std::abs(behave)) {
            case 1: myDirection = self->forward() * sign; break;
            case 3: myDirection = h->forward() * sign; break;
            case 4: myDirection = h->right() * sign; break;
            default: break;  // standing and circling keep the last direction
        }
    }
    // A straight direction is not corrected when the head moves, so a sound sent towards the
    // player from 3 units at speed 1.2 reaches the starting head position after 2.5 seconds and
    // carries on past it.
    while (myAudio && myAudio->isPlaying() && myHead) {
        const float dt = Time::deltaTime();
        // Circling uses the head's current position as its centre; speed 1.2 gives 12 degrees per
        // second, a full turn in 30 seconds.
        if (std::abs(behave) == 2)
            self->RotateAround(myHead->position(), Vector3::up(), _speed * sign * 10.0f * dt);
        else if (behave != 0)
            self->SetPosition(self->position() + myDirection * (_speed * dt));
        co_await NextFrame();
    }
}

#pragma once
// The player's positional scare-sound emitter, an object inside the player: a
// sound starts at a compass point around the head and then stays, moves straight
// (towards or away from the head, forward, sideways) or circles the head while it
// plays. Triggers start it through their AudioSpawn settings.
#include <cstdint>

#include "atmosphere/AudioMoveType.h"
#include "atmosphere/SpawnPosition.h"
#include "host/core/Component.h"
#include "host/core/Object.h"
#include "host/math/AnimationCurve.h"
#include "host/math/Vector.h"

namespace host {
class AudioClip;
class AudioSource;
class Transform;
}  // namespace host

class AudioMove : public host::Component {
public:
    /// Five direction keys, one per |SpawnPosition|: a key's time is the sideways
    /// (rightward) weight, its value the forward weight.
    host::AnimationCurve spawnRegion;
    // Kept for the scene data; the emitter's own steps read the values they are given.
    host::AudioClip* sampleAudio = nullptr;
    SpawnPosition spawnPosition = SpawnPosition::East;
    float spawnDistance = 3;
    AudioMoveType sampleMove = AudioMoveType::None;
    float moveSpeed = 1.2f;

    void Start();

    /// Puts the emitter `_distToPlayer` units from the head towards the compass point
    /// `_pos`, plays `_audio` unless a sound still plays (then it only moves), and
    /// starts one more movement routine. `_speed` is units per second for straight
    /// movements and tenths of degrees per second for circling.
    void SpawnPos(host::AudioClip* _audio, SpawnPosition _pos, float _distToPlayer,
                  AudioMoveType _behave, float _speed);
    /// Moves the emitter every frame, beginning at once, until its sound stops.
    host::Routine AudioPresent(AudioMoveType _behave, float _speed);
    /// 1 for 0, otherwise the sign of `_n`.
    static int32_t NumberSign(int32_t _n) { return _n == 0 ? 1 : (_n < 0 ? -1 : 1); }

    host::Transform* head() const { return myHead; }

private:
    host::Ref<host::Transform> myHead;  ///< the player's first child
    host::Ref<host::AudioSource> myAudio;
    host::Vector3 myDirection{};  ///< travel direction of the current straight movement
};

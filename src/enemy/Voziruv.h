#pragma once
// The enemy's shared state for the whole run: who the player is, where the enemy
// is, his behaviour state and the counters of the command draw. Every level's
// VoziruvHandler sets the references again; state, counters and oldPos carry over
// from one level to the next.
#include <cstdint>

#include "enemy/VoziruvBehave.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"
#include "host/math/Vector.h"

class PlayerSight;

class Voziruv {
public:
    static inline host::Ref<host::Transform> lookTarget;  ///< what the enemy turns to face
    static inline host::Ref<host::Transform> me;          ///< the enemy object
    static inline host::Ref<host::Transform> player;      ///< the player object
    static inline host::Ref<PlayerSight> playerSight;     ///< the player's sight
    static inline VoziruvBehave state = VoziruvBehave::None;
    /// Asks for a Follow teleport at the next cycle of the loop.
    static inline bool playerSightedMe = false;
    /// Where the enemy stood before a mansion spawn; he returns there after being seen.
    static inline host::Vector3 oldPos{};
    /// Teleport cycles spent in state None: a weight of the command draw.
    static inline int32_t lastPlayerSightCounter = 1;

    /// Contact with the player: state IsNear, counter 0, and the player as look target.
    static void GotTarget();
    /// Contact lost: state None.
    static void NoTarget();
    /// Distance between player and enemy; infinity while either is missing.
    static float currentDist();
    /// Moves the enemy to `_position` (remembering where he was when he stands at a
    /// mansion point) and pauses his teleport loop for `_time` seconds. Does nothing
    /// in a level without an enemy.
    static void ForceSpawn(host::Vector3 _position, float _time);

    /// Back to the values of a fresh run (tests and tools start several runs in one process).
    static void ResetForNewRun();
};

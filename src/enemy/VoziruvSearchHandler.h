#pragma once
// The enemy's teleport loop. Every few seconds it draws a command from a curve
// weighted by counters that only grow, turns it into a place on the navigation
// mesh (far enough from the player and, for all but the side jump, out of his
// view) and moves the enemy there at once. A forced spawn pauses the loop.
#include <cstdint>

#include "enemy/SpawnCommand.h"
#include "enemy/SpawnMode.h"
#include "host/core/Component.h"
#include "host/core/Routine.h"
#include "host/math/AnimationCurve.h"
#include "host/math/Vector.h"

class VoziruvSearchHandler : public host::Component {
public:
    float noobProtection = 1;    ///< seconds before the first teleport of a level
    float teleportTimer = 4;     ///< base pause between teleports, plus 1 to 4 s
    float normalPortRange = 20;  ///< sphere around the enemy: RandomSelf, RandomCloserPlayer
    float normalPlayerPortRange =
        35;  ///< sphere around the player: RandomPlayerOut; DirectAggressiv
    float normalPlayerPortInRange = 7;  ///< sphere around the player: RandomPlayerIn
    int32_t rndSpawnPsAmount = 20;      ///< candidates tried per teleport
    float maxSpawnDistToPlayer = 7;     ///< a place must be strictly farther than this
    float validSpawnRegion = 5;         ///< search radius when snapping to the mesh
    int32_t playerNotSightedMe = 0;     ///< cycles run on this component; never reset
    int32_t aggroNormal = 10;           ///< kept for the scene data; nothing reads it
    /// Maps a draw in [0, 1] to a command value (cut towards zero).
    host::AnimationCurve commandCurve;

    void Start();

    /// One teleport attempt: moves the enemy, or leaves him and logs why not.
    void ChangePosition(SpawnCommand _command);
    /// Tries up to rndSpawnPsAmount candidates of `_mode` around `_centre` (for Follow
    /// and AggressivFront a direction, for AggressivSide a side selector: x <= 0 is the
    /// left edge). True with the first acceptable mesh point in `_point`; false with the
    /// zero vector and the error "No Matchable Spawn!".
    bool RandomPoint(host::Vector3 _centre, float _range, SpawnMode _mode, host::Vector3& _point);
    /// The weighted draw of the next command.
    SpawnCommand CalculateVoziruvSpawn();
    /// The weight of a counter or state value: factor / 200 + 1.
    static float PercentOf(float _factor) { return _factor / 200.0f + 1.0f; }
    /// Stops every "TeleportTimer" and starts a fresh one `_seconds` later. An earlier
    /// force wait still waiting is left alone, so two may end up running side by side.
    void ForceWait(float _seconds);

    host::Routine NoobTimer();
    host::Routine TeleportTimer();
    host::Routine ForceTimer(float _seconds);

private:
    /// The candidate of one attempt, before snapping to the mesh.
    host::Vector3 Candidate(host::Vector3 _centre, float _range, SpawnMode _mode) const;
    /// Whether a snapped candidate may be used.
    /// Degrees beyond the beam's half-angle within which a side landing counts as seen;
    /// the side aim itself lies about 3 degrees outside the beam.
    static constexpr float kSideViewMargin = 1.0f;
    bool Acceptable(host::Vector3 _point, SpawnMode _mode) const;
    /// Centre and mode of a DirectAggressiv jump, from whether the player walks.
    void AggressiveTarget(host::Vector3& _centre, SpawnMode& _mode) const;
};

/*
 * Teleports the enemy around the player in a timed loop. After the starting delay, TeleportTimer
 * either takes a pending Follow or draws a command from the curve, and ChangePosition turns it
 * into a centre, a range and a mode. RandomPoint then tries candidates, snaps them to the
 * navigation mesh and lets Acceptable judge the landing. Player, sight and behaviour state come
 * from the Voziruv statics, which the loop also updates. ForceWait stops the loop and starts it
 * afresh after a pause.
 */
#include "enemy/VoziruvSearchHandler.h"

#include <cmath>
#include <limits>
#include <string>

#include "enemy/Voziruv.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/navigation/NavMesh.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/Random.h"
#include "player/PlayerSight.h"

using namespace host;

HOST_COMPONENT(VoziruvSearchHandler) {
    t.Field("noobProtection", &VoziruvSearchHandler::noobProtection);
    t.Field("teleportTimer", &VoziruvSearchHandler::teleportTimer);
    t.Field("normalPortRange", &VoziruvSearchHandler::normalPortRange);
    t.Field("normalPlayerPortRange", &VoziruvSearchHandler::normalPlayerPortRange);
    t.Field("normalPlayerPortInRange", &VoziruvSearchHandler::normalPlayerPortInRange);
    t.Field("rndSpawnPsAmount", &VoziruvSearchHandler::rndSpawnPsAmount);
    t.Field("maxSpawnDistToPlayer", &VoziruvSearchHandler::maxSpawnDistToPlayer);
    t.Field("validSpawnRegion", &VoziruvSearchHandler::validSpawnRegion);
    t.Field("aggroNormal", &VoziruvSearchHandler::aggroNormal);
    t.Field("commandCurve", &VoziruvSearchHandler::commandCurve);
}

namespace {

/// A curve value as a command: cut towards zero, kept inside the 32-bit range.
SpawnCommand CommandOfValue(float value) {
    // A NaN or an infinity has no integer value, so it becomes None, which ChangePosition refuses.
    if (!std::isfinite(value)) return SpawnCommand::None;
    constexpr float lo = static_cast<float>(std::numeric_limits<int32_t>::min());
    constexpr float hi = 2147483520.0f;  // largest float below 2^31
    // Cutting towards zero makes 2.9 the command 2 and -0.5 the command 0. Numbers that name no
    // command pass through and are refused later.
    return static_cast<SpawnCommand>(static_cast<int32_t>(Mathf::Clamp(value, lo, hi)));
}

void LogImpossible(SpawnCommand command) {
    const int32_t v = static_cast<int32_t>(command);
    // The name is null for a number outside the table, and the number itself is then printed.
    const char* name = reflect::EnumDescOf<SpawnCommand>().NameOf(v);
    Log::Error((name ? std::string(name) : std::to_string(v)) + " is not possible at this point!");
}

}  // namespace

void VoziruvSearchHandler::Start() {
    StartRoutine("NoobTimer", NoobTimer());
}

Routine VoziruvSearchHandler::NoobTimer() {
    // Grace period of noobProtection seconds before the first teleport can happen.
    co_await Seconds(noobProtection);
    StartRoutine("TeleportTimer", TeleportTimer());
}

Routine VoziruvSearchHandler::TeleportTimer() {
    while (Voziruv::state == VoziruvBehave::IsInSight) co_await NextFrame();
    for (;;) {
        // Counted before the draw, so the very first cycle in state None already weighs 2, not the
        // initial 1.
        if (Voziruv::state == VoziruvBehave::None) ++Voziruv::lastPlayerSightCounter;
        // In sight he stays put, but the cycle still runs on, and a pending playerSightedMe waits
        // for a later one.
        if (Voziruv::state != VoziruvBehave::IsInSight) {
            if (Voziruv::playerSightedMe) {
                ChangePosition(SpawnCommand::Follow);
                // Used up even when no place was found, so one request gives one Follow attempt.
                Voziruv::playerSightedMe = false;
            } else {
                ChangePosition(CalculateVoziruvSpawn());
            }
        }
        ++playerNotSightedMe;
        // The random 1 to 4 seconds on top keep the rhythm uneven: a teleportTimer of 5 waits 6 to
        // 9 seconds.
        co_await Seconds(teleportTimer + Random::Range(1.0f, 4.0f));
        // The forced state lasts through one cycle and its wait, so that cycle's draw still uses
        // the ForcedPos weight.
        if (Voziruv::state == VoziruvBehave::ForcedPos) Voziruv::state = VoziruvBehave::IsNear;
        co_await NextFrame();
    }
}

void VoziruvSearchHandler::ForceWait(float _seconds) {
    // Without this stop the running loop could move him off the forced point during the pause.
    StopRoutine("TeleportTimer");
    StartRoutine(ForceTimer(_seconds));
}

Routine VoziruvSearchHandler::ForceTimer(float _seconds) {
    co_await Seconds(_seconds);
    // Starts under the same name as before, so a later ForceWait can stop it again.
    StartRoutine("TeleportTimer", TeleportTimer());
}

// Draws 0 to 100, scales it by three weights of the form value / 200 + 1 and reads the curve
// there. A draw of 50 with 20 cycles, a sight counter of 10 and state None gives 50 * 1.1 * 1.05 *
// 0.95, about 54.9, so the curve is read near 0.55.
SpawnCommand VoziruvSearchHandler::CalculateVoziruvSpawn() {
    float r = Random::Range(0.0f, 100.0f);
    r = r * PercentOf(static_cast<float>(playerNotSightedMe)) *
        PercentOf(static_cast<float>(Voziruv::lastPlayerSightCounter)) *
        PercentOf(static_cast<float>(static_cast<int32_t>(Voziruv::state)));
    // Right after contact a second draw may choose Follow directly: with r at 60 it does so about
    // six times in ten.
    if (Voziruv::lastPlayerSightCounter == 0 && Voziruv::state == VoziruvBehave::IsNear &&
        r > Random::Range(0.0f, 100.0f)) {
        Log::Message("Follow! ");
        return SpawnCommand::Follow;
    }
    // The weights can lift r above 100; the cap keeps the curve input at 1 or below.
    return CommandOfValue(commandCurve.Evaluate(Mathf::Min(r, 100.0f) / 100.0f));
}

// Works in two passes: the first switch refuses what is not a teleport, the second sets the
// geometry. The enemy moves only if RandomPoint finds a place.
void VoziruvSearchHandler::ChangePosition(SpawnCommand _command) {
    switch (_command) {
        case SpawnCommand::RandomSelf:
        case SpawnCommand::RandomCloserPlayer:
        case SpawnCommand::RandomPlayerOut:
        case SpawnCommand::RandomPlayerIn:
        case SpawnCommand::DirectAggressiv:
        case SpawnCommand::Follow: break;
        // None, Forced and unnamed numbers end here with an error in the log and no move.
        default: LogImpossible(_command); return;
    }
    // Every place is measured against the player; a level without one has none.
    Transform* player = Voziruv::player;
    if (!player) return;
    const Vector3 self = transform()->position();
    const Vector3 p = player->position();
    // These starting values are the whole of RandomSelf; the other commands change only what
    // differs.
    Vector3 centre = self;
    float range = normalPortRange;
    SpawnMode mode = SpawnMode::OnSphere;
    switch (_command) {
        case SpawnCommand::RandomCloserPlayer: mode = SpawnMode::OnSphereCloser; break;
        case SpawnCommand::RandomPlayerOut: centre = p, range = normalPlayerPortRange; break;
        case SpawnCommand::RandomPlayerIn:
            centre = p, range = normalPlayerPortInRange, mode = SpawnMode::InsideSphere;
            break;
        case SpawnCommand::DirectAggressiv:
            range = normalPlayerPortRange;
            // Replaces the centre with a direction or a side marker, which Candidate reads
            // according to the mode.
            AggressiveTarget(centre, mode);
            break;
        case SpawnCommand::Follow:
            // Here the centre is the direction from him to the player, not a place, and the range
            // is their distance.
            centre = p - self, range = Vector3::Distance(p, self), mode = SpawnMode::Follow;
            break;
        default: break;
    }
    Vector3 point;
    // On failure the point is zero and must not be used, so the move stays inside this branch.
    if (RandomPoint(centre, range, mode, point)) {
        transform()->SetPosition(point);
        // For the run trace: the quoted texts only tell of failures.
        const char* name =
            reflect::EnumDescOf<SpawnCommand>().NameOf(static_cast<int32_t>(_command));
        Log::Message("Teleport ", name ? name : "");
    } else if (_command == SpawnCommand::Follow) {
        Log::Error("No Matchable FollowSpawn!");
    }
}

// Picks the front or the side form of the aggressive teleport. Relies on ChangePosition having
// checked that the player exists.
void VoziruvSearchHandler::AggressiveTarget(Vector3& _centre, SpawnMode& _mode) const {
    Transform* player = Voziruv::player;
    NavMeshAgent* agent = player->GetComponent<NavMeshAgent>();
    // A path in progress is taken as walking; a player without an agent gets the side form.
    if (agent && agent->hasPath()) {
        // The head is the second level of first children; its forward is the walking view.
        Transform* head = player->GetChild(0) ? player->GetChild(0)->GetChild(0) : nullptr;
        Vector3 f = (head ? head : player)->forward();
        // Height is dropped so that looking up or down does not tilt the aim; Candidate restores
        // unit length.
        _centre = {f.x, 0, f.z};
        _mode = SpawnMode::AggressivFront;
    } else {
        // Only the sign of x matters later: zero means the left edge and one the right, at even
        // odds.
        _centre = Random::Range(0.0f, 1.0f) > 0.5f ? Vector3::zero() : Vector3::one();
        _mode = SpawnMode::AggressivSide;
    }
}

// Makes up to rndSpawnPsAmount tries and returns the first landing that passes; an amount of zero
// or less fails at once.
bool VoziruvSearchHandler::RandomPoint(Vector3 _centre, float _range, SpawnMode _mode,
                                       Vector3& _point) {
    for (int32_t i = 0; i < rndSpawnPsAmount; ++i) {
        NavMeshHit hit;
        // The candidate may hang in the air or sit in a wall, so it is snapped to the mesh within
        // validSpawnRegion, and a miss costs one try.
        if (!NavMesh::SamplePosition(Candidate(_centre, _range, _mode), hit, validSpawnRegion,
                                     NavMesh::AllAreas))
            continue;
        // Judges the snapped point, since that is where he would stand, not the raw candidate.
        if (Acceptable(hit.position, _mode)) {
            _point = hit.position;
            return true;
        }
    }
    _point = Vector3::zero();
    Log::Error("No Matchable Spawn!");
    return false;
}

// Turns centre, range and mode into one raw point that is not yet on the mesh. The centre is a
// place for the sphere modes, a direction for Follow and AggressivFront, and a side marker for
// AggressivSide.
Vector3 VoziruvSearchHandler::Candidate(Vector3 _centre, float _range, SpawnMode _mode) const {
    Transform* player = Voziruv::player;
    const Vector3 p = player ? player->position() : Vector3::zero();
    switch (_mode) {
        case SpawnMode::InsideSphere: return _centre + Random::insideUnitSphere() * _range;
        case SpawnMode::Follow:
            // Starts at least 3 units from himself and stops 2 short of the player's distance: at
            // 10 units apart he goes 3 to 8 units along the line.
            return transform()->position() +
                   _centre.normalized() * Random::Range(3.0f, _range - 2.0f);
        // Has no random part, so all tries of one RandomPoint call aim at the same point.
        case SpawnMode::AggressivFront: return p + _centre.normalized() * _range;
        case SpawnMode::AggressivSide: {
            PlayerSight* sight = Voziruv::playerSight;
            Vector3 edge;
            if (sight)
                edge =
                    _centre.x <= 0 ? sight->LightBeamDirLeft(true) : sight->LightBeamDirRight(true);
            // Measured from the player along the chosen edge, at least 2 units out.
            return p + edge.normalized() * Random::Range(2.0f, _range);
        }
        // Also serves None and OnSphereCloser; the closer condition is tested in Acceptable.
        default: return _centre + Random::onUnitSphere() * _range;
    }
}

bool VoziruvSearchHandler::Acceptable(Vector3 _point, SpawnMode _mode) const {
    Transform* player = Voziruv::player;
    if (!player) return false;
    const float d = Vector3::Distance(player->position(), _point);
    // Despite its name the field is a lower bound: with a value of 3, a landing at 3 units is
    // refused and one at 3.1 goes on. The negated form also refuses a NaN distance.
    if (!(d > maxSpawnDistToPlayer)) return false;
    PlayerSight* sight = Voziruv::playerSight;
    if (_mode == SpawnMode::AggressivSide) {
        // The aim lies just outside the beam, but snapping it to the mesh near a wall can
        // pull it back into view: such a landing is refused like a seen one.
        return !(sight && sight->PointIsInLightBeam(_point, kSideViewMargin));
    }
    // For the other modes a place in the player's view is refused; without a sight this test is
    // skipped.
    if (sight && sight->PointPositionIsInLightBeam(_point)) return false;
    // With the enemy 12 units from the player, a landing at 9 passes and one at 14 is refused.
    if (_mode == SpawnMode::OnSphereCloser && !(Voziruv::currentDist() > d)) return false;
    return true;
}

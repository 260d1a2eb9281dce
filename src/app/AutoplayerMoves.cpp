// The autoplay bot's body: walking the navigation mesh, turning the view and the
// thumbs on the sticks (or the axes) that do both.
#include <cmath>

#include "app/Autoplayer.h"
#include "app/AutoplayerWorld.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "host/input/Input.h"
#include "host/input/InputFeed.h"
#include "host/math/Mathf.h"
#include "host/navigation/NavMesh.h"
#include "host/physics/Physics.h"
#include "interaction/InteractState.h"
#include "interaction/Interaction.h"
#include "studio/input/FollowableJoystick.h"
#include "studio/input/InputDampening.h"

using host::Vector2;
using host::Vector3;
using namespace autoplay;

namespace {

// Smaller errors move no stick. It lies below the 2.5 degrees at which LookAt reports success, so
// the view still closes in after that.
constexpr float kLookTolerance = 0.8f;  // degrees
const Vector2 kLeftThumb{300, 300};
const Vector2 kRightThumb{1500, 300};

/// A stick deflection for an error that the full deflection `perFull` corrects in one
/// frame: within the dead zone a small error moves the stick just past it.
float Deflection(float error, float perFull, float deadZone) {
    // The check of perFull also keeps the division below from dividing by zero.
    if (std::abs(error) < kLookTolerance || perFull <= 0) return 0;
    // Corrects 70% of the error per frame so as not to swing past: with perFull 2.5, an error of 1
    // degree gives 0.28 and one of 10 is cut to 1.
    float v = host::Mathf::Clamp(error / perFull * 0.7f, -1.0f, 1.0f);
    if (std::abs(v) < deadZone) v = v < 0 ? -deadZone : deadZone;
    return v;
}

}  // namespace

Vector3 Autoplayer::Eye() const {
    PlayerController* pc = Controller();
    return Game::player->position() + (pc ? pc->offset : Vector3());
}

Vector3 Autoplayer::Foot() const {
    const Vector3 p = Game::player->position();
    host::NavMeshHit hit;
    // Paths start on the mesh, so the nearest point within 4 is used; if there is none, the raw
    // position has to do.
    if (host::NavMesh::SamplePosition(p, hit, 4)) return hit.position;
    return p;
}

namespace {

/// The view from `eye` to the object's middle meets the object first.
bool ClearView(Vector3 eye, host::GameObject& go, Vector3 aim) {
    host::RaycastHit hit;
    const Vector3 d = aim - eye;
    // The ray goes half a unit past the middle, so a surface lying just behind that point is still
    // met. Hitting nothing counts as no view.
    if (!host::Physics::Raycast(eye, d.normalized(), hit, d.magnitude() + 0.5f,
                                host::Physics::DefaultRaycastLayers))
        return false;
    // Parts of the object have their own transforms, so a hit on a child counts too.
    return hit.transform && hit.transform->IsChildOf(*go.transform());
}

}  // namespace

bool Autoplayer::Approach(host::GameObject& go, float reach, double dt) {
    const Vector3 aim = AimPoint(go);
    const float d = Vector3::Distance(Eye(), aim);
    // With a chosen place, being near the object is not enough: the foot must come within 0.4 of
    // that place.
    const bool atStand = !standAt_ || Flat(Foot() - *standAt_).magnitude() < 0.4f;
    // The extra unit keeps the bot from starting and stopping at the edge: with a reach of 2.2 it
    // walks again only beyond 3.2.
    if (reached_ && d > reach + 1.0f) reached_ = false;
    if (!reached_ && d <= reach && atStand) reached_ = true;
    if (!reached_) {
        host::NavMeshHit hit;
        // The object's middle is seldom on the mesh, so the way leads to the nearest mesh point
        // within 5.
        const Vector3 goal = standAt_                                     ? *standAt_
                             : host::NavMesh::SamplePosition(aim, hit, 5) ? hit.position
                                                                          : aim;
        const bool walking = WalkTo(goal, dt);
        // At the end of the way and still too far: look from here, it may do.
        if (walking || Vector3::Distance(Eye(), aim) > std::max(reach, 4.0f)) return false;
    }
    move_ = {};
    const bool looking = LookAt(aim);
    // Something else stands in the view: find a place to see it from.
    blocked_ = looking && !ClearView(Eye(), go, aim) ? blocked_ + dt : 0;
    // Half a second without a break is needed, so something passing through the view does not
    // count. One place is chosen per step, as standAt_ stays set until BeginStep.
    if (blocked_ > 0.5 && !standAt_) {
        blocked_ = 0;
        if (auto place = StandPoint(go, aim, reach)) {
            standAt_ = *place;
            // Makes the next frame walk to the new place although the object is already within
            // reach.
            reached_ = false;
        } else {
            reason_ = "something stands between the player and it, and no place shows it";
        }
    }
    return looking;
}

std::optional<Vector3> Autoplayer::StandPoint(host::GameObject& go, Vector3 aim, float reach) {
    const Vector3 foot = Foot();
    const float eyeHeight = Eye().y - foot.y;
    std::optional<Vector3> best;
    float bestLength = host::Mathf::Infinity;
    // Tries two circles round the object, 1.65 and 1.1 for a reach of 2.2, in 16 directions 22.5
    // degrees apart. Of the places that pass, the one with the shortest walk wins.
    for (float r : {reach * 0.75f, reach * 0.5f})
        for (int k = 0; k < 16; ++k) {
            const float a = static_cast<float>(k) * host::Mathf::PI / 8;
            host::NavMeshHit hit;
            if (!host::NavMesh::SamplePosition(aim + Vector3(std::sin(a), 0, std::cos(a)) * r, hit,
                                               1.0f))
                continue;
            // The view is tested from where the eye would be if the player stood there.
            const Vector3 eye = hit.position + Vector3(0, eyeHeight, 0);
            // The distance is checked again because snapping to the mesh may have moved the point
            // out of reach.
            if (Vector3::Distance(eye, aim) > reach || !ClearView(eye, go, aim)) continue;
            host::NavMeshPath path;
            if (!host::NavMesh::CalculatePath(foot, hit.position, host::NavMesh::AllAreas, path) ||
                path.status != host::NavMeshPathStatus::PathComplete)
                continue;
            float length = 0;
            for (size_t i = 1; i < path.corners.size(); ++i)
                length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
            if (length < bestLength) {
                bestLength = length;
                best = hit.position;
            }
        }
    return best;
}

bool Autoplayer::WalkTo(Vector3 goal, double dt) {
    const Vector3 foot = Foot();
    replan_ -= dt;
    // A plan lasts one second, or less when the goal moves by more than half a unit.
    if (corners_.empty() || replan_ <= 0 || Vector3::Distance(goal, planGoal_) > 0.5f) {
        host::NavMeshPath path;
        if (!host::NavMesh::CalculatePath(foot, goal, host::NavMesh::AllAreas, path) ||
            path.corners.empty()) {
            reason_ = "no way on the navigation mesh";
            return false;
        }
        corners_ = path.corners;
        // Corner 0 is the start of the path, where the player already stands.
        corner_ = 1;
        planGoal_ = goal;
        replan_ = 1.0;
    }
    // Corners in between may be cut at 0.35, but the last one needs 0.15. The loop passes several
    // close corners in one frame.
    while (corner_ < corners_.size() && Flat(corners_[corner_] - foot).magnitude() <
                                            (corner_ + 1 < corners_.size() ? 0.35f : 0.15f))
        ++corner_;
    // Not always a failure: Approach takes this false as a sign to try looking from here.
    if (corner_ >= corners_.size()) {
        reason_ = "came as near as the navigation mesh allows, not near enough";
        return false;
    }
    const Vector3 to = Flat(corners_[corner_] - foot);
    // Stuck against something: plan again soon.
    const bool held = Game::state == TheStates::Interaction;  // a use holds the player
    // Held by something on the way that is not the goal: walk on looking over it.
    InteractState* state = Game::handler ? Game::handler->interactState : nullptr;
    // Null when the step's object has no interaction; then whatever holds the player counts as
    // being in the way.
    const host::Transform* goalObject = target_ ? target_->transform() : nullptr;
    if (held && state && state->inspectingObj.get() && state->inspectingObj.get() != goalObject)
        lookOver_ = 2.0;
    lookOver_ -= dt;
    // Less than 0.002 in a frame is standing still. Frames in which a use holds the player reset
    // the count, as he is not stuck then.
    stuck_ = !held && Vector3::Distance(foot, lastFoot_) < 0.002f ? stuck_ + dt : 0;
    lastFoot_ = foot;
    if (stuck_ > 2) {
        reason_ = "stuck on the way";
        // Forces a new plan in the next call.
        replan_ = 0;
    } else {
        reason_ = "walking there";
    }
    host::Transform* head = Head();
    Vector3 f = Flat(head->forward());
    // A view straight up or down has no horizontal direction, so the body's is used.
    if (f.magnitude() < 0.01f) f = Flat(Game::player->forward());
    f = f.normalized();
    // The right-hand side of the view: for f = (0, 0, 1) it is (1, 0, 0).
    const Vector3 r(f.z, 0, -f.x);
    const Vector3 dir = to.normalized();
    const float rest = Flat(corners_.back() - foot).magnitude();
    // Slows down near the end so as not to overshoot: 3 units away gives full speed, 0.75 gives
    // half, and it never drops below 0.35.
    const float speed = host::Mathf::Clamp(rest / 1.5f, 0.35f, 1.0f);
    // The stick works relative to the view: x is the share to the right, y the share ahead.
    move_ = Vector2(Vector3::Dot(dir, r), Vector3::Dot(dir, f)) * speed;
    LookAhead(to, lookOver_ > 0 ? 35.0f : 0.0f);
    return true;
}

void Autoplayer::LookAhead(Vector3 direction, float pitch) {
    direction = Flat(direction);
    // Without a usable direction the present heading is kept and only the pitch changes.
    if (direction.magnitude() < 0.01f) direction = Flat(Head()->forward());
    // Aims at a point 10 units off; a pitch of 35 degrees puts it about 7 units above the eye.
    LookAt(Eye() + direction.normalized() * 10.0f +
           Vector3(0, 10.0f * std::tan(pitch * host::Mathf::Deg2Rad), 0));
}

float Autoplayer::LookRate(double dt) const {
    PlayerController* pc = Controller();
    const float t = pc ? pc->ClampedDeltaTime(static_cast<float>(dt)) : static_cast<float>(dt);
    const float boost = pc ? pc->rotBoost : 2.5f;
    // Degrees turned in one frame at full deflection. For t = 1/60 and a boost of 2.5 that is 2.5
    // with the sticks and about 1.46 with the axes.
    return boost * t * (pc && pc->virtualControl ? 60.0f : 35.0f);
}

bool Autoplayer::LookAt(Vector3 point) {
    host::Transform* head = Head();
    if (!head) return false;
    const Vector3 f = head->forward();
    const Vector3 d = point - Eye();
    const float yaw = host::Mathf::Atan2(f.x, f.z) * host::Mathf::Rad2Deg;
    // Clamped because rounding can push f.y just past 1, where asin has no result.
    const float pitch = std::asin(host::Mathf::Clamp(f.y, -1.0f, 1.0f)) * host::Mathf::Rad2Deg;
    const float wantYaw = host::Mathf::Atan2(d.x, d.z) * host::Mathf::Rad2Deg;
    const float wantPitch =
        host::Mathf::Atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * host::Mathf::Rad2Deg;
    // Takes the short way round: from 350 to 10 degrees is 20, not -340.
    const float yawError = host::Mathf::DeltaAngle(yaw, wantYaw);
    const float pitchError = wantPitch - pitch;
    PlayerController* pc = Controller();
    float deadZone = 0.02f;
    if (pc && pc->virtualControl && pc->rightControl && pc->rightControl->joystick)
        deadZone = 1.0f / std::max(pc->rightControl->joystick->maxRange, 1.0f) + 0.02f;
    // A stick needs more than one unit of its range to react: with maxRange 50 the dead zone is
    // 0.04.
    const float rate = LookRate(1.0 / 60.0);
    look_ = Vector2(Deflection(yawError, rate, deadZone), Deflection(pitchError, rate, deadZone));
    return std::abs(yawError) < 2.5f && std::abs(pitchError) < 2.5f;
}

// --- input --------------------------------------------------------------------------

void Autoplayer::ReleaseFingers() {
    // Only fingers that are down are lifted, so calling this every frame outside a chapter sends
    // no extra touches.
    if (leftDown_) host::InputFeed::Touch(0, host::TouchPhase::Ended, kLeftThumb);
    if (rightDown_) host::InputFeed::Touch(1, host::TouchPhase::Ended, kRightThumb);
    leftDown_ = rightDown_ = false;
    for (const char* axis : {"hori1", "verti1", "hori2", "verti2"}) host::InputFeed::Axis(axis, 0);
}

void Autoplayer::Feed(double) {
    PlayerController* pc = chapter_ ? Controller() : nullptr;
    if (!pc) {
        ReleaseFingers();
        return;
    }
    // The puzzle's roll: the phone tilted sideways, or the controller's axis without
    // an accelerometer.
    InteractState* state = Game::handler ? Game::handler->interactState : nullptr;
    const bool tilt = state && state->myInputs == IActsInput::Accel;
    if (tilt && roll_ != 0) {
        // Read only on the first tilted frame; later the sensor would return the bot's own tilt.
        if (!tilted_) restingTilt_ = host::Input::acceleration();
        tilted_ = true;
        // Keeps the reading at length 1: a roll of 0.6 gives (0.6, -0.8, 0).
        host::InputFeed::Acceleration(Vector3(roll_, -std::sqrt(1 - roll_ * roll_), 0));
    } else if (tilted_) {
        tilted_ = false;
        host::InputFeed::Acceleration(restingTilt_);
    }
    // The roll goes out by one way only, by tilt or by axis.
    const float roll = tilt ? 0 : roll_;
    if (!pc->virtualControl) {
        // Set for a controller: the axes walk and look.
        host::InputFeed::Axis("hori1", move_.x + roll);
        host::InputFeed::Axis("verti1", move_.y);
        host::InputFeed::Axis("hori2", look_.x);
        host::InputFeed::Axis("verti2", look_.y);
        return;
    }
    host::InputFeed::Axis("hori1", roll);
    // One thumb on each stick, kept down; put down again when a stick let it go.
    auto thumb = [](int finger, Vector2 at, Vector2 deflection, bool& down, int& held,
                    Kestrune::InputSystem::FollowableJoystick* stick) {
        if (!stick) return;
        // The finger first goes down in the middle and moves from the next frame on, so the stick
        // can take that point as its centre.
        if (!down) {
            host::InputFeed::Touch(finger, host::TouchPhase::Began, at);
            down = true;
            held = 0;
            return;
        }
        // The stick gets three frames to react to the touch. If it is inactive after that, the
        // finger is lifted and put down again next frame.
        if (++held > 3 && !stick->IsActive()) {
            host::InputFeed::Touch(finger, host::TouchPhase::Ended, at);
            down = false;
            return;
        }
        // Scales the wish to the stick's travel: a deflection of 1 is its full distance from the
        // thumb's point.
        const Vector2 offset = deflection * stick->MaxDistance();
        host::InputFeed::Touch(finger, host::TouchPhase::Moved, at + offset);
    };
    thumb(0, kLeftThumb, move_, leftDown_, leftHeld_, pc->leftControl);
    thumb(1, kRightThumb, look_, rightDown_, rightHeld_,
          pc->rightControl ? pc->rightControl->joystick : nullptr);
}

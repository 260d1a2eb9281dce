/*
 * Turns each frame's input into a view direction, a destination for the agent and an interaction
 * under the view ray. Start caches the components and fits icons, acceleration and sensitivity to
 * the mode flags. Update then runs in a fixed order: advert lock, film grain, look, walk, view
 * ray, arrival. The walking and aiming methods share hit, item and isInteracting, and their bool
 * results tell Update whether Arrival still runs. With sticks or axes JoyMove sets the destination
 * before the view ray, which may cancel it; in gaze walking the ray's hit sets it.
 */
#include "player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameMasterScript.h"
#include "host/animation/Animation.h"
#include "host/animation/Animator.h"
#include "host/audio/AudioSource.h"
#include "host/core/Time.h"
#include "host/input/Input.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/Camera.h"
#include "host/services/VR.h"
#include "host/storage/PlayerPrefs.h"
#include "host/ui/Image.h"
#include "interaction/Interaction.h"
#include "player/PlayerHealth.h"
#include "player/PlayerSight.h"
#include "studio/input/FollowableJoystick.h"
#include "studio/input/InputDampening.h"
#include "studio/input/InputManager.h"
#include "ui/GameSettings.h"

using namespace host;
using Kestrune::InputSystem::InputManager;

// The message names are looked up as text: Flicker schedules "ResetFlickerSound" by this string,
// so both places have to change together.
HOST_COMPONENT(PlayerController) {
    t.Field("rayInteractionMask", &PlayerController::rayInteractionMask);
    t.Field("uiStateImage", &PlayerController::uiStateImage);
    t.Field("uiStateSprites", &PlayerController::uiStateSprites);
    t.Field("offset", &PlayerController::offset);
    t.Field("animFlicker", &PlayerController::animFlicker);
    t.Field("animGrain", &PlayerController::animGrain);
    t.Field("grainImage", &PlayerController::grainImage);
    t.Field("walkSpeed", &PlayerController::walkSpeed);
    t.Field("walkSpeedVirtController", &PlayerController::walkSpeedVirtController);
    t.Field("onSightSound", &PlayerController::onSightSound);
    t.Field("canMove", &PlayerController::canMove);
    t.Field("canTOTALMove", &PlayerController::canTOTALMove);
    t.Field("remoteControll", &PlayerController::remoteControll);
    t.Field("hardRemoteC", &PlayerController::hardRemoteC);
    t.Field("virtualControl", &PlayerController::virtualControl);
    t.Field("lightCones", &PlayerController::lightCones);
    t.Field("testingThis", &PlayerController::testingThis);
    t.Field("isFlickerSoundCD", &PlayerController::isFlickerSoundCD);
    t.Field("neckX", &PlayerController::neckX);
    t.Field("neckY", &PlayerController::neckY);
    t.Field("rotBoost", &PlayerController::rotBoost);
    t.Field("moveBoost", &PlayerController::moveBoost);
    t.Field("virtController", &PlayerController::virtController);
    t.Field("leftControl", &PlayerController::leftControl);
    t.Field("rightControl", &PlayerController::rightControl);
    t.Message("ResetFlickerSound", &PlayerController::ResetFlickerSound);
    t.Message("LockForAdd", &PlayerController::LockForAdd);
    t.Message("TryToCallBackbuttonManually", &PlayerController::TryToCallBackbuttonManually);
}

namespace {
// Also the upper limit of an interaction's reach, since an interactRadius above it is never tested
// against a longer hit.
constexpr float kViewRayLength = 50;
/// Degrees per unit of the mouse axes (0.1 per pixel) and of look sensitivity.
constexpr float kMouseLookPerUnit = 0.45f;
/// Share of the film grain's strength left in the photosensitivity mode.
constexpr float kSoftGrain = 0.35f;
// Ground farther below than this gives no new destination, and the previous one stays in force.
constexpr float kGroundRayLength = 10;
// Both limits are exclusive. Looking up gives pitches just under 360, which fall outside the range
// and stop the walk.
constexpr float kGazeMinPitch = 2;
constexpr float kGazeMaxPitch = 60;
// Icons of uiStateSprites.
constexpr int kIconDefault = 1;
constexpr int kIconDone = 2;
// The picture shown for a mechanic. Start copies one of the three following entries over it, so
// those are sources and are not shown by their own index.
constexpr int kIconMechanic = 3;
constexpr int kIconMechanicHandheld = 4;
constexpr int kIconMechanicHeadset = 5;
constexpr int kIconMechanicNoTilt = 6;
}  // namespace

PlayerController* PlayerController::OfPlayer() {
    Transform* p = Game::player;
    return p ? p->GetComponent<PlayerController>() : nullptr;
}

void PlayerController::SetTarget(Vector3 _value) {
    _target = _value;
    if (nAgent) nAgent->SetDestination(_value);
}

// --- start-up -----------------------------------------------------------------------

void PlayerController::Start() {
    plHealth = GetComponent<PlayerHealth>();
    nAgent = GetComponent<NavMeshAgent>();
    // Without a main camera head stays null, and Update then does nothing beyond the film grain.
    if (Camera* cam = Camera::main()) head = cam->transform();
    if (nAgent) nAgent->updateRotation = false;
    if (animGrain) grainAudio = animGrain->GetComponent<AudioSource>();

    // Steering has to answer the sticks and axes at once; only gaze walking eases in.
    float acceleration = 8;
    GameMasterScript* master = Game::master;
    if (master && master->controllerSupport) {
        JoyStickStart();
        acceleration = 200;
    }
    // Copies only when both entries exist; a list that is too short keeps its pictures. Copying
    // entry 6 to 3 needs at least 7 entries.
    auto setSprite = [this](int to, int from) {
        if (static_cast<int>(uiStateSprites.size()) > std::max(to, from))
            uiStateSprites[to] = uiStateSprites[from];
    };
    const bool cones = lightCones.size() >= 2;
    if (hardRemoteC) {
        setSprite(kIconMechanic, kIconMechanicHandheld);
        if (cones) {
            if (lightCones[0]) lightCones[0]->SetActive(false);
            if (lightCones[1]) lightCones[1]->SetActive(true);
        }
        acceleration = 200;
    } else {
        setSprite(kIconMechanic, kIconMechanicHeadset);
        if (cones) {
            if (lightCones[0]) lightCones[0]->SetActive(false);
            if (lightCones[1]) lightCones[1]->SetActive(false);
        }
    }
    PlaceSaveIcon(hardRemoteC ? -20.35f : -21.62993f);
    // Has to follow the choice by headset above, as it overwrites the same entry on devices
    // without an accelerometer.
    if (!SystemInfo::supportsAccelerometer()) setSprite(kIconMechanic, kIconMechanicNoTilt);
    if (nAgent) nAgent->acceleration = acceleration;

    if (PlayerSight* sight = GetComponent<PlayerSight>()) sight->SetSight(hardRemoteC);
    if (!VR::enabled() && PlayerPrefs::HasKey("ctrlSense")) {
        const float sense = PlayerPrefs::GetFloat("ctrlSense");
        // A stored 0 is passed over, because rotBoost is a factor of the controller and mouse look
        // and would freeze the view.
        if (sense != 0) rotBoost = sense;
    }
}

void PlayerController::PlaceSaveIcon(float _height) {
    GameHandler* handler = Game::handler;
    if (!handler || !handler->saveIconAnim) return;
    Transform* icon = handler->saveIconAnim->transform();
    Vector3 p = icon->localPosition();
    p.y = _height;
    icon->SetLocalPosition(p);
}

// --- per frame ----------------------------------------------------------------------

void PlayerController::Update() {
    if (!canTOTALMove) {
        // Locked for an advert: nothing moves, not even towards the last destination.
        if (nAgent && nAgent->hasPath()) nAgent->ResetPath();
        return;
    }
    // Runs ahead of the checks for head and agent, so lost life shows even when the player cannot
    // be steered.
    HandleVoziruvDamage();
    if (!head || !nAgent) return;
    // Taken before JoyRotate, so the view ray uses the direction the frame began with, while
    // JoyMove reads the head again after the turn.
    fwd = head->forward();
    if (remoteControll) JoyRotate();
    // Unlike the advert lock, this still lets sticks and axes turn the view; only walking and
    // aiming stop.
    if (!canMove) {
        if (nAgent->hasPath()) nAgent->ResetPath();
        return;
    }
    if (remoteControll) JoyMove();
    if (CastViewRay()) Arrival();
}

bool PlayerController::CastViewRay() {
    const Vector3 origin = transform()->position() + offset;
    // A surface within the agent's stopping distance is treated like no hit at all. The distance
    // is read only after a successful cast.
    if (!Physics::Raycast(origin, fwd, hit, kViewRayLength, Physics::DefaultRaycastLayers) ||
        hit.distance <= nAgent->stoppingDistance)
        return LoseAim();
    if (!remoteControll) nAgent->speed = walkSpeed.Evaluate(HeadPitch());
    GameObject* target = hit.transform ? hit.transform->gameObject() : nullptr;
    const bool interactable = target && target->CompareTag("Interactable");
    if (interactable) item = target->GetComponent<Interaction>();
    // A target beyond its interactRadius is handled like plain scenery, so the gaze can walk the
    // player towards it.
    if (interactable && item && hit.distance <= item->interactRadius) return AimAtInteraction();

    HideIcon();
    const float pitch = HeadPitch();
    if (pitch > kGazeMinPitch && pitch < kGazeMaxPitch) return GazeWalk();
    return LoseAim();
}

bool PlayerController::LoseAim() {
    isInteracting = false;
    // With sticks or axes the path must survive here, since JoyMove set it earlier in this frame.
    // In gaze walking looking away is what stops the player, and true lets Arrival hide the icon.
    if (remoteControll) return false;
    nAgent->ResetPath();
    return true;
}

bool PlayerController::GazeWalk() {
    if (remoteControll) return false;
    if (isInteracting) {
        item = nullptr;
        isInteracting = false;
    }
    // Too close for a new step, though an earlier destination stays. With minHit 1.5 and maxHit 2,
    // a hit at 1.8 ends the step 0.8 along the view, and a hit at 5 gives the full 2 units.
    if (hit.distance < minHit) return false;
    const Vector3 headForward = head->forward().normalized();
    // Near a wall the step ends one unit short of it, else one full step ahead.
    hitPoint = hit.distance < maxHit ? hit.point - headForward
                                     : transform()->position() + headForward * maxHit;
    // The step point follows the view and may hang in the air, so it is dropped onto the ground
    // below before the agent gets it.
    if (Physics::Raycast(hitPoint, -transform()->up(), hitGround, kGroundRayLength,
                         Physics::DefaultRaycastLayers))
        SetTarget(hitGround.point);
    return true;
}

bool PlayerController::AimAtInteraction() {
    // An interaction that is used up and about to vanish still stops the player, but is neither
    // started again nor given an icon.
    if (item->disappearAfterUse && item->interactDone) {
        nAgent->ResetPath();
        isInteracting = true;
        return false;
    }
    // Gaze walking stops at whatever it aims at. With sticks or axes only a non-obstacle whose
    // LegitControlStop agrees cancels the destination JoyMove has just set.
    if (!remoteControll ||
        (item->interactType != InteractionType::Obstacles && item->LegitControlStop()))
        nAgent->ResetPath();
    isInteracting = true;
    // Called in each frame the aim holds, and before the icon is chosen, so a state it changes
    // shows in the same frame.
    item->MyInteraction();
    const int icon = IconFor(*item);
    if (icon < 0)
        ShowIcon(item->requireUI);
    else
        ShowIcon(icon);
    return true;
}

// The icon index for an aimed interaction; -1 for the interaction's own picture.
int PlayerController::IconFor(const Interaction& _item) const {
    if (_item.interactDone) return kIconDone;
    switch (_item.interactType) {
        case InteractionType::None:
        case InteractionType::Obstacles: return kIconDone;
        case InteractionType::Mechanic: {
            GameHandler* handler = Game::handler;
            // The states compare by their numeric order. Before the mechanic's state is reached,
            // the case falls through to the interaction's own picture or the default icon.
            if (handler && static_cast<int32_t>(handler->storyState) >=
                               static_cast<int32_t>(_item.activeAtStoryState))
                return kIconMechanic;
            break;
        }
        default: break;
    }
    return _item.requireUI ? -1 : kIconDefault;
}

void PlayerController::ShowIcon(int _index) {
    // Only the upper end is checked, so callers must sort out -1 first, as AimAtInteraction does.
    // An index past the list leaves the current icon unchanged.
    if (_index < static_cast<int>(uiStateSprites.size())) ShowIcon(uiStateSprites[_index]);
}

void PlayerController::ShowIcon(Sprite* _sprite) {
    if (!uiStateImage) return;
    uiStateImage->SetSprite(_sprite);
    uiStateImage->SetEnabled(true);
}

void PlayerController::HideIcon() {
    if (uiStateImage && uiStateImage->enabled()) uiStateImage->SetEnabled(false);
}

void PlayerController::Arrival() {
    // The remaining distance means nothing until the agent has finished computing its path.
    if (nAgent->pathPending()) return;
    if (nAgent->remainingDistance() <= nAgent->stoppingDistance && !isInteracting) {
        // Being within the stopping distance is not enough: while a path exists and the agent
        // still moves, the icon stays.
        if (nAgent->hasPath() && nAgent->velocity().sqrMagnitude() != 0) return;
        HideIcon();
    }
}

float PlayerController::HeadPitch() const {
    return head->rotation().eulerAngles().x;
}

float PlayerController::ClampedDeltaTime() const {
    // With minTime at 0.0111, a frame of 0.005 s counts as 0.0111 s, and one of 0.02 s passes
    // unchanged.
    return ClampedDeltaTime(Time::deltaTime());
}

// --- look and walk with sticks or axes -------------------------------------------------

void PlayerController::JoyRotate() {
    const float t = ClampedDeltaTime();
    if (virtualControl) {
        if (rightControl) {
            // The factor 60 makes a frame of 1/60 s pass on rotBoost itself, 2.5 by default.
            rightControl->UpdateMovingVector(rotBoost * t * 60);
            axisInput[2] = rightControl->Horizontal();
            axisInput[3] = rightControl->Vertical();
        }
    } else {
        // Full deflection at the default rotBoost of 2.5 and a frame of 0.02 s turns 2.5 * 0.02 *
        // 35 = 1.75 degrees.
        axisInput[2] = Input::GetAxis("hori2") * rotBoost * t * 35;
        axisInput[3] = Input::GetAxis("verti2") * rotBoost * t * 35;
        // The mouse axes are this frame's motion already: no frame time here, so a
        // pixel turns the view as far at any frame rate.
        axisInput[2] += Input::GetAxis("Mouse X") * rotBoost * kMouseLookPerUnit;
        // Added to the controller axes, so both devices work together. Ten pixels are one axis
        // unit, at rotBoost 2.5 a turn of 1.125 degrees.
        axisInput[3] += Input::GetAxis("Mouse Y") * rotBoost * kMouseLookPerUnit;
    }
    // Done after all sources are summed, so the inversion covers each device and also shows in
    // GetAxis(3).
    if (GameSettings::Current().invertY) axisInput[3] = -axisInput[3];
    if (neckX) neckX->Rotate(Vector3::up(), axisInput[2], Space::Self);
    // In the headset the head itself gives the pitch.
    if (hardRemoteC && neckY) {
        neckY->Rotate(Vector3::right(), -axisInput[3], Space::Self);
        // Euler angles come back as 0 to 360, so they are made signed before clamping to -35..35:
        // 350 becomes -10 and stays, where clamping it directly would give 35. Writing the angles
        // back also zeroes yaw and roll.
        const float p = GetRightClamped(GetRightRotValue(neckY->localEulerAngles().x));
        neckY->SetLocalEulerAngles(Vector3(p, 0, 0));
    }
}

void PlayerController::JoyMove() {
    if (virtualControl) {
        axisInput[0] = leftControl ? leftControl->Horizontal() : 0;
        axisInput[1] = leftControl ? leftControl->Vertical() : 0;
    } else {
        axisInput[0] = Input::GetAxis("hori1");
        axisInput[1] = Input::GetAxis("verti1");
    }
    // The larger deflection sets the speed, not the length of both: 0.6 and 0.8 give 0.8, which
    // with a controller and the default moveBoost is a speed of 1.52.
    const float m = std::max(std::abs(axisInput[0]), std::abs(axisInput[1]));
    nAgent->speed = virtualControl ? walkSpeedVirtController.Evaluate(m) : m * moveBoost;
    // Normalized so that the stick's deflection acts through the speed alone and a diagonal
    // reaches no farther than a straight push.
    const Vector3 d = (head->forward() * axisInput[1] + head->right() * axisInput[0]).normalized();
    const Vector3 origin = transform()->position() + offset + d;
    if (Physics::Raycast(origin, -transform()->up(), hitGround, kGroundRayLength,
                         Physics::DefaultRaycastLayers))
        SetTarget(hitGround.point);
}

// --- film grain and flicker ---------------------------------------------------------

void PlayerController::HandleVoziruvDamage() {
    if (!plHealth) return;
    if (plHealth->life != plHealth->maxLife) {
        // The share of life lost, 1 when none is left. A maxLife of 0 counts as all lost, which
        // avoids the division.
        const float f = plHealth->maxLife != 0 ? 1 - plHealth->life / plHealth->maxLife : 1;
        if (grainImage && !grainImage->enabled()) grainImage->SetEnabled(true);
        if (grainAudio) {
            if (!grainAudio->isPlaying()) grainAudio->Play();
            grainAudio->SetVolume(f);
        }
        if (grainImage) {
            // The photosensitivity setting keeps the grain faint.
            Color c = grainImage->color();
            // Half the life lost gives an alpha of 0.5, or 0.175 in the photosensitivity mode. The
            // noise volume above is not reduced.
            c.a = GameSettings::Current().photosensitive ? f * kSoftGrain : f;
            grainImage->SetColor(c);
        }
    } else if (grainImage && grainImage->enabled()) {
        // The test for a visible image makes this happen once on recovery instead of in every
        // frame at full life.
        if (animGrain) animGrain->SetTrigger("GrainOff");
        grainImage->SetEnabled(false);
    }
}

Routine PlayerController::Flicker() {
    // The cooldown holds back the sting only; grain noise and overlay start on each call.
    if (!isFlickerSoundCD && onSightSound) onSightSound->Play();
    isFlickerSoundCD = true;
    Invoke("ResetFlickerSound", 30);
    if (grainAudio) grainAudio->Play();
    if (animGrain) animGrain->SetTrigger("Grain");
    co_await Seconds(0.3f);
    // The photosensitivity setting keeps the sound and leaves the screen still.
    if (animFlicker && !GameSettings::Current().photosensitive) animFlicker->SetTrigger("Flicker1");
}

// --- small operations -----------------------------------------------------------------

void PlayerController::LockForAdd(bool _lock) {
    canTOTALMove = !_lock;
    // Update returns early while locked and would not refresh these, so GetAxis would go on
    // reporting the last input.
    axisInput.fill(0);
    if (_lock && nAgent && nAgent->hasPath()) nAgent->ResetPath();
    if (virtualControl)
        if (InputManager* manager = InputManager::Instance) manager->EnableJoysticks(!_lock);
}

void PlayerController::TryToCallBackbuttonManually() {
    if (GameMasterScript* master = Game::master) master->ManuallyBackbuttonPressed();
}

float PlayerController::GetAxis(int32_t _n) const {
    // JoyMove writes entries 0 and 1, JoyRotate 2 and 3; between their runs the last values
    // remain. The range test keeps a bad index off the array.
    return _n >= 0 && _n <= 3 ? axisInput[static_cast<size_t>(_n)] : 0;
}

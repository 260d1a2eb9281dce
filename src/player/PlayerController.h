#pragma once
// Moves the player and turns the view in the four input modes, casts the view
// ray that finds what the player looks at and starts interactions, shows the
// interaction icon, and draws the film grain of lost life.
//
// The player never moves directly: every movement is a destination given to the
// navigation agent on the same object. The game master sets the three mode flags
// when a chapter becomes active, before this component's start-up reads them:
//
//   mode                         hardRemoteC remoteControll virtualControl
//   touch screen (sticks)        true        true           true
//   headset, gaze walking        false       false          false
//   headset with controller      false       true           false
//   controller without headset   true        true           false
#include <array>
#include <cstdint>
#include <vector>

#include "host/core/Component.h"
#include "host/core/GameObject.h"
#include "host/math/AnimationCurve.h"
#include "host/math/Vector.h"
#include "host/physics/Physics.h"

namespace host {
class Animator;
class AudioSource;
class Image;
class NavMeshAgent;
class Sprite;
}  // namespace host

namespace Kestrune::InputSystem {
class FollowableJoystick;
class InputDampening;
}  // namespace Kestrune::InputSystem

class Interaction;
class PlayerHealth;

class PlayerController : public host::Component {
public:
    host::NavMeshAgent* nAgent = nullptr;  ///< the player object's agent (start-up)
    int32_t rayInteractionMask = -1;  ///< kept for the scene data; both rays use the default layers
    host::Image* uiStateImage = nullptr;        ///< the interaction icon
    std::vector<host::Sprite*> uiStateSprites;  ///< icon pictures, at least 7
    host::Vector3 offset{};  ///< added to the position: origin of the view ray and walking point
    host::Animator* animFlicker = nullptr;  ///< screen flicker; trigger "Flicker1"
    host::Animator* animGrain = nullptr;  ///< grain overlay; "Grain", "GrainOff"; carries the noise
    host::Image* grainImage = nullptr;    ///< the grain overlay picture
    host::AnimationCurve walkSpeed;       ///< gaze walking speed over the head's pitch in degrees
    host::AnimationCurve walkSpeedVirtController;  ///< stick walking speed over deflection 0..1
    host::AudioSource* onSightSound = nullptr;     ///< sting of the flicker
    bool canMove = true;          ///< walking, looking at and starting interactions are allowed
    bool canTOTALMove = true;     ///< any per-frame work at all is allowed
    bool remoteControll = false;  ///< movement and look come from sticks or controller axes
    bool hardRemoteC = false;     ///< played without headset
    bool virtualControl = false;  ///< the on-screen sticks are used
    std::vector<host::GameObject*> lightCones;  ///< 0 hidden at start-up, 1 only without headset
    bool testingThis = false;                   ///< kept for the scene data; not read
    bool isFlickerSoundCD = false;              ///< the flicker sting is cooling down
    host::Transform* neckX = nullptr;           ///< turned about its own up axis by the yaw input
    host::Transform* neckY = nullptr;           ///< turned about its side axis by the pitch input
    float rotBoost = 2.5f;   ///< look sensitivity; start-up reads the stored "ctrlSense"
    float moveBoost = 1.9f;  ///< factor of the controller walking speed
    host::GameObject* virtController = nullptr;  ///< root of the on-screen controls
    Kestrune::InputSystem::FollowableJoystick* leftControl = nullptr;  ///< walking stick
    Kestrune::InputSystem::InputDampening* rightControl = nullptr;     ///< looking stick

    /// The controller on the registry's player, if any.
    static PlayerController* OfPlayer();

    /// The current destination. Setting it also hands it to the agent.
    host::Vector3 Target() const { return _target; }
    void SetTarget(host::Vector3 _value);

    /// Plays the sting (unless cooling down), the grain noise and the flicker overlay.
    host::Routine Flicker();
    void ResetFlickerSound() { isFlickerSoundCD = false; }
    /// The film grain follows the life lost; hidden again at full life.
    void HandleVoziruvDamage();
    /// Holds every control while an advert plays (`_lock` true) and frees them after.
    void LockForAdd(bool _lock);
    /// For an on-screen back control: the game master's back-button handling.
    void TryToCallBackbuttonManually();
    /// Entry `_n` of this frame's input: 0 sideways, 1 forward, 2 yaw and 3 pitch in
    /// degrees; 0 for any other index.
    float GetAxis(int32_t _n) const;
    /// The frame time, but at least `minTime` (look speed stays sane on fast devices).
    float ClampedDeltaTime() const;
    float ClampedDeltaTime(float _time) const { return _time < minTime ? minTime : _time; }

    // Hooks.
    void Start();
    void Update();

private:
    void JoyStickStart() { axisInput.fill(0); }
    void JoyRotate();
    void JoyMove();
    /// Steps 7 to 11 of a frame; false when the frame's work stops before arrival.
    bool CastViewRay();
    bool LoseAim();
    bool GazeWalk();
    bool AimAtInteraction();
    void Arrival();
    /// The save icon sits lower in the headset's view.
    void PlaceSaveIcon(float _height);
    int IconFor(const Interaction& _item) const;
    void ShowIcon(int _index);
    void ShowIcon(host::Sprite* _sprite);
    void HideIcon();
    /// The head's pitch, 0..360 degrees; small values look down.
    float HeadPitch() const;
    static float GetRightRotValue(float _p) { return _p > 180 ? _p - 360 : _p; }
    static float GetRightClamped(float _p) { return _p < -35 ? -35 : (_p > 35 ? 35 : _p); }

    host::Vector3 _target{};
    host::RaycastHit hit;
    host::RaycastHit hitGround;
    host::Transform* head = nullptr;
    host::AudioSource* grainAudio = nullptr;
    bool isInteracting = false;
    Interaction* item = nullptr;
    host::Vector3 fwd{};
    host::Vector3 hitPoint{};
    float maxHit = 2;
    float minHit = 1.5f;
    PlayerHealth* plHealth = nullptr;
    std::array<float, 4> axisInput{};
    float minTime = 0.0111f;

    friend struct PlayerControllerProbe;  // tests read the private frame state
};

#pragma once
// The monkey's hands: seeded random input for the game, as an impatient player gives
// it. Play is a chain of short episodes (drag a stick, hold a key or pad button, look
// with the mouse, tilt the phone, turn the head, tap a visible interface button, press
// back, walk to a random reachable point, look at something usable and walk up to it,
// look around,
// lose or find the network and change what the advert network does, or wait), each drawn from
// weights that depend on the scene. Everything an episode holds is let go when it ends. Input goes
// in through InputFeed before each frame.
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/monkey/MonkeyNetwork.h"
#include "host/core/Object.h"
#include "host/input/KeyCode.h"
#include "host/math/Vector.h"

namespace host {
class GameObject;
}

namespace monkey {

class MonkeyHand {
public:
    enum class Kind : int32_t {
        Idle,
        Click,
        Stick,
        Key,
        Pad,
        Axes,
        Mouse,
        Tilt,
        Head,
        Back,
        Use,
        Walk,
        Look,
        Network
    };
    static const char* KindName(Kind k);

    /// `tell` receives one line per episode begun (for the trace): its kind and detail.
    MonkeyHand(uint64_t seed, std::function<void(const char*, const std::string&)> tell);

    /// Feeds this frame's input; `scene` is the active build index, `dt` the frame time.
    void BeforeFrame(double clock, int scene, double dt);

    /// A video starts: the player decides how it ends (mostly watched to the end, at times
    /// skipped, now and then the network fails it) and how long it plays.
    std::string ChooseVideoEnd() { return network_.ChooseVideoEnd(); }

    /// Uniform in [0, 1), from the hand's own sequence (the game's stays untouched).
    double Uniform();
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Below(int n) { return static_cast<int>(Uniform() * n); }

private:
    void Begin(double clock, int scene);
    void Step(double clock, double dt);
    void End();
    Kind Draw(int scene, bool buttons);
    /// The interactable interface buttons a finger would hit, with where to hit them.
    std::vector<std::pair<host::GameObject*, host::Vector2>> VisibleButtons() const;

    bool BeginClick(std::string& detail);
    bool anyButton_ = false;
    void BeginStick();
    double PressDevice(std::string& detail);
    bool BeginUse();
    bool BeginWalk();
    /// Turns the view towards `point` and walks while `walk` and the view is near it.
    /// Returns the angle (degrees) between the view and the point.
    float Steer(host::Vector3 point, bool walk);

    void Key(host::KeyCode k, bool down);
    /// What the desktop feeds beside a key: the walking axes for WASD and the arrows,
    /// button "A" for Space and E.
    void DesktopKey(host::KeyCode k);
    void Button(const std::string& name, bool down);
    void Axis(const std::string& name, float value);
    void Finger(int finger, host::Vector2 at);

    std::mt19937_64 rng_;
    std::function<void(const char*, const std::string&)> tell_;

    Kind kind_ = Kind::Idle;
    double endsAt_ = 0;
    bool began_ = false;
    int frames_ = 0;  ///< frames into the episode
    // What the episode holds, let go at its end.
    std::set<host::KeyCode> keys_;
    std::set<std::string> buttons_, axes_;
    struct Held {
        int finger;
        host::Vector2 at, velocity;
    };
    std::vector<Held> fingers_;
    bool tilted_ = false;
    // Targets of walking and using.
    std::vector<host::Vector3> path_;
    size_t corner_ = 0;
    host::Ref<host::GameObject> target_;
    float reach_ = 0;
    float approach_ = 0;  ///< seconds the walk to a use's target takes along its path
    double dwellUntil_ = -1;
    host::Vector2 mouse_;
    host::Vector3 lookDir_;  ///< where a look-around episode turns the view
    float headYaw_ = 0, headPitch_ = 0;
    MonkeyNetwork network_;
    bool relift_ = false;                       ///< the looking finger is put down again next frame
    float pitchSign_ = 1, lastPitchError_ = 0;  ///< up and down of the look as learnt
    int pitchNotNearer_ = 0;
};

}  // namespace monkey

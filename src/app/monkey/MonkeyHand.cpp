/*
 * Plays the game by feeding random input, one short episode after another. Each frame
 * BeforeFrame() lets go of an episode whose time is up, has Begin() draw and start the next, then
 * lets Step() move what is held. What goes down is noted in keys_, buttons_, axes_ and fingers_,
 * and End() works from those to release it. Use, walk and look episodes run through Steer(), which
 * compares the camera's direction with a target point and corrects it through head pose, touch or
 * axes. The random choices come from one seeded sequence, so adding, removing or reordering a draw
 * changes what a given seed plays.
 */
#include "app/monkey/MonkeyHand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "flow/Game.h"
#include "host/core/Core.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/input/InputFeed.h"
#include "host/navigation/NavMesh.h"
#include "host/services/Camera.h"
#include "host/ui/Button.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiService.h"
#include "interaction/Interaction.h"
#include "player/PlayerController.h"

using host::InputFeed;
using host::KeyCode;
using host::Vector2;
using host::Vector3;

namespace monkey {

namespace {
// Draw() treats a scene index other than these three as a chapter.
constexpr int kMenu = 0, kIntro = 1, kLoading = 2;
// The ids also identify entries of fingers_: Finger() and Steer() look a finger up by them. A
// left-button mouse drag shares id 0 with the walking stick.
constexpr int kWalkFinger = 0, kLookFinger = 1, kTapFinger = 5;

// Picked by index with equal chance, so reordering the table changes what a seed plays. Escape is
// left out because the Back episode presses it.
constexpr std::array kKeys = {KeyCode::W,         KeyCode::A,          KeyCode::S,
                              KeyCode::D,         KeyCode::E,          KeyCode::Q,
                              KeyCode::F,         KeyCode::Space,      KeyCode::Return,
                              KeyCode::LeftShift, KeyCode::UpArrow,    KeyCode::DownArrow,
                              KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::Tab};
constexpr std::array<const char*, 6> kSticks = {"hori1",  "verti1",     "hori2",
                                                "verti2", "Horizontal", "Vertical"};

float Clamp1(float v) {
    return std::clamp(v, -1.0f, 1.0f);
}

Vector2 Screen() {
    auto& in = InputFeed::Service();
    return {static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
}

// Climbs from the object to its root and puts each parent's name in front, giving for example
// "Canvas/Menu/Back".
std::string PathOf(const host::GameObject* go) {
    std::string path;
    for (const host::Transform* t = go->transform(); t; t = t->parent())
        path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
    return path;
}

/// Yaw (positive turns right) and pitch (positive looks down) from `from` to `to`.
void Angles(Vector3 dir, float& yaw, float& pitch) {
    constexpr float kDeg = 57.2957795f;
    // Yaw 0 is along +z and 90 along +x: (1, 0, 1) gives 45. Only the direction counts, so the
    // vector need not be normalized.
    yaw = std::atan2(dir.x, dir.z) * kDeg;
    const float flat = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    // The minus makes down positive: for (0, -1, 1) flat is 1, atan2 gives -45 degrees and the
    // pitch becomes 45.
    pitch = -std::atan2(dir.y, flat) * kDeg;
}

// Brings a difference of two yaws to the short way round: from -170 to 170 is 340, which becomes
// -20. Without it the view would turn nearly a full circle.
float Wrap(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}
}  // namespace

const char* MonkeyHand::KindName(Kind k) {
    switch (k) {
        case Kind::Idle: return "idle";
        case Kind::Click: return "click";
        case Kind::Stick: return "stick";
        case Kind::Key: return "key";
        case Kind::Pad: return "pad";
        case Kind::Axes: return "axes";
        case Kind::Mouse: return "mouse";
        case Kind::Tilt: return "tilt";
        case Kind::Head: return "head";
        case Kind::Back: return "back";
        case Kind::Use: return "use";
        case Kind::Walk: return "walk";
        case Kind::Look: return "look";
        case Kind::Network: return "network";
    }
    // Reached only by a value outside the enum; a new Kind needs its own case above.
    return "?";
}

// rng_ is declared before network_ and so is seeded before network_ receives a function that draws
// from it. That function captures this, so the hand has to stay at the address where it was built.
MonkeyHand::MonkeyHand(uint64_t seed, std::function<void(const char*, const std::string&)> tell)
    : rng_(seed), tell_(std::move(tell)), network_([this] { return Uniform(); }) {}

// Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The largest
// result is just below 1, so Below(n) stays under n and an index drawn with it is in range.
double MonkeyHand::Uniform() {
    return static_cast<double>(rng_() >> 11) * 0x1.0p-53;
}

// End() comes before Begin(), so one episode's input is released before the next presses its own,
// within the same frame. frames_ is counted after Step(), so the first Step() of an episode sees
// 0.
void MonkeyHand::BeforeFrame(double clock, int scene, double dt) {
    if (network_.Tick(clock) && tell_) tell_("network", "back");
    if (began_ && clock >= endsAt_) End();
    if (!began_) Begin(clock, scene);
    Step(clock, dt);
    ++frames_;
}

// Weights are relative and need no fixed sum. In a chapter outside the interaction state they add
// up to 19.12 without a visible button, so a click has about 3 percent; with one they add up to
// 38.52 and a click has about 52 percent.
MonkeyHand::Kind MonkeyHand::Draw(int scene, bool buttons) {
    struct Weight {
        Kind kind;
        double menu, intro, chapter;
    };
    // The menu is mostly tapped; a chapter is mostly walked and used. A button that
    // comes up in a chapter (the advert offer's skip, a dialog) gets tapped soon.
    const double chapterClicks = buttons ? 20 : 0.6;
    // Held by a mechanic for a while, a player looks away to let go of it.
    const double chapterLooks = Game::state == TheStates::Interaction ? 6 : 1.5;
    // Use, Walk and Look weigh 0 outside chapters, so they cannot be picked there.
    const std::array<Weight, 14> kWeights = {{{Kind::Idle, 1, 3, 1},
                                              {Kind::Click, 8, 1, chapterClicks},
                                              {Kind::Stick, 0.5, 0.5, 3},
                                              {Kind::Key, 0.3, 0.5, 0.6},
                                              {Kind::Pad, 0.3, 0.5, 0.6},
                                              {Kind::Axes, 0.2, 0.2, 0.8},
                                              {Kind::Mouse, 0.3, 0.3, 0.8},
                                              {Kind::Tilt, 0.1, 0.1, 0.6},
                                              {Kind::Head, 0.1, 0.1, 0.3},
                                              {Kind::Back, 0.2, 0.2, 0.12},
                                              {Kind::Use, 0, 0, 5},
                                              {Kind::Walk, 0, 0, 4},
                                              {Kind::Look, 0, 0, chapterLooks},
                                              {Kind::Network, 0.1, 0.1, 0.2}}};
    auto weight = [&](const Weight& w) {
        return scene == kMenu ? w.menu
                              : (scene == kIntro || scene == kLoading ? w.intro : w.chapter);
    };
    double total = 0;
    for (const Weight& w : kWeights) total += weight(w);
    // Walks through the table until the drawn share is used up. In the menu the total is 11.1; a
    // draw of 0.5 gives 5.55, Idle leaves 4.55, Click takes it to -3.45 and is chosen.
    double pick = Uniform() * total;
    for (const Weight& w : kWeights) {
        pick -= weight(w);
        if (pick < 0) return w.kind;
    }
    // Catches a rounding remainder that leaves pick at or just above zero after the last weight.
    return Kind::Idle;
}

// Starts an episode and sets its end. If the drawn kind cannot start, kind_ is changed to what is
// played instead, so that Step() handles the right kind and tell_ reports it.
void MonkeyHand::Begin(double clock, int scene) {
    began_ = true;
    frames_ = 0;
    kind_ = Draw(scene, !VisibleButtons().empty());
    std::string detail;
    double span = Uniform(0.2, 2.5);
    switch (kind_) {
        case Kind::Idle: span = Uniform(0.2, 3); break;
        case Kind::Click:
            // Click keeps some weight even with no button in sight; the episode is then a short
            // wait.
            if (!BeginClick(detail)) kind_ = Kind::Idle;
            span = Uniform(0.3, 1.5);
            break;
        case Kind::Stick:
            BeginStick();
            span = Uniform(0.3, 4);
            break;
        case Kind::Key:
        case Kind::Pad:
        case Kind::Axes:
        case Kind::Mouse:
        case Kind::Tilt:
        case Kind::Head: span = PressDevice(detail); break;
        case Kind::Look: {
            // Somewhere around, from a little above the horizon to the feet.
            const float yaw = static_cast<float>(Uniform(-3.14159, 3.14159));
            // In radians: -0.3 is about 17 degrees above the horizon, 1.3 about 74 below it.
            const float down = static_cast<float>(Uniform(-0.3, 1.3));
            lookDir_ = Vector3(std::sin(yaw) * std::cos(down), -std::sin(down),
                               std::cos(yaw) * std::cos(down));
            span = Uniform(0.5, 3);
            break;
        }
        case Kind::Network:
            // End() does not undo this change. BeforeFrame() asks network_.Tick() each frame and
            // reports the return from there.
            detail = network_.Change(clock);
            span = Uniform(0.1, 1);
            break;
        case Kind::Back:
            // Step() releases the key on the next frame; the rest of the span passes with nothing
            // held.
            Key(KeyCode::Escape, true);
            span = Uniform(0.5, 2);
            break;
        case Kind::Use:
            // Falls back in steps: with no target Use becomes Walk, and with no path Walk becomes
            // Stick.
            if (!BeginUse()) kind_ = Kind::Walk;
            if (kind_ == Kind::Use) {
                detail = PathOf(target_.get());
                // The walking time is added on top, so a distant target can be reached before the
                // episode runs out: a path of 40 units adds 20 seconds to the 4 to 12.
                span = Uniform(4, 12) + approach_;
                break;
            }
            [[fallthrough]];
        case Kind::Walk:
            if (!BeginWalk()) kind_ = Kind::Stick, BeginStick();
            span = Uniform(3, 12);
            break;
    }
    endsAt_ = clock + span;
    if (tell_) tell_(KindName(kind_), detail);
}

// Keys, pad buttons, axes, the mouse, the phone's tilt and the headset: what to hold
// for the episode just drawn; returns how long to hold it.
double MonkeyHand::PressDevice(std::string& detail) {
    switch (kind_) {
        case Kind::Key: {
            const KeyCode k = kKeys[Below(kKeys.size())];
            Key(k, true);
            // Adds the axes or the button that go with the key; they are noted as held too, so
            // End() resets them.
            DesktopKey(k);
            detail = std::string(host::KeyCodeName(k));
            return Uniform(0.05, 1.5);
        }
        case Kind::Pad: {
            const std::string b(
                host::InputService::kButtonNames[Below(host::InputService::kButtonNames.size())]);
            Button(b, true);
            detail = b;
            return Uniform(0.05, 1);
        }
        case Kind::Axes:
            // Each axis is pushed with a chance of 0.4, so between none and all six are held, 2.4
            // on average.
            for (const char* a : kSticks)
                if (Uniform() < 0.4) {
                    Axis(a, static_cast<float>(Uniform(-1, 1)));
                    detail += detail.empty() ? a : std::string(",") + a;
                }
            break;
        case Kind::Mouse:
            mouse_ = {static_cast<float>(Uniform() * Screen().x),
                      static_cast<float>(Uniform() * Screen().y)};
            if (Uniform() < 0.3) {
                // The desktop's left button is also finger 0: a drag works the sticks.
                const bool left = Uniform() < 0.6;
                Key(left ? KeyCode::Mouse0 : KeyCode::Mouse1, true);
                if (left) {
                    // With this entry Finger() in Step() drags the finger along with the mouse;
                    // without a left press there is no entry and only the pointer moves.
                    fingers_.push_back({kWalkFinger, mouse_, {}});
                    InputFeed::Touch(kWalkFinger, host::TouchPhase::Began, mouse_);
                }
            }
            break;
        case Kind::Tilt:
            InputFeed::Acceleration({static_cast<float>(Uniform(-0.9, 0.9)), -0.9f,
                                     static_cast<float>(Uniform(-0.4, 0.4))});
            // Tilt has no entry in the held sets, so this flag tells End() to put the acceleration
            // back to (0, 0, -1).
            tilted_ = true;
            return Uniform(0.5, 3);
        case Kind::Head:
            // The head angles outlast the episode: End() leaves them alone and Steer() turns on
            // from them, which avoids a jump back to zero.
            headYaw_ = static_cast<float>(Uniform(-180, 180));
            headPitch_ = static_cast<float>(Uniform(-40, 70));
            InputFeed::HeadPose(headYaw_, headPitch_, static_cast<float>(Uniform(-30, 30)));
            break;
        default: break;
    }
    return Uniform(0.2, 2.5);
}

// Kinds that end in the default case hold still what Begin() set up and need no work per frame.
void MonkeyHand::Step(double clock, double dt) {
    switch (kind_) {
        case Kind::Click:
        case Kind::Back:
            // Taps and presses last one frame.
            if (frames_ == 1) {
                // Loops over a copy because Key(k, false) erases from keys_, which would
                // invalidate the iterator of the loop.
                for (KeyCode k : std::set<KeyCode>(keys_)) Key(k, false);
                for (const Held& h : fingers_)
                    InputFeed::Touch(h.finger, host::TouchPhase::Ended, h.at);
                // Cleared so that End() does not lift the same fingers a second time.
                fingers_.clear();
            }
            break;
        case Kind::Stick:
            for (Held& h : fingers_) {
                // A random push each frame with damping gives a wandering drag. Since (v + 60) *
                // 0.9 settles at 540, each component stays below that; a velocity of 30 at a frame
                // time of 1/60 moves the finger 5 pixels.
                h.velocity = h.velocity + Vector2(static_cast<float>(Uniform(-60, 60)),
                                                  static_cast<float>(Uniform(-60, 60)));
                h.velocity = h.velocity * 0.9f;
                Finger(h.finger, h.at + h.velocity * static_cast<float>(dt * 10));
            }
            break;
        case Kind::Mouse: {
            // At most 25 pixels each way, so "Mouse X" and "Mouse Y" stay within -1 to 1. A move
            // of 10 feeds 0.4 there and 0.5 to the look axis.
            const Vector2 d(static_cast<float>(Uniform(-25, 25)),
                            static_cast<float>(Uniform(-25, 25)));
            mouse_ = mouse_ + d;
            InputFeed::MousePosition(mouse_);
            Finger(kWalkFinger, mouse_);
            Axis("Mouse X", d.x / 25);
            Axis("Mouse Y", d.y / 25);
            // As the desktop turns motion into the look axes (20 pixels: a full push).
            Axis("hori2", Clamp1(d.x / 20));
            Axis("verti2", Clamp1(d.y / 20));
            break;
        }
        case Kind::Use: {
            host::GameObject* go = target_.get();
            if (!go || !go->activeInHierarchy()) {
                // Setting the end to now makes the next BeforeFrame() call End() and begin
                // something else.
                endsAt_ = clock;
                break;
            }
            const Vector3 at = go->transform()->position();
            host::Camera* cam = host::Camera::main();
            // Without a camera this is 0, which looks like being in reach, but Steer() then
            // returns 180 and so no dwell starts.
            const float away = cam ? Vector3::Distance(cam->transform()->position(), at) : 0;
            // Along the paths first, as a player goes round the trees, then straight at it.
            if (cam && corner_ < path_.size() && away > reach_) {
                Vector3 next = path_[corner_];
                const Vector3 from = cam->transform()->position();
                // A corner counts as passed within 1 unit on the ground plane; height is ignored
                // because the eye is above the path. The next corner is aimed at from the
                // following frame on.
                if (Vector2(next.x - from.x, next.z - from.z).magnitude() < 1.0f) ++corner_;
                next.y = from.y;
                Steer(next, true);
                break;
            }
            const float error = Steer(at, away > reach_);
            // Once in reach and looked at, the view rests on it for a while.
            if (away <= reach_ && error < 6 && dwellUntil_ < 0) {
                dwellUntil_ = clock + Uniform(0.5, 3);
                // Only ever extends the episode: with the end at 20, the clock at 19 and a dwell
                // of 2.5 it moves to 21.5.
                endsAt_ = std::max(endsAt_, dwellUntil_);
            }
            // Once the dwell is over the episode stops, even if its drawn span would last longer.
            if (dwellUntil_ >= 0 && clock >= dwellUntil_) endsAt_ = clock;
            break;
        }
        case Kind::Look:
            // The point moves along with the camera, so the direction stays lookDir_ wherever the
            // player is.
            if (host::Camera* cam = host::Camera::main())
                Steer(cam->transform()->position() + lookDir_ * 10, false);
            break;
        case Kind::Walk: {
            host::Camera* cam = host::Camera::main();
            // Past the last corner the walk is done and ends before its span is up.
            if (!cam || corner_ >= path_.size()) {
                endsAt_ = clock;
                break;
            }
            Vector3 at = path_[corner_];
            Vector3 from = cam->transform()->position();
            if (Vector2(at.x - from.x, at.z - from.z).magnitude() < 1.0f) ++corner_;
            at.y = from.y;  // look ahead, not at the floor
            Steer(at, true);
            break;
        }
        default: break;
    }
}

// Releases what the episode holds and clears its targets. The mouse position, head angles and
// learnt pitchSign_ stay for later episodes.
void MonkeyHand::End() {
    // Steer() keeps the lifted finger's entry for putting it down again; without this removal the
    // loop below would send a second Ended for it.
    if (relift_)  // the looking finger is up already
        std::erase_if(fingers_, [](const Held& h) { return h.finger == kLookFinger; });
    relift_ = false;
    // Feeds InputFeed directly, as Key() would erase from the set being looped over.
    for (KeyCode k : keys_) InputFeed::Key(k, false);
    for (const std::string& b : buttons_) InputFeed::Button(b, false);
    for (const std::string& a : axes_) InputFeed::Axis(a, 0);
    for (const Held& h : fingers_) InputFeed::Touch(h.finger, host::TouchPhase::Ended, h.at);
    if (tilted_) InputFeed::Acceleration({0, 0, -1});
    keys_.clear();
    buttons_.clear();
    axes_.clear();
    fingers_.clear();
    tilted_ = false;
    path_.clear();
    corner_ = 0;
    target_.reset();
    dwellUntil_ = -1;
    began_ = false;
}

std::vector<std::pair<host::GameObject*, Vector2>> MonkeyHand::VisibleButtons() const {
    // Only a button a finger would hit: interactable, and not covered by another element.
    auto& ui = host::Engine::Current().GetService<host::UiService>();
    std::vector<std::pair<host::GameObject*, Vector2>> visible;
    for (host::Button* b : host::FindObjectsOfType<host::Button>()) {
        if (!b->enabled() || !b->IsInteractable()) continue;
        const Vector2 at = host::RectTransform::PlacementRectOf(b->gameObject()).center();
        // Tests the centre only, so a button covered there is dropped even if its edge is free.
        // The hit may be a child such as a label, hence the search through the parents.
        host::Graphic* hit = ui.Raycast(at);
        if (hit && hit->gameObject()->GetComponentInParent<host::Button>() == b)
            visible.emplace_back(b->gameObject(), at);
    }
    return visible;
}

bool MonkeyHand::BeginClick(std::string& detail) {
    const auto visible = VisibleButtons();
    if (visible.empty()) return false;
    // An impatient player goes for the buttons that lead on (on, back, yes, skip) more
    // often than for the fine settings, or he would spend his time in the settings.
    auto weight = [](const host::GameObject* go) {
        // Matched anywhere in the name and by case, so "BackButton" counts. One such button beside
        // four others is tapped 6 times in 10.
        static constexpr std::array<std::string_view, 9> kLeadOn = {
            "Back", "Resume", "Continue", "NewGame", "Yes", "No", "Skip", "Close", "Ok"};
        for (std::string_view word : kLeadOn)
            if (go->name().find(word) != std::string::npos) return 6.0;
        return 1.0;
    };
    double total = 0;
    for (const auto& v : visible) total += weight(v.first);
    // With weights 1, 6, 1 and a draw of 0.5, pick is 4: the first leaves 3, the second -3, so the
    // second is chosen. The loop stops at the last index whatever rounding does.
    double pick = Uniform() * total;
    size_t chosen = 0;
    while (chosen + 1 < visible.size() && (pick -= weight(visible[chosen].first)) >= 0) ++chosen;
    const auto& [button, at] = visible[chosen];
    detail = PathOf(button);
    // Half the taps are touches and half are mouse clicks. Either way the press is noted in
    // fingers_ or keys_, from where Step() releases it one frame later.
    if (Uniform() < 0.5) {
        fingers_.push_back({kTapFinger, at, {}});
        InputFeed::Touch(kTapFinger, host::TouchPhase::Began, at);
    } else {
        InputFeed::MousePosition(at);
        Key(KeyCode::Mouse0, true);
    }
    return true;
}

void MonkeyHand::BeginStick() {
    const Vector2 s = Screen();
    // 0 is the walk stick, 1 the look stick, 2 both. Walking starts in the left part of the screen
    // and looking in the right: on a width of 1000, at 50 to 450 and 550 to 950.
    const int which = Below(3);  // walk stick, look stick, or both
    if (which != 1)
        fingers_.push_back({kWalkFinger,
                            {static_cast<float>(Uniform(0.05, 0.45) * s.x),
                             static_cast<float>(Uniform(0.1, 0.6) * s.y)},
                            {}});
    if (which != 0)
        fingers_.push_back({kLookFinger,
                            {static_cast<float>(Uniform(0.55, 0.95) * s.x),
                             static_cast<float>(Uniform(0.1, 0.6) * s.y)},
                            {}});
    for (const Held& h : fingers_) InputFeed::Touch(h.finger, host::TouchPhase::Began, h.at);
}

bool MonkeyHand::BeginUse() {
    host::Camera* cam = host::Camera::main();
    if (!cam) return false;
    const Vector3 eye = cam->transform()->position();
    std::vector<std::pair<float, host::GameObject*>> near;
    for (host::GameObject* go : host::GameObject::FindGameObjectsWithTag("Interactable")) {
        const float d = Vector3::Distance(eye, go->transform()->position());
        if (d < 50) near.emplace_back(d, go);
    }
    if (near.empty()) return false;
    // Compares distances alone. Comparing whole pairs would order equal distances by address,
    // which can differ from run to run and break the replay of a seed.
    std::sort(near.begin(), near.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // One of the three nearest, or fewer if there are not that many, so the same object is not
    // picked each time.
    host::GameObject* go = near[Below(std::min<int>(3, static_cast<int>(near.size())))].second;
    target_ = go;
    const Interaction* ia = go->GetComponent<Interaction>();
    // Stops well inside the radius: for a radius of 2, between 0.8 and 1.8 units away.
    reach_ = (ia ? ia->interactRadius : 2.0f) * static_cast<float>(Uniform(0.4, 0.9));
    dwellUntil_ = -1;
    // The way there on the navigation mesh; none (or no mesh): straight at it.
    path_.clear();
    corner_ = 0;
    approach_ = 0;
    host::NavMeshHit start, end;
    host::NavMeshPath path;
    // A path that stops short of the target is accepted here, unlike in BeginWalk(), because
    // Step() heads straight for the target after the last corner.
    if (host::NavMesh::SamplePosition(eye, start, 4) &&
        host::NavMesh::SamplePosition(go->transform()->position(), end, 3) &&
        host::NavMesh::CalculatePath(start.position, end.position, host::NavMesh::AllAreas, path) &&
        path.corners.size() >= 2) {
        // The first corner is the starting point itself, so it is left out.
        path_.assign(path.corners.begin() + 1, path.corners.end());
        // Assumes a walk of 2 units per second: a path of 30 units gives 15 seconds. The first leg
        // is counted, so this sums path.corners and not path_.
        for (size_t i = 1; i < path.corners.size(); ++i)
            approach_ += Vector3::Distance(path.corners[i - 1], path.corners[i]) / 2.0f;
    }
    return true;
}

bool MonkeyHand::BeginWalk() {
    host::Camera* cam = host::Camera::main();
    if (!cam) return false;
    const Vector3 from = cam->transform()->position();
    host::NavMeshHit start, end;
    if (!host::NavMesh::SamplePosition(from, start, 4)) return false;
    // Up to 15 units along each ground axis, so about 21 at most on the diagonal, before the point
    // is moved onto the mesh.
    const Vector3 wish = start.position + Vector3(static_cast<float>(Uniform(-15, 15)), 0,
                                                  static_cast<float>(Uniform(-15, 15)));
    if (!host::NavMesh::SamplePosition(wish, end, 6)) return false;
    host::NavMeshPath path;
    if (!host::NavMesh::CalculatePath(start.position, end.position, host::NavMesh::AllAreas,
                                      path) ||
        path.status != host::NavMeshPathStatus::PathComplete || path.corners.size() < 2)
        return false;
    path_.assign(path.corners.begin() + 1, path.corners.end());
    corner_ = 0;
    return true;
}

// Makes one frame's correction and must be called each frame to finish a turn. The result is the
// yaw error plus the pitch error, both without sign: 4 and 3 degrees give 7.
float MonkeyHand::Steer(Vector3 point, bool walk) {
    host::Camera* cam = host::Camera::main();
    PlayerController* pc = PlayerController::OfPlayer();
    // Reads as looking the wrong way, so a caller waiting for a small error goes on waiting.
    if (!cam || !pc) return 180;
    const host::Transform* eye = cam->transform();
    float wantYaw = 0, wantPitch = 0, yaw = 0, pitch = 0;
    Angles(point - eye->position(), wantYaw, wantPitch);
    Angles(eye->forward(), yaw, pitch);
    const float dyaw = Wrap(wantYaw - yaw), dpitch = wantPitch - pitch;
    // Walking waits until the view is within 35 degrees, or the player would leave the path while
    // still turning.
    const bool ahead = std::abs(dyaw) < 35;
    // The player may have set the look to invert up and down: when pushing does not
    // bring the view nearer for half a second, push the other way.
    if (std::abs(dpitch) > 5 && std::abs(dpitch) >= std::abs(lastPitchError_) - 0.01f) {
        // Counts calls in a row, not time. One frame that gets nearer by more than 0.01 degrees,
        // or an error of 5 degrees or less, starts the count again.
        if (++pitchNotNearer_ > 30) {
            pitchSign_ = -pitchSign_;
            pitchNotNearer_ = 0;
        }
    } else {
        pitchNotNearer_ = 0;
    }
    lastPitchError_ = dpitch;
    // Only the stick and the axes use the learnt sign; the head pose below takes dpitch as it is.
    const float lookDown = dpitch * pitchSign_;
    if (!pc->hardRemoteC) {
        // In the headset the head looks up and down; without a controller it turns too.
        if (!pc->remoteControll) headYaw_ += std::clamp(dyaw, -4.0f, 4.0f);
        // At most 3 degrees of pitch and 4 of yaw a frame, so turning the head by 90 degrees takes
        // 23 frames.
        headPitch_ += std::clamp(dpitch, -3.0f, 3.0f);
        InputFeed::HeadPose(headYaw_, headPitch_, 0);
        // With the head alone there is no stick to work, so this way of steering turns the view
        // but does not walk.
        if (!pc->remoteControll) return std::abs(dyaw) + std::abs(dpitch);
    }
    if (pc->virtualControl) {
        const Vector2 s = Screen();
        const Vector2 walkBase(0.2f * s.x, 0.3f * s.y), lookBase(0.75f * s.x, 0.4f * s.y);
        if (relift_) {
            // The looking finger was lifted last frame: down again at the middle.
            relift_ = false;
            InputFeed::Touch(kLookFinger, host::TouchPhase::Began, lookBase);
            return std::abs(dyaw) + std::abs(dpitch);
        }
        // The first call of an episode only puts both fingers down at their resting points; moving
        // them starts with the next frame.
        if (fingers_.empty()) {
            fingers_.push_back({kWalkFinger, walkBase, {}});
            fingers_.push_back({kLookFinger, lookBase, {}});
            for (const Held& h : fingers_)
                InputFeed::Touch(h.finger, host::TouchPhase::Began, h.at);
            return std::abs(dyaw) + std::abs(dpitch);
        }
        // 140 pixels above the base pushes the stick forward; returning to the base stops the walk
        // while the view turns.
        Finger(kWalkFinger, walkBase + Vector2(0, walk && ahead ? 140.0f : 0.0f));
        // The looking stick follows the finger, so only a moving finger turns the view:
        // swipe towards the target, and put the finger down afresh at the screen's edge.
        for (Held& h : fingers_) {
            if (h.finger != kLookFinger) continue;
            // 20 degrees of yaw move the finger 16 pixels, and from 31.25 degrees on the step is
            // capped at 25. Looking down moves the finger down, towards smaller y.
            const Vector2 to = h.at + Vector2(std::clamp(dyaw * 0.8f, -25.0f, 25.0f),
                                              std::clamp(-lookDown * 0.8f, -25.0f, 25.0f));
            if (to.x < 0.55f * s.x || to.x > 0.97f * s.x || to.y < 0.05f * s.y ||
                to.y > 0.9f * s.y) {
                // Lifted where it last was, not at the point beyond the edge. The new touch waits
                // for the next call, so the jump to the middle is not taken as a swipe.
                InputFeed::Touch(kLookFinger, host::TouchPhase::Ended, h.at);
                h.at = lookBase;
                relift_ = true;
            } else {
                h.at = to;
                InputFeed::Touch(kLookFinger, host::TouchPhase::Moved, to);
            }
        }
    } else {
        // An error of 20 degrees or more is a full push, and 5 degrees a quarter, so the turn
        // slows down near the target.
        Axis("hori2", Clamp1(dyaw / 20));
        Axis("verti2", Clamp1(-lookDown / 20));
        // The 0 has to be fed too, since the axis would otherwise keep its last push and the
        // player would walk on.
        Axis("verti1", walk && ahead ? 1.0f : 0.0f);
    }
    return std::abs(dyaw) + std::abs(dpitch);
}

// Unlike Button(), this also forgets a released key, because Step() lets keys go before the
// episode ends.
void MonkeyHand::Key(KeyCode k, bool down) {
    InputFeed::Key(k, down);
    if (down)
        keys_.insert(k);
    else
        keys_.erase(k);
}

// Goes through Axis() and Button() so that End() resets these as well; keys without a counterpart
// add nothing.
void MonkeyHand::DesktopKey(KeyCode k) {
    switch (k) {
        case KeyCode::W:
        case KeyCode::UpArrow: Axis("verti1", 1), Axis("Vertical", 1); break;
        case KeyCode::S:
        case KeyCode::DownArrow: Axis("verti1", -1), Axis("Vertical", -1); break;
        case KeyCode::A:
        case KeyCode::LeftArrow: Axis("hori1", -1), Axis("Horizontal", -1); break;
        case KeyCode::D:
        case KeyCode::RightArrow: Axis("hori1", 1), Axis("Horizontal", 1); break;
        case KeyCode::Space:
        case KeyCode::E: Button("A", true); break;
        default: break;
    }
}

void MonkeyHand::Button(const std::string& name, bool down) {
    InputFeed::Button(name, down);
    // Only presses are noted; End() releases the buttons and clears the set itself.
    if (down) buttons_.insert(name);
}

void MonkeyHand::Axis(const std::string& name, float value) {
    InputFeed::Axis(name, value);
    axes_.insert(name);
}

// Moves a finger that is already down; without an entry for that id nothing is sent.
void MonkeyHand::Finger(int finger, Vector2 at) {
    for (Held& h : fingers_)
        if (h.finger == finger) {
            h.at = at;
            InputFeed::Touch(finger, host::TouchPhase::Moved, at);
        }
}

}  // namespace monkey

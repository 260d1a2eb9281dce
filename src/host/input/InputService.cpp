#include "host/input/InputService.h"

#include <algorithm>

#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/math/Mathf.h"

namespace host {

namespace {
constexpr uint8_t kTouched = 1;  // an event reached this finger this frame
constexpr uint8_t kEdge = 2;     // it began or ended this frame
}  // namespace

void InputService::Switch::Set(bool d) {
    if (d && !pending) pressed = true;
    if (!d && pending) released = true;
    pending = d;
}

void InputService::Switch::Commit() {
    down = pressed;
    up = released;
    held = pending;
    pressed = released = false;
}

InputService::InputService() {
    touches_.reserve(kMaxTouches);
    touchMarks_.reserve(kMaxTouches);
    pendingTouches_.reserve(64);
    carried_.reserve(64);
    Engine::Current().SubscribePhase(FramePhase::BeginFrame, this);
}

void InputService::OnPhase(FramePhase phase) {
    if (phase == FramePhase::BeginFrame) Commit();
}

void InputService::Commit() {
    if (frameSource_) frameSource_();
    for (Switch& s : keys_) s.Commit();
    for (Switch& s : buttons_) s.Commit();
    axes_ = pendingAxes_;
    // The first position a device reports is where the pointer is, not a motion from
    // the corner: a window opening under the pointer must not turn the view.
    mouseDelta_ = mouseKnown_ ? pendingMouse_ - mouse_ : Vector2{};
    mouseKnown_ = pendingMouseKnown_;
    mouse_ = pendingMouse_;
    acceleration_ = pendingAcceleration_;
    head_ = pendingHead_;
    CommitTouches();
}

void InputService::CommitTouches() {
    // Fingers lifted last frame are gone now; the others rest unless told otherwise.
    size_t kept = 0;
    for (size_t i = 0; i < touches_.size(); ++i) {
        Touch t = touches_[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
        touches_[kept++] = t;
    }
    touches_.resize(kept);
    touchMarks_.assign(kept, 0);
    carried_.clear();
    for (const PendingTouch& e : pendingTouches_)
        if (!ApplyTouch(e)) carried_.push_back(e);
    pendingTouches_.swap(carried_);
}

bool InputService::ApplyTouch(const PendingTouch& e) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == e.fingerId; });
    size_t i = static_cast<size_t>(it - touches_.begin());
    bool edge = e.phase == TouchPhase::Began || e.phase == TouchPhase::Ended ||
                e.phase == TouchPhase::Canceled;
    if (it != touches_.end() && (touchMarks_[i] & kEdge)) return false;  // one edge per frame
    if (e.phase == TouchPhase::Began) {
        if (it == touches_.end()) {
            if (static_cast<int>(touches_.size()) >= kMaxTouches) return true;
            touches_.push_back({});
            touchMarks_.push_back(0);
            i = touches_.size() - 1;
        } else if (touchMarks_[i] & kTouched) {
            return false;  // let the old contact show its last movement first
        }
        touches_[i] = Touch{e.fingerId, e.position, Vector2::zero(), TouchPhase::Began, 1};
        touchMarks_[i] = kTouched | kEdge;
        return true;
    }
    if (it == touches_.end()) return true;  // no such finger down: nothing to report
    Touch& t = touches_[i];
    if (e.phase == TouchPhase::Canceled) {
        t.phase = e.phase;  // the system took the finger away: no position of its own
    } else if (e.phase != TouchPhase::Stationary) {
        t.deltaPosition += e.position - t.position;
        t.position = e.position;
        t.phase = e.phase;
    }
    touchMarks_[i] = static_cast<uint8_t>(touchMarks_[i] | kTouched | (edge ? kEdge : 0));
    return true;
}

void InputService::FeedTouch(int fingerId, TouchPhase phase, Vector2 position) {
    pendingTouches_.push_back({fingerId, phase, position});
}

void InputService::SetKey(KeyCode key, bool down) {
    int i = static_cast<int>(key);
    if (i <= 0 || i >= kKeyCount) return;
    keys_[static_cast<size_t>(i)].Set(down);
}

bool InputService::SetButton(std::string_view name, bool down) {
    int i = ButtonIndex(name);
    if (i < 0) return false;
    buttons_[static_cast<size_t>(i)].Set(down);
    return true;
}

bool InputService::SetAxis(std::string_view name, float value) {
    int i = AxisIndex(name);
    if (i < 0) return false;
    const bool mouse = name.starts_with("Mouse");
    if (name == "Mouse X" || name == "Mouse Y") rawMouseMotion_ = true;
    pendingAxes_[static_cast<size_t>(i)] = mouse ? value : Mathf::Clamp(value, -1.0f, 1.0f);
    return true;
}

void InputService::SetScreenSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

int InputService::ButtonIndex(std::string_view name) {
    for (size_t i = 0; i < kButtonNames.size(); ++i)
        if (kButtonNames[i] == name) return static_cast<int>(i);
    return -1;
}

int InputService::AxisIndex(std::string_view name) {
    for (size_t i = 0; i < kAxisNames.size(); ++i)
        if (kAxisNames[i] == name) return static_cast<int>(i);
    return -1;
}

const InputService::Switch& InputService::Sw(KeyCode k) const {
    int i = static_cast<int>(k);
    return keys_[static_cast<size_t>(i > 0 && i < kKeyCount ? i : 0)];
}

void InputService::ReportUnknown(std::string_view kind, std::string_view name) {
    std::string key = std::string(kind) + ":" + std::string(name);
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
    reported_.push_back(key);
    Log::Error("Input " + std::string(kind) + " " + std::string(name) + " is not setup.");
}

bool InputService::Button(std::string_view name) {
    int i = ButtonIndex(name);
    if (i < 0) ReportUnknown("Button", name);
    return i >= 0 && buttons_[static_cast<size_t>(i)].held;
}

bool InputService::ButtonDown(std::string_view name) {
    int i = ButtonIndex(name);
    if (i < 0) ReportUnknown("Button", name);
    return i >= 0 && buttons_[static_cast<size_t>(i)].down;
}

bool InputService::ButtonUp(std::string_view name) {
    int i = ButtonIndex(name);
    if (i < 0) ReportUnknown("Button", name);
    return i >= 0 && buttons_[static_cast<size_t>(i)].up;
}

float InputService::Axis(std::string_view name) {
    int i = AxisIndex(name);
    if (i < 0) {
        ReportUnknown("Axis", name);
        return 0.0f;
    }
    float v = axes_[static_cast<size_t>(i)];
    // The keyboard drives the walking axes and the mouse the look axes when the
    // backend feeds nothing else for them (the platform's default input settings).
    auto keys = [&](KeyCode plus, KeyCode plusAlt, KeyCode minus, KeyCode minusAlt) {
        float k =
            (Key(plus) || Key(plusAlt) ? 1.0f : 0.0f) - (Key(minus) || Key(minusAlt) ? 1.0f : 0.0f);
        return v != 0.0f ? v : k;
    };
    if (name == "Horizontal")
        return keys(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow);
    if (name == "Vertical")
        return keys(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow);
    // A device that reports raw motion (a captured desktop mouse) feeds the mouse axes;
    // otherwise they follow the pointer's position.
    if (name == "Mouse X") return rawMouseMotion_ ? v : mouseDelta_.x * 0.1f;
    if (name == "Mouse Y") return rawMouseMotion_ ? v : mouseDelta_.y * 0.1f;
    return v;
}

}  // namespace host

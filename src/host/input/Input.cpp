/*
 * Static reads that fetch the current engine's InputService on each call and forward to it, or
 * return a fixed default when no engine is current. Keys, buttons, axes and touches are as the
 * service published them at its last commit, so reads within a frame agree. The mouse button reads
 * also merge in the touch list, which lets a finger act as button 0.
 */
#include "host/input/Input.h"

#include <cassert>

#include "host/core/Engine.h"

namespace host {

namespace {
// Reads before any engine exists (static set-up, tools) see the defaults.
InputService* Current() {
    // Looked up anew each time, so a read follows whichever engine is current at the call.
    return Engine::HasCurrent() ? &Engine::Current().GetService<InputService>() : nullptr;
}

// Relies on Mouse0, Mouse1 and Mouse2 being consecutive in KeyCode: button 2 gives Mouse0 + 2,
// which is Mouse2. None reads false because InputService::SetKey ignores it, so its slot never
// changes.
KeyCode MouseKey(int button) {
    return button >= 0 && button <= 2
               ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button)
               : KeyCode::None;
}
}  // namespace

bool Input::GetKey(KeyCode k) {
    InputService* s = Current();
    return s && s->Key(k);
}
bool Input::GetKeyDown(KeyCode k) {
    InputService* s = Current();
    return s && s->KeyDown(k);
}
bool Input::GetKeyUp(KeyCode k) {
    InputService* s = Current();
    return s && s->KeyUp(k);
}
bool Input::GetButton(std::string_view name) {
    InputService* s = Current();
    return s && s->Button(name);
}
bool Input::GetButtonDown(std::string_view name) {
    InputService* s = Current();
    return s && s->ButtonDown(name);
}
bool Input::GetButtonUp(std::string_view name) {
    InputService* s = Current();
    return s && s->ButtonUp(name);
}
float Input::GetAxis(std::string_view name) {
    InputService* s = Current();
    return s ? s->Axis(name) : 0.0f;
}
namespace {
// As on phones, the touches stand in for the primary button: one that begins presses
// it, one that ends or is cancelled releases it.
bool AnyTouch(bool (*test)(TouchPhase)) {
    InputService* s = Current();
    if (!s) return false;
    for (const Touch& t : s->touches())
        if (test(t.phase)) return true;
    return false;
}
}  // namespace

bool Input::GetMouseButton(int button) {
    return GetKey(MouseKey(button)) ||
           (button == 0 && AnyTouch([](TouchPhase p) {
                // A resting finger still holds the button. A lifted one stays listed for the frame
                // that reports its end, so it must be excluded here.
                return p != TouchPhase::Ended && p != TouchPhase::Canceled;
            }));
}
bool Input::GetMouseButtonDown(int button) {
    // Each finger counts by itself: a second one that begins while the first rests reports another
    // press.
    return GetKeyDown(MouseKey(button)) ||
           (button == 0 && AnyTouch([](TouchPhase p) { return p == TouchPhase::Began; }));
}
bool Input::GetMouseButtonUp(int button) {
    return GetKeyUp(MouseKey(button)) || (button == 0 && AnyTouch([](TouchPhase p) {
                                              return p == TouchPhase::Ended ||
                                                     p == TouchPhase::Canceled;
                                          }));
}

Vector3 Input::mousePosition() {
    InputService* s = Current();
    return s ? Vector3(s->mousePosition()) : Vector3::zero();
}

int Input::touchCount() {
    InputService* s = Current();
    return s ? static_cast<int>(s->touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    InputService* s = Current();
    assert(s && index >= 0 && index < static_cast<int>(s->touches().size()) &&
           "GetTouch: index out of range (check touchCount)");
    // Returned as a copy, so the caller's touch survives the next commit rewriting the list.
    return s->touches()[static_cast<size_t>(index)];
}

Vector3 Input::acceleration() {
    InputService* s = Current();
    return s ? s->acceleration() : Vector3(0, 0, -1);
}

int Screen::width() {
    InputService* s = Current();
    return s ? s->screenWidth() : 1920;
}
int Screen::height() {
    InputService* s = Current();
    return s ? s->screenHeight() : 1080;
}
float Screen::dpi() {
    InputService* s = Current();
    return s ? s->dpi() : 96.0f;
}

bool SystemInfo::supportsAccelerometer() {
    InputService* s = Current();
    // True without an engine, matching the service's initial capability flags.
    return !s || s->supportsAccelerometer();
}
bool SystemInfo::supportsGyroscope() {
    InputService* s = Current();
    return !s || s->supportsGyroscope();
}

}  // namespace host

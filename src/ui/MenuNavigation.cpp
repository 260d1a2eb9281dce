#include "ui/MenuNavigation.h"

#include <algorithm>
#include <cmath>

#include "host/core/GameObject.h"
#include "host/core/Time.h"
#include "host/input/Input.h"
#include "host/reflect/TypeInfo.h"
#include "host/ui/Button.h"

using namespace host;

HOST_COMPONENT(MenuNavigation) {
    t.Field("firstSelected", &MenuNavigation::firstSelected);
}

namespace {
/// A push counts once it passes this share of the axis.
constexpr float kPush = 0.5f;

Vector2 Centre(const Button* _b) {
    const Graphic* g =
        _b->targetGraphic() ? _b->targetGraphic() : _b->gameObject()->GetComponent<Graphic>();
    const Rect r = g ? g->screenRect() : Rect{};
    return {r.x + r.width / 2, r.y + r.height / 2};
}
}  // namespace

MenuNavigation* MenuNavigation::Leading() {
    return screens.empty() ? nullptr : screens.back();
}

void MenuNavigation::OnEnable() {
    std::erase(screens, this);
    screens.push_back(this);
    enabledFrame = Time::frameCount();
    heldBefore = HeldDirection();  // a key held while the screen opens does not move it
}

void MenuNavigation::OnDisable() {
    std::erase(screens, this);
    Select(nullptr);
}

std::vector<Button*> MenuNavigation::Buttons() const {
    std::vector<Button*> out;
    for (Button* b : gameObject()->GetComponentsInChildren<Button>())
        if (b->IsInteractable()) out.push_back(b);
    return out;
}

void MenuNavigation::Select(Button* _button) {
    if (current.get() == _button) return;
    if (Button* old = current.get()) old->SetSelected(false);
    current = _button;
    if (_button) _button->SetSelected(true);
}

void MenuNavigation::Move(Vector2 _direction) {
    std::vector<Button*> buttons = Buttons();
    if (buttons.empty()) return;
    if (!current || std::find(buttons.begin(), buttons.end(), current.get()) == buttons.end()) {
        // The first push selects where the screen starts: its first button, or the top one.
        Button* start = firstSelected && firstSelected->IsInteractable() ? firstSelected : nullptr;
        if (!start)
            start = *std::max_element(buttons.begin(), buttons.end(), [](Button* a, Button* b) {
                return Centre(a).y < Centre(b).y;
            });
        Select(start);
        return;
    }
    const Vector2 from = Centre(current.get());
    const Vector2 dir = _direction.normalized();
    Button* best = nullptr;
    float bestScore = 0;
    for (Button* b : buttons) {
        if (b == current.get()) continue;
        const Vector2 to = Centre(b) - from;
        const float along = Vector2::Dot(to, dir);
        if (along <= 1) continue;  // not that way
        const float across = std::abs(to.x * dir.y - to.y * dir.x);
        // Straight ahead beats near but off to the side.
        const float score = along + across * 2;
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    if (best) Select(best);
}

void MenuNavigation::Submit() {
    if (current && current->IsInteractable()) current->Click();
}

Vector2 MenuNavigation::HeldDirection() const {
    // The pad's stick and the desktop's keys feed hori1/verti1; the keys alone also
    // give Horizontal/Vertical (scripted runs press keys without a backend).
    auto stronger = [](float a, float b) { return std::abs(a) >= std::abs(b) ? a : b; };
    const float x = stronger(Input::GetAxis("hori1"), Input::GetAxis("Horizontal"));
    const float y = stronger(Input::GetAxis("verti1"), Input::GetAxis("Vertical"));
    return {std::abs(x) >= kPush ? std::copysign(1.0f, x) : 0.0f,
            std::abs(y) >= kPush ? std::copysign(1.0f, y) : 0.0f};
}

void MenuNavigation::Update() {
    if (Leading() != this) return;
    const Vector2 held = HeldDirection();
    // Each new push moves one step; holding does not repeat.
    const Vector2 pushed{held.x != heldBefore.x ? held.x : 0.0f,
                         held.y != heldBefore.y ? held.y : 0.0f};
    heldBefore = held;
    if (pushed.y != 0)
        Move({0, pushed.y});
    else if (pushed.x != 0)
        Move({pushed.x, 0});
    // The press that opened this screen is not also a press on it.
    if (Time::frameCount() == enabledFrame) return;
    if (current && (Input::GetKeyDown(KeyCode::Return) || Input::GetButtonDown("A"))) Submit();
}

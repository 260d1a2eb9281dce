/*
 * Drives a full-screen image and a darkness flag that are kept apart: SetState changes the flag
 * and raises the event, Show changes the image. The two setters use both, while the timed
 * darkening touches only the image.
 */
#include "atmosphere/DarkScript.h"

#include "host/animation/Animation.h"
#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"
#include "host/ui/Image.h"

HOST_COMPONENT(DarkScript) {
    t.Field("darknessSpeed", &DarkScript::darknessSpeed);
    t.Message("MakeItDarkFor", &DarkScript::MakeItDarkFor);
    t.Message("SetDarknessEnabled", &DarkScript::SetDarknessEnabled);
    t.Message("SetDarknessEnabledEffect", &DarkScript::SetDarknessEnabledEffect);
}

void DarkScript::Start() {
    Overlay();
}

host::Image* DarkScript::Overlay() {
    // The game-over sequence may darken before the first update: fetch on demand too.
    if (!myImage) myImage = GetComponent<host::Image>();
    return myImage;
}

void DarkScript::Show(bool on) {
    if (host::Image* img = Overlay()) {
        img->SetEnabled(on);
        img->SetFillAmount(on ? 1.0f : 0.0f);
    }
}

// Setting the same value again raises no event. The flag is stored first, so a listener that reads
// it sees the new value.
void DarkScript::SetState(bool on) {
    const bool changed = on != darknessEnabled;
    darknessEnabled = on;
    if (changed) darknessChanged.Invoke(on);
}

void DarkScript::SetDarknessEnabled(bool _value) {
    SetState(_value);
    Show(_value);
}

void DarkScript::SetDarknessEnabledEffect(bool _value) {
    SetState(_value);
    if (!_value) {
        Show(false);
        return;
    }
    // The image is not shown from here; without an Animation only the flag and event change.
    if (auto* anim = GetComponent<host::Animation>()) anim->Play();
}

void DarkScript::MakeItDarkFor(float _timer) {
    StartRoutine("MakeItDarkCo", MakeItDarkCo(_timer));
}

host::Routine DarkScript::MakeItDarkCo(float _timer) {
    Show(true);
    co_await host::Seconds(_timer);
    Show(false);
}

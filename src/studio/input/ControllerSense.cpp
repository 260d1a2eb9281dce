/*
 * Ties one slider to the player controller's look speed or, when senseRef is null, to the stored
 * preference. Start decides whether the panel may be shown and finds the slider, so it has to run
 * before the handlers that read mySlide. GotMyTrigger and ChangeDisplayable open the panel,
 * UpdateSense passes on slider changes, and OkPressed stores the value and closes it.
 */
#include "studio/input/ControllerSense.h"

#include "flow/GameMasterScript.h"
#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"
#include "host/storage/PlayerPrefs.h"
#include "host/ui/Slider.h"
#include "player/PlayerController.h"

HOST_COMPONENT(ControllerSense) {
    t.Field("activate", &ControllerSense::activate);
    t.Field("displayable", &ControllerSense::displayable);
    t.Field("senseRef", &ControllerSense::senseRef);
    t.Field("menuDisplay", &ControllerSense::menuDisplay);
    t.Message("GotMyTrigger", &ControllerSense::GotMyTrigger);
    t.Message("ChangeDisplayable", &ControllerSense::ChangeDisplayable);
    t.Message("UpdateSense", &ControllerSense::UpdateSense);
    t.Message("OkPressed", &ControllerSense::OkPressed);
}

void ControllerSense::Start() {
    ShowPanel(false);
    host::GameObject* master = host::GameObject::FindWithTag("Gamemaster");
    myMaster = master ? master->GetComponent<GameMasterScript>() : nullptr;
    if (myMaster && myMaster->VirtualReality()) displayable = false;
    mySlide = GetComponent<host::Slider>();
    // The menu offers the setting in every mode.
    if (myMaster && myMaster->currentLoadedLevel == 0) {
        // Set before the call below, which returns at once while displayable is false. It also
        // lifts the headset's block for the menu.
        displayable = true;
        // With menuDisplay at its default of false, this call hides the panel and flips the flag,
        // so the next call shows it.
        ChangeDisplayable();
    }
    if (!displayable || !mySlide) return;
    const float stored = host::PlayerPrefs::GetFloat(kPrefKey, 0);
    // A stored 0 counts as nothing stored, the same as a missing key.
    const bool hasStored = host::PlayerPrefs::HasKey(kPrefKey) && stored != 0;
    // In a level with nothing stored the slider shows the controller's own look
    // speed: setting it to 0 would clamp to its minimum and slow the look to that.
    if (senseRef && !hasStored)
        mySlide->SetValueWithoutNotify(senseRef->rotBoost);
    else if (senseRef)
        mySlide->SetValue(stored);
    else
        mySlide->SetValue(hasStored ? stored : kMenuDefault);
}

void ControllerSense::GotMyTrigger() {
    if (displayable) ShowPanel(true);
}

void ControllerSense::ChangeDisplayable() {
    if (!displayable) return;
    ShowPanel(menuDisplay);
    menuDisplay = !menuDisplay;
}

void ControllerSense::UpdateSense() {
    if (senseRef)
        senseRef->rotBoost = SliderValue();
    else
        host::PlayerPrefs::SetFloat(kPrefKey, SliderValue());
}

void ControllerSense::OkPressed() {
    host::PlayerPrefs::SetFloat(kPrefKey, SliderValue());
    ShowPanel(false);
    // The panel is closed now, so the next ChangeDisplayable has to show it, whatever the flag
    // held before.
    menuDisplay = true;
}

float ControllerSense::SliderValue() const {
    return mySlide ? mySlide->value() : 0;
}

void ControllerSense::ShowPanel(bool _show) {
    if (activate) activate->SetActive(_show);
}

/*
 * Connects the main menu's buttons and labels to the game master found by tag. Awake fetches the
 * dialog; Start copies the game master's two play-mode flags into toggleVRBool and toggleCTRLBool
 * and sets what is visible. Later a press flips the local copy, writes it to the game master and
 * redraws the label, so copy and flag must change together. A new game goes through the dialog
 * first, while TheContinue calls the game master directly.
 */
#include "ui/MenuHandler.h"

#include "flow/GameMasterScript.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/GameObject.h"
#include "host/input/Input.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/Analytics.h"
#include "host/services/Application.h"
#include "host/services/Localization.h"
#include "host/services/ProjectSettings.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Sprite.h"
#include "host/ui/Text.h"
#include "ui/GameSettings.h"
#include "ui/ModalPanel.h"

using namespace host;

HOST_COMPONENT(MenuHandler) {
    t.Field("vrStatusText", &MenuHandler::vrStatusText);
    t.Field("ctrlStatusText", &MenuHandler::ctrlStatusText);
    t.Field("enabledToggleColor", &MenuHandler::enabledToggleColor);
    t.Field("disabledToggleColor", &MenuHandler::disabledToggleColor);
    t.Field("selectSound", &MenuHandler::selectSound);
    t.Field("blackGroup", &MenuHandler::blackGroup);
    t.Field("shareTexture", &MenuHandler::shareTexture);
    t.Field("facebookPageURL", &MenuHandler::facebookPageURL);
    t.Field("gPlusURL", &MenuHandler::gPlusURL);
    t.Field("continueButton", &MenuHandler::continueButton);
    t.Field("notContBtn", &MenuHandler::notContBtn);
    t.Field("MoreApps", &MenuHandler::MoreApps);
    t.Field("versionText", &MenuHandler::versionText);
    t.Field("vrButn", &MenuHandler::vrButn);
    t.Field("ctrlButn", &MenuHandler::ctrlButn);
    t.Field("onMode", &MenuHandler::onMode);
    t.Field("offMode", &MenuHandler::offMode);
    t.Field("newGameFirstDialog", &MenuHandler::newGameFirstDialog);
    t.Field("newGameSecondDialog", &MenuHandler::newGameSecondDialog);
    t.Field("newGameYes", &MenuHandler::newGameYes);
    t.Field("newGameNo", &MenuHandler::newGameNo);
    t.Field("vrNotiHead", &MenuHandler::vrNotiHead);
    t.Field("vrNotiContent", &MenuHandler::vrNotiContent);
    t.Field("vrNotiAccept", &MenuHandler::vrNotiAccept);
    t.Field("vrNotiDeny", &MenuHandler::vrNotiDeny);
    t.Field("newGameAnalytic", &MenuHandler::newGameAnalytic);
    t.Field("continueAnalytic", &MenuHandler::continueAnalytic);
    t.Message("PlayButtonSound", &MenuHandler::PlayButtonSound);
    t.Message("NewGamePressed", &MenuHandler::NewGamePressed);
    t.Message("FacebookButtonPressed", &MenuHandler::FacebookButtonPressed);
    t.Message("CreditsPressed", &MenuHandler::CreditsPressed);
    t.Message("TheContinue", &MenuHandler::TheContinue);
    t.Message("TheNewGame", &MenuHandler::TheNewGame);
    t.Message("EmptyVoid", &MenuHandler::EmptyVoid);
    t.Message("ToggleVR", &MenuHandler::ToggleVR);
    t.Message("ToggleCTRL", &MenuHandler::ToggleCTRL);
}

bool MenuHandler::IsVR() const {
    return master && master->VirtualReality();
}

bool MenuHandler::IsWithGamepad() const {
    return master && master->controllerSupport;
}

// All three conditions must hold. A desktop without an accelerometer gives true, but once
// touchSticks is on it gives false, and Start then leaves both switches to the player.
bool MenuHandler::ControllerModeByDevice() {
    return !SystemInfo::supportsAccelerometer() && !Application::isEditor() &&
           !GameSettings::Load().touchSticks;
}

void MenuHandler::Awake() {
    modalPanel = ModalPanel::Instance();
}

// The fade starts before the game master is looked up, so the black image clears even without one.
// The steps after the early return all need the game master and are skipped together.
void MenuHandler::Start() {
    audioSource = GetComponent<AudioSource>();
    // Waits 2 s, then fades to alpha 0 over 5 s. The image stops catching pointers when the fade
    // begins, so the menu can be clicked after 2 s rather than 7.
    StartRoutine(UiFadeObject(blackGroup, 2, 5, 0, true));
    if (GameObject* go = GameObject::FindWithTag("Gamemaster"))
        master = go->GetComponent<GameMasterScript>();
    if (!master) return;  // the game master is the scene's duty
    toggleVRBool = master->VirtualReality();
    ShowSwitch(vrStatusText, toggleVRBool);
    toggleCTRLBool = master->controllerSupport;
    ShowSwitch(ctrlStatusText, toggleCTRLBool);
    if (ControllerModeByDevice()) {
        // Here the device overrules the flags read above. The local copies are set along with the
        // game master, because a later toggle flips the copy without asking the game master.
        master->SetVirtualReality(false);
        master->controllerSupport = true;
        toggleVRBool = false;
        toggleCTRLBool = true;
        ShowSwitch(vrStatusText, false);
        ShowSwitch(ctrlStatusText, true);
        if (vrButn) {
            Hide(ctrlButn);
            Hide(ctrlStatusText);
            Hide(vrStatusText);
            Hide(vrButn);
        }
    }
    // canContinue is read once, here, and the two objects get opposite states, so they are not
    // both shown.
    if (notContBtn) notContBtn->gameObject()->SetActive(!master->canContinue);
    if (continueButton) continueButton->gameObject()->SetActive(master->canContinue);
    if (versionText) versionText->SetText("Version " + Application::version());
}

void MenuHandler::Hide(Component* _c) {
    if (_c) _c->gameObject()->SetActive(false);
}

// The text is looked up at the time of the call, so the label keeps that language until it is set
// again.
void MenuHandler::ShowSwitch(Text* _label, bool _on) {
    if (!_label) return;
    _label->SetColor(_on ? enabledToggleColor : disabledToggleColor);
    _label->SetText(Localized(_on ? onMode : offMode));
}

Routine MenuHandler::UiFadeObject(Image* _img, float _delay, float _time, float _alpha,
                                  bool _toggleRayCastTarget) {
    co_await Seconds(_delay);
    if (!_img) co_return;
    _img->CrossFadeAlpha(_alpha, _time, false);
    if (_toggleRayCastTarget) _img->SetRaycastTarget(false);
}

void MenuHandler::PlayButtonSound() {
    if (!audioSource) return;
    audioSource->SetClip(selectSound);
    audioSource->Play();
}

// Two labels with two actions make MasterDialog hide the cancel button. The panel closes itself
// before either action runs, so No needs no work of its own.
void MenuHandler::NewGamePressed() {
    if (!modalPanel) return;
    modalPanel->MasterDialog(
        "- " + Localized(newGameFirstDialog) + "\n- " + Localized(newGameSecondDialog) + "\n\n",
        {Localized(newGameYes), Localized(newGameNo)},
        {[this] { TheNewGame(); }, [this] { EmptyVoid(); }});
}

void MenuHandler::FacebookButtonPressed() {
    ProjectSettings::OpenLink(facebookPageURL.empty() ? ProjectSettings::Link("facebook")
                                                      : facebookPageURL);
}

// The event is triggered first and does not depend on a game master; TheNewGame keeps the same
// order.
void MenuHandler::TheContinue() {
    TrackButtonPressedAnalytics(continueAnalytic);
    if (master) master->Continue();
}

void MenuHandler::TheNewGame() {
    TrackButtonPressedAnalytics(newGameAnalytic);
    if (master) master->NewGame();
}

// The new state takes effect before the question is asked, so accepting has nothing left to do and
// denying only has to undo it.
void MenuHandler::ToggleVR() {
    toggleVRBool = !toggleVRBool;
    if (master) master->SetVirtualReality(toggleVRBool);
    ShowSwitch(vrStatusText, toggleVRBool);
    if (!toggleVRBool || SystemInfo::supportsGyroscope() || !modalPanel) return;
    // Denying calls ToggleVR again: the flag goes from true to false, the game master and the
    // label follow, and the check above returns, so no second dialog appears.
    modalPanel->MasterDialog(Localized(vrNotiHead) + " \n" + Localized(vrNotiContent),
                             {Localized(vrNotiAccept), Localized(vrNotiDeny)},
                             {[this] { EmptyVoid(); }, [this] { ToggleVR(); }});
}

void MenuHandler::ToggleCTRL() {
    toggleCTRLBool = !toggleCTRLBool;
    if (master) master->controllerSupport = toggleCTRLBool;
    ShowSwitch(ctrlStatusText, toggleCTRLBool);
}

std::string MenuHandler::Localized(const std::string& _tag) const {
    return Localization::Get(_tag);
}

void MenuHandler::TrackButtonPressedAnalytics(AnalyticsEventTracker* _tracker) {
    if (_tracker) _tracker->TriggerEvent();
}

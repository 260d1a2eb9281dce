/*
 * Fills one reusable panel with a question and up to three buttons. The public opening methods
 * share one path: Open shows the panel, SetUpChoice or AddListeneres replaces the listeners and
 * decides which buttons are shown, and ArrangeButtons places those. Arranging comes last because
 * it reads which buttons are active. The call does not wait for an answer; the choice arrives
 * through the listeners.
 */
#include "ui/ModalPanel.h"

#include <array>
#include <vector>

#include "host/core/Core.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/reflect/TypeInfo.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

using namespace host;

HOST_COMPONENT(ModalPanel) {
    t.Field("question", &ModalPanel::question);
    t.Field("iconImage", &ModalPanel::iconImage);
    t.Field("yesButton", &ModalPanel::yesButton);
    t.Field("noButton", &ModalPanel::noButton);
    t.Field("cancelButton", &ModalPanel::cancelButton);
    t.Field("modalPanelObject", &ModalPanel::modalPanelObject);
}

void ModalPanel::Awake() {
    // The scene places the three buttons in a row; fewer are centred in it.
    auto* yes = yesButton ? yesButton->GetComponent<RectTransform>() : nullptr;
    auto* no = noButton ? noButton->GetComponent<RectTransform>() : nullptr;
    auto* cancel = cancelButton ? cancelButton->GetComponent<RectTransform>() : nullptr;
    if (yes && no && cancel) {
        // No counts as the middle of the row: yes at -200 and no at 0 give a spacing of 200 and a
        // centre of 0. If one of the three is missing, the spacing stays 0 and ArrangeButtons
        // moves nothing.
        buttonSpacing = no->anchoredPosition.x - yes->anchoredPosition.x;
        rowCentre = no->anchoredPosition.x;
    }
}

void ModalPanel::ArrangeButtons() {
    if (buttonSpacing == 0) return;
    std::vector<RectTransform*> shown;
    for (size_t i = 0; i < 3; ++i)
        if (Button* b = ButtonAt(i); b && b->gameObject()->activeSelf())
            if (auto* r = b->GetComponent<RectTransform>()) shown.push_back(r);
    // With spacing 200 and centre 0, two buttons land at -100 and 100, a single one at 0, and
    // three at -200, 0 and 200.
    const float first = rowCentre - buttonSpacing * static_cast<float>(shown.size() - 1) / 2;
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i]->anchoredPosition.x = first + buttonSpacing * static_cast<float>(i);
}

// While no panel is found the cache stays empty, so each call searches and logs again and returns
// null, which callers have to check.
ModalPanel* ModalPanel::Instance() {
    if (!modalPanel) {
        modalPanel = FindObjectOfType<ModalPanel>();
        if (!modalPanel)
            Log::Error(
                "There needs to be one active ModalPanel script on a GameObject in your "
                "scene.");
    }
    return modalPanel.get();
}

bool ModalPanel::isOpen() const {
    return modalPanelObject && modalPanelObject->activeSelf();
}

Text* ModalPanel::LabelOf(Button* _button) {
    return _button ? _button->gameObject()->GetComponentInChildren<Text>(true) : nullptr;
}

// Fixes which list entry goes to which button. An unassigned button and an index past 2 both give
// null.
Button* ModalPanel::ButtonAt(size_t _index) const {
    const std::array<Button*, 3> buttons{yesButton, noButton, cancelButton};
    return _index < buttons.size() ? buttons[_index] : nullptr;
}

void ModalPanel::Open(std::string _question) {
    if (modalPanelObject) modalPanelObject->SetActive(true);
    if (question) question->SetText(std::move(_question));
    if (iconImage) iconImage->gameObject()->SetActive(false);
}

void ModalPanel::ClosePanel() {
    if (modalPanelObject) modalPanelObject->SetActive(false);
}

namespace {
void Show(Button* _button, bool _show) {
    if (_button) _button->gameObject()->SetActive(_show);
}
void Label(Button* _button, const std::string& _text) {
    if (Text* label = ModalPanel::LabelOf(_button)) label->SetText(_text);
}
}  // namespace

// A null pointer hides the button, while a pointer to an empty function shows a button that only
// closes. The old listeners go in both cases, so no action of an earlier dialog can run.
void ModalPanel::SetUpChoice(Button* _button, const Action* _action) {
    if (!_button) return;
    _button->onClick.RemoveAllListeners();
    if (_action) {
        if (*_action) _button->onClick.AddListener(*_action);
        _button->onClick.AddListener([this] { ClosePanel(); });
    }
    Show(_button, _action != nullptr);
}

void ModalPanel::Choice(std::string _question, Action _yesEvent, Action _noEvent,
                        Action _cancelEvent) {
    Open(std::move(_question));
    SetUpChoice(yesButton, &_yesEvent);
    SetUpChoice(noButton, &_noEvent);
    SetUpChoice(cancelButton, &_cancelEvent);
    ArrangeButtons();
}

void ModalPanel::Choice(std::string _question, Action _yesEvent, Action _noEvent) {
    Open(std::move(_question));
    SetUpChoice(yesButton, &_yesEvent);
    SetUpChoice(noButton, &_noEvent);
    SetUpChoice(cancelButton, nullptr);
    ArrangeButtons();
}

void ModalPanel::Choice(std::string _question, Action _yesEvent) {
    Open(std::move(_question));
    SetUpChoice(yesButton, &_yesEvent);
    SetUpChoice(noButton, nullptr);
    SetUpChoice(cancelButton, nullptr);
    ArrangeButtons();
}

void ModalPanel::MasterInfo(std::string _question, std::vector<std::string> _events) {
    Open(std::move(_question));
    AddListeneres(_events);
    ArrangeButtons();
}

void ModalPanel::MasterChoise(std::string _question, std::vector<Action> _events) {
    Open(std::move(_question));
    AddListeneres(_events);
    ArrangeButtons();
}

void ModalPanel::MasterDialog(std::string _question, std::vector<std::string> _texts,
                              std::vector<Action> _events) {
    Open(std::move(_question));
    AddListeneres(_texts, _events);
    ArrangeButtons();
}

void ModalPanel::AddListeneres(const std::vector<std::string>& _texts) {
    // Empty, but its address is not null, so SetUpChoice shows the button and adds only the
    // closing. Two labels show yes and no; cancel gets null and is hidden.
    static const Action kCloseOnly;
    for (size_t i = 0; i < 3; ++i) {
        Button* b = ButtonAt(i);
        SetUpChoice(b, i < _texts.size() ? &kCloseOnly : nullptr);
        if (i < _texts.size()) Label(b, _texts[i]);
    }
}

void ModalPanel::AddListeneres(const std::vector<Action>& _events) {
    for (size_t i = 0; i < 3; ++i)
        SetUpChoice(ButtonAt(i), i < _events.size() ? &_events[i] : nullptr);
}

// SetUpChoice adds the action before the closing. Here closing is added first, so a dialog opened
// by the action is not hidden again.
void ModalPanel::AddListeneres(const std::vector<std::string>& _texts,
                               const std::vector<Action>& _events) {
    auto close = [this] { ClosePanel(); };
    // Yes always carries the first label and action.
    if (yesButton) {
        yesButton->onClick.RemoveAllListeners();
        yesButton->onClick.AddListener(close);
        if (!_events.empty() && _events[0]) yesButton->onClick.AddListener(_events[0]);
        if (!_texts.empty()) Label(yesButton, _texts[0]);
        Show(yesButton, true);
    }
    // Cleared before the loop decides, so a button that ends up hidden keeps no listener from the
    // last dialog either.
    if (noButton) noButton->onClick.RemoveAllListeners();
    if (cancelButton) cancelButton->onClick.RemoveAllListeners();
    // Two labels with two actions, as the menu passes, show no and hide cancel. One of each hides
    // both, and three of each leave both flags false and show both.
    const bool one = _texts.size() == 1 && _events.size() == 1;
    const bool two = _texts.size() == 2 && _events.size() == 2;
    // No and cancel: shown unless both lists stop short of them.
    const std::array<std::pair<Button*, bool>, 2> rest{std::pair{noButton, one},
                                                       std::pair{cancelButton, one || two}};
    for (size_t k = 0; k < rest.size(); ++k) {
        auto [b, hidden] = rest[k];
        // Entry 0 went to yes, so no takes entry 1 and cancel entry 2.
        const size_t i = k + 1;
        if (!b) continue;
        if (hidden) {
            Show(b, false);
            continue;
        }
        b->onClick.AddListener(close);
        Show(b, true);
        if (_events.size() > i && _events[i]) b->onClick.AddListener(_events[i]);
        if (_texts.size() > i) Label(b, _texts[i]);
    }
}

#pragma once
// The one dialog box of a scene: a question, an icon and three buttons (yes, no,
// cancel). A caller fills in the question, one to three actions and, in some
// variants, the button labels; every shown button also closes the panel.
//
// Order of closing and action: Choice and MasterChoise run the caller's action
// first and close after it; MasterDialog closes first, so an action may open a
// follow-up dialog that then stays open. Opening while open replaces everything.
#include <functional>
#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Object.h"

namespace host {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace host

class ModalPanel : public host::Component {
public:
    using Action = std::function<void()>;

    host::Text* question = nullptr;
    host::Image* iconImage = nullptr;  ///< hidden by every opening operation
    host::Button* yesButton = nullptr;
    host::Button* noButton = nullptr;
    host::Button* cancelButton = nullptr;
    host::GameObject* modalPanelObject = nullptr;  ///< shown to open, hidden to close

    /// The scene's dialog: the cached one while its object lives, else the first active
    /// ModalPanel of the loaded scenes. Null (with an error logged) when there is none.
    static ModalPanel* Instance();

    void Choice(std::string _question, Action _yesEvent, Action _noEvent, Action _cancelEvent);
    void Choice(std::string _question, Action _yesEvent, Action _noEvent);
    void Choice(std::string _question, Action _yesEvent);
    /// One button per label (1 to 3); each only closes.
    void MasterInfo(std::string _question, std::vector<std::string> _events);
    /// One button per action (1 to 3); labels unchanged.
    void MasterChoise(std::string _question, std::vector<Action> _events);
    /// Labels and actions (1 to 3 each); a button closes, then runs its action.
    void MasterDialog(std::string _question, std::vector<std::string> _texts,
                      std::vector<Action> _events);

    void Awake();

    /// Whether the panel's root is shown.
    bool isOpen() const;
    /// The label of a button (the text among its children); null when it has none.
    static host::Text* LabelOf(host::Button* _button);

private:
    void Open(std::string _question);
    void ClosePanel();
    void AddListeneres(const std::vector<std::string>& _texts);
    void AddListeneres(const std::vector<Action>& _events);
    void AddListeneres(const std::vector<std::string>& _texts, const std::vector<Action>& _events);
    /// Clears the button's listeners; with an action, adds it (then closing) and shows it.
    void SetUpChoice(host::Button* _button, const Action* _action);
    host::Button* ButtonAt(size_t _index) const;
    /// Spreads the shown buttons evenly about the middle of their row.
    void ArrangeButtons();

    float buttonSpacing = 0;  ///< between neighbouring buttons, as the scene placed them
    float rowCentre = 0;

    static inline host::Ref<ModalPanel> modalPanel;
};

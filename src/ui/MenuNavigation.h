#pragma once
// Keyboard and pad navigation of one menu screen: the arrows, W A S D or a stick
// move the selection between the screen's buttons (to the nearest one that way),
// Return or the "A" button (Space, E, the pad's A) presses the selected one. The
// screen enabled last leads (a dialog over the menu, the settings over the pause
// overlay). Nothing is selected until a direction is first pushed, so a mouse
// player never sees a stray highlight.
#include <vector>

#include "host/core/Component.h"
#include "host/core/Object.h"
#include "host/math/Vector.h"

namespace host {
class Button;
}

class MenuNavigation : public host::Component {
public:
    host::Button* firstSelected = nullptr;  ///< where the selection starts (none: the top one)

    host::Button* selected() const { return current.get(); }
    /// The screen that takes navigation now (null when no screen is shown).
    static MenuNavigation* Leading();
    /// Moves the selection by a direction on the screen (x right, y up).
    void Move(host::Vector2 _direction);
    /// Presses the selected button.
    void Submit();

    void OnEnable();
    void OnDisable();
    void Update();

private:
    std::vector<host::Button*> Buttons() const;
    void Select(host::Button* _button);
    host::Vector2 HeldDirection() const;

    host::Ref<host::Button> current;
    host::Vector2 heldBefore;
    int enabledFrame = -1;
    static inline std::vector<MenuNavigation*> screens;
};

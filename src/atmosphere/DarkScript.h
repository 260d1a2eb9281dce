#pragma once
// The full-screen darkness over the player's view: a filled interface image on the
// same object. It falls at once (DarknessEnabled) or through the object's default
// clip (DarknessEnabledEffect), and lifts at once either way.
#include "host/core/Component.h"
#include "host/core/Event.h"
#include "host/core/Routine.h"

namespace host {
class Image;
}

class DarkScript : public host::Component {
public:
    bool DarknessEnabled() const { return darknessEnabled; }
    /// On: the overlay shows, filled. Off: hidden, empty.
    void SetDarknessEnabled(bool _value);
    bool DarknessEnabledEffect() const { return darknessEnabled; }
    /// On: the own clip player plays its default clip (the animated darkening).
    /// Off: as SetDarknessEnabled(false).
    void SetDarknessEnabledEffect(bool _value);
    /// Dark for `_timer` seconds, leaving the darkness state alone.
    void MakeItDarkFor(float _timer);

    void Start();

    /// Fires when the darkness state changes (for the run trace and tools).
    static inline host::Event<bool> darknessChanged;

    /// A value that the game does not read; the scene data sets it.
    float darknessSpeed = 0;

private:
    host::Image* Overlay();
    void Show(bool on);
    void SetState(bool on);
    host::Routine MakeItDarkCo(float _timer);

    host::Image* myImage = nullptr;
    bool darknessEnabled = false;
};

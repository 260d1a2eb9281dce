#pragma once
// Random lightning: every 30 s an even chance that the lightning animator flashes.
#include "host/core/Component.h"

namespace host {
class Animator;
}

class WeatherEventHandler : public host::Component {
public:
    static constexpr float kCadence = 30.0f;

    void Start();
    /// Draws 0..99; below 50 the animator's trigger "Lightning" is set.
    void LightningSpawn();

private:
    host::Animator* lightning = nullptr;
};

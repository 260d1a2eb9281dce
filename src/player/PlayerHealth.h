#pragma once
// The player's life. Blows (seeing the enemy at a mansion point, a shock) cost
// life, which comes back by itself a little every frame unless the enemy is in
// sight. Life at 0 ends nothing; the film grain of the controller shows the loss.
#include "host/core/Component.h"
#include "host/core/Routine.h"

class PlayerHealth : public host::Component {
public:
    float regainAmount = 0.15f;  ///< life added per frame while regenerating
    float lastSeenCD = 5;        ///< seconds of the last-seen cooldown
    bool lastSeenBool = false;   ///< the last-seen cooldown runs
    /// Current life, 0 to maxLife (regeneration may overshoot by less than regainAmount
    /// for one frame).
    float life = 100;
    float maxLife = 100;  ///< full life; fixed
    bool dead = false;    ///< kept for the scene data; nothing sets or reads it

    float Health() const { return life; }
    /// Changes life by `_value` (it does not store it), clamped to 0..maxLife. A blow that
    /// leaves life below full starts the last-seen cooldown (unless it runs) and restarts
    /// regeneration; both run their first step inside this call.
    void SetHealth(float _value);
    bool FullHealth() const { return life == maxLife; }
    /// Refused: life changes only through SetHealth. Logs "No way".
    void SetFullHealth(bool _value);
    /// The missing fraction of life: 0 at full life, 1 at none.
    float GetLostLifePercentage() const { return 1.0f - life / maxLife; }

    /// While it runs, blows start no second cooldown and no second flicker.
    host::Routine LastSeenCD();
    /// Adds regainAmount every frame (not while the enemy is in sight) until life is full.
    host::Routine StartHealthRegain();
};

#pragma once
#include "host/core/Component.h"
#include "host/reflect/Describe.h"

namespace host {
class Collider;
}

/// Ends the last chapter: the player's body walking into its volume starts the game-over state,
/// once.
class GameOverTrigger : public host::Component {
public:
    static void Describe(host::reflect::TypeBuilder<GameOverTrigger>& t);
    void OnTriggerEnter(host::Collider& other);

private:
    bool isDone = false;
};

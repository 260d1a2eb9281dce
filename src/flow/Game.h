#pragma once
// Registry of the loaded chapter: how the player, enemy, interaction, trigger and
// atmosphere components of a level find each other. Each level handler
// overwrites what it sets; nothing clears it. The references read as empty once
// their objects are gone, so a chapter never reaches into the one before it.
#include "flow/TheStates.h"
#include "host/core/Object.h"
#include "host/core/Transform.h"

class GameHandler;
class GameMasterScript;

class Game {
public:
    static inline TheStates state = TheStates::None;
    static inline host::Ref<GameHandler> handler;
    static inline host::Ref<GameMasterScript> master;
    static inline host::Ref<host::Transform> player;
    static inline host::Ref<host::Transform> voziruv;
};

#pragma once
// The level handler of a chapter: fills the Game registry at creation, runs the
// level's game-state machine, holds the story progress, the two object libraries
// that give interactions and triggers their identity in the save file, and the
// save icon.
#include <string>
#include <vector>

#include "flow/TheStates.h"
#include "flow/save/StoryStates.h"
#include "host/core/Component.h"
#include "host/core/Event.h"

namespace host {
class Animation;
class Transform;
}  // namespace host
class AudioMove;
class Interaction;
class TriggerScript;
class PlayerInventory;
class MusicManager;
class AmbSoundHandler;
class GameState;
class StartState;
class EndState;
class NormalState;
class InteractState;
class GameOverState;
class DarkScript;

class GameHandler : public host::Component {
public:
    std::vector<Interaction*> iActLib;
    std::vector<TriggerScript*> trigLib;
    PlayerInventory* playerInventory = nullptr;
    MusicManager* musicManager = nullptr;       ///< on the object tagged "MusicManager"
    AmbSoundHandler* ambientManager = nullptr;  ///< on the object tagged "AmbientManager"
    AudioMove* playerAudioSpawn = nullptr;      ///< the first scare-sound emitter in the player
    StartState* startState = nullptr;
    EndState* endState = nullptr;
    NormalState* normalState = nullptr;
    InteractState* interactState = nullptr;
    GameOverState* gameOverState = nullptr;
    StoryStates storyState = StoryStates::ForestKey;
    GameState* currentState = nullptr;
    host::Animation* saveIconAnim = nullptr;
    host::Transform* testTrigger = nullptr;
    /// The darkness overlay among the player's children; null when it has none.
    DarkScript* darknessHandler = nullptr;

    /// Fires after a state's entry has run, with the kind it entered (for tools and tests).
    static inline host::Event<TheStates> stateEntered;

    void Awake();
    void Start();
    void Update();

    /// Leaves the current state (if any) and enters `newState`, even if it is the current one.
    void NewGameState(GameState* newState);
    bool isNormalState() const;
    /// Advances the story by one step and reports the new state to analytics.
    void NewstoryState();
    /// A save point: plays the save icon, then saves through the game master.
    void SaveMyGame(std::string _saveName);

private:
    void TryToTrackProgressAnalytics();
};

/*
 * Looks up the level's objects by tag in Awake, enters the start state in Start and passes each
 * Update on to the current state. The states are components on the handler's own object and
 * replace each other through NewGameState, which ends the old one before the new one begins. Story
 * steps go out to the analytics tracker and save points to the game master.
 */
#include "flow/GameHandler.h"

#include "atmosphere/AmbSoundHandler.h"
#include "atmosphere/AudioMove.h"
#include "atmosphere/DarkScript.h"
#include "atmosphere/MusicManager.h"
#include "flow/EndState.h"
#include "flow/Game.h"
#include "flow/GameMasterScript.h"
#include "flow/GameOverState.h"
#include "flow/NormalState.h"
#include "flow/StartState.h"
#include "host/animation/Animation.h"
#include "host/core/GameObject.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/Analytics.h"
#include "interaction/InteractState.h"
#include "interaction/Interaction.h"
#include "player/PlayerInventory.h"
#include "triggers/TriggerScript.h"

// Values without a name here, such as 14 between HouseThirteen and End, reach analytics as plain
// numbers.
HOST_ENUM(StoryStates, {{"None", -5},
                        {"PreForest", -2},
                        {"Forest", -1},
                        {"ForestKey", 0},
                        {"HouseOne", 1},
                        {"HouseTwo", 2},
                        {"HouseThree", 3},
                        {"HouseFour", 4},
                        {"HouseFive", 5},
                        {"HouseSix", 6},
                        {"HouseSeven", 7},
                        {"HouseEight", 8},
                        {"HouseNine", 9},
                        {"HouseTen", 10},
                        {"HouseEleven", 11},
                        {"HouseTwelfe", 12},
                        {"HouseThirteen", 13},
                        {"End", 15}});

HOST_COMPONENT(GameHandler) {
    t.Field("iActLib", &GameHandler::iActLib);
    t.Field("trigLib", &GameHandler::trigLib);
    t.Field("storyState", &GameHandler::storyState);
    t.Field("saveIconAnim", &GameHandler::saveIconAnim);
    t.Field("testTrigger", &GameHandler::testTrigger);
    t.Message("NewstoryState", &GameHandler::NewstoryState);
    t.Message("SaveMyGame", &GameHandler::SaveMyGame);
}

void GameHandler::Awake() {
    using host::GameObject;
    if (GameObject* p = GameObject::FindWithTag("Player")) Game::player = p->transform();
    if (GameObject* v = GameObject::FindWithTag("Voziruvman")) Game::voziruv = v->transform();
    Game::handler = this;
    if (GameObject* gm = GameObject::FindWithTag("Gamemaster")) {
        Game::master = gm->GetComponent<GameMasterScript>();
        // The inventory sits on the game master's object, which outlives scene changes, so its
        // displays have to be bound afresh to this level's player; Game::player must be filled in
        // before this.
        playerInventory = gm->GetComponent<PlayerInventory>();
        if (playerInventory && Game::player) playerInventory->BindDisplays(Game::player);
    }
    if (GameObject* m = GameObject::FindWithTag("MusicManager"))
        musicManager = m->GetComponent<MusicManager>();
    if (GameObject* a = GameObject::FindWithTag("AmbientManager"))
        ambientManager = a->GetComponent<AmbSoundHandler>();
    if (host::Transform* p = Game::player)
        playerAudioSpawn = p->gameObject()->GetComponentInChildren<AudioMove>();
    // The darkness handler joins here when it is built.
    startState = GetComponent<StartState>();
    endState = GetComponent<EndState>();
    normalState = GetComponent<NormalState>();
    interactState = GetComponent<InteractState>();
    gameOverState = GetComponent<GameOverState>();
    if (Game::player)
        darknessHandler = Game::player->gameObject()->GetComponentInChildren<DarkScript>();
}

void GameHandler::Start() {
    NewGameState(startState);
}

void GameHandler::Update() {
    if (currentState) currentState->StateUpdate();
}

void GameHandler::NewGameState(GameState* newState) {
    if (currentState) currentState->OnStateExit();
    // Set before the entry runs, so an entry may itself switch again: the inner call then leaves
    // this state and enters the next, and the event fires twice, inner first, both times with the
    // Game::state of that moment.
    currentState = newState;
    if (newState) newState->OnStateEntered();
    stateEntered.Invoke(Game::state);
}

bool GameHandler::isNormalState() const {
    // The null check keeps a handler without a current state from matching a missing normalState.
    return currentState && currentState == static_cast<const GameState*>(normalState);
}

void GameHandler::NewstoryState() {
    if (storyState == StoryStates::End) return;
    // None is -5, so adding 1 would give the unnamed -4; this first step goes straight to
    // PreForest (-2) and is not reported to analytics.
    if (storyState == StoryStates::None) {
        storyState = StoryStates::PreForest;
        return;
    }
    storyState = static_cast<StoryStates>(static_cast<int32_t>(storyState) + 1);
    TryToTrackProgressAnalytics();
}

void GameHandler::TryToTrackProgressAnalytics() {
    auto* tracker = GetComponent<host::AnalyticsEventTracker>();
    if (!tracker) return;
    auto name = StoryStatesName(storyState);
    tracker->eventName =
        name ? std::string(*name) : std::to_string(static_cast<int32_t>(storyState));
    tracker->TriggerEvent();
}

void GameHandler::SaveMyGame(std::string _saveName) {
    // The icon plays before the save and whatever its outcome, so it marks the save point, not a
    // successful write.
    if (saveIconAnim) saveIconAnim->Play();
    if (GameMasterScript* master = Game::master) master->SaveMyGame(_saveName);
}

/*
 * Carries progress and input modes from scene to scene in one surviving object. Each scene change
 * reaches OnSceneWasLoaded, which resets the per-scene state and, in a chapter with a player, sets
 * up controls and inventory and restores a pending save. Build index 0 is the main menu, 2 the
 * loading scene, and everything above 2 is treated as a chapter. Loads started here share
 * isLoading, so a second request is dropped until the next scene arrives.
 */
#include "flow/GameMasterScript.h"

#include "ads/AdsManager.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/save/SaveFiles.h"
#include "host/core/Engine.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/input/Input.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/VR.h"
#include "player/PlayerController.h"
#include "player/PlayerInventory.h"

HOST_COMPONENT_DESCRIBED(GameMasterScript);

void GameMasterScript::Describe(host::reflect::TypeBuilder<GameMasterScript>& t) {
    t.Field("beginAt", &GameMasterScript::beginAt);
    t.Field("currentLevel", &GameMasterScript::currentLevel);
    t.Field("canContinue", &GameMasterScript::canContinue);
    t.Field("playerDefeated", &GameMasterScript::playerDefeated);
    t.Field("controllerSupport", &GameMasterScript::controllerSupport);
    t.Field("dontUseFile", &GameMasterScript::dontUseFile);
    t.Field("keysToKill", &GameMasterScript::keysToKill);
    t.Field("hasKeySave", &GameMasterScript::hasKeySave);
    t.Field("lastLevel", &GameMasterScript::lastLevel);
    t.Field("currentLoadedLevel", &GameMasterScript::currentLoadedLevel);
    t.Message("NewGame", &GameMasterScript::NewGame);
    t.Message("Continue", &GameMasterScript::Continue);
    t.Message("NextChapter", &GameMasterScript::NextChapter);
    t.Message("ManuallyBackbuttonPressed", &GameMasterScript::ManuallyBackbuttonPressed);
    t.Message("SaveMyGame", &GameMasterScript::SaveMyGame);
    t.Message("StartLoadingScene", &GameMasterScript::StartLoadingScene);
    t.Message("TryLoadVRAd", &GameMasterScript::TryLoadVRAd);
}

void GameMasterScript::Awake() {
    GameMasterScript* live = control;
    if (!live) {
        DontDestroyOnLoad(gameObject());
        control = this;
        // A run killed in the middle of a save leaves its temporary files behind.
        if (!dontUseFile)
            for (const std::string& path : {GameInfoPath(), SaveGamePath()})
                host::File::RemoveStaleTemporaries(path);
        sceneChangedConnection = host::Engine::Current().activeSceneChanged.Connect(
            [this](host::Scene prev, host::Scene next) { OnActiveSceneHasChanged(prev, next); });
    } else if (live != this) {
        // A reload of the main menu brings a second game master: the first keeps its state.
        Destroy(gameObject());
        return;
    }
    // LoadPrio replaces this only if it reads an info file naming a level that can be continued.
    currentLevel = 0;
    LoadPrio();
}

// The connection's lambda holds this, so it must go with the object. A destroyed duplicate never
// connected and is not control, so the live game master stays registered.
void GameMasterScript::OnDestroy() {
    if (sceneChangedConnection)
        host::Engine::Current().activeSceneChanged.Disconnect(sceneChangedConnection);
    if (control.get() == this) control.reset();
}

void GameMasterScript::Start() {
    host::VR::LoadDeviceByName("cardboard");
}

void GameMasterScript::OnActiveSceneHasChanged(host::Scene, host::Scene _newScene) {
    OnSceneWasLoaded(_newScene.buildIndex);
}

void GameMasterScript::OnSceneWasLoaded(int32_t _level) {
    // The previous scene is gone: so are the objects its save lists named.
    ClearSaveLists();
    if (auto* inv = GetComponent<PlayerInventory>()) inv->OnLevelLoadedCall();
    isLoading = false;
    currentLoadedLevel = _level;
    // The loading scene is left out, so going from chapter 4 through it keeps lastLevel at 4 until
    // chapter 5 arrives.
    if (_level != 2) {
        lastLevel = _level;
        if (_level == 0) {
            // Restoring a chapter used up canContinue, so the menu reads the files again to offer
            // Continue.
            LoadPrio();
            return;
        }
    }
    // Nobody of the scene before waits for an advert any more. The request itself is
    // over too: its own end (AdDone) went with the cleared callbacks.
    if (AdsManager* ads = AdsManagerReference()) ads->AbandonFlow();
    showingAd = false;
    UsePossiblePlayer(host::GameObject::FindWithTag("Player"));
}

void GameMasterScript::UsePossiblePlayer(host::GameObject* _player) {
    if (!_player) return;
    host::VR::SetEnabled(virtualReality);
    // canContinue must survive the loading scene, so nothing is restored before a chapter is
    // loaded.
    if (currentLoadedLevel <= 2) return;
    UsePlayerController(_player->GetComponent<PlayerController>());
    UsePlayerInventory(GetComponent<PlayerInventory>(), _player->transform());
    TryLoadVRAd();
}

void GameMasterScript::UsePlayerController(PlayerController* _playerController) {
    if (!_playerController) return;
    // VR alone leaves all three flags false; VR with a controller sets only remoteControll; a
    // controller without VR sets hardRemoteC and remoteControll; with neither, all three are set
    // and virtController is activated.
    _playerController->hardRemoteC = !virtualReality;
    _playerController->remoteControll = !virtualReality || controllerSupport;
    _playerController->virtualControl = !virtualReality && !controllerSupport;
    if (host::GameObject* controls = _playerController->virtController)
        controls->SetActive(_playerController->virtualControl);
}

void GameMasterScript::UsePlayerInventory(PlayerInventory* _playerInventory,
                                          host::Transform* _playerTransform) {
    if (!_playerInventory) return;
    _playerInventory->BindDisplays(_playerTransform);
    if (!canContinue) return;
    // LoadGame finds the saved objects through Game::handler, so the new level's GameHandler must
    // have run its Awake by now.
    LoadGame();
    if (GameHandler* handler = Game::handler) handler->storyState = loadStory;
    if (keysToKill > 0) {
        _playerInventory->KillKeys(keysToKill);
        _playerInventory->hasKey = hasKeySave;
    }
    // One restore per Continue: the next chapter must not get this chapter's save applied to its
    // own libraries.
    canContinue = false;
}

void GameMasterScript::Update() {
    using host::Input;
    if (currentLoadedLevel > 2 && Input::GetKeyDown(host::KeyCode::Escape) && !showingAd) {
        host::VR::SetEnabled(false);
        StartLoadingScene("MainMenu");
    }
    if (currentLoadedLevel == 1 && (Input::GetButtonDown("A") || Input::GetMouseButtonDown(0))) {
        // The loading scene goes on one past the saved level, so 2 leads to 3, the lowest chapter
        // index.
        SavePrio(2);
        StartLoadingScene("Loading");
    }
}

void GameMasterScript::StartLoadingScene(std::string _sceneName) {
    if (isLoading) return;
    isLoading = true;
    host::SceneManager::LoadScene(_sceneName);
}

void GameMasterScript::ManuallyBackbuttonPressed() {
    if (currentLoadedLevel < 3 || showingAd) return;
    host::VR::SetEnabled(false);
    StartLoadingScene("MainMenu");
}

void GameMasterScript::NewGame() {
    Delete();
    currentLevel = beginAt;
    StartLoadingScene("IntroScene");
}

void GameMasterScript::Continue() {
    if (!canContinue || isLoading) return;
    isLoading = true;
    host::SceneManager::LoadScene("Loading");
}

void GameMasterScript::NextChapter() {
    // Emptied before SaveGame, because the saved indices belong to this chapter's libraries and
    // would hit other objects in the next. The file is still written, as LoadPrio offers Continue
    // only when it exists.
    ClearSaveLists();
    keysToKill = 0;
    if (currentLoadedLevel > 2) {
        currentPart = "Chapter" + std::to_string(currentLoadedLevel);
        SaveGame();
        SavePrio(currentLoadedLevel);
    }
    StartLoadingScene("Loading");
}

void GameMasterScript::SaveMyGame(std::string _saveName) {
    currentPart = _saveName;
    SaveGame();
    // Minus one resumes the same chapter: in chapter 4 this saves 3 and the loading scene goes on
    // at 4, whereas NextChapter saves 4 and leads to 5.
    SavePrio(currentLoadedLevel - 1);
}

void GameMasterScript::CallAd(AdsCallback _callbackFunction) {
    if (showingAd) return;
    showingAd = true;
    AdsCallback done{{this, &GameMasterScript::AdDone}};
    if (AdsManager* ads = AdsManagerReference()) {
        ads->AdAhead(std::move(_callbackFunction), std::move(done), virtualReality);
        return;
    }
    // Without an advert manager no advert is shown, so the flow ends at once.
    _callbackFunction.Run();
    // Run last: showingAd is still set while the callback runs, so a CallAd made inside it is
    // ignored.
    done.Run();
}

AdsManager* GameMasterScript::AdsManagerReference() {
    if (!adsManagerReference) adsManagerReference = GetComponent<AdsManager>();
    return adsManagerReference;
}

void GameMasterScript::TryLoadVRAd() {
    // Only fetches the manager ahead of the first CallAd; no advert is requested here.
    if (virtualReality) AdsManagerReference();
}

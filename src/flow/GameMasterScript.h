#pragma once
// The one component that lives for a whole run: it knows the order of scenes,
// starts a new game, continues a saved one and moves on to the next chapter;
// on every chapter load it configures the player for the chosen input mode and,
// after Continue, applies the saved game once; it handles the back key and the
// on-screen back button; and it lets one rewarded-advert request run at a time.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsCallback.h"
#include "flow/save/StoryStates.h"
#include "host/core/Component.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/reflect/Describe.h"

class AdsManager;
class Interaction;
class TriggerScript;
class TheSaveGame;
class PlayerController;
class PlayerInventory;
namespace host {
class GameObject;
class Transform;
}  // namespace host

class GameMasterScript : public host::Component {
public:
    /// Runs when an advert flow ends (a list of callbacks, run in order).
    using AdsCallback = ::AdsCallback;

    int32_t beginAt = 2;
    static inline host::Ref<GameMasterScript> control;
    int32_t currentLevel = 0;
    bool canContinue = false;
    bool playerDefeated = false;
    int32_t keysToKill = 0;
    bool hasKeySave = false;
    std::optional<std::string> currentPart;  ///< null until a save point or chapter names it
    int32_t lastLevel = 0;
    int32_t currentLoadedLevel = 0;
    /// Objects of the loaded chapter whose state goes into the save. Weak references,
    /// and emptied whenever a chapter is unloaded: they never outlive their scene.
    std::vector<host::Ref<Interaction>> iActsToSave;
    std::vector<host::Ref<TriggerScript>> trigToSave;
    bool controllerSupport = false;

    bool VirtualReality() const { return virtualReality; }
    void SetVirtualReality(bool v) { virtualReality = v; }
    bool dontUseFileSetting() const { return dontUseFile; }
    StoryStates loadStoryValue() const { return loadStory; }
    bool isLoadingScene() const { return isLoading; }
    bool isShowingAd() const { return showingAd; }
    /// LoadGame is putting a saved game back; save points hold still meanwhile.
    bool isRestoring() const { return restoring; }

    static void Describe(host::reflect::TypeBuilder<GameMasterScript>& t);
    void Awake();
    void Start();
    void Update();
    void OnDestroy();

    /// Asks for a rewarded advert; `_callbackFunction` runs once when the advert flow
    /// ends (at once when no advert is shown). Dropped, never run, while another
    /// request is under way. Bind a scene object's step to its object
    /// (`{{this, &Interaction::AdDone}}`) so a flow that outlives it never calls it.
    void CallAd(AdsCallback _callbackFunction);
    /// The advert manager on this object (cached), or null.
    AdsManager* AdsManagerReference();
    void TryLoadVRAd();
    void ManuallyBackbuttonPressed();
    void NewGame();
    void Continue();
    void NextChapter();
    void SaveMyGame(std::string _saveName);
    void StartLoadingScene(std::string _sceneName);

    // Save files (DunGameInfo.dat, DunSaveGame.dat in the data folder).
    void SavePrio(int32_t _lvl);
    void LoadPrio();
    /// True when a game-info file's `currentLevel` can be continued from in this build.
    static bool IsLevelToContinue(int32_t _level);
    void SaveGame();
    void LoadGame();
    void Delete();
    void AddToSave(Interaction* _inA);
    void AddToSave(TriggerScript* _trig);
    /// Path of the save-game file that SaveGame writes (atomically replaced).
    std::string GetFileData() const;

    /// The scene-changed handler, by build index of the new active scene.
    void OnSceneWasLoaded(int32_t _level);

private:
    void OnActiveSceneHasChanged(host::Scene _previousScene, host::Scene _newScene);
    void UsePossiblePlayer(host::GameObject* _player);
    void UsePlayerController(PlayerController* _playerController);
    void UsePlayerInventory(PlayerInventory* _playerInventory, host::Transform* _playerTransform);
    void AdDone() { showingAd = false; }
    void ClearSaveLists();
    /// Puts the read save game back into the loaded chapter.
    void ApplySaveGame(const TheSaveGame& _save);

    bool virtualReality = false;
    bool dontUseFile = false;
    StoryStates loadStory = StoryStates::ForestKey;
    bool isLoading = false;
    bool showingAd = false;
    host::Ref<AdsManager> adsManagerReference;
    bool restoring = false;
    int sceneChangedConnection = 0;
};

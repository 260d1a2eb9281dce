// The game master's save files: the game-info file (which chapter, the save
// point's name, the input modes, story state and keys) and the save-game file
// (the states of the level's interactions and triggers that changed).
#include <algorithm>

#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameMasterScript.h"
#include "flow/save/SaveFiles.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Scene.h"
#include "interaction/Interaction.h"
#include "player/PlayerInventory.h"
#include "triggers/TriggerScript.h"

namespace {

void ReportWrite(const host::StorageStatus& s, const char* what) {
    // A failed write keeps the previous file (writes are atomic); play goes on.
    if (!s) host::Log::Error(std::string("Could not save the ") + what + ": " + s.ToString());
}

template <class T>
int32_t IndexIn(const std::vector<T*>& lib, const T* item) {
    auto it = std::find(lib.begin(), lib.end(), item);
    return it == lib.end() ? -1 : static_cast<int32_t>(it - lib.begin());
}

}  // namespace

std::string GameMasterScript::GetFileData() const {
    return SaveGamePath();
}

void GameMasterScript::SavePrio(int32_t _lvl) {
    if (dontUseFile) return;
    PrioGameData data;
    data.currentLevel = _lvl;
    data.currentPart = currentPart;
    data.virtualReality = virtualReality;
    data.controllerSupport = controllerSupport;
    if (host::GameObject::FindWithTag("Gamehandler")) {
        data.keysToKill = keysToKill;
        GameHandler* handler = Game::handler;
        if (handler && handler->playerInventory) data.hasKeySave = handler->playerInventory->hasKey;
        if (handler) data.storyToLoad = handler->storyState;
    }
    ReportWrite(WriteSaveFile(GameInfoPath(), data), "game info");
}

void GameMasterScript::LoadPrio() {
    if (dontUseFile) return;
    const std::string info = GameInfoPath();
    // A FIFO or a device in place of a save file is reported, never read or waited on.
    for (const std::string& path : {info, SaveGamePath()})
        if (auto s = host::File::CheckRegular(path);
            !s && s.error() != host::StorageError::NotFound) {
            host::Log::Error("The save files cannot be used: " + s.ToString());
            return;
        }
    const bool hasInfo = host::File::Exists(info);
    if (hasInfo) {
        auto data = ReadSaveFile<PrioGameData>(info);
        if (!data) {
            // Nothing is copied from a damaged file and nothing is offered to continue:
            // the save-game file belongs to the chapter this file would have named. Both
            // files are left for inspection.
            host::Log::Error("The game info file " + info +
                             " cannot be read: " + data.status().ToString());
            return;
        }
        if (!IsLevelToContinue(data->currentLevel)) {
            host::Log::Error("The game info file " + info + " names level " +
                             std::to_string(data->currentLevel) +
                             ", which is not in the build; there is nothing to continue");
            return;
        }
        currentLevel = data->currentLevel;
        virtualReality = data->virtualReality;
        controllerSupport = data->controllerSupport;
        currentPart = data->currentPart;
        loadStory = data->storyToLoad;
        keysToKill = data->keysToKill;
        hasKeySave = data->hasKeySave;
    }
    // Continue goes on at the chapter the game-info file names. A save-game file without
    // one (a save cut off between writing its two files) has nothing to continue from.
    if (hasInfo && host::File::Exists(SaveGamePath())) canContinue = true;
}

bool GameMasterScript::IsLevelToContinue(int32_t _level) {
    // The loading scene (2) goes on at the level after the saved one; a chapter's own
    // index is saved too, and the last one leads back to the menu.
    return _level >= 2 && _level < host::SceneManager::sceneCountInBuildSettings();
}

void GameMasterScript::SaveGame() {
    if (dontUseFile) return;
    TheSaveGame save;
    GameHandler* handler = Game::handler;
    for (Interaction* ia : iActsToSave) {
        if (!ia) continue;
        int32_t index = handler ? IndexIn(handler->iActLib, ia) : -1;
        save.iActs.emplace_back(index, ia->interactDone, ia->gameObject()->activeInHierarchy());
    }
    for (TriggerScript* tr : trigToSave) {
        if (!tr) continue;
        int32_t index = handler ? IndexIn(handler->trigLib, tr) : -1;
        save.trigs.emplace_back(index, tr->triggerIsDone, false);
    }
    ReportWrite(WriteSaveFile(GetFileData(), save), "game");
}

void GameMasterScript::ClearSaveLists() {
    iActsToSave.clear();
    trigToSave.clear();
}

void GameMasterScript::LoadGame() {
    if (dontUseFile) return;
    // Whatever the file holds, the lists name only objects of this chapter from now on.
    ClearSaveLists();
    const std::string path = SaveGamePath();
    if (!host::File::Exists(path)) return;
    auto save = ReadSaveFile<TheSaveGame>(path);
    if (!save) {
        host::Log::Error("The save game file " + path +
                         " cannot be read: " + save.status().ToString());
        return;
    }
    restoring = true;
    ApplySaveGame(*save);
    restoring = false;
}

void GameMasterScript::ApplySaveGame(const TheSaveGame& _save) {
    GameHandler* handler = Game::handler;
    if (!handler) return;
    for (const ObjSave& e : _save.trigs) {
        if (e.index < 0 || e.index >= static_cast<int32_t>(handler->trigLib.size()) ||
            !handler->trigLib[e.index]) {
            host::Log::Warning("Saved trigger " + std::to_string(e.index) +
                               " is not in this level's library; skipped");
            continue;
        }
        TriggerScript* tr = handler->trigLib[static_cast<size_t>(e.index)];
        tr->triggerIsDone = e.isDone;
        trigToSave.emplace_back(tr);
    }
    for (const ObjSave& e : _save.iActs) {
        if (e.index < 0 || e.index >= static_cast<int32_t>(handler->iActLib.size()) ||
            !handler->iActLib[e.index]) {
            host::Log::Warning("Saved interaction " + std::to_string(e.index) +
                               " is not in this level's library; skipped");
            continue;
        }
        Interaction* ia = handler->iActLib[static_cast<size_t>(e.index)];
        ia->interactDone = e.isDone;
        ia->gameObject()->SetActive(e.isActive);
        ia->OnLoadCall();
        iActsToSave.emplace_back(ia);
    }
}

void GameMasterScript::Delete() {
    canContinue = false;
    if (dontUseFile) return;
    for (const std::string& path : {GameInfoPath(), SaveGamePath()})
        if (host::File::Exists(path))
            if (auto s = host::File::Delete(path); !s)
                host::Log::Error("Could not delete " + path + ": " + s.ToString());
    ClearSaveLists();
    hasKeySave = false;
    loadStory = StoryStates::None;
    keysToKill = 0;
    currentPart = std::string();
}

void GameMasterScript::AddToSave(Interaction* _inA) {
    if (!_inA) return;
    for (const auto& r : iActsToSave)
        if (r.get() == _inA) return;
    iActsToSave.emplace_back(_inA);
}

void GameMasterScript::AddToSave(TriggerScript* _trig) {
    if (!_trig) return;
    for (const auto& r : trigToSave)
        if (r.get() == _trig) return;
    trigToSave.emplace_back(_trig);
}

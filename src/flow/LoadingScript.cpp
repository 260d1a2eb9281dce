/*
 * Chooses the next scene from state that outlives this one, held by GameMasterScript. Awake must
 * run first, since Start reads the master and the panel choice it stores. Start then runs one of
 * two routines: DeadPlayer repeats the current chapter, NextLevel advances to the following one or
 * falls back to the main menu.
 */
#include "flow/LoadingScript.h"

#include "flow/GameMasterScript.h"
#include "host/core/AssetCache.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Scene.h"
#include "host/reflect/TypeInfo.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

HOST_COMPONENT_DESCRIBED(LoadingScript);

void LoadingScript::Describe(host::reflect::TypeBuilder<LoadingScript>& t) {
    t.Field("loadingInc", &LoadingScript::loadingInc);
    t.Field("loadingInfo", &LoadingScript::loadingInfo);
    t.Field("showProgressScreen", &LoadingScript::showProgressScreen);
    t.Field("skull", &LoadingScript::skull);
    t.Field("progressPanel", &LoadingScript::progressPanel);
    t.Field("progressPic", &LoadingScript::progressPic);
}

void LoadingScript::Awake() {
    master = GameMasterScript::control;
    showProgressScreen = master && master->lastLevel == 0;
}

void LoadingScript::Start() {
    if (skull) skull->SetActive(!showProgressScreen);
    if (progressPanel) progressPanel->SetActive(showProgressScreen);
    if (progressPic)
        progressPic->SetSprite(ScreenPicture(master ? master->currentPart : std::nullopt));
    if (master && master->playerDefeated)
        StartRoutine("DeadPlayer", DeadPlayer());
    else
        StartRoutine("NextLevel", NextLevel());
}

// A part named "Cellar" tries Screens/Cellar.png, then Screens/Cellar.json, and the first that
// loads wins. Two dots anywhere in the name reject it, so "a..b" gives null too.
host::Sprite* LoadingScript::ScreenPicture(const std::optional<std::string>& part) {
    if (!part || part->empty() || part->find_first_of("/\\:") != std::string::npos ||
        *part == "." || part->find("..") != std::string::npos ||
        part->find('\0') != std::string::npos)
        return nullptr;
    host::AssetCache& cache = host::AssetCache::Get();
    std::string error;
    for (const char* ext : {".png", ".json"}) {
        std::string rel = "Screens/" + *part + ext;
        if (auto* sprite = cache.Load<host::Sprite>("Sprite", rel, error)) return sprite;
    }
    return nullptr;
}

host::Routine LoadingScript::NextLevel() {
    co_await host::Seconds(1);
    if (!master) co_return;
    // Wide arithmetic: a level near the 32-bit limit must not wrap into the build.
    const int64_t next = int64_t{master->currentLevel} + 1;
    // Build indices start at 0: with 6 scenes the last is 5, so level 4 loads scene 5 while level
    // 5 leads to the main menu.
    if (next > host::SceneManager::sceneCountInBuildSettings() - 1) {
        host::SceneManager::LoadScene("MainMenu");
        co_return;
    }
    // Level 2 is the lowest that passes, giving scene 3; level 1 gives 2 and is refused.
    if (next < 3) {
        host::Log::Error("Level " + std::to_string(master->currentLevel) +
                         " is not a chapter to continue from; back to the main menu");
        host::SceneManager::LoadScene("MainMenu");
        co_return;
    }
    // Raised only after both checks, so a refused level stays unchanged in the master.
    master->currentLevel += 1;
    LoadNextScene();
}

void LoadingScript::LoadNextScene() {
    host::SceneManager::LoadScene(master->currentLevel);
}

host::Routine LoadingScript::DeadPlayer() {
    // Cleared before the load, or the next pass through this scene would repeat the chapter
    // instead of advancing.
    if (master) master->playerDefeated = false;
    co_await host::Seconds(1);
    if (master) host::SceneManager::LoadScene(master->currentLevel);
}

/*
 * Keeps the key flag and the list of found pictures, and plays the display for each. ChangeKey
 * leads to ApplyKey, directly or through WaitForKey, and a key received goes on to SeeKey;
 * AddPicture starts SeePic. The routines copy the display reference before their first wait and
 * test it afterwards, because a level change may replace or destroy it. BindDisplays has to run
 * for a level before its models can be shown or skipped.
 */
#include "player/PlayerInventory.h"

#include <charconv>

#include "atmosphere/MusicManager.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameMasterScript.h"
#include "host/animation/Animation.h"
#include "host/audio/AudioSource.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/reflect/TypeInfo.h"
#include "triggers/DeactivateTrigger.h"

using namespace host;

HOST_COMPONENT_DESCRIBED(PlayerInventory);

void PlayerInventory::Describe(reflect::TypeBuilder<PlayerInventory>& t) {
    t.Field("collectedPictures", &PlayerInventory::collectedPictures);
    t.Field("hasKey", &PlayerInventory::hasKey);
    t.Field("myKeys", &PlayerInventory::myKeys);
    t.Field("myPics", &PlayerInventory::myPics);
    t.Field("currEndTrigger", &PlayerInventory::currEndTrigger);
    t.Message("OnLevelLoadedCall", &PlayerInventory::OnLevelLoadedCall);
    t.Message("KillKeys", &PlayerInventory::KillKeys);
    t.Message("AddPicture", &PlayerInventory::AddPicture);
    t.Message("DeactivateAllTrigger", &PlayerInventory::DeactivateAllTrigger);
    // From a timeline or an event: give (true) or take (false) the key at once.
    t.Message<bool>("ChangeKey", [](PlayerInventory& self, bool has) { self.ChangeKey(has, 0); });
}

namespace {

MusicManager* LevelMusic() {
    GameHandler* handler = Game::handler;
    return handler ? handler->musicManager : nullptr;
}

// Gives 0 without an animation or clip, so the callers then hide the model after a wait of zero
// seconds.
float DefaultClipLength(Animation* anim) {
    return anim && anim->clip() ? anim->clip()->length() : 0.0f;
}

}  // namespace

void PlayerInventory::OnLevelLoadedCall() {
    if (!currEndTrigger.empty()) currEndTrigger = {};
}

void PlayerInventory::ChangeKey(bool _hasOne, float _delay) {
    if (_delay > 0) {
        // The current level's handler travels with the routine, so that WaitForKey can tell after
        // the delay whether that level still exists.
        StartRoutine(WaitForKey(_delay, _hasOne, Ref<GameHandler>(Game::handler)));
        return;
    }
    ApplyKey(_hasOne);
}

// Giving a key also raises keysToKill, the count of keys received, and moves the story on. Taking
// one clears the flag and may play the used-key sound.
void PlayerInventory::ApplyKey(bool _hasOne) {
    hasKey = _hasOne;
    if (_hasOne) {
        if (GameMasterScript* master = Game::master) ++master->keysToKill;
        StartRoutine("SeeKey", SeeKey());
        if (GameHandler* handler = Game::handler) handler->NewstoryState();
        return;
    }
    // oldKey is the name of the model SeeKey showed last, so the sound depends on how the model is
    // named: "RedKey" or "key2" plays it, "KEY" or an empty name does not.
    if (oldKey.find("key") != std::string::npos || oldKey.find("Key") != std::string::npos)
        if (MusicManager* music = LevelMusic()) music->PlayUsedKeyClip();
}

Routine PlayerInventory::WaitForKey(float _wait, bool _key, Ref<GameHandler> _level) {
    // Tells a key given without a level, which is still applied, from one whose level vanished
    // during the wait.
    const bool hadLevel = static_cast<bool>(_level);
    co_await Seconds(_wait);
    // A key given in a chapter that has been left since is dropped: it must not count
    // for the next chapter nor advance its story.
    if (hadLevel && !_level) co_return;
    ApplyKey(_key);
}

Routine PlayerInventory::SeeKey() {
    Ref<Transform> keys = myKeys;  // the display of the level the key was received in
    co_await Seconds(1);
    Transform* display = keys;
    if (!display) co_return;
    auto* anim = display->GetComponent<Animation>();
    if (anim) anim->Play();
    if (auto* audio = display->GetComponent<AudioSource>(); audio && audio->clip()) audio->Play();
    if (display->childCount() == 0) co_return;
    // The next key is at index 0, because shown models are detached below and KillKeys detaches
    // the skipped ones.
    Ref<Transform> shown(display->GetChild(0));
    shown->gameObject()->SetActive(true);
    oldKey = shown->gameObject()->name();
    if (MusicManager* music = LevelMusic()) music->PlayItemRecievedClip();
    co_await Seconds(DefaultClipLength(anim));
    // Only the model shown here, and only while it is still there (a new level may have
    // replaced the display meanwhile).
    if (Transform* t = shown) {
        t->gameObject()->SetActive(false);
        // Detaching moves the following model to index 0 for the next key. Merely hiding this one
        // would show it again.
        t->SetParent(nullptr);
    }
}

void PlayerInventory::AddPicture(std::string _picName) {
    int number = 0;
    const char* end = _picName.data() + _picName.size();
    // The whole name must be a number: "7" passes, while "7a" stops before the end and "x" fails
    // to parse.
    auto [ptr, ec] = std::from_chars(_picName.data(), end, number);
    if (_picName.empty() || ec != std::errc() || ptr != end) {
        Log::Warning("The picture '" + _picName + "' is not named by its number; skipped");
        return;
    }
    // Runs before the duplicate check, so a picture found again is shown again but not stored
    // twice. Numbers start at 1 and children at 0: "3" shows child 2 and is stored as "Drawing3".
    StartRoutine(SeePic(number - 1));
    const std::string entry = "Drawing" + _picName;
    for (const std::string& p : collectedPictures)
        if (p == entry) return;
    collectedPictures.push_back(entry);
}

Routine PlayerInventory::SeePic(int _nmbr) {
    Ref<Transform> display = myPics;
    co_await Seconds(0.5);
    if (MusicManager* music = LevelMusic()) music->PlayDrawingFoundClip();
    Transform* pics = display;
    if (!pics) co_return;
    auto* anim = pics->GetComponent<Animation>();
    if (anim) anim->Play();
    // A number without a matching child still gets the sound and the display animation; just the
    // model is left out.
    if (_nmbr < 0 || _nmbr >= pics->childCount()) co_return;
    Ref<Transform> shown(pics->GetChild(_nmbr));
    shown->gameObject()->SetActive(true);
    co_await Seconds(DefaultClipLength(anim));
    if (Transform* t = shown) t->gameObject()->SetActive(false);
}

void PlayerInventory::DeactivateAllTrigger() {
    for (const auto& trigger : currEndTrigger)
        if (DeactivateTrigger* t = trigger) t->playerIsInMe = true;
}

void PlayerInventory::KillKeys(int32_t _kill) {
    Transform* keys = myKeys;
    for (int32_t i = 0; i < _kill; ++i) {
        if (!keys || keys->childCount() == 0) break;  // no key model left to skip
        // Each detach shifts the rest down, so index 0 is right on every pass: with models A, B, C
        // and _kill 2, A and B go and C is the next key shown. A count of 0 or less changes
        // nothing.
        keys->GetChild(0)->SetParent(nullptr);
    }
}

void PlayerInventory::BindDisplays(host::Transform* _player) {
    host::Transform* view = _player;
    // Goes down four first children and ends with null if one is missing. Both displays are then
    // cleared, and SeeKey and SeePic stop without showing a model.
    for (int i = 0; i < 4 && view; ++i) view = view->GetChild(0);
    myKeys = view ? view->Find("TheKeys") : nullptr;
    myPics = view ? view->Find("ThePics") : nullptr;
}

#pragma once
// What the player carries: at most one key, and the pictures found. It sits on the
// game master's object, so it lives for the whole run; the two display holders
// belong to each level's player and are looked up again on every level load.
//
// Its routines outlive a chapter, so each remembers what it acts on: a delayed key
// belongs to the level it was given in, and a shown model is hidden only if it is
// still there.
#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Transform.h"
#include "host/reflect/Describe.h"

class DeactivateTrigger;
class GameHandler;

class PlayerInventory : public host::Component {
public:
    std::vector<std::string> collectedPictures;  ///< "Drawing" + number, without repeats
    bool hasKey = false;
    host::Ref<host::Transform> myKeys;  ///< the key display "TheKeys"
    host::Ref<host::Transform> myPics;  ///< the picture display "ThePics"
    /// End zones of the running repeating horror props; emptied on every level load.
    std::vector<host::Ref<DeactivateTrigger>> currEndTrigger;

    static void Describe(host::reflect::TypeBuilder<PlayerInventory>& t);

    /// A level was loaded.
    void OnLevelLoadedCall();
    /// Gives (`_hasOne`) or takes the key, after `_delay` seconds when above 0. A key
    /// received counts for the chapter, advances its story and shows the next key model.
    void ChangeKey(bool _hasOne, float _delay);
    /// Shows picture `_picName` (a number, 1 for the display's first child) and
    /// collects it once. A name that is not a number is logged and skipped.
    void AddPicture(std::string _picName);
    /// Marks every registered end zone as reached, which ends their horror props.
    void DeactivateAllTrigger();
    /// Skips the first `_kill` key models: the keys already received before a save.
    void KillKeys(int32_t _kill);
    /// Points the two displays at the children "TheKeys" and "ThePics" of the player's
    /// view object (child 0 of child 0 of child 0 of child 0 of `_player`).
    void BindDisplays(host::Transform* _player);

    const std::string& lastKeyShown() const { return oldKey; }

private:
    host::Routine WaitForKey(float _wait, bool _key, host::Ref<GameHandler> _level);
    host::Routine SeeKey();
    host::Routine SeePic(int _nmbr);
    void ApplyKey(bool _hasOne);

    std::string oldKey;
};

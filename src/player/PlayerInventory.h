#pragma once
// What the player carries: at most one key, and the pictures found. It sits on the
// game master's object, so it lives for the whole run; the two display holders
// belong to each level's player and are looked up again on every level load.
#include <string>
#include <vector>

#include "host/core/Component.h"
#include "host/core/Transform.h"

class PlayerInventory : public host::Component {
public:
    std::vector<std::string> collectedPictures;
    bool hasKey = false;
    host::Ref<host::Transform> myKeys;  ///< the key display "TheKeys"
    host::Ref<host::Transform> myPics;  ///< the picture display "ThePics"

    /// A level was loaded.
    void OnLevelLoadedCall();
    /// Skips the first `_kill` key models: the keys already received before a save.
    void KillKeys(int32_t _kill);
    /// Points the two displays at the children "TheKeys" and "ThePics" of the player's
    /// view object (child 0 of child 0 of child 0 of child 0 of `_player`).
    void BindDisplays(host::Transform* _player);
    /// Marks every registered end trigger as reached, which ends the running repetitions
    /// of the horror props. The list of end triggers comes with those props; until then
    /// it is empty and this does nothing.
    void DeactivateAllTrigger() {}

private:
    std::string oldKey;
};

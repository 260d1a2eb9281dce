#include "player/PlayerInventory.h"

#include "host/reflect/TypeInfo.h"

HOST_COMPONENT(PlayerInventory) {
    t.Field("collectedPictures", &PlayerInventory::collectedPictures);
    t.Field("hasKey", &PlayerInventory::hasKey);
    t.Field("myKeys", &PlayerInventory::myKeys);
    t.Field("myPics", &PlayerInventory::myPics);
    t.Message("OnLevelLoadedCall", &PlayerInventory::OnLevelLoadedCall);
    t.Message("KillKeys", &PlayerInventory::KillKeys);
}

void PlayerInventory::OnLevelLoadedCall() {}

void PlayerInventory::KillKeys(int32_t _kill) {
    host::Transform* keys = myKeys;
    for (int32_t i = 0; i < _kill && keys && keys->childCount() > 0; ++i)
        keys->GetChild(0)->SetParent(nullptr);
}

void PlayerInventory::BindDisplays(host::Transform* _player) {
    host::Transform* view = _player;
    for (int i = 0; i < 4 && view; ++i) view = view->GetChild(0);
    myKeys = view ? view->Find("TheKeys") : nullptr;
    myPics = view ? view->Find("ThePics") : nullptr;
}

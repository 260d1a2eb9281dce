// Keys of a continued chapter that were already used are taken off the key display.
#include "player/PlayerInventory.h"
#include "support/EngineFixture.h"

namespace {

class KillKeysTest : public testing_support::EngineTest {};

// A count far beyond the keys on display (a damaged or foreign file) stops at the
// last key instead of counting on.
TEST_F(KillKeysTest, TakesKeysOffTheDisplayAndStopsWhenNoneAreLeft) {
    host::GameObject* player = engine.CreateObject("Player");
    auto* inventory = player->AddComponent<PlayerInventory>();
    host::GameObject* keys = engine.CreateObject("TheKeys");
    for (int i = 0; i < 3; ++i) engine.CreateObject("Key" + std::to_string(i), keys->transform());
    inventory->myKeys = keys->transform();
    inventory->KillKeys(1);
    EXPECT_EQ(keys->transform()->childCount(), 2);
    EXPECT_EQ(keys->transform()->GetChild(0)->name(), "Key1");
    inventory->KillKeys(INT32_MAX);  // would count to 2^31 before
    EXPECT_EQ(keys->transform()->childCount(), 0);
    inventory->myKeys = nullptr;
    inventory->KillKeys(INT32_MAX);
}

}  // namespace

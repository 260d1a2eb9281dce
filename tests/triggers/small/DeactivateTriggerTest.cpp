#include "SmallTriggerWorld.h"
#include "triggers/DeactivateTrigger.h"

namespace {

using small_trigger_testing::SmallTriggerWorld;

TEST_F(SmallTriggerWorld, AnEndZoneCountsOnlyEntriesOfThePlayersBodyAfterItIsArmed) {
    auto* end = Zone("EndZone", {0, 0, 0})->AddComponent<DeactivateTrigger>();
    MovePlayer({0, 0, 0});  // inside before it is armed
    EXPECT_FALSE(end->playerIsInMe);
    end->iamActive = true;
    MovePlayer({0, 0, 0.3f});  // still inside: no new entry
    EXPECT_FALSE(end->playerIsInMe);
    MovePlayer({0, 0, -5});  // out; the sight sphere still reaches in
    EXPECT_FALSE(end->playerIsInMe);
    MovePlayer({0, 0, 0});
    EXPECT_TRUE(end->playerIsInMe);
    MovePlayer({0, 0, -20});
    EXPECT_TRUE(end->playerIsInMe);  // nothing clears it
}

}  // namespace

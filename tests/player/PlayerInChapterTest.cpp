// The shipped player in Chapter3, set up by the game master: start-up per mode and
// the on-screen back control.
#include "flow/GameMasterScript.h"
#include "host/navigation/NavMeshAgent.h"
#include "player/PlayerController.h"
#include "support/GameFixture.h"

namespace {

class PlayerInChapterTest : public testing_support::GameTest {
protected:
    // Goes through the menu first because the mode is set on GameMasterScript::control, and both
    // settings must stand before Chapter3 loads and its player starts up. The result may be null,
    // so callers assert it before use.
    PlayerController* Enter(bool vr, bool controller) {
        Load("MainMenu");
        GameMasterScript::control->SetVirtualReality(vr);
        GameMasterScript::control->controllerSupport = controller;
        Load("Chapter3");
        return PlayerController::OfPlayer();
    }
};

TEST_F(PlayerInChapterTest, AgentAccelerationEasesOnlyForGazeWalking) {
    struct Case {
        bool vr, controller;
        float acceleration;
    };
    // Only a headset without a controller walks by gaze and gets 8. With controllerSupport on, the
    // headset gets 200 like the other modes.
    for (Case c : {Case{false, false, 200}, Case{true, false, 8}, Case{false, true, 200},
                   Case{true, true, 200}}) {
        PlayerController* pc = Enter(c.vr, c.controller);
        ASSERT_NE(pc, nullptr);
        EXPECT_FLOAT_EQ(pc->nAgent->acceleration, c.acceleration) << c.vr << c.controller;
        EXPECT_FALSE(pc->nAgent->updateRotation);
        // Asserted, not expected: the next line indexes up to entry 5, and a short list would be
        // read past its end.
        ASSERT_GE(pc->uiStateSprites.size(), 7u);
        EXPECT_EQ(pc->uiStateSprites[3], pc->uiStateSprites[c.vr ? 5 : 4]);
        ASSERT_GE(pc->lightCones.size(), 2u);
        EXPECT_FALSE(pc->lightCones[0]->activeSelf());
        EXPECT_EQ(pc->lightCones[1]->activeSelf(), !c.vr);
        // The view object sits at child indices 0, 0, 0, 0 and holds the inventory's displays.
        host::Transform* view = pc->transform()->GetChild(0)->GetChild(0)->GetChild(0)->GetChild(0);
        ASSERT_NE(view, nullptr);
        EXPECT_NE(view->Find("TheKeys"), nullptr);
        EXPECT_NE(view->Find("ThePics"), nullptr);
    }
}

TEST_F(PlayerInChapterTest, BackControlReturnsToTheMenu) {
    PlayerController* pc = Enter(false, false);
    ASSERT_NE(pc, nullptr);
    // Called directly, without a touch on the screen, so this covers what the control does and not
    // how it is pressed.
    pc->TryToCallBackbuttonManually();
    EXPECT_TRUE(StepUntilScene("MainMenu", 1));
}

}  // namespace

// The look-sensitivity slider in the menu and in a level, with and without headset.
#include "flow/GameMasterScript.h"
#include "host/storage/PlayerPrefs.h"
#include "host/ui/Slider.h"
#include "player/PlayerController.h"
#include "studio/input/ControllerSense.h"
#include "support/GameFixture.h"

namespace {

// Puts a slider and its panel together by hand in a real scene and compares the three places where
// the sensitivity lives: the slider, the player's rotBoost and the stored "ctrlSense". Enter picks
// the scene and the headset mode, MakeSense adds the component and runs its first frame. The
// stored value has to be written or deleted before both, since the player and the component read
// it as they start.
class ControllerSenseTest : public testing_support::GameTest {
protected:
    host::GameObject* panel = nullptr;
    host::Slider* slider = nullptr;

    /// The slider object as the scene data sets it up; started on the next frame.
    ControllerSense* MakeSense(PlayerController* senseRef, bool wired = false) {
        // Inside the batch the range, panel and senseRef are filled in before the component
        // starts; otherwise it could start with them unset.
        engine.BeginBatch();
        panel = host::GameObject::Create("SensePanel");
        host::GameObject* go = host::GameObject::Create("SenseSlider");
        slider = go->AddComponent<host::Slider>();
        slider->SetMinValue(0.5f);
        slider->SetMaxValue(5);
        auto* sense = go->AddComponent<ControllerSense>();
        sense->activate = panel;
        sense->senseRef = senseRef;
        // As the scenes bind it: every change of the slider applies the value.
        if (wired) slider->onValueChanged.AddListener([sense] { sense->UpdateSense(); });
        engine.EndBatch();
        Step();
        return sense;
    }
    void Enter(const char* scene, bool vr) {
        Load("MainMenu");
        // Set before the level is loaded, so that the level starts in the right mode.
        GameMasterScript::control->SetVirtualReality(vr);
        if (std::string(scene) != "MainMenu") Load(scene);
    }
    // The fallback -1 lies below the slider's range, so a missing value cannot be taken for a
    // stored one.
    float Stored() const { return host::PlayerPrefs::GetFloat("ctrlSense", -1); }
};

TEST_F(ControllerSenseTest, MenuOffersItInBothModesAndStoresEveryChange) {
    struct Case {
        bool vr;
        bool store;
        float stored, shown;
    };
    // A stored 0 counts as no value, so it shows 2.6 just as the empty store does; 1.4 is shown as
    // it is.
    for (Case c :
         {Case{false, false, 0, 2.6f}, Case{true, true, 0, 2.6f}, Case{true, true, 1.4f, 1.4f}}) {
        host::PlayerPrefs::DeleteAll();
        if (c.store) host::PlayerPrefs::SetFloat("ctrlSense", c.stored);
        Enter("MainMenu", c.vr);
        ControllerSense* sense = MakeSense(nullptr);
        EXPECT_TRUE(sense->displayable) << c.vr;
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_FLOAT_EQ(slider->value(), c.shown) << c.stored;

        sense->ChangeDisplayable();
        EXPECT_TRUE(panel->activeSelf());
        slider->SetValue(3.2f);
        sense->UpdateSense();
        EXPECT_FLOAT_EQ(Stored(), 3.2f);
        sense->ChangeDisplayable();
        EXPECT_FALSE(panel->activeSelf());
    }
}

TEST_F(ControllerSenseTest, LevelTurnsTheLookAndStoresOnlyOnConfirm) {
    host::PlayerPrefs::DeleteAll();
    host::PlayerPrefs::SetFloat("ctrlSense", 1.5f);
    Enter("Chapter3", false);
    PlayerController* pc = PlayerController::OfPlayer();
    ASSERT_NE(pc, nullptr);
    EXPECT_FLOAT_EQ(pc->rotBoost, 1.5f);  // read at the controller's start-up
    ControllerSense* sense = MakeSense(pc);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(slider->value(), 1.5f);

    sense->GotMyTrigger();
    EXPECT_TRUE(panel->activeSelf());
    slider->SetValue(4);
    // The 4 reaches rotBoost at once, while the store keeps 1.5 until OkPressed writes the new
    // value.
    sense->UpdateSense();
    EXPECT_FLOAT_EQ(pc->rotBoost, 4);
    EXPECT_FLOAT_EQ(Stored(), 1.5f);
    sense->OkPressed();
    EXPECT_FLOAT_EQ(Stored(), 4);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(sense->menuDisplay);
}

TEST_F(ControllerSenseTest, LevelWithoutAStoredValueShowsTheLookSpeedAndKeepsIt) {
    host::PlayerPrefs::DeleteAll();
    Enter("Chapter3", false);
    PlayerController* pc = PlayerController::OfPlayer();
    ASSERT_NE(pc, nullptr);
    const float before = pc->rotBoost;
    // Wired as in the scenes, a slider change made while the component starts would run
    // UpdateSense, and the minimum of 0.5 could end up in rotBoost.
    MakeSense(pc, true);
    EXPECT_FLOAT_EQ(pc->rotBoost, before)
        << "opening a level must not slow the look to the minimum";
    EXPECT_FLOAT_EQ(slider->value(), before);
    EXPECT_FALSE(host::PlayerPrefs::HasKey("ctrlSense"));
}

TEST_F(ControllerSenseTest, HeadsetLevelNeverShowsThePanel) {
    host::PlayerPrefs::DeleteAll();
    Enter("Chapter3", true);
    ControllerSense* sense = MakeSense(PlayerController::OfPlayer());
    EXPECT_FALSE(sense->displayable);
    sense->GotMyTrigger();
    sense->ChangeDisplayable();
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace

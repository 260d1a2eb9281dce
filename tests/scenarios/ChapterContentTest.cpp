// The usable things of the shipped chapters, used in the order a player meets them:
// their wiring (keys, story gates, linked uses, save points, exits) is content.
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameMasterScript.h"
#include "flow/save/SaveFiles.h"
#include "host/core/GameObject.h"
#include "host/input/InputFeed.h"
#include "host/math/Mathf.h"
#include "host/math/Quaternion.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/navigation/NavMeshObstacle.h"
#include "host/physics/Collider.h"
#include "host/ui/Image.h"
#include "interaction/Interaction.h"
#include "player/PlayerController.h"
#include "player/PlayerInventory.h"
#include "support/GameFixture.h"
#include "triggers/ControllSenseTrigger.h"

using namespace host;

namespace {

class ChapterContentTest : public testing_support::GameTest {
protected:
    Interaction* Use(const char* name, double seconds = 5) {
        GameObject* go = GameObject::Find(name);
        EXPECT_TRUE(go) << name;
        Interaction* ia = go ? go->GetComponent<Interaction>() : nullptr;
        if (!ia) return nullptr;
        ia->MyInteraction();
        StepSeconds(seconds);
        return ia;
    }
    PlayerInventory* Inventory() {
        return GameMasterScript::control->GetComponent<PlayerInventory>();
    }
};

// The mansion's keys lead from wing to wing: the study's key opens the bedroom, the
// bedroom's drawer the east wing, the music box's key the cellar door.
TEST_F(ChapterContentTest, ChapterFourKeysLeadFromWingToWingDownToTheCellarDoor) {
    Load("MainMenu");
    GameMasterScript::control->currentLevel = 4;  // as the loading scene leaves it
    Load("Chapter4");
    GameHandler* handler = Game::handler;
    ASSERT_TRUE(handler);
    for (Interaction* ia : handler->iActLib) ASSERT_TRUE(ia) << "every library entry resolves";
    ASSERT_TRUE(handler->interactState && handler->musicManager && handler->ambientManager);

    for (const char* locked : {"BedroomDoor", "EastWingDoor", "FrontDoor"})
        EXPECT_FALSE(Use(locked, 1)->interactDone) << locked << " waits for its key";
    Transform* frame = GameObject::Find("HallDoor/Frame")->transform();
    const Quaternion inTheWall = frame->rotation();
    Interaction* hall = Use("HallDoor");
    EXPECT_TRUE(hall->interactDone);
    EXPECT_FALSE(hall->GetComponent<NavMeshObstacle>()->enabled());
    EXPECT_NEAR(hall->transform()->localEulerAngles().y, 95, 1) << "the leaf swings open";
    EXPECT_NEAR(Quaternion::Angle(frame->rotation(), inTheWall), 0, 1) << "its frame stays";
    auto info = ReadSaveFile<PrioGameData>(GameInfoPath());
    ASSERT_TRUE(info) << "the hall clock is a save point";
    EXPECT_EQ(info->currentPart, "SaveHall");
    EXPECT_EQ(info->currentLevel, 3);
    EXPECT_TRUE(Use("StudyDoor")->interactDone) << "the study is open";

    EXPECT_FALSE(GameObject::Find("StudyKey")) << "in the compartment, shut until the dials";
    GameObject::Find("Compartment")->GetComponent<Interaction>()->RemoteUse(0);
    StepSeconds(1);
    Use("StudyKey");
    EXPECT_TRUE(Inventory()->hasKey);
    EXPECT_EQ(handler->storyState, StoryStates::ForestKey);
    EXPECT_TRUE(Use("BedroomDoor")->interactDone);
    EXPECT_FALSE(Inventory()->hasKey);
    Use("Drawer");
    EXPECT_TRUE(Inventory()->hasKey);
    EXPECT_EQ(handler->storyState, StoryStates::HouseTwo);
    EXPECT_TRUE(Use("EastWingDoor")->interactDone);
    EXPECT_EQ(handler->storyState, StoryStates::HouseThree);

    Use("MusicBox", 24);  // the tune, the dark, the figure
    Use("KidKey");
    EXPECT_TRUE(Inventory()->hasKey);
    EXPECT_EQ(handler->storyState, StoryStates::HouseFour);
    info = ReadSaveFile<PrioGameData>(GameInfoPath());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->currentPart, "SaveKidroom") << "taking the key saves, before the stairs";
    Use("2");
    Use("3");
    EXPECT_EQ(Inventory()->collectedPictures, (std::vector<std::string>{"Drawing2", "Drawing3"}));

    Use("FrontDoor", 1.6);  // the exit first shows its one-second advert
    EXPECT_EQ(Game::state, TheStates::End);
    EXPECT_TRUE(StepUntilScene("Chapter5", 5)) << "the cellar door leads to the last chapter";
}

TEST_F(ChapterContentTest, ChapterThreeLibraryAndGateAreWired) {
    Load("MainMenu");
    Load("Chapter3");
    GameHandler* handler = Game::handler;
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler->iActLib.size(), 13u);
    for (Interaction* ia : handler->iActLib) ASSERT_TRUE(ia);
    Interaction* gate = Use("ForestGate", 1);
    EXPECT_FALSE(gate->interactDone) << "the gate waits for the key";
    Use("KeyBox");
    EXPECT_FALSE(GameObject::Find("KeyBox")) << "the box is taken";
    EXPECT_TRUE(Inventory()->hasKey);
    Use("ForestGate");
    EXPECT_TRUE(gate->interactDone);
    EXPECT_EQ(handler->storyState, StoryStates::HouseOne);
}

TEST_F(ChapterContentTest, TheViewShowsUseOnTheThingsToUse) {
    Load("MainMenu");
    Load("Chapter3");
    PlayerController* pc = PlayerController::OfPlayer();
    ASSERT_TRUE(pc && pc->uiStateImage);
    // Just short of each thing, coming from the south and looking ahead (north) at it.
    for (const char* name : {"ShedDoor", "1", "ForestGate"}) {
        const Vector3 at = GameObject::Find(name)->GetComponent<Collider>()->bounds().center;
        pc->nAgent->Warp({at.x, 0, at.z - 1.8f});
        Step(2);
        EXPECT_TRUE(pc->uiStateImage->enabled()) << name;
        EXPECT_EQ(pc->uiStateImage->sprite(), pc->uiStateSprites[1]) << "the use icon at " << name;
        StepSeconds(6);  // the use runs its course
    }
}

TEST_F(ChapterContentTest, TheForestsHintLightPenAndDrawingDoTheirParts) {
    Load("MainMenu");
    Load("Chapter3");
    PlayerController* pc = PlayerController::OfPlayer();
    // The touch controls' hint comes up once a few steps from the start, and goes again.
    GameObject* hint = GameObject::Find("TouchHintZone")->GetComponent<ControllSenseTrigger>()->myC;
    ASSERT_TRUE(hint);
    EXPECT_FALSE(hint->activeSelf());
    const Vector3 zone = GameObject::Find("TouchHintZone")->transform()->position();
    ASSERT_TRUE(pc->nAgent->Warp({zone.x, 0, zone.z}));
    Step(3);
    EXPECT_TRUE(hint->activeSelf());
    StepSeconds(9);
    EXPECT_FALSE(hint->activeSelf());

    // The cold light keeps above and behind the player, wherever he goes.
    ASSERT_TRUE(pc->nAgent->Warp({0, 0, -25}));
    Step(2);
    const Vector3 moon = GameObject::Find("MoonFollow")->transform()->position();
    EXPECT_NEAR(Vector3::Distance(moon, Game::player->position() + Vector3{0, 10, -6}), 0, 0.05f);

    // The figure in the pen walks as the walking keys say, and the bars hold it.
    Transform* mimic = GameObject::Find("Mimic")->transform();
    const float from = mimic->position().z;
    InputFeed::Axis("Vertical", 1);
    StepSeconds(0.5);
    EXPECT_GT(mimic->position().z, from + 0.5f);
    StepSeconds(3);
    InputFeed::Axis("Vertical", 0);
    EXPECT_LT(mimic->position().z, 43.7f);
    EXPECT_GT(mimic->position().y, -0.1f) << "it stands on the pen's floor";

    // The drawing at the end of the hollow shows itself over the view and is kept.
    const Vector3 at = GameObject::Find("4")->transform()->position();
    ASSERT_TRUE(pc->nAgent->Warp({at.x + 2, 0, at.z}));
    pc->neckX->SetLocalEulerAngles({0, -90, 0});
    pc->neckY->SetLocalEulerAngles({0, 0, 0});
    StepSeconds(1.5);
    auto* shown = GameObject::Find("FoundDrawing/Sheet")->GetComponent<Image>();
    EXPECT_TRUE(shown->enabled());
    EXPECT_NE(shown->sprite(), nullptr);
    const auto& pictures = Inventory()->collectedPictures;
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), "Drawing4"), pictures.end());
    StepSeconds(5);
    EXPECT_FALSE(shown->enabled()) << "shown for a while";
}

}  // namespace

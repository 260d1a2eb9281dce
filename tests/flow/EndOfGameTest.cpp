// The end of the game: darkness in the game-over state, the credits stepped by the
// drag pulls, the last door, and the way back to the main menu.
#include <filesystem>
#include <vector>

#include "atmosphere/DarkScript.h"
#include "flow/DragMe.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameOverState.h"
#include "host/animation/Animation.h"
#include "host/animation/AnimationClip.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/VR.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "interaction/Interaction.h"
#include "support/GameFixture.h"

using namespace host;

namespace {

/// A door that notes when it is used remotely and with which delay.
struct NotingDoor : Interaction {
    // Static, so the list belongs to no single door and outlives a test; whoever reads it must
    // clear it first.
    static inline std::vector<float> delays;
    void RemoteUse(float _delay) { delays.push_back(_delay); }
};

}  // namespace

// RemoteUse is not marked as an override, so this registration is what makes it reachable as a
// message by its name. The name given here must match the one that is sent.
HOST_COMPONENT(NotingDoor) {
    t.Base<Interaction>();
    t.Message("RemoteUse", &NotingDoor::RemoteUse);
}

namespace {

class EndOfGameTest : public testing_support::GameTest {
protected:
    GameHandler* handler = nullptr;
    AudioSource* handlerAudio = nullptr;
    DarkScript* dark = nullptr;
    DragMe* drag = nullptr;
    GameObject* credits = nullptr;

    // Loading the chapter supplies the handler that Game::handler points to; the rest is built by
    // hand around it. The level sound is 60 s long, so if it stops during a test that sounds the
    // pulls, something paused it and it did not simply run out.
    void SetUp() override {
        GameTest::SetUp();
        Load("MainMenu");
        Load("Chapter3");
        handler = Game::handler;
        ASSERT_NE(handler, nullptr);
        handlerAudio = handler->gameObject()->AddComponent<AudioSource>();
        handlerAudio->SetClip(AudioClip::Create("test/level_bed.json", "Bed", 60.0f));
        handlerAudio->Play();
        GameObject* overlay = GameObject::Create("Dark");
        // The Image is in place and disabled before DarkScript joins it, so the overlay starts out
        // without darkness.
        overlay->AddComponent<Image>()->SetEnabled(false);
        dark = overlay->AddComponent<DarkScript>();
        handler->darknessHandler = dark;

        GameObject* end = GameObject::Create("DragMe");
        end->AddComponent<AudioSource>()->SetPlayOnAwake(false);
        drag = end->AddComponent<DragMe>();
        drag->dragSound = AudioClip::Create("test/drag_pull.json", "Pull", 0.5f);
        drag->theDark = dark;
        credits = GameObject::Create("Credits");
        // Nine children, created in order, so Credit(0) to Credit(8) match the indexes that DragMe
        // steps through.
        for (int i = 0; i < 9; ++i)
            engine.CreateObject("Credit" + std::to_string(i), credits->transform());
        // Hidden before the first pull, so the test can see that the pull itself shows the parent.
        credits->SetActive(false);
        drag->credits = credits;
        Step();
    }
    GameObject* Credit(int i) const { return credits->transform()->GetChild(i)->gameObject(); }
};

// Pull 1 shows the parent and credit 0, and pull 9 lands on index 8, the last child. The level
// sound is checked after pull 8 and again after pull 9, which pins the pause to the ninth pull.
TEST_F(EndOfGameTest, NinePullsStepTheCreditsAndPauseTheLevelSoundOnce) {
    drag->PlayDragSound();
    EXPECT_TRUE(credits->activeSelf());
    EXPECT_EQ(drag->currentText(), Credit(0));
    EXPECT_TRUE(drag->AudioSource()->isPlaying());
    for (int pull = 2; pull <= 8; ++pull) drag->PlayDragSound();
    EXPECT_TRUE(handlerAudio->isPlaying()) << "eight pulls leave the level sound alone";
    drag->PlayDragSound();
    EXPECT_EQ(drag->currentTextIndex(), 8);
    EXPECT_EQ(drag->currentText(), Credit(8));
    // Earlier credits must be switched off again, otherwise the lines would pile up on top of one
    // another.
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(Credit(i)->activeSelf()) << i;
    EXPECT_TRUE(Credit(8)->activeSelf());
    EXPECT_FALSE(handlerAudio->isPlaying());
}

TEST_F(EndOfGameTest, WastedWorksTheLastDoorRemotelyAfterAFifthOfASecond) {
    NotingDoor::delays.clear();
    drag->lastDoor = GameObject::Create("LastDoor")->AddComponent<NotingDoor>();
    drag->wastedSound = AudioClip::Create("test/wasted.json", "Wasted", 1.0f);
    drag->Wasted();
    // Comparing floats exactly works here because the delay is passed along without arithmetic.
    // The single entry also proves that the door was used once.
    EXPECT_EQ(NotingDoor::delays, (std::vector<float>{0.2f}));
    EXPECT_EQ(drag->AudioSource()->clip(), drag->wastedSound);
}

TEST_F(EndOfGameTest, EndOfGameReturnsToTheMenuOnTheFrameCountedTimeWithoutSaving) {
    auto text = [](const char* name) {
        Text* t = GameObject::Create(name)->AddComponent<Text>();
        // The texts start fully transparent, so the fades have their whole way to go and take
        // their full number of frames.
        t->SetColor({0.8f, 0.8f, 0.8f, 0.0f});
        return t;
    };
    drag->endOfGameText = text("TheEnd");
    drag->endOfGameTextC = text("Thanks");
    GameObject* music = GameObject::Create("Music");
    drag->musicS = music->AddComponent<AudioSource>();
    drag->theEndMusic = AudioClip::Create("test/end_music.json", "EndMusic", 30.0f);
    // Starts from an empty data directory, so a save file found at the end could only have been
    // written by the ending itself.
    std::filesystem::remove_all(dataDir);
    VR::SetEnabled(true);

    drag->EndOfGame();
    EXPECT_TRUE(dark->DarknessEnabled());
    EXPECT_TRUE(drag->musicS->isPlaying());
    // 1.5 s, 20 frames of the first fade, 1 s, 14 frames of the second, 7 s.
    const int expected = 90 + 20 + 60 + 14 + 420;
    // At 60 frames a second the sum above is 604 frames. The limit of 1000 ends the loop if the
    // menu never comes, and the comparison then fails instead of the test hanging.
    int frames = 0;
    while (Scene() != "MainMenu" && frames < 1000) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, expected, 1);
    EXPECT_FALSE(VR::enabled());
    EXPECT_FALSE(FileExists("DunSaveGame.dat"));
    EXPECT_FALSE(FileExists("DunGameInfo.dat"));
}

// The clip lasts 1 s and the darkness falls 0.2 s before its end, at 0.8 s: still light at 0.75 s,
// dark at 0.85 s. Then follow 0.7 s, the 2 s drag sound and twice 0.7 s, so it lifts at 4.9 s. The
// checks at 4.75 s and 5.05 s lie on either side of that.
TEST_F(EndOfGameTest, GameOverDarkensBeforeTheDragAndLiftsWhenItStarts) {
    GameObject* player = Game::player->gameObject();
    auto* anim = player->GetComponent<Animation>();
    // The chapter's player may already carry an Animation; a new one is added if it does not, so
    // that the clip set below is the one in use.
    if (!anim) anim = player->AddComponent<Animation>();
    anim->SetPlayAutomatically(false);
    anim->SetClip(AnimationClip::Create("test/seized2.json", "Seized", 1.0f));
    auto* over = handler->gameObject()->AddComponent<GameOverState>();
    over->dragSound = AudioClip::Create("test/drag2.json", "Drag", 2.0f);
    handler->NewGameState(over);
    StepSeconds(0.75);
    EXPECT_FALSE(dark->DarknessEnabled());
    StepSeconds(0.1);
    EXPECT_TRUE(dark->DarknessEnabled());
    StepSeconds(0.7 + 2.0 + 1.4 - 0.2);
    EXPECT_TRUE(dark->DarknessEnabled());
    StepSeconds(0.3);
    EXPECT_FALSE(dark->DarknessEnabled());
}

}  // namespace

#pragma once
// Chapter3 of the shipped content with the game master's advert manager, the
// simulated advert network (a ready video that finishes after one second unless a
// test says otherwise) and the chapter's offer.
#include <functional>

#include "ads/AdsManager.h"
#include "ads/SceneAdContacter.h"
#include "flow/Game.h"
#include "flow/GameMasterScript.h"
#include "host/audio/AudioListener.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/services/Application.h"
#include "host/services/SimulatedAdvertising.h"
#include "player/PlayerController.h"
#include "support/GameFixture.h"

namespace testing_support {

class AdsWorld : public GameTest {
public:  // the cases of a table reach in too
    using GameTest::Scene;
    using GameTest::Step;
    using GameTest::StepSeconds;
    using GameTest::StepUntilScene;

    host::LogCapture log;
    int uses = 0;                  // runs of the requester's callback
    bool masterStillBusy = false;  // the game master's end ran after the requester's
    bool pausedAtUse = false;

    void SetUp() override {
        GameTest::SetUp();
        Load("MainMenu");
        Sim().settings = {true, host::ShowResult::Finished, 1.0f};
        Load("Chapter3");
        Step();
    }
    void TearDown() override {
        host::Application::Reset();
        GameTest::TearDown();
    }

    static host::SimulatedAdvertising& Sim() { return *host::Advertisement::simulation(); }
    static void Network(bool on) {
        host::Application::SetInternetReachability(
            on ? host::NetworkReachability::ReachableViaLocalAreaNetwork
               : host::NetworkReachability::NotReachable);
    }
    GameMasterScript* master() { return GameMasterScript::control; }
    AdsManager* ads() { return master()->AdsManagerReference(); }
    PlayerController* controller() {
        return Game::player ? Game::player->gameObject()->GetComponent<PlayerController>()
                            : nullptr;
    }
    SceneAdContacter* offer() {
        host::GameObject* b = host::GameObject::FindWithTag("AdsBlockade");
        return b ? b->GetComponentInChildren<SceneAdContacter>(true) : nullptr;
    }
    bool OfferOpen() { return offer() && offer()->gameObject()->activeSelf(); }
    /// Audio paused and the player locked, as while a video plays.
    bool GamePaused() {
        return host::AudioListener::pause() && controller() && !controller()->canTOTALMove;
    }

    /// A use that asks for an advert, as an interactable object does.
    void Request() {
        master()->CallAd({[this] {
            ++uses;
            masterStillBusy = master()->isShowingAd();
            pausedAtUse = GamePaused();
        }});
    }
    /// Steps until `done` holds (at most `seconds`); true when it did.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
};

}  // namespace testing_support

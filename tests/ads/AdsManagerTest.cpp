// The advert flow as a use of the chapter meets it: every way it ends continues the
// use exactly once, after the game has been resumed, and frees the game master for
// the next request.
#include "ads/AdsWorld.h"
#include "ads/VantorRelatedAdSettings.h"
#include "flow/GameHandler.h"
#include "host/input/InputFeed.h"
#include "host/ui/Button.h"

using namespace host;
using testing_support::AdsWorld;

namespace {

class AdsManagerTest : public AdsWorld {};

TEST_F(AdsManagerTest, EveryEndingContinuesTheUseOnceAfterTheGameIsResumed) {
    struct Case {
        const char* name;
        std::function<void(AdsManagerTest&)> before;  // how the world is set up
        std::function<void(AdsManagerTest&)> finish;  // what ends the flow after the request
        // When false, the callback is expected to run inside Request itself and finish is not
        // called, which is why those rows leave it null.
        bool pausesOrWaits;                           // the use waits for a video or the offer
        const char* logged;                           // a line the flow writes, or ""
        bool errors = false;                          // a failed video is logged as an error
    };
    // The video must fail before ready is switched off: with nothing ready at the request, the
    // game would go on without an offer, as the third case shows. The 40 seconds leave room for
    // the countdown of 31 checks, one a second. A failed ASSERT leaves just this lambda, and the
    // loop's own checks still run.
    auto skipAfterCountdown = [](AdsManagerTest& t) {
        ASSERT_TRUE(t.StepUntil([&] { return t.OfferOpen(); }, 3));
        t.Sim().settings.ready = false;  // never a video again
        ASSERT_TRUE(t.StepUntil([&] { return t.offer()->skipButton->IsInteractable(); }, 40));
        EXPECT_TRUE(t.offer()->skipButton->Click());
    };
    const Case cases[] = {
        {"adverts off", [](AdsManagerTest& t) { t.ads()->allowAdverts = false; }, nullptr, false,
         ""},
        {"in the headset", [](AdsManagerTest& t) { t.master()->SetVirtualReality(true); }, nullptr,
         false, ""},
        {"connected, nothing ready", [](AdsManagerTest& t) { t.Sim().settings.ready = false; },
         nullptr, false, ""},
        {"finished", nullptr, [](AdsManagerTest& t) { t.StepSeconds(1.1); }, true,
         "The ad was successfully shown."},
        {"skipped, then the offer's video finishes",
         [](AdsManagerTest& t) { t.Sim().settings.result = ShowResult::Skipped; },
         [](AdsManagerTest& t) {
             // The result is changed after the offer has opened, so the first video ends as
             // skipped and the offer's own video as finished. Three seconds cover the offer's
             // check and the one second of play.
             ASSERT_TRUE(t.StepUntil([&] { return t.OfferOpen(); }, 2));
             t.Sim().settings.result = ShowResult::Finished;
             t.StepSeconds(3);
         },
         true, "The ad was skipped before reaching the end."},
        {"failed, then skipped after the countdown",
         [](AdsManagerTest& t) { t.Sim().settings.result = ShowResult::Failed; },
         skipAfterCountdown, true, "The ad failed to be shown.", true},
        {"no connection, then it comes back", [](AdsManagerTest&) { Network(false); },
         [](AdsManagerTest& t) {
             t.Step();
             EXPECT_TRUE(t.OfferOpen());
             EXPECT_TRUE(t.offer()->noConnectionPanel->activeSelf());
             t.StepSeconds(3);
             EXPECT_TRUE(t.GamePaused()) << "the offer waits for the connection";
             Network(true);
             // Up to one second passes before the check and one more while the video plays, which
             // fits into 2.5.
             t.StepSeconds(2.5);  // the next check sees it and asks for the video at once
         },
         true, "The ad was successfully shown."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one world, so whatever an earlier one changed is put back before the
        // next request.
        uses = 0;
        log.Clear();
        ads()->allowAdverts = true;
        master()->SetVirtualReality(false);
        Network(true);
        Sim().settings = {true, ShowResult::Finished, 1.0f};
        if (c.before) c.before(*this);
        Request();
        if (c.pausesOrWaits) {
            EXPECT_EQ(uses, 0) << "the use waits";
            EXPECT_TRUE(GamePaused());
            EXPECT_TRUE(master()->isShowingAd());
            c.finish(*this);
        }
        EXPECT_EQ(uses, 1);
        // Both flags were read inside the requester's callback. True here means that the game
        // master had not yet cleared its request when the use went on.
        EXPECT_TRUE(masterStillBusy) << "the requester first, then the game master";
        EXPECT_FALSE(pausedAtUse) << "resumed before the use goes on";
        EXPECT_FALSE(master()->isShowingAd());
        EXPECT_FALSE(OfferOpen());
        EXPECT_FALSE(GamePaused());
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        // Nothing in the loop clears the last placement, so the cases without a video have to
        // stand in the table before those that play one.
        if (!c.pausesOrWaits) {
            EXPECT_EQ(Sim().lastPlacement(), "") << "no video asked for";
        }
        // Longer than a video plays, so a late second ending would be counted here.
        StepSeconds(2);
        EXPECT_EQ(uses, 1) << "exactly once";
        // Checked for every case, so a failure logged where none was expected shows up as well.
        EXPECT_EQ(log.Contains("The ad failed to be shown."), c.errors);
        EXPECT_FALSE(log.ContainsFragment("No advert offer"));
    }
}

TEST_F(AdsManagerTest, OneRequestAtATimeAndNoBackKeyWhileItRuns) {
    Request();
    int second = 0;
    // The first request is still running. This callback is refused and not queued, so it stays at
    // zero even after the first one has ended.
    master()->CallAd({[&] { ++second; }});
    // The key is held for one frame so that the game can see it, then released. The same press
    // after the advert does lead to the menu, which shows that the advert held it back.
    InputFeed::Key(KeyCode::Escape, true);
    Step();
    InputFeed::Key(KeyCode::Escape, false);
    StepSeconds(1.2);
    EXPECT_EQ(Scene(), "Chapter3") << "the back key waits for the advert";
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(second, 0) << "dropped for good";
    InputFeed::Key(KeyCode::Escape, true);
    Step();
    InputFeed::Key(KeyCode::Escape, false);
    EXPECT_TRUE(StepUntilScene("MainMenu", 1));
}

TEST_F(AdsManagerTest, AFailureWithoutAnOfferLetsThePlayerGoOn) {
    // With the tagged object switched off the flow finds no offer to open, and it has to end by
    // itself.
    GameObject::FindWithTag("AdsBlockade")->SetActive(false);
    for (bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "the video failed" : "no connection");
        uses = 0;
        log.Clear();
        Network(connected);
        // This matters in the connected round, where the video fails after its one second; without
        // a connection no video is played.
        Sim().settings.result = ShowResult::Failed;
        Request();
        StepSeconds(1.2);
        EXPECT_EQ(uses, 1);
        EXPECT_FALSE(pausedAtUse);
        EXPECT_FALSE(GamePaused());
        EXPECT_FALSE(master()->isShowingAd()) << "the back key works again";
        EXPECT_TRUE(log.ContainsFragment("No advert offer under \"AdsBlockade\""));
    }
}

TEST_F(AdsManagerTest, ASceneLoadDropsTheWaitingCallbacksAndEndsTheRequest) {
    // A callback bound to a chapter object, and a video still playing when the chapter goes.
    GameHandler* handler = Game::handler;
    int bound = 0;
    master()->CallAd({{handler, [&] { ++bound; }}});
    ASSERT_TRUE(GamePaused());
    // From level 3 NextChapter goes through Loading to Chapter4, and it does so while the
    // one-second video is still playing.
    master()->currentLevel = 3;
    master()->NextChapter();
    ASSERT_TRUE(StepUntilScene("Loading"));
    EXPECT_FALSE(AudioListener::pause()) << "the pause went with the request";
    EXPECT_FALSE(master()->isShowingAd());
    EXPECT_TRUE(ads()->adCallback.empty());
    ASSERT_TRUE(StepUntilScene("Chapter4", 2));
    // By now the old video's second has passed, so its end would have arrived if anything still
    // listened.
    StepSeconds(1.5);
    EXPECT_EQ(bound, 0);
    EXPECT_FALSE(GamePaused()) << "the old video's end does not reach the new chapter";
    EXPECT_FALSE(OfferOpen());
    Request();
    StepSeconds(1.2);
    EXPECT_EQ(uses, 1) << "the next request runs as usual";
}

TEST_F(AdsManagerTest, BackInTheMenuTheCallbacksWaitButThoseOfGoneObjectsAreDropped) {
    int bound = 0, unbound = 0;
    // One callback is tied to the chapter's handler, which goes with the scene, and one to
    // nothing, so the two can end differently.
    master()->CallAd({{Game::handler.get(), [&] { ++bound; }}, [&] { ++unbound; }});
    SceneManager::LoadScene("MainMenu");  // the end sequences load it without the guard
    ASSERT_TRUE(StepUntilScene("MainMenu", 1));
    // The two given above and the game master's own. The bound one is still counted here and is
    // dropped when the list runs.
    EXPECT_EQ(ads()->adCallback.size(), 3u) << "the menu keeps them";
    StepSeconds(1.2);
    EXPECT_EQ(bound, 0) << "its object is gone";
    EXPECT_EQ(unbound, 1);
    EXPECT_FALSE(master()->isShowingAd());
    EXPECT_FALSE(AudioListener::pause());
}

TEST_F(AdsManagerTest, AnOfferThatGoesWithItsSceneEndsTheFlow) {
    Sim().settings.result = ShowResult::Failed;
    Request();
    ASSERT_TRUE(StepUntil([&] { return OfferOpen(); }, 2));
    // The load takes away the open offer, and with it the buttons and checks that could have ended
    // the flow.
    SceneManager::LoadScene("MainMenu");
    ASSERT_TRUE(StepUntilScene("MainMenu", 1));
    Step(2);
    EXPECT_EQ(uses, 1);
    EXPECT_FALSE(master()->isShowingAd());
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_TRUE(log.ContainsFragment("The advert offer is gone"));
}

TEST_F(AdsManagerTest, ManagerStartsTheNetworkOnceWithTheSettings) {
    EXPECT_TRUE(Advertisement::isInitialized());
    EXPECT_EQ(Advertisement::gameId(), "3418027");
    EXPECT_EQ(ads()->vantorRewardId, "rewardedVideo");
    EXPECT_TRUE(Kestrune::VantorAds::VantorRelatedAdSettings::isInitialized);
    // A different id serves as a marker: if the manager that comes with the menu started the
    // network again, the id would change back.
    Advertisement::Initialize("other", false);
    Load("MainMenu");  // a second game master with its manager comes and goes
    Step(2);
    EXPECT_EQ(Advertisement::gameId(), "other") << "not started again";

    // Callbacks left from an earlier flow run first, and a developer's show neither
    // pauses nor adds callbacks.
    ads()->allowAdverts = false;
    std::vector<int> order;
    ads()->AddingAdditionalCallback({[&] { order.push_back(1); }});
    // With adverts off, AdAhead runs everything within the call: first what was left over, then
    // its first list, then its second.
    ads()->AdAhead({[&] { order.push_back(2); }}, {[&] { order.push_back(3); }}, false);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    ads()->Debug_Vantor();
    EXPECT_TRUE(log.Contains("Advert is ready"));
    EXPECT_FALSE(AudioListener::pause());
    // No frame has passed since the first show, so that video is still playing and a second one is
    // refused.
    ads()->Debug_Vantor();
    EXPECT_TRUE(log.Contains("Advert isnt ready")) << "one is playing";
}

}  // namespace

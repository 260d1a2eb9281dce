// The chapter's offer while no video can be shown: the countdown, the skip, a lost
// and returning connection, a video that turns up meanwhile, and its analytics event.
#include "ads/AdsWorld.h"
#include "host/services/Analytics.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"

using namespace host;
using testing_support::AdsWorld;

namespace {

class SceneAdContacterTest : public AdsWorld {
protected:
    /// A failed video opens the offer with a connection; then no video is ever ready.
    void OpenWaitingWithoutVideos() {
        // The playing time of zero lets the failure arrive within the second waited for below. A
        // video has to be ready at this point, or the request would end without opening the offer.
        Sim().settings = {true, ShowResult::Failed, 0.0f};
        Request();
        ASSERT_TRUE(StepUntil([&] { return OfferOpen(); }, 1));
        Sim().settings.ready = false;
        Step(2);  // the offer's own first call is refused
    }
    std::string Countdown() { return offer()->timeTillSkip->text(); }
    bool SkipUsable() { return offer()->skipButton->IsInteractable(); }
    /// Steps to just after the offer's next check.
    void NextCheck() {
        int before = offer()->skipCount;
        // The loop treats this value as the time the next check is due. It is read once before
        // stepping, because the check itself moves it on.
        float due = offer()->lastCheckedTime;
        while (Time::time() <= due) Step();
        (void)before;
    }
};

TEST_F(SceneAdContacterTest, CountsDownOncePerSecondAndAllowsTheSkipAtThe31stCheck) {
    OpenWaitingWithoutVideos();
    EXPECT_TRUE(offer()->noAdReadyPanel->activeSelf());
    EXPECT_FALSE(offer()->noConnectionPanel->activeSelf());
    EXPECT_EQ(Countdown(), "30s");
    EXPECT_FALSE(SkipUsable());
    // Thirty checks take the text from 30s to 0s, and the skip stays locked even at 0s. It takes
    // one more check, the 31st, to unlock it.
    for (int left = 29; left >= 0; --left) {
        NextCheck();
        ASSERT_EQ(Countdown(), std::to_string(left) + "s");
        ASSERT_FALSE(SkipUsable()) << left;
    }
    StepSeconds(0.5);
    EXPECT_FALSE(SkipUsable()) << "at most one check a second";
    NextCheck();
    EXPECT_EQ(Countdown(), "0s");
    EXPECT_TRUE(SkipUsable());
    EXPECT_EQ(ads()->adCallback.size(), 3u)
        << "the use, the game master and the offer, however often the video failed";
    EXPECT_TRUE(GamePaused());

    // Counted before the click, so that the one added event belongs to the skip.
    size_t events = AnalyticsService::Get().events().size();
    ASSERT_TRUE(offer()->skipButton->Click());
    EXPECT_TRUE(offer()->SkipedAd());
    EXPECT_FALSE(OfferOpen());
    EXPECT_EQ(uses, 1);
    EXPECT_FALSE(pausedAtUse);
    EXPECT_FALSE(GamePaused());
    ASSERT_EQ(AnalyticsService::Get().events().size(), events + 1);
    EXPECT_EQ(AnalyticsService::Get().events().back().name, "AdBlockadeClosed");
}

TEST_F(SceneAdContacterTest, ALostConnectionStopsTheCountdownAndItsReturnStartsItAgain) {
    OpenWaitingWithoutVideos();
    // 18 checks from 30s leave 12s, a value that can be told apart from a fresh start.
    for (int i = 0; i < 18; ++i) NextCheck();
    EXPECT_EQ(Countdown(), "12s");
    Network(false);
    NextCheck();
    EXPECT_TRUE(offer()->noConnectionPanel->activeSelf());
    EXPECT_FALSE(offer()->noAdReadyPanel->activeSelf());
    // More than the 31 checks that would unlock the skip if the countdown were still running.
    for (int i = 0; i < 40; ++i) NextCheck();
    EXPECT_TRUE(OfferOpen()) << "no countdown without a connection";
    Network(true);
    NextCheck();
    EXPECT_TRUE(offer()->noAdReadyPanel->activeSelf());
    EXPECT_FALSE(offer()->noConnectionPanel->activeSelf());
    // Back at 30s and not at the 12s reached before the connection was lost.
    EXPECT_EQ(Countdown(), "30s");
    EXPECT_FALSE(SkipUsable());
    EXPECT_EQ(uses, 0);
}

TEST_F(SceneAdContacterTest, AVideoThatTurnsUpIsShownAndASkippedOneKeepsTheCount) {
    OpenWaitingWithoutVideos();
    for (int i = 0; i < 10; ++i) NextCheck();
    EXPECT_EQ(Countdown(), "20s");
    Sim().settings = {true, ShowResult::Skipped, 0.5f};
    // This check starts the video and does not count, so the text is still at 20s when the next
    // counting check makes it 19s.
    NextCheck();
    EXPECT_TRUE(Advertisement::isShowing()) << "shown as soon as it is ready";
    EXPECT_TRUE(GamePaused());
    // Switched off while the first video plays; otherwise the next check would show another one
    // and not count.
    Sim().settings.ready = false;
    StepSeconds(0.6);
    EXPECT_TRUE(log.Contains("The ad was skipped before reaching the end."));
    EXPECT_TRUE(OfferOpen());
    NextCheck();
    EXPECT_EQ(Countdown(), "19s") << "the count goes on from before";

    Sim().settings = {true, ShowResult::Finished, 0.5f};
    NextCheck();
    StepSeconds(0.6);
    EXPECT_EQ(uses, 1);
    EXPECT_FALSE(OfferOpen());
    // False after a finished video, while closing the offer with the skip button gives true.
    EXPECT_FALSE(offer()->SkipedAd());
    EXPECT_FALSE(GamePaused());
}

}  // namespace

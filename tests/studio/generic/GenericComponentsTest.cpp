// The studio's small components: the cooldown timer, events on enabling, the
// plain receiver, the two-event holder, platform-filtered events and the links.
#include <gtest/gtest.h>

#include "host/core/Core.h"
#include "host/services/Application.h"
#include "host/services/ProjectSettings.h"
#include "studio/generic/CrossPromoAshgate.h"
#include "studio/generic/EmptyReceiverEvent.h"
#include "studio/generic/GenericDoubleEventClass.h"
#include "studio/generic/GenericOnEnable.h"
#include "studio/generic/KestruneInfoHandler.h"
#include "studio/generic/PlatformRelatedActions.h"
#include "studio/generic/VantorCoolDownHelper.h"
#include "support/EngineFixture.h"

using namespace host;
using Kestrune::Generics::PlatformRelatedActions;
using Kestrune::GenericUse::Helper::EmptyReceiverEvent;
using Kestrune::GenericUse::Helper::GenericDoubleEventClass;
using Kestrune::GenericUse::Helper::GenericOnEnable;
using Kestrune::GenericUse::Rudimentals::Helper::VantorCoolDownHelper;
using Kestrune::Information::KestruneInfoHandler;

namespace {

// Drives the components through their public switches and checks the events or opened links that
// result. A test adds a component to a fresh object, hooks counting listeners to its events, then
// calls it and, where the behaviour depends on frames, steps the engine. Order matters: platform,
// target and start option are set before the first Step, since that is when a component's start
// runs. Platform and link settings are shared by the whole process, so TearDown resets both.
class GenericComponentsTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        Application::Reset();
        ProjectSettings::Reset();
    }
    GameObject* Make(const char* name) { return GameObject::Create(name); }
};

TEST_F(GenericComponentsTest, CooldownRunsOnceAndEndsStrictlyAfterItsTime) {
    auto* cd = Make("Cooldown")->AddComponent<VantorCoolDownHelper>();
    int starts = 0, ends = 0;
    cd->onCooldownStart.AddListener([&] { ++starts; });
    cd->onCooldownEnd.AddListener([&] { ++ends; });
    Step();
    const float begun = Time::time();
    cd->EnableCooldown(0.5f);
    cd->EnableCooldown(5);  // a running cooldown is not extended
    EXPECT_EQ(starts, 1);
    // countDestiny is a point in game time, not a remaining length: begun + 0.5, untouched by the
    // second call with 5.
    EXPECT_FLOAT_EQ(cd->countDestiny, begun + 0.5f);
    EXPECT_TRUE(cd->enabled());
    // The end time itself still belongs to the cooldown: a frame landing exactly on it must not
    // fire the end, the next one must. When the loop leaves, the Step just taken has already fired
    // it.
    while (Time::time() <= cd->countDestiny) {
        EXPECT_EQ(ends, 0) << "still cooling down at " << Time::time();
        Step();
    }
    EXPECT_EQ(ends, 1) << "ends on the first frame past the end time";
    EXPECT_FALSE(cd->isOnCooldown);
    EXPECT_FALSE(cd->enabled()) << "idle costs no frame step";
    cd->EnableCooldown(1);
    EXPECT_EQ(starts, 2);
}

TEST_F(GenericComponentsTest, OnEnableEventsFollowTheComponentAndItsSwitches) {
    GameObject* go = Make("Thing");
    auto* g = go->AddComponent<GenericOnEnable>();
    int on = 0, off = 0;
    g->onEnable.AddListener([&] { ++on; });
    g->onDisable.AddListener([&] { ++off; });
    g->SetEnabled(false);
    EXPECT_EQ(off, 1);
    // SetStatus fires the event but leaves the component disabled; that is why the same call is
    // blocked once alwaysAllowEventCall is off, and why SetEnabled(true) still counts as a change.
    g->SetStatus(true);
    EXPECT_EQ(on, 1) << "a disabled component still fires by default";
    g->alwaysAllowEventCall = false;
    g->SetStatus(true);
    EXPECT_EQ(on, 1) << "...unless it may not";
    g->SetEnabled(true);
    EXPECT_EQ(on, 2);
    // Acts on the whole object, which also disables the component in it: off goes from 1 to 2
    // here. The SetEnabled(false) at the end must then add nothing.
    g->SwitchEnable();
    EXPECT_FALSE(go->activeSelf());
    g->DoEnable(true);
    EXPECT_TRUE(go->activeSelf());
    g->SetUsesVantorFunctionality(false);
    g->SetEnabled(false);
    EXPECT_EQ(off, 2) << "the last disable fired with the component's own switch on";
}

TEST_F(GenericComponentsTest, ReceiverAndDoubleEvent) {
    auto* r = Make("Receiver")->AddComponent<EmptyReceiverEvent>();
    int calls = 0;
    r->onCall.AddListener([&] { ++calls; });
    r->CallEvent();
    r->DetatchEventCalls();
    r->CallEvent();
    EXPECT_EQ(calls, 1);

    GenericDoubleEventClass d;
    std::string order;
    d.AddActionToEventViaCode(true, [&] { order += "1"; });
    d.AddActionToEventViaCode(false, [&] { order += "2"; });
    d.AddActionToEventViaCode(true, [&] { order += "a"; });
    // True picks the first event, and its listeners run in the order they were added, so "1" and
    // "a" come out together although "2" was added between them.
    d.CallEvent(true);
    d.CallEvent(false);
    EXPECT_EQ(order, "1a2");
}

TEST_F(GenericComponentsTest, PlatformEventsFireOnlyForTheBuildsPlatform) {
    using Target = PlatformRelatedActions::PlatformSpec;
    struct Case {
        RuntimePlatform platform;
        Target target;
        bool fires;
    };
    const Case cases[] = {
        {RuntimePlatform::Phone, Target::MOBILE, true},
        {RuntimePlatform::Phone, Target::ANDROID, true},
        {RuntimePlatform::Phone, Target::IOS, false},
        {RuntimePlatform::Phone, Target::STANDALONE, false},
        {RuntimePlatform::Desktop, Target::STANDALONE, true},
        {RuntimePlatform::Desktop, Target::MOBILE, false},
        {RuntimePlatform::Web, Target::STANDALONE, false},
    };
    for (const Case& c : cases) {
        // Set before the component's first frame, because the start compares it with
        // platformToTrack.
        Application::SetPlatform(c.platform);
        int fired = 0;
        auto* p = Make("Platform")->AddComponent<PlatformRelatedActions>();
        p->platformToTrack = c.target;
        p->platformEvent.AddListener([&] { ++fired; });
        Step();           // first run
        p->RemoteCall();  // ignored while the start fires
        EXPECT_EQ(fired, c.fires ? 1 : 0) << static_cast<int>(c.target);
    }
    Application::SetPlatform(RuntimePlatform::Desktop);
    int fired = 0;
    auto* p = Make("Remote")->AddComponent<PlatformRelatedActions>();
    // With the start switched off the frame fires nothing and RemoteCall is no longer ignored,
    // which is the other half of the rule.
    p->useStartFunction = false;
    p->platformEvent.AddListener([&] { ++fired; });
    Step();
    EXPECT_EQ(fired, 0);
    p->RemoteCall();
    EXPECT_EQ(fired, 1);
}

TEST_F(GenericComponentsTest, LinksComeFromTheProjectAndOnlyHttpsIsTaken) {
    std::string error;
    ASSERT_TRUE(ProjectSettings::SetText(R"j({"links": {
        "facebook": "https://social.example/studio", "twitter": "http://plain.example/x",
        "ashgateGoogle": "https://store.example/ashgate", "fenmarshGoogle": "javascript:alert(1)",
        "privacyPolicy": "https://studio.example/privacy"}})j",
                                         error))
        << error;
    // A refused link does not make SetText fail; the others in the same text stay usable.
    EXPECT_EQ(ProjectSettings::Link("twitter"), "") << "plain http is refused";
    EXPECT_EQ(ProjectSettings::Link("fenmarshGoogle"), "");
    auto* info = Make("Info")->AddComponent<KestruneInfoHandler>();
    auto* promo = Make("Promo")->AddComponent<CrossPromoAshgate>();
    EXPECT_EQ(info->AshgateStoreLink(), "https://store.example/ashgate")
        << "no website: the store page, also on the desktop";
    info->fenmarsh = {"Fenmarsh", "https://store.example/fenmarsh", "", "https://fen.example"};
    // The same entry gives two answers: the desktop prefers the website, the phone takes the store
    // page.
    EXPECT_EQ(KestruneInfoHandler::StorePage(info->fenmarsh), "https://fen.example");
    Application::SetPlatform(RuntimePlatform::Phone);
    EXPECT_EQ(KestruneInfoHandler::StorePage(info->fenmarsh), "https://store.example/fenmarsh");
    Application::SetPlatform(RuntimePlatform::Desktop);
    info->FBButtonPressed();
    info->GamePrivacyPolicyPressed();
    info->TwitterButtonPressed();  // nothing to open
    // Set to a different page so that the list at the end shows which one was opened.
    promo->iOSUrl = "https://store.example/ios";
    Application::SetPlatform(RuntimePlatform::Phone);
    promo->OpenAshgateStore();                        // the Android page on every platform
    info->URLButtonPressed("http://plain.example/");  // refused: https only
    info->URLButtonPressed("https://studio.example/news");
    // Six calls tried to open something and four addresses remain. Comparing the whole list in
    // order also proves that the two refused ones opened nothing.
    EXPECT_EQ(
        Application::openedURLs(),
        (std::vector<std::string>{"https://social.example/studio", "https://studio.example/privacy",
                                  "https://store.example/ashgate", "https://studio.example/news"}));
}

}  // namespace

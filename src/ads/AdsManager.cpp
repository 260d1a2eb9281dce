/*
 * Requests share one callback list, and a flow lasts until ExecuteCallback empties it.
 * ShowPlacement brings the service's result to HandleShowResult, which either releases the player
 * or goes through FailedAd to the level's offer. The steps share the list, the pausing and
 * offering flags, and flowSerial, which tells a result that still matters from one whose flow was
 * cut off. Update watches for an offer that vanished while it held the player.
 */
#include "ads/AdsManager.h"

#include "ads/SceneAdContacter.h"
#include "ads/VantorRelatedAdSettings.h"
#include "flow/Game.h"
#include "host/audio/AudioListener.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/Application.h"
#include "player/PlayerController.h"

using Kestrune::VantorAds::VantorRelatedAdSettings;

HOST_COMPONENT_DESCRIBED(AdsManager);

void AdsManager::Describe(host::reflect::TypeBuilder<AdsManager>& t) {
    t.Field("allowAdverts", &AdsManager::allowAdverts);
    t.Message("ForcedSkipAd", &AdsManager::ForcedSkipAd);
    t.Message("RetryVantorAd", &AdsManager::RetryVantorAd);
    t.Message("InitializeRetryVantorAd", &AdsManager::InitializeRetryVantorAd);
    t.Message("Debug_Vantor", &AdsManager::Debug_Vantor);
    t.Message("ResetDelegate", &AdsManager::ResetDelegate);
    t.Message("LoadVRAd", &AdsManager::LoadVRAd);
}

// The placement is copied here once, so a SetRewardedPlacement made after Start does not reach
// this manager.
void AdsManager::Start() {
    VantorRelatedAdSettings::AdsInit();
    vantorRewardId = VantorRelatedAdSettings::RewardedPlacement();
}

void AdsManager::Update() {
    // The offer went with its scene while it held the player (a load that keeps the
    // waiting callbacks, back to the menu): nothing would ever end the flow.
    if (offering && !openOffer) {
        host::Log::Error("The advert offer is gone; the game goes on without the advert.");
        ForcedSkipAd();
    }
}

// A request made while another still waits joins the same list, and the first end releases both.
// With adverts off or _isVR that end comes before AdAhead returns.
void AdsManager::AdAhead(AdsCallback _callback1, AdsCallback _callback2, bool _isVR) {
    adCallback += _callback1;
    adCallback += _callback2;
    flowStep.Invoke("asked");
    if (allowAdverts && !_isVR)
        ShowRewardedAd(true);
    else
        ExecuteCallback();
}

void AdsManager::AddingAdditionalCallback(AdsCallback _callbackAdd) {
    adCallback += _callbackAdd;
}

bool AdsManager::IsVantorAdAvailable() {
    return host::Advertisement::IsReady(vantorRewardId);
}

void AdsManager::RetryVantorAd() {
    ShowRewardedAd(false);
}

void AdsManager::InitializeRetryVantorAd() {
    ShowPlacement();
}

// Resumes before running the callbacks: one of them may call AdAhead and pause the game for its
// own video, and a resume after that would undo it.
void AdsManager::ForcedSkipAd() {
    // A video still playing belongs to the flow that ends here.
    ++flowSerial;
    PauseGame(false);
    ExecuteCallback();
}

void AdsManager::Debug_Vantor() {
    if (!IsVantorAdAvailable()) {
        host::Log::Message("Advert isnt ready");
        return;
    }
    ShowPlacement();
    host::Log::Message("Advert is ready");
}

// Unlike ForcedSkipAd, this runs none of the waiting callbacks. "dropped" is reported only if
// something was under way, so the test has to come before the list and flags are cleared.
void AdsManager::AbandonFlow() {
    if (!adCallback.empty() || pausing || offering) flowStep.Invoke("dropped");
    ++flowSerial;
    adCallback.clear();
    offering = false;
    openOffer.reset();
    // The player who was locked has gone with his scene; only the sound is still held.
    if (pausing) host::AudioListener::SetPause(false);
    pausing = false;
}

// _firstTry decides what a missing video means: on a request a connected player passes at once, on
// a retry he stays with the offer.
void AdsManager::ShowRewardedAd(bool _firstTry) {
    if (IsVantorAdAvailable()) {
        PauseGame(true);
        ShowPlacement();
    } else if (_firstTry) {
        FailedInitialVantorAd();
    } else {
        FailedAd(false);
    }
}

void AdsManager::ShowPlacement() {
    host::Ref<AdsManager> self(this);
    // The handler keeps its own copy. If the serial is 4 here and ForcedSkipAd raises it to 5
    // before the video ends, the two differ and the result is ignored; the Ref covers a manager
    // that is gone by then.
    uint64_t serial = flowSerial;
    flowStep.Invoke("video");
    host::Advertisement::Show(vantorRewardId, {[self, serial](host::ShowResult _result) {
                                  AdsManager* m = self.get();
                                  if (m && m->flowSerial == serial) m->HandleShowResult(_result);
                              }});
}

void AdsManager::HandleShowResult(host::ShowResult _result) {
    switch (_result) {
        case host::ShowResult::Failed:
            host::Log::Error("The ad failed to be shown.");
            FailedAd(false);
            break;
        case host::ShowResult::Skipped:
            FailedAd(false);
            host::Log::Warning("The ad was skipped before reaching the end.");
            break;
        case host::ShowResult::Finished:
            host::Log::Message("The ad was successfully shown.");
            PauseGame(false);
            RewardPlayer();
            break;
    }
}

void AdsManager::FailedInitialVantorAd() {
    if (host::Application::internetReachability() == host::NetworkReachability::NotReachable) {
        PauseGame(true);
        FailedAd(false);
    } else {
        ExecuteCallback();  // connected, just no video: the player passes
    }
}

void AdsManager::FailedInitialVRAd() {
    if (host::Application::internetReachability() == host::NetworkReachability::NotReachable) {
        PauseGame(true);
        FailedAd(true);
    } else {
        ExecuteCallback();
    }
}

void AdsManager::FailedAd(bool _isVR) {
    SceneAdContacter* contacter = nullptr;
    if (host::GameObject* blockade = host::GameObject::FindWithTag("AdsBlockade"))
        contacter = blockade->GetComponentInChildren<SceneAdContacter>(true);
    if (!contacter) {
        // Without an offer nothing could ever end the flow: let the player go on.
        host::Log::Error(
            "No advert offer under \"AdsBlockade\" in this scene; the game goes on without "
            "the advert.");
        ForcedSkipAd();
        return;
    }
    TryEnableAdBlock(contacter, _isVR);
}

void AdsManager::TryEnableAdBlock(SceneAdContacter* _contacter, bool _isVR) {
    if (!_contacter) return;
    // A retry that fails while the offer is open comes through here again, and the test keeps it
    // from being reported twice. Both members are set before OnEnabling, which may itself ask for
    // a video.
    if (!offering) flowStep.Invoke("offer");
    offering = true;
    openOffer = _contacter;
    _contacter->OnEnabling(this, _isVR);
}

void AdsManager::PauseGame(bool _pause) {
    PlayerController* controller = nullptr;
    if (host::Transform* player = Game::player)
        controller = player->gameObject()->GetComponent<PlayerController>();
    LockPlayControlls(controller, _pause);
    host::AudioListener::SetPause(_pause);
    pausing = _pause;
}

void AdsManager::LockPlayControlls(PlayerController* _controller, bool _lock) {
    if (_controller) _controller->LockForAdd(_lock);
}

void AdsManager::ExecuteCallback() {
    offering = false;
    openOffer.reset();
    // Taken out first: a callback may start the next flow.
    AdsCallback waiting = std::move(adCallback);
    adCallback.clear();
    // Reported before the callbacks run, so an "asked" from a flow they start follows this
    // "ended". What they append lands in the emptied list, not in this round.
    flowStep.Invoke("ended");
    waiting.Run();
}

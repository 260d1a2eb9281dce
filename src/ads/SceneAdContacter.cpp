/*
 * Polls the connection and the video service while the offer is open, and switches between the
 * no-connection and the waiting panel. OnEnabling opens the offer and puts Callback on the
 * manager's list; Update then calls HandleChecking once per interval until the manager runs that
 * list. Opening the waiting panel restarts the countdown and asks for a video at once.
 */
#include "ads/SceneAdContacter.h"

#include <string>

#include "ads/AdsManager.h"
#include "host/core/Core.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/reflect/TypeInfo.h"
#include "host/services/Analytics.h"
#include "host/services/Application.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"

HOST_COMPONENT_DESCRIBED(SceneAdContacter);

void SceneAdContacter::Describe(host::reflect::TypeBuilder<SceneAdContacter>& t) {
    t.Field("vrPendant", &SceneAdContacter::vrPendant);
    t.Field("noConnectionPanel", &SceneAdContacter::noConnectionPanel);
    t.Field("noAdReadyPanel", &SceneAdContacter::noAdReadyPanel);
    t.Field("timeTillSkip", &SceneAdContacter::timeTillSkip);
    t.Field("skipButton", &SceneAdContacter::skipButton);
    t.Message("SkipAdBlockade", &SceneAdContacter::SkipAdBlockade);
    t.Message("TryHardShowAd", &SceneAdContacter::TryHardShowAd);
}

void SceneAdContacter::OnEnabling(AdsManager* _adsReference, bool _isVR) {
    // A VR request goes down the chain of pendants (a chain that loops back ends here).
    if (_isVR && vrPendant && !forwarding) {
        // If two offers name each other, the request goes from the first to the second and back;
        // the first is still marked, so it falls through and opens itself.
        forwarding = true;
        vrPendant->OnEnabling(_adsReference, _isVR);
        forwarding = false;
        return;
    }
    // A failed video leads the manager back here while the offer is open; returning keeps the
    // countdown and avoids adding Callback to the list twice.
    if (initialEnabled) return;
    adsManager = _adsReference;
    isVrAd = _isVR;
    if (_adsReference)
        _adsReference->AddingAdditionalCallback({{this, &SceneAdContacter::Callback}});
    gameObject()->SetActive(true);
    // Set before SetPanels, which can ask for a video: a failure reported at once would come back
    // to OnEnabling and must find the offer open.
    initialEnabled = true;
    skipedAd = false;
    SetPanels(HasConnection());
    // Holds the time of the next check, not the last: opened at 10.0 s, the first check runs in
    // the first frame after 11.0 s.
    lastCheckedTime = host::Time::time() + checkInverval;
    allowCheckInterval = true;
}

void SceneAdContacter::Update() {
    if (!allowCheckInterval || host::Time::time() <= lastCheckedTime) return;
    lastCheckedTime = host::Time::time() + checkInverval;
    HandleChecking();
}

void SceneAdContacter::HandleChecking() {
    if (!AvailableAdsManager()) return;
    if (HasConnection()) {
        if (!PanelShown(noAdReadyPanel))
            EnableNoAdReady(true);  // the connection came back: the countdown starts over
        else if (IsAdReady())
            RetryAdCall();
        else
            UpdateTimeCounter();
    } else if (!PanelShown(noConnectionPanel)) {
        EnableNoConnection(true);
    }
}

bool SceneAdContacter::HasConnection() const {
    return host::Application::internetReachability() != host::NetworkReachability::NotReachable;
}

bool SceneAdContacter::PanelShown(host::GameObject* _panel) const {
    return _panel && _panel->activeSelf();
}

void SceneAdContacter::SetPanels(bool _hasInternet) {
    EnableNoConnection(!_hasInternet);
    EnableNoAdReady(_hasInternet);
}

void SceneAdContacter::EnableNoConnection(bool _enable) {
    if (noConnectionPanel) noConnectionPanel->SetActive(_enable);
    if (_enable && PanelShown(noAdReadyPanel)) EnableNoAdReady(false);
}

void SceneAdContacter::EnableNoAdReady(bool _enable) {
    // Must come before UpdateTimerText, so that a reopened panel starts at "30s" again.
    skipCount = 0;
    if (_enable) {
        if (skipButton) skipButton->SetInteractable(false);
        UpdateTimerText();
        InitialAdCall();
        if (PanelShown(noConnectionPanel)) noConnectionPanel->SetActive(false);
    }
    if (noAdReadyPanel) noAdReadyPanel->SetActive(_enable);
}

void SceneAdContacter::UpdateTimeCounter() {
    ++skipCount;
    UpdateTimerText();
    // The text shows "29s" after the first check and "0s" after the 30th; the button opens on the
    // 31st, when 31 > 30.
    if (skipCount > skipWaitLength && skipButton) skipButton->SetInteractable(true);
}

void SceneAdContacter::UpdateTimerText() {
    if (skipCount > skipWaitLength || !timeTillSkip) return;
    timeTillSkip->SetText(std::to_string(skipWaitLength - skipCount) + "s");
}

void SceneAdContacter::SkipAdBlockade() {
    skipedAd = true;
    // With a live manager this already runs Callback through the list, so the lines below repeat
    // its work; they are what closes the offer when the manager is gone.
    if (AdsManager* manager = adsManager) manager->ForcedSkipAd();
    gameObject()->SetActive(false);
    ResetSetup();
}

void SceneAdContacter::Callback() {
    gameObject()->SetActive(false);
    ResetSetup();
    TryToTrackProgressAnalytics(GetComponent<host::AnalyticsEventTracker>());
}

// skipedAd is left as it is, so SkipedAd can still be asked after the offer has closed.
void SceneAdContacter::ResetSetup() {
    initialEnabled = false;
    allowCheckInterval = false;
    if (noConnectionPanel) noConnectionPanel->SetActive(false);
    EnableNoAdReady(false);
}

void SceneAdContacter::TryToTrackProgressAnalytics(host::AnalyticsEventTracker* _tracker) {
    if (_tracker) _tracker->TriggerEvent();
}

void SceneAdContacter::InitialAdCall() {
    AdsManager* manager = adsManager;
    if (!manager) return;
    if (isVrAd)
        manager->InitializeRetryVRAd();
    else
        manager->InitializeRetryVantorAd();
}

bool SceneAdContacter::IsAdReady() {
    AdsManager* manager = adsManager;
    if (!manager) return false;
    return isVrAd ? manager->IsVRAdAvailable() : manager->IsVantorAdAvailable();
}

void SceneAdContacter::RetryAdCall() {
    AdsManager* manager = adsManager;
    if (!manager) return;
    if (isVrAd)
        manager->RetryVRAd();
    else
        manager->RetryVantorAd();
}

void SceneAdContacter::TryHardShowAd() {
    // adsManager is set only when the offer opens, so this check looks the manager up itself.
    AdsManager* manager = host::FindObjectOfType<AdsManager>();
    if (!manager) {
        host::Log::Message("Cant find AdsManager");
        return;
    }
    host::Log::Message("Have find AdsManager");
    manager->Debug_Vantor();
}

#pragma once
// The offer that holds the player while an advert the chapter asked for cannot be
// shown: a no-connection panel, or a waiting panel with a countdown and a skip
// button. About once a second it looks again: a returning connection opens the
// waiting panel (the countdown starts over), a video that becomes ready is shown,
// and after the countdown the player may skip. Whichever way the flow ends, the
// advert manager runs the waiting callbacks, this offer's among them, which closes it.
// Sits on its own object (shown while open) under the object tagged "AdsBlockade".
#include <cstdint>

#include "host/core/Component.h"
#include "host/core/Object.h"
#include "host/reflect/Describe.h"

class AdsManager;
namespace host {
class AnalyticsEventTracker;
class Button;
class GameObject;
class Text;
}  // namespace host

class SceneAdContacter : public host::Component {
public:
    SceneAdContacter* vrPendant = nullptr;  ///< takes over a request made in VR
    host::GameObject* noConnectionPanel = nullptr;
    host::GameObject* noAdReadyPanel = nullptr;  ///< the waiting panel
    host::Text* timeTillSkip = nullptr;          ///< "{0}s" with the seconds left
    host::Button* skipButton = nullptr;
    bool initialEnabled = false;  ///< the offer is open
    bool skipedAd = false;        ///< the last opening ended by the skip button
    host::Ref<AdsManager> adsManager;
    bool allowCheckInterval = false;
    float lastCheckedTime = 0;  ///< game time after which the next check runs
    static constexpr float checkInverval = 1.0f;
    int32_t skipCount = 0;  ///< checks without a ready video since the waiting panel opened
    static constexpr int32_t skipWaitLength = 30;
    bool isVrAd = false;

    static void Describe(host::reflect::TypeBuilder<SceneAdContacter>& t);
    void Update();

    /// Opens the offer for the manager (a second call while open changes nothing).
    void OnEnabling(AdsManager* _adsReference, bool _isVR);
    /// The skip button: resumes the game and runs the waiting callbacks.
    void SkipAdBlockade();
    bool SkipedAd() const { return skipedAd; }
    /// A developer's check: shows a ready video through the scene's advert manager.
    void TryHardShowAd();

private:
    bool HasConnection() const;
    void HandleChecking();
    void EnableNoConnection(bool _enable);
    void EnableNoAdReady(bool _enable);
    void UpdateTimeCounter();
    void UpdateTimerText();
    void SetPanels(bool _hasInternet);
    void Callback();
    void ResetSetup();
    void TryToTrackProgressAnalytics(host::AnalyticsEventTracker* _tracker);
    bool AvailableAdsManager() const { return static_cast<bool>(adsManager); }
    void InitialAdCall();
    bool IsAdReady();
    void RetryAdCall();
    bool PanelShown(host::GameObject* _panel) const;

    bool forwarding = false;  // handing a VR request on to the pendant
};

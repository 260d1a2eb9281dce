#pragma once
// Shows a rewarded video before a use of the level goes on. It lives on the game
// master's object for the whole run. A request (AdAhead) collects the callbacks that
// wait for it; the game is paused (audio paused, player locked) while a video plays;
// when no video can play, the player either passes at once (connected, nothing ready)
// or waits in the level's offer (SceneAdContacter, under "AdsBlockade"). Every way a
// flow ends runs the waiting callbacks once, in order, and empties the list.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsCallback.h"
#include "host/core/Component.h"
#include "host/core/Event.h"
#include "host/core/Object.h"
#include "host/reflect/Describe.h"
#include "host/services/Advertisement.h"

class PlayerController;
class SceneAdContacter;

class AdsManager : public host::Component {
public:
    using AdsCallback = ::AdsCallback;

    /// Stand-in for an advert inside the VR headset: adverts are never shown there.
    class VRAd {
    public:
        using EmptyVoid = std::function<void()>;
        std::vector<EmptyVoid> AdStatusChanged;

        VRAd() = default;
        explicit VRAd(int32_t) {}
        void Show(bool) {}
        void LoadAd() {}
        void Unload() {}
        bool IsReady() const { return true; }
        bool IsCompleted() const { return true; }
        bool IsFailed() const { return false; }
    };

    AdsCallback adCallback;     ///< waits for the current flow
    std::optional<VRAd> vrAd;   ///< none: there is no headset advert
    bool allowAdverts = false;  ///< false: every request completes at once
    static constexpr bool allowVrAds = false;
    /// The service's placement of the rewarded video (from the advert settings).
    std::string vantorRewardId = "rewardedVideo";

    /// Each step of a flow, for tools that follow a run: "asked" (a request came in),
    /// "video" (a video is asked for), "offer" (the offer holds the player), "ended"
    /// (the waiting callbacks ran), "dropped" (a scene load cut the flow off).
    static inline host::Event<const char*> flowStep;

    static void Describe(host::reflect::TypeBuilder<AdsManager>& t);
    void Start();
    void Update();

    /// Appends both callbacks and shows a video; runs everything waiting at once when
    /// adverts are off or `_isVR`.
    void AdAhead(AdsCallback _callback1, AdsCallback _callback2, bool _isVR);
    void AddingAdditionalCallback(AdsCallback _callbackAdd);
    bool IsVantorAdAvailable();
    /// Pauses and shows a ready video; otherwise back to the offer.
    void RetryVantorAd();
    /// Shows at once without asking whether a video is ready (the offer just opened).
    void InitializeRetryVantorAd();
    /// Resumes the game and runs everything waiting.
    void ForcedSkipAd();
    bool IsVRAdAvailable() { return true; }
    void RetryVRAd() {}
    void InitializeRetryVRAd() {}
    void LoadVRAd(bool) {}
    /// Shows a ready video without pausing or waiting callbacks (a developer's check).
    void Debug_Vantor();
    void ResetDelegate() { adCallback.clear(); }

    /// A scene load has cut the flow off: nobody waits any more. Empties the list, lifts
    /// the audio pause this manager set, and forgets the result of a video still playing.
    void AbandonFlow();

    /// The game is held by this manager (audio paused, player locked).
    bool isPausingGame() const { return pausing; }

private:
    void ShowRewardedAd(bool _firstTry);
    void HandleShowResult(host::ShowResult _result);
    void FailedInitialVantorAd();
    void FailedInitialVRAd();
    void FailedAd(bool _isVR);
    void TryEnableAdBlock(SceneAdContacter* _contacter, bool _isVR);
    void PauseGame(bool _pause);
    void LockPlayControlls(PlayerController* _controller, bool _lock);
    void RewardPlayer() { ExecuteCallback(); }
    void ExecuteCallback();
    void OnAdStatusChanged() {}
    int32_t VrAdId() const { return 1441; }
    /// Shows the placement; its result reaches HandleShowResult unless the flow was cut off.
    void ShowPlacement();

    bool pausing = false;
    /// Counts flows cut off (skip, scene load) so a late result of theirs is ignored.
    uint64_t flowSerial = 0;
    /// The offer that holds the player, while it does.
    host::Ref<SceneAdContacter> openOffer;
    bool offering = false;
};

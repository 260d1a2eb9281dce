#pragma once
// The advertising service: initialize with a game identifier, ask whether a
// placement has a video ready, show it and get one result (failed, skipped,
// finished) later on the main thread.
//
// The facade `Advertisement` talks to one `AdvertisingProvider` per engine. The
// provider installed by default is `SimulatedAdvertising` (no network, nothing
// shown; see SimulatedAdvertising.h); a real advert network is put in with
// SetProvider. Whatever the provider, results reach the game at the start of a
// frame, before any Update, and at most one advert is under way at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/core/Service.h"

namespace host {

enum class ShowResult : int32_t { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
    /// Called once with the result; may be empty.
    std::function<void(ShowResult)> resultCallback;
};

/// What an advert network has to offer the game. Every call is made on the main thread.
class AdvertisingProvider {
public:
    virtual ~AdvertisingProvider() = default;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    /// A video for the placement could be shown now.
    virtual bool IsReady(const std::string& placement) = 0;
    /// Starts a video. `done` must be called exactly once, from Poll (never from
    /// inside Show), with Failed when the video cannot play.
    virtual void Show(const std::string& placement, std::function<void(ShowResult)> done) = 0;
    /// Called at the start of every frame with the real time since the last one;
    /// the place to deliver results (a provider whose network answers on other
    /// threads queues them and hands them over here).
    virtual void Poll(float unscaledDeltaTime) = 0;
};

class SimulatedAdvertising;

class Advertisement {
public:
    static void Initialize(std::string_view gameId, bool testMode = false);
    static bool isInitialized();
    static const std::string& gameId();
    /// Initialized, the provider has a video for the placement, and no advert is under way.
    static bool IsReady(std::string_view placement = {});
    /// Starts an advert. When it cannot play (not initialized, not ready) the callback
    /// gets Failed at the start of the next frame. While another advert (or refusal)
    /// is pending, the new request gets Failed at once and the pending one goes on.
    static void Show(std::string_view placement = {}, ShowOptions options = {});
    /// An advert is playing (not a refusal waiting to be told).
    static bool isShowing();

    /// Replaces the provider of the current engine (an advert in progress is dropped
    /// without a result). Null puts the simulation back.
    static void SetProvider(std::unique_ptr<AdvertisingProvider> provider);
    static AdvertisingProvider& provider();
    /// The simulation, when it is the provider; null otherwise.
    static SimulatedAdvertising* simulation();
};

/// Keeps the provider of an engine and the one advert under way.
class AdvertisementService : public Service {
public:
    AdvertisementService();
    void OnPhase(FramePhase phase) override;

    std::string gameId;
    bool testMode = false;
    bool initialized = false;
    std::unique_ptr<AdvertisingProvider> provider;

    bool showing() const { return pending_ && !refused_; }
    bool busy() const { return pending_; }
    void Start(const std::string& placement, ShowOptions options, bool canPlay);
    /// Forgets the advert under way: its result never arrives.
    void DropPending();

private:
    void Deliver(ShowResult r);

    bool pending_ = false;
    bool refused_ = false;  // told Failed next frame without asking the provider
    uint64_t serial_ = 0;   // a provider result for an older request is dropped
    ShowOptions options_;
};

}  // namespace host

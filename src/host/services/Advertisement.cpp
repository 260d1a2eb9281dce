/*
 * Static calls on Advertisement go to the service of the current engine. Show turns a request down
 * while another is pending; otherwise Start either hands it to the provider or marks it refused.
 * At BeginFrame, OnPhase tells a waiting refusal and polls the provider, and both kinds of result
 * leave through Deliver.
 */
#include "host/services/Advertisement.h"

#include "host/core/AssetCache.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/services/SimulatedAdvertising.h"

namespace host {

namespace {
AdvertisementService& Svc() {
    return Engine::Current().GetService<AdvertisementService>();
}
}  // namespace

AdvertisementService::AdvertisementService()
    : provider(std::make_unique<SimulatedAdvertising>(AssetCache::Get().root())) {
    Engine::Current().SubscribePhase(FramePhase::BeginFrame, this);
}

void AdvertisementService::Start(const std::string& placement, ShowOptions options, bool canPlay) {
    pending_ = true;
    refused_ = !canPlay;
    options_ = std::move(options);
    if (refused_) return;
    // The callback carries the number of its request. If request 1 is dropped, serial_ becomes 2,
    // and a late answer to 1 no longer matches.
    uint64_t serial = ++serial_;
    provider->Show(placement, [this, serial](ShowResult r) {
        if (serial == serial_) Deliver(r);
    });
}

void AdvertisementService::DropPending() {
    pending_ = refused_ = false;
    options_ = {};
    ++serial_;
}

void AdvertisementService::Deliver(ShowResult r) {
    if (!pending_) return;
    // The callback may show the next advert at once.
    auto cb = std::move(options_.resultCallback);
    // Cleared before the callback runs; otherwise busy() would still hold and a Show made inside
    // it would fail.
    options_ = {};
    pending_ = refused_ = false;
    if (cb) cb(r);
}

void AdvertisementService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::BeginFrame) return;
    // Comes before Poll, so an advert started from this callback is already with the provider when
    // it is polled.
    if (pending_ && refused_) Deliver(ShowResult::Failed);
    provider->Poll(Time::unscaledDeltaTime());
}

void Advertisement::Initialize(std::string_view gameId, bool testMode) {
    AdvertisementService& s = Svc();
    s.gameId = std::string(gameId);
    s.testMode = testMode;
    s.initialized = true;
    s.provider->Initialize(s.gameId, testMode);
}

bool Advertisement::isInitialized() {
    return Svc().initialized;
}
const std::string& Advertisement::gameId() {
    return Svc().gameId;
}

bool Advertisement::IsReady(std::string_view placement) {
    AdvertisementService& s = Svc();
    return s.initialized && !s.busy() && s.provider->IsReady(std::string(placement));
}

void Advertisement::Show(std::string_view placement, ShowOptions options) {
    AdvertisementService& s = Svc();
    if (s.busy()) {
        Log::Warning("Advertisement: an advert is already showing");
        if (options.resultCallback) options.resultCallback(ShowResult::Failed);
        return;
    }
    if (!s.initialized) Log::Warning("Advertisement: Show called before Initialize");
    // IsReady must be evaluated before Start sets pending_, since it is false while the service is
    // busy.
    s.Start(std::string(placement), std::move(options), IsReady(placement));
}

bool Advertisement::isShowing() {
    return Svc().showing();
}

void Advertisement::SetProvider(std::unique_ptr<AdvertisingProvider> provider) {
    AdvertisementService& s = Svc();
    s.provider = provider ? std::move(provider)
                          : std::make_unique<SimulatedAdvertising>(AssetCache::Get().root());
    // Also advances serial_, so a callback still held from the previous provider is ignored.
    s.DropPending();
    // The new provider has not seen the earlier Initialize, so it is repeated with the stored
    // values.
    if (s.initialized) s.provider->Initialize(s.gameId, s.testMode);
}

AdvertisingProvider& Advertisement::provider() {
    return *Svc().provider;
}
SimulatedAdvertising* Advertisement::simulation() {
    return dynamic_cast<SimulatedAdvertising*>(Svc().provider.get());
}

}  // namespace host

#include "app/monkey/MonkeyRound.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <utility>

#include "ads/AdsManager.h"
#include "app/monkey/MonkeyChecks.h"
#include "app/monkey/MonkeyHand.h"
#include "app/monkey/MonkeyStatus.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/save/SaveFiles.h"
#include "host/core/AssetCache.h"
#include "host/core/Core.h"
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Time.h"
#include "host/scenefile/SceneFiles.h"
#include "host/services/Application.h"
#include "host/services/Random.h"
#include "host/storage/File.h"
#include "host/storage/PlayerPrefs.h"
#include "host/storage/Storage.h"
#include "interaction/Interaction.h"

namespace monkey {

namespace {
constexpr double kFrameTime = 1.0 / 60.0;
/// Chance that a save-file write is cut off halfway by a restart.
constexpr double kPowerCutChance = 0.2;

uint64_t Mix(uint32_t seed, int round) {
    uint64_t x = (static_cast<uint64_t>(seed) << 32) ^ static_cast<uint64_t>(round + 1);
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    return x ^ (x >> 33);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// The monkey's trace: one JSON object per line, with the played time of the seed's run.
class RoundTrace {
public:
    RoundTrace(const std::string& path, int round) : round_(round) {
        if (!path.empty()) file_.open(path, std::ios::app);
    }
    void Emit(double clock, nlohmann::json j) {
        if (!file_) return;
        j["t"] = std::round(clock * 1000.0) / 1000.0;
        j["round"] = round_;
        file_ << j.dump() << '\n';
    }
    void Flush() {
        if (file_) file_.flush();
    }

private:
    std::ofstream file_;
    int round_;
};
}  // namespace

int PlayRound(const RoundOptions& o, std::ostream& err) {
    host::Storage::SetDataFolder(o.dataDir);
    const std::string infoPath = o.dataDir + "/" + std::string(kGameInfoFileName);
    const std::string savePath = o.dataDir + "/" + std::string(kSaveGameFileName);
    double clock = o.clock;
    RoundTrace trace(o.traceFile, o.round);
    RoundStatus status;
    const bool restarted = ReadStatus(o.dataDir, status);
    CheckLimits limits;
    limits.frameBudgetMs = o.frameBudgetMs;
    MonkeyChecks checks(limits);
    if (restarted) checks.CheckRestart(clock, status, o.dataDir);
    // The counters are the round's own; the parent adds them up.
    status.round = o.round;
    status.chapters = status.uses = status.saves = 0;
    status.killed = false;
    status.worstFrameMs = 0;
    status.gameInfo = checks.Look(clock, infoPath, true);
    status.saveGame = checks.Look(clock, savePath, false);
    trace.Emit(clock, {{"ev", "start"}, {"saveGame", status.saveGame.present}});

    MonkeyHand hand(Mix(o.seed, o.round), [&](const char* kind, const std::string& detail) {
        nlohmann::json j = {{"ev", "act"}, {"kind", kind}};
        if (!detail.empty()) j["on"] = detail;
        trace.Emit(clock, j);
    });
    // Mostly short rounds, so that there are many restarts; now and then a long one, so
    // that a chapter is visited many times in one process.
    const double span = hand.Uniform() < 0.75 ? hand.Uniform(20, 240) : hand.Uniform(240, 900);
    const double end = std::min(o.until, clock + span);

    auto finish = [&](int code) {
        status.clock = clock;
        status.failure = checks.failure();
        status.failureAt = checks.failureAt();
        if (checks.failed()) trace.Emit(clock, {{"ev", "fail"}, {"what", checks.failure()}});
        WriteStatus(o.dataDir, status);
        trace.Flush();
        return checks.failed() ? kRoundFailed : code;
    };

    int logSink = host::Log::AddSink([&](host::LogLevel level, std::string_view text) {
        if (level == host::LogLevel::Message) return;
        const bool error = level == host::LogLevel::Error;
        trace.Emit(clock, {{"ev", error ? "error" : "warning"}, {"text", std::string(text)}});
        if (error) checks.OnErrorLine(clock, std::string(text));
    });
    // After every save both files must decode; the status follows what is on disk.
    host::File::SetWriteObserver([&](const std::string& path) {
        if (path != infoPath && path != savePath) return;
        if (path == savePath) ++status.saves;
#ifdef DUNMOOR_TEST_FAULTS
        if (path == savePath && o.crashOnSaveFault) std::abort();
#endif
        trace.Emit(clock, {{"ev", "save"}, {"file", NameOf(path)}});
        status.gameInfo = checks.Look(clock, infoPath, true);
        status.saveGame = checks.Look(clock, savePath, false);
    });
    host::File::SetDeleteObserver([&](const std::string& path) {
        if (path == infoPath) status.gameInfo = {};
        if (path == savePath) status.saveGame = {};
        if (path == infoPath || path == savePath)
            trace.Emit(clock, {{"ev", "delete"}, {"file", NameOf(path)}});
    });
    // The player quits the game (the phone dies) right in the middle of a save.
    host::File::SetMidWriteHook([&](const std::string& path) {
        if (path != infoPath && path != savePath) return;
        if (hand.Uniform() >= kPowerCutChance) return;
        status.killed = true;
        trace.Emit(clock, {{"ev", "power cut"}, {"file", NameOf(path)}});
        finish(kRoundPowerCut);
        std::_Exit(kRoundPowerCut);
    });
#ifdef DUNMOOR_TEST_FAULTS
    host::File::SetWriteInPlaceFault(o.tornSaveFault);
#endif
    struct Cleanup {
        int sink;
        ~Cleanup() {
            host::Log::RemoveSink(sink);
            host::File::SetWriteObserver(nullptr);
            host::File::SetDeleteObserver(nullptr);
            host::File::SetMidWriteHook(nullptr);
        }
    } cleanup{logSink};

    // Each seed plays one build: mostly the phone's, now and then the desktop's (with its
    // Quit button) or the web's.
    static constexpr std::array kPlatforms = {std::pair{host::RuntimePlatform::Phone, "phone"},
                                              std::pair{host::RuntimePlatform::Phone, "phone"},
                                              std::pair{host::RuntimePlatform::Desktop, "desktop"},
                                              std::pair{host::RuntimePlatform::Web, "web"}};
    const auto& platform = kPlatforms[Mix(o.seed, -1) % kPlatforms.size()];
    host::Application::SetPlatform(platform.first);
    trace.Emit(clock, {{"ev", "platform"}, {"name", platform.second}});

    host::Engine engine;
    host::Random::InitState(static_cast<uint32_t>(Mix(o.seed, o.round) >> 32));
    std::string error;
    if (!host::scenefile::InstallBuild(engine, o.contentDir, error)) {
        err << "dunmoor monkey: " << error << "\n";
        return 2;
    }
    int settling = -1;  // a chapter that has loaded and not yet reached its normal state
    auto onScene = engine.activeSceneChanged.Connect([&](host::Scene, host::Scene s) {
        trace.Emit(clock, {{"ev", "scene"}, {"name", s.name}});
        if (s.buildIndex > 2) {
            ++status.chapters;
            settling = s.buildIndex;
        }
    });
    auto onState = GameHandler::stateEntered.Connect([&](TheStates s) {
        trace.Emit(clock, {{"ev", "state"}, {"state", static_cast<int>(s)}});
        if (s == TheStates::Normal && settling >= 0)
            checks.ChapterSettled(clock, settling, host::AssetCache::Get().size());
        if (s == TheStates::Normal) settling = -1;
    });
    auto onUse = Interaction::interacted.Connect(
        [&](const Interaction& ia, InteractOutcome outcome, const char*) {
            if (outcome != InteractOutcome::Used) return;
            ++status.uses;
            trace.Emit(clock, {{"ev", "use"}, {"on", ia.gameObject()->name()}});
        });

    auto onAdvert = AdsManager::flowStep.Connect([&](const char* step) {
        nlohmann::json j = {{"ev", "advert"}, {"step", step}};
        if (std::string_view(step) == "video") j["ends"] = hand.ChooseVideoEnd();
        trace.Emit(clock, j);
    });
    host::Ref<AdsManager> adsManager;  // on the game master, which lives for the run
    engine.RequestLoad(0);
    while (clock < end && !checks.failed()) {
        const int scene = engine.activeScene().buildIndex;
        hand.BeforeFrame(clock, scene, kFrameTime);
        const auto t0 = std::chrono::steady_clock::now();
        engine.Step(kFrameTime);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        clock += kFrameTime;
        status.worstFrameMs = std::max(status.worstFrameMs, ms);
        if (engine.hasFatalError()) checks.Fail(clock, "fatal: " + engine.fatalError());
        const int now = engine.activeScene().buildIndex;
        if (!adsManager) adsManager = host::FindObjectOfType<AdsManager>();
        // An advert that holds the game while there is no network waits for the network,
        // as it should; only a hold with the network there can be stuck. The player's own
        // pause (the pause overlay) is his to end.
        const AdsManager* ads = adsManager.get();
        const bool online =
            host::Application::internetReachability() != host::NetworkReachability::NotReachable;
        MonkeyChecks::Frame frame;
        frame.clock = clock;
        frame.playedDt = kFrameTime;
        frame.gameDt = kFrameTime * host::Time::timeScale();
        frame.wallMs = ms;
        frame.scene = now;
        frame.interacting = now > 2 && Game::state == TheStates::Interaction;
        frame.heldByAdvert = online && ads && ads->isPausingGame();
        checks.AfterFrame(frame);
        if (host::Application::quitRequested()) break;
    }
    engine.activeSceneChanged.Disconnect(onScene);
    GameHandler::stateEntered.Disconnect(onState);
    Interaction::interacted.Disconnect(onUse);
    AdsManager::flowStep.Disconnect(onAdvert);
    // Quitting stores the preferences, as the game does.
    if (auto s = host::PlayerPrefs::Save(); !s) checks.Fail(clock, "preferences: " + s.ToString());
    trace.Emit(clock, {{"ev", "quit"}});
    return finish(kRoundDone);
}

}  // namespace monkey

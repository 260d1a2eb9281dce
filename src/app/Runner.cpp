/*
 * Turns the words of the command line into run options and plays one run of the game from them, in
 * a window or headless. A run first sets up storage, the trace, the log and file observers, the
 * engine, the installed build and the scripted input, in that order, because later steps report
 * through or build on earlier ones. A watcher then subscribes to the game's events before the
 * first scene is asked for, and is also polled after a frame has been stepped. Both play loops
 * share that pattern: step the engine, stop on a fatal error, let the watcher compare, then test
 * for the end. The game's state is read through static members such as Game::handler and
 * Game::player, so observers must be disconnected before another run starts in the same process.
 */
#include "app/Runner.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "ads/AdsManager.h"
#include "app/Trace.h"
#include "atmosphere/DarkScript.h"
#include "enemy/Voziruv.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameMasterScript.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioService.h"
#include "host/audio/AudioSource.h"
#include "host/backend/headless/InputTimeline.h"
#include "host/core/GameObject.h"
#include "interaction/Interaction.h"
#include "player/PlayerHealth.h"
#ifdef DUNMOOR_HAVE_DESKTOP
#include "app/WindowModule.h"
#endif
#include "host/core/Engine.h"
#include "host/core/Log.h"
#include "host/core/Text.h"
#include "host/core/Time.h"
#include "host/scenefile/SceneFiles.h"
#include "host/services/Advertisement.h"
#include "host/services/Analytics.h"
#include "host/services/Application.h"
#include "host/services/Random.h"
#include "host/storage/File.h"
#include "host/storage/PlayerPrefs.h"
#include "host/storage/Storage.h"

namespace {

// A finite decimal number, the whole text of `s` ("inf", "nan" and hex are refused).
bool ParseNumber(const char* s, double& out) {
    // Refusing any n also covers "infinity". An empty text stops here too, and `out` is then left
    // untouched.
    if (!*s || std::strpbrk(s, "xXnN")) return false;  // hex, inf, nan
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // make a good number fail.
    errno = 0;
    out = std::strtod(s, &end);
    // The whole text must be used up: "12abc" stops at the a and is refused, and "abc" leaves end
    // at s. "1e999" overflows and is refused through ERANGE.
    return end && *end == '\0' && end != s && errno != ERANGE && std::isfinite(out);
}

// The longest run the command line may ask for: 30 days of game time.
constexpr double kMaxSeconds = 30.0 * 24 * 3600;
// RunGame divides the run's seconds by the frame time, so the shortest frame must stay above zero.
constexpr double kMinFrameTime = 1e-4;

// The names go into the trace and the window's status rows, so renaming one changes what readers
// of the trace see.
const char* StateName(TheStates s) {
    switch (s) {
        case TheStates::None: return "None";
        case TheStates::Start: return "Start";
        case TheStates::Normal: return "Normal";
        case TheStates::Interaction: return "Interaction";
        case TheStates::End: return "End";
        case TheStates::GameOver: return "GameOver";
    }
    // Reached when the value matches no case, for example a number cast to the enum.
    return "?";
}

// The environment variable wins over the folder set at build time, even when it is set but empty.
// Without either, the folder is relative to the working directory.
std::string DefaultContentDir() {
    if (const char* env = std::getenv("DUNMOOR_CONTENT")) return env;
#ifdef DUNMOOR_CONTENT_DIR
    return DUNMOOR_CONTENT_DIR;
#else
    return "content";
#endif
}

}  // namespace

// Options are stored as they are met, so a repeated option keeps its last value, and after a false
// return `o` may be partly filled and should not be used to start a run.
bool ParseRunOptions(int argc, char** argv, RunOptions& o, std::string& error) {
    // Set before the loop so that --content can replace it.
    o.contentDir = DefaultContentDir();
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        // Fetches the word after the current option and moves i onto it, so the loop does not read
        // it as an option itself. The word is taken whatever it looks like, which lets "--seconds
        // -5" reach the number check and its own message.
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = "option " + a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        double d = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            o.scene = v;
        } else if (a == "--seconds" || a == "--frames" || a == "--frame-time" || a == "--seed") {
            if (!value(v)) return false;
            // Shared by the four numeric options of this branch. Zero passes here; --frame-time
            // refuses it further down with its own range.
            if (!ParseNumber(v, d) || d < 0) {
                error = "option " + a + " needs a non-negative number, not " + host::text::Quote(v);
                return false;
            }
            const bool whole = d == std::floor(d);
            if (a == "--seconds") {
                if (d > kMaxSeconds) {
                    error = "--seconds must be at most 2592000 (30 days)";
                    return false;
                }
                o.seconds = d;
            } else if (a == "--frames") {
                // The upper limit fits in an int, so the cast below cannot overflow.
                if (!whole || d > 1e9) {
                    error = "--frames needs a whole number from 0 to 1000000000";
                    return false;
                }
                o.frames = static_cast<int>(d);
            } else if (a == "--seed") {
                // The limit is the largest uint32_t, and a double holds every whole number up to
                // it exactly, so the cast loses nothing.
                if (!whole || d > 4294967295.0) {
                    error = "--seed needs a whole number from 0 to 4294967295";
                    return false;
                }
                o.seed = static_cast<uint32_t>(d);
            } else if (!(d >= kMinFrameTime && d <= 1)) {
                // The other three names were handled above, so this can only be --frame-time.
                error = "--frame-time must be from 0.0001 to 1 second";
                return false;
            } else {
                o.frameTime = d;
            }
        } else if (a == "--platform") {
            if (!value(v)) return false;
            o.platform = v;
            if (o.platform != "desktop" && o.platform != "phone" && o.platform != "web") {
                error = "--platform is desktop, phone or web, not " + host::text::Quote(v);
                return false;
            }
        } else if (a == "--network") {
            if (!value(v)) return false;
            std::string n = v;
            if (n == "none")
                o.network = host::NetworkReachability::NotReachable;
            else if (n == "carrier")
                o.network = host::NetworkReachability::ReachableViaCarrierDataNetwork;
            else if (n == "wifi")
                o.network = host::NetworkReachability::ReachableViaLocalAreaNetwork;
            else {
                error = "--network takes none, carrier or wifi, not '" + n + "'";
                return false;
            }
        } else if (a == "--ads-ready") {
            if (!value(v)) return false;
            std::string b = v;
            if (b != "true" && b != "false") {
                error = "--ads-ready takes true or false, not '" + b + "'";
                return false;
            }
            o.ads.ready = b == "true";
        } else if (a == "--ads-result") {
            if (!value(v)) return false;
            // The result stays empty when the name is unknown, which is what the next test looks
            // for.
            o.ads.result = host::SimulatedAdvertising::ResultFromName(v);
            if (!o.ads.result) {
                error =
                    std::string("--ads-result takes Failed, Skipped or Finished, not '") + v + "'";
                return false;
            }
        } else if (a == "--ads-delay") {
            if (!value(v)) return false;
            if (!ParseNumber(v, d) || d < 0 || d > 3600) {
                error = std::string("--ads-delay needs a number of seconds from 0 to 3600, not ") +
                        host::text::Quote(v);
                return false;
            }
            o.ads.delay = static_cast<float>(d);
        } else if (a == "--trace-sample") {
            if (!value(v)) return false;
            // The smallest step is 1. Sampling is turned off by leaving the option out, since the
            // default of 0 means none.
            if (!ParseNumber(v, d) || d < 1 || d > 1e6 || d != std::floor(d)) {
                error = "--trace-sample needs a whole number of frames from 1 to 1000000, not " +
                        host::text::Quote(v);
                return false;
            }
            o.traceSample = static_cast<int>(d);
        } else if (a == "--headless-input") {
            if (!value(v)) return false;
            o.headlessInputFile = v;
        } else if (a == "--record-audio") {
            if (!value(v)) return false;
            o.recordAudioFile = v;
        } else if (a == "--hrtf") {
            if (!value(v)) return false;
            o.hrtf = v;
            // Kept as text here; OpenWindow turns it into the backend's mode.
            if (o.hrtf != "auto" && o.hrtf != "on" && o.hrtf != "off") {
                error = "--hrtf takes auto, on or off, not '" + o.hrtf + "'";
                return false;
            }
        } else if (a == "--input" || a == "--data-dir" || a == "--trace" || a == "--content") {
            // The four options differ only in the string they fill, so the value is fetched once
            // and the conditional below picks the member to assign to.
            if (!value(v)) return false;
            (a == "--input"      ? o.inputFile
             : a == "--data-dir" ? o.dataDir
             : a == "--trace"    ? o.traceFile
                                 : o.contentDir) = v;
        } else {
            error = "unknown option " + host::text::Quote(a) + " (see dunmoor --help)";
            return false;
        }
    }
    // Tested after the loop so that the order of the two options does not matter. The optionals
    // are tested for being given, not for their value, so "--seconds 0 --frames 5" is refused as
    // well.
    if (o.seconds && o.frames) {
        error = "give --seconds or --frames, not both";
        return false;
    }
    return true;
}

namespace {

const char* OutcomeName(InteractOutcome o) {
    switch (o) {
        case InteractOutcome::Used: return "used";
        case InteractOutcome::Failed: return "failed";
        case InteractOutcome::Refused: return "refused";
        case InteractOutcome::Remote: return "remote";
        case InteractOutcome::Reset: return "reset";
    }
    return "?";
}

const char* KindName(InteractionType t) {
    switch (t) {
        case InteractionType::None: return "None";
        case InteractionType::Drawing: return "Drawing";
        case InteractionType::Mechanic: return "Mechanic";
        case InteractionType::MechanicalActivation: return "MechanicalActivation";
        case InteractionType::Animation: return "Animation";
        case InteractionType::Obstacles: return "Obstacles";
    }
    return "?";
}

/// The object's path of names from its scene root ("Player/NeckX/Cam").
std::string PathOf(const host::Transform* t) {
    // Climbs from the object to its root and puts each parent's name in front: "Cam", then
    // "NeckX/Cam", then "Player/NeckX/Cam". A null transform gives an empty path.
    std::string path;
    for (; t; t = t->parent())
        path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
    return path;
}

/// Follows the game from outside: scenes, states, story, saves, log lines, what the
/// player hears and sees switched, his life, the uses, the enemy's jumps, and samples
/// of where he is.
class Watcher {
public:
    // The handlers capture this watcher and keep references to the trace and the engine, so both
    // must outlive it. Each Connect returns an id that the destructor needs; a new subscription
    // needs a matching Disconnect there.
    Watcher(Trace& trace, host::Engine& engine, int sampleEvery)
        : trace_(trace), engine_(engine), sampleEvery_(sampleEvery) {
        // Nothing is built for an event that nobody reads (a quiet run without a trace).
        connection_ = GameHandler::stateEntered.Connect([this](TheStates s) {
            if (trace_.active()) trace_.GameState(StateName(s));
        });
        // Passes a plain bool on, so there is no text to build and no need to test for an active
        // trace first.
        darkConnection_ =
            DarkScript::darknessChanged.Connect([this](bool on) { trace_.Darkness(on); });
        sceneConnection_ = engine.activeSceneChanged.Connect([this](host::Scene, host::Scene s) {
            trace_.SceneLoaded(s.name, s.buildIndex);
            // Forgets what was seen in the old scene. Otherwise the enemy's place in the new scene
            // would be compared with his last place in the old one and could be reported as a
            // jump.
            story_.reset();
            life_.reset();
            enemyAt_.reset();
        });
        soundConnection_ = host::AudioSource::played.Connect(
            [this](const host::AudioSource& src, const host::AudioClip& clip, bool oneShot) {
                if (!trace_.active()) return;
                // An object may carry several audio sources with the same path, so the position of
                // this one in the list tells them apart in the trace.
                const auto sources = src.gameObject()->GetComponents<host::AudioSource>();
                int index = 0;
                for (size_t i = 0; i < sources.size(); ++i)
                    if (sources[i] == &src) index = static_cast<int>(i);
                trace_.Sound(clip.name(), PathOf(src.transform()), index, oneShot);
            });
        activeConnection_ =
            host::GameObject::activeSwitched.Connect([this](const host::GameObject& go, bool on) {
                // Scene loading builds objects in their saved state; that is no switch.
                if (!engine_.batching() && trace_.active())
                    trace_.Active(PathOf(go.transform()), on);
            });
        interactConnection_ = Interaction::interacted.Connect(
            [this](const Interaction& ia, InteractOutcome o, const char* why) {
                if (!trace_.active()) return;
                trace_.Interact(PathOf(ia.transform()), KindName(ia.interactType), OutcomeName(o),
                                why);
            });
        advertConnection_ =
            AdsManager::flowStep.Connect([this](const char* step) { trace_.Advert(step); });
    }
    ~Watcher() {
        // Most of these events are static and outlast the watcher, so a handler left connected
        // would be called on a destroyed object in a later run.
        GameHandler::stateEntered.Disconnect(connection_);
        engine_.activeSceneChanged.Disconnect(sceneConnection_);
        DarkScript::darknessChanged.Disconnect(darkConnection_);
        host::AudioSource::played.Disconnect(soundConnection_);
        host::GameObject::activeSwitched.Disconnect(activeConnection_);
        Interaction::interacted.Disconnect(interactConnection_);
        AdsManager::flowStep.Disconnect(advertConnection_);
    }

    // Finds changes by comparing with remembered values. It must be called after engine.Step, so
    // that it sees the finished frame.
    void AfterFrame() {
        if (GameHandler* h = Game::handler) {
            int value = static_cast<int>(h->storyState);
            // An empty story_ counts as a change, so the first frame with a handler after a scene
            // change reports the current state.
            if (!story_ || *story_ != value) {
                story_ = value;
                // A value without a name is written as its number.
                auto name = StoryStatesName(h->storyState);
                if (trace_.active())
                    trace_.StoryState(name ? std::string(*name) : std::to_string(value), value);
            }
        }
        host::Transform* player = Game::player;
        // The first reading after a scene change is only stored. Later ones are compared with the
        // last reported life, not with the previous frame, so a slow loss adds up: from 100, a
        // fall to 99.5 and 99 is silent, and 98.9 is reported.
        if (auto* health = player ? player->GetComponent<PlayerHealth>() : nullptr) {
            if (!life_)
                life_ = health->life;
            else if (std::abs(health->life - *life_) > 1) {
                life_ = health->life;
                trace_.Life(health->life);
            }
        }
        // The enemy never walks: a move of more than a unit in one frame is a jump.
        if (host::Transform* enemy = Game::voziruv) {
            const host::Vector3 at = enemy->position();
            if (enemyAt_ && host::Vector3::Distance(*enemyAt_, at) > 1.0f)
                trace_.Teleport(at.x, at.y, at.z);
            // Stored every frame, unlike the life above, so the distance is that of a single frame
            // and small shifts do not add up to a jump.
            enemyAt_ = at;
        }
        // The test for a positive step comes first because the remainder by zero is undefined.
        // With a step of 30, samples fall on frame counts 30, 60, 90 and so on.
        if (sampleEvery_ > 0 && host::Time::frameCount() % sampleEvery_ == 0) Sample(player);
    }

private:
    void Sample(host::Transform* player) {
        if (!player) return;
        const host::Vector3 p = player->position();
        host::Transform* cam = player;
        // Goes down four levels, taking the first child each time, to reach the object whose
        // direction is the view. If the chain is shorter, cam ends as null and the player's own
        // forward is used, so the order and depth of the player's children matter here.
        for (int i = 0; i < 4 && cam; ++i) cam = cam->childCount() ? cam->GetChild(0) : nullptr;
        const host::Vector3 v = (cam ? cam : player)->forward();
        const float pos[3] = {p.x, p.y, p.z}, view[3] = {v.x, v.y, v.z};
        host::Transform* enemy = Game::voziruv;
        // A null last argument means that there is no enemy in this sample.
        if (!enemy) return trace_.Sample(pos, view, nullptr);
        const host::Vector3 e = enemy->position();
        const float at[3] = {e.x, e.y, e.z};
        trace_.Sample(pos, view, at);
    }

    Trace& trace_;
    host::Engine& engine_;
    int sampleEvery_ = 0;
    // Connection ids, used by the destructor alone.
    int connection_ = 0, sceneConnection_ = 0, soundConnection_ = 0, activeConnection_ = 0,
        interactConnection_ = 0, advertConnection_ = 0, darkConnection_ = 0;
    // Last values seen in the current scene; empty means nothing has been seen since the scene
    // changed.
    std::optional<int> story_;
    std::optional<float> life_;
    std::optional<host::Vector3> enemyAt_;
};

/// The desktop window a run plays in (an empty shell when the backend is not built).
struct WindowRun {
#ifdef DUNMOOR_HAVE_DESKTOP
    std::unique_ptr<host::desktop::Window> session;
#endif
};

/// Opens the game window when the run may have one; null (with the reason told
/// once on `err`) when it stays headless.
std::unique_ptr<WindowRun> OpenWindow(const RunOptions& o, host::Engine& engine,
                                      std::ostream& err) {
    // Staying headless by choice is silent. The message on `err` is for a run that wanted a window
    // and could not have one.
    if (o.headless || !o.allowWindow) return nullptr;
#ifdef DUNMOOR_HAVE_DESKTOP
    std::string why;
    host::desktop::WindowOptions options;
    // Any text other than "on" or "off" gives Auto, which matters for options filled in without
    // ParseRunOptions.
    options.hrtf = o.hrtf == "on"    ? host::desktop::HrtfMode::On
                   : o.hrtf == "off" ? host::desktop::HrtfMode::Off
                                     : host::desktop::HrtfMode::Auto;
    if (auto window = OpenDesktopWindow(engine, options, why)) {
        auto w = std::make_unique<WindowRun>();
        w->session = std::move(window);
        return w;
    }
    err << "dunmoor: running headless: " << why << "\n";
#else
    (void)engine;
    err << "dunmoor: running headless: " << DUNMOOR_DESKTOP_MISSING << "\n";
#endif
    return nullptr;
}

#ifdef DUNMOOR_HAVE_DESKTOP
/// Plays in the window in real time until it is closed, the game quits, or the
/// --seconds / --frames given run out. Returns the exit status, or -1 to go on.
int PlayInWindow(const RunOptions& o, WindowRun& w, host::Engine& engine, Watcher& watcher,
                 std::ostream& err) {
    // The callback captures nothing and reads Game::state whenever it is called, so the row
    // follows the game.
    w.session->SetStatus([](std::vector<std::pair<std::string, std::string>>& rows) {
        rows.emplace_back("state", StateName(Game::state));
    });
    double elapsed = 0;
    long frame = 0;
    while (w.session->PumpEvents()) {
        // The step is the window's measured frame time, so o.frameTime plays no part in this loop,
        // and the driver's BeforeStep and AfterStep are not called.
        const double dt = w.session->FrameTime();
        engine.Step(dt);
        // Tested before the watcher and Present, so a failed frame is neither examined nor shown.
        if (engine.hasFatalError()) {
            err << "dunmoor: " << engine.fatalError() << "\n";
            return 2;
        }
        watcher.AfterFrame();
        w.session->Present();
        elapsed += dt;
        ++frame;
        if (host::Application::quitRequested()) break;
        // The limits are tested after the step, so at least one frame is played even with --frames
        // 0. Without a limit the loop runs until the window closes or the game quits.
        if ((o.frames && frame >= *o.frames) || (o.seconds && elapsed >= *o.seconds)) break;
    }
    // A normal end is not an exit status: the caller still has to store the preferences and close
    // the trace.
    return -1;
}
#endif

}  // namespace

void StartAt(host::Engine& engine, int start, double frameTime) {
    if (start > 0) {
        // The menu needs a full Step before the next request, since its objects must exist when
        // the chapter loads.
        engine.RequestLoad(0);
        engine.Step(frameTime);
        // Clearing the flag keeps a chapter started from the command line from being treated as a
        // Continue.
        if (GameMasterScript* master = GameMasterScript::control) master->canContinue = false;
    }
    // Left pending here; the load belongs to the caller's next Step.
    engine.RequestLoad(start);
}

int RunGame(const RunOptions& o, std::ostream& out, std::ostream& err) {
    // Comes first because the analytics path below is taken from Storage.
    if (!o.dataDir.empty()) host::Storage::SetDataFolder(o.dataDir);
    Trace trace;
    std::string error;
    // A quiet run passes no output stream, but a trace file is still written if one was named.
    if (!trace.Open(o.traceFile, o.quiet ? nullptr : &out, error)) {
        err << "dunmoor: " << error << "\n";
        return 2;
    }
    // Only a run that shows or traces its log lines listens to them: otherwise the game
    // skips building them.
    int logSink = trace.active()
                      ? host::Log::AddSink([&trace](host::LogLevel l, std::string_view text) {
                            trace.LogLine(host::LogLevelName(l), text);
                        })
                      : 0;
    // The observer holds references to locals of this call, so it must be removed before they go;
    // cleanup does that on every return.
    host::File::SetWriteObserver([&trace, &o](const std::string& path) {
        trace.FileWritten(path);
        if (o.driver) o.driver->FileWritten(path);
    });
    host::Storage::SetWarningSink([](std::string_view text) { host::Log::Warning(text); });
    // Declared after the trace and before the engine. Locals are destroyed in reverse order, so
    // the sinks still work while the engine shuts down and are gone before the trace is.
    struct Cleanup {
        int sink;
        ~Cleanup() {
            host::Log::RemoveSink(sink);
            host::File::SetWriteObserver(nullptr);
            host::Storage::SetWarningSink(nullptr);
        }
    } cleanup{logSink};

    host::Engine engine;
    // Seeded before the first scene loads, so that random draws made during loading follow the
    // seed too.
    host::Random::InitState(o.seed);
    host::Application::Reset();  // a run starts with no quit asked and its own platform
    host::Application::SetPlatform(o.platform == "phone" ? host::RuntimePlatform::Phone
                                   : o.platform == "web" ? host::RuntimePlatform::Web
                                                         : host::RuntimePlatform::Desktop);
    // The enemy's registry lives for a whole run: each run starts it afresh, so a run
    // in the same process as an earlier one plays the same (tests run several).
    Voziruv::ResetForNewRun();
    // A failure here is only reported and the run goes on, unlike a build that cannot be
    // installed, which ends it with status 2.
    if (!host::AnalyticsService::Get().SetLogFile(
            host::Storage::PersistentDataPath() + "/analytics.jsonl", error))
        err << "dunmoor: analytics events are not logged: " << error << "\n";
    if (!host::scenefile::InstallBuild(engine, o.contentDir, error)) {
        err << "dunmoor: " << error << "\n";
        return 2;
    }
    // The device and the advert network as the command line sets them; the timeline
    // may change both while the game runs.
    host::Application::SetInternetReachability(o.network);
    // There are settings to change only when the adverts are simulated; otherwise the pointer is
    // null and the options have no effect.
    if (host::SimulatedAdvertising* ads = host::Advertisement::simulation())
        o.ads.ApplyTo(ads->settings);
    // The timeline plays inside the frame, with the engine's own game time, so that
    // a paused game (time scale 0) holds its scripted input too.
    host::headless::InputTimeline& timeline =
        engine.GetService<host::headless::InputTimelinePlayer>().timeline;
    if (!o.inputFile.empty() && !timeline.Load(o.inputFile, error)) {
        err << "dunmoor: " << error << "\n";
        return 2;
    }
    int start = 0;
    if (!o.scene.empty()) {
        // An unknown name gives a negative index. With no name given, start stays 0.
        start = host::SceneManager::GetBuildIndexByName(o.scene);
        if (start < 0) {
            err << "dunmoor: scene " << host::text::Quote(o.scene) << " is not in the build list\n";
            return 2;
        }
    }
    std::unique_ptr<WindowRun> window = OpenWindow(o, engine, err);
    // The headless timeline is the second choice: it is loaded only when there is no window and no
    // --input file, so the two are never both loaded.
    if (!window && o.inputFile.empty() && !o.headlessInputFile.empty() &&
        !timeline.Load(o.headlessInputFile, error)) {
        err << "dunmoor: " << error << "\n";
        return 2;
    }
    // Names the timeline that was really loaded, and is empty when none was, for instance in a
    // window without --input. The default length below depends on this.
    const std::string& playedInput =
        window || !o.inputFile.empty() ? o.inputFile : o.headlessInputFile;

    // Without a length, a scripted run lasts until its last input plus two seconds.
    double seconds = o.seconds.value_or(playedInput.empty() ? 60.0 : timeline.duration() + 2.0);
    // A given frame count wins. Otherwise adding 0.5 rounds to the nearest frame, where a plain
    // cast would cut: 0.3 s at 0.1 s per frame divides to just under 3 and would give 2 frames
    // instead of 3. With neither a length nor input, 60 s at 1/60 s gives 3600 frames.
    long frames = o.frames ? *o.frames : static_cast<long>(seconds / o.frameTime + 0.5);
    // Created before StartAt, so its event handlers also hear the menu frame that StartAt may
    // step; AfterFrame is not called for that frame.
    Watcher watcher(trace, engine, o.traceSample);
    if (o.driver) o.driver->Started(trace);
    StartAt(engine, start, o.frameTime);
#ifdef DUNMOOR_HAVE_DESKTOP
    if (window) {
        // Only a failure gives a status of 0 or more and leaves here. The -1 of a normal end falls
        // through to the closing steps.
        if (int status = PlayInWindow(o, *window, engine, watcher, err); status >= 0) return status;
        frames = 0;  // the window has played the run
    }
#endif
    host::HeadlessAudioOutput* recorder = nullptr;
    if (!o.recordAudioFile.empty()) {
        // Null when the audio service has no headless output; the recording is then skipped.
        recorder = engine.GetService<host::AudioService>().headless();
        if (recorder) recorder->StartRecording(22050);
    }
    long frame = 0;
    // The driver feeds input before the step and judges the result after the watcher has traced
    // it. When the game asks to quit, the loop ends before AfterStep is called for that frame.
    for (; frame < frames; ++frame) {
        if (o.driver) o.driver->BeforeStep(o.frameTime);
        engine.Step(o.frameTime);
        if (engine.hasFatalError()) {
            err << "dunmoor: " << engine.fatalError() << "\n";
            return 2;
        }
        watcher.AfterFrame();
        if (host::Application::quitRequested()) break;
        if (o.driver && !o.driver->AfterStep()) break;
    }
    // A recording that cannot be written is reported but does not change the exit status.
    if (recorder && !recorder->WriteRecording(o.recordAudioFile, error))
        err << "dunmoor: the sound of the run is not recorded: " << error << "\n";
    // Stored preferences are written when the game ends, as on the platform.
    if (auto s = host::PlayerPrefs::Save(); !s)
        host::Log::Error("Could not store the preferences: " + s.ToString());
    // Comes last, so that anything logged by the steps above stands before the end of the trace.
    trace.End(host::Time::frameCount(), host::Time::timeAsDouble());
    return 0;
}

#pragma once
// Plays the game: loads the build, starts at a scene, steps frames (a fixed frame
// time when headless, as fast as the machine allows), feeds scripted input and
// reports what happens.
#include <iosfwd>
#include <optional>
#include <string>

#include "host/services/Application.h"
#include "host/services/SimulatedAdvertising.h"

class Trace;

/// Plays a headless run from outside, through the input a player has: called before
/// and after each frame (see app/Autoplay.h).
class RunDriver {
public:
    virtual ~RunDriver() = default;
    /// The run's trace is open and the build is installed.
    virtual void Started(Trace&) {}
    /// Feeds the input of the coming frame.
    virtual void BeforeStep(double frameTime) = 0;
    /// After the frame; false ends the run.
    virtual bool AfterStep() = 0;
    /// The game wrote a file (a save) during the frame.
    virtual void FileWritten(const std::string&) {}
};

struct RunOptions {
    bool headless = false;
    std::string scene;              ///< empty: build index 0
    std::optional<double> seconds;  ///< game seconds to run
    std::optional<int> frames;      ///< frames to run
    double frameTime = 1.0 / 60.0;
    uint32_t seed = 1;
    std::string inputFile;
    std::string dataDir;
    std::string traceFile;
    int traceSample = 0;  ///< a sample event every this many frames; 0: none
    std::string contentDir;
    bool quiet = false;  ///< no watcher lines on stdout
    /// Timeline played only when the run ends up headless (no window could be opened).
    std::string headlessInputFile;
    /// Headless runs: the mix of everything heard is written here as a stereo WAV file.
    std::string recordAudioFile;
    /// Window runs: "auto" (HRTF on headphones), "on" or "off".
    std::string hrtf = "auto";
    /// May open a window when not headless (the command line allows it; tests do not).
    bool allowWindow = false;
    /// The device's network at the start (--network none|carrier|wifi; wifi unless given).
    host::NetworkReachability network = host::NetworkReachability::ReachableViaLocalAreaNetwork;
    /// The simulated advert network (--ads-ready, --ads-result, --ads-delay), over its
    /// settings file and environment.
    host::AdvertisementChange ads;
    /// The platform the build plays as: "desktop" (default), "phone" or "web".
    std::string platform = "desktop";
    /// Drives a headless run instead of (or beside) a timeline; it may end it early.
    RunDriver* driver = nullptr;
};

/// Parses the arguments after "run"; false with `error` on a bad command line.
bool ParseRunOptions(int argc, char** argv, RunOptions& out, std::string& error);

namespace host {
class Engine;
}

/// Starts the game at build index `start`. A later scene than the main menu gets the
/// main menu for one frame first, so that its persistent objects (the game master with
/// the inventory and the advert manager) exist and set up the chapter as in play;
/// nothing saved is applied to a chapter started this way (it is not a Continue).
void StartAt(host::Engine& engine, int start, double frameTime);

/// Runs the game; the exit status of the process (0 on success, non-zero when a scene or
/// the build could not be loaded or the input timeline is broken).
int RunGame(const RunOptions& options, std::ostream& out, std::ostream& err);

#pragma once
// `dunmoor autoplay`: the bot plays the game headless from the menu to the end, then
// Continue from every save point it passed, each to the end again.
#include <iosfwd>
#include <string>

struct AutoplayOptions {
    std::string walkthrough;  ///< empty: walkthrough.json of the content folder
    std::string contentDir;
    std::string workDir;    ///< data folders of the runs; empty: a fresh temporary folder
    std::string traceFile;  ///< the new game's trace; continues get ".continue-N" added
    bool quiet = false;     ///< only the result line and failures
    bool continues = true;  ///< also Continue from every save point
    double limit = 3600;    ///< game seconds a run may take
    double frameTime = 1.0 / 60.0;
    uint32_t seed = 1;
    std::string platform = "desktop";  ///< the build it plays as: desktop, phone or web
};

/// What the runs played, for those who measure them.
struct AutoplayResult {
    double gameSeconds = 0;  ///< of all runs together
    int continues = 0;       ///< save points played again by Continue
};

/// Parses the arguments after "autoplay"; false with `error` on a bad command line.
bool ParseAutoplayOptions(int argc, char** argv, AutoplayOptions& out, std::string& error);

/// 0 when every run reached the end; 1 with the step that could not be done on `err`;
/// 2 when the game or the walkthrough could not be loaded.
int RunAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err,
                AutoplayResult* result = nullptr);

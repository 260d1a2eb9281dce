// dunmoor: plays the game (a window where there is a display, headless otherwise)
// and carries the tools for players and support.
#include <cstring>
#include <iostream>
#include <string>

#include "app/Autoplay.h"
#include "app/Runner.h"
#include "app/lint/Lint.h"
#include "app/monkey/Monkey.h"
#include "app/save_tool/SaveTool.h"

namespace {

// Adjacent literals join into one string, which main prints for help and after an unknown command.
// It is plain text with no tie to the parsers, so a changed option or default has to be edited
// here too: "default 2" for the monkey repeats Options::minutes in Monkey.cpp. The monkey's
// --round, --clock and --until are left out because a monkey run passes them to its own child
// processes.
const char* kUsage =
    "usage: dunmoor run [--headless] [--scene NAME] [--seconds S | --frames N]\n"
    "                   [--frame-time DT] [--seed N] [--input FILE] [--data-dir DIR]\n"
    "                   [--trace FILE] [--trace-sample N] [--content DIR] [--quiet]\n"
    "                   [--headless-input FILE] [--network none|carrier|wifi]\n"
    "                   [--ads-ready true|false] [--ads-result Failed|Skipped|Finished]\n"
    "                   [--ads-delay S] [--platform desktop|phone|web]\n"
    "                   [--record-audio FILE] [--hrtf auto|on|off]\n"
    "       dunmoor autoplay [--walkthrough FILE] [--content DIR] [--work-dir DIR]\n"
    "                        [--trace FILE] [--limit S] [--frame-time DT] [--seed N]\n"
    "                        [--platform desktop|phone|web] [--no-continue] [--quiet]\n"
    "       dunmoor monkey [--seed S | --seeds A-B] [--minutes M] [--data-dir DIR]\n"
    "                      [--trace FILE] [--jobs N] [--frame-budget MS] [--fault NAME]\n"
    "       dunmoor save show [--data-dir DIR | FILE]\n"
    "       dunmoor save check [--data-dir DIR | FILE]\n"
    "       dunmoor lint [--content DIR] [--quiet]\n"
    "       dunmoor --help | --version\n"
    "\n"
    "run      plays the game from the main menu (or --scene): in a window where there is a\n"
    "         display (in real time, until the window is closed), headless otherwise or with\n"
    "         --headless. Headless runs step a fixed frame time (default 1/60 s) as fast as\n"
    "         the machine allows. Both play the input timeline given with --input (see\n"
    "         docs/input-timeline.md); --headless-input gives one for headless runs only.\n"
    "         --trace writes one JSON object per line (see docs/trace.md); --trace-sample N\n"
    "         adds where the player and the enemy are every N frames.\n"
    "         --network and --ads-* set the device's network and the simulated advert\n"
    "         network at the start (see docs/adverts.md).\n"
    "         --platform says which build it plays as (the desktop's Quit button, the\n"
    "         studio's links).\n"
    "         --record-audio writes what a headless run sounds like as a stereo WAV file;\n"
    "         --hrtf sets binaural sound in a window (auto: on with headphones).\n"
    "autoplay plays the game headless from the menu to the end by the walkthrough\n"
    "         (content/walkthrough.json), then Continue from every save point it passed;\n"
    "         exit status 1 names the chapter and the step that could not be done\n"
    "         (see docs/making-a-chapter.md).\n"
    "monkey   plays the game headless with seeded random input for M minutes of played\n"
    "         time (default 2), restarting between rounds, and checks that it never crashes,\n"
    "         logs an error, sticks or loses a save (see docs/monkey.md); prints a table.\n"
    "save     shows or checks the two save files of the data folder.\n"
    "lint     checks the content: names, reachability, keys, puzzles, save pictures,\n"
    "         spawn points; prints each finding as 'file: path: message' and exits 1\n"
    "         when there is one (see docs/making-a-chapter.md).\n";

}  // namespace

// Picks the tool by the first word alone and returns that tool's result as the exit status.
// Failures found here give 2 for bad options or an unknown command, and 1 for no command at all.
int main(int argc, char** argv) {
    // The argc test has to come first: without a command argv[1] is null and strcmp must not see
    // it. strcmp returns 0 on a match, hence the negations.
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") ||
        !std::strcmp(argv[1], "help")) {
        std::cout << kUsage;
        // The same text serves two cases: a bare "dunmoor" is a usage mistake and exits 1, while
        // asking for help exits 0.
        return argc < 2 ? 1 : 0;
    }
    // Matched only as the first word; in "dunmoor run --version" the option goes to
    // ParseRunOptions instead.
    if (!std::strcmp(argv[1], "--version")) {
        std::cout << "dunmoor " << DUNMOOR_VERSION << "\n";
        return 0;
    }
    if (!std::strcmp(argv[1], "run")) {
        RunOptions options;
        std::string error;
        // The parser gets the words after the command: for "dunmoor run --seed 7" argc is 4, so it
        // sees two words starting at "--seed".
        if (!ParseRunOptions(argc - 2, argv + 2, options, error)) {
            std::cerr << "dunmoor: " << error << "\n";
            return 2;
        }
        // A window where there is a display and the desktop backend was built.
        options.allowWindow = true;
        return RunGame(options, std::cout, std::cerr);
    }
    // Same steps as run, but without setting a window flag, and with its own options type.
    if (!std::strcmp(argv[1], "autoplay")) {
        AutoplayOptions options;
        std::string error;
        if (!ParseAutoplayOptions(argc - 2, argv + 2, options, error)) {
            std::cerr << "dunmoor: " << error << "\n";
            return 2;
        }
        return RunAutoplay(options, std::cout, std::cerr);
    }
    // The remaining tools take their words unparsed and write their own messages to the two
    // streams, so no error prefix is added here.
    if (!std::strcmp(argv[1], "lint"))
        return lint::RunLint(argc - 2, argv + 2, std::cout, std::cerr);
    // A monkey run starts this binary again as "monkey --round ...", so SpawnRound depends on this
    // word and on the rest being passed through unchanged.
    if (!std::strcmp(argv[1], "monkey")) return RunMonkey(argc - 2, argv + 2, std::cout, std::cerr);
    if (!std::strcmp(argv[1], "save")) return RunSaveTool(argc - 2, argv + 2, std::cout, std::cerr);
    // The message and usage go to the error stream, so standard output stays empty for a caller
    // that reads it.
    std::cerr << "dunmoor: unknown command '" << argv[1] << "'\n" << kUsage;
    return 2;
}

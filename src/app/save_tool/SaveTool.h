#pragma once
// The save inspector behind `dunmoor save`:
//   dunmoor save show  [--data-dir DIR | FILE]   both save files (or FILE) as JSON
//   dunmoor save check [--data-dir DIR | FILE]   exit 0 when every present file decodes
// Without DIR or FILE the data folder is the one the game uses. A missing file is shown
// as absent, which is no error. Exit codes: 0 fine, 1 a file is damaged or unreadable,
// 2 bad command line.
#include <ostream>

/// `argv` holds the words after "dunmoor save": argv[0] is "show" or "check". A leading
/// "save" is skipped as well, so main's own argv (minus the program) also works.
int RunSaveTool(int argc, char** argv, std::ostream& out, std::ostream& err);

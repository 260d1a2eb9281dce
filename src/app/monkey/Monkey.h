#pragma once
// `dunmoor monkey`: plays the shipped game headless with seeded random input for a
// given played time, restarting the process between rounds with the same data folder,
// and checks the game's invariants all the while (see docs/monkey.md):
//   dunmoor monkey [--seed S | --seeds A-B] [--minutes M] [--data-dir DIR] [--trace FILE]
//                  [--jobs N] [--frame-budget MS] [--fault torn-save|crash-on-save]
// Exit status 0 when no check failed, 1 when one did (each failure is printed with the
// seed and the played time, and the command that replays it), 2 on a bad command line.
#include <iosfwd>

/// `argv` holds the words after "monkey".
int RunMonkey(int argc, char** argv, std::ostream& out, std::ostream& err);

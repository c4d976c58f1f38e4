// The program's command line: --help and --version, answered without opening a window.
#pragma once

#include <optional>

// Answers the command line before anything else starts: prints the help or the version on the
// standard output and answers 0 (1, with the reason on the error output, when it could not be
// written), or prints a one-line error on the error output and answers 2 for
// any other argument; answers nothing when there are no arguments (the game starts).
std::optional<int> HandleCommandLine(int argc, char** argv);

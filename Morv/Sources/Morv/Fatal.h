// The one way the program ends on an error it cannot go on from: one line, then exit status 1.
#pragma once

#include <string>

namespace Morv {

// Where the line goes. Start-up failures of the window system and of files are reported on
// standard output; a broken project or level file on standard error.
enum class FatalStream { Out, Err };

// Prints `line` and a newline on the stream, flushes both streams and ends the process with
// status 1 without running static destructors (the audio thread may still be mixing from
// objects they would destroy).
[[noreturn]] void fatal(FatalStream stream, const std::string& line);

}  // namespace Morv

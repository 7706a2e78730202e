// The framework's one diagnostic channel: "file:line: message" lines on standard output.
#pragma once

#include <string>

namespace quarn {

// Prints "<file name>:<line>: <message>" and flushes, so that traces interleave correctly with
// other output of the process. Only the file's base name is printed.
void trace(const char* file, int line, const std::string& message);

}  // namespace quarn

#define QUARN_TRACE(message) ::quarn::trace(__FILE__, __LINE__, (message))

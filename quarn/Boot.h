// Gives every framework class's static state its start values; the program runs it once before
// Main::main, and tests run it before each case so none leaks into the next.
#pragma once

namespace quarn {

void boot();

}  // namespace quarn

#include "Morv/Fatal.h"

#include <cstdio>
#include <cstdlib>

namespace Morv {

void fatal(FatalStream stream, const std::string& line) {
    // Whatever the program printed before comes first, whichever stream this line goes to.
    std::fflush(stdout);
    std::FILE* out = stream == FatalStream::Out ? stdout : stderr;
    std::fprintf(out, "%s\n", line.c_str());
    std::fflush(out);
    std::_Exit(1);
}

}  // namespace Morv

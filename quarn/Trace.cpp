#include "quarn/Trace.h"

#include <cstdio>
#include <cstring>

namespace quarn {

void trace(const char* file, int line, const std::string& message) {
    // __FILE__ may be an absolute build path; the base name is what a reader needs.
    const char* slash = std::strrchr(file, '/');
    const char* name = slash ? slash + 1 : file;
    std::printf("%s:%d: %s\n", name, line, message.c_str());
    std::fflush(stdout);
}

}  // namespace quarn

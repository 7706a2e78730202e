#pragma once

// The GL entry points beyond 1.1 (shaders, buffers, vertex arrays) are exported by the system's
// GL library, so they are called directly rather than looked up at run time.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <vector>

namespace Morv {

// Shaders and programs report failure alike: when the status query says no, the object's info
// log is printed after what failed ("GLSL compiler error"), and the program goes on. get and
// infoLog are the object kind's glGet*iv and glGet*InfoLog.
template <typename Get, typename InfoLog>
void printInfoLogIfFailed(GLuint object, GLenum status, Get get, InfoLog infoLog,
                          const char* what) {
    GLint ok = GL_FALSE;
    get(object, status, &ok);
    if (ok == GL_TRUE) return;
    GLint size = 0;
    get(object, GL_INFO_LOG_LENGTH, &size);
    std::vector<char> log(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    infoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    std::printf("%s: %s\n", what, log.data());
}

}  // namespace Morv

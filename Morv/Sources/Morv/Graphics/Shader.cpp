#include "Morv/Graphics/Shader.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Morv/Graphics/GL.h"

namespace Morv {

Shader::Shader(const char* src, int len) : source(src), length(len) {}

Shader::~Shader() {
    if (shader != 0) glDeleteShader(shader);
}

void Shader::compile(unsigned type) {
    if (shader != 0) return;
    // The blob's bytes carry no terminator.
    std::string text(source, static_cast<std::size_t>(length));
    const char* sources[] = {text.c_str()};
    shader = glCreateShader(type);
    glShaderSource(shader, 1, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint size = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &size);
        std::vector<char> log(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        std::printf("GLSL compiler error: %s\n", log.data());
    }
}

}  // namespace Morv

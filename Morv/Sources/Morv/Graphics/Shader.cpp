/*
 * Holds borrowed GLSL source and compiles it on the first call to compile, so several programs can
 * link the same Shader while it is compiled only once; the destructor deletes the GL shader only
 * if one was made.
 */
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
    printInfoLogIfFailed(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog,
                         "GLSL compiler error");
}

}  // namespace Morv

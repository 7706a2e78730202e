#include "Morv/Graphics/Program.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "Morv/Graphics/GL.h"

namespace Morv {

Program::Program() {
    program = glCreateProgram();
}

Program::~Program() {
    glDeleteProgram(program);
}

void Program::link(const VertexLayout& layout) {
    if (vertexShader != nullptr) vertexShader->compile(GL_VERTEX_SHADER);
    if (fragmentShader != nullptr) fragmentShader->compile(GL_FRAGMENT_SHADER);
    if (vertexShader != nullptr) glAttachShader(program, vertexShader->shader);
    if (fragmentShader != nullptr) glAttachShader(program, fragmentShader->shader);
    for (int i = 0; i < layout.count; ++i) {
        glBindAttribLocation(program, static_cast<GLuint>(i), layout.names[i]);
    }
    glLinkProgram(program);
    printInfoLogIfFailed(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog,
                         "GLSL linker error");
}

void Program::set() {
    glUseProgram(program);
    for (int i = 0; i < textureCount; ++i) glUniform1i(textureLocations[i], i);
}

int Program::getConstantLocation(const char* name) {
    return glGetUniformLocation(program, name);
}

int Program::findTexture(const char* name) {
    for (int i = 0; i < textureCount; ++i) {
        if (textureNames[i] == name) return i;
    }
    if (textureCount == maxTextures) {
        throw std::runtime_error("Too many samplers in one program (at most 16): " +
                                 std::string(name));
    }
    textureLocations[textureCount] = glGetUniformLocation(program, name);
    textureNames[textureCount] = name;
    return textureCount++;
}

}  // namespace Morv

/*
 * Wraps a GL program: link compiles the attached shaders, fixes the attribute locations and links;
 * set makes it the current program and gives each sampler its unit; and a small matrix cache lets
 * callers skip uniform uploads that would change nothing. Linking clears both the sampler and the
 * matrix bookkeeping, so the next set sends every sampler unit again.
 */
#include "Morv/Graphics/Program.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "Morv/Graphics/GL.h"

namespace Morv {

namespace {
Program* currentProgram = nullptr;
}  // namespace

Program::Program() {
    program = glCreateProgram();
}

Program::~Program() {
    if (currentProgram == this) currentProgram = nullptr;
    glDeleteProgram(program);
}

void Program::link(const VertexLayout& layout) {
    if (vertexShader != nullptr) vertexShader->compile(GL_VERTEX_SHADER);
    if (fragmentShader != nullptr) fragmentShader->compile(GL_FRAGMENT_SHADER);
    if (vertexShader != nullptr) glAttachShader(program, vertexShader->shader);
    if (fragmentShader != nullptr) glAttachShader(program, fragmentShader->shader);
    // Locations are bound before glLinkProgram because GL applies attribute bindings only when the
    // program links.
    for (int i = 0; i < layout.count; ++i) {
        glBindAttribLocation(program, static_cast<GLuint>(i), layout.names[i]);
    }
    glLinkProgram(program);
    // Linking resets every uniform.
    samplersSet = 0;
    for (int& location : matrixLocations) location = -1;
    printInfoLogIfFailed(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog,
                         "GLSL linker error");
}

void Program::set() {
    glUseProgram(program);
    currentProgram = this;
    // Only samplers added since the last set are sent, since findTexture may add one between two
    // calls to set.
    for (; samplersSet < textureCount; ++samplersSet)
        glUniform1i(textureLocations[samplersSet], samplersSet);
}

Program* Program::current() {
    return currentProgram;
}

bool Program::holdsMatrix(int location, const float* m) {
    // -1 marks a free slot, so a uniform that was not found is never cached.
    if (location < 0) return false;
    GLint used = 0;
    // Set by hand (tests, the scaling pass) the program in use may be another one.
    glGetIntegerv(GL_CURRENT_PROGRAM, &used);
    if (static_cast<GLuint>(used) != program) return false;
    int slot = 0;
    // Finds the slot that already holds location, or else the first free one (-1); when all four
    // slots hold other locations, slot 0 is overwritten. Example: the slots hold 3, 5, 7 and 9,
    // and location 11 arrives, so slot 0 becomes 11 and the call returns false.
    while (slot < cachedMatrices && matrixLocations[slot] != location &&
           matrixLocations[slot] != -1)
        ++slot;
    if (slot == cachedMatrices) slot = 0;
    if (matrixLocations[slot] == location &&
        std::memcmp(matrices[slot], m, sizeof matrices[slot]) == 0)
        return true;
    matrixLocations[slot] = location;
    std::memcpy(matrices[slot], m, sizeof matrices[slot]);
    return false;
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

#pragma once

#include <string>

#include "Morv/Graphics/Shader.h"
#include "Morv/Graphics/VertexLayout.h"

namespace Morv {

// A GL shader program with its table of samplers: a sampler's index in the table is the texture
// unit it reads.
class Program {
public:
    static constexpr int maxTextures = 16;

    Program();
    ~Program();

    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void setVertexShader(Shader* shader) { vertexShader = shader; }
    void setFragmentShader(Shader* shader) { fragmentShader = shader; }
    // Compiles both shaders, binds layout element i to attribute location i and links. Compile
    // and link failures print the GL log and leave the program unusable.
    void link(const VertexLayout& layout);
    // Uses the program and points every known sampler at its unit (once: the values stay).
    void set();
    // The program set last, or nullptr.
    static Program* current();
    // Whether the matrix uniform at location already holds m; if not, remembers m as what it
    // is about to hold. Batches set the same projection again and again, and a uniform's value
    // stays in its program.
    bool holdsMatrix(int location, const float* m);
    int getConstantLocation(const char* name);
    // The texture unit of a sampler uniform, adding it to the table on first use. A 17th sampler
    // is a std::runtime_error naming it.
    int findTexture(const char* name);

    unsigned getProgram() const { return program; }
    int getTextureCount() const { return textureCount; }

private:
    unsigned program = 0;
    Shader* vertexShader = nullptr;
    Shader* fragmentShader = nullptr;
    std::string textureNames[maxTextures];
    int textureLocations[maxTextures] = {};
    int textureCount = 0;
    int samplersSet = 0;
    static constexpr int cachedMatrices = 4;
    int matrixLocations[cachedMatrices] = {-1, -1, -1, -1};
    float matrices[cachedMatrices][16] = {};
};

}  // namespace Morv

#pragma once

namespace Morv {

// Shader source waiting to be compiled when a program links. The source is not copied: it must
// outlive the link (the loader keeps shader blobs for the whole run).
class Shader {
public:
    Shader(const char* source, int length);
    ~Shader();

    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Compiles once as a shader of GL type `type`; a failure prints the compiler log.
    void compile(unsigned type);

    unsigned shader = 0;
    const char* source;
    int length;
};

}  // namespace Morv

#pragma once

#include <stdexcept>

namespace Morv {

// The attributes of one vertex, in order: element i is vertex attribute i. Kinds 1 to 4 are that
// many floats. Names are borrowed and only read while a buffer or program is built from it.
struct VertexLayout {
    static constexpr int maxElements = 16;

    const char* names[maxElements] = {};
    int kinds[maxElements] = {};
    int count = 0;

    void add(const char* name, int kind) {
        if (count == maxElements)
            throw std::runtime_error("Vertex layout holds at most 16 elements");
        if (kind < 1 || kind > 4) throw std::runtime_error("Vertex element kind must be 1 to 4");
        names[count] = name;
        kinds[count] = kind;
        ++count;
    }

    // Byte offset of element i within a vertex.
    int offset(int i) const {
        int bytes = 0;
        for (int e = 0; e < i; ++e) bytes += kinds[e] * 4;
        return bytes;
    }

    int stride() const { return offset(count); }
};

}  // namespace Morv

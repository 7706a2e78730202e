// A graphics device for white-box painter tests: it keeps every buffer in host memory and
// records each draw call with the state it was made in, instead of touching GL.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "quarn/Blob.h"
#include "quarn/Boot.h"
#include "quarn/Loader.h"
#include "quarn/Sys.h"
#include "quarn/backend/Image.h"
#include "quarn/graphics/Graphics.h"

namespace painter_test {

using namespace quarn;
using namespace quarn::graphics;

// An image with a chosen picture and texture size and no GL texture behind it.
class FakeImage : public backend::Image {
public:
    // The picture size is kept as given; only the texture size reported by get_realWidth and
    // get_realHeight is rounded up.
    FakeImage(int width, int height) : w(width), h(height) {}
    int get_width() override { return w; }
    int get_height() override { return h; }
    int get_realWidth() override { return powerOfTwo(w); }
    int get_realHeight() override { return powerOfTwo(h); }
    // Each lock hands out a new zero-filled buffer of w*h bytes, one per pixel, and keeps it in
    // pixels so a test can read what was written; nothing from an earlier lock is carried over.
    std::shared_ptr<std::vector<std::uint8_t>> lock() override {
        pixels = std::make_shared<std::vector<std::uint8_t>>(static_cast<size_t>(w) * h);
        return pixels;
    }
    // Counting unlocks tells a test how many times the texture was written.
    void unlock() override { ++uploads; }

    // Rounds up to the next power of two, so 100 gives 128, 64 stays 64, and anything up to 1
    // gives 1.
    static int powerOfTwo(int n) {
        int p = 1;
        while (p < n) p *= 2;
        return p;
    }

    int w;
    int h;
    int uploads = 0;
    std::shared_ptr<std::vector<std::uint8_t>> pixels;
};

class HostVertexBuffer : public VertexBuffer {
public:
    // data holds strideBytes/4 doubles per vertex, one per float, so 4 vertices of 12 bytes each
    // give 12 doubles.
    HostVertexBuffer(int vertexCount, int strideBytes)
        : vertices(vertexCount),
          bytes(strideBytes),
          data(static_cast<size_t>(vertexCount) * strideBytes / 4, 0.0) {}
    int stride() override { return bytes; }
    int count() override { return vertices; }
    void unlock() override {}
    // The range arguments are ignored and the whole list is returned each time, so every write
    // lands in the one list that draws read.
    std::vector<double>& lock(int = 0, int = -1) override { return data; }

    int vertices;
    int bytes;
    std::vector<double> data;
};

class HostIndexBuffer : public IndexBuffer {
public:
    explicit HostIndexBuffer(int n) : data(static_cast<size_t>(n), 0) {}
    int count() override { return static_cast<int>(data.size()); }
    void set() override {}
    void unlock() override {}
    std::vector<int>& lock() override { return data; }

    std::vector<int> data;
};

class HostProgram : public Program {
public:
    // Every name gets the same unit and the same location, so a test cannot tell uniforms apart by
    // location.
    std::shared_ptr<TextureUnit> getTextureUnit(const std::string&) override { return unit; }
    std::shared_ptr<ConstantLocation> getConstantLocation(const std::string&) override {
        return location;
    }
    void link(std::shared_ptr<VertexStructure> s) override { structure = s; }
    void setFragmentShader(std::shared_ptr<FragmentShader>) override {}
    void setVertexShader(std::shared_ptr<VertexShader>) override {}

    std::shared_ptr<TextureUnit> unit = std::make_shared<TextureUnit>();
    std::shared_ptr<ConstantLocation> location = std::make_shared<ConstantLocation>();
    std::shared_ptr<VertexStructure> structure;
};

// One drawIndexedVertices call and the state it drew with.
struct Draw {
    // Raw pointers to whatever was bound at the draw; the device does not own them, and they stay
    // usable only while the painter keeps those objects alive.
    HostVertexBuffer* vertexBuffer;
    HostIndexBuffer* indexBuffer;
    Texture* texture;
    int indices;
    // The vertex buffer's host list at the time of the draw.
    std::vector<double> vertices;
    std::vector<double> matrix;
};

class RecordingGraphics : public Graphics {
public:
    // A vertex buffer must have been bound before a draw. Its list and the matrix are copied, so
    // later writes by the painter do not change draws already recorded.
    void drawIndexedVertices(int, int count) override {
        draws.push_back({vertexBuffer, indexBuffer, texture, count, vertexBuffer->data, matrix});
    }
    void setMatrix(std::shared_ptr<ConstantLocation>, std::span<const double> m) override {
        matrix.assign(m.begin(), m.end());
    }
    void setFloat3(std::shared_ptr<ConstantLocation>, double, double, double) override {}
    void setFloat2(std::shared_ptr<ConstantLocation>, double, double) override {}
    void setFloat(std::shared_ptr<ConstantLocation>, double) override {}
    void setInt(std::shared_ptr<ConstantLocation>, int) override {}
    void setProgram(std::shared_ptr<Program>) override {}
    std::shared_ptr<Program> createProgram() override { return std::make_shared<HostProgram>(); }
    std::shared_ptr<FragmentShader> createFragmentShader(std::shared_ptr<Blob>) override {
        return std::make_shared<FragmentShader>();
    }
    std::shared_ptr<VertexShader> createVertexShader(std::shared_ptr<Blob>) override {
        return std::make_shared<VertexShader>();
    }
    void setTextureWrap(std::shared_ptr<TextureUnit>, TextureWrap, TextureWrap) override {}
    // Like the real device, a null texture leaves the binding alone.
    void setTexture(std::shared_ptr<TextureUnit>, std::shared_ptr<Texture> t) override {
        if (t) texture = t.get();
    }
    std::shared_ptr<Texture> createTexture(int width, int height, TextureFormat) override {
        return std::make_shared<FakeImage>(width, height);
    }
    void setIndexBuffer(std::shared_ptr<IndexBuffer> b) override {
        // The cast gives null for an index buffer this device did not create; the same holds for
        // vertex buffers below.
        indexBuffer = dynamic_cast<HostIndexBuffer*>(b.get());
    }
    std::shared_ptr<IndexBuffer> createIndexBuffer(int indexCount) override {
        return std::make_shared<HostIndexBuffer>(indexCount);
    }
    void setVertexBuffer(std::shared_ptr<VertexBuffer> b) override {
        vertexBuffer = dynamic_cast<HostVertexBuffer*>(b.get());
    }
    std::shared_ptr<VertexBuffer> createVertexBuffer(
        int vertexCount, std::shared_ptr<VertexStructure> structure) override {
        // Each element counts as its data value plus one floats: elements with values 1 and 2 give
        // 2 + 3 = 5 floats, a stride of 20 bytes.
        int floats = 0;
        for (auto& e : structure->elements) floats += static_cast<int>(e->data) + 1;
        return std::make_shared<HostVertexBuffer>(vertexCount, floats * 4);
    }
    void clear(std::optional<Color> color, std::optional<double>, std::optional<int>) override {
        // Only the colour is kept, and it is empty when the clear asked for none; depth and
        // stencil are dropped.
        clears.push_back(color);
    }
    int refreshRate() override { return 60; }
    bool vsynced() override { return true; }

    std::vector<Draw> draws;
    std::vector<std::optional<Color>> clears;
    HostVertexBuffer* vertexBuffer = nullptr;
    HostIndexBuffer* indexBuffer = nullptr;
    Texture* texture = nullptr;
    std::vector<double> matrix;
};

// A test of the painters on a recording device, with a fresh framework and a loader holding
// stand-in sources for the six painter shaders (the recording device never compiles them).
class RecordingDeviceTest : public ::testing::Test {
protected:
    // The framework is booted first, and only then are the device and a new loader installed, so
    // the test runs with these two in place.
    void SetUp() override {
        quarn::boot();
        device = std::make_shared<RecordingGraphics>();
        Sys::graphics = device;
        Loader::the = std::make_shared<Loader>();
        for (const char* name :
             {"painter-image.vert", "painter-image.frag", "painter-colored.vert",
              "painter-colored.frag", "painter-text.vert", "painter-text.frag"}) {
            // Each source is the two bytes "//", enough for the painters to find their shaders by
            // name.
            Loader::the->shaders[name] =
                std::make_shared<Blob>(std::make_shared<Bytes>(Bytes{'/', '/'}));
        }
    }
    // Booting again after the body ends the test with a fresh framework, as it began.
    void TearDown() override { quarn::boot(); }

    std::shared_ptr<RecordingGraphics> device;
};

}  // namespace painter_test

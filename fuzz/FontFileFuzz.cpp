// Font files as the framework reads them: the length and atlas checks first, then, for a file
// they pass, the glyph table, the atlas copied into its texture and every glyph's quad.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quarn/Blob.h"
#include "quarn/FontStyle.h"
#include "quarn/Sys.h"
#include "quarn/Tovask.h"
#include "quarn/graphics/Graphics.h"

namespace {

using namespace quarn::graphics;

// An atlas in host memory of exactly the size asked for, so that a copy beyond it shows.
class HostTexture : public Texture {
public:
    // One byte per texel whatever the format; the product is taken in size_t, so a 512 by 256
    // atlas asks for 131072 bytes without int overflow.
    HostTexture(int width, int height) : bytes(static_cast<std::size_t>(width) * height) {}
    std::shared_ptr<std::vector<std::uint8_t>> lock() override {
        // Each lock makes a new zeroed buffer of exactly that size, and pixels keeps it alive
        // while the font writes into it; nothing reads it back.
        pixels = std::make_shared<std::vector<std::uint8_t>>(bytes);
        return pixels;
    }
    void unlock() override {}

private:
    std::size_t bytes;
    std::shared_ptr<std::vector<std::uint8_t>> pixels;
};

// Only textures are made while a font loads; nothing is drawn.
class HostGraphics : public Graphics {
public:
    void drawIndexedVertices(int, int) override {}
    void setMatrix(std::shared_ptr<ConstantLocation>, std::span<const double>) override {}
    void setFloat3(std::shared_ptr<ConstantLocation>, double, double, double) override {}
    void setFloat2(std::shared_ptr<ConstantLocation>, double, double) override {}
    void setFloat(std::shared_ptr<ConstantLocation>, double) override {}
    void setInt(std::shared_ptr<ConstantLocation>, int) override {}
    void setProgram(std::shared_ptr<Program>) override {}
    std::shared_ptr<Program> createProgram() override { return nullptr; }
    std::shared_ptr<FragmentShader> createFragmentShader(std::shared_ptr<quarn::Blob>) override {
        return nullptr;
    }
    std::shared_ptr<VertexShader> createVertexShader(std::shared_ptr<quarn::Blob>) override {
        return nullptr;
    }
    void setTextureWrap(std::shared_ptr<TextureUnit>, TextureWrap, TextureWrap) override {}
    void setTexture(std::shared_ptr<TextureUnit>, std::shared_ptr<Texture>) override {}
    // The format is ignored, so every atlas is sized by the one-byte rule above.
    std::shared_ptr<Texture> createTexture(int width, int height, TextureFormat) override {
        return std::make_shared<HostTexture>(width, height);
    }
    void setIndexBuffer(std::shared_ptr<IndexBuffer>) override {}
    std::shared_ptr<IndexBuffer> createIndexBuffer(int) override { return nullptr; }
    void setVertexBuffer(std::shared_ptr<VertexBuffer>) override {}
    std::shared_ptr<VertexBuffer> createVertexBuffer(int,
                                                     std::shared_ptr<VertexStructure>) override {
        return nullptr;
    }
    void clear(std::optional<quarn::Color>, std::optional<double>, std::optional<int>) override {}
    // Fixed answers, since no display exists during the fuzz run.
    int refreshRate() override { return 60; }
    bool vsynced() override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = std::make_shared<quarn::Bytes>(data, data + size);
    // Input that the checks refuse ends here, before any graphics are installed, so the
    // constructor below only ever sees files that passed.
    if (!quarn::Tovask::problem(bytes.get(), "fuzz34.tovask").empty()) return 0;
    // Installed globally before the font is built, because the font makes its atlas through it; it
    // is cleared again at the end so each input starts without one.
    quarn::Sys::graphics = std::make_shared<HostGraphics>();
    auto blob = std::make_shared<quarn::Blob>(bytes);
    quarn::Tovask font("fuzz", std::make_shared<quarn::FontStyle>(false, false, false), 34, blob,
                       "fuzz34.tovask");
    std::string all;
    // Every char value but 0, so each byte with a glyph slot goes through the width lookups.
    for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
    (void)font.stringWidth(all);
    (void)font.charsWidth(all, -5, 1000);
    quarn::AlignedQuad quad;
    // Runs from -1 to charCount itself, the two indices just outside the table along with each one
    // inside; the half-pixel pen position exercises fractional placement.
    for (int i = -1; i <= quarn::Tovask::charCount; ++i) (void)font.bakeQuad(i, 10.5, 20.5, quad);
    quarn::Sys::graphics = nullptr;
    return 0;
}

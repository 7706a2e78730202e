#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quarn/AlignedQuad.h"
#include "quarn/BakedChar.h"
#include "quarn/Font.h"
#include "quarn/FontStyle.h"

namespace quarn {

class Blob;
namespace graphics {
class Texture;
}

// A bitmap font baked into a ".tovask" blob: metrics of the 224 glyphs for codes 32..255 and
// an 8-bit coverage atlas, uploaded once as an L8 texture.
class Tovask : public Font {
public:
    // Glyphs cover codes firstChar .. firstChar + charCount - 1.
    static constexpr int32_t firstChar = 32;
    static constexpr int32_t charCount = 224;
    // Byte sizes of the file's parts: header, glyph table (with the atlas size), one record.
    static constexpr int32_t headerSize = 16;
    static constexpr int32_t recordSize = 20;
    static constexpr int32_t atlasOffset = headerSize + charCount * recordSize + 8;
    // What a font file may hold: an atlas side beyond any texture the game uploads, a metric
    // (in pixels) beyond any screen, is a damaged file.
    static constexpr int32_t maxAtlasSide = 4096;
    static constexpr float maxMetric = 16384.0f;

    double baseline = 0;
    int32_t height = 0;
    int32_t width = 0;
    std::shared_ptr<graphics::Texture> texture;
    std::vector<BakedChar> chars;
    int32_t mySize;
    std::shared_ptr<FontStyle> myStyle;
    std::string myName;

    // Reads the blob name + size + ".tovask" from the loader. A blob whose length, atlas size,
    // glyph rectangles or metrics make no font (see problem) ends the program with one line
    // naming the blob.
    Tovask(const std::string& name, const std::shared_ptr<FontStyle>& style, int32_t size);
    // Reads an explicit blob; used by the constructor above.
    Tovask(const std::string& name, const std::shared_ptr<FontStyle>& style, int32_t size,
           const std::shared_ptr<Blob>& blob, const std::string& blobName);

    double getBaselinePosition() override;
    double stringWidth(const std::string& text) override;
    double charsWidth(const std::string& text, int32_t offset, int32_t length) override;
    double charWidth(const std::string& ch) override;
    double getHeight() override;
    int32_t get_size() override;
    std::shared_ptr<FontStyle> get_style() override;
    std::string get_name() override;
    virtual double getCharWidth(int32_t index);
    // Null when index is outside 0..223.
    virtual std::shared_ptr<AlignedQuad> getBakedQuad(int32_t index, double x, double y);
    virtual std::shared_ptr<graphics::Texture> getTexture();

    // getBakedQuad without the allocation, for the text painter's inner loop; false when index
    // is outside 0..223.
    bool bakeQuad(int32_t index, double x, double y, AlignedQuad& out) const;

    // The blob name a font of that name and size is read from.
    static std::string blobName(const std::string& name, int32_t size);
    // Why bytes cannot be read as the font file named file, or empty when they can: the line
    // a broken font ends the program with.
    static std::string problem(const std::vector<std::uint8_t>* bytes, const std::string& file);

private:
    void load(const std::shared_ptr<Blob>& blob, const std::string& blobName);
};

}  // namespace quarn

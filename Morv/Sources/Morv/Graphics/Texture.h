#pragma once

#include <cstdint>
#include <vector>

#include "Morv/Graphics/Image.h"

namespace Morv {

// The GL side of a texture: always power-of-two sized, the picture in its top-left corner.
class TextureImpl {
public:
    unsigned texture = 0;
    // Staging for the padded upload; empty when no upload is pending.
    std::vector<std::uint8_t> conversionBuffer;
    int texWidth = 1;
    int texHeight = 1;
};

// A picture together with its GL texture. lock/unlock let the caller rewrite the picture; unlock
// uploads it padded with zeros to the texture's power-of-two size.
class Texture : public Image, public TextureImpl {
public:
    // Empty texture: nothing is uploaded until the first unlock.
    Texture(int width, int height, int format);
    // Decoded and uploaded at once.
    explicit Texture(const char* filename);
    ~Texture() override;

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Smallest power of two >= n, and 1 for n <= 1.
    static int powerOfTwo(int n);
    // Counts every texture made or rewritten: a frame that draws the same textures by the same
    // names draws the same pixels only while this stays the same.
    static std::uint64_t changes();

    std::uint8_t* lock();
    void unlock();
    // Binds the texture to texture unit `unit`.
    void set(int unit);

private:
    void buildPadded();
    void upload();
};

}  // namespace Morv

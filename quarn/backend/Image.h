#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quarn/Image.h"
#include "quarn/Resource.h"
#include "quarn/graphics/Texture.h"
#include "quarn/graphics/TextureFormat.h"

namespace Morv {
class Texture;
}

namespace quarn::backend {

// The framework's picture: a GL texture loaded from a file, or an empty one the caller fills
// with lock/unlock. realWidth and realHeight are the padded power-of-two texture size that
// texture coordinates are relative to.
class Image : public quarn::Image, public quarn::Resource, public quarn::graphics::Texture {
public:
    Image();
    ~Image() override;

    static std::shared_ptr<Image> create(int width, int height,
                                         quarn::graphics::TextureFormat format);
    // A file that is no PNG, does not decode or is larger than an image may be ends the program
    // with one line naming it; a missing file with "Could not open <name>".
    static std::shared_ptr<Image> fromFile(const std::string& filename);

    // Uploads the bytes handed out by lock, then drops them.
    void unlock() override;
    // A new buffer of width * height * bytes-per-pixel bytes for the caller to fill completely.
    std::shared_ptr<std::vector<std::uint8_t>> lock() override;
    // Releases the GL texture; the image must not be drawn afterwards.
    void unload() override;
    bool isOpaque(int x, int y) override;
    // Binds the texture to a texture unit.
    virtual void set(int unit);
    virtual int get_realHeight();
    virtual int get_realWidth();
    int get_height() override;
    int get_width() override;
    virtual void initFromFile(const std::string& filename);
    virtual void init(int width, int height, quarn::graphics::TextureFormat format);

    quarn::graphics::TextureFormat get_format() const { return format; }
    // The native texture, nullptr after unload.
    Morv::Texture* getTexture() const { return texture.get(); }

    std::shared_ptr<std::vector<std::uint8_t>> bytes;
    quarn::graphics::TextureFormat format = quarn::graphics::TextureFormat::RGBA32;

private:
    std::unique_ptr<Morv::Texture> texture;
};

}  // namespace quarn::backend

/*
 * Wraps one Morv::Texture per Image. create makes an empty texture, and fromFile decodes a file
 * and then frees the decoded pixels. For pixel writes, lock hands out a fresh buffer sized width *
 * height * bytes-per-pixel; unlock grows the texture's storage back, copies the buffer in and
 * releases it. RGBA32 uses 4 bytes per pixel and every other format maps to L8 with 1. After
 * unload, every size query returns 0.
 */
#include "quarn/backend/Image.h"

#include <algorithm>
#include <stdexcept>

#include "Morv/Graphics/Texture.h"

namespace quarn::backend {

using quarn::graphics::TextureFormat;

Image::Image() = default;

Image::~Image() = default;

std::shared_ptr<Image> Image::create(int width, int height, TextureFormat format) {
    auto image = std::make_shared<Image>();
    image->init(width, height, format);
    return image;
}

std::shared_ptr<Image> Image::fromFile(const std::string& filename) {
    auto image = std::make_shared<Image>();
    image->initFromFile(filename);
    return image;
}

void Image::init(int width, int height, TextureFormat f) {
    format = f;
    // Every format other than RGBA32 becomes a one-byte L8 texture.
    texture = std::make_unique<Morv::Texture>(
        width, height, f == TextureFormat::RGBA32 ? Morv::Image::RGBA32 : Morv::Image::L8);
}

void Image::initFromFile(const std::string& filename) {
    format = TextureFormat::RGBA32;
    texture = std::make_unique<Morv::Texture>(filename.c_str());
    // The picture lives on in the texture; nothing reads the decoded copy again, and for a
    // level's images it would be tens of megabytes. unlock brings the storage back.
    std::vector<std::uint8_t>().swap(texture->data);
}

std::shared_ptr<std::vector<std::uint8_t>> Image::lock() {
    const std::size_t bpp = format == TextureFormat::RGBA32 ? 4 : 1;
    // A 100 x 50 RGBA32 image gets 20000 bytes. After unload the sizes are 0, so the buffer is
    // empty.
    bytes = std::make_shared<std::vector<std::uint8_t>>(
        static_cast<std::size_t>(get_width()) * static_cast<std::size_t>(get_height()) * bpp);
    return bytes;
}

void Image::unlock() {
    if (texture == nullptr) throw std::runtime_error("Image unlocked after unload");
    if (bytes == nullptr) throw std::runtime_error("Image unlocked without lock");
    const std::size_t bpp = format == TextureFormat::RGBA32 ? 4 : 1;
    // Restores storage that initFromFile emptied, so a loaded image can be written to as well.
    texture->data.resize(static_cast<std::size_t>(get_width()) *
                         static_cast<std::size_t>(get_height()) * bpp);
    std::uint8_t* pixels = texture->lock();
    // Copies no more than the shorter of the two, so a buffer that the caller resized cannot
    // overrun the texture.
    const std::size_t size = std::min(bytes->size(), texture->data.size());
    std::copy_n(bytes->begin(), size, pixels);
    texture->unlock();
    // Cleared so that a second unlock without a new lock throws.
    bytes = nullptr;
}

void Image::unload() {
    texture = nullptr;
}

bool Image::isOpaque(int, int) {
    // Reports every pixel as opaque, whatever the texture holds.
    return true;
}

void Image::set(int unit) {
    if (texture != nullptr) texture->set(unit);
}

int Image::get_realHeight() {
    // The padded size that texture coordinates are relative to; get_height and get_width give the
    // image's own size.
    return texture != nullptr ? texture->texHeight : 0;
}

int Image::get_realWidth() {
    return texture != nullptr ? texture->texWidth : 0;
}

int Image::get_height() {
    return texture != nullptr ? texture->height : 0;
}

int Image::get_width() {
    return texture != nullptr ? texture->width : 0;
}

}  // namespace quarn::backend

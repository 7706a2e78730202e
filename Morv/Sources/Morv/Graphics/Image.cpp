#include "Morv/Graphics/Image.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include "Morv/Fatal.h"

#include "Morv/IO/FileReader.h"

namespace Morv {

namespace {

std::int64_t loadedFileBytes = 0;

[[noreturn]] void undecodable(const char* filename, const std::string& problem) {
    // A picture that is not there cannot be drawn; going on would show holes in the game.
    fatal(FatalStream::Out, std::string("Could not decode image ") + filename + ": " + problem);
}

}  // namespace

Image::Image(int w, int h, int f) : width(w), height(h), format(f) {
    if (w < 0 || h < 0 || w > maxSide || h > maxSide) {
        throw std::runtime_error("Image size " + std::to_string(w) + "x" + std::to_string(h) +
                                 " is outside 0 to " + std::to_string(maxSide));
    }
    data.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                static_cast<std::size_t>(bytesPerPixel(f)));
}

Image::Decoded Image::decodePng(const std::uint8_t* bytes, std::size_t size, std::int64_t budget) {
    Decoded out;
    if (size < 8 || png_sig_cmp(bytes, 0, 8) != 0) {
        out.problem = "not a PNG";
        return out;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, bytes, size) == 0) {
        out.problem = png.message;
        return out;
    }
    // The header's size is checked before a byte of pixels is allocated: a small file can name
    // a picture of gigabytes.
    const std::int64_t w = png.width;
    const std::int64_t h = png.height;
    const std::int64_t pixelBytes = w * h * 4;
    if (w < 1 || h < 1 || w > maxSide || h > maxSide) {
        png_image_free(&png);
        out.problem = "its size " + std::to_string(w) + " x " + std::to_string(h) +
                      " is beyond the " + std::to_string(maxSide) + " x " +
                      std::to_string(maxSide) + " an image may have";
        return out;
    }
    if (pixelBytes > budget) {
        png_image_free(&png);
        out.problem = "with it the loaded images would take more than " +
                      std::to_string(maxLoadedBytes >> 20) + " MiB";
        return out;
    }
    png.format = PNG_FORMAT_RGBA;
    out.pixels.resize(static_cast<std::size_t>(pixelBytes));
    if (png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr) == 0) {
        out.problem = png.message;
        out.pixels.clear();
        return out;
    }
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    return out;
}

Image::Image(const char* filename) : width(0), height(0), format(RGBA32) {
    std::printf("Image %s\n", filename);
    FileReader reader(filename, FileReader::imageLimit);
    const auto size = static_cast<std::size_t>(reader.size());
    std::unique_ptr<std::uint8_t[]> bytes(reader.readAll());
    Decoded decoded = decodePng(bytes.get(), size, maxLoadedBytes - loadedFileBytes);
    if (!decoded.problem.empty()) undecodable(filename, decoded.problem);
    width = decoded.width;
    height = decoded.height;
    data = std::move(decoded.pixels);
    fileBytes = static_cast<std::int64_t>(data.size());
    loadedFileBytes += fileBytes;
}

Image::~Image() {
    loadedFileBytes -= fileBytes;
}

}  // namespace Morv

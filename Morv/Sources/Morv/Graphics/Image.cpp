/*
 * Holds pixels either in a zero-filled buffer sized from width, height and format, or decoded from
 * a file by stb_image, which always gives four bytes per pixel.
 */
#include "Morv/Graphics/Image.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include "Morv/Fatal.h"

#include <stb_image.h>

#include "Morv/IO/FileReader.h"

namespace Morv {

Image::Image(int w, int h, int f) : width(w), height(h), format(f) {
    if (w < 0 || h < 0) {
        throw std::runtime_error("Image size " + std::to_string(w) + "x" + std::to_string(h) +
                                 " is negative");
    }
    // The multiplication is done in size_t so that large sides do not overflow int. A zero side
    // gives an empty buffer.
    data.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                static_cast<std::size_t>(bytesPerPixel(f)));
}

Image::Image(const char* filename) : width(0), height(0), format(RGBA32) {
    std::printf("Image %s\n", filename);
    FileReader reader(filename);
    const int size = reader.size();
    std::unique_ptr<std::uint8_t[]> bytes(reader.readAll());
    int channels = 0;
    // The final 4 asks stb_image for RGBA whatever the file holds, while channels receives the
    // file's own count.
    stbi_uc* pixels = stbi_load_from_memory(bytes.get(), size, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        // A picture that is not there cannot be drawn; going on would show holes in the game.
        fatal(FatalStream::Out,
              std::string("Could not decode image ") + filename + ": " + stbi_failure_reason());
    }
    // The pixels are copied out before stb's buffer is freed, so data owns its own bytes.
    data.assign(pixels,
                pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
}

Image::~Image() = default;

}  // namespace Morv

// The one place tests encode PNGs (the writer's implementation is compiled here only).
#include "PngFile.h"

#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace support {

void writePngFile(const std::filesystem::path& file, int width, int height, int channels,
                  const std::uint8_t* pixels) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    if (stbi_write_png(file.c_str(), width, height, channels, pixels, width * channels) == 0) {
        throw std::runtime_error("could not write " + file.string());
    }
}

}  // namespace support

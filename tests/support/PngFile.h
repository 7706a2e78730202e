// Writing pixels to a PNG file, for pictures tests leave behind to be looked at.
#pragma once

#include <cstdint>
#include <filesystem>

namespace support {

// Rows top to bottom, channels 3 (RGB) or 4 (RGBA) bytes a pixel. Creates the file's folder;
// throws std::runtime_error naming the file when it cannot be written.
void writePngFile(const std::filesystem::path& file, int width, int height, int channels,
                  const std::uint8_t* pixels);

}  // namespace support

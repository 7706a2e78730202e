// Draws a compiled level file whole (tiles from the "outside" sheet, objects in their first
// frame) so maps and tiles can be looked at together.
#pragma once

#include <string>

namespace assetgen {

class LevelRender {
public:
    static void write(const std::string& imageDir, const std::string& levelFile,
                      const std::string& outPng);
};

}  // namespace assetgen

// The "outside" tile sheet: 16 x 22 tiles of 32 px; the numbering is listed in TILES.md.
#pragma once

#include <memory>

#include "Canvas.h"

namespace assetgen {

class OutsideTileset {
public:
    static constexpr int kTile = 32;
    static constexpr int kColumns = 16;
    static constexpr int kRows = 22;

    static std::unique_ptr<Canvas> make();
};

}  // namespace assetgen

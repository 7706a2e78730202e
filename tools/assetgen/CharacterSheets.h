// Frame sheets of the four team members and the soldier, and the head-up display portraits.
#pragma once

#include <memory>

#include "Canvas.h"
#include "Figure.h"

namespace assetgen {

class CharacterSheets {
public:
    static constexpr int kPerRow = 10;

    static std::unique_ptr<Canvas> sheet(Who who);
    static std::unique_ptr<Canvas> portrait(Who who);

    // Poses shared by the sheets, exposed for the portraits.
    static Pose stand();
    static Pose walk(int frame, int frames);
};

}  // namespace assetgen

// Every image of the game by the name the game loads it under, with the function drawing it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

namespace assetgen {

struct ImageEntry {
    std::string name;
    std::function<std::unique_ptr<Canvas>()> make;
};

class Catalogue {
public:
    static const std::vector<ImageEntry>& images();
};

}  // namespace assetgen

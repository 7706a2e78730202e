// A named set of assets that are loaded together, extending an optional parent room.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "quarn/loader/Asset.h"

namespace quarn::loader {

class Room {
public:
    std::shared_ptr<Room> parent;
    std::vector<std::shared_ptr<Asset>> assets;
    std::string id;

    explicit Room(std::string id_) : id(std::move(id_)) {}
    virtual ~Room() = default;
};

}  // namespace quarn::loader

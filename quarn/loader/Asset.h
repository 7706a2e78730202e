// One asset of the project file: where its file is, what it is, and the name it is stored under.
#pragma once

#include <string>
#include <utility>

namespace quarn::loader {

class Asset {
public:
    std::string type;
    std::string file;
    std::string name;

    Asset(std::string name_, std::string file_, std::string type_)
        : type(std::move(type_)), file(std::move(file_)), name(std::move(name_)) {}
    virtual ~Asset() = default;
};

}  // namespace quarn::loader

// Lays every PNG of a directory out at 1:1 on a checkerboard, labelled, for looking at the art.
#pragma once

#include <string>

namespace assetgen {

class ContactSheet {
public:
    static void write(const std::string& imageDir, const std::string& outPng);
};

}  // namespace assetgen

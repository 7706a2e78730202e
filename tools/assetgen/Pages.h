// Screens and page texts: logo, briefing panel and pages, pause banner, end screens, sleep marker.
#pragma once

#include <memory>
#include <string>

#include "Canvas.h"

namespace assetgen {

class Pages {
public:
    static std::unique_ptr<Canvas> logo();
    // The window and menu icon, size x size: the logo's dusk disc and skyline under its clock.
    static std::unique_ptr<Canvas> icon(int size);
    static std::unique_ptr<Canvas> panel();
    // One of the page texts by image name ("introtext1" ... "level2briefing3").
    static std::unique_ptr<Canvas> page(const std::string& name);
    static std::unique_ptr<Canvas> pause();
    static std::unique_ptr<Canvas> gameOver();
    static std::unique_ptr<Canvas> congratulations();
    static std::unique_ptr<Canvas> zzzzz();
};

}  // namespace assetgen

/*
 * Runs the intro as a level that only counts key presses during the briefing. The first press
 * shows the first story page and the second press shows the second. The third press calls victory
 * instead of building a page. checkVictory returns true without any test.
 */
#include "levels/Intro.h"

#include "Vanto.h"
#include "quarn/Sprite.h"

namespace levels {

Intro::Intro() : state(0) {
    nextLevelNum = 1;
}

bool Intro::checkVictory() {
    return true;
}

bool Intro::updateMissionBriefing(double) {
    if (!get_anyKey()) return false;
    state += 1;
    // On the third press state reaches 3, so no page is built.
    if (state >= 3) {
        Vanto::getInstance()->victory();
        return false;
    }
    auto game = Vanto::getInstance();
    const double h = game->height;
    auto page = [&](const char* text, int panels) {
        // Each page replaces the previous sprites. The logo goes at x 50, with the panels and text
        // to its right, all centred vertically.
        missionBriefingSprites.clear();
        auto logo = pageSprite("vanto-logo");
        logo->x = 50;
        logo->y = h * 0.5 - logo->height * 0.5;
        missionBriefingSprites.push_back(logo);
        // The same panel image is placed panels times at one spot.
        for (int i = 0; i < panels; ++i) {
            auto panel = pageSprite("level1briefing0");
            panel->x = logo->x + logo->width + 40;
            panel->y = h * 0.5 - panel->height * 0.5;
            missionBriefingSprites.push_back(panel);
        }
        auto words = pageSprite(text);
        words->x = logo->x + logo->width + 50;
        words->y = h * 0.5 - words->height * 0.5;
        missionBriefingSprites.push_back(words);
    };
    if (state == 1) {
        page("introtext1", 4);
    } else {
        page("introtext2", 5);
    }
    return false;
}

}  // namespace levels

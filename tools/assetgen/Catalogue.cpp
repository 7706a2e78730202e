/*
 * Lists the generated images by asset name, each paired with a function that renders it. The
 * sources are character sheets, portraits, props, pages and the outside tileset. The list is built
 * once, as a function-local static on the first call, and returned by reference so that all
 * callers share it. No image is drawn until its function is called.
 */
#include "Catalogue.h"

#include "CharacterSheets.h"
#include "OutsideTileset.h"
#include "Pages.h"
#include "Props.h"

namespace assetgen {

namespace {

// The name is captured by value, so the closure stays valid after the argument is gone. The same
// string serves as the asset name and as the page key passed to Pages::page.
ImageEntry pageEntry(const std::string& name) {
    return {name, [name] { return Pages::page(name); }};
}

}  // namespace

const std::vector<ImageEntry>& Catalogue::images() {
    // Entries take either a lambda, where the renderer needs an argument, or a plain function such
    // as Props::door.
    static const std::vector<ImageEntry> all = {
        {"agent", [] { return CharacterSheets::sheet(Who::Agent); }},
        {"professor", [] { return CharacterSheets::sheet(Who::Professor); }},
        {"rowdy", [] { return CharacterSheets::sheet(Who::Rowdy); }},
        {"mechanic", [] { return CharacterSheets::sheet(Who::Mechanic); }},
        {"soldier", [] { return CharacterSheets::sheet(Who::Soldier); }},
        {"agentmini", [] { return CharacterSheets::portrait(Who::Agent); }},
        {"professormini", [] { return CharacterSheets::portrait(Who::Professor); }},
        {"rowdymini", [] { return CharacterSheets::portrait(Who::Rowdy); }},
        {"mechanicmini", [] { return CharacterSheets::portrait(Who::Mechanic); }},
        {"door", Props::door},
        {"car", Props::car},
        {"gate", Props::gate},
        {"gatter", Props::gatter},
        {"window", Props::window},
        {"glass", Props::glass},
        {"computer", Props::computer},
        {"graplehook", Props::graplehook},
        {"timecannon", Props::timecannon},
        {"TimeProjectile", Props::timeProjectile},
        {"fist", Props::fist},
        {"machinegun", Props::machinegun},
        {"boss", Props::boss},
        {"blood", Props::blood},
        {"zzzzz", Pages::zzzzz},
        {"pause", Pages::pause},
        {"gameover", Pages::gameOver},
        {"congratulations", Pages::congratulations},
        {"vanto-logo", Pages::logo},
        // For the window (the game reads 48 and 128) and for desktop menus.
        {"icon-48", [] { return Pages::icon(48); }},
        {"icon-128", [] { return Pages::icon(128); }},
        {"icon-256", [] { return Pages::icon(256); }},
        {"level1briefing0", Pages::panel},
        pageEntry("introtext1"),
        pageEntry("introtext2"),
        pageEntry("level1briefing1"),
        pageEntry("level1briefing2"),
        pageEntry("level1briefing3"),
        pageEntry("level2briefing1"),
        pageEntry("level2briefing2"),
        pageEntry("level2briefing3"),
        {"outside", OutsideTileset::make},
    };
    // Later calls return the same vector without rebuilding it.
    return all;
}

}  // namespace assetgen

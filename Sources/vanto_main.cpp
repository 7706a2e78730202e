// The executable: reads its command line, finds the data and settings, then hands the framework
// to the platform entry.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Launch.h"
#include "Main.h"
#include "Morv/Entry.h"
#include "quarn/Starter.h"

int main(int argc, char** argv) {
    if (const auto status = Launch::prepare(std::vector<std::string>(argv + 1, argv + argc)))
        return *status;
    Morv::Framework framework;
    // The game's boot gives the volume its start value; the player's comes after it.
    framework.boot = [] {
        Main::main();
        Launch::applySettings();
    };
    framework.frame = [] {
        quarn::Starter::frame();
        Launch::followWindow();
    };
    framework.connectInput = quarn::Starter::installInputCallbacks;
    const quarn::SettingValues kept = Launch::settings().current();
    // VANTO_FULLSCREEN=1 stays for scripts that start the game without options.
    const char* fullscreen = std::getenv("VANTO_FULLSCREEN");
    framework.window.fullscreen =
        kept.fullscreen || (fullscreen != nullptr && std::strcmp(fullscreen, "1") == 0);
    framework.window.width = kept.windowWidth;
    framework.window.height = kept.windowHeight;
    return Morv::Entry::main(framework);
}

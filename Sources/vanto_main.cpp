// The executable: hands the framework to the platform entry.
#include <cstdlib>
#include <cstring>

#include "Main.h"
#include "Morv/Entry.h"
#include "quarn/Starter.h"

int main() {
    Morv::Framework framework;
    framework.boot = Main::main;
    framework.frame = quarn::Starter::frame;
    framework.connectInput = quarn::Starter::installInputCallbacks;
    // Start in fullscreen until the command line offers a switch for it.
    const char* fullscreen = std::getenv("VANTO_FULLSCREEN");
    framework.window.fullscreen = fullscreen != nullptr && std::strcmp(fullscreen, "1") == 0;
    return Morv::Entry::main(framework);
}

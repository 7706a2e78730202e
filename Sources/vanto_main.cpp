// The executable: reads its command line, finds the data and settings, then hands the framework
// to the platform entry.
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
    framework.boot = [] {
        Launch::applySettings();
        Main::main();
    };
    framework.frame = quarn::Starter::frame;
    framework.connectInput = quarn::Starter::installInputCallbacks;
    return Morv::Entry::main(framework);
}

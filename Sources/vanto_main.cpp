// The executable: hands the framework to the platform entry.
#include "Main.h"
#include "Morv/Entry.h"
#include "quarn/Starter.h"

int main() {
    Morv::Framework framework;
    framework.boot = Main::main;
    framework.frame = quarn::Starter::frame;
    framework.connectInput = quarn::Starter::installInputCallbacks;
    return Morv::Entry::main(framework);
}

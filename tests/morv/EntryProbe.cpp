// A small program over the platform entry whose framework fails where the first argument says:
// "boot", "frame", "key" or "click"; "none" runs normally until Escape.
#include <stdexcept>
#include <string>

#include "Morv/Entry.h"
#include "Morv/Keyboard.h"
#include "Morv/Mouse.h"

int main(int argc, char** argv) {
    const std::string failIn = argc > 1 ? argv[1] : "none";
    Morv::Framework framework;
    framework.boot = [failIn] {
        if (failIn == "boot") throw std::runtime_error("boot failed");
    };
    framework.frame = [failIn] {
        static int frames = 0;
        if (failIn == "frame" && ++frames == 3) throw std::runtime_error("frame failed");
    };
    framework.connectInput = [failIn] {
        Morv::Keyboard::the().keyDown = [failIn](int) {
            if (failIn == "key") throw std::runtime_error("key failed");
        };
        Morv::Mouse::the().leftPress = [failIn](int, int) {
            if (failIn == "click") throw std::logic_error("click failed");
        };
    };
    return Morv::Entry::main(framework);
}

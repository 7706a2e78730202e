#include "Morv/Entry.h"

#include <malloc.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "Morv/Application.h"
#include "Morv/Audio/Audio.h"
#include "Morv/Audio/Mixer.h"
#include "Morv/Boot.h"
#include "Morv/Graphics/Graphics.h"
#include "Morv/IO/FileReader.h"
#include "Morv/IO/Json.h"
#include "Morv/Window.h"

namespace Morv {

namespace {

const char* const projectFile = "project.quarn";

std::function<void()> frameworkFrame;

struct GameHeader {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

int problem(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", projectFile, text.c_str());
    return 1;
}

int errorEscaped(const char* text) {
    std::fprintf(stderr, "Error %s\n", text);
    return 1;
}

// The game section of the project file; returns 0, or 1 after naming the problem.
int readHeader(GameHeader& header) {
    std::string text;
    {
        FileReader reader(projectFile);
        std::unique_ptr<std::uint8_t[]> bytes(reader.readAll());
        text.assign(reinterpret_cast<const char*>(bytes.get()),
                    static_cast<std::size_t>(reader.size()));
    }
    std::unique_ptr<Json::Value> root;
    try {
        root = Json::parse(text);
    } catch (const std::exception& e) {
        return problem(e.what());
    }
    auto* game = dynamic_cast<Json::Object*>(
        dynamic_cast<Json::Object*>(root.get()) ? root->get("game") : nullptr);
    if (game == nullptr) return problem("\"game\" is missing or not an object");
    if (dynamic_cast<Json::String*>(game->get("name")) == nullptr)
        return problem("\"game\" has no \"name\" string");
    const char* sizes[] = {"width", "height"};
    std::int32_t* fields[] = {&header.width, &header.height};
    for (int i = 0; i < 2; ++i) {
        auto* number = dynamic_cast<Json::Number*>(game->get(sizes[i]));
        if (number == nullptr)
            return problem(std::string("\"game\" has no \"") + sizes[i] + "\" number");
        if (number->value < 1) return problem(std::string("\"game\" ") + sizes[i] + " is below 1");
        *fields[i] = number->value;
    }
    return 0;
}

void startAudio() {
    Mixer::init();
    Audio::init();
}

}  // namespace

void Entry::frame() {
    if (frameworkFrame) frameworkFrame();
    Graphics::checkErrors();
    Window::swapBuffers();
}

int Entry::startUp(const Framework& framework) {
    // Pictures are decoded, padded and uploaded through buffers of up to a few megabytes that
    // live only while a room loads. Mapped on their own they go back to the system when freed;
    // under the heap's sliding threshold they would leave holes keeping about ten megabytes.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    boot();
    GameHeader header;
    if (readHeader(header) != 0) return 1;
    // Lives until the process ends.
    auto* application = new Application(header.width, header.height);
    startAudio();
    frameworkFrame = framework.frame;
    application->setCallback(&Entry::frame);
    try {
        if (framework.boot) framework.boot();
    } catch (const std::exception& e) {
        return errorEscaped(e.what());
    } catch (...) {
        return errorEscaped("unknown");
    }
    if (framework.connectInput) framework.connectInput();
    return 0;
}

int Entry::main(const Framework& framework) {
    if (startUp(framework) != 0) return 1;
    // Frame and input callbacks run inside start(); an error from either ends the process
    // cleanly with status 1 instead of unwinding out of main.
    try {
        Application::the()->start();
    } catch (const std::exception& e) {
        return errorEscaped(e.what());
    } catch (...) {
        return errorEscaped("unknown");
    }
    return 0;
}

}  // namespace Morv

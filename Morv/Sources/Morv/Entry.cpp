#include "Morv/Entry.h"

#include <malloc.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Morv/Application.h"
#include "Morv/Audio/Audio.h"
#include "Morv/Audio/Mixer.h"
#include "Morv/Boot.h"
#include "Morv/Graphics/Graphics.h"
#include "Morv/Graphics/Image.h"
#include "Morv/IO/FileReader.h"
#include "Morv/IO/Json.h"
#include "Morv/Screen.h"
#include "Morv/Window.h"

namespace Morv {

namespace {

const char* const projectFile = "project.quarn";
const std::int32_t maxWindowSide = 16384;

std::function<void()> frameworkFrame;

struct GameHeader {
    std::string name;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

int problem(const std::string& text) {
    // Named as opened: from another data folder than the working directory, the whole path.
    std::fprintf(stderr, "%s: %s\n", FileReader::pathOf(projectFile).c_str(), text.c_str());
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
    auto* name = dynamic_cast<Json::String*>(game->get("name"));
    if (name == nullptr) return problem("\"game\" has no \"name\" string");
    header.name = name->text;
    const char* sizes[] = {"width", "height"};
    std::int32_t* fields[] = {&header.width, &header.height};
    for (int i = 0; i < 2; ++i) {
        auto* number = dynamic_cast<Json::Number*>(game->get(sizes[i]));
        if (number == nullptr)
            return problem(std::string("\"game\" has no \"") + sizes[i] + "\" number");
        if (number->value < 1) return problem(std::string("\"game\" ") + sizes[i] + " is below 1");
        // X cannot make a window beyond 32767 pixels and fails with a multi-line protocol error;
        // GL drivers cannot render beyond 16384 and fail with "Unknown error" every frame.
        if (number->value > maxWindowSide) {
            return problem(std::string("\"game\" ") + sizes[i] + " " +
                           std::to_string(number->value) + " is above " +
                           std::to_string(maxWindowSide));
        }
        *fields[i] = number->value;
    }
    return 0;
}

// The window's icons, from the pictures the run directory has of the sizes window lists use.
std::vector<Window::Icon> readIcons() {
    std::vector<Window::Icon> icons;
    for (const char* file : {"icon-48.png", "icon-128.png"}) {
        if (!std::filesystem::exists(file)) continue;
        const Image picture(file);
        Window::Icon icon{picture.width, picture.height, {}};
        icon.argb.reserve(picture.data.size() / 4);
        for (std::size_t i = 0; i + 3 < picture.data.size(); i += 4) {
            icon.argb.push_back(
                std::uint32_t{picture.data[i + 3]} << 24 | std::uint32_t{picture.data[i]} << 16 |
                std::uint32_t{picture.data[i + 1]} << 8 | std::uint32_t{picture.data[i + 2]});
        }
        icons.push_back(std::move(icon));
    }
    return icons;
}

void startAudio() {
    Mixer::init();
    Audio::init();
}

}  // namespace

void Entry::frame() {
    Screen::beginFrame();
    if (frameworkFrame) frameworkFrame();
    if (Screen::pictureKept()) {
        Graphics::checkErrors();
        return;
    }
    Screen::present();
    Graphics::checkErrors();
    Window::swapBuffers();
    Screen::countPresented();
}

int Entry::startUp(const Framework& framework) {
    // Pictures are decoded, padded and uploaded through buffers of up to a few megabytes that
    // live only while a room loads. Mapped on their own they go back to the system when freed;
    // under the heap's sliding threshold they would leave holes keeping about ten megabytes.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    boot();
    GameHeader header;
    if (readHeader(header) != 0) return 1;
    Window::describe(header.name, readIcons());
    // Lives until the process ends.
    auto* application = new Application(header.width, header.height, framework.window);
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

// Turns the project listing (Assets/project.txt: game, rooms, assets with their rooms, shaders)
// into the JSON project file the game reads. The listing keeps each asset on one line; the JSON
// repeats it in every room that needs it.
#pragma once

#include <stdexcept>
#include <string>

class ProjectSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ProjectSource {
public:
    // The project file's text. Throws ProjectSourceError ("<file>:<line>: <problem>").
    static std::string compile(const std::string& text, const std::string& fileName);
};

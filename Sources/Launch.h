// How the executable starts the game: its command line, the folder its data is read from and the
// settings the player keeps between runs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "quarn/Settings.h"

class Launch {
public:
    // Reads the command line (without the program name) and the environment, finds the data
    // folder and reads the settings. Returns the exit status when the process ends here: 0
    // after --help or --version, 2 after bad use, 1 when no place holds the data.
    static std::optional<int> prepare(const std::vector<std::string>& args);

    // The folder the game reads from, empty for the working directory.
    static const std::string& dataFolder();
    static quarn::Settings& settings();

    // The one place the settings reach the game: at start, once the window and the sound
    // output exist, and after every change.
    static void applySettings();
    // A setting the player changed in play: kept in the file, then applied.
    static void changeSettings(const std::function<void(quarn::SettingValues&)>& edit);

    // Called once a frame: when the window has held a new full-screen state or size for a
    // second (the player pressed F11 or resized it), that choice is kept for the next run.
    static void followWindow();
};

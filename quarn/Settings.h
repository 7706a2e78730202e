// What the player chose (volume, mute, full screen, window size), kept between runs in
// $XDG_CONFIG_HOME/<game>/settings.json. A file that cannot be used never stops the game: one
// warning line on standard error, and play goes on with defaults or without keeping changes.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quarn {

struct SettingValues {
    // 0 to 100.
    int volume = 100;
    bool muted = false;
    bool fullscreen = false;
    // 0 by 0 leaves the window at the game's own size.
    int windowWidth = 0;
    int windowHeight = 0;

    bool operator==(const SettingValues&) const = default;
};

// Choices of the command line: they hold for one run and are never written.
struct SettingOverrides {
    std::optional<int> volume;
    std::optional<bool> muted;
    std::optional<bool> fullscreen;
    std::optional<int> windowWidth;
    std::optional<int> windowHeight;
};

class Settings {
public:
    // $XDG_CONFIG_HOME/<game>/settings.json; ~/.config stands in when the variable is unset or
    // not an absolute path.
    static std::string fileFor(const std::string& game);

    explicit Settings(std::string file);

    const std::string& get_file() const { return file; }

    // Reads the file. None yet: the defaults, silently. Broken: a warning naming it, the
    // defaults, and the file moved aside to settings.json.bad so the next save cannot lose it.
    void load();

    // The values as the file keeps them.
    const SettingValues& stored() const { return kept; }
    // The values for this run: the file's, with the command line's over them.
    SettingValues current() const;
    SettingOverrides& overrides() { return forThisRun; }

    // A change the player made in play: applied to this run's values, kept in the file at once.
    // A field it changes is the player's choice from then on, whatever the command line said.
    void change(const std::function<void(SettingValues&)>& edit);

    // Writes the file atomically (a temporary file in the same folder, then renamed over it).
    // Returns false after the warning when it cannot; that warning is given once a run.
    bool save();

private:
    void warn(const std::string& line);

    std::string file;
    SettingValues kept;
    SettingOverrides forThisRun;
    bool warnedUnwritable = false;
};

}  // namespace quarn

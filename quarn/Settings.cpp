/*
 * Keeps a game's settings as a JSON file under the user's config folder. load reads the kept
 * values, falling back to defaults and setting a broken file aside as ".bad". current lays this
 * run's overrides over the kept values; change applies an edit to that view, moves each changed
 * field into the kept values, drops its override and saves. save writes a temporary file beside
 * the real one and renames it over, warning only on the first failure.
 */
#include "quarn/Settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace quarn {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Larger than any screen: a bigger number is a mistake, not a choice.
constexpr int largestWindow = 16384;

std::string configHome() {
    // XDG_CONFIG_HOME wins when absolute; otherwise HOME, then the passwd entry's home, then "/".
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Relative values are to be ignored, so that the file never depends on the working directory.
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* user = getpwuid(getuid());
        home = user != nullptr ? user->pw_dir : "/";
    }
    // HOME of /h gives /h/.config.
    return (fs::path(home) / ".config").string();
}

int wholeNumber(const json& object, const char* key, int lowest, int highest, int fallback) {
    const auto found = object.find(key);
    if (found == object.end()) return fallback;
    // 5.0 fails the integer test; volume 150 throws "is not a whole number from 0 to 100".
    if (!found->is_number_integer() || *found < lowest || *found > highest)
        throw std::runtime_error("\"" + std::string(key) + "\" is not a whole number from " +
                                 std::to_string(lowest) + " to " + std::to_string(highest));
    // Fits an int, since the range was checked.
    return found->get<int>();
}

bool flag(const json& object, const char* key, bool fallback) {
    const auto found = object.find(key);
    if (found == object.end()) return fallback;
    // Strings such as "true" are rejected.
    if (!found->is_boolean())
        throw std::runtime_error("\"" + std::string(key) + "\" is not true or false");
    return found->get<bool>();
}

// Fields the file leaves out keep their defaults, so an older file stays good; unknown fields
// are left alone for the same reason the other way round.
SettingValues parse(const std::string& text) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        // Reports the byte where parsing failed.
        throw std::runtime_error("not JSON at byte " + std::to_string(e.byte));
    }
    // An array or a bare number at the top is rejected.
    if (!root.is_object()) throw std::runtime_error("not a JSON object");
    SettingValues defaults;
    SettingValues values;
    // Each field starts from its own default, so a missing key changes nothing.
    values.volume = wholeNumber(root, "volume", 0, 100, defaults.volume);
    values.muted = flag(root, "muted", defaults.muted);
    values.fullscreen = flag(root, "fullscreen", defaults.fullscreen);
    values.windowWidth = wholeNumber(root, "windowWidth", 0, largestWindow, defaults.windowWidth);
    values.windowHeight =
        wholeNumber(root, "windowHeight", 0, largestWindow, defaults.windowHeight);
    return values;
}

std::string text(const SettingValues& values) {
    // In the order a person reading the file thinks of them.
    const nlohmann::ordered_json root = {{"volume", values.volume},
                                         {"muted", values.muted},
                                         {"fullscreen", values.fullscreen},
                                         {"windowWidth", values.windowWidth},
                                         {"windowHeight", values.windowHeight}};
    // Two-space indent and a final newline.
    return root.dump(2) + "\n";
}

// Writes all of text to descriptor, retrying short writes; false with errno set on failure.
bool writeAll(int descriptor, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t written = ::write(descriptor, content.data() + done, content.size() - done);
        // A signal interrupted the write; the same write is tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

std::string Settings::fileFor(const std::string& game) {
    // With config home /h/.config and game g, the file is /h/.config/g/settings.json.
    return (fs::path(configHome()) / game / "settings.json").string();
}

Settings::Settings(std::string settingsFile) : file(std::move(settingsFile)) {}

void Settings::load() {
    // Reset first, so every early return leaves the defaults.
    kept = SettingValues();
    std::error_code error;
    // No file, or no answer about it, means defaults without a warning and without making a file.
    if (!fs::exists(file, error)) return;
    std::ifstream in(file, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), {}};
    // A read error is told apart from reaching the end.
    if (!in.good() && !in.eof()) {
        warn("Settings " + file + " cannot be read: defaults used");
        return;
    }
    try {
        kept = parse(content);
    } catch (const std::runtime_error& e) {
        const std::string bad = file + ".bad";
        // The broken file is set aside so that the next save does not overwrite it.
        fs::rename(file, bad, error);
        warn("Settings " + file + " are broken (" + e.what() + "): defaults used, " +
             (error ? "and the file could not be kept as " + bad
                    : "the file kept as " + fs::path(bad).filename().string()));
    }
}

SettingValues Settings::current() const {
    SettingValues values = kept;
    // An override, where present, wins field by field.
    values.volume = forThisRun.volume.value_or(values.volume);
    values.muted = forThisRun.muted.value_or(values.muted);
    values.fullscreen = forThisRun.fullscreen.value_or(values.fullscreen);
    values.windowWidth = forThisRun.windowWidth.value_or(values.windowWidth);
    values.windowHeight = forThisRun.windowHeight.value_or(values.windowHeight);
    return values;
}

void Settings::change(const std::function<void(SettingValues&)>& edit) {
    const SettingValues before = current();
    SettingValues after = before;
    edit(after);
    // Nothing changed means no write.
    if (after == before) return;
    // Only fields the edit changed move into kept, and their overrides are dropped so the new
    // value shows. With a fullscreen override of true over a kept false, an edit of volume to 40
    // keeps the override and still saves fullscreen false.
    auto take = [](auto& keptField, auto& overrideField, auto beforeValue, auto afterValue) {
        if (afterValue == beforeValue) return;
        keptField = afterValue;
        overrideField.reset();
    };
    take(kept.volume, forThisRun.volume, before.volume, after.volume);
    take(kept.muted, forThisRun.muted, before.muted, after.muted);
    take(kept.fullscreen, forThisRun.fullscreen, before.fullscreen, after.fullscreen);
    take(kept.windowWidth, forThisRun.windowWidth, before.windowWidth, after.windowWidth);
    take(kept.windowHeight, forThisRun.windowHeight, before.windowHeight, after.windowHeight);
    // The result is not used; save gives its own warning.
    save();
}

bool Settings::save() {
    const fs::path path(file);
    const fs::path folder = path.parent_path();
    std::error_code error;
    // An existing folder is no error.
    fs::create_directories(folder, error);
    std::string problem = error ? error.message() : "";
    if (problem.empty()) {
        // Beside the file, so the rename stays on one file system and replaces it in one step:
        // a crash or a full disk leaves the old file or the new one, never half of either.
        std::string temporary = (folder / (path.filename().string() + ".XXXXXX")).string();
        // Fills in the XXXXXX in place and creates a file of that unique name.
        const int descriptor = mkstemp(temporary.data());
        if (descriptor < 0) {
            problem = std::strerror(errno);
        } else {
            // The data reach the disk before the name points at them.
            const bool written = writeAll(descriptor, text(kept)) && fsync(descriptor) == 0;
            if (!written) problem = std::strerror(errno);
            // A close error counts only if nothing failed before, so the first cause is reported.
            if (::close(descriptor) != 0 && problem.empty()) problem = std::strerror(errno);
            if (problem.empty() && std::rename(temporary.c_str(), file.c_str()) != 0)
                problem = std::strerror(errno);
            // The temporary file is removed on any failure.
            if (!problem.empty()) ::unlink(temporary.c_str());
        }
    }
    if (problem.empty()) return true;
    // Warns once per Settings object; later failures stay silent but still return false.
    if (!warnedUnwritable)
        warn("Settings cannot be kept in " + folder.string() + " (" + problem +
             "): the game plays on without keeping them");
    warnedUnwritable = true;
    return false;
}

void Settings::warn(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    // Shows the line at once.
    std::fflush(stderr);
}

}  // namespace quarn

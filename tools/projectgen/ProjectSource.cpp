/*
 * Compiles the project listing into JSON in two stages. The line loop drops '#' comments, splits
 * each line into words and lets the first word pick the entry: the game line, a room, one of four
 * asset kinds, or a shader. Each entry is checked as it comes and kept in listing order. A room
 * must be listed before any asset that names it, but parents are checked only after the last line,
 * so a parent may come later. The second stage writes the game, each asset once, each room with
 * the names of the assets that list it, and the shaders.
 */
#include "ProjectSource.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <sstream>
#include <vector>

namespace {

struct Asset {
    std::string type, name, file;
    std::vector<std::string> rooms;
};

struct Room {
    std::string id, parent;
};

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

}  // namespace

std::string ProjectSource::compile(const std::string& text, const std::string& fileName) {
    int lineNo = 0;
    // Throws with the current line number; after the loop that is the last line, which is what the
    // whole-file checks report.
    auto fail = [&](const std::string& problem) {
        throw ProjectSourceError(fileName + ":" + std::to_string(lineNo) + ": " + problem);
    };
    // The platform's JSON reader knows no escapes, so names must not need any.
    auto plain = [&](const std::string& s) {
        if (std::any_of(s.begin(), s.end(), [](char c) {
                return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
            })) {
            fail("'" + s + "' holds a character the project file cannot carry");
        }
        return s;
    };

    std::string gameName;
    int width = 0, height = 0;
    std::vector<Room> rooms;
    std::vector<Asset> assets;
    std::vector<std::string> shaders;
    std::set<std::string> names;

    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        const std::string& kind = w[0];
        // A later game line replaces an earlier one.
        if (kind == "game") {
            if (w.size() != 4) fail("expected 'game <name> <width> <height>'");
            gameName = plain(w[1]);
            // std::stoi throws on text with no leading number or a value out of int's range; both
            // cases become one message.
            try {
                width = std::stoi(w[2]);
                height = std::stoi(w[3]);
            } catch (const std::exception&) {
                fail("the game's size must be two whole numbers");
            }
            if (width <= 0 || height <= 0) fail("the game's size must be positive");
        } else if (kind == "room") {
            if (w.size() != 2 && !(w.size() == 4 && w[2] == "parent")) {
                fail("expected 'room <id> [parent <id>]'");
            }
            // The id is compared as written, before plain checks it.
            for (const Room& r : rooms) {
                if (r.id == w[1]) fail("room '" + w[1] + "' listed twice");
            }
            rooms.push_back({plain(w[1]), w.size() == 4 ? plain(w[3]) : ""});
        } else if (kind == "image" || kind == "sound" || kind == "music" || kind == "blob") {
            if (w.size() < 4) fail("expected '" + kind + " <name> <file> <room>...'");
            // All four asset kinds share one set of names, so an image and a sound cannot share a
            // name.
            if (!names.insert(w[1]).second) fail("asset '" + w[1] + "' listed twice");
            Asset a{kind, plain(w[1]), plain(w[2]), {}};
            for (std::size_t i = 3; i < w.size(); ++i) {
                // Only rooms listed above this line are known at this point.
                bool known = std::any_of(rooms.begin(), rooms.end(),
                                         [&](const Room& r) { return r.id == w[i]; });
                if (!known) fail("asset '" + w[1] + "' names unknown room '" + w[i] + "'");
                a.rooms.push_back(w[i]);
            }
            assets.push_back(std::move(a));
        } else if (kind == "shader") {
            if (w.size() != 2) fail("expected 'shader <file>'");
            if (std::find(shaders.begin(), shaders.end(), w[1]) != shaders.end()) {
                fail("shader '" + w[1] + "' listed twice");
            }
            shaders.push_back(plain(w[1]));
        } else {
            fail("unknown entry '" + kind + "'");
        }
    }
    if (gameName.empty()) fail("no 'game' line");
    for (const Room& r : rooms) {
        bool known = r.parent.empty() ||
                     std::any_of(rooms.begin(), rooms.end(),
                                 [&](const Room& other) { return other.id == r.parent; });
        if (!known) fail("room '" + r.id + "' has unknown parent '" + r.parent + "'");
    }

    // ordered_json keeps the listing's order, so the output depends on the listing alone.
    using Json = nlohmann::ordered_json;
    Json doc;
    doc["game"] = {{"name", gameName}, {"width", width}, {"height", height}};
    doc["assets"] = Json::array();
    for (const Asset& a : assets) {
        doc["assets"].push_back(
            {{"id", a.name}, {"name", a.name}, {"file", a.file}, {"type", a.type}});
    }
    doc["rooms"] = Json::array();
    for (const Room& r : rooms) {
        // A room lists its assets in the listing's asset order, not in the order an asset named
        // its rooms. E.g. 'image a f r1' followed by 'sound b g r1' gives r1 the assets a, b.
        Json room = {{"id", r.id}, {"name", r.id}, {"assets", Json::array()}};
        for (const Asset& a : assets) {
            if (std::find(a.rooms.begin(), a.rooms.end(), r.id) != a.rooms.end()) {
                room["assets"].push_back(a.name);
            }
        }
        // Top-level rooms get no parent key at all.
        if (!r.parent.empty()) room["parent"] = r.parent;
        doc["rooms"].push_back(room);
    }
    doc["shaders"] = Json::array();
    for (const std::string& s : shaders) doc["shaders"].push_back({{"name", s}, {"file", s}});
    // Two-space indentation and a final newline.
    return doc.dump(2) + "\n";
}

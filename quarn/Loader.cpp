/*
 * Reads the project file's game, asset and room lists and loads the files a room needs, counting
 * them down until a completion callback runs. loadProject loads the project file and then its
 * shaders; initProject parses it into assets and rooms; loadRoom queues a room's assets and those
 * of its ancestors, and loadFiles starts each one, storing results by asset name. Each stored or
 * already held file lowers numberOfFiles, and checkComplete runs the callback when it reaches
 * zero. cleanup then unloads whatever the finished queue no longer names. Project errors go
 * through projectError with a line naming project.quarn.
 */
#include "quarn/Loader.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include "Morv/Fatal.h"

#include "quarn/Blob.h"
#include "quarn/Font.h"
#include "quarn/Image.h"
#include "quarn/Music.h"
#include "quarn/Resource.h"
#include "quarn/Sound.h"
#include "quarn/Trace.h"

namespace quarn {

using loader::Asset;
using loader::Room;
using nlohmann::json;

// The loader that the static helpers and screens consult; init sets it and resetStatics clears it.
Morv::TheOne<Loader> Loader::the;

namespace {

const char* const projectFile = "project.quarn";

bool loadableType(const std::string& type) {
    // Video is left out: a room may not list it, though loadFiles can load a queued video.
    return type == "image" || type == "music" || type == "sound" || type == "blob";
}

std::string inQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

// A member that must be a string; anything else would read an undefined entry.
std::string stringMember(const json& object, const char* key, const std::string& where) {
    // Used for project members, so a wrong type becomes a ProjectError naming where it was instead
    // of a JSON library exception.
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        throw Loader::ProjectError(where + " has no string " + inQuotes(key));
    }
    return it->get<std::string>();
}

const json& arrayMember(const json& object, const char* key, const std::string& where) {
    // Static so the returned reference stays valid; a missing list reads as empty and its loop
    // does nothing.
    static const json empty = json::array();
    auto it = object.find(key);
    if (it == object.end()) return empty;
    if (!it->is_array())
        throw Loader::ProjectError(where + " has " + inQuotes(key) + " that is no array");
    return *it;
}

int32_t sizeMember(const json& game, const char* key) {
    auto it = game.find(key);
    // A missing size reads as 0, which Game::loadFinished treats as unset.
    if (it == game.end()) return 0;
    if (!it->is_number()) throw Loader::ProjectError("game " + inQuotes(key) + " is no number");
    const double size = it->get<double>();
    // The negated test also rejects a value that is not a number, and 3e9 is out of range; a
    // fraction such as 640.7 is cut to 640.
    if (!(size >= std::numeric_limits<int32_t>::min() &&
          size <= std::numeric_limits<int32_t>::max())) {
        throw Loader::ProjectError("game " + inQuotes(key) + " is out of range");
    }
    return static_cast<int32_t>(size);
}

template <class T>
std::vector<std::string> namesOf(const Loader::Map<T>& map) {
    std::vector<std::string> names;
    // Names are copied out so callers can remove entries from the map while walking them.
    names.reserve(map.size());
    for (const auto& entry : map) names.push_back(entry.first);
    return names;
}

template <class T>
std::shared_ptr<T> lookup(const Loader::Map<T>& map, const std::string& name) {
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

// Removes the entry and unloads what it held; anyone still holding it holds an unloaded resource.
template <class T>
void removeEntry(Loader::Map<T>& map, const std::string& name) {
    auto it = map.find(name);
    if (it == map.end()) return;
    // Held in a local before the erase so the resource is still alive when it is unloaded; only
    // those deriving from Resource are unloaded.
    const std::shared_ptr<T> resource = it->second;
    map.erase(it);
    if (auto unloadable = std::dynamic_pointer_cast<Resource>(resource)) unloadable->unload();
}

}  // namespace

Loader::Loader() = default;
Loader::~Loader() = default;

void Loader::resetStatics() {
    the = nullptr;
}

void Loader::init(const std::shared_ptr<Loader>& loader) {
    the = loader;
}

void Loader::projectError(const std::string& culprit) {
    Morv::fatal(Morv::FatalStream::Err, std::string(projectFile) + ": " + culprit);
}

// These do nothing in this class, and the load methods below never call their callbacks from here.
void Loader::quit() {}
void Loader::hideKeyboard() {}
void Loader::showKeyboard() {}
void Loader::setCursorBusy(bool) {}
void Loader::setHandCursor() {}
void Loader::setNormalCursor() {}
void Loader::loadURL(const std::string&) {}

std::shared_ptr<Font> Loader::loadFont(const std::string&, const std::shared_ptr<FontStyle>&,
                                       int32_t) {
    return nullptr;
}

void Loader::loadVideo(const std::string&, std::function<void(std::shared_ptr<Resource>)>) {}
void Loader::loadMusic(const std::string&, std::function<void(std::shared_ptr<Music>)>) {}
void Loader::loadSound(const std::string&, std::function<void(std::shared_ptr<Sound>)>) {}
void Loader::loadBlob(const std::string&, std::function<void(std::shared_ptr<Blob>)>) {}
void Loader::loadImage(const std::string&, std::function<void(std::shared_ptr<Image>)>) {}

void Loader::loadStarted(int32_t count) {
    // Zero files keeps loadcount at 1 so getLoadPercentage does not divide by zero and reports
    // 100.
    if (count <= 0) {
        loadcount = 1;
        numberOfFiles = 0;
    } else {
        loadcount = count;
        numberOfFiles = count;
    }
}

void Loader::loadDummyFile() {
    --numberOfFiles;
    checkComplete();
}

void Loader::checkComplete() {
    // Runs the callback only once every file is counted and a callback is set.
    if (numberOfFiles > 0 || !loadFinished) return;
    // The callback may start the next load, which replaces loadFinished while it runs.
    const Callback done = loadFinished;
    done();
}

json Loader::parseProject() {
    const std::shared_ptr<Blob> blob = getBlob(projectFile);
    // The project file must have been loaded first, through loadProject.
    if (!blob) throw std::runtime_error("project.quarn is not loaded");
    try {
        return json::parse(blob->toString());
    } catch (const json::exception& error) {
        // The library's message quotes the offending text in full (a 400-digit number, say);
        // the start of it says enough on one line.
        std::string what = error.what();
        // A message over 120 characters becomes its first 117 plus "...", 120 in all.
        if (what.size() > 120) what = what.substr(0, 117) + "...";
        projectError("not valid JSON: " + what);
    }
}

void Loader::initProject() {
    const json project = parseProject();
    try {
        readProject(project);
    } catch (const ProjectError& error) {
        // Every ProjectError from reading becomes one line prefixed with the project file's name.
        projectError(error.what());
    }
}

void Loader::readProject(const json& project) {
    if (!project.is_object()) throw ProjectError("the document is no object");
    auto gameIt = project.find("game");
    if (gameIt == project.end() || !gameIt->is_object()) throw ProjectError("no \"game\" object");
    const json& game = *gameIt;
    auto nameIt = game.find("name");
    // A missing or non-string game name becomes empty rather than an error.
    name = nameIt != game.end() && nameIt->is_string() ? nameIt->get<std::string>() : "";
    width = sizeMember(game, "width");
    height = sizeMember(game, "height");

    for (const json& element : arrayMember(project, "assets", "the project")) {
        const std::string id = stringMember(element, "id", "an asset");
        const std::string where = "asset " + inQuotes(id);
        const std::string file = stringMember(element, "file", where);
        // An empty name would be opened as nothing, and the error could not say what is missing.
        if (file.empty()) throw ProjectError(where + " has an empty \"file\"");
        // Assets are keyed by id; a repeated id keeps the last entry. The loaded resource itself
        // will be stored under the asset's name.
        assets[id] = std::make_shared<Asset>(stringMember(element, "name", where), file,
                                             stringMember(element, "type", where));
    }

    std::vector<std::shared_ptr<Room>> inFileOrder;
    for (const json& element : arrayMember(project, "rooms", "the project")) {
        const std::string id = stringMember(element, "id", "a room");
        const std::string where = "room " + inQuotes(id);
        // Rooms are keyed by their name in the map but found as parents by their id.
        auto room = std::make_shared<Room>(id);
        for (const json& assetId : arrayMember(element, "assets", where)) {
            if (!assetId.is_string())
                throw ProjectError(where + " lists an asset id that is no string");
            auto asset = lookup(assets, assetId.get<std::string>());
            if (!asset)
                throw ProjectError(where + " lists unknown asset " +
                                   inQuotes(assetId.get<std::string>()));
            // A type without a loader here would never be counted down: the load would hang.
            if (!loadableType(asset->type)) {
                throw ProjectError(where + " lists asset " + inQuotes(assetId.get<std::string>()) +
                                   " of type " + inQuotes(asset->type) +
                                   ", which cannot be loaded here");
            }
            room->assets.push_back(asset);
        }
        if (element.contains("parent")) {
            // Until the pass below, the parent is a placeholder holding only the id.
            room->parent = std::make_shared<Room>(stringMember(element, "parent", where));
        }
        rooms[stringMember(element, "name", where)] = room;
        inFileOrder.push_back(room);
    }

    // A parent id that names no room keeps its empty placeholder.
    for (const auto& room : inFileOrder) {
        if (!room->parent) continue;
        for (const auto& candidate : inFileOrder) {
            // The first room in file order with that id becomes the parent.
            if (candidate->id == room->parent->id) {
                room->parent = candidate;
                break;
            }
        }
    }
    // Loading a room walks its ancestors; a cycle would never end.
    for (const auto& room : inFileOrder) {
        // Starting the set with the room itself catches a room that is its own parent; A with
        // parent B and B with parent A fails at A's second step.
        std::set<const Room*> seen{room.get()};
        for (auto ancestor = room->parent; ancestor; ancestor = ancestor->parent) {
            if (!seen.insert(ancestor.get()).second) {
                // Rooms hold their parents: a cycle of them would never be freed.
                for (const auto& each : inFileOrder) each->parent = nullptr;
                throw ProjectError("room " + inQuotes(room->id) + " is its own ancestor");
            }
        }
    }
}

void Loader::loadRoom(const std::string& roomName, Callback done) {
    auto room = lookup(rooms, roomName);
    // An unknown room name is reported as a project error.
    if (!room) projectError("no room is named " + inQuotes(roomName));
    loadRoomAssets(room);
    loadFiles(std::move(done), autoCleanupAssets);
}

void Loader::loadRoomAssets(const std::shared_ptr<Room>& room) {
    // Ancestors are queued after the room; enqueue keeps an asset shared with an ancestor once.
    for (const auto& asset : room->assets) enqueue(asset);
    if (room->parent) loadRoomAssets(room->parent);
}

void Loader::loadShaders(Callback done) {
    const json project = parseProject();
    auto it = project.find("shaders");
    // Without shaders the callback runs at once, since no blob callback would count down to it.
    if (it == project.end() || !it->is_array() || it->empty()) {
        done();
        return;
    }
    try {
        // Checked before any load starts, so the name and file reads below always find strings.
        checkShaders(project);
    } catch (const ProjectError& error) {
        projectError(error.what());
    }
    // The count is shared by every blob callback; with three shaders done runs after the third
    // distinct one arrives.
    auto remaining = std::make_shared<int32_t>(static_cast<int32_t>(it->size()));
    for (const json& shader : *it) {
        const std::string shaderName = shader["name"].get<std::string>();
        loadBlob(shader["file"].get<std::string>(),
                 [this, shaderName, remaining, done](std::shared_ptr<Blob> blob) {
                     // A second arrival for a name already stored neither replaces it nor counts
                     // down.
                     if (shaders.count(shaderName) != 0) return;
                     shaders[shaderName] = std::move(blob);
                     if (--*remaining == 0) done();
                 });
    }
}

void Loader::checkShaders(const json& project) {
    auto it = project.find("shaders");
    // Without a list there is nothing to load, as in loadShaders.
    if (it == project.end() || !it->is_array()) return;
    // A repeated name is never counted down, so start-up would never finish.
    std::set<std::string> names;
    for (const json& shader : *it) {
        const std::string shaderName = stringMember(shader, "name", "a shader");
        stringMember(shader, "file", "shader " + inQuotes(shaderName));
        // A repeated name hits the early return in the blob callback, so the count would stay
        // above zero.
        if (!names.insert(shaderName).second)
            throw ProjectError("shader " + inQuotes(shaderName) + " is listed twice");
    }
}

void Loader::loadProject(Callback done) {
    // The project file is loaded as a blob named after itself, which getBlob in parseProject then
    // finds.
    enqueue(std::make_shared<Asset>(projectFile, projectFile, "blob"));
    // Cleanup stays off, so nothing loaded earlier is unloaded and the queue still holds the
    // project asset afterwards.
    loadFiles([this, done] { loadShaders(done); }, false);
}

void Loader::loadFiles(Callback done, bool autoCleanup) {
    // The generation lets the end of this call tell whether a load started from its completion ran
    // in between.
    const uint64_t generation = ++loadGeneration;
    loadFinished = std::move(done);
    // The counter is set before any load starts, since a loader may call back at once.
    loadStarted(static_cast<int32_t>(enqueued.size()));
    if (enqueued.empty()) {
        // With nothing queued the count is already zero, so the callback runs here.
        checkComplete();
    } else {
        // The completion may start another load that replaces the queue; walk this one.
        const auto queue = enqueued;
        for (const auto& asset : queue) {
            const std::string& assetName = asset->name;
            auto stored = [this, assetName](auto& map, auto resource) {
                // A name stored meanwhile by another arrival is neither replaced nor counted
                // again.
                if (map.count(assetName) != 0) return;
                map[assetName] = std::move(resource);
                --numberOfFiles;
                checkComplete();
            };
            // A name already held loads nothing but still counts as one file done.
            auto load = [&](auto& map, auto loadFile) {
                // A name already held loads nothing but still counts as one file done.
                if (map.count(assetName) != 0) {
                    loadDummyFile();
                    return;
                }
                (this->*loadFile)(asset->file, [stored, &map](auto resource) {
                    stored(map, std::move(resource));
                });
            };
            if (asset->type == "image") {
                load(images, &Loader::loadImage);
            } else if (asset->type == "music") {
                load(musics, &Loader::loadMusic);
            } else if (asset->type == "sound") {
                load(sounds, &Loader::loadSound);
            } else if (asset->type == "video") {
                load(videos, &Loader::loadVideo);
            } else if (asset->type == "blob") {
                load(blobs, &Loader::loadBlob);
            } else {
                // Queued assets come from validated rooms or loadProject, so this is reached only
                // by types no map holds.
                projectError("asset " + inQuotes(assetName) + " has type " + inQuotes(asset->type) +
                             ", which cannot be loaded here");
            }
        }
    }
    // A load started from the completion has cleaned up for its own queue already; cleaning up
    // again here would unload what it just loaded.
    if (autoCleanup && generation == loadGeneration) cleanup();
}

void Loader::cleanup() {
    // Anything whose name and type are not in the finished queue is removed and unloaded.
    for (const auto& n : namesOf(images)) {
        if (!containsAsset(n, "image", enqueued)) removeImage(images, n);
    }
    for (const auto& n : namesOf(musics)) {
        if (!containsAsset(n, "music", enqueued)) removeMusic(musics, n);
    }
    for (const auto& n : namesOf(sounds)) {
        if (!containsAsset(n, "sound", enqueued)) removeSound(sounds, n);
    }
    for (const auto& n : namesOf(videos)) {
        if (!containsAsset(n, "video", enqueued)) removeVideo(videos, n);
    }
    for (const auto& n : namesOf(blobs)) {
        if (!containsAsset(n, "blob", enqueued)) removeBlob(blobs, n);
    }
    // Emptying the queue makes the next load start from its own assets only.
    enqueued = {};
}

void Loader::removeVideo(Map<Resource>& map, const std::string& n) {
    removeEntry(map, n);
}
void Loader::removeSound(Map<Sound>& map, const std::string& n) {
    removeEntry(map, n);
}
void Loader::removeMusic(Map<Music>& map, const std::string& n) {
    removeEntry(map, n);
}
void Loader::removeBlob(Map<Blob>& map, const std::string& n) {
    auto it = map.find(n);
    if (it == map.end()) return;
    const std::shared_ptr<Blob> blob = it->second;
    map.erase(it);
    // Every blob is unloaded directly; anyone still holding it holds an unloaded blob.
    blob->unload();
}
void Loader::removeImage(Map<Image>& map, const std::string& n) {
    removeEntry(map, n);
}

void Loader::enqueue(const std::shared_ptr<Asset>& asset) {
    for (const auto& queued : enqueued) {
        // Compares pointers: two Asset objects with the same name and file are both queued.
        if (queued == asset) return;
    }
    enqueued.push_back(asset);
}

std::vector<std::string> Loader::getAvailableVideos() {
    return namesOf(videos);
}
std::vector<std::string> Loader::getAvailableSounds() {
    return namesOf(sounds);
}
std::vector<std::string> Loader::getAvailableMusic() {
    return namesOf(musics);
}
std::vector<std::string> Loader::getAvailableImages() {
    return namesOf(images);
}
std::vector<std::string> Loader::getAvailableBlobs() {
    return namesOf(blobs);
}

std::shared_ptr<Blob> Loader::getShader(const std::string& n) {
    // Filled only by loadShaders, keyed by shader name.
    return lookup(shaders, n);
}
std::shared_ptr<Resource> Loader::getVideo(const std::string& n) {
    return lookup(videos, n);
}
std::shared_ptr<Music> Loader::getMusic(const std::string& n) {
    return lookup(musics, n);
}
std::shared_ptr<Blob> Loader::getBlob(const std::string& n) {
    return lookup(blobs, n);
}

std::shared_ptr<Image> Loader::imageOrNone(const std::string& name) {
    // Gives nothing rather than failing when no loader is set yet.
    return the ? the->getImage(name) : nullptr;
}

std::shared_ptr<Sound> Loader::soundOrNone(const std::string& name) {
    return the ? the->getSound(name) : nullptr;
}

std::shared_ptr<Sound> Loader::getSound(const std::string& n) {
    auto sound = lookup(sounds, n);
    // An empty name gives nothing without a trace line.
    if (!sound && !n.empty()) QUARN_TRACE("Sound '" + n + "' not found");
    return sound;
}

std::shared_ptr<Image> Loader::getImage(const std::string& n) {
    auto image = lookup(images, n);
    if (!image && !n.empty()) QUARN_TRACE("Could not find image " + n + ".");
    return image;
}

int32_t Loader::getLoadPercentage() {
    // With 4 files and 3 still pending, (4 - 3) / 4 * 100 gives 25.
    return static_cast<int32_t>(static_cast<double>(loadcount - numberOfFiles) / loadcount * 100);
}

bool Loader::containsAsset(const std::string& n, const std::string& type,
                           const std::vector<std::shared_ptr<Asset>>& list) {
    for (const auto& asset : list) {
        // Name and type must both match, so an image and a sound may share a name and are kept
        // apart.
        if (asset->name == n && asset->type == type) return true;
    }
    return false;
}

}  // namespace quarn

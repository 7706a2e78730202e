// Reads the project file and loads its assets room by room into per-type maps, where the game
// and the painters fetch them by name. The file loaders themselves are the platform's
// (backend::Loader); on this platform every load completes inside the call that asked for it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Morv/TheOne.h"
#include "quarn/loader/Asset.h"
#include "quarn/loader/Room.h"

namespace quarn {

class Blob;
class Font;
class FontStyle;
class Image;
class Music;
class Resource;
class Sound;

class Loader {
public:
    using Callback = std::function<void()>;
    template <class T>
    using Map = std::map<std::string, std::shared_ptr<T>>;

    static Morv::TheOne<Loader> the;

    Callback loadFinished;
    std::vector<std::shared_ptr<loader::Asset>> enqueued;
    std::string name;
    int32_t height = -1;
    int32_t width = -1;
    bool autoCleanupAssets = true;
    bool isQuitable = false;
    Map<loader::Room> rooms;
    Map<loader::Asset> assets;
    int32_t numberOfFiles = 100;
    int32_t loadcount = 100;
    Map<Blob> shaders;
    // Nothing on this platform plays video; the map exists so that rooms can be cleaned up alike.
    Map<Resource> videos;
    Map<Music> musics;
    Map<Sound> sounds;
    Map<Image> images;
    Map<Blob> blobs;

    Loader();
    virtual ~Loader();

    // Platform hooks; all do nothing here.
    virtual void quit();
    virtual void hideKeyboard();
    virtual void showKeyboard();
    virtual void setCursorBusy(bool busy);
    virtual void setHandCursor();
    virtual void setNormalCursor();
    virtual void loadURL(const std::string& url);

    // File loaders: the base does nothing; backend::Loader supplies them.
    virtual std::shared_ptr<Font> loadFont(const std::string& name,
                                           const std::shared_ptr<FontStyle>& style, int32_t size);
    virtual void loadVideo(const std::string& file,
                           std::function<void(std::shared_ptr<Resource>)> done);
    virtual void loadMusic(const std::string& file,
                           std::function<void(std::shared_ptr<Music>)> done);
    virtual void loadSound(const std::string& file,
                           std::function<void(std::shared_ptr<Sound>)> done);
    virtual void loadBlob(const std::string& file, std::function<void(std::shared_ptr<Blob>)> done);
    virtual void loadImage(const std::string& file,
                           std::function<void(std::shared_ptr<Image>)> done);

    virtual void loadStarted(int32_t count);
    virtual void loadDummyFile();
    virtual void checkComplete();
    // Parses the blob "project.quarn" anew on every call.
    virtual nlohmann::json parseProject();
    virtual void initProject();
    virtual void loadRoom(const std::string& name, Callback done);
    virtual void loadRoomAssets(const std::shared_ptr<loader::Room>& room);
    virtual void loadShaders(Callback done);
    virtual void loadProject(Callback done);
    virtual void loadFiles(Callback done, bool autoCleanup);
    virtual void cleanup();
    virtual void removeVideo(Map<Resource>& map, const std::string& name);
    virtual void removeSound(Map<Sound>& map, const std::string& name);
    virtual void removeMusic(Map<Music>& map, const std::string& name);
    virtual void removeBlob(Map<Blob>& map, const std::string& name);
    virtual void removeImage(Map<Image>& map, const std::string& name);
    virtual void enqueue(const std::shared_ptr<loader::Asset>& asset);
    virtual std::vector<std::string> getAvailableVideos();
    virtual std::vector<std::string> getAvailableSounds();
    virtual std::vector<std::string> getAvailableMusic();
    virtual std::vector<std::string> getAvailableImages();
    virtual std::vector<std::string> getAvailableBlobs();
    virtual std::shared_ptr<Blob> getShader(const std::string& name);
    virtual std::shared_ptr<Resource> getVideo(const std::string& name);
    virtual std::shared_ptr<Sound> getSound(const std::string& name);
    virtual std::shared_ptr<Music> getMusic(const std::string& name);
    virtual std::shared_ptr<Image> getImage(const std::string& name);
    virtual std::shared_ptr<Blob> getBlob(const std::string& name);
    virtual int32_t getLoadPercentage();

    static void init(const std::shared_ptr<Loader>& loader);
    // The loaded image or sound of that name, or none while no loader is up: the game's sprites
    // are also made where nothing was loaded (unit tests), and go without picture or sound then.
    static std::shared_ptr<Image> imageOrNone(const std::string& name);
    static std::shared_ptr<Sound> soundOrNone(const std::string& name);
    static bool containsAsset(const std::string& name, const std::string& type,
                              const std::vector<std::shared_ptr<loader::Asset>>& list);

    // A project file that would make a load hang or read an undefined entry ends the program with
    // one line naming the file and the culprit (exit status 1).
    [[noreturn]] static void projectError(const std::string& culprit);

    // The culprit of a project document that cannot be loaded; initProject and loadShaders end
    // the program with it, readers of documents that are not the running game's can catch it.
    struct ProjectError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // What initProject does with the parsed document; throws ProjectError.
    void readProject(const nlohmann::json& project);
    // loadShaders' checks of the "shaders" list; throws ProjectError.
    static void checkShaders(const nlohmann::json& project);

    static void resetStatics();

private:
    // Counts loadFiles calls, so that a load can tell whether its completion started another.
    uint64_t loadGeneration = 0;
};

}  // namespace quarn

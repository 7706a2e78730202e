#include "quarn/DataFolder.h"

#include <filesystem>
#include <system_error>

namespace quarn {

namespace {

const char* const projectFile = "project.quarn";

}  // namespace

std::optional<DataFolder::Place> DataFolder::find(const std::vector<Place>& places) {
    for (const Place& place : places) {
        std::error_code error;
        // A folder that cannot be read is passed over like one without the file. Anything by
        // the name counts, so that a project file that is no regular file (a FIFO, a folder) is
        // refused by the reader with its own line instead of sending the search elsewhere.
        if (std::filesystem::exists(std::filesystem::path(place.folder) / projectFile, error))
            return place;
    }
    return std::nullopt;
}

std::string DataFolder::notFound(const std::vector<Place>& places) {
    std::string line = std::string("no game data (") + projectFile + ") in ";
    for (std::size_t i = 0; i < places.size(); ++i) {
        std::string folder = places[i].folder;
        if (folder.empty()) {
            std::error_code error;
            folder = std::filesystem::current_path(error).string();
        }
        line += (i == 0 ? "" : ", ") + folder + " (" + places[i].what + ")";
    }
    return line;
}

std::string DataFolder::executableFolder() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}

}  // namespace quarn

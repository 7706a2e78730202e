// Finds the folder that holds a game's data: the first of the places a game names, in its order,
// with the project file in it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quarn {

class DataFolder {
public:
    struct Place {
        // How the place was chosen, for the line that names it ("--data", "$VANTO_DATA").
        std::string what;
        // Empty for the working directory.
        std::string folder;
    };

    // The first place whose folder holds project.quarn.
    static std::optional<Place> find(const std::vector<Place>& places);

    // One line naming every place that was looked at, for when none holds the data.
    static std::string notFound(const std::vector<Place>& places);

    // The folder of the running executable, symbolic links resolved, so that a link to the
    // executable still finds the data installed beside it. Empty when the system cannot say.
    static std::string executableFolder();
};

}  // namespace quarn

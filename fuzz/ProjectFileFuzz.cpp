// The loader's checks of a project document: a document either loads into assets and rooms that
// can all be walked and enqueued, or is refused with a named culprit, never read out of bounds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "quarn/Loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json project = nlohmann::json::parse(text, nullptr, false);
    if (project.is_discarded()) return 0;
    auto loader = std::make_shared<quarn::Loader>();
    try {
        quarn::Loader::checkShaders(project);
        loader->readProject(project);
    } catch (const quarn::Loader::ProjectError&) {
        return 0;
    }
    // Every room's assets and ancestors, as loadRoom enqueues them; the base loader's file
    // loaders do nothing, so nothing is read from disk.
    for (const auto& [name, room] : loader->rooms) {
        loader->loadRoomAssets(room);
        loader->enqueued.clear();
    }
    return 0;
}

// Level files as the game reads them: the length checks first, then, for a file they pass, the
// grid and the object records read through a blob, which refuses to read past the end.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Vanto.h"
#include "quarn/Blob.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = std::make_shared<quarn::Bytes>(data, data + size);
    if (!Vanto::checkLevelBlob(*bytes).empty()) return 0;
    // What the checks let through must read to its end without leaving the blob.
    quarn::Blob blob(bytes);
    const std::int32_t w = blob.readS32BE();
    const std::int32_t h = blob.readS32BE();
    std::vector<std::vector<std::int32_t>> map(static_cast<std::size_t>(w));
    for (auto& column : map) {
        for (std::int32_t row = 0; row < h; ++row) column.push_back(blob.readS32BE());
    }
    const std::int32_t count = blob.readS32BE();
    std::vector<std::int32_t> objects;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(count) * 3; ++i)
        objects.push_back(blob.readS32BE());
    return 0;
}

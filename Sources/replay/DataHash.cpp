/*
 * Fingerprints a data folder by digesting each regular file's name in sorted path order. After the
 * name goes either the file's whole contents (the project file and files without an extension) or
 * a PNG's size bytes; all other files are skipped.
 */
#include "DataHash.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Digest.h"

namespace {

// Returns at most limit bytes; a shorter file, or one that cannot be opened, yields only what was
// read, possibly nothing.
std::string contents(const std::filesystem::path& file, std::size_t limit) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(limit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

std::uint64_t DataHash::of(const std::string& folder) {
    const std::filesystem::path root = folder.empty() ? "." : folder;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // Given the error code, a missing folder ends the listing instead of throwing, and it hashes
    // as having no files.
    for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
        if (entry.is_regular_file(error)) files.push_back(entry.path());
    }
    // Sorting makes the digest independent of the order in which the directory lists its files.
    std::sort(files.begin(), files.end());
    Digest digest;
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        const std::string extension = file.extension().string();
        if (name == "project.quarn" || extension.empty()) {
            // The project file and the level files, whole (they are small).
            digest.add(name);
            digest.add(contents(file, 16u << 20));
        } else if (extension == ".png") {
            // A PNG's width and height stand at bytes 16 to 23 of its header.
            const std::string head = contents(file, 24);
            digest.add(name);
            digest.add(head.size() == 24 ? head.substr(16) : head);
        }
    }
    return digest.value;
}

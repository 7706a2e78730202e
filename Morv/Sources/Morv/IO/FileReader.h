// Reads a file through a C stdio stream; a file that cannot be opened ends the process. Relative
// names are read from the data folder, so the game runs from any working directory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "Morv/IO/Reader.h"

namespace Morv {

class FileReader : public Reader {
public:
    // What a file of each kind may weigh. Each is far above anything the game ships and far
    // below what would exhaust memory, so a damaged or hostile file is refused before it is read.
    static constexpr std::int64_t blobLimit = 32 << 20;
    static constexpr std::int64_t imageLimit = 32 << 20;
    static constexpr std::int64_t soundLimit = 64 << 20;
    static constexpr std::int64_t musicLimit = 64 << 20;

    // Prints one line naming the file and its problem and exits with status 1 when the file
    // cannot be opened, is no regular file or is larger than limit bytes.
    explicit FileReader(const std::string& name, std::int64_t limit = blobLimit);
    ~FileReader() override;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    std::int32_t read(void* buffer, std::int32_t length) override;
    std::uint8_t* readAll() override;
    std::int32_t size() override;
    std::int32_t pos() override;
    void seek(std::int32_t position) override;

    // Opens for reading in binary mode and measures the size. On failure prints
    // "Could not open <path>" (with the reason where it is not plain absence) or
    // "<name> is too large: ..." on standard output and returns false.
    bool open(const std::string& name, std::int64_t limit = blobLimit);
    void close();

    // The folder relative names are read from; empty (the default) is the working directory.
    // Set once by the executable before start-up.
    static void setFolder(const std::string& folder);
    // Where a name is read from: absolute names as they are, others inside the data folder.
    static std::string pathOf(const std::string& name);

private:
    // Opens the file, or says why it cannot: the line both failure paths print.
    std::string openQuietly(const std::string& name, std::int64_t limit);

    std::FILE* file = nullptr;
    std::int32_t length = 0;
};

}  // namespace Morv

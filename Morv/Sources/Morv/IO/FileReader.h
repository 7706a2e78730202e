// Reads a file through a C stdio stream; a file that cannot be opened ends the process.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "Morv/IO/Reader.h"

namespace Morv {

class FileReader : public Reader {
public:
    // Prints "Could not open <name>" and exits with status 1 when the file cannot be opened.
    explicit FileReader(const std::string& name);
    ~FileReader() override;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    std::int32_t read(void* buffer, std::int32_t length) override;
    std::uint8_t* readAll() override;
    std::int32_t size() override;
    std::int32_t pos() override;
    void seek(std::int32_t position) override;

    // Opens for reading in binary mode and measures the size. On failure prints
    // "Could not open <name>" on standard output and returns false.
    bool open(const std::string& name);
    void close();

private:
    bool openQuietly(const std::string& name);

    std::FILE* file = nullptr;
    std::int32_t length = 0;
};

}  // namespace Morv

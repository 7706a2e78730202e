#include "Morv/IO/FileReader.h"

#include <sys/stat.h>
#include "Morv/Fatal.h"

#include <cstdlib>

namespace Morv {

FileReader::FileReader(const std::string& name) {
    // No caller can go on without its file.
    if (!openQuietly(name)) fatal(FatalStream::Out, "Could not open " + name);
}

FileReader::~FileReader() {
    close();
}

bool FileReader::open(const std::string& name) {
    if (openQuietly(name)) return true;
    std::printf("Could not open %s\n", name.c_str());
    std::fflush(stdout);
    return false;
}

bool FileReader::openQuietly(const std::string& name) {
    close();
    file = std::fopen(name.c_str(), "rb");
    struct stat info {};
    // A directory opens as a stream on Linux but has no bytes to give.
    if (file != nullptr && fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) &&
        std::fseek(file, 0, SEEK_END) == 0) {
        const long end = std::ftell(file);
        if (end >= 0 && end <= INT32_MAX && std::fseek(file, 0, SEEK_SET) == 0) {
            length = static_cast<std::int32_t>(end);
            return true;
        }
    }
    close();
    return false;
}

void FileReader::close() {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
    length = 0;
}

std::int32_t FileReader::size() {
    return length;
}

std::uint8_t* FileReader::readAll() {
    seek(0);
    auto* buffer = new std::uint8_t[length > 0 ? length : 1];
    const std::int32_t got = read(buffer, length);
    // A file that shrank since open: the rest stays zero rather than uninitialised.
    for (std::int32_t i = got; i < length; ++i) buffer[i] = 0;
    return buffer;
}

std::int32_t FileReader::read(void* buffer, std::int32_t count) {
    if (file == nullptr || count <= 0) return 0;
    return static_cast<std::int32_t>(std::fread(buffer, 1, static_cast<std::size_t>(count), file));
}

std::int32_t FileReader::pos() {
    return file != nullptr ? static_cast<std::int32_t>(std::ftell(file)) : 0;
}

void FileReader::seek(std::int32_t position) {
    if (file != nullptr) std::fseek(file, position, SEEK_SET);
}

}  // namespace Morv

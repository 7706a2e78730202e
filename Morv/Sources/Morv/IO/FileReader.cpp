#include "Morv/IO/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "Morv/Fatal.h"

namespace Morv {

namespace {

// Process configuration rather than state: the executable sets it before the entry boots the
// layer, so boot leaves it alone.
std::string& dataFolder() {
    static std::string folder;
    return folder;
}

}  // namespace

FileReader::FileReader(const std::string& name, std::int64_t limit) {
    // No caller can go on without its file.
    const std::string problem = openQuietly(name, limit);
    if (!problem.empty()) fatal(FatalStream::Out, problem);
}

FileReader::~FileReader() {
    close();
}

void FileReader::setFolder(const std::string& folder) {
    dataFolder() = folder;
}

std::string FileReader::pathOf(const std::string& name) {
    const std::string& folder = dataFolder();
    if (folder.empty() || name.empty() || name.front() == '/') return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool FileReader::open(const std::string& name, std::int64_t limit) {
    const std::string problem = openQuietly(name, limit);
    if (problem.empty()) return true;
    std::printf("%s\n", problem.c_str());
    std::fflush(stdout);
    return false;
}

std::string FileReader::openQuietly(const std::string& given, std::int64_t limit) {
    close();
    const std::string name = pathOf(given);
    if (given.empty()) return "Could not open a file without a name";
    // Without O_NONBLOCK a FIFO in place of a data file would wait for a writer forever before
    // the type check below could refuse it.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "Could not open " + name;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return "Could not open " + name + ": not a regular file";
    }
    const std::int64_t bytes = info.st_size;
    if (bytes > limit || bytes > INT32_MAX) {
        ::close(fd);
        return name + " is too large: " + std::to_string(bytes) + " bytes, at most " +
               std::to_string(limit) + " allowed";
    }
    file = fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
        return "Could not open " + name;
    }
    length = static_cast<std::int32_t>(bytes);
    return "";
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
    auto* buffer = new std::uint8_t[length > 0 ? static_cast<std::size_t>(length) : 1];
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

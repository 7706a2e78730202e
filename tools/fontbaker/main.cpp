// fontbaker <font.ttf> <pixel size> <output.tovask>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "FontBaker.h"

// Reads the whole font, bakes and encodes it, then writes to a .tmp file that is renamed over the
// output, so a failed write removes the temporary file and leaves no partial output.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: fontbaker <font.ttf> <pixel size> <output.tovask>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::vector<std::uint8_t> ttf((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    try {
        // std::stoi throws for a size that is not a number and is caught below with the other
        // errors; a suffix such as "12px" still parses as 12.
        std::vector<std::uint8_t> bytes = FontBaker::bake(ttf, std::stoi(argv[2])).encode();
        std::string temp = std::string(argv[3]) + ".tmp";
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out || std::rename(temp.c_str(), argv[3]) != 0) {
            std::cerr << argv[3] << ": cannot be written\n";
            std::remove(temp.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// levelc <source.txt> <output>: compiles a level text into the game's binary level file.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "LevelSource.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: levelc <source> <output>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        std::vector<std::uint8_t> bytes = LevelSource::compile(text.str(), argv[1]).encode();
        // Written beside the target and renamed, so a failed run never leaves half a level.
        std::string temp = std::string(argv[2]) + ".tmp";
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out || std::rename(temp.c_str(), argv[2]) != 0) {
            std::cerr << argv[2] << ": cannot be written\n";
            std::remove(temp.c_str());
            return 1;
        }
    } catch (const LevelSourceError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}

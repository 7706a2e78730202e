// projectgen <project.txt> <project.quarn>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ProjectSource.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: projectgen <listing> <project file>\n";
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
        std::string json = ProjectSource::compile(text.str(), argv[1]);
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << json;
        if (!out) {
            std::cerr << argv[2] << ": cannot be written\n";
            return 1;
        }
    } catch (const ProjectSourceError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}

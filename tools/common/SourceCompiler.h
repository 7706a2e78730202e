// The command line of the tools that compile one source text into one generated file
// (levelc, projectgen): "<tool> <source> <output>". Errors of the source print one line and end
// with status 1; the output is written beside its target and renamed, so a failed run never
// leaves half a file behind.
#pragma once

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tools {

// compile turns the source's text (and its file name, for messages) into the output's bytes; it
// throws std::runtime_error with a one-line message for a faulty source.
inline int compileSource(
    int argc, char** argv, const char* usage,
    const std::function<std::string(const std::string&, const std::string&)>& compile) {
    if (argc != 3) {
        std::cerr << "usage: " << usage << "\n";
        return 2;
    }
    const std::string source = argv[1], output = argv[2];
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::cerr << source << ": cannot be read\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string bytes;
    try {
        bytes = compile(text.str(), source);
    } catch (const std::runtime_error& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    const std::string temp = output + ".tmp";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out || std::rename(temp.c_str(), output.c_str()) != 0) {
        std::cerr << output << ": cannot be written\n";
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}

}  // namespace tools

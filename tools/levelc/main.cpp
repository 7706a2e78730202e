// levelc <source.txt> <output>: compiles a level text into the game's binary level file.
#include <cstdint>
#include <string>
#include <vector>

#include "LevelSource.h"
#include "SourceCompiler.h"

int main(int argc, char** argv) {
    return tools::compileSource(argc, argv, "levelc <source> <output>",
                                [](const std::string& text, const std::string& name) {
                                    const std::vector<std::uint8_t> bytes =
                                        LevelSource::compile(text, name).encode();
                                    return std::string(bytes.begin(), bytes.end());
                                });
}

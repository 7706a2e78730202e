// A program's command line: its options, each with the line --help shows and what it does. Bad
// use is one line naming the mistake, then the usage, and status 2, as other programs do.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quarn {

class CommandLine {
public:
    struct Option {
        // The whole option as typed, "--data".
        std::string name;
        // What its argument is called in the usage ("DIR"); empty for an option without one.
        std::string argument;
        // One line for --help.
        std::string help;
        // Receives the argument, or an empty string for an option without one.
        std::function<void(const std::string&)> take;
    };

    // --help and --version come with every command line.
    CommandLine(std::string program, std::string version, std::string summary);

    void add(Option option);

    // Takes each option of args (the program name not included) in order. Returns nothing when
    // the program should go on; otherwise the status it ends with: 0 after --help (usage on
    // standard output) or --version, 2 after bad use (the mistake and the usage on standard
    // error).
    std::optional<int> parse(const std::vector<std::string>& args) const;

    std::string usage() const;

private:
    const Option* find(const std::string& name) const;
    int badUse(const std::string& mistake) const;

    std::string program;
    std::string version;
    std::string summary;
    std::vector<Option> options;
};

}  // namespace quarn

/*
 * Parses long options of the form --name, --name=value or --name value against registered options,
 * each with an argument placeholder, help text and an optional callback. parse answers --help and
 * --version itself, prints, and returns 0. Any misuse prints the mistake and the usage to stderr
 * and returns 2. A parse with no misuse returns nullopt after every callback has run in argument
 * order.
 */
#include "quarn/CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace quarn {

namespace {

const char* const helpOption = "--help";
const char* const versionOption = "--version";

void print(std::FILE* stream, const std::string& text) {
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
}

}  // namespace

CommandLine::CommandLine(std::string programName, std::string programVersion,
                         std::string programSummary)
    : program(std::move(programName)),
      version(std::move(programVersion)),
      summary(std::move(programSummary)) {
    // Both are answered by parse itself, which ends the program after them.
    options.push_back({helpOption, "", "show this help and exit", nullptr});
    options.push_back({versionOption, "", "show the version and exit", nullptr});
}

void CommandLine::add(Option option) {
    options.push_back(std::move(option));
}

const CommandLine::Option* CommandLine::find(const std::string& name) const {
    const auto found = std::find_if(options.begin(), options.end(),
                                    [&](const Option& option) { return option.name == name; });
    return found == options.end() ? nullptr : &*found;
}

int CommandLine::badUse(const std::string& mistake) const {
    print(stderr, program + ": " + mistake + "\n" + usage());
    return 2;
}

std::optional<int> CommandLine::parse(const std::vector<std::string>& args) const {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Positional arguments and a bare "--" are both rejected.
        if (arg.rfind("--", 0) != 0 || arg == "--")
            return badUse("unexpected argument '" + arg + "'");
        // "--data=DIR" and "--data DIR" are the same.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const Option* option = find(name);
        if (option == nullptr) return badUse("unknown option '" + name + "'");
        std::string value;
        // An empty placeholder marks a flag, which gets an empty value.
        if (option->argument.empty()) {
            if (equals != std::string::npos)
                return badUse("option '" + name + "' takes no argument");
        } else {
            // "--data=" and a trailing "--data" both leave the value empty and are rejected.
            // "--data --help" takes "--help" as the value.
            if (equals != std::string::npos)
                value = arg.substr(equals + 1);
            else if (i + 1 < args.size())
                value = args[++i];
            // An empty argument names nothing, and an empty folder would quietly mean this one.
            if (value.empty())
                return badUse("option '" + name + "' needs an argument " + option->argument);
        }
        if (name == helpOption) {
            print(stdout, usage());
            return 0;
        }
        if (name == versionOption) {
            print(stdout, program + " " + version + "\n");
            return 0;
        }
        // Callbacks run as they are parsed, so earlier ones have already run when a later mistake
        // returns 2.
        if (option->take) option->take(value);
    }
    return std::nullopt;
}

std::string CommandLine::usage() const {
    std::string text = "Usage: " + program + " [OPTION]...\n" + summary + "\n\nOptions:\n";
    std::vector<std::string> left;
    std::size_t width = 0;
    for (const Option& option : options) {
        // For example, "--help" (6 characters) and "--data DIR" (10) give a width of 10, so the
        // help text of --help starts after 6 spaces.
        left.push_back(option.argument.empty() ? option.name : option.name + " " + option.argument);
        width = std::max(width, left.back().size());
    }
    for (std::size_t i = 0; i < options.size(); ++i)
        text +=
            "  " + left[i] + std::string(width - left[i].size() + 2, ' ') + options[i].help + "\n";
    return text;
}

}  // namespace quarn

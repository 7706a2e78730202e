// Runs a real executable in a chosen directory and collects its standard output, standard
// error, exit status or signal. The process can be driven while it runs (e.g. with XInput).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "TempDir.h"

namespace support {

struct ProcessResult {
    std::string out;
    std::string err;
    // Exit status when the process exited, -1 otherwise.
    int status = -1;
    // The signal that ended the process, 0 when it exited.
    int signal = 0;
    // The process outlived its timeout and was killed.
    bool timedOut = false;
};

class Process {
public:
    // Starts executable with args in dir; env entries ("NAME=value") are added to the
    // environment.
    Process(const std::string& executable, const std::filesystem::path& dir,
            std::vector<std::string> args = {}, std::vector<std::string> env = {}) {
        const std::string outFile = (output / "stdout").string();
        const std::string errFile = (output / "stderr").string();
        // Everything the child needs is built before fork: only async-signal-safe calls after.
        std::vector<std::string> argvStrings{executable};
        argvStrings.insert(argvStrings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : argvStrings) argv.push_back(arg.data());
        argv.push_back(nullptr);
        // Entries of env replace inherited ones of the same name.
        auto named = [](std::string_view own, std::string_view other) {
            const std::size_t name = own.find('=') + 1;
            return other.size() >= name && other.substr(0, name) == own.substr(0, name);
        };
        std::vector<char*> envp;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            bool replaced = false;
            for (const std::string& own : env) replaced = replaced || named(own, *entry);
            if (!replaced) envp.push_back(*entry);
        }
        for (std::string& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        const std::string directory = dir.string();
        processId = fork();
        if (processId < 0) throw std::runtime_error("fork failed");
        if (processId == 0) {
            if (chdir(directory.c_str()) != 0) _exit(127);
            const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || err < 0) _exit(127);
            dup2(out, 1);
            dup2(err, 2);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
    }

    ~Process() {
        if (!finished) {
            kill(processId, SIGKILL);
            int ignored = 0;
            waitpid(processId, &ignored, 0);
        }
    }

    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return processId; }

    // Whether it still runs (reaps it when it has ended).
    bool running() {
        if (!finished) poll(WNOHANG);
        return !finished;
    }

    // Waits for the end; kills the process after timeout and reports that.
    ProcessResult wait(std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!finished && std::chrono::steady_clock::now() < until) {
            poll(WNOHANG);
            if (!finished) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!finished) {
            result.timedOut = true;
            kill(processId, SIGKILL);
            poll(0);
        }
        result.out = output.read("stdout");
        result.err = output.read("stderr");
        return result;
    }

    // What the process has written to standard output so far.
    std::string outSoFar() const { return output.read("stdout"); }
    std::string errSoFar() const { return output.read("stderr"); }

private:
    void poll(int options) {
        int status = 0;
        if (waitpid(processId, &status, options) != processId) return;
        finished = true;
        if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    }

    TempDir output;
    pid_t processId = -1;
    bool finished = false;
    ProcessResult result;
};

// Runs executable in dir to its end (at most timeout).
inline ProcessResult runProcess(const std::string& executable, const std::filesystem::path& dir,
                                std::chrono::milliseconds timeout = std::chrono::seconds(30),
                                std::vector<std::string> args = {},
                                std::vector<std::string> env = {}) {
    Process process(executable, dir, std::move(args), std::move(env));
    return process.wait(timeout);
}

}  // namespace support

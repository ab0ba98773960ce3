#pragma once
// A program run in a process of its own, for what only a whole process shows: its exit
// through main's return and the static destructors. Output (both streams) goes to a log
// file; a process that does not end within the limit is killed.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// The environment of this process with some variables replaced.
class ChildEnvironment {
public:
    ChildEnvironment(std::initializer_list<std::pair<std::string, std::string>> overrides)
    {
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            bool replaced = false;
            for (const auto& [key, value] : overrides)
                replaced = replaced || key == name;
            if (!replaced)
                m_entries.push_back(text);
        }
        for (const auto& [key, value] : overrides)
            m_entries.push_back(key + "=" + value);
        for (std::string& entry : m_entries)
            m_pointers.push_back(entry.data());
        m_pointers.push_back(nullptr);
    }
    char** Get() { return m_pointers.data(); }

private:
    std::vector<std::string> m_entries;
    std::vector<char*> m_pointers;
};

struct ChildEnd {
    bool finished = false; // else not started, or killed after the time limit
    int status = 0;        // as waitpid gives it
    std::string output;    // what it wrote

    bool Clean() const { return finished && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    // Where it went wrong, for a failure message.
    std::string Describe() const
    {
        std::ostringstream text;
        if (!finished)
            text << "did not end";
        else if (WIFSIGNALED(status))
            text << "killed by signal " << WTERMSIG(status);
        else
            text << "exit status " << WEXITSTATUS(status);
        text << "\n" << output;
        return text.str();
    }
    bool HasSanitizerReport() const
    {
        for (const char* mark : {"AddressSanitizer", "LeakSanitizer", "runtime error:"}) {
            if (output.find(mark) != std::string::npos)
                return true;
        }
        return false;
    }
};

inline ChildEnd RunChild(const std::vector<std::string>& arguments, char** environment,
                         const std::filesystem::path& log, std::chrono::seconds limit)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    ChildEnd end;
    if (spawned != 0)
        return end;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!end.finished && std::chrono::steady_clock::now() < deadline) {
        end.finished = waitpid(pid, &end.status, WNOHANG) == pid;
        if (!end.finished)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!end.finished) {
        kill(pid, SIGKILL);
        waitpid(pid, &end.status, 0);
    }
    std::ifstream in(log, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    end.output = text.str();
    return end;
}

// The running test program; the other programs of the build lie beside it.
inline std::filesystem::path ThisProgram()
{
    return std::filesystem::read_symlink("/proc/self/exe");
}

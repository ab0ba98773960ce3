#pragma once
// An X display of a test's own with a window manager on it: Xvfb at the size asked for
// and openbox, both ended with the object. A test that needs real window frames runs a
// copy of its own process on it (RunOnDisplay), since a process's windowing platform is
// chosen once; the copy knows itself by ManagedDisplayChild(). The display counts as
// running only once the manager has finished starting and manages windows: one mapped
// before that may never be framed, and Qt reads what the manager supports at its start.
#include "support/DesktopUser.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

class ManagedDisplay {
public:
    static constexpr const char* kXvfb = "/usr/bin/Xvfb";
    static constexpr const char* kOpenbox = "/usr/bin/openbox";
    static constexpr const char* kChildMark = "TALISO_MANAGED_DISPLAY_CHILD";
    // Generous: the sanitizer build on a loaded two-core machine is slow to start.
    static constexpr std::chrono::seconds kManagerStartLimit{60};

    ManagedDisplay(int width, int height)
    {
        namespace fs = std::filesystem;
        if (!fs::exists(kXvfb) || !fs::exists(kOpenbox)) {
            m_error = std::string(kXvfb) + " or " + kOpenbox + " missing: scripts/install-deps.sh installs xvfb and openbox";
            return;
        }
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            m_error = "no pipe";
            return;
        }
        ::fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        m_server = Spawn({kXvfb, "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", screen, "-nolisten", "tcp"}, {});
        ::close(pipeFds[1]);
        const std::string number = ReadLine(pipeFds[0], std::chrono::seconds(15));
        ::close(pipeFds[0]);
        if (m_server <= 0 || number.empty()) {
            m_error = "Xvfb did not come up";
            return;
        }
        m_display = ":" + number;
        m_manager = Spawn({kOpenbox, "--sm-disable"}, {"DISPLAY=" + m_display});
        if (m_manager <= 0) {
            m_error = "openbox could not be started";
            return;
        }
        DesktopUser watcher(m_display);
        if (!watcher.Ready()) {
            m_error = "no connection with XTEST to " + m_display;
            return;
        }
        if (const std::string missing = watcher.AwaitManager(kManagerStartLimit); !missing.empty())
            m_error = "openbox did not finish starting within " + std::to_string(kManagerStartLimit.count()) + " s: " + missing;
    }
    ~ManagedDisplay()
    {
        for (pid_t* pid : {&m_manager, &m_server}) End(*pid);
    }
    ManagedDisplay(const ManagedDisplay&) = delete;
    ManagedDisplay& operator=(const ManagedDisplay&) = delete;

    bool Running() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }

    static bool ManagedDisplayChild() { return std::getenv(kChildMark) != nullptr; }

    // Runs the tests of this process that the filter names once more, on this display
    // under Qt's X platform; true when they passed (their output goes to the test's).
    bool RunOnDisplay(const std::string& gtestFilter, std::chrono::seconds limit) const
    {
        const pid_t child = Spawn({"/proc/self/exe", "--gtest_filter=" + gtestFilter},
                                  {"DISPLAY=" + m_display, "QT_QPA_PLATFORM=xcb", std::string(kChildMark) + "=1"});
        if (child <= 0) return false;
        const auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    // The process's environment with the given variables set over it.
    static pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& overrides)
    {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry(*e);
            bool replaced = false;
            for (const std::string& o : overrides) replaced = replaced || entry.substr(0, o.find('=') + 1) == o.substr(0, o.find('=') + 1);
            if (!replaced) env.push_back(entry);
        }
        env.insert(env.end(), overrides.begin(), overrides.end());
        std::vector<char*> argv;
        std::vector<char*> envp;
        for (std::string& a : args) argv.push_back(a.data());
        for (std::string& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        pid_t pid = -1;
        return ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0 ? pid : -1;
    }

    static std::string ReadLine(int fd, std::chrono::milliseconds limit)
    {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{.fd = fd, .events = POLLIN, .revents = 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char c = 0;
            if (::read(fd, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return {};
    }

    static void End(pid_t& pid)
    {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        pid = -1;
    }

    pid_t m_server = -1;
    pid_t m_manager = -1;
    std::string m_display;
    std::string m_error;
};

// The program's end as it really happens: ProgramExitSession (a child process with a
// global application object, run through AfxWinMain) opens documents of both families
// and ends one way or another, or ends during its start; then its process exits through
// main's return and the static destructors. The end must be clean: exit status 0, no
// crash, no sanitizer report, and the settings saved.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr auto kTimeLimit = std::chrono::seconds(240); // the sanitizer build is slow

fs::path ThisProgramDirectory()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    bool finished = false; // else killed after the time limit
    int status = 0;        // as waitpid gives it
};

ChildEnd RunChild(const std::vector<std::string>& arguments, char** environment, const fs::path& log)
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
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &end.status, WNOHANG) == pid) {
            end.finished = true;
            return end;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &end.status, 0);
    return end;
}

bool HasSanitizerReport(const std::string& log)
{
    for (const char* mark : {"AddressSanitizer", "LeakSanitizer", "runtime error:"}) {
        if (log.find(mark) != std::string::npos)
            return true;
    }
    return false;
}

struct WayOut {
    const char* name;
    const char* argument; // as ProgramExitSession takes it
};

void PrintTo(const WayOut& way, std::ostream* out)
{
    *out << way.name;
}

class ProgramExit : public ::testing::TestWithParam<WayOut> {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("taliso-exit-" + std::to_string(std::random_device{}()) + "-" + GetParam().argument);
        for (const char* sub : {"program", "run", "tmp"})
            fs::create_directories(folder / sub);
        fs::permissions(folder / "run", fs::perms::owner_all);
        // No device answers on the port: the start offers the simulated families.
        std::ofstream(Ini(), std::ios::binary)
            << "[LANGUAGE]\nlan_numbers=1\nlanguage=1\n\n[LANGUAGE_1]\ndll=LAN_ENG.DLL\nhelp=HELP_ENG.HLP\nlan_1=English\n\n"
               "[SETUP]\nPort=1\nBaud=38400\nParity=EVEN\nSTXTimeout=3000\n\n[PORTS]\nCOM1="
            << (folder / "no-tty").string() << "\n";
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path Ini() const { return folder / "program" / "Taliso.INI"; }

    fs::path folder;
};

TEST_P(ProgramExit, EndsCleanly)
{
    ChildEnvironment environment({{"XDG_RUNTIME_DIR", (folder / "run").string()},
                                  {"TMPDIR", (folder / "tmp").string()},
                                  {"QT_QPA_PLATFORM", "offscreen"}});
    const fs::path log = folder / "session.log";
    const ChildEnd end =
        RunChild({(ThisProgramDirectory() / "ProgramExitSession").string(), (folder / "program" / "Taliso").string(),
                  GetParam().argument},
                 environment.Get(), log);
    const std::string output = ReadText(log);

    ASSERT_TRUE(end.finished) << "the program did not end\n" << output;
    ASSERT_FALSE(WIFSIGNALED(end.status)) << "killed by signal " << WTERMSIG(end.status) << "\n" << output;
    EXPECT_EQ(WEXITSTATUS(end.status), 0) << output;
    EXPECT_FALSE(HasSanitizerReport(output)) << output;
    EXPECT_NE(ReadText(Ini()).find("[Settings]"), std::string::npos) << "the settings were saved at the end";
}

INSTANTIATE_TEST_SUITE_P(WaysOut, ProgramExit,
                         ::testing::Values(WayOut{"FileExit", "exit"}, WayOut{"ClosingTheMainWindow", "close"},
                                           WayOut{"ExitWithTheLoginDialogOpen", "login"},
                                           WayOut{"ExitFromTheLoginDialogOfTheStart", "startup"}),
                         [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

} // namespace

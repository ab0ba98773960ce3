// The program's end as it really happens: ProgramExitSession (a child process with a
// global application object, run through AfxWinMain) opens documents of both families
// and ends one way or another, or ends during its start; then its process exits through
// main's return and the static destructors. The end must be clean: exit status 0, no
// crash, no sanitizer report, and the settings saved. The program runs on a desktop whose
// numbers take a decimal comma, and still writes them with a point.
#include "support/ChildProcess.h"
#include "support/CommaDesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr auto kTimeLimit = std::chrono::seconds(240); // the sanitizer build is slow

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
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
    ASSERT_EQ(comma_desktop::EnvironmentDecimalPoint(comma_desktop::kLocale), ",")
        << "the locale " << comma_desktop::kLocale << " is missing; scripts/install-deps.sh generates it";
    ChildEnvironment environment({{"XDG_RUNTIME_DIR", (folder / "run").string()},
                                  {"TMPDIR", (folder / "tmp").string()},
                                  {"QT_QPA_PLATFORM", "offscreen"},
                                  {"LC_ALL", comma_desktop::kLocale}});
    const ChildEnd end = RunChild({(ThisProgram().parent_path() / "ProgramExitSession").string(),
                                   (folder / "program" / "Taliso").string(), GetParam().argument},
                                  environment.Get(), folder / "session.log", kTimeLimit);

    EXPECT_TRUE(end.Clean()) << end.Describe();
    EXPECT_FALSE(end.HasSanitizerReport()) << end.output;
    EXPECT_NE(ReadText(Ini()).find("[Settings]"), std::string::npos) << "the settings were saved at the end";
    EXPECT_NE(end.output.find("Mean period:     4.0000"), std::string::npos)
        << "the diagnosis report writes its numbers with a point:\n"
        << end.output;
}

INSTANTIATE_TEST_SUITE_P(WaysOut, ProgramExit,
                         ::testing::Values(WayOut{"FileExit", "exit"}, WayOut{"ClosingTheMainWindow", "close"},
                                           WayOut{"ExitWithTheLoginDialogOpen", "login"},
                                           WayOut{"ExitFromTheLoginDialogOfTheStart", "startup"},
                                           WayOut{"QuitWithTheDocumentsOpen", "quit"}),
                         [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

} // namespace

#pragma once
// A test body that must meet a desktop whose numbers use a decimal comma: the application
// object takes its locale from the environment once, when it is made, so the body runs in
// a fresh process of this test binary with LC_ALL set to a comma locale, unless this
// process already has one (as in the suite's second run under de_DE.UTF-8).
//
//     TEST_F(Suite, Name)
//     {
//         if (comma_desktop::RanElsewhere()) return;
//         ... the body, which here sees the comma desktop ...
//     }
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <langinfo.h>
#include <locale.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace comma_desktop {

constexpr char kLocale[] = "de_DE.UTF-8";

// The decimal point that the environment's locale gives numbers; empty when it names none
// that is installed.
inline std::string EnvironmentDecimalPoint(const char* name = "")
{
    const locale_t locale = ::newlocale(LC_NUMERIC_MASK, name, locale_t(nullptr));
    if (locale == locale_t(nullptr)) return std::string();
    std::string point = ::nl_langinfo_l(RADIXCHAR, locale);
    ::freelocale(locale);
    return point;
}

inline std::string CurrentTestFilter()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
}

// The environment of this process with LC_ALL replaced by the comma locale.
inline std::vector<std::string> CommaEnvironment()
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (!std::string_view(*variable).starts_with("LC_ALL=")) variables.emplace_back(*variable);
    variables.push_back(std::string("LC_ALL=") + kLocale);
    return variables;
}

// The exit status of this test binary run for the current test alone under the comma
// locale; -1 when it could not run or did not end normally.
inline int RunCurrentTestUnderCommaLocale()
{
    std::string program = "/proc/self/exe";
    std::string filter = CurrentTestFilter();
    std::vector<char*> arguments = {program.data(), filter.data(), nullptr};
    std::vector<std::string> variables = CommaEnvironment();
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments.data(), environment.data()) != 0)
        return -1;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// True when the body ran in a child process (its result is recorded here): the caller
// returns. False when this process already has a comma desktop: the caller's body runs.
inline bool RanElsewhere()
{
    if (EnvironmentDecimalPoint() == ",") return false;
    if (EnvironmentDecimalPoint(kLocale) != ",") {
        ADD_FAILURE() << "the locale " << kLocale << " is missing; scripts/install-deps.sh generates it";
        return true;
    }
    EXPECT_EQ(RunCurrentTestUnderCommaLocale(), 0) << "the test failed under " << kLocale << " (output above)";
    return true;
}

} // namespace comma_desktop

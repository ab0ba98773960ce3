// Process-wide registries outlive every static object. A static object made before a
// registry's first use is destroyed after it would be, were the registry an ordinary
// static; its destructor then reaches the registry among the static destructors. Each case
// runs in a fresh process of this test program (where no registry is made yet) and must
// end cleanly; the sanitizer build sees any use of a registry already gone.
#include "framework/ui/CMenu.h"
#include "framework/ui/CSharedFile.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr const char* kChildCaseVariable = "TALISO_REGISTRY_LIFETIME_CASE";

// A menu kept for the whole run, its handle made after the object.
void MenuKeptToTheEnd()
{
    static CMenu menu;
    menu.CreatePopupMenu();
}

// A memory block freed by its holder at the end.
void BlockFreedAtTheEnd()
{
    struct BlockHolder {
        HGLOBAL block = nullptr;
        ~BlockHolder() { GlobalFree(block); }
    };
    static BlockHolder holder;
    holder.block = GlobalAlloc(GMEM_MOVEABLE, 16);
}

struct LateUser {
    const char* name;
    void (*make)();
};

void PrintTo(const LateUser& user, std::ostream* out)
{
    *out << user.name;
}

class RegistryLifetime : public ::testing::TestWithParam<LateUser> {};

TEST_P(RegistryLifetime, StaticUserMadeBeforeTheRegistryEndsCleanly)
{
    if (const char* childCase = std::getenv(kChildCaseVariable)) {
        if (std::string_view(childCase) == GetParam().name)
            GetParam().make();
        return;
    }
    const std::string testName = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
                                 std::string(".") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const fs::path log = fs::temp_directory_path() /
                         ("taliso-registry-" + std::to_string(std::random_device{}()) + "-" + GetParam().name + ".log");
    ChildEnvironment environment({{kChildCaseVariable, GetParam().name}});
    const ChildEnd end = RunChild({ThisProgram().string(), "--gtest_filter=" + testName},
                                  environment.Get(), log, std::chrono::seconds(120));
    std::error_code ignored;
    fs::remove(log, ignored);

    EXPECT_TRUE(end.Clean()) << end.Describe();
    EXPECT_FALSE(end.HasSanitizerReport()) << end.output;
}

INSTANTIATE_TEST_SUITE_P(LateUsers, RegistryLifetime,
                         ::testing::Values(LateUser{"Menu", MenuKeptToTheEnd}, LateUser{"GlobalBlock", BlockFreedAtTheEnd}),
                         [](const ::testing::TestParamInfo<LateUser>& info) { return std::string(info.param.name); });

} // namespace

// The CAP and NUM panes of the main window's status bar show the display's lock state:
// as the user toggles a lock in the program, and when it was toggled in another program
// while the keyboard was away, at once when the keyboard comes back, without a further key.
#include "tests/acceptance/managed/ManagedProgram.h"

#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CStatusBar.h"
#include "framework/ui/CWinApp.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace managed {
namespace {

struct Lock {
    const char* indicator; // as the display names it
    DesktopUser::Key key;
    unsigned pane;         // the status bar pane's command id
};

constexpr Lock kCaps{"Caps Lock", XK_Caps_Lock, ID_INDICATOR_CAPS};
constexpr Lock kNum{"Num Lock", XK_Num_Lock, ID_INDICATOR_NUM};

// Whether the main window's status bar shows the pane lit; nullopt when it has no such pane.
std::optional<bool> PaneLit(unsigned pane)
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    auto* bar = frame != nullptr ? dynamic_cast<CStatusBar*>(frame->GetControlBar(AFX_IDW_STATUS_BAR)) : nullptr;
    const int index = bar != nullptr ? bar->CommandToIndex(pane) : -1;
    if (index < 0)
        return std::nullopt;
    return (bar->GetPaneStyle(index) & SBPS_DISABLED) == 0;
}

class LockIndicators : public ManagedTest {
protected:
    void SetUp() override
    {
        ManagedTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const Lock& lock : {kCaps, kNum}) {
            const std::optional<bool> on = user.IndicatorOn(lock.indicator);
            ASSERT_TRUE(on.has_value()) << "the display's keyboard has no indicator \"" << lock.indicator << "\"";
            m_before.emplace_back(lock, *on);
        }
    }

    // The locks as they were: the tests after these type text.
    void TearDown() override
    {
        for (const auto& [lock, on] : m_before)
            if (user.IndicatorOn(lock.indicator) != on)
                Toggle(lock);
        ManagedTest::TearDown();
    }

    // Types the lock's key; the display's state afterwards.
    bool Toggle(const Lock& lock)
    {
        const std::optional<bool> was = user.IndicatorOn(lock.indicator);
        user.Type(lock.key);
        std::optional<bool> now;
        EXPECT_TRUE(DesktopUser::WaitUntil(
            [&] {
                now = user.IndicatorOn(lock.indicator);
                return now != was;
            },
            5s))
            << "the display's \"" << lock.indicator << "\" did not change";
        return now.value_or(false);
    }

    // Waits until the pane shows the display's state.
    void ExpectPaneShowsTheDisplay(const Lock& lock, const std::string& when)
    {
        std::optional<bool> display;
        std::optional<bool> pane;
        const bool same = DesktopUser::WaitUntil(
            [&] {
                display = user.IndicatorOn(lock.indicator);
                pane = OnGui([&] { return PaneLit(lock.pane); }).value_or(std::nullopt);
                return pane.has_value() && pane == display;
            },
            5s);
        EXPECT_TRUE(same) << "the pane of \"" << lock.indicator << "\" " << when << ": the display has it "
                          << (display.value_or(false) ? "on" : "off") << ", the pane shows it "
                          << (!pane.has_value() ? "nowhere" : *pane ? "on" : "off");
    }

    // Gives the keyboard to another program; what reached the program so far is forgotten.
    void GoToAnotherProgram()
    {
        const DesktopUser::WindowId other = user.ShowOtherWindow("Another program");
        ASSERT_TRUE(DesktopUser::WaitUntil([&] { return user.Top() == other; }, 10s)) << "the other program is not shown";
        ClickNearBottomRight(other);
        ASSERT_TRUE(OnTopAndActive(other)) << "the other program did not come up; active " << Describe(user.Active());
        // The toolkit gives up the activation a moment after the keyboard went (it waits for
        // a window of its own to take it); a come-back before that is no activation to it.
        ASSERT_TRUE(DesktopUser::WaitUntil(
            [] { return OnGui([] { return QApplication::activeWindow() == nullptr; }).value_or(false); }, 10s))
            << "the program still takes itself for active";
        ForgetReachedKeys();
    }

    enum class WayBack { AltTab, TitleBarClick };

    // The window manager hands the keyboard back; neither way brings the program a key or
    // a click of its own.
    void ComeBack(WayBack way)
    {
        if (way == WayBack::TitleBarClick) {
            ClickTitleBar(main);
            return;
        }
        // Alt+Tab as a hand types it: Alt comes up only after the manager took the keyboard.
        user.Press(XK_Alt_L);
        user.Type(XK_Tab);
        user.ManagerCaughtUp();
        user.Release(XK_Alt_L);
    }

    std::vector<std::pair<Lock, bool>> m_before;
};

TEST_F(LockIndicators, APaneFollowsTheLockToggledInTheProgram)
{
    for (const Lock& lock : {kCaps, kNum}) {
        for (int press = 0; press < 2; ++press) {
            Toggle(lock);
            ExpectPaneShowsTheDisplay(lock, "after its key in the program");
        }
    }
}

TEST_F(LockIndicators, ALockToggledInAnotherProgramShowsWhenTheKeyboardComesBack)
{
    struct Case {
        Lock lock;
        WayBack way;
        const char* what;
    };
    for (const Case& c : {Case{kCaps, WayBack::AltTab, "Caps Lock, back by Alt+Tab"},
                          Case{kNum, WayBack::AltTab, "Num Lock, back by Alt+Tab"},
                          Case{kCaps, WayBack::TitleBarClick, "Caps Lock, back by a click on the title bar"}}) {
        SCOPED_TRACE(c.what);
        GoToAnotherProgram();
        if (HasFatalFailure())
            return;
        Toggle(c.lock);
        ComeBack(c.way);
        ASSERT_TRUE(OnTopAndActive(main)) << "the keyboard came back to " << Describe(user.Active());
        EXPECT_TRUE(ReachedKeys().empty()) << "a key reached the program";
        ExpectPaneShowsTheDisplay(c.lock, "when the keyboard came back");
        // The program missed a press: its own key there follows the display all the same.
        Toggle(c.lock);
        ExpectPaneShowsTheDisplay(c.lock, "after its key in the program");
        user.CloseOtherWindow();
    }
}

} // namespace
} // namespace managed

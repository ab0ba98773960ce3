// Alt+Tab to another program and back: the window manager keeps the keyboard while the
// user switches, so the program never sees Alt come up. Its keys must work at once all
// the same: Ctrl+P prints, F1 asks for help, an arrow key moves the dot in a radio group.
#include "tests/acceptance/managed/ManagedProgram.h"

#include "app/CTalisoApp.h"
#include "framework/ui/ControlDefs.h"
#include "framework/ui/CWnd.h"
#include "framework/ui/WindowHandle.h"

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <cstdint>

namespace managed {
namespace {

class KeysAfterSwitching : public ManagedTest {
protected:
    void SetUp() override
    {
        ManagedTest::SetUp();
        if (HasFatalFailure())
            return;
        // The other program's window comes up as the user brings it up: mapped without a
        // user time, the manager leaves it where it is until it is asked for as a pager does.
        const DesktopUser::WindowId other = user.ShowOtherWindow("Another program");
        ASSERT_TRUE(FramedAndSettled(other)) << "the other program is not shown: the manager did not frame "
                                             << Describe(other);
        user.AskToActivate(other);
        ASSERT_TRUE(OnTopAndActive(other)) << "the other program did not come up; top " << Describe(user.Top())
                                           << ", active " << Describe(user.Active());
        ClickNearBottomRight(main);
        ASSERT_TRUE(OnTopAndActive(main));
        SwitchWindow();
        ASSERT_TRUE(OnTopAndActive(other)) << "Alt+Tab went to " << Describe(user.Active());
        SwitchWindow();
        ASSERT_TRUE(OnTopAndActive(main)) << "Alt+Tab back went to " << Describe(user.Active());
    }

    void TearDown() override
    {
        // Whatever the program made of the switch, a press of Alt of its own ends it.
        user.Type(XK_Alt_L);
        ManagedTest::TearDown();
    }

    // Alt+Tab as a hand types it: Alt comes up only after the manager took the keyboard.
    void SwitchWindow()
    {
        user.Press(XK_Alt_L);
        user.Type(XK_Tab);
        user.ManagerCaughtUp();
        user.Release(XK_Alt_L);
    }

    // The window a key opened, with the keyboard; 0 when none came.
    DesktopUser::WindowId OpenedBy(DesktopUser::Key key, std::initializer_list<DesktopUser::Key> modifiers = {})
    {
        const auto before = user.Stacking();
        user.Type(key, modifiers);
        const DesktopUser::WindowId window = NewTopWindow(before, 10s);
        return window != 0 && OnTopAndActive(window) ? window : 0;
    }
};

TEST_F(KeysAfterSwitching, CtrlPOpensThePrintDialog)
{
    const DesktopUser::WindowId dialog = OpenedBy(XK_p, {XK_Control_L});
    ASSERT_NE(dialog, 0u) << "Ctrl+P opened nothing";
    EXPECT_EQ(OnGui(ModalWindowId).value_or(0), dialog);
}

TEST_F(KeysAfterSwitching, F1AsksForTheHelpFile)
{
    ASSERT_NE(OpenedBy(XK_F1), 0u) << "F1 opened nothing";
    const std::string text = OnGui([] {
                                 auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                                 return box != nullptr ? box->text().toStdString() : std::string();
                             }).value_or("");
    EXPECT_NE(text.find("HELP_ENG.HLP"), std::string::npos) << "the box says: \"" << text << "\"";
}

// The text of the radio button that has the keyboard, when it is the checked one.
std::string CheckedRadioWithFocus()
{
    HWND focus = AfxHandleFromWidget(QApplication::focusWidget());
    CWnd* control = focus != nullptr ? CWnd::FromHandle(focus) : nullptr;
    if (control == nullptr)
        return {};
    const DWORD kind = control->GetStyle() & BS_TYPEMASK;
    if ((kind != BS_RADIOBUTTON && kind != BS_AUTORADIOBUTTON) || control->SendMessage(BM_GETCHECK) != BST_CHECKED)
        return {};
    CString text;
    control->GetWindowText(text);
    return text.c_str();
}

TEST_F(KeysAfterSwitching, AnArrowKeyMovesTheDotInARadioGroup)
{
    const auto before = user.Stacking();
    OnGui([] { PostCommand(ID_SETTINGS); });
    const DesktopUser::WindowId sheet = NewTopWindow(before);
    ASSERT_NE(sheet, 0u);
    ASSERT_TRUE(OnTopAndActive(sheet));
    // Tab to the first radio group.
    const auto focus = [] { return reinterpret_cast<std::uintptr_t>(QApplication::focusWidget()); };
    std::string first;
    for (int i = 0; i < 12 && first.empty(); ++i) {
        first = OnGui(CheckedRadioWithFocus).value_or("");
        if (!first.empty())
            break;
        const std::uintptr_t was = OnGui(focus).value_or(0);
        user.Type(XK_Tab);
        DesktopUser::WaitUntil([&] { return OnGui(focus).value_or(0) != was; }, 5s);
    }
    ASSERT_FALSE(first.empty()) << "Tab reaches no radio group";
    user.Type(XK_Down);
    std::string now;
    EXPECT_TRUE(DesktopUser::WaitUntil(
        [&] {
            now = OnGui(CheckedRadioWithFocus).value_or("");
            return !now.empty() && now != first;
        },
        10s))
        << "the dot stayed on \"" << first << "\"";
}

} // namespace
} // namespace managed

// Alt+Tab to another program and back: the window manager keeps the keyboard while the
// user switches, so the program never sees Alt come up. Its keys must work at once all
// the same: Ctrl+P prints, F1 asks for help, an arrow key moves the dot in a radio group
// (and not as Alt+arrow, which would only move the focus).
#include "tests/acceptance/managed/ManagedProgram.h"

#include "app/CTalisoApp.h"
#include "framework/ui/ControlDefs.h"
#include "framework/ui/CWnd.h"
#include "framework/ui/DialogWindow.h"
#include "framework/ui/WindowHandle.h"

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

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
        other = user.ShowOtherWindow("Another program");
        ASSERT_TRUE(FramedAndSettled(other)) << "the other program is not shown: the manager did not frame "
                                             << Describe(other);
        user.AskToActivate(other);
        ASSERT_TRUE(OnTopAndActive(other)) << "the other program did not come up; top " << Describe(user.Top())
                                           << ", active " << Describe(user.Active());
        ClickNearBottomRight(main);
        ASSERT_TRUE(OnTopAndActive(main));
        SwitchAwayAndBackTo(main);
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

    // Alt+Tab to the other program and back to the window.
    void SwitchAwayAndBackTo(DesktopUser::WindowId window)
    {
        SwitchWindow();
        ASSERT_TRUE(OnTopAndActive(other)) << "Alt+Tab went to " << Describe(user.Active());
        SwitchWindow();
        ASSERT_TRUE(OnTopAndActive(window)) << "Alt+Tab back went to " << Describe(user.Active()) << ", not "
                                            << Describe(window);
        ASSERT_TRUE(ProgramHasKeyboard(window)) << "the program did not give the keyboard back to " << Describe(window);
    }

    DesktopUser::WindowId other = 0;

    // The window a key opened, with the keyboard; 0 when none came.
    DesktopUser::WindowId OpenedBy(DesktopUser::Key key, std::initializer_list<DesktopUser::Key> modifiers = {})
    {
        const auto before = user.Stacking();
        user.Type(key, modifiers);
        const DesktopUser::WindowId window = NewTopWindow(before);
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

// The radio button that has the keyboard, when it is the checked one.
struct FocusedRadio {
    std::uintptr_t handle = 0;
    std::string text;
};

FocusedRadio CheckedRadioWithFocus()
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
    return {reinterpret_cast<std::uintptr_t>(focus), text.c_str()};
}

// The dot went from the radio button to another of its group, which has the keyboard.
// An arrow taken as Alt+arrow moves the focus on to the next group and leaves the dot.
bool DotMovedWithinTheGroup(std::uintptr_t from)
{
    const auto was = reinterpret_cast<HWND>(from);
    const FocusedRadio now = CheckedRadioWithFocus();
    if (!AfxIsLiveHandle(was) || now.handle == 0 || now.handle == from)
        return false;
    const std::vector<HWND> group = AfxDialogGroup(was);
    return std::find(group.begin(), group.end(), reinterpret_cast<HWND>(now.handle)) != group.end() &&
           ::SendMessage(was, BM_GETCHECK, 0, 0) == BST_UNCHECKED;
}

TEST_F(KeysAfterSwitching, AnArrowKeyMovesTheDotInARadioGroup)
{
    const auto before = user.Stacking();
    OnGui([] { PostCommand(ID_SETTINGS); });
    const DesktopUser::WindowId sheet = NewTopWindow(before);
    ASSERT_NE(sheet, 0u);
    ASSERT_TRUE(OnTopAndActive(sheet));
    ASSERT_TRUE(ProgramHasKeyboard(sheet)) << "the program did not give the keyboard to " << Describe(sheet);
    // Tab to the first radio group.
    const auto focus = [] { return reinterpret_cast<std::uintptr_t>(QApplication::focusWidget()); };
    FocusedRadio first;
    constexpr int kMostTabs = 12;
    for (int i = 0; i < kMostTabs && first.handle == 0; ++i) {
        first = OnGui(CheckedRadioWithFocus).value_or(FocusedRadio{});
        if (first.handle != 0)
            break;
        const std::uintptr_t was = OnGui(focus).value_or(0);
        user.Type(XK_Tab);
        ASSERT_TRUE(DesktopUser::WaitUntil([&] { return OnGui(focus).value_or(0) != was; }, kAnswerLimit))
            << "Tab did not move the focus";
    }
    ASSERT_NE(first.handle, 0u) << "Tab reaches no radio group";
    // The user switches away and back with the group in hand: the arrow is the first key
    // the program gets after Alt+Tab, with no other input to tell it that Alt is up.
    SwitchAwayAndBackTo(sheet);
    ASSERT_EQ(OnGui(CheckedRadioWithFocus).value_or(FocusedRadio{}).handle, first.handle)
        << "the radio group lost the keyboard on the way";
    user.Type(XK_Down);
    EXPECT_TRUE(DesktopUser::WaitUntil([&] { return OnGui([&] { return DotMovedWithinTheGroup(first.handle); }).value_or(false); },
                                       kAnswerLimit))
        << "the dot stayed on \"" << first.text << "\"; the checked radio button with the keyboard is now \""
        << OnGui(CheckedRadioWithFocus).value_or(FocusedRadio{}).text << "\"";
}

} // namespace
} // namespace managed

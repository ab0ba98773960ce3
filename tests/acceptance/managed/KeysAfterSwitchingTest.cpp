// Alt+Tab to another program and back: the window manager keeps the keyboard while the
// user switches, so the program never sees Alt come up. Its keys must work at once all
// the same: Ctrl+P prints, F1 asks for help, an arrow key moves the dot in a radio group.
#include "tests/acceptance/managed/ManagedProgram.h"

#include <QApplication>
#include <QMessageBox>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace managed {
namespace {

constexpr unsigned ID_OPTIONS = 32880;

class KeysAfterSwitching : public ManagedTest {
protected:
    void SetUp() override
    {
        ManagedTest::SetUp();
        if (HasFatalFailure())
            return;
        const DesktopUser::WindowId other = user.ShowOtherWindow("Another program");
        ASSERT_TRUE(OnTopAndActive(other));
        ClickNearBottomRight(main);
        ASSERT_TRUE(OnTopAndActive(main));
        SwitchWindow();
        ASSERT_TRUE(OnTopAndActive(other)) << "Alt+Tab went to " << Describe(user.Active());
        SwitchWindow();
        ASSERT_TRUE(OnTopAndActive(main)) << "Alt+Tab back went to " << Describe(user.Active());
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
    auto* radio = qobject_cast<QRadioButton*>(QApplication::focusWidget());
    return radio != nullptr && radio->isChecked() ? radio->text().toStdString() : std::string();
}

TEST_F(KeysAfterSwitching, AnArrowKeyMovesTheDotInARadioGroup)
{
    const auto before = user.Stacking();
    OnGui([] { PostCommand(ID_OPTIONS); });
    const DesktopUser::WindowId sheet = NewTopWindow(before);
    ASSERT_NE(sheet, 0u);
    ASSERT_TRUE(OnTopAndActive(sheet));
    // Tab to the first radio group.
    std::string first;
    for (int i = 0; i < 10 && first.empty(); ++i) {
        first = OnGui(CheckedRadioWithFocus).value_or("");
        if (first.empty())
            user.Type(XK_Tab);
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

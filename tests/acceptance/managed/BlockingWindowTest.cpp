// Each kind of window that blocks the main window, under the window manager: it comes up
// on top with the keyboard, a click on the main window does not bury it, and once it is
// closed the main window is on top again and the next key reaches it.
#include "tests/acceptance/managed/ManagedProgram.h"

#include "app/CCommonView.h"
#include "app/CTalisoApp.h"
#include "app/DeviceDocCommands.h"
#include "framework/ui/UiDefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace managed {
namespace {

struct BlockingCase {
    const char* name;
    unsigned command;
    // Message boxes to confirm with Return before the window itself comes up.
    int notesBefore = 0;
    // A box asks the manager for neither a minimise nor a maximise button.
    bool noMinMaxButtons = false;
};

void PrintTo(const BlockingCase& blocking, std::ostream* out) { *out << blocking.name; }

class BlockingWindow : public ManagedTest, public ::testing::WithParamInterface<BlockingCase> {
protected:
    // Confirms the notes that come first, then returns the window the command opened; 0
    // (and a failure naming the step) when one did not come or go.
    DesktopUser::WindowId OpenByCommand(const BlockingCase& blocking)
    {
        const auto before = user.Stacking();
        OnGui([command = blocking.command] { PostCommand(command); });
        for (int i = 0; i < blocking.notesBefore; ++i) {
            const DesktopUser::WindowId note = NewTopWindow(before);
            if (note == 0) {
                ADD_FAILURE() << "note " << i + 1 << " before the window did not come up";
                return 0;
            }
            // Return is the note's only when the program, too, has given it the keyboard.
            if (!OnTopAndActive(note) || !ProgramHasKeyboard(note)) {
                ADD_FAILURE() << Describe(note) << " did not come up with the keyboard; active " << Describe(user.Active());
                return 0;
            }
            ForgetReachedKeys();
            user.Type(XK_Return);
            if (!Gone(note)) {
                ADD_FAILURE() << "Return did not close " << Describe(note) << "; " << DescribeReachedKeys()
                              << "; the keyboard is " << (user.HasInputFocus(note) ? "" : "not ") << "in it, active "
                              << Describe(user.Active()) << "; shown: " << DescribeShownWindows();
                return 0;
            }
        }
        return NewTopWindow(before);
    }

    // The window stays on top through a click on the main window and keeps the keyboard:
    // the main window hands the activation it gets from the manager to the window in
    // front. Escape closes it and hands the keyboard back to the main window.
    void ExpectBlocksThenHandsBack(DesktopUser::WindowId blocker)
    {
        EXPECT_EQ(user.TransientFor(blocker), main) << Describe(blocker) << " is stacked over the main window";
        ClickNearBottomRight(main);
        Settle();
        ASSERT_EQ(user.Top(), blocker) << "a click on the main window buried " << Describe(blocker) << " under "
                                       << Describe(user.Top());
        ASSERT_TRUE(OnTopAndActive(blocker)) << "a click on the main window kept the keyboard from " << Describe(blocker)
                                             << "; active " << Describe(user.Active());
        // Not a look at the moment before the click took effect: the state holds.
        Settle();
        ASSERT_EQ(user.Active(), blocker) << "a click on the main window took the keyboard from " << Describe(blocker)
                                          << " to " << Describe(user.Active());
        ASSERT_TRUE(ProgramHasKeyboard(blocker)) << "the program did not give the keyboard back to " << Describe(blocker);
        user.Type(XK_Escape);
        ASSERT_TRUE(Gone(blocker)) << "Escape closes " << Describe(blocker);
        EXPECT_TRUE(OnTopAndActive(main)) << "back on top: " << Describe(user.Top()) << ", active "
                                          << Describe(user.Active());
        EXPECT_TRUE(KeyReaches(main)) << "the next key reaches the main window";
    }
};

TEST_P(BlockingWindow, StaysOnTopAndHandsTheKeyboardBackWhenClosed)
{
    const BlockingCase& blocking = GetParam();
    const DesktopUser::WindowId blocker = OpenByCommand(blocking);
    ASSERT_NE(blocker, 0u) << "nothing came up";
    ASSERT_TRUE(OnTopAndActive(blocker)) << Describe(blocker) << " comes up with the keyboard; active "
                                         << Describe(user.Active());
    ASSERT_TRUE(ProgramHasKeyboard(blocker)) << "the program did not give the keyboard to " << Describe(blocker);
    if (blocking.noMinMaxButtons) {
        EXPECT_FALSE(user.AsksForMinMaxButtons(blocker)) << Describe(blocker) << " has a minimise or maximise button";
    }
    ExpectBlocksThenHandsBack(blocker);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BlockingWindow,
    ::testing::Values(BlockingCase{"MessageBox", ID_HELP_INDEX, 0, true}, BlockingCase{"Dialog", ID_APP_ABOUT},
                      BlockingCase{"PropertySheet", ID_EDIT_CONFIGURATION}, BlockingCase{"OptionsSheet", ID_SETTINGS},
                      BlockingCase{"Wizard", ID_COM_WIZARD}, BlockingCase{"FileDialog", ID_FILE_OPEN},
                      BlockingCase{"PrintDialog", ID_FILE_PRINT}, BlockingCase{"PrintPreview", ID_FILE_PRINT_PREVIEW},
                      BlockingCase{"ConfigurationPreview", ID_PRINT_CONFIG_PREVIEW},
                      BlockingCase{"SendConfirmation", ID_SEND_CONFIGURATION, 1}),
    [](const ::testing::TestParamInfo<BlockingCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace managed

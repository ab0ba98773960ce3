// The dialog keyboard driven with real key events: access keys of labels, group boxes
// and buttons (with Alt, and alone where the focus takes no characters), Return and the
// default button, radio groups under Tab and the arrow keys, where the focus goes when
// its control is disabled or hidden, and the focus a user can see.
#include "DialogTestSupport.h"
#include "support/TypedKeys.h"

#include "framework/ui/CDialog.h"
#include "framework/ui/CPropertyPage.h"
#include "framework/ui/CPropertySheet.h"
#include "framework/ui/CStatic.h"
#include "framework/ui/DialogDriver.h"
#include "framework/ui/ScriptedUi.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

using namespace dialogtest;

namespace {

// Uses the IDD_KEYS template and counts OK presses and Apply clicks. The onApply hook lets a test
// change the dialog in the middle of that click.
class KeysDialog : public CDialog {
public:
    KeysDialog() : CDialog(IDD_KEYS) {}
    int okPresses = 0;
    int applied = 0;
    std::function<void(KeysDialog&)> onApply;

    // Only counts and does not close the dialog, so several Returns can be checked in one run.
    void OnOK() override { ++okPresses; }

protected:
    // Known texts let a test tell an access key from typing. Returning TRUE leaves the first focus
    // to the dialog.
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetDlgItemText(IDC_NAME, "Field");
        SetDlgItemText(IDC_LISTING, "line 1\r\nline 2");
        SetDlgItemText(IDC_NOTES, "note");
        return TRUE;
    }
    void OnApply()
    {
        ++applied;
        if (onApply) onApply(*this);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(KeysDialog, CDialog)
    ON_BN_CLICKED(IDC_APPLY, OnApply)
END_MESSAGE_MAP()

class DialogWindowTest : public DialogTestBase {
protected:
    // Runs the dialog with the script; the script's dialog is open, shown and active.
    void Run(const std::function<void(KeysDialog&, DialogDriver&)>& script,
             const std::function<void(KeysDialog&)>& onApply = {})
    {
        // QueueModal runs the script once the dialog is up. The driver's Cancel follows the script
        // even when a failed ASSERT leaves the lambda early, so DoModal always returns.
        ScriptedUi ui;
        KeysDialog dialog;
        dialog.onApply = onApply;
        ui.QueueModal([&](CWnd&) {
            DialogDriver driver(dialog);
            script(dialog, driver);
            driver.Cancel();
        });
        dialog.DoModal();
    }
};

// Each case starts with the focus on Count and sends Alt with a key. A label moves the focus to
// its control, a group box moves it to its first tab stop, a check box is focused and checked, and
// a push button is pressed. Count stays empty, so the key never types.
TEST_F(DialogWindowTest, AltAndAnAccessKeyActOnItsControlAndNeverType)
{
    const struct {
        const char* name;
        char key;
        int focusAfter;
        int applied;
        int checked;
    } cases[] = {
        {"label before an edit", 'n', IDC_NAME, 0, BST_UNCHECKED},
        {"label before a listing", 'l', IDC_LISTING, 0, BST_UNCHECKED},
        {"label before a multi-line edit", 'o', IDC_NOTES, 0, BST_UNCHECKED},
        {"group box: its first tab stop", 'p', IDC_ENABLED, 0, BST_UNCHECKED},
        {"check box: focused and checked", 'e', IDC_ENABLED, 0, BST_CHECKED},
        {"push button: pressed", 'a', IDC_APPLY, 1, BST_UNCHECKED},
        {"capital letter", 'O', IDC_NOTES, 0, BST_UNCHECKED},
        {"disabled label: nothing", 'd', IDC_COUNT, 0, BST_UNCHECKED},
        {"no such key: nothing", 'z', IDC_COUNT, 0, BST_UNCHECKED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](KeysDialog& dialog, DialogDriver& driver) {
            ASSERT_TRUE(driver.Focus(IDC_COUNT));
            ASSERT_TRUE(typedkeys::Alt(c.key));
            EXPECT_EQ(driver.FocusId(), c.focusAfter);
            EXPECT_EQ(dialog.applied, c.applied);
            EXPECT_EQ(driver.Check(IDC_ENABLED), c.checked);
            EXPECT_EQ(driver.Text(IDC_COUNT), "");
            EXPECT_EQ(driver.Text(IDC_NAME), "Field");
            EXPECT_EQ(driver.Text(IDC_NOTES), "note");
        });
    }
}

// Alt+n moves to Name with its text selected, so typing replaces "Field".
TEST_F(DialogWindowTest, FieldReachedByItsLabelTakesWhatIsTypedNext)
{
    Run([](KeysDialog&, DialogDriver& driver) {
        ASSERT_TRUE(driver.Focus(IDC_COUNT));
        typedkeys::Alt('n');
        typedkeys::Type("Box_2");
        EXPECT_EQ(driver.Text(IDC_NAME), "Box_2"); // the old text was selected and typed over
        EXPECT_EQ(driver.Text(IDC_COUNT), "");
    });
}

// A key without Alt acts as an access key only from a push button or check box. An edit types it,
// replacing the selected text with "l", and a combo box keeps the focus.
TEST_F(DialogWindowTest, KeyAloneIsAnAccessKeyOnlyWhereTheFocusTakesNoCharacters)
{
    const struct {
        const char* name;
        int focus;
        char key;
        int focusAfter;
        const char* nameText;
    } cases[] = {
        {"push button", IDC_APPLY, 'n', IDC_NAME, "Field"},
        {"check box", IDC_ENABLED, 'o', IDC_NOTES, "Field"},
        {"edit types it", IDC_NAME, 'l', IDC_NAME, "l"},
        {"combo box keeps it", IDC_KIND, 'n', IDC_KIND, "Field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](KeysDialog&, DialogDriver& driver) {
            ASSERT_TRUE(driver.Focus(c.focus));
            typedkeys::Letter(c.key);
            EXPECT_EQ(driver.FocusId(), c.focusAfter);
            EXPECT_EQ(driver.Text(IDC_NAME), c.nameText);
        });
    }
}

// Return presses OK from most controls. Another push button presses itself instead, and a
// multi-line edit inserts "\r\n" at its caret.
TEST_F(DialogWindowTest, ReturnPressesTheDefaultButtonWhateverHasTheFocus)
{
    const struct {
        const char* name;
        int focus;
        int okPresses;
        int applied;
        const char* notes;
    } cases[] = {
        {"edit", IDC_NAME, 1, 0, "note"},
        {"read-only listing", IDC_LISTING, 1, 0, "note"},
        {"check box", IDC_ENABLED, 1, 0, "note"},
        {"combo box", IDC_KIND, 1, 0, "note"},
        {"another push button presses itself", IDC_APPLY, 0, 1, "note"},
        {"multi-line edit that wants Return", IDC_NOTES, 0, 0, "\r\nnote"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](KeysDialog& dialog, DialogDriver& driver) {
            // The caret is then put at the start of Notes, so an inserted line break lands before
            // "note".
            ASSERT_TRUE(driver.Focus(c.focus));
            ::SendMessage(driver.Control(IDC_NOTES), EM_SETSEL, 0, 0);
            typedkeys::Return();
            EXPECT_EQ(dialog.okPresses, c.okPresses);
            EXPECT_EQ(dialog.applied, c.applied);
            EXPECT_EQ(driver.Text(IDC_NOTES), c.notes);
        });
    }
}

// A control that disables or hides itself while it has the focus hands it to the next
// tab stop that is not a push button, else to the default button: Return keeps pressing
// the dialog's default, never the push button next to it (Reset).
TEST_F(DialogWindowTest, FocusLeavingADisabledOrHiddenControlSkipsPushButtons)
{
    const auto disable = [](HWND control) { ::EnableWindow(control, FALSE); };
    const auto hide = [](HWND control) { ::ShowWindow(control, SW_HIDE); };
    const auto onlyButtonsLeft = [](KeysDialog& dialog) {
        for (int id : {IDC_NAME, IDC_LISTING, IDC_NOTES, IDC_ENABLED, IDC_KIND, IDC_COUNT})
            dialog.GetDlgItem(id)->EnableWindow(FALSE);
    };
    const struct {
        const char* name;
        std::function<void(HWND)> leave;
        bool onlyButtons;
        int focusAfter;
    } cases[] = {
        {"disabled: round the end to the first edit", disable, false, IDC_NAME},
        {"hidden: round the end to the first edit", hide, false, IDC_NAME},
        {"disabled, only push buttons left: the default", disable, true, IDOK},
        {"hidden, only push buttons left: the default", hide, true, IDOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The hook disables or hides Apply during its own click, while it holds the focus.
        Run(
            [&](KeysDialog& dialog, DialogDriver& driver) {
                if (c.onlyButtons) onlyButtonsLeft(dialog);
                // Starting from Cancel, Alt+a presses Apply. Apply then loses the focus it took,
                // and the following Return must press OK and not Apply again.
                ASSERT_TRUE(driver.Focus(IDCANCEL));
                typedkeys::Alt('a');
                EXPECT_EQ(dialog.applied, 1);
                EXPECT_EQ(driver.FocusId(), c.focusAfter);
                typedkeys::Return();
                EXPECT_EQ(dialog.okPresses, 1);
                EXPECT_EQ(dialog.applied, 1);
            },
            [&](KeysDialog& dialog) { c.leave(dialog.GetDlgItem(IDC_APPLY)->GetSafeHwnd()); });
    }
}

// A disabled edit with the focus hands it on along the tab order, past the buttons.
TEST_F(DialogWindowTest, FocusedEditThatIsDisabledHandsTheFocusToTheNextField)
{
    // Disabling Count sends the focus round the end to Name, past the buttons; hiding Name then
    // moves it on to Listing.
    Run([](KeysDialog& dialog, DialogDriver& driver) {
        ASSERT_TRUE(driver.Focus(IDC_COUNT));
        dialog.GetDlgItem(IDC_COUNT)->EnableWindow(FALSE);
        EXPECT_EQ(driver.FocusId(), IDC_NAME) << "the push buttons follow the count: round the end";
        dialog.GetDlgItem(IDC_NAME)->ShowWindow(SW_HIDE);
        EXPECT_EQ(driver.FocusId(), IDC_LISTING);
    });
}

// Runs the exchange dialog (a check box, then radio buttons A, B and C as one group, then
// a combo box) with the script.
void RunRadioDialog(const std::function<void(DialogDriver&)>& script)
{
    ScriptedUi ui;
    CDialog dialog(IDD_EXCHANGE);
    ui.QueueModal([&](CWnd&) {
        DialogDriver driver(dialog);
        script(driver);
        driver.Cancel();
    });
    dialog.DoModal();
}

// Checks only the given button; passing 0 unchecks all three.
void CheckRadio(DialogDriver& driver, int checked)
{
    for (int id : {IDC_MODE_A, IDC_MODE_B, IDC_MODE_C})
        ::SendMessage(driver.Control(id), BM_SETCHECK, id == checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Tab twice, then Shift+Tab twice. The radio group is one stop, landing on its checked button or
// on the first when none is checked. BST_CHECKED is 1, so the sum of the checks is 1 or 0 exactly
// when Tab changed nothing.
TEST_F(DialogWindowTest, RadioGroupIsOneTabStopLandingOnItsCheckedButton)
{
    const struct {
        const char* name;
        int checked;
        int landsOn;
    } cases[] = {
        {"none checked: the first", 0, IDC_MODE_A},
        {"the middle one checked", IDC_MODE_B, IDC_MODE_B},
        {"the last one checked", IDC_MODE_C, IDC_MODE_C},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunRadioDialog([&](DialogDriver& driver) {
            CheckRadio(driver, c.checked);
            ASSERT_TRUE(driver.Focus(IDC_ENABLED));
            std::vector<int> visited;
            for (const auto modifiers : {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier, Qt::ShiftModifier}) {
                typedkeys::TypeKey(Qt::Key_Tab, modifiers);
                visited.push_back(driver.FocusId());
            }
            EXPECT_EQ(visited, (std::vector<int>{c.landsOn, IDC_KIND, c.landsOn, IDC_ENABLED}));
            EXPECT_EQ(driver.Check(IDC_MODE_A) + driver.Check(IDC_MODE_B) + driver.Check(IDC_MODE_C),
                      c.checked ? BST_CHECKED : BST_UNCHECKED)
                << "Tab chooses nothing";
        });
    }
}

// The arrows wrap: Down from C reaches A, and Up from A reaches C. Left and Right act like Up and
// Down, and each step checks the button it reaches.
TEST_F(DialogWindowTest, ArrowsMoveWithinTheRadioGroupRoundItsEndsAndChoose)
{
    RunRadioDialog([](DialogDriver& driver) {
        CheckRadio(driver, IDC_MODE_B);
        ASSERT_TRUE(driver.Focus(IDC_MODE_B));
        const struct {
            int key;
            int reaches;
        } steps[] = {
            {Qt::Key_Down, IDC_MODE_C}, {Qt::Key_Down, IDC_MODE_A}, {Qt::Key_Up, IDC_MODE_C},
            {Qt::Key_Left, IDC_MODE_B}, {Qt::Key_Right, IDC_MODE_C},
        };
        for (const auto& step : steps) {
            typedkeys::TypeKey(step.key);
            EXPECT_EQ(driver.FocusId(), step.reaches);
            for (int id : {IDC_MODE_A, IDC_MODE_B, IDC_MODE_C})
                EXPECT_EQ(driver.Check(id), id == step.reaches ? BST_CHECKED : BST_UNCHECKED) << id;
        }
        EXPECT_EQ(driver.Check(IDC_ENABLED), BST_UNCHECKED);
    });
}

// Manual radio buttons: the arrows report the button they reach clicked, unless it is the
// chosen one, and leave the choice to the dialog, which here makes none.
TEST_F(DialogWindowTest, ArrowsOntoAManualRadioButtonReportItClickedAndChooseNothing)
{
    class ManualRadioDialog : public CDialog {
    public:
        ManualRadioDialog() : CDialog(IDD_EXCHANGE) {}
        std::vector<int> clicked;

    protected:
        // BS_RADIOBUTTON makes the buttons manual, so they no longer check themselves.
        BOOL OnInitDialog() override
        {
            CDialog::OnInitDialog();
            for (int id : {IDC_MODE_A, IDC_MODE_B, IDC_MODE_C}) SendDlgItemMessage(id, BM_SETSTYLE, BS_RADIOBUTTON);
            CheckRadioButton(IDC_MODE_A, IDC_MODE_C, IDC_MODE_B);
            return TRUE;
        }
        // Records each BN_CLICKED control id before the normal handling.
        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
        {
            if (HIWORD(wParam) == BN_CLICKED) clicked.push_back(LOWORD(wParam));
            return CDialog::OnCommand(wParam, lParam);
        }
    };
    ScriptedUi ui;
    ManualRadioDialog dialog;
    ui.QueueModal([&](CWnd&) {
        DialogDriver driver(dialog);
        ASSERT_TRUE(driver.Focus(IDC_MODE_B));
        // Clearing after Focus means only clicks caused by the arrows are counted.
        dialog.clicked.clear();
        for (const int key : {Qt::Key_Down, Qt::Key_Up}) typedkeys::TypeKey(key);
        EXPECT_EQ(dialog.clicked, std::vector<int>{IDC_MODE_C}) << "the chosen button is not clicked again";
        EXPECT_EQ(driver.FocusId(), IDC_MODE_B);
        for (int id : {IDC_MODE_A, IDC_MODE_B, IDC_MODE_C})
            EXPECT_EQ(driver.Check(id), id == IDC_MODE_B ? BST_CHECKED : BST_UNCHECKED) << id;
        driver.Cancel();
    });
    dialog.DoModal();
}

// The focus a window opens with on a radio group is the focus Tab gives: Down chooses the
// group's next button and the focus stays in the group, in a dialog as on a sheet's page
// and a wizard's.
TEST_F(DialogWindowTest, FirstFocusOnARadioGroupTakesTheArrowsAsTabWould)
{
    // The same check is run on a dialog, a sheet's page and a wizard's page.
    const auto downChoosesWithinTheGroup = [](CWnd& window) {
        DialogDriver driver(window);
        ASSERT_EQ(driver.FocusId(), IDC_MODE_A) << "the first tab stop: the group's first button, none checked";
        for (const int reaches : {IDC_MODE_B, IDC_MODE_C}) {
            typedkeys::TypeKey(Qt::Key_Down);
            EXPECT_EQ(driver.FocusId(), reaches);
            for (int id : {IDC_MODE_A, IDC_MODE_B, IDC_MODE_C})
                EXPECT_EQ(driver.Check(id), id == reaches ? BST_CHECKED : BST_UNCHECKED) << id;
        }
        EXPECT_EQ(driver.Check(IDC_ENABLED), BST_UNCHECKED);
        driver.Cancel();
    };
    const auto runSheet = [&](bool wizard) {
        ScriptedUi ui;
        CPropertyPage page(IDD_PAGE_RADIO_FIRST);
        CPropertySheet sheet("Sheet");
        sheet.AddPage(&page);
        if (wizard) sheet.SetWizardMode();
        ui.QueueModal(downChoosesWithinTheGroup);
        sheet.DoModal();
    };
    const struct {
        const char* name;
        std::function<void()> run;
    } windows[] = {
        {"dialog",
         [&] {
             ScriptedUi ui;
             CDialog dialog(IDD_RADIO_FIRST);
             ui.QueueModal(downChoosesWithinTheGroup);
             dialog.DoModal();
         }},
        {"property page", [&] { runSheet(false); }},
        {"wizard page", [&] { runSheet(true); }},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        window.run();
    }
}

// Renders the control to an image; a difference between images shows a visible change.
QImage Look(HWND control) { return AfxWidgetFromHandle(control)->grab().toImage(); }

// Each control is drawn once with the focus on Count and once with its own focus, and the two
// images must differ without any key having been pressed.
TEST_F(DialogWindowTest, FocusShowsOnButtonsCheckBoxesListsAndListingsWithoutAKeyPressed)
{
    Run([](KeysDialog&, DialogDriver& driver) {
        for (const int id : {IDOK, IDC_APPLY, IDC_ENABLED, IDC_KIND, IDC_LISTING}) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(driver.Focus(IDC_COUNT));
            const QImage unfocused = Look(driver.Control(id));
            ASSERT_TRUE(driver.Focus(id));
            EXPECT_NE(Look(driver.Control(id)), unfocused);
        }
    });
}

TEST_F(DialogWindowTest, LabelShowsItsAccessKeyUnderlinedUnlessNoPrefix)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "Labels", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    CStatic keyed;
    CStatic plain;
    CStatic noPrefix;
    ASSERT_TRUE(keyed.Create("&Name:", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &parent, 1));
    ASSERT_TRUE(plain.Create("Name:", WS_CHILD | WS_VISIBLE, CRect(0, 30, 80, 50), &parent, 2));
    ASSERT_TRUE(noPrefix.Create("Name:", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, CRect(0, 60, 80, 80), &parent, 3));
    // "&Name:" draws an underlined N, so it differs from "Name:". SS_NOPREFIX on the same plain
    // text must draw exactly like it.
    EXPECT_NE(Look(keyed.m_hWnd), Look(plain.m_hWnd));
    EXPECT_EQ(Look(noPrefix.m_hWnd), Look(plain.m_hWnd));
    parent.DestroyWindow();
}

// A sheet's keyboard reaches the labels of the page shown, not those of hidden pages.
TEST_F(DialogWindowTest, SheetTakesTheAccessKeysOfItsShownPage)
{
    ScriptedUi ui;
    CPropertyPage first(IDD_PAGE_FIRST);
    CPropertyPage second(IDD_PAGE_SECOND);
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ui.QueueModal([&](CWnd& dlg) {
        DialogDriver driver(dlg);
        ASSERT_TRUE(driver.Focus(IDC_PAGE_EDIT));
        // On the first page Alt+v changes nothing and types nothing; after switching pages, the
        // same keys reach IDC_PAGE_VALUE.
        typedkeys::Alt('v');
        EXPECT_EQ(driver.FocusId(), IDC_PAGE_EDIT);
        EXPECT_EQ(driver.Text(IDC_PAGE_EDIT), "");
        sheet.SetActivePage(1);
        // Lets the page switch finish before the focus is set on the new page.
        DialogDriver::Pump();
        ASSERT_TRUE(driver.Focus(IDC_PAGE_EDIT));
        typedkeys::Alt('v');
        EXPECT_EQ(driver.FocusId(), IDC_PAGE_VALUE);
        EXPECT_EQ(driver.Text(IDC_PAGE_EDIT), "");
        driver.Cancel();
    });
    sheet.DoModal();
}

} // namespace

/*
 * Drives the setup property sheet through scripted modal runs and checks how it shows, refuses and
 * stores the shared setup. Each test seeds the global object returned by GetTalisoSetup. It then
 * queues a script with Run that reads and edits controls through a DialogDriver while the sheet is
 * open, and afterwards checks what Edit returned and what reached the setup. The fixture resets
 * that global object before and after every test, so seeded values never reach another test. Cases
 * cover Cancel against OK, refused entries, centimetre and inch display, the relabelled defaults
 * button, the scan divisor choice and keyboard focus.
 */
#include "dialogs/CTalisoSetupDialog.h"

#include "ShippedLanguage.h"
#include "app/settings/CTalisoSetup.h"
#include "framework/ui/ControlDefs.h"
#include "framework/ui/DialogDriver.h"
#include "framework/ui/ScriptedUi.h"
#include "support/TypedKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// View page.
constexpr int IDC_POLAR_GRID = 2158;
constexpr int IDC_RECT_GRID = 2159;
constexpr int IDC_INCH = 2262;
constexpr int IDC_CM = 2160;
constexpr int IDC_GRID = 2155;
constexpr int IDC_LABELS = 2148;
constexpr int IDC_ANGLE = 2151;
constexpr int IDC_MAXIMIZE = 2125;
constexpr int IDC_RECT_SPACING = 2017;
constexpr int IDC_RADIUS_STEP = 2056;
constexpr int IDC_ANGLE_STEP = 2057;
constexpr int IDC_MAX_VIEW = 2019;
constexpr int IDC_MARKER_SIZE = 2021;
// Scan page.
constexpr int IDC_SCAN_DIVISOR = 2097;
constexpr int IDC_SCAN_INTERVAL = 2055;

// Fixture for every test here: it owns the scripted UI that replays queued modal handlers and
// records message boxes, and the loaded language whose texts the assertions compare against.
class CTalisoSetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the shipped language every caption and message comparison would fail, so the
        // test stops here and reports the load error.
        ASSERT_TRUE(m_language.Loaded()) << m_language.Error();
        // Resets the global setup to a default-constructed one, so each test starts from the
        // defaults; TearDown repeats this so nothing seeded here reaches other tests.
        GetTalisoSetup() = CTalisoSetup();
    }
    void TearDown() override { GetTalisoSetup() = CTalisoSetup(); }

    // Runs the sheet with the pages of the mask; the script drives it.
    INT_PTR Run(UINT pageMask, std::function<void(CPropertySheet&, DialogDriver&)> script)
    {
        // The script is queued before Edit is called, so it is waiting when the sheet opens
        // modally; capturing script by reference holds because Edit returns before Run does.
        m_ui.QueueModal([&](CWnd& wnd) {
            auto& sheet = static_cast<CPropertySheet&>(wnd);
            DialogDriver driver(wnd);
            script(sheet, driver);
        });
        // Edit receives the page mask, so only the flagged pages are added; with the scan flag
        // alone the sheet has a single page, as the divisor test checks.
        CTalisoSetupDialog dialog;
        return dialog.Edit(pageMask);
    }

    static void ShowScanPage(CPropertySheet& sheet)
    {
        // Index 1 names the scan page because every caller shows both pages, view first; Pump lets
        // the page change be processed before the script reads the scan controls.
        ASSERT_TRUE(sheet.SetActivePage(1));
        DialogDriver::Pump();
    }

    ScriptedUi m_ui;
    ShippedLanguage m_language;
};

TEST_F(CTalisoSetupDialogTest, PagesShowTheSettingsAndCancelKeepsThem)
{
    // Seeds values that differ from the defaults, so the pages can be seen to show the stored
    // values and Cancel can be seen to keep them.
    CTalisoSetup& setup = GetTalisoSetup();
    setup.m_bViewRectGrid = 0;
    setup.m_bViewGrid = 0;
    setup.m_bViewAngle = 0;
    setup.m_nRectGrid = 250;
    setup.m_nRadiusGrid = 40;
    setup.m_nAngleGrid = 15;
    setup.m_nMaxViewSize = 7000;
    setup.m_nMarkerSizeUnits = 12;
    setup.m_nScanDivisor = 2;
    setup.m_nEditScanInterval = 20;
    const CTalisoSetup before(setup);

    const INT_PTR result = Run(kSetupViewPage | kSetupScanPage, [&](CPropertySheet& sheet, DialogDriver& driver) {
        EXPECT_EQ(sheet.GetPageCount(), 2);
        // With m_bViewRectGrid 0 the polar button is checked; m_bViewMetric keeps its default,
        // which shows as centimetres.
        EXPECT_EQ(driver.Check(IDC_POLAR_GRID), BST_CHECKED);
        EXPECT_EQ(driver.Check(IDC_RECT_GRID), BST_UNCHECKED);
        EXPECT_EQ(driver.Check(IDC_CM), BST_CHECKED);
        EXPECT_EQ(driver.Check(IDC_INCH), BST_UNCHECKED);
        EXPECT_EQ(driver.Check(IDC_GRID), BST_UNCHECKED);
        EXPECT_EQ(driver.Check(IDC_LABELS), BST_CHECKED);
        EXPECT_EQ(driver.Check(IDC_ANGLE), BST_UNCHECKED);
        EXPECT_EQ(driver.Check(IDC_MAXIMIZE), BST_CHECKED);
        EXPECT_EQ(driver.Text(IDC_RECT_SPACING), "250 cm");
        EXPECT_EQ(driver.Text(IDC_RADIUS_STEP), "40 cm");
        EXPECT_EQ(driver.Text(IDC_ANGLE_STEP), "15 °");
        EXPECT_EQ(driver.Text(IDC_MAX_VIEW), "7000 cm");
        // The marker size has no unit, so its text ends in a bare space after the number.
        EXPECT_EQ(driver.Text(IDC_MARKER_SIZE), "12 ");
        // The Apply button, relabelled, serves the defaults.
        EXPECT_EQ(driver.Text(ID_APPLY_NOW), m_language.Text(962));
        EXPECT_TRUE(driver.IsEnabled(ID_APPLY_NOW));

        // These edits on both pages are thrown away by the Cancel below.
        driver.SetText(IDC_RECT_SPACING, "300");
        driver.Click(IDC_GRID);
        ShowScanPage(sheet);
        // Asserted before the items are read, so ItemText never reads past the list; the two items
        // are the two divisor choices.
        ASSERT_EQ(driver.Count(IDC_SCAN_DIVISOR), 2);
        EXPECT_EQ(driver.ItemText(IDC_SCAN_DIVISOR, 0), m_language.Text(980));
        EXPECT_EQ(driver.ItemText(IDC_SCAN_DIVISOR, 1), m_language.Text(981));
        // A stored divisor of 2 shows as the second item.
        EXPECT_EQ(driver.Selection(IDC_SCAN_DIVISOR), 1);
        EXPECT_EQ(driver.Text(IDC_SCAN_INTERVAL), "20 s");
        driver.SetText(IDC_SCAN_INTERVAL, "40");
        EXPECT_TRUE(driver.Cancel());
    });
    EXPECT_EQ(result, IDCANCEL);
    // The first recorded modal run is the sheet itself, whose caption comes from the language.
    EXPECT_EQ(m_ui.ModalRuns().at(0).caption, m_language.Text(1187));
    EXPECT_EQ(setup.m_nRectGrid, before.m_nRectGrid);
    EXPECT_EQ(setup.m_bViewGrid, before.m_bViewGrid);
    EXPECT_EQ(setup.m_nEditScanInterval, before.m_nEditScanInterval);
}

TEST_F(CTalisoSetupDialogTest, OkWritesEveryEditedSettingBack)
{
    // Starting from the defaults, each click turns a button away from its default, and each edit
    // sets a value at the top or bottom of its range.
    const INT_PTR result = Run(kSetupViewPage | kSetupScanPage, [&](CPropertySheet& sheet, DialogDriver& driver) {
        // Choosing polar clears the rectangular flag while the centimetre choice stays, so
        // m_bViewMetric stays 1.
        driver.Click(IDC_POLAR_GRID);
        driver.Click(IDC_GRID);
        driver.Click(IDC_LABELS);
        driver.Click(IDC_ANGLE);
        driver.Click(IDC_MAXIMIZE);
        // Entries may carry their unit: "3 cm" stores 3, "15000 CM" shows the unit matches
        // regardless of case, and "65 s" stores 65.
        driver.SetText(IDC_RECT_SPACING, "3 cm");
        driver.SetText(IDC_RADIUS_STEP, "5000");
        driver.SetText(IDC_ANGLE_STEP, "180");
        driver.SetText(IDC_MAX_VIEW, "15000 CM");
        driver.SetText(IDC_MARKER_SIZE, "200");
        ShowScanPage(sheet);
        // Item 1 stores a divisor of 2.
        driver.Select(IDC_SCAN_DIVISOR, 1);
        driver.SetText(IDC_SCAN_INTERVAL, "65 s");
        driver.Ok();
    });
    EXPECT_EQ(result, IDOK);
    // No message box means every entry was accepted, even at the edge of its range.
    EXPECT_TRUE(m_ui.MessageBoxes().empty());
    const CTalisoSetup& setup = GetTalisoSetup();
    EXPECT_EQ(setup.m_bViewRectGrid, 0);
    EXPECT_EQ(setup.m_bViewMetric, 1);
    EXPECT_EQ(setup.m_bViewGrid, 0);
    EXPECT_EQ(setup.m_bViewLabels, 0);
    EXPECT_EQ(setup.m_bViewAngle, 0);
    EXPECT_EQ(setup.m_bViewMaximize, 0);
    EXPECT_EQ(setup.m_nRectGrid, 3);
    EXPECT_EQ(setup.m_nRadiusGrid, 5000);
    EXPECT_EQ(setup.m_nAngleGrid, 180);
    EXPECT_EQ(setup.m_nMaxViewSize, 15000);
    EXPECT_EQ(setup.m_nMarkerSizeUnits, 200);
    EXPECT_EQ(setup.m_nScanDivisor, 2);
    EXPECT_EQ(setup.m_nEditScanInterval, 65);
}

// A refused entry shows its message, keeps the sheet open with the entry focused, and
// a later Cancel leaves the settings as they were.
TEST_F(CTalisoSetupDialogTest, RefusedEntryKeepsTheSheetOpen)
{
    // inch picks the display unit, scanPage says whether the control sits on the scan page, and
    // message is the exact refusal text.
    struct Case {
        bool inch;
        bool scanPage;
        int control;
        const char* text;
        const char* message;
    };
    // Each case lies just outside a range, is no number, or carries a unit other than cm; the inch
    // limits are the centimetre limits divided by 2.54, e.g. 3 cm gives 1.18 in and 5000 cm gives
    // 1968.50 in.
    const Case cases[] = {
        {false, false, IDC_RECT_SPACING, "2", "Please enter an integer between 3 cm and 5000 cm."},
        {false, false, IDC_RADIUS_STEP, "5001", "Please enter an integer between 3 cm and 5000 cm."},
        {false, false, IDC_ANGLE_STEP, "0", "Please enter an integer between 1 ° and 180 °."},
        {false, false, IDC_MAX_VIEW, "99", "Please enter an integer between 100 cm and 15000 cm."},
        {false, false, IDC_MARKER_SIZE, "201", "Please enter an integer between 2  and 200 ."},
        {false, false, IDC_RECT_SPACING, "ten", "Please enter an integer."},
        {false, false, IDC_RECT_SPACING, "10 in", "Please enter a number, optionally followed by the unit cm."},
        {true, false, IDC_RECT_SPACING, "1.17", "Please enter a number between 1.18 in and 1968.50 in."},
        {true, false, IDC_RADIUS_STEP, "1968.51", "Please enter a number between 1.18 in and 1968.50 in."},
        {true, false, IDC_MAX_VIEW, "39.36 in", "Please enter a number between 39.37 in and 5905.51 in."},
        {false, true, IDC_SCAN_INTERVAL, "4", "Please enter an integer between 5 s and 65 s."},
        {false, true, IDC_SCAN_INTERVAL, "66 s", "Please enter an integer between 5 s and 65 s."},
    };
    for (const Case& c : cases) {
        // Each case starts from the defaults, so one case's edits cannot affect the next.
        GetTalisoSetup() = CTalisoSetup();
        GetTalisoSetup().m_bViewMetric = c.inch ? 0 : 1;
        const CTalisoSetup before(GetTalisoSetup());
        m_ui.ClearMessageBoxes();
        int focus = 0;
        bool stayedOpen = false;
        const INT_PTR result = Run(kSetupViewPage | kSetupScanPage, [&](CPropertySheet& sheet, DialogDriver& driver) {
            if (c.scanPage) ShowScanPage(sheet);
            driver.SetText(c.control, c.text);
            // OK with the refused entry shows the message and leaves the sheet open; the focus is
            // read right after, then Cancel ends the run.
            driver.Ok();
            focus = driver.FocusId();
            stayedOpen = driver.Cancel();
        });
        EXPECT_EQ(result, IDCANCEL) << c.text;
        EXPECT_TRUE(stayedOpen) << c.text;
        EXPECT_EQ(focus, c.control) << c.text;
        // Exactly one message box is expected: the refusal, and nothing from the Cancel.
        ASSERT_EQ(m_ui.MessageBoxes().size(), 1u) << c.text;
        EXPECT_EQ(m_ui.MessageBoxes()[0].text, c.message) << c.text;
        // The values on both pages are unchanged, so a refused OK wrote nothing back.
        EXPECT_EQ(GetTalisoSetup().m_nRectGrid, before.m_nRectGrid);
        EXPECT_EQ(GetTalisoSetup().m_nEditScanInterval, before.m_nEditScanInterval);
    }
}

TEST_F(CTalisoSetupDialogTest, InchesShowAndStoreWholeCentimetres)
{
    CTalisoSetup& setup = GetTalisoSetup();
    // Inches are stored as m_bViewMetric 0; lengths stay in centimetres and are shown converted
    // with two decimals: 100 cm shows 39.37 in, 3 cm 1.18 in, 15000 cm 5905.51 in.
    setup.m_bViewMetric = 0;
    setup.m_nRectGrid = 100;
    setup.m_nRadiusGrid = 3;
    setup.m_nMaxViewSize = 15000;
    Run(kSetupViewPage, [&](CPropertySheet&, DialogDriver& driver) {
        EXPECT_EQ(driver.Check(IDC_INCH), BST_CHECKED);
        EXPECT_EQ(driver.Text(IDC_RECT_SPACING), "39.37 in");
        EXPECT_EQ(driver.Text(IDC_RADIUS_STEP), "1.18 in");
        EXPECT_EQ(driver.Text(IDC_MAX_VIEW), "5905.51 in");
        // The angle has no length unit, so inch mode shows it unchanged.
        EXPECT_EQ(driver.Text(IDC_ANGLE_STEP), "10 °");
        // Typed inches convert back to whole centimetres: 1968.50 × 2.54 = 4999.99 stores 5000,
        // and 39.37 × 2.54 = 99.9998 stores 100.
        driver.SetText(IDC_RADIUS_STEP, "1968.50");
        driver.SetText(IDC_MAX_VIEW, "39.37 in");
        driver.Ok();
    });
    EXPECT_TRUE(m_ui.MessageBoxes().empty());
    EXPECT_EQ(setup.m_bViewMetric, 0);
    // The spacing was not edited and stays at 100.
    EXPECT_EQ(setup.m_nRectGrid, 100);
    EXPECT_EQ(setup.m_nRadiusGrid, 5000);
    EXPECT_EQ(setup.m_nMaxViewSize, 100);
}

TEST_F(CTalisoSetupDialogTest, UnitButtonsRedisplayTheLengthsAtOnce)
{
    // 254 cm is exactly 100 inches, so the switch to inches and back shows no rounding.
    GetTalisoSetup().m_nRectGrid = 254;
    const INT_PTR result = Run(kSetupViewPage, [&](CPropertySheet&, DialogDriver& driver) {
        driver.SetText(IDC_RADIUS_STEP, "7"); // typed, not yet taken: the switch replaces it
        driver.Click(IDC_INCH);
        EXPECT_EQ(driver.Text(IDC_RECT_SPACING), "100.00 in");
        // The radius shows the stored default instead of the typed 7, which is 39.37 in here and
        // 100 cm after the switch back; the maximum view shows 1968.50 in, the 5000 cm default.
        EXPECT_EQ(driver.Text(IDC_RADIUS_STEP), "39.37 in");
        EXPECT_EQ(driver.Text(IDC_MAX_VIEW), "1968.50 in");
        driver.Click(IDC_CM);
        EXPECT_EQ(driver.Text(IDC_RECT_SPACING), "254 cm");
        EXPECT_EQ(driver.Text(IDC_RADIUS_STEP), "100 cm");
        EXPECT_EQ(driver.Check(IDC_CM), BST_CHECKED);
        // Ending in inches stores m_bViewMetric 0, while the centimetre values stay 254 and 100.
        driver.Click(IDC_INCH);
        driver.Ok();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(GetTalisoSetup().m_bViewMetric, 0);
    EXPECT_EQ(GetTalisoSetup().m_nRectGrid, 254);
    EXPECT_EQ(GetTalisoSetup().m_nRadiusGrid, 100);
}

TEST_F(CTalisoSetupDialogTest, DefaultsButtonResetsOnlyTheShownPage)
{
    // Every setting of both pages is seeded away from its default, plus m_bDrawOnScreen, which
    // must survive both resets.
    CTalisoSetup& setup = GetTalisoSetup();
    setup.m_bViewRectGrid = 0;
    setup.m_bViewMetric = 0;
    setup.m_bViewGrid = 0;
    setup.m_bViewLabels = 0;
    setup.m_bViewAngle = 0;
    setup.m_bViewMaximize = 0;
    setup.m_nRectGrid = 7;
    setup.m_nRadiusGrid = 8;
    setup.m_nAngleGrid = 9;
    setup.m_nMaxViewSize = 1000;
    setup.m_nMarkerSizeUnits = 3;
    setup.m_nScanDivisor = 2;
    setup.m_bViewEditScan = 0;
    setup.m_nEditScanInterval = 6;
    setup.m_bDrawOnScreen = 1; // no page edits it

    // The view page's defaults leave the scan page's settings alone.
    Run(kSetupViewPage | kSetupScanPage, [&](CPropertySheet& sheet, DialogDriver& driver) {
        // Apply is the relabelled defaults button; on the view page it refills that page's
        // controls from the defaults, as the 100 cm spacing and the checked rectangular grid show.
        EXPECT_TRUE(driver.Apply());
        EXPECT_EQ(driver.Text(IDC_RECT_SPACING), "100 cm");
        EXPECT_EQ(driver.Check(IDC_RECT_GRID), BST_CHECKED);
        ShowScanPage(sheet);
        // The scan page still shows the seeded 6 s.
        EXPECT_EQ(driver.Text(IDC_SCAN_INTERVAL), "6 s");
        driver.Ok();
    });
    // A default-constructed setup supplies the reference values.
    const CTalisoSetup defaults;
    // Each view-page member, reached through a pointer to member, must equal its default after OK.
    for (int CTalisoSetup::*member :
         {&CTalisoSetup::m_bViewRectGrid, &CTalisoSetup::m_bViewMetric, &CTalisoSetup::m_bViewGrid,
          &CTalisoSetup::m_bViewLabels, &CTalisoSetup::m_bViewAngle, &CTalisoSetup::m_bViewMaximize,
          &CTalisoSetup::m_nRectGrid, &CTalisoSetup::m_nRadiusGrid, &CTalisoSetup::m_nAngleGrid,
          &CTalisoSetup::m_nMaxViewSize, &CTalisoSetup::m_nMarkerSizeUnits})
        EXPECT_EQ(setup.*member, defaults.*member);
    EXPECT_EQ(setup.m_nScanDivisor, 2);
    EXPECT_EQ(setup.m_bViewEditScan, 0);
    EXPECT_EQ(setup.m_nEditScanInterval, 6);

    // The scan page's defaults, ViewEditScan among them, leave the view page's alone.
    setup.m_nRectGrid = 7;
    Run(kSetupViewPage | kSetupScanPage, [&](CPropertySheet& sheet, DialogDriver& driver) {
        ShowScanPage(sheet);
        EXPECT_TRUE(driver.Apply());
        // The scan defaults give divisor 1, shown as item 0, and 30 s; m_bViewEditScan, which no
        // control here shows, is reset to 1 as well.
        EXPECT_EQ(driver.Selection(IDC_SCAN_DIVISOR), 0);
        EXPECT_EQ(driver.Text(IDC_SCAN_INTERVAL), "30 s");
        driver.Ok();
    });
    EXPECT_EQ(setup.m_nScanDivisor, 1);
    EXPECT_EQ(setup.m_bViewEditScan, 1);
    EXPECT_EQ(setup.m_nEditScanInterval, 30);
    EXPECT_EQ(setup.m_nRectGrid, 7);
    EXPECT_EQ(setup.m_bDrawOnScreen, 1);
}

TEST_F(CTalisoSetupDialogTest, ScanDivisorOfferedAsEveryOrEverySecondBeam)
{
    // stored is the seeded divisor, shownItem the item shown, chosenItem the item picked, and
    // saved the divisor stored after OK.
    const struct {
        int stored;
        int shownItem;
        int chosenItem; // -1 keeps the shown one
        int saved;
    } cases[] = {{1, 0, -1, 1}, {2, 1, -1, 2}, {3, 1, -1, 2}, {3, 1, 0, 1}, {1, 0, 1, 2}};
    for (const auto& c : cases) {
        GetTalisoSetup().m_nScanDivisor = c.stored;
        // -2 is no valid selection, so a script that never ran leaves a failing value.
        int shown = -2;
        Run(kSetupScanPage, [&](CPropertySheet& sheet, DialogDriver& driver) {
            EXPECT_EQ(sheet.GetPageCount(), 1);
            shown = driver.Selection(IDC_SCAN_DIVISOR);
            if (c.chosenItem >= 0) driver.Select(IDC_SCAN_DIVISOR, c.chosenItem);
            driver.Ok();
        });
        EXPECT_EQ(shown, c.shownItem) << c.stored;
        EXPECT_EQ(GetTalisoSetup().m_nScanDivisor, c.saved) << c.stored;
    }
}

// Each radio group of the View page is one tab stop, on its checked button, and the arrow
// keys choose within the group.
TEST_F(CTalisoSetupDialogTest, RadioGroupsAreOneTabStopEachAndArrowsChooseWithinThem)
{
    using typedkeys::TypeKey;
    const INT_PTR result = Run(kSetupViewPage | kSetupScanPage, [&](CPropertySheet&, DialogDriver& driver) {
        // The defaults check the rectangular grid and centimetres, and the expected focus order
        // below relies on that.
        ASSERT_EQ(driver.Check(IDC_RECT_GRID), BST_CHECKED);
        ASSERT_EQ(driver.Check(IDC_CM), BST_CHECKED);
        EXPECT_EQ(driver.FocusId(), IDC_RECT_GRID) << "the page's first tab stop is the grid's checked button";
        std::vector<int> visited;
        // Two Tabs move forward, then two Shift+Tabs move back over the same stops; each radio
        // group is crossed in one step, landing on its checked button.
        for (const auto modifiers : {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier, Qt::ShiftModifier}) {
            TypeKey(Qt::Key_Tab, modifiers);
            visited.push_back(driver.FocusId());
        }
        // Forward from IDC_RECT_GRID reaches the unit group, then IDC_GRID; backward retraces to
        // IDC_RECT_GRID.
        EXPECT_EQ(visited, (std::vector<int>{IDC_CM, IDC_GRID, IDC_CM, IDC_RECT_GRID}));
        // Down inside the grid group moves the focus and the check together to the polar button.
        TypeKey(Qt::Key_Down);
        EXPECT_EQ(driver.FocusId(), IDC_POLAR_GRID);
        EXPECT_EQ(driver.Check(IDC_POLAR_GRID), BST_CHECKED);
        EXPECT_EQ(driver.Check(IDC_RECT_GRID), BST_UNCHECKED);
        // Return presses the default button, so the run ends with IDOK and the new choice is
        // stored.
        TypeKey(Qt::Key_Return);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(GetTalisoSetup().m_bViewRectGrid, 0);
    EXPECT_EQ(GetTalisoSetup().m_bViewMetric, 1);
}

// The sheet opens with the focus on the grid's checked button; Down, the first key, chooses
// within the grid as it does once Tab has come there.
TEST_F(CTalisoSetupDialogTest, FirstFocusOnTheGridTakesTheArrowsWithinIt)
{
    const INT_PTR result = Run(kSetupViewPage | kSetupScanPage, [&](CPropertySheet&, DialogDriver& driver) {
        // Asserted so that the Down below starts from the first focus, with no Tab before it.
        ASSERT_EQ(driver.FocusId(), IDC_RECT_GRID);
        typedkeys::TypeKey(Qt::Key_Down);
        EXPECT_EQ(driver.FocusId(), IDC_POLAR_GRID);
        EXPECT_EQ(driver.Check(IDC_POLAR_GRID), BST_CHECKED);
        EXPECT_EQ(driver.Check(IDC_RECT_GRID), BST_UNCHECKED);
        EXPECT_EQ(driver.Check(IDC_CM), BST_CHECKED) << "the lengths keep their choice";
        typedkeys::TypeKey(Qt::Key_Return);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(GetTalisoSetup().m_bViewRectGrid, 0);
}

} // namespace

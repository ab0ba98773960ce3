// Under a desktop locale with a decimal comma the shape dialogs and the field dialogs take
// back, unchanged, the sizes they show, in cm and in inches.
#include "dialogs/shapedialogs/CArcShapeDialog.h"
#include "dialogs/shapedialogs/CRectShapeDialog.h"
#include "model/CArcShelter.h"
#include "model/CRectShelter.h"
#include "model/shapedialogs/CArcShelterDialog.h"
#include "model/shapedialogs/CRectShelterDialog.h"
#include "support/CommaDesktop.h"
#include "tests/dialogs/shapedialogs/ShapeDialogScript.h"
#include "tests/model/shapedialogs/ShelterEditScript.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int IDC_RADIUS = 2015;
constexpr int IDC_FRONT = 2023;
constexpr int IDC_LEFT = 2061;

using ShapeDialogsCommaDesktopTest = ShapeDialogTest;

TEST_F(ShapeDialogsCommaDesktopTest, OkUnchangedKeepsEverySize)
{
    // When comma_desktop::RanElsewhere() reports true, the test returns without checking anything.
    if (comma_desktop::RanElsewhere()) return;
    struct Case {
        const char* dialog;
        BOOL inch;
        const char* shown;                          // the first size as the dialog shows it
        std::function<CString(BOOL, bool&)> okUnchanged; // sets whether the sizes were kept
    };
    // The presets match the rectangle shape test; with no entries and no pick, OK must store back
    // exactly what was shown.
    const auto rectShape = [](BOOL inch, bool& kept) {
        CRectShapeDialog dialog;
        dialog.m_bInch = inch;
        dialog.m_nLeft = 100;
        dialog.m_nRight = 150;
        dialog.m_nFront = 200;
        dialog.m_nMinDistance = 5;
        dialog.m_nMaxDistance = 450;
        dialog.m_nMaxWidth = 350;
        // The entries {{}, -1} type nothing and keep the beam-count selection shown on opening.
        const ShapeRun run = RunShapeDialog(dialog, {{}, -1}, {IDC_FRONT});
        kept = run.result == IDOK && dialog.m_nLeft == 100 && dialog.m_nRight == 150 && dialog.m_nFront == 200;
        // The message is empty unless a box was shown, so any refusal text appended here makes the
        // string comparison fail as well as kept.
        return run.shown.at(IDC_FRONT) + run.message;
    };
    const auto arcShape = [](BOOL inch, bool& kept) {
        CArcShapeDialog dialog;
        dialog.m_bInch = inch;
        dialog.m_nRadius = 100;
        dialog.m_nMinDistance = 5;
        dialog.m_nMaxDistance = 400;
        const ShapeRun run = RunShapeDialog(dialog, {{}, -1}, {IDC_RADIUS});
        kept = run.result == IDOK && dialog.m_nRadius == 100;
        return run.shown.at(IDC_RADIUS) + run.message;
    };
    const auto arcField = [](BOOL inch, bool& kept) {
        CArcShelter arc;
        // 650 cm shows as 650 / 2.54 = 255.91 in, and parsing that text back with a decimal comma
        // must give exactly 650.
        arc.Initialize(CSensorType(7, 1), 650, kProtectiveField); // its largest radius
        const EditOutcome outcome = RunEdit(arc, inch, {}, {IDC_RADIUS});
        kept = outcome.confirmed && arc.GetRadius() == 650;
        // The first recorded text has its message appended for the same reason as in the shape
        // lambdas.
        return outcome.shown.at(0).second + outcome.message;
    };
    const auto rectField = [](BOOL inch, bool& kept) {
        CRectShelter rect;
        // The getters checked below expect left 100, front 200 and right 150; the left edit shows
        // 100 cm as 39.37 in.
        rect.Initialize(CSensorType(4, 0), 100, 200, 150, kProtectiveField);
        const EditOutcome outcome = RunEdit(rect, inch, {}, {IDC_LEFT});
        kept = outcome.confirmed && rect.GetLeft() == 100 && rect.GetFront() == 200 && rect.GetRight() == 150;
        return outcome.shown.at(0).second + outcome.message;
    };
    // The shape dialogs run in both units and the field dialogs in inches only; each expected text
    // is the first size as shown on opening.
    const Case cases[] = {
        {"rectangle shape", FALSE, "200.00 cm", rectShape}, {"rectangle shape", TRUE, "78.74 in", rectShape},
        {"arc shape", FALSE, "100.00 cm", arcShape},        {"arc shape", TRUE, "39.37 in", arcShape},
        {"arc field", TRUE, "255.91 in", arcField},         {"rectangle field", TRUE, "39.37 in", rectField},
    };
    for (const Case& c : cases) {
        bool kept = false;
        // Both checks name the dialog and the unit, so a failure tells which of the six runs
        // broke.
        EXPECT_STREQ(c.okUnchanged(c.inch, kept), c.shown) << c.dialog << (c.inch ? " in inches" : " in cm");
        EXPECT_TRUE(kept) << c.dialog << (c.inch ? " in inches" : " in cm");
    }
}

} // namespace

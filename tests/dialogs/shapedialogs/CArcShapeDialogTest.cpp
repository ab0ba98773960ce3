/*
 * Drives the arc shape dialog through the shared script to check how a typed radius is parsed,
 * range-checked and stored in whole centimetres, in cm and in inch mode, and how beam-count combo
 * items map to counts. Each case builds a fresh dialog, presets it, runs it once and then compares
 * the dialog members with the recorded refusal, focus and opening texts.
 */
#include "dialogs/shapedialogs/CArcShapeDialog.h"

#include "tests/dialogs/shapedialogs/ShapeDialogScript.h"

#include <gtest/gtest.h>

namespace {

// Control ID of the radius edit, the only edit whose opening text is recorded here.
constexpr int IDC_RADIUS = 2015;

class CArcShapeDialogTest : public ShapeDialogTest {
protected:
    // Radius 100 within 5 to 400, beam count 181 unless the case says otherwise.
    static void Preset(CArcShapeDialog& dialog, int inch)
    {
        dialog.m_bInch = inch;
        dialog.m_nRadius = 100;
        dialog.m_nMinDistance = 5;
        dialog.m_nMaxDistance = 400;
    }
};

TEST_F(CArcShapeDialogTest, RadiusAndBeamCountInCentimetresAndInches)
{
    struct Case {
        int inch;
        const char* text;
        // Combo item to pick, -1 to keep the shown selection; in these cases items 0, 1 and 2
        // stand for 91, 181 and 361 beams.
        int beamItem;
        int radius;        // 100 when refused
        int beamCount;     // 181 when refused
        // 0 on acceptance and also for the unit refusal, whose message box carries neither an id
        // nor a help id.
        UINT messageId;
        const char* message;
    };
    // Worked values: 250.4 cm rounds to 250; 100 in is 254 cm; 1.96 in is 4.98 cm, stored as the 5
    // cm minimum; 1.77 in is 4.50 cm, below the minimum, which reads 5 / 2.54 = 1.97 in.
    const Case cases[] = {
        {0, "250.4", 2, 250, 361, 0, ""},
        {0, "5 cm", 0, 5, 91, 0, ""},
        {0, "400.5", -1, 100, 181, 61715, "Please enter a number between 5.00 cm and 400.00 cm."},
        {0, "2 in", 0, 100, 181, 0, "Please enter a number, optionally followed by the unit cm."},
        {1, "100", -1, 254, 181, 0, ""},
        {1, "1.96", -1, 5, 181, 0, ""}, // 4.98 cm is stored as the minimum
        {1, "1.77", -1, 100, 181, 61715, "Please enter a number between 1.97 in and 157.48 in."},
    };
    for (const Case& c : cases) {
        CArcShapeDialog dialog;
        Preset(dialog, c.inch);
        const ShapeRun run = RunShapeDialog(dialog, {{{IDC_RADIUS, c.text}}, c.beamItem}, {IDC_RADIUS});
        // A case counts as accepted only when no message is expected, so "2 in" is treated as a
        // refusal even though its message id is 0.
        const bool accepted = *c.message == '\0';
        EXPECT_EQ(run.result, accepted ? IDOK : IDCANCEL) << c.text;
        // On opening, 100 cm shows with two decimals, or as 100 / 2.54 = 39.37 in.
        EXPECT_STREQ(run.shown.at(IDC_RADIUS), c.inch ? "39.37 in" : "100.00 cm");
        EXPECT_STREQ(dialog.m_strUnit, c.inch ? "in" : "cm");
        // Item 1 is selected on opening because the preset count is 181.
        EXPECT_EQ(run.shownBeamItem, 1);
        // Refused runs must leave the radius at 100 and the beam count at 181.
        EXPECT_EQ(dialog.m_nRadius, c.radius) << c.text;
        EXPECT_EQ(dialog.m_nBeamCount, c.beamCount) << c.text;
        EXPECT_EQ(run.messageId, c.messageId) << c.text;
        EXPECT_STREQ(run.message, c.message) << c.text;
        // Focus is only recorded when OK fails to close the dialog, so accepted runs leave it at
        // 0.
        if (!accepted) {
            EXPECT_EQ(run.focus, IDC_RADIUS) << c.text;
        }
    }
}

TEST_F(CArcShapeDialogTest, BeamCountComboShownHiddenAndOutsideTheTable)
{
    struct Case {
        int show;
        int beamCount;
        int shownItem;
    };
    // Hidden, the combo is still exchanged: the count passes through. A count outside the
    // table selects nothing and comes back as it went in.
    for (const Case& c : {Case{1, 361, 2}, Case{0, 91, 0}, Case{1, 100, -1}}) {
        CArcShapeDialog dialog;
        Preset(dialog, 0);
        dialog.m_bShowBeamCount = c.show;
        dialog.m_nBeamCount = c.beamCount;
        // Nothing is typed and no item is picked, so the count only goes through the data exchange
        // and back.
        const ShapeRun run = RunShapeDialog(dialog, {}, {});
        EXPECT_EQ(run.result, IDOK);
        EXPECT_EQ(run.beamComboVisible, c.show != 0);
        EXPECT_EQ(run.beamLabelVisible, c.show != 0) << "the label goes with its combo";
        EXPECT_EQ(run.shownBeamItem, c.shownItem) << c.beamCount;
        EXPECT_EQ(dialog.m_nBeamCount, c.beamCount);
        EXPECT_EQ(dialog.m_nRadius, 100);
    }
}

} // namespace

/*
 * Drives the polygon vertex dialog of a shelter field through scripted modal runs and checks what
 * each run leaves in the field. SetUp builds a 181-beam field at 300 cm with vertices at beams 0,
 * 90 and 180 and records its contour words. Run queues the script for the vertex dialog, then any
 * point-dialog answers queued earlier by AnswerPoint, and only then calls DoModal, so answers must
 * be queued before Run. The tests then compare the field, the change count and the message boxes
 * and modal runs that ScriptedUi recorded.
 */
#include "model/shapedialogs/CPolyShelterDialog.h"

#include "dialogs/PolygonLanguage.h"
#include "framework/ui/DialogDriver.h"
#include "framework/ui/ScriptedUi.h"
#include "model/CPolyShelter.h"
#include "support/TypedKeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Control ids that the scripts look up in the dialogs' windows; a test addressing a wrong id finds
// no control.
constexpr int IDC_DELETE = 2059;
constexpr int IDC_EDIT_POINT = 2060;
constexpr int IDC_ADD_POINT = 2168;
constexpr int IDC_UNDO = 2147;
constexpr int IDC_REDO = 2150;
constexpr int IDC_VERTICES = 2078;
constexpr int IDC_X = 2012;
constexpr int IDC_Y = 2013;
constexpr int IDC_ANGLE = 2014;
constexpr int IDC_DISTANCE = 2015;

class CPolyShelterDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(language.Loaded()) << language.Error();
        // 181 beams at 300 cm with vertices at 0, 90 and 180 degrees.
        field.InitializeConstant(CSensorType(50, 0), 300, 181, kGeneralField);
        // The flags are cleared first, so only the three beams set next are vertices and the list
        // starts with three rows.
        field.SetVertexFlags(-1, FALSE);
        for (int beam : {0, 90, 180}) field.SetVertexFlags(beam, TRUE);
        // Set to 1 so that AddUndoAndRedo can see an edit drop it back to 0.
        field.SetProtectiveInDevice(1);
        // Snapshot of every contour word, against which CancelKeepsTheChangesMade proves that a
        // cancelled run still changed the field.
        before = Words();
    }

    // One word per beam, so comparing the vectors catches a change to any flag or distance bit on
    // any beam.
    std::vector<WORD> Words() const
    {
        std::vector<WORD> words;
        for (int k = 0; k < field.GetBeamCount(); ++k) words.push_back(field.GetContour().GetWord(k));
        return words;
    }

    // Runs the vertex dialog with the script; the result of DoModal.
    INT_PTR Run(int mode, const std::function<void(DialogDriver&)>& act, bool ok = true)
    {
        CPolyShelterDialog dialog(&field, mode, FALSE);
        // Counts the dialog's change notifications; the test expects at least one after an
        // accepted edit.
        dialog.SetChangeHandler([this] { ++changes; });
        // The script runs while the dialog is modal, and its final click on OK or Cancel is what
        // ends DoModal.
        ui.QueueModal([&](CWnd& dlg) {
            DialogDriver driver(dlg);
            act(driver);
            driver.Click(ok ? IDOK : IDCANCEL);
        });
        // The point dialogs open from inside the vertex dialog, so their scripts come next.
        for (auto& answer : answers) ui.QueueModal(std::move(answer));
        // Clearing the list keeps answers from carrying over into a later Run.
        answers.clear();
        return dialog.DoModal();
    }

    // The next point dialog answers with the texts and OK.
    void AnswerPoint(int firstId, const char* first, int secondId, const char* second, CString* shownFirst = nullptr)
    {
        // Captures by copy, including the pointer, so the CString given as shownFirst must outlive
        // the run.
        answers.push_back([=](CWnd& dlg) {
            DialogDriver driver(dlg);
            if (shownFirst) *shownFirst = driver.Text(firstId);
            driver.SetText(firstId, first);
            driver.SetText(secondId, second);
            driver.Click(IDOK);
        });
    }

    PolygonLanguage language;
    ScriptedUi ui;
    CPolyShelter field;
    std::vector<WORD> before;
    int changes = 0;
    std::vector<ScriptedUi::ModalScript> answers;
};

TEST_F(CPolyShelterDialogTest, AddUndoAndRedo)
{
    AnswerPoint(IDC_ANGLE, "45", IDC_DISTANCE, "200");
    bool undoBefore = true, deleteBefore = true;
    int rowsAfterAdd = 0;
    CString angleCell, distanceCell;
    EXPECT_EQ(Run(CPolyShelterDialog::kPolar,
                  [&](DialogDriver& driver) {
                      undoBefore = driver.IsEnabled(IDC_UNDO);
                      deleteBefore = driver.IsEnabled(IDC_DELETE);
                      EXPECT_EQ(driver.Count(IDC_VERTICES), 3);
                      EXPECT_TRUE(driver.Click(IDC_ADD_POINT));
                      rowsAfterAdd = driver.Count(IDC_VERTICES);
                      // The cast relies on the vertices control being a CColumnListBox that the
                      // framework already maps to its handle.
                      auto* list = static_cast<CColumnListBox*>(CWnd::FromHandlePermanent(driver.Control(IDC_VERTICES)));
                      angleCell = list->GetItemText(1, 0);
                      distanceCell = list->GetItemText(1, 1);
                      // The rows are ordered by angle (0, 45, 90, 180), so row 1 is the new
                      // vertex, and its item data is its beam index.
                      EXPECT_EQ(list->GetItemData(1), 45u);
                      EXPECT_TRUE(driver.Click(IDC_UNDO));
                      EXPECT_EQ(driver.Count(IDC_VERTICES), 3);
                      EXPECT_FALSE(field.IsVertex(45));
                      EXPECT_TRUE(driver.IsEnabled(IDC_REDO));
                      EXPECT_TRUE(driver.Click(IDC_REDO));
                  }),
              IDOK);
    // These values were captured inside the script and are checked only after DoModal has
    // returned.
    EXPECT_FALSE(undoBefore);
    EXPECT_FALSE(deleteBefore);
    EXPECT_EQ(rowsAfterAdd, 4);
    EXPECT_STREQ(angleCell, "45.00\u00B0");
    EXPECT_STREQ(distanceCell, "200cm");
    EXPECT_TRUE(field.IsVertex(45));
    EXPECT_EQ(field.GetBeamDistance(45), 200);
    EXPECT_EQ(field.IsProtectiveInDevice(), 0); // the field no longer agrees with the device
    EXPECT_GT(changes, 0);
}

TEST_F(CPolyShelterDialogTest, EditTheSelectedVertex)
{
    CString shownAngle;
    // The first edit read is the distance, so shownAngle receives the beam's current 300 cm before
    // 250 is typed.
    AnswerPoint(IDC_DISTANCE, "250", IDC_ANGLE, "90", &shownAngle);
    EXPECT_EQ(Run(CPolyShelterDialog::kPolar,
                  [&](DialogDriver& driver) {
                      EXPECT_FALSE(driver.IsEnabled(IDC_EDIT_POINT));
                      // Row 1 is the vertex at beam 90; selecting it in the list also selects that
                      // beam in the field.
                      EXPECT_TRUE(driver.ToggleSelection(IDC_VERTICES, 1));
                      EXPECT_TRUE(field.IsBeamSelected(90));
                      EXPECT_TRUE(driver.IsEnabled(IDC_EDIT_POINT));
                      EXPECT_TRUE(driver.Click(IDC_EDIT_POINT));
                  }),
              IDOK);
    EXPECT_STREQ(shownAngle, "300.00 cm");
    EXPECT_EQ(field.GetBeamDistance(90), 250);
    EXPECT_EQ(field.GetVertexCount(), 3);
}

TEST_F(CPolyShelterDialogTest, SelectedBeamsWithoutAVertexAreReported)
{
    // Delete: the vertex goes, the plain beam gives message 307 and loses its selection.
    field.SetBeamSelection(90, TRUE);
    // Beam 45 has no vertex, and that is what triggers message 307.
    field.SetBeamSelection(45, TRUE);
    EXPECT_EQ(Run(CPolyShelterDialog::kPolar, [](DialogDriver& driver) { EXPECT_TRUE(driver.Click(IDC_DELETE)); }), IDOK);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].id, 307u);
    EXPECT_FALSE(field.IsVertex(90));
    EXPECT_FALSE(field.HasSelection());

    // Edit in the Cartesian mode: message 307, no dialog, no change.
    ui.ClearMessageBoxes();
    field.SetBeamSelection(30, TRUE);
    std::vector<WORD> words = Words();
    words[30] &= WORD(~0x2000); // only the selection goes
    const std::size_t runs = ui.ModalRuns().size();
    EXPECT_EQ(Run(CPolyShelterDialog::kCartesian, [](DialogDriver& driver) { driver.Click(IDC_EDIT_POINT); }), IDOK);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].id, 307u);
    // No point dialog opened, because the plain beam was refused before any edit.
    EXPECT_EQ(ui.ModalRuns().size(), runs + 1); // only the vertex dialog itself
    EXPECT_FALSE(field.HasSelection());
    EXPECT_EQ(Words(), words);
}

// Cancel keeps what was changed and only clears the selection; the field's Edit counts
// every run as a change, so the caller's undo step covers it.
TEST_F(CPolyShelterDialogTest, CancelKeepsTheChangesMade)
{
    AnswerPoint(IDC_X, "0", IDC_Y, "150");
    int rows = 0;
    EXPECT_EQ(Run(
                  CPolyShelterDialog::kCartesian,
                  [&](DialogDriver& driver) {
                      driver.Click(IDC_ADD_POINT);
                      rows = driver.Count(IDC_VERTICES);
                      EXPECT_TRUE(driver.ToggleSelection(IDC_VERTICES, 0));
                  },
                  false),
              IDCANCEL);
    EXPECT_EQ(rows, 3); // the new vertex replaced the one straight ahead
    EXPECT_EQ(field.GetBeamDistance(90), 150);
    EXPECT_NE(Words(), before);
    EXPECT_FALSE(field.HasSelection());
    EXPECT_TRUE(field.GetModified());

    ui.QueueModal([](CWnd& dlg) { DialogDriver(dlg).Click(IDCANCEL); });
    // Both calls return TRUE, whether the script cancels or confirms, so the caller records an
    // undo step after either.
    EXPECT_TRUE(field.Edit(nullptr, 1, FALSE, nullptr));
    ui.QueueModal([](CWnd& dlg) { DialogDriver(dlg).Click(IDOK); });
    EXPECT_TRUE(field.Edit(nullptr, 0, TRUE, nullptr));
}

// Deleting by keyboard until Delete disables itself leaves the focus where Return still
// presses OK, never on Undo.
TEST_F(CPolyShelterDialogTest, ReturnAfterDeleteDisabledItselfPressesOk)
{
    // The dialog is built directly rather than through Run, so no change handler is set and the
    // keys go to whatever control has the focus.
    CPolyShelterDialog dialog(&field, CPolyShelterDialog::kPolar, FALSE);
    int verticesLeft = 0;
    ui.QueueModal([&](CWnd& dlg) {
        DialogDriver driver(dlg);
        ASSERT_EQ(driver.FocusId(), IDC_VERTICES);
        typedkeys::TypeKey(Qt::Key_Down);
        typedkeys::TypeKey(Qt::Key_Down);
        // Alt+D presses Delete twice; after the second press the button is expected to be
        // disabled, and the focus must stay on the list.
        typedkeys::Alt('d');
        typedkeys::TypeKey(Qt::Key_Down);
        typedkeys::Alt('d');
        EXPECT_FALSE(driver.IsEnabled(IDC_DELETE));
        EXPECT_EQ(driver.FocusId(), IDC_VERTICES);
        verticesLeft = field.GetVertexCount();
        // Return presses the default button from the focused control; if the focus had moved to
        // Undo, the final count check would catch the undone deletion.
        typedkeys::Return();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_LT(verticesLeft, 3);
    EXPECT_EQ(field.GetVertexCount(), verticesLeft) << "Return undid a deletion";
}

} // namespace

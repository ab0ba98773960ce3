// Under a desktop locale with a decimal comma the dialogs take back the numbers they show,
// read a typed comma or point as the decimal point, and the files they write keep the
// point: the same bytes under every locale.
#include "ShippedLanguage.h"

#include "app/settings/CTalisoSetup.h"
#include "device/CSensorErrorList.h"
#include "dialogs/CDiagnosisResultsDialog.h"
#include "dialogs/CProtocolResultsDialog.h"
#include "dialogs/CProtocolSettingsDialog.h"
#include "dialogs/CTalisoSetupDialog.h"
#include "dialogs/DiagnosisText.h"
#include "dialogs/shapedialogs/CCartesianPointDialog.h"
#include "dialogs/shapedialogs/CPolarPointDialog.h"
#include "framework/ui/CFileDialog.h"
#include "framework/ui/CPropertySheet.h"
#include "framework/ui/DialogDriver.h"
#include "framework/ui/ScriptedUi.h"
#include "model/CZOKIdentity.h"
#include "support/CommaDesktop.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int IDC_X = 2012;
constexpr int IDC_DISTANCE = 2015;
constexpr int IDC_ANGLE_STEP = 2109;
constexpr int IDC_RESULT_VIEW = 2035;
constexpr int IDC_INCH = 2262;
constexpr int IDC_RADIUS_STEP = 2056;

// Each test starts from a default global setup and a fresh temporary folder named after the
// process id, so test processes running side by side never share files; TearDown resets the setup
// again and deletes the folder with all it holds.
class CommaDesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(language.Loaded()) << language.Error();
        GetTalisoSetup() = CTalisoSetup();
        folder = fs::temp_directory_path() / ("comma-desktop-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        GetTalisoSetup() = CTalisoSetup();
        fs::remove_all(folder);
    }

    // Runs the dialog with the actions and presses OK; Cancel when OK leaves it open.
    // True when OK closed it.
    bool RunOk(CDialog& dialog, const std::function<void(DialogDriver&)>& act = {})
    {
        // The script is queued before DoModal, which runs it once the dialog is open; it clicks
        // OK, then Cancel when a refused value kept the dialog open, so a failing case ends the
        // modal loop instead of hanging.
        ui.QueueModal([&](CWnd& dlg) {
            DialogDriver driver(dlg);
            if (act) act(driver);
            driver.Click(IDOK);
            if (!dialog.IsEnded()) driver.Click(IDCANCEL);
        });
        return dialog.DoModal() == IDOK;
    }

    static std::string FileText(const fs::path& path)
    {
        // Binary mode keeps the bytes as written, so the comparisons see exactly what the dialogs
        // put in the files, with no line-end translation.
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    CString Messages() const
    {
        CString all;
        for (const MessageBoxRecord& box : ui.MessageBoxes()) all += box.text + "\n";
        return all;
    }

    ShippedLanguage language;
    ScriptedUi ui;
    fs::path folder;
};

// Distance 650 lies between 5 and 5000 and angle 60 below 180, so an unchanged OK is expected to
// close the dialog.
void PresetPolar(CPolarPointDialog& dialog)
{
    dialog.m_fMaxAngle = 180;
    dialog.m_fMinDistance = 5;
    dialog.m_fMaxDistance = 5000;
    dialog.m_fAngle = 60;
    dialog.m_fDistance = 650;
}

// X sits exactly at the maximum width of 350, so the inch case checks that the rounded inch text,
// read back, still lands on that limit.
void PresetCartesian(CCartesianPointDialog& dialog)
{
    dialog.m_fMinDistance = 5;
    dialog.m_fMaxDistance = 5000;
    dialog.m_fMaxWidth = 350;
    dialog.m_fX = 350;
    dialog.m_fY = 100;
}

TEST_F(CommaDesktopTest, NumberDialogsTakeBackWhatTheyShow)
{
    if (comma_desktop::RanElsewhere()) return;
    struct Case {
        const char* dialog;
        std::function<bool()> okUnchanged; // true: closed with the values kept
    };
    // Each case presets values, presses OK without typing and expects them back: a shown number
    // that reads back differently, or is refused under the comma locale, fails its case.
    const Case cases[] = {
        {"polar point in cm",
         [this] {
             CPolarPointDialog dialog;
             PresetPolar(dialog);
             return RunOk(dialog) && dialog.m_fDistance == 650 && dialog.m_fAngle == 60;
         }},
        {"polar point in inches",
         [this] {
             CPolarPointDialog dialog;
             PresetPolar(dialog);
             dialog.m_bInch = 1;
             return RunOk(dialog) && dialog.m_fDistance == 650;
         }},
        {"cartesian point in inches",
         [this] {
             CCartesianPointDialog dialog;
             PresetCartesian(dialog);
             dialog.m_bInch = 1;
             return RunOk(dialog) && dialog.m_fX == 350 && dialog.m_fY == 100;
         }},
        {"contour rows step",
         [this] {
             CProtocolSettingsDialog dialog;
             dialog.m_fAngleStep = 1.5f;
             return RunOk(dialog) && dialog.m_fAngleStep == 1.5f;
         }},
        {"options switched to inches",
         [this] {
             CTalisoSetup& setup = GetTalisoSetup();
             setup.m_bViewMetric = 1;
             setup.m_nRadiusGrid = 3; // 1.18 in, the lowest the page takes
             // The script clicks the inch button and confirms; the grid must still be exactly 3
             // after its round trip through the inch text on the page.
             ui.QueueModal([](CWnd& wnd) {
                 DialogDriver driver(wnd);
                 driver.Click(IDC_INCH);
                 driver.Ok();
             });
             CTalisoSetupDialog dialog;
             dialog.Edit(kSetupViewPage);
             return setup.m_bViewMetric == 0 && setup.m_nRadiusGrid == 3;
         }},
    };
    for (const Case& c : cases) {
        // Cleared per case, so a box from one dialog is not blamed on the next.
        ui.ClearMessageBoxes();
        EXPECT_TRUE(c.okUnchanged()) << c.dialog;
        EXPECT_TRUE(ui.MessageBoxes().empty()) << c.dialog << ": " << Messages();
    }
}

TEST_F(CommaDesktopTest, TypedCommaOrPointIsTheDecimalPoint)
{
    if (comma_desktop::RanElsewhere()) return;
    // Comma or point, with or without the unit and with leading or missing blanks, must all read
    // as 12.5, while the text captured first shows the number written with a point.
    for (const char* typed : {"12,5", "12.5", "12,5 cm", " 12.5cm"}) {
        CPolarPointDialog dialog;
        PresetPolar(dialog);
        CString shown;
        EXPECT_TRUE(RunOk(dialog, [&](DialogDriver& driver) {
            shown = driver.Text(IDC_DISTANCE);
            driver.SetText(IDC_DISTANCE, typed);
        })) << typed << ": " << Messages();
        EXPECT_STREQ(shown, "650.00 cm");
        EXPECT_FLOAT_EQ(dialog.m_fDistance, 12.5f) << typed;
    }
    for (const char* typed : {"1,5", "1.5 °"}) {
        CProtocolSettingsDialog dialog;
        EXPECT_TRUE(RunOk(dialog, [&](DialogDriver& driver) { driver.SetText(IDC_ANGLE_STEP, typed); })) << typed;
        EXPECT_FLOAT_EQ(dialog.m_fAngleStep, 1.5f) << typed;
    }
    // The range message shows its bounds with a point, and a value typed from it is taken.
    CCartesianPointDialog wide;
    PresetCartesian(wide);
    wide.m_bInch = 1;
    // 138 in is beyond the limit, since 350 cm / 2.54 ≈ 137.795 shows as 137.80, so OK is refused
    // and the message names both bounds.
    EXPECT_FALSE(RunOk(wide, [](DialogDriver& driver) { driver.SetText(IDC_X, "138"); }));
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_STREQ(ui.MessageBoxes().back().text, "Please enter a number between -137.80 in and 137.80 in.");
    CCartesianPointDialog atLimit;
    PresetCartesian(atLimit);
    atLimit.m_bInch = 1;
    // The lower bound itself, typed with a comma and the unit, is accepted and stored back as -350
    // cm.
    EXPECT_TRUE(RunOk(atLimit, [](DialogDriver& driver) { driver.SetText(IDC_X, "-137,80 in"); }));
    EXPECT_FLOAT_EQ(atLimit.m_fX, -350);
}

// A contour whose beam i lies at 100 + i cm.
SensorAnswer ContourAnswer()
{
    // 0xB0 goes at the Command offset, the count 361 as a little-endian 16-bit word in bytes 10
    // and 11, then one little-endian word per beam from byte 12; beam 20, for example, holds 120
    // in bytes 52 and 53.
    constexpr int kBeams = 361;
    SensorAnswer answer;
    auto bytes = answer.Bytes();
    bytes[AnswerOffset::Command] = 0xB0;
    bytes[10] = BYTE(kBeams & 0xFF);
    bytes[11] = BYTE(kBeams >> 8);
    for (int i = 0; i < kBeams; ++i) {
        const WORD word = WORD(100 + i);
        bytes[12 + 2 * std::size_t(i)] = BYTE(word);
        bytes[13 + 2 * std::size_t(i)] = BYTE(word >> 8);
    }
    return answer;
}

class OneContourProtocolDialog : public CProtocolResultsDialog {
public:
    // Starting and stopping do nothing and each query copies the same contour, so a poll yields a
    // known result without a device.
    BOOL StartProtocol() override { return TRUE; }
    void StopProtocol() override {}
    BOOL QueryResult(AnswerSpan answer) override
    {
        std::ranges::copy(ContourAnswer().Bytes(), answer.begin());
        return TRUE;
    }
    // Sends the poll timer message straight to the dialog, so the test decides when a result is
    // fetched.
    void Poll() { SendMessage(WM_TIMER, kPollTimer); }
};

class FixedReportDialog : public CDiagnosisResultsDialog {
public:
    CString report;
    bool BuildText(CString& text) override
    {
        text = report;
        return true;
    }
};

TEST_F(CommaDesktopTest, WrittenFilesKeepThePoint)
{
    if (comma_desktop::RanElsewhere()) return;
    const fs::path log = folder / "protocol.txt";
    OneContourProtocolDialog protocol;
    protocol.m_strLogPath = log.string().c_str();
    protocol.m_nFirstAngle = 10;
    protocol.m_nLastAngle = 10;
    CString shown;
    ui.QueueModal([&](CWnd& dlg) {
        DialogDriver driver(dlg);
        driver.Click(IDOK);
        protocol.Poll();
        shown = driver.Text(IDC_RESULT_VIEW);
        driver.Click(IDOK);
        driver.Click(IDCANCEL);
    });
    EXPECT_EQ(protocol.DoModal(), IDCANCEL);
    // At 10.0° the row shows 120cm, beam 20 of the contour (100 + 20); 118.2cm and 20.8cm match
    // 120·cos 10° and 120·sin 10°. The same row, with points, must appear in the view and in the
    // log file.
    const std::string row = "20\t10.0°\t120cm\t118.2cm\t20.8cm\t";
    EXPECT_NE(std::string(shown.c_str()).find(row), std::string::npos) << shown;
    EXPECT_NE(FileText(log).find(row), std::string::npos) << FileText(log);

    // The diagnosis report with its statistics (mean period (3 + 5) / 2) is saved as shown.
    std::array<BYTE, CZOKIdentity::kSize> record{};
    record[8] = record[9] = 0xFF;
    record[113] = 100; // the two period counters, each against 300 and 500 scans
    record[117] = 100;
    // The scan counts are stored little-endian, 300 in bytes 49 and 50 and 500 in bytes 53 and 54;
    // against the counters of 100 they give periods 3 and 5.
    record[49] = 300 & 0xFF;
    record[50] = 300 >> 8;
    record[53] = 500 & 0xFF;
    record[54] = 500 >> 8;
    CZOKIdentity identity;
    ASSERT_TRUE(identity.SetData(record.data(), record.size()));
    FixedReportDialog results;
    ZOKText(identity, CSensorErrorList(), results.report, false, DiagnosisTextOptions{"t", true});
    CString mean;
    // The expected line is string resource 1100 with its %2.4f insert replaced by 4.0000, written
    // with a point.
    mean.LoadString(1100);
    mean.Replace("%2.4f", "4.0000");
    EXPECT_NE(results.report.Find(mean), -1) << results.report;
    const fs::path saved = folder / "report.txt";
    ui.QueueModal([&](CWnd& dlg) {
        DialogDriver driver(dlg);
        driver.Ok();
        // The file dialog's script is queued before Save is clicked, so it is waiting when Save
        // opens the file dialog, and it chooses the path in the test folder.
        ui.QueueModal([&](CWnd& files) { static_cast<CFileDialog&>(files).ChooseFile(saved.c_str()); });
        driver.Click(CDiagnosisResultsDialog::IDC_SAVE);
        driver.Cancel();
    });
    results.DoModal();
    EXPECT_EQ(FileText(saved), std::string(results.report.c_str()));
}

} // namespace

// The ZOK parameter-set dialog: its listings line by line, and scripted runs against the
// simulated scanner that read, save, load and send parameter-set files.
#include "ShippedLanguage.h"

#include "tests/framework/ui/PdfText.h"
#include "tests/framework/ui/ScreenshotFolder.h"
#include "framework/core/SyncWatch.h"

#include "device/ProcedureApplication.h"
#include "dialogs/CZOKParameterDialog.h"
#include "driver/orudrv.h"
#include "framework/core/Resources.h"
#include "framework/ui/CFileDialog.h"
#include "framework/ui/CPrintDialog.h"
#include "framework/ui/DialogDriver.h"
#include "framework/ui/ScriptedUi.h"
#include "framework/ui/WindowHandle.h"
#include "model/CZOKIdentity.h"
#include "model/CZOKParameters.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Dlg = CZOKParameterDialog;
namespace fs = std::filesystem;

// The status texts of the device procedures tell whether the device was contacted.
class RecordingApplication : public ProcedureApplication {
public:
    // Reports that simulation is on to every device procedure the tests start.
    BOOL IsSimulating() override { return TRUE; }
    CString GetIniPath() override { return CString(); }
    // Records each status text in order, so a test can later ask whether a procedure showed it.
    void ShowMessageBarText(const CString& text, BOOL) override { texts.push_back(text); }
    bool Showed(const CString& text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }
    std::vector<CString> texts;
};

// Splits a listing at each CR LF; any text after the last CR LF fails the check below. For
// "a\r\nb\r\n" the lines are a and b, and an empty text gives none.
std::vector<std::string> Lines(const CString& text)
{
    std::vector<std::string> lines;
    std::string all = text.c_str();
    std::size_t start = 0;
    for (std::size_t end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(all.substr(start, end - start));
    EXPECT_EQ(start, all.size()) << "the listing ends with CR LF";
    return lines;
}

// Everything after the time stamp line.
std::vector<std::string> Body(const CString& text)
{
    // Drops the first line, the time stamp, which differs on every run; an empty listing stays
    // empty.
    std::vector<std::string> lines = Lines(text);
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
}

// The separator line of 80 dashes that opens every body.
const std::string kDashes(80, '-');

// The English listing of a scanner in its default state (firmware 3.20 knows the variant).
const std::vector<std::string> kDefaultListing = {
    kDashes,
    "",
    "Input monitoring: on",
    "Restart: automatic",
    "Restart after the delay: on",
    "Output mode: standard",
    "    2 scans,    80 ms response time",
    "Second output: off",
    "Device number:    0.",
    "Scanner variant: standard range",
};

// Wraps ten bytes as a parameter record through SetData, the same size as a set file.
CZOKParameters Record(std::array<BYTE, 10> bytes)
{
    CZOKParameters parameters;
    parameters.SetData(bytes.data(), bytes.size());
    return parameters;
}

class CZOKParameterDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(language.Loaded()) << language.Error();
        // Points the driver's resources at the application's resource handle; TearDown sets it
        // back to 0.
        OruDrvSetResourceHandle(reinterpret_cast<intptr_t>(AfxGetResourceHandle()));
        // Installs the recording application and keeps the one it replaced, which TearDown
        // restores.
        previous = SetProcedureApplication(&application);
        // The process id gives each process its own folder, so parallel runs share no files;
        // TearDown removes it with its contents.
        directory = fs::temp_directory_path() / ("zok-parameters-" + std::to_string(::getpid()));
        fs::create_directories(directory);
    }
    void TearDown() override
    {
        SetProcedureApplication(previous);
        OruDrvSetResourceHandle(0);
        fs::remove_all(directory);
    }

    void Run(const std::function<void(DialogDriver&)>& script)
    {
        // Cancels the dialog if the script left it open, so DoModal returns and the test goes on.
        ui.QueueModal([&](CWnd& dlg) {
            DialogDriver driver(dlg);
            script(driver);
            if (!static_cast<CDialog&>(dlg).IsEnded()) driver.Cancel();
        });
        CZOKParameterDialog dialog;
        dialog.DoModal();
    }

    // The next file prompt chooses path, after checking its kind and help context.
    void ChooseFile(const fs::path& path, bool open)
    {
        // Captured by value because the handler runs later, when the dialog opens its file prompt.
        ui.QueueModal([path, open](CWnd& dlg) {
            auto& prompt = static_cast<CFileDialog&>(dlg);
            EXPECT_EQ(prompt.IsOpenDialog(), open);
            EXPECT_EQ(prompt.GetDefExt(), "par");
            // The overwrite prompt must be set for saving and absent for opening.
            EXPECT_EQ((prompt.m_ofn.Flags & OFN_OVERWRITEPROMPT) != 0, !open);
            prompt.ChooseFile(path.c_str());
        });
    }

    void WriteFile(const fs::path& path, const std::string& bytes)
    {
        // Binary mode writes the bytes exactly as given.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    CString Text(UINT id) const { return language.Text(id); }

    ShippedLanguage language;
    RecordingApplication application;
    ProcedureApplication* previous = nullptr;
    ScriptedUi ui;
    fs::path directory;
};

TEST_F(CZOKParameterDialogTest, ParameterListingLineByLine)
{
    struct Case {
        const char* what;
        std::array<BYTE, 10> bytes;
        DWORD firmware;
        // Each pair replaces one line of the default body; index 0 is the dashes line.
        std::vector<std::pair<std::size_t, std::string>> lines; // body line index, text
        bool variantLine;
    };
    // Bytes matching the defaults give the default body; the firmware values show the variant line
    // for 3.06, 3.FFFF and F.FFFF, but not for 3.05, 4.00, 4.05 or 16.00.
    const std::vector<Case> cases = {
        {"defaults", {1, 0, 0x90, 1, 1, 0, 2, 0, 0, 0}, 0x30014, {}, true},
        {"delay shown with restart 1", {1, 1, 0x90, 1, 1, 0, 2, 0, 0, 0}, 0x30014,
         {{3, "Restart: after a delay of    2 s"}}, true},
        {"no delay with restart 2", {1, 2, 0x90, 1, 1, 0, 2, 0, 0, 0}, 0x30014, {{3, "Restart: manual"}}, true},
        {"other bytes", {0, 0, 0, 0, 0, 1, 7, 12, 1, 1}, 0x40006,
         {{2, "Input monitoring: off"}, {4, "Restart after the delay: off"}, {5, "Output mode: alternative 1"},
          {6, "    7 scans,   280 ms response time"}, {7, "Second output: on"}, {8, "Device number:   12."},
          {9, "Scanner variant: long range"}},
         true},
        {"unknown codes after their labels", {5, 7, 0x90, 1, 3, 9, 2, 0, 4, 0}, 0x30014,
         {{2, "Input monitoring: Unknown code"}, {3, "Restart: Unknown code"},
          {4, "Restart after the delay: Unknown code"}, {5, "Output mode: Unknown code"},
          {7, "Second output: Unknown code"}},
         true},
        {"3.05 lacks the variant", {1, 0, 0x90, 1, 1, 0, 2, 0, 0, 0}, 0x30005, {}, false},
        {"3.06", {1, 0, 0x90, 1, 1, 0, 2, 0, 0, 0}, 0x30006, {}, true},
        {"3.FFFF", {1, 0, 0x90, 1, 1, 0, 2, 0, 0, 0}, 0x3FFFF, {}, true},
        {"4.00", {1, 0, 0x90, 1, 1, 0, 2, 0, 0, 0}, 0x40000, {}, false},
        {"4.05", {1, 0, 0x90, 1, 1, 0, 2, 0, 0, 0}, 0x40005, {}, false},
        {"F.FFFF", {1, 0, 0x90, 1, 1, 0, 2, 0, 0, 0}, 0xFFFFF, {}, true},
        {"16.00", {1, 0, 0x90, 1, 1, 0, 2, 0, 0, 0}, 0x100000, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString text;
        CZOKParameterDialog::FormatParameters(Record(c.bytes), c.firmware, text);
        const std::vector<std::string> lines = Lines(text);
        // At least ten lines: the time stamp plus the nine body lines left when the variant line
        // is dropped.
        ASSERT_GE(lines.size(), 10u);
        // The time stamp line joins date and time with " - ".
        EXPECT_NE(lines[0].find(" - "), std::string::npos) << lines[0]; // date - time
        std::vector<std::string> expected = kDefaultListing;
        // Without the variant line the body ends one line earlier.
        if (!c.variantLine) expected.pop_back();
        for (const auto& [index, line] : c.lines) expected[index] = line;
        EXPECT_EQ(Body(text), expected);
    }
}

TEST_F(CZOKParameterDialogTest, IdentityListingTakesTheIdentificationBytes)
{
    // Zero-filled identification bytes; the version text goes at the start, and single bytes from
    // index 19 on set the values the listing shows.
    std::array<BYTE, 125> bytes{};
    const std::string version = "04.06";
    std::copy(version.begin(), version.end(), bytes.begin());
    bytes[19] = 1;
    bytes[20] = 1;
    bytes[21] = 0xE8; // 1000 = 5 s
    bytes[22] = 0x03;
    bytes[23] = 1;
    bytes[24] = 2;
    bytes[25] = 3; // 4 scans
    bytes[28] = 1;
    bytes[29] = 9;
    bytes[30] = 1;
    CZOKIdentity identity;
    ASSERT_TRUE(identity.SetData(bytes.data(), bytes.size()));
    CString text;
    // The identity listing uses the same body format as a parameter listing.
    CZOKParameterDialog::FormatIdentity(identity, text);
    const std::vector<std::string> expected = {
        kDashes,
        "",
        "Input monitoring: on",
        "Restart: after a delay of    5 s",
        "Restart after the delay: on",
        "Output mode: alternative 2",
        "    4 scans,   160 ms response time",
        "Second output: on",
        "Device number:    9.",
        "Scanner variant: long range",
    };
    EXPECT_EQ(Body(text), expected);

    bytes[4] = '5'; // firmware 4.05 knows no variant
    ASSERT_TRUE(identity.SetData(bytes.data(), bytes.size()));
    CZOKParameterDialog::FormatIdentity(identity, text);
    // Only the variant line is dropped.
    EXPECT_EQ(Body(text).size(), expected.size() - 1);
}

// Read shows the scanner's set; saving writes its ten bytes (scans stored minus 1), and
// loading the file shows the same listing again.
TEST_F(CZOKParameterDialogTest, ReadSaveAndLoadWithTheSimulatedScanner)
{
    const fs::path target = directory / "scanner.par";
    ScreenshotFolder shots("zok-parameter-screens");
    Run([&](DialogDriver& driver) {
        // Reading from the simulated scanner fills the listing with the default body and moves the
        // focus there.
        EXPECT_TRUE(driver.Click(Dlg::IDC_READ_DEVICE));
        EXPECT_EQ(Body(driver.Text(Dlg::IDC_LISTING)), kDefaultListing);
        EXPECT_EQ(driver.FocusId(), Dlg::IDC_LISTING);
        // Grabs the window holding the listing as an image for the screenshot folder.
        shots.Save(AfxWidgetFromHandle(::GetParent(driver.Control(Dlg::IDC_LISTING)))->grab().toImage(),
                   "read-from-device.png");

        ChooseFile(target, false);
        // Created just before the save, so it records only that save's syncs, which must be one
        // durable write of the target file.
        SyncWatch syncs;
        EXPECT_TRUE(driver.Click(Dlg::IDC_SAVE_TO_FILE));
        EXPECT_EQ(syncs.Take(), SyncWatch::DurableWriteOf(target));
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        CString saved;
        // The confirmation names the saved path.
        AfxFormatString1(saved, Dlg::IDP_SAVED, target.c_str());
        EXPECT_EQ(ui.MessageBoxes()[0].text, saved);

        // Loading the file just saved gives the same listing as reading the device.
        ChooseFile(target, true);
        EXPECT_TRUE(driver.Click(Dlg::IDC_LOAD_FILE));
        EXPECT_EQ(Body(driver.Text(Dlg::IDC_LISTING)), kDefaultListing);

        // The listing shown goes to the printer as it stands.
        if (!PdfToolsAvailable())
            return;
        const std::string pdf = (directory / "listing.pdf").string();
        const QWindow* parameterDialog = AfxWidgetFromHandle(driver.Control(Dlg::IDC_LISTING))->window()->windowHandle();
        // The print dialog is answered by printing to a PDF file and pressing OK.
        ui.QueueModal([&](CWnd& print) {
            const QWindow* printDialog = AfxWidgetFromHandle(print.GetSafeHwnd())->windowHandle();
            EXPECT_EQ(printDialog->transientParent(), parameterDialog) << "the print dialog belongs to the set's dialog";
            print.SetDlgItemText(CPrintDialog::IDC_FILE, pdf.c_str());
            print.SendMessage(WM_COMMAND, IDOK);
        });
        EXPECT_TRUE(driver.Click(Dlg::IDC_PRINT));
        // The listing fits one page, and its text reaches the PDF.
        EXPECT_EQ(PdfPageCount(pdf), 1);
        EXPECT_NE(PdfPageText(pdf, 1).find("Input monitoring: on"), std::string::npos);
    });
    std::ifstream file(target, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    // Ten bytes on disk, with the listing's 2 scans stored as 1.
    EXPECT_EQ(bytes.str(), std::string("\x01\x00\x90\x01\x01\x00\x01\x00\x00\x00", 10));
}

// Sending asks first, logs in, sends only a set made for the scanner's kind (byte 7
// against identification byte 29) and logs out again.
TEST_F(CZOKParameterDialogTest, SendingChecksTheDeviceKindBetweenLoginAndLogout)
{
    // byte7 is the kind written into the file, answers are the replies queued for message boxes in
    // order, lastMessage must close the run, and loggedIn says whether both status texts appear.
    struct Case {
        const char* what;
        char byte7;
        std::vector<int> answers;
        UINT lastMessage;
        bool loggedIn;
    };
    // Same kind: OK to the confirmation, then the remaining answers, and IDP_SENT ends it; another
    // kind ends with IDP_OTHER_DEVICE after login; a cancel stops at the confirmation without
    // login.
    const std::vector<Case> cases = {
        {"same kind", 0, {IDOK, IDYES, IDYES, IDYES, IDYES, IDYES}, Dlg::IDP_SENT, true},
        {"other kind", 5, {IDOK}, Dlg::IDP_OTHER_DEVICE, true},
        {"cancelled", 0, {IDCANCEL}, Dlg::IDP_CONFIRM_SEND, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = directory / "send.par";
        // Seven bytes, the kind byte, then two more, making a ten-byte set.
        WriteFile(path, std::string("\x01\x00\x90\x01\x01\x00\x01", 7) + c.byte7 + std::string("\x00\x00", 2));
        ui.ClearMessageBoxes();
        application.texts.clear();
        Run([&](DialogDriver& driver) {
            // Every answer is queued up front; PendingAnswers at 0 afterwards shows each was used
            // and none was left over.
            for (int answer : c.answers) ui.QueueAnswer(answer);
            ChooseFile(path, true);
            EXPECT_TRUE(driver.Click(Dlg::IDC_SEND_FILE));
            // The loaded set is listed whether or not it was sent.
            EXPECT_EQ(Body(driver.Text(Dlg::IDC_LISTING)).size(), kDefaultListing.size());
        });
        ASSERT_FALSE(ui.MessageBoxes().empty());
        EXPECT_EQ(ui.MessageBoxes().front().id, Dlg::IDP_CONFIRM_SEND);
        EXPECT_EQ(ui.MessageBoxes().front().flags, UINT(MB_OKCANCEL | MB_ICONEXCLAMATION));
        EXPECT_EQ(ui.MessageBoxes().back().id, c.lastMessage);
        EXPECT_EQ(ui.PendingAnswers(), 0u);
        // Both status texts appear exactly when the device was logged into.
        EXPECT_EQ(application.Showed(Text(348)), c.loggedIn);
        EXPECT_EQ(application.Showed(Text(376)), c.loggedIn);
    }
}

// A file that is not a parameter set is refused before any device is contacted; a
// cancelled prompt contacts none either.
TEST_F(CZOKParameterDialogTest, BadFilesAndCancelledPromptsLeaveTheDeviceAlone)
{
    // Five bytes, eleven bytes and an empty file, none of them the ten bytes of a set.
    const std::vector<std::string> contents = {std::string("\x01\x00\x90\x01\x01", 5),
                                               std::string("\x01\x00\x90\x01\x01\x00\x01\x00\x00\x00\x00", 11), ""};
    // Loading and sending must refuse the same bad files.
    for (int button : {Dlg::IDC_LOAD_FILE, Dlg::IDC_SEND_FILE}) {
        for (const std::string& bytes : contents) {
            SCOPED_TRACE(bytes.size());
            const fs::path path = directory / "bad.par";
            WriteFile(path, bytes);
            ui.ClearMessageBoxes();
            application.texts.clear();
            Run([&](DialogDriver& driver) {
                ChooseFile(path, true);
                EXPECT_TRUE(driver.Click(button));
                // A refused file lists nothing.
                EXPECT_TRUE(driver.Text(Dlg::IDC_LISTING).IsEmpty());
            });
            ASSERT_EQ(ui.MessageBoxes().size(), 1u);
            // The single message names the file.
            EXPECT_NE(ui.MessageBoxes()[0].text.Find(path.c_str()), -1) << ui.MessageBoxes()[0].text.c_str();
            // No status text means no device procedure ran.
            EXPECT_TRUE(application.texts.empty());
        }
        // Each prompt, saving included, is also cancelled once.
        for (int cancelled : {Dlg::IDC_SAVE_TO_FILE, button}) {
            ui.ClearMessageBoxes();
            application.texts.clear();
            Run([&](DialogDriver& driver) {
                // The prompt is answered by a handler that chooses no file.
                ui.QueueModal([](CWnd&) {});
                EXPECT_TRUE(driver.Click(cancelled));
            });
            // A cancelled prompt shows no message and contacts no device.
            EXPECT_TRUE(ui.MessageBoxes().empty());
            EXPECT_TRUE(application.texts.empty());
        }
    }
}

// A file that is no parameter set is refused with what is wrong with it: its length, or
// its number of scans.
TEST_F(CZOKParameterDialogTest, AFileThatIsNoParameterSetSaysWhatIsWrongWithIt)
{
    // prompt is the expected message id; length is the file size as text, left empty for the scans
    // case, whose message takes only the path.
    const struct {
        const char* name;
        std::string bytes;
        UINT prompt;
        const char* length;
    } cases[] = {
        {"longer than a set", std::string("\x01\x00\x90\x01\x01\x00\x01\x00\x00\x00\x00\x00", 12), Dlg::IDP_NOT_A_SET_SIZE, "12"},
        {"shorter than a set", std::string("\x01\x00\x90\x01\x01", 5), Dlg::IDP_NOT_A_SET_SIZE, "5"},
        {"empty", "", Dlg::IDP_NOT_A_SET_SIZE, "0"},
        {"scans out of range", std::string("\x01\x00\x90\x01\x01\x00\xFF\x00\x00\x00", 10), Dlg::IDP_NOT_A_SET_SCANS, ""},
    };
    const fs::path path = directory / "other.par";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, c.bytes);
        ui.ClearMessageBoxes();
        Run([&](DialogDriver& driver) {
            ChooseFile(path, true);
            EXPECT_TRUE(driver.Click(Dlg::IDC_LOAD_FILE));
        });
        CString expected;
        // Builds the expected text from the same message resource, filled with the path and the
        // length.
        AfxFormatString2(expected, c.prompt, path.c_str(), c.length);
        // An empty expected text would mean the resource was not found, and the comparison below
        // would then prove nothing.
        ASSERT_FALSE(expected.IsEmpty());
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_EQ(ui.MessageBoxes()[0].text, expected);
        // Refusals use an OK button with an exclamation icon.
        EXPECT_EQ(ui.MessageBoxes()[0].flags, UINT(MB_OK | MB_ICONEXCLAMATION));
    }
}

} // namespace

// The diagnosis results dialog against the simulated devices: a read fills the report and
// keeps the dialog open, failures keep or empty it as they must, and a save writes the
// report byte for byte.
#include "device/ProcedureApplication.h"
#include "dialogs/CDiagnosisResultsDialog.h"
#include "framework/core/CException.h"
#include "framework/core/SyncWatch.h"
#include "framework/ui/CFileDialog.h"
#include "framework/ui/CPrintDialog.h"
#include "framework/ui/CPrintingDialog.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/DialogDriver.h"
#include "framework/ui/ScriptedUi.h"
#include "framework/ui/WindowHandle.h"
#include "support/LanguageScripts.h"
#include "support/Unprivileged.h"
#include "tests/framework/ui/PdfText.h"
#include "tests/framework/ui/ScreenshotFolder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using Dlg = CDiagnosisResultsDialog;
namespace fs = std::filesystem;

// What the system says for an errno value, as the messages end it.
CString Reports(int error)
{
    return CString("The system reports: ") + std::strerror(error) + ".";
}

class SimulatingApplication : public ProcedureApplication {
public:
    BOOL IsSimulating() override { return TRUE; }
    CString GetIniPath() override { return CString(); }
    void ShowMessageBarText(const CString&, BOOL) override {}
};

// A dialog whose report comes from the test.
class ScriptedResultsDialog : public CDiagnosisResultsDialog {
public:
    std::function<bool(CString&)> build;
    bool BuildText(CString& text) override { return build(text); }
};

class DiagnosisResultsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(language.Loaded()) << language.Error();
        AfxEnsureGuiApplication();
        previous = SetProcedureApplication(&application);
        directory = fs::temp_directory_path() / ("diagnosis-results-" + std::to_string(::getpid()));
        fs::create_directories(directory);
    }
    void TearDown() override
    {
        SetProcedureApplication(previous);
        fs::remove_all(directory);
    }

    INT_PTR Run(CDialog& dialog, const std::function<void(DialogDriver&)>& script)
    {
        ui.QueueModal([&](CWnd& dlg) {
            DialogDriver driver(dlg);
            script(driver);
            if (!static_cast<CDialog&>(dlg).IsEnded()) driver.Cancel();
        });
        return dialog.DoModal();
    }

    LanguageScripts language{"framework.rc", "procedures.rc", "kvrconfig.rc", "results.rc", "printing.rc"};
    SimulatingApplication application;
    ProcedureApplication* previous = nullptr;
    ScriptedUi ui;
    fs::path directory;
};

// Reading keeps the dialog open and shows the report; a simulated scanner has no
// statistics block, and a simulated unit never visits its scanners.
TEST_F(DiagnosisResultsDialogTest, ReadShowsTheReportAndKeepsTheDialogOpen)
{
    CString statistics;
    statistics.LoadString(1077);
    CString scannerHeading;
    scannerHeading.LoadString(1101);

    CZOKDiagnosisResultsDialog zok;
    Run(zok, [&](DialogDriver& driver) {
        EXPECT_TRUE(driver.Text(Dlg::IDC_REPORT).IsEmpty());
        EXPECT_TRUE(driver.IsEnabled(Dlg::IDC_PRINT));
        driver.Ok();
        EXPECT_FALSE(zok.IsEnded());
        const std::string report = driver.Text(Dlg::IDC_REPORT).c_str();
        EXPECT_NE(report.find(std::string(80, '*') + "\r\n"), std::string::npos);
        EXPECT_EQ(report.find(std::string(statistics.c_str()).substr(0, 10)), std::string::npos);
        EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
        EXPECT_EQ(driver.FocusId(), Dlg::IDC_REPORT);
    });

    CKVRDiagnosisResultsDialog kvr;
    Run(kvr, [&](DialogDriver& driver) {
        driver.Click(Dlg::IDC_INCLUDE_SCANNERS);
        driver.Ok();
        EXPECT_EQ(kvr.m_bIncludeScanners, 1);
        const std::string report = driver.Text(Dlg::IDC_REPORT).c_str();
        EXPECT_FALSE(report.empty());
        EXPECT_EQ(report.find("Scanner 1"), std::string::npos);
    });
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

// Print sends the report as shown to the printer, in both families: every line, on as
// many pages as needed, in letters a user reads on paper.
TEST_F(DiagnosisResultsDialogTest, PrintPrintsTheShownReport)
{
    if (!PdfToolsAvailable()) GTEST_SKIP() << "poppler-utils missing";
    ScreenshotFolder printed("diagnosis-results"); // the PDFs stay there when TALISO_SCREENSHOT_DIR is set
    CZOKDiagnosisResultsDialog zok;
    CKVRDiagnosisResultsDialog kvr;
    for (CDiagnosisResultsDialog* dialog : {static_cast<CDiagnosisResultsDialog*>(&zok), static_cast<CDiagnosisResultsDialog*>(&kvr)}) {
        const std::string pdf = (printed.Path() / (dialog == &zok ? "zok.pdf" : "kvr.pdf")).string();
        SCOPED_TRACE(pdf);
        std::string report;
        Run(*dialog, [&](DialogDriver& driver) {
            driver.Ok();
            report = driver.Text(Dlg::IDC_REPORT).c_str();
            ui.QueueModal([&](CWnd& print) {
                // One page is all the dialog offers; the text decides how many print.
                EXPECT_FALSE(print.GetDlgItem(CPrintDialog::IDC_PAGES)->IsWindowEnabled());
                print.SetDlgItemText(CPrintDialog::IDC_FILE, pdf.c_str());
                print.SendMessage(WM_COMMAND, IDOK);
            });
            driver.Click(Dlg::IDC_PRINT);
            EXPECT_TRUE(dialog->IsWindowEnabled());
        });
        ASSERT_GE(PdfPageCount(pdf), 1);
        const std::string firstLine = report.substr(0, report.find("\r\n"));
        EXPECT_NE(PdfPageText(pdf, 1).find(firstLine.substr(0, 20)), std::string::npos) << firstLine;
        const std::vector<PdfWord> words = PdfPageWords(pdf, 1);
        ASSERT_FALSE(words.empty());
        for (const PdfWord& word : words) {
            EXPECT_GE(word.Height(), 8.0) << word.text;
            EXPECT_LE(word.Height(), 12.0) << word.text;
        }
    }
}

// The windows of the dialog's own print job belong to the dialog in front, not to the
// main window behind it: the print dialog and the "Printing" window. While the job
// prints, the dialog takes neither Escape nor the window system's close; that close is
// carried out once the job is over, and the report is printed whole.
TEST_F(DiagnosisResultsDialogTest, ItsPrintWindowsBelongToItAndItStaysOpenWhileItPrints)
{
    if (!PdfToolsAvailable()) GTEST_SKIP() << "poppler-utils missing";
    CWnd mainWindow;
    ASSERT_TRUE(mainWindow.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    CWinApp app{"Taliso"};
    app.m_pMainWnd = &mainWindow;
    const auto ownerOf = [](HWND hWnd) {
        const QWindow* window = AfxWidgetFromHandle(hWnd)->windowHandle();
        return window != nullptr ? window->transientParent() : nullptr;
    };
    const auto statusWindow = []() -> CPrintingDialog* {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* status = dynamic_cast<CPrintingDialog*>(CWnd::FromHandlePermanent(AfxHandleFromWidget(widget)));
            if (status != nullptr && widget->isVisible()) return status;
        }
        return nullptr;
    };
    const std::string pdf = (directory / "report.pdf").string();
    CZOKDiagnosisResultsDialog dialog;
    const QWindow* dialogWindow = nullptr;
    const QWindow* printDialogOwner = nullptr;
    const QWindow* statusOwner = nullptr;
    bool endedByTheInput = true;
    bool endedAfterTheJob = false;
    std::string report;
    Run(dialog, [&](DialogDriver& driver) {
        driver.Ok();
        report = driver.Text(Dlg::IDC_REPORT).c_str();
        QWidget* widget = AfxWidgetFromHandle(dialog.GetSafeHwnd());
        dialogWindow = widget->windowHandle();
        ui.QueueModal([&](CWnd& print) {
            printDialogOwner = ownerOf(print.GetSafeHwnd());
            print.SetDlgItemText(CPrintDialog::IDC_FILE, pdf.c_str());
            print.SendMessage(WM_COMMAND, IDOK);
        });
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            CPrintingDialog* status = statusWindow();
            if (status == nullptr || dialog.IsWindowEnabled()) return; // not printing yet
            watch.stop();
            statusOwner = ownerOf(status->GetSafeHwnd());
            // As the window system delivers them to the dialog behind the "Printing" window.
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent escape(type, Qt::Key_Escape, Qt::NoModifier, "\x1b");
                QCoreApplication::sendEvent(widget->windowHandle(), &escape);
            }
            widget->windowHandle()->close();
            endedByTheInput = dialog.IsEnded();
        });
        watch.start();
        driver.Click(Dlg::IDC_PRINT);
        for (int i = 0; i < 5 && !dialog.IsEnded(); ++i) QCoreApplication::processEvents();
        endedAfterTheJob = dialog.IsEnded();
    });
    app.m_pMainWnd = nullptr;
    ASSERT_NE(dialogWindow, nullptr);
    EXPECT_EQ(printDialogOwner, dialogWindow) << "the print dialog belongs to the dialog, not to the main window";
    EXPECT_EQ(statusOwner, printDialogOwner) << "so does the Printing window";
    EXPECT_FALSE(endedByTheInput) << "Escape and the close do nothing while the job prints";
    EXPECT_TRUE(endedAfterTheJob) << "the close is carried out after the job";
    ASSERT_GE(PdfPageCount(pdf), 1);
    const std::string firstLine = report.substr(0, report.find("\r\n"));
    EXPECT_NE(PdfPageText(pdf, 1).find(firstLine.substr(0, 20)), std::string::npos) << firstLine;
}

// A failed read leaves the shown report; an exception empties it and reports 315.
TEST_F(DiagnosisResultsDialogTest, FailuresKeepOrEmptyTheReport)
{
    ScriptedResultsDialog dialog;
    Run(dialog, [&](DialogDriver& driver) {
        dialog.build = [](CString& text) {
            text = "first\r\n";
            return true;
        };
        driver.Ok();
        dialog.build = [](CString& text) {
            text = "half";
            return false;
        };
        driver.Ok();
        EXPECT_EQ(driver.Text(Dlg::IDC_REPORT), "first\r\n");
        EXPECT_TRUE(ui.MessageBoxes().empty());
        dialog.build = [](CString&) -> bool { throw CFileException(CFileException::genericException); };
        driver.Ok();
        EXPECT_TRUE(driver.Text(Dlg::IDC_REPORT).IsEmpty());
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_EQ(ui.MessageBoxes()[0].id, 315u);
    });

    CString text = "x";
    CDiagnosisResultsDialog base;
    EXPECT_TRUE(base.BuildText(text));
    EXPECT_TRUE(text.IsEmpty());
}

// The saved file holds the report's bytes, nothing more; then 439 names the file.
// A file that cannot be opened is named with the system's reason, and nothing is written.
TEST_F(DiagnosisResultsDialogTest, SaveWritesTheReportByteForByte)
{
    const CString report = "line one\r\nline two\r\n";
    const fs::path target = directory / "report.txt";
    const fs::path blocked = directory / "taken.txt";
    fs::create_directory(blocked); // a directory cannot be opened as a file

    ScriptedResultsDialog dialog;
    dialog.build = [&](CString& text) {
        text = report;
        return true;
    };
    Run(dialog, [&](DialogDriver& driver) {
        driver.Ok();
        ui.QueueModal([&](CWnd& dlg) {
            auto& request = static_cast<CFileDialog&>(dlg);
            EXPECT_FALSE(request.IsOpenDialog());
            EXPECT_EQ(request.GetDefExt(), "txt");
            EXPECT_EQ(request.m_ofn.Flags & (OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST), DWORD(OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST));
            request.ChooseFile(target.c_str());
        });
        SyncWatch syncs;
        driver.Click(Dlg::IDC_SAVE);
        EXPECT_EQ(syncs.Take(), SyncWatch::DurableWriteOf(target));
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_EQ(ui.MessageBoxes()[0].text.Find(target.c_str()) >= 0, true) << ui.MessageBoxes()[0].text.c_str();

        ui.ClearMessageBoxes();
        ui.QueueModal([&](CWnd& dlg) { static_cast<CFileDialog&>(dlg).ChooseFile(blocked.c_str()); });
        ui.QueueAnswer(IDYES); // the overwrite question, if asked
        driver.Click(Dlg::IDC_SAVE);
        ASSERT_FALSE(ui.MessageBoxes().empty());
        EXPECT_EQ(ui.MessageBoxes().back().text,
                  CString(blocked.c_str()) + " cannot be written: it is read-only or another program uses it.\n" +
                      Reports(EISDIR));

        ui.ClearMessageBoxes();
        ui.QueueModal([](CWnd&) {}); // the user cancels the file prompt
        driver.Click(Dlg::IDC_SAVE);
        EXPECT_TRUE(ui.MessageBoxes().empty());
    });

    std::ifstream file(target, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    EXPECT_EQ(bytes.str(), std::string(report.c_str()));
}

// A save into a folder the user may not write names the file and says why; the folder
// stays as it was.
TEST_F(DiagnosisResultsDialogTest, SaveIntoAFolderTheUserMayNotWriteSaysWhy)
{
    const fs::path locked = directory / "locked";
    const fs::path target = locked / "report.txt";
    fs::create_directory(locked);
    fs::permissions(directory, fs::perms(0755));
    fs::permissions(locked, fs::perms(0555));

    const int result = unprivileged::Run([&] {
        ScriptedResultsDialog dialog;
        dialog.build = [](CString& text) {
            text = "line one\r\n";
            return true;
        };
        Run(dialog, [&](DialogDriver& driver) {
            driver.Ok();
            ui.QueueModal([&](CWnd& dlg) { static_cast<CFileDialog&>(dlg).ChooseFile(target.c_str()); });
            driver.Click(Dlg::IDC_SAVE);
        });
        if (ui.MessageBoxes().size() != 1)
            return 1;
        const CString expected =
            CString(target.c_str()) + " cannot be created: its folder may not be written.\n" + Reports(EACCES);
        return ui.MessageBoxes()[0].text == expected ? 0 : 2;
    });
    fs::permissions(locked, fs::perms(0755));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(fs::is_empty(locked));
}

} // namespace

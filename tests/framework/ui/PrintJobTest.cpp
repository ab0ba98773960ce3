// The page loop of printing: page order and range, copies, the job name, and that every
// way out of a job (done, cancelled, printer failure, which says so and why) leaves the
// parent enabled, the document ended or aborted, the end hook run once and the status
// dialog gone; a PDF file that cannot be written leaves the old one as it was, and one
// that exists is replaced only when the user agrees.
#include "PdfText.h"
#include "SheetPrinter.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/CFileDialog.h"
#include "framework/ui/CPrintDialog.h"
#include "framework/ui/CPrintingDialog.h"
#include "framework/ui/ScriptedUi.h"
#include "framework/ui/WindowHandle.h"
#include "support/LanguageScripts.h"
#include "support/SmallDisk.h"
#include "support/Unprivileged.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What the system says for an errno value, as the messages end it.
std::string Reports(int error) { return std::string("The system reports: ") + std::strerror(error) + "."; }

// Records the input and closes its window procedure gets; the close does what it does.
class InputRecorder : public CWnd {
public:
    std::vector<UINT> input;
    int closes = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const bool key = message >= WM_KEYDOWN && message <= WM_SYSCHAR;
        const bool click = message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK;
        if (key || click || message == WM_MOUSEWHEEL || message == WM_CONTEXTMENU) input.push_back(message);
        if (message == WM_CLOSE) ++closes;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class PrintJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AfxEnsureGuiApplication());
        ASSERT_TRUE(texts.Loaded()) << texts.Error();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    }
    void TearDown() override
    {
        AfxGetPrinterSetup() = savedSetup;
        if (parent.GetSafeHwnd() != nullptr) parent.DestroyWindow();
    }

    std::string PdfPath(const char* name) const { return dir.filePath(name).toStdString(); }

    PrintJobResult Print(SheetPrinter& client, const std::string& pdf, UINT from, UINT to, UINT maxPage, UINT copies = 1)
    {
        CPrintInfo info;
        info.SetMaxPage(maxPage);
        info.m_pPD->SetPathName(pdf.c_str());
        info.m_pPD->m_pd.nFromPage = WORD(from);
        info.m_pPD->m_pd.nToPage = WORD(to);
        info.m_pPD->m_pd.nCopies = WORD(copies);
        CPrintingDialog status;
        currentStatus = &status;
        const PrintJobResult result = AfxRunPrintJob(client, info, status, &parent, "Sheets");
        statusGone = status.GetSafeHwnd() == nullptr;
        currentStatus = nullptr;
        return result;
    }

    LanguageScripts texts{"framework.rc", "printing.rc"};
    ScriptedUi ui;
    QTemporaryDir dir;
    InputRecorder parent;
    bool statusGone = false;
    CPrintingDialog* currentStatus = nullptr;
    PrinterSetup savedSetup = AfxGetPrinterSetup();
};

TEST_F(PrintJobTest, PrintsTheRangeInItsDirectionClampedToThePages)
{
    if (!PdfToolsAvailable()) GTEST_SKIP() << "poppler-utils missing (scripts/install-deps.sh installs them)";
    struct Case {
        UINT from, to, maxPage, copies;
        std::vector<UINT> pages;
    };
    const Case cases[] = {
        {1, 3, 3, 1, {1, 2, 3}},
        {3, 1, 3, 1, {3, 2, 1}},       // backwards
        {0, 9, 3, 1, {1, 2, 3}},       // clamped into the pages
        {9, 0, 3, 1, {3, 2, 1}},
        {2, 2, 3, 1, {2}},
        {1, 2, 2, 2, {1, 2, 1, 2}},    // copies repeat the range
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(index));
        const std::string pdf = PdfPath(("range" + std::to_string(index++) + ".pdf").c_str());
        SheetPrinter client;
        EXPECT_EQ(Print(client, pdf, c.from, c.to, c.maxPage, c.copies), PrintJobResult::Printed);
        EXPECT_EQ(client.pages, c.pages);
        ASSERT_EQ(PdfPageCount(pdf), int(c.pages.size()));
        for (std::size_t i = 0; i < c.pages.size(); ++i)
            EXPECT_EQ(PdfPageText(pdf, int(i + 1)), "Sheet " + std::to_string(c.pages[i]));
        EXPECT_EQ(client.begins, 1);
        EXPECT_EQ(client.ends, 1);
        EXPECT_TRUE(parent.IsWindowEnabled());
        EXPECT_TRUE(statusGone);
    }
}

TEST_F(PrintJobTest, CancelDuringTheFirstPageStopsAfterItAndLeavesTheParentEnabled)
{
    if (!PdfToolsAvailable()) GTEST_SKIP() << "poppler-utils missing";
    SheetPrinter client;
    bool parentDisabledWhilePrinting = false;
    bool cancelUsable = false;
    client.onPage = [&](UINT page) {
        parentDisabledWhilePrinting = !parent.IsWindowEnabled();
        cancelUsable = currentStatus != nullptr && AfxWidgetFromHandle(currentStatus->GetDlgItem(IDCANCEL)->GetSafeHwnd())->isEnabled();
        // The user presses Cancel in the status dialog while page 1 prints.
        if (page == 1 && currentStatus != nullptr) currentStatus->SendMessage(WM_COMMAND, IDCANCEL);
    };
    const std::string pdf = PdfPath("abort.pdf");
    WriteFile(pdf, "the PDF printed before");
    EXPECT_EQ(Print(client, pdf, 1, 5, 5), PrintJobResult::Aborted);
    EXPECT_EQ(ReadFile(pdf), "the PDF printed before");
    EXPECT_EQ(Entries(dir.path().toStdString()), std::vector<std::string>{"abort.pdf"}) << "no temporary file stays";
    EXPECT_EQ(client.pages, std::vector<UINT>{1});
    EXPECT_TRUE(parentDisabledWhilePrinting);
    EXPECT_TRUE(cancelUsable);
    EXPECT_TRUE(parent.IsWindowEnabled());
    EXPECT_EQ(client.ends, 1);
    EXPECT_TRUE(statusGone);
}

TEST_F(PrintJobTest, APrinterThatFailsEndsTheJobCleanly)
{
    SheetPrinter client;
    // A file in a folder that does not exist: the printer cannot start the document, and
    // the message names the file and the reason.
    EXPECT_EQ(Print(client, "/nonexistent-folder/out.pdf", 1, 3, 3), PrintJobResult::StartFailed);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].helpId, AFX_IDP_PRINT_NOT_STARTED);
    EXPECT_EQ(std::string(ui.MessageBoxes()[0].text.c_str()),
              "The print job could not be started on /nonexistent-folder/out.pdf.\n" + Reports(ENOENT));
    EXPECT_TRUE(client.pages.empty());
    EXPECT_EQ(client.begins, 1);
    EXPECT_EQ(client.ends, 1);
    EXPECT_TRUE(parent.IsWindowEnabled());
    EXPECT_TRUE(statusGone);
}

TEST_F(PrintJobTest, APdfFileOnAFullDiskLeavesTheOldOneAndSaysWhy)
{
    const SmallDisk disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Unavailable();
    const fs::path pdf = disk.Path() / "report.pdf";
    WriteFile(pdf, "the PDF printed before");
    ASSERT_TRUE(disk.Fill());

    SheetPrinter client;
    EXPECT_EQ(Print(client, pdf.string(), 1, 3, 3), PrintJobResult::PageFailed);
    EXPECT_EQ(client.pages, (std::vector<UINT>{1, 2, 3}));
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].helpId, AFX_IDP_PRINT_FAILED);
    EXPECT_EQ(std::string(ui.MessageBoxes()[0].text.c_str()),
              "Printing failed. The print job was cancelled.\n" + Reports(ENOSPC));
    EXPECT_EQ(ReadFile(pdf), "the PDF printed before");
    EXPECT_EQ(Entries(disk.Path()), (std::vector<std::string>{".filler", "report.pdf"})) << "no temporary file stays";
    EXPECT_EQ(client.ends, 1);
    EXPECT_TRUE(parent.IsWindowEnabled());
    EXPECT_TRUE(statusGone);

    // With room again, the same job replaces the file.
    fs::remove(disk.Path() / ".filler");
    ui.ClearMessageBoxes();
    SheetPrinter again;
    EXPECT_EQ(Print(again, pdf.string(), 1, 3, 3), PrintJobResult::Printed);
    EXPECT_TRUE(ui.MessageBoxes().empty());
    if (PdfToolsAvailable()) {
        EXPECT_EQ(PdfPageCount(pdf.string()), 3);
    }
}

// A user who may not write the folder: a file there that the user may not write either,
// or a new one, is refused before a page is drawn, with the file named and the reason;
// one the user may write is written in place.
TEST_F(PrintJobTest, APdfFileInAFolderTheUserMayNotWrite)
{
    const fs::path shared = dir.filePath("shared").toStdString();
    fs::create_directory(shared);
    fs::permissions(dir.path().toStdString(), fs::perms(0755)); // the user reaches the folder
    const fs::path locked = shared / "locked.pdf";
    const fs::path open = shared / "open.pdf";
    const fs::path created = shared / "new.pdf";
    WriteFile(locked, "locked before");
    WriteFile(open, "open before");
    fs::permissions(locked, fs::perms(0444));
    fs::permissions(open, fs::perms(0666));
    fs::permissions(shared, fs::perms(0555));

    const int result = unprivileged::Run([&] {
        int step = 0;
        for (const fs::path& refused : {locked, created}) {
            ++step;
            ui.ClearMessageBoxes();
            SheetPrinter client;
            if (Print(client, refused.string(), 1, 2, 2) != PrintJobResult::StartFailed || !client.pages.empty())
                return step * 10 + 1;
            if (ui.MessageBoxes().size() != 1 || ui.MessageBoxes()[0].helpId != AFX_IDP_PRINT_NOT_STARTED)
                return step * 10 + 2;
            if (std::string(ui.MessageBoxes()[0].text.c_str()) !=
                "The print job could not be started on " + refused.string() + ".\n" + Reports(EACCES))
                return step * 10 + 3;
        }
        ui.ClearMessageBoxes();
        SheetPrinter client;
        if (Print(client, open.string(), 1, 2, 2) != PrintJobResult::Printed || !ui.MessageBoxes().empty()) return 40;
        return 0;
    });
    fs::permissions(shared, fs::perms(0755));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(locked), "locked before");
    EXPECT_FALSE(fs::exists(created));
    EXPECT_EQ(ReadFile(open).substr(0, 5), "%PDF-");
    if (PdfToolsAvailable()) {
        EXPECT_EQ(PdfPageCount(open.string()), 2);
    }
    EXPECT_EQ(Entries(shared), (std::vector<std::string>{"locked.pdf", "open.pdf"}));
}

// A PDF file in a shared folder on a full disk is written in place; the new document
// finds no room, so the old file stays byte for byte and the failure says why.
TEST_F(PrintJobTest, APdfFileInASharedFolderOnAFullDiskStaysAsItWas)
{
    const SmallDisk disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Unavailable();
    const fs::path shared = disk.Path() / "shared";
    const fs::path pdf = shared / "report.pdf";
    fs::create_directory(shared);
    WriteFile(pdf, "the PDF printed before");
    fs::permissions(pdf, fs::perms(0666));
    fs::permissions(shared, fs::perms(0555));
    ASSERT_TRUE(disk.Fill());

    const int result = unprivileged::Run([&] {
        SheetPrinter client;
        if (Print(client, pdf.string(), 1, 3, 3) != PrintJobResult::PageFailed) return 1;
        if (ui.MessageBoxes().size() != 1 || ui.MessageBoxes()[0].helpId != AFX_IDP_PRINT_FAILED) return 2;
        return std::string(ui.MessageBoxes()[0].text.c_str()).find(Reports(ENOSPC)) != std::string::npos ? 0 : 3;
    });
    fs::permissions(shared, fs::perms(0755));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(pdf), "the PDF printed before");
    EXPECT_EQ(Entries(shared), std::vector<std::string>{"report.pdf"});
}

// What the window system delivers to the window a job disabled, while the job prints:
// the window takes none of it (a disabled window takes no input), the job prints every
// page, and the user's close is carried out once the job is over.
TEST_F(PrintJobTest, TheDisabledParentTakesNoInputAndClosesOnlyAfterTheJob)
{
    InputRecorder child;
    ASSERT_TRUE(child.Create(nullptr, "area", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 110), &parent, 1));
    QWidget* window = AfxWidgetFromHandle(parent.GetSafeHwnd());
    ASSERT_NE(window, nullptr);
    window->show();
    ASSERT_NE(window->windowHandle(), nullptr);
    const QPoint inChild(50, 50);
    const auto sendMouse = [&window, inChild](QEvent::Type type) {
        QMouseEvent event(type, QPointF(inChild), QPointF(window->mapToGlobal(inChild)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &event);
    };
    const auto sendKey = [&window](QEvent::Type type, int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, key, modifiers, key == Qt::Key_Escape ? QString("\x1b") : QString());
        QCoreApplication::sendEvent(window->windowHandle(), &event);
    };
    struct Case {
        const char* what;
        std::function<void()> deliver;
        int closesAfterTheJob;
    };
    const Case cases[] = {
        {"a click", [&] { sendMouse(QEvent::MouseButtonPress); sendMouse(QEvent::MouseButtonRelease); }, 0},
        {"Ctrl+F4", [&] { sendKey(QEvent::KeyPress, Qt::Key_F4, Qt::ControlModifier); sendKey(QEvent::KeyRelease, Qt::Key_F4, Qt::ControlModifier); }, 0},
        {"Escape", [&] { sendKey(QEvent::KeyPress, Qt::Key_Escape, {}); sendKey(QEvent::KeyRelease, Qt::Key_Escape, {}); }, 0},
        {"a posted key", [&] { parent.PostMessage(WM_KEYDOWN, VK_ESCAPE, 1); }, 0},
        {"the window system's close", [&] { window->windowHandle()->close(); }, 1},
        {"a posted close", [&] { parent.PostMessage(WM_CLOSE); }, 1},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parent.input.clear();
        child.input.clear();
        parent.closes = 0;
        bool deliveredDuringTheJob = false;
        int closesDuringTheJob = -1;
        SheetPrinter client;
        client.onPage = [&](UINT page) {
            if (page == 1) {
                // Queued, as the window system's events reach the job's loop.
                QMetaObject::invokeMethod(qApp, [&] {
                    deliveredDuringTheJob = !parent.IsWindowEnabled();
                    c.deliver();
                }, Qt::QueuedConnection);
            }
            if (page == 3) closesDuringTheJob = parent.closes;
        };
        const std::string pdf = PdfPath(("input" + std::to_string(index++) + ".pdf").c_str());
        EXPECT_EQ(Print(client, pdf, 1, 3, 3), PrintJobResult::Printed);
        EXPECT_TRUE(deliveredDuringTheJob);
        EXPECT_EQ(client.pages, (std::vector<UINT>{1, 2, 3}));
        EXPECT_EQ(closesDuringTheJob, 0) << "no close while the job prints";
        EXPECT_TRUE(parent.input.empty()) << parent.input.front();
        EXPECT_TRUE(child.input.empty()) << child.input.front();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(parent.closes, c.closesAfterTheJob) << "the close is carried out after the job";
        EXPECT_EQ(parent.GetSafeHwnd() == nullptr, c.closesAfterTheJob == 1);
        if (PdfToolsAvailable()) {
            EXPECT_EQ(PdfPageCount(pdf), 3);
        }
        if (parent.GetSafeHwnd() == nullptr) {
            ASSERT_TRUE(parent.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
            window = AfxWidgetFromHandle(parent.GetSafeHwnd());
            window->show();
            ASSERT_TRUE(child.Create(nullptr, "area", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 110), &parent, 1));
        }
    }
    // Enabled again, the window takes its input.
    sendMouse(QEvent::MouseButtonPress);
    EXPECT_EQ(child.input, std::vector<UINT>{WM_LBUTTONDOWN});
}

TEST(PrintJobName, IsTheDocumentNameCutTo31Characters)
{
    const std::string thirtyOne(31, 'n');
    struct Case {
        std::string name, job;
    };
    const Case cases[] = {
        {"Report", "Report"},
        {thirtyOne, thirtyOne},
        {thirtyOne + "xyz", thirtyOne},
        // Characters, not bytes: 30 letters and two umlauts keep 31 characters.
        {std::string(30, 'a') + "\xC3\xA4\xC3\xB6", std::string(30, 'a') + "\xC3\xA4"},
    };
    for (const Case& c : cases) EXPECT_EQ(std::string(AfxPrintJobName(c.name.c_str()).c_str()), c.job) << c.name;
}

TEST_F(PrintJobTest, PrintDialogReturnsTheChosenRangeAndCopies)
{
    CPrintInfo info;
    info.SetMaxPage(4);
    info.m_pPD->SetPathName(PdfPath("chosen.pdf").c_str());
    ui.QueueModal([](CWnd& dialog) {
        EXPECT_TRUE(dialog.GetDlgItem(CPrintDialog::IDC_PAGES)->IsWindowEnabled());
        dialog.SendMessage(WM_COMMAND, CPrintDialog::IDC_PAGES);
        static_cast<CDialog&>(dialog).CheckRadioButton(CPrintDialog::IDC_ALL, CPrintDialog::IDC_PAGES, CPrintDialog::IDC_PAGES);
        dialog.SetDlgItemText(CPrintDialog::IDC_FROM, "3");
        dialog.SetDlgItemText(CPrintDialog::IDC_TO, "2");
        dialog.SetDlgItemText(CPrintDialog::IDC_COPIES, "2");
        dialog.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_TRUE(AfxDoPreparePrinting(&info));
    EXPECT_EQ(info.GetFromPage(), 3u);
    EXPECT_EQ(info.GetToPage(), 2u);
    EXPECT_EQ(info.GetCopies(), 2u);

    // Without page numbers the range choice is off, and a page outside the pages is refused.
    CPrintInfo single;
    single.SetMaxPage(1);
    single.m_pPD->m_pd.Flags |= PD_NOPAGENUMS;
    ui.QueueModal([](CWnd& dialog) {
        EXPECT_FALSE(dialog.GetDlgItem(CPrintDialog::IDC_PAGES)->IsWindowEnabled());
        EXPECT_FALSE(dialog.GetDlgItem(CPrintDialog::IDC_FROM)->IsWindowEnabled());
        dialog.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_FALSE(AfxDoPreparePrinting(&single));
}

// A report printed to a PDF file earlier (say, at the device's acceptance) is replaced
// only when the user agrees, in the words every save asks with: No keeps the file and
// the print dialog, Yes prints over it. A new file, or one the user agreed to replace
// when browsing for it, is printed to without a question.
TEST_F(PrintJobTest, PrintingToAnExistingPdfFileAsksBeforeReplacingIt)
{
    const std::string pdf = PdfPath("acceptance.pdf");
    const std::string question = pdf + " already exists.\nDo you want to replace it?";
    AfxGetPrinterSetup().queue = CString(); // the PDF file is the printer
    // The print dialog is run with the script, and the pages printed when it ends with OK.
    const auto printThroughDialog = [&](UINT pages, ScriptedUi::ModalScript script) {
        CPrintInfo info;
        info.SetMaxPage(pages);
        ui.QueueModal(std::move(script));
        if (!AfxDoPreparePrinting(&info)) return false;
        CPrintingDialog status;
        SheetPrinter client;
        return AfxRunPrintJob(client, info, status, &parent, "Sheets") == PrintJobResult::Printed;
    };
    const auto fileShown = [](CWnd& dialog) {
        CString text;
        dialog.GetDlgItemText(CPrintDialog::IDC_FILE, text);
        return std::string(text.c_str());
    };

    ASSERT_TRUE(printThroughDialog(1, [&](CWnd& dialog) {
        dialog.SetDlgItemText(CPrintDialog::IDC_FILE, pdf.c_str());
        dialog.SendMessage(WM_COMMAND, IDOK);
    }));
    EXPECT_TRUE(ui.MessageBoxes().empty()) << "a new file needs no question";
    const std::string acceptance = ReadFile(pdf);
    ASSERT_EQ(acceptance.substr(0, 5), "%PDF-");

    bool openAfterNo = false;
    ui.QueueAnswer(IDNO);
    EXPECT_FALSE(printThroughDialog(2, [&](CWnd& dialog) {
        EXPECT_EQ(fileShown(dialog), pdf) << "the file named before is the default";
        dialog.SendMessage(WM_COMMAND, IDOK);
        openAfterNo = dialog.GetSafeHwnd() != nullptr && dialog.IsWindowVisible();
        dialog.SendMessage(WM_COMMAND, IDCANCEL);
    }));
    EXPECT_TRUE(openAfterNo) << "No goes back to the print dialog";
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(std::string(ui.MessageBoxes()[0].text.c_str()), question);
    EXPECT_EQ(ui.MessageBoxes()[0].flags, UINT(MB_YESNO | MB_ICONEXCLAMATION));
    EXPECT_EQ(ReadFile(pdf), acceptance);
    EXPECT_EQ(Entries(dir.path().toStdString()), std::vector<std::string>{"acceptance.pdf"});

    ui.ClearMessageBoxes();
    ui.QueueAnswer(IDYES);
    EXPECT_TRUE(printThroughDialog(2, [](CWnd& dialog) { dialog.SendMessage(WM_COMMAND, IDOK); }));
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(std::string(ui.MessageBoxes()[0].text.c_str()), question);
    EXPECT_NE(ReadFile(pdf), acceptance);
    if (PdfToolsAvailable()) {
        EXPECT_EQ(PdfPageCount(pdf), 2);
    }
    EXPECT_EQ(std::string(AfxGetPrinterSetup().path.c_str()), pdf);

    // Chosen with Browse..., the file dialog has asked already.
    ui.ClearMessageBoxes();
    ui.QueueAnswer(IDYES);
    const std::string replaced = ReadFile(pdf);
    EXPECT_TRUE(printThroughDialog(1, [&](CWnd& dialog) {
        dialog.SetDlgItemText(CPrintDialog::IDC_FILE, PdfPath("other.pdf").c_str());
        ui.QueueModal([&](CWnd& files) { static_cast<CFileDialog&>(files).ChooseFile(pdf.c_str()); });
        dialog.SendMessage(WM_COMMAND, CPrintDialog::IDC_BROWSE);
        EXPECT_EQ(fileShown(dialog), pdf);
        dialog.SendMessage(WM_COMMAND, IDOK);
    }));
    ASSERT_EQ(ui.MessageBoxes().size(), 1u) << "one question for one file";
    EXPECT_EQ(std::string(ui.MessageBoxes()[0].text.c_str()), question);
    EXPECT_NE(ReadFile(pdf), replaced);
    EXPECT_EQ(ui.PendingAnswers(), 0u);
}

// Print Setup prints nothing, so choosing an existing file with its Browse... asks
// nothing and leaves the file; the print dialog that prints to it asks once, at OK.
TEST_F(PrintJobTest, PrintSetupChoosesAnExistingPdfFileWithoutTheReplaceQuestion)
{
    const std::string pdf = PdfPath("acceptance.pdf");
    WriteFile(pdf, "left by an earlier print");
    AfxGetPrinterSetup().queue = CString(); // the PDF file is the printer

    CPrintDialog setup(TRUE);
    ui.QueueModal([&](CWnd& dialog) {
        ui.QueueModal([&](CWnd& files) { static_cast<CFileDialog&>(files).ChooseFile(pdf.c_str()); });
        dialog.SendMessage(WM_COMMAND, CPrintDialog::IDC_BROWSE);
        CString shown;
        dialog.GetDlgItemText(CPrintDialog::IDC_FILE, shown);
        EXPECT_EQ(std::string(shown.c_str()), pdf);
        dialog.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_EQ(setup.DoModal(), IDOK);
    EXPECT_TRUE(ui.MessageBoxes().empty()) << "setting up replaces nothing";
    EXPECT_EQ(std::string(AfxGetPrinterSetup().path.c_str()), pdf);
    EXPECT_EQ(ReadFile(pdf), "left by an earlier print");

    CPrintInfo info;
    info.SetMaxPage(1);
    ui.QueueAnswer(IDYES);
    ui.QueueModal([](CWnd& dialog) { dialog.SendMessage(WM_COMMAND, IDOK); });
    ASSERT_TRUE(AfxDoPreparePrinting(&info));
    CPrintingDialog status;
    SheetPrinter client;
    EXPECT_EQ(AfxRunPrintJob(client, info, status, &parent, "Sheets"), PrintJobResult::Printed);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u) << "one question, when printing";
    EXPECT_EQ(std::string(ui.MessageBoxes()[0].text.c_str()), pdf + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(ReadFile(pdf).substr(0, 5), "%PDF-");
}

} // namespace

// Printing to the print system's destinations, against a scheduler of the test's own:
// the dialogs list its queues and their instances as soon as it answers, and open without
// waiting for it; a job's pages come out of the queue's device with the paper,
// orientation and copies asked of the queue and the options of the instance printed to;
// a job that is cancelled or that the queue refuses or drops ends cleanly on both sides,
// and a print server out of reach costs the dialogs nothing and leaves the PDF file; a
// server that is slow or silent holds up nothing while a job waits for it: the "Printing"
// window shows, the program answers, Cancel ends the wait at once, and silence past the
// job's wait is "cannot be reached".
#include "PdfText.h"
#include "ScreenshotFolder.h"
#include "SheetPrinter.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiPrintQueue.h"
#include "framework/ui/CComboBox.h"
#include "framework/ui/CPrintDialog.h"
#include "framework/ui/CPrintingDialog.h"
#include "framework/ui/DialogDriver.h"
#include "framework/ui/ScriptedUi.h"
#include "framework/ui/WindowHandle.h"
#include "support/DelayingPrintProxy.h"
#include "support/LanguageScripts.h"
#include "support/PrintScheduler.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A print server on the loopback that is named but does not serve: its port refuses
// connections, takes none (its queue of connections is full, so they wait), or takes one
// and never answers.
class ServerOutOfReach {
public:
    enum class Kind { Refuses, TakesNoConnection, NeverAnswers };

    explicit ServerOutOfReach(Kind kind)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        switch (kind) {
        case Kind::Refuses:
            ::close(std::exchange(m_listener, -1));
            break;
        case Kind::TakesNoConnection:
            // A queue of none holds one connection; the one made here fills it.
            m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
            if (::listen(m_listener, 0) != 0 ||
                ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                m_port = 0;
            break;
        case Kind::NeverAnswers:
            if (::listen(m_listener, 8) != 0) m_port = 0;
            break;
        }
    }
    ~ServerOutOfReach()
    {
        for (const int fd : {m_filler, m_listener})
            if (fd >= 0) ::close(fd);
    }
    ServerOutOfReach(const ServerOutOfReach&) = delete;
    ServerOutOfReach& operator=(const ServerOutOfReach&) = delete;

    // host:port for CUPS_SERVER; empty when the port could not be set up.
    std::string Name() const { return m_port != 0 ? "127.0.0.1:" + std::to_string(m_port) : std::string(); }

private:
    int m_listener = -1;
    int m_filler = -1;
    int m_port = 0;
};

// Names another print server while it lives, then the one named before.
class NamedServer {
public:
    explicit NamedServer(const std::string& server)
    {
        if (const char* old = std::getenv("CUPS_SERVER")) m_old = old;
        ::setenv("CUPS_SERVER", server.c_str(), 1);
        cupsSetServer(nullptr);
    }
    ~NamedServer()
    {
        ::setenv("CUPS_SERVER", m_old.c_str(), 1);
        cupsSetServer(nullptr);
    }
    NamedServer(const NamedServer&) = delete;
    NamedServer& operator=(const NamedServer&) = delete;

private:
    std::string m_old;
};

std::vector<std::string> ComboTexts(CWnd& combo)
{
    CComboBox box;
    box.Attach(combo.GetSafeHwnd());
    std::vector<std::string> texts;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString text;
        box.GetLBText(i, text);
        texts.emplace_back(text.c_str());
    }
    box.Detach();
    return texts;
}

int ComboSelection(CWnd& combo)
{
    CComboBox box;
    box.Attach(combo.GetSafeHwnd());
    const int selected = box.GetCurSel();
    box.Detach();
    return selected;
}

std::string ComboSelectedText(CWnd& combo)
{
    const std::vector<std::string> texts = ComboTexts(combo);
    const int selected = ComboSelection(combo);
    return selected >= 0 && selected < int(texts.size()) ? texts[std::size_t(selected)] : std::string();
}

// Whether the print dialog still waits for the print system's answer.
bool LookupPending(CWnd& dialog)
{
    auto* print = dynamic_cast<CPrintDialog*>(&dialog);
    return print != nullptr && print->LookupPending();
}

// Lets the dialog's event loop run until the print system's answer has come (10 s at most
// unless told).
bool AwaitDestinations(CWnd& dialog, std::chrono::seconds limit = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (LookupPending(dialog) && std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !LookupPending(dialog);
}

// Waits, running nothing of the event loop, until the dialog's look-up has ended (20 s at
// most): its answer then waits in the loop ahead of anything the test does next.
bool AwaitLookupEnded(CWnd& dialog)
{
    auto* print = dynamic_cast<CPrintDialog*>(&dialog);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (print != nullptr && !print->LookupEnded() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return print != nullptr && print->LookupEnded();
}

void ChoosePrinter(CWnd& dialog, int index)
{
    CWnd* combo = dialog.GetDlgItem(CPrintDialog::IDC_PRINTER);
    CComboBox box;
    box.Attach(combo->GetSafeHwnd());
    box.SetCurSel(index);
    box.Detach();
    dialog.SendMessage(WM_COMMAND, WPARAM(MAKELONG(WORD(CPrintDialog::IDC_PRINTER), CBN_SELCHANGE)), LPARAM(combo->m_hWnd));
}

// A sheet printer that also tells when the job began (the printer made, its margins
// asked; the job not yet created in the queue).
class BeginWatchingSheets : public SheetPrinter {
public:
    std::function<void()> onBegin;
    void PrintJobBegin(CDC* pDC, CPrintInfo* pInfo) override
    {
        SheetPrinter::PrintJobBegin(pDC, pInfo);
        if (onBegin) onBegin();
    }
};

// A timer of the program's like any other, running on the GUI thread every 20 ms while a
// job prints: it counts its runs that find the "Printing" window shown, and once the
// test has set `act` and `ready` holds, it runs `act` once, as a user's key or click.
class GuiTicks {
public:
    using Clock = std::chrono::steady_clock;

    explicit GuiTicks(CPrintingDialog* const& status) : m_status(status)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start(20);
    }

    int shown = 0; // runs that found the "Printing" window shown
    std::function<bool()> ready = [] { return true; };
    std::function<void(CPrintingDialog&)> act;
    std::optional<Clock::time_point> actedAt;

private:
    void Tick()
    {
        CPrintingDialog* status = m_status;
        if (status == nullptr || status->GetSafeHwnd() == nullptr || !status->IsWindowVisible()) return;
        ++shown;
        if (!act || actedAt || !ready()) return;
        actedAt = Clock::now();
        act(*status);
    }

    CPrintingDialog* const& m_status;
    QTimer m_timer;
};

class PrintQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AfxEnsureGuiApplication());
        ASSERT_TRUE(texts.Loaded()) << texts.Error();
        ASSERT_TRUE(scheduler.Running()) << scheduler.Error();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
        savedSetup = AfxGetPrinterSetup();
        AfxGetPrinterSetup().queue.reset(); // no choice made yet in this session
    }
    void TearDown() override
    {
        AfxGetPrinterSetup() = savedSetup;
        if (parent.GetSafeHwnd() != nullptr) parent.DestroyWindow();
    }

    // beforeJob runs once the print info knows the queues, as the Print dialog leaves it.
    PrintJobResult Print(SheetPrinter& client, const char* queue, UINT pages, UINT copies = 1,
                         const std::function<void()>& beforeJob = {})
    {
        CPrintInfo info;
        info.SetMaxPage(pages);
        // The print system's list first, as a print dialog that waited for it has it.
        info.m_pPD->GetQueueName();
        info.m_pPD->SetQueueName(queue);
        info.m_pPD->m_pd.nFromPage = 1;
        info.m_pPD->m_pd.nToPage = WORD(pages);
        info.m_pPD->m_pd.nCopies = WORD(copies);
        if (beforeJob) beforeJob();
        CPrintingDialog status;
        currentStatus = &status;
        const PrintJobResult result = AfxRunPrintJob(client, info, status, &parent, "Sheets");
        currentStatus = nullptr;
        return result;
    }

    // The id of each box's text; a text made of several gives its first.
    std::vector<UINT> MessageIds() const
    {
        std::vector<UINT> ids;
        for (const MessageBoxRecord& box : ui.MessageBoxes()) ids.push_back(box.id != 0 ? box.id : box.helpId);
        return ids;
    }

    LanguageScripts texts{"framework.rc", "printing.rc"};
    PrintScheduler scheduler{{{"Archive", true, false, "Basement"},
                              {"Office", true, true, "Room 12"},
                              {"Closed", false, false, ""}},
                             {{"Office", "Draft", "sides=two-sided-long-edge media=A5"}}};
    ScriptedUi ui;
    CWnd parent;
    PrinterSetup savedSetup;
    CPrintingDialog* currentStatus = nullptr;
};

TEST_F(PrintQueueTest, DialogsListTheQueuesWithTheDefaultChosenAndKeepTheChoice)
{
    ScreenshotFolder shots("print-queues");
    CPrintInfo info;
    info.SetMaxPage(3);
    ui.QueueModal([&](CWnd& dialog) {
        CWnd* printers = dialog.GetDlgItem(CPrintDialog::IDC_PRINTER);
        ASSERT_NE(printers, nullptr);
        ASSERT_TRUE(AwaitDestinations(dialog));
        EXPECT_EQ(ComboTexts(*printers),
                  (std::vector<std::string>{"Archive", "Closed", "Office", "Office/Draft", "PDF file"}));
        EXPECT_EQ(ComboSelection(*printers), 2);
        // The file is asked for only while the PDF file is the printer.
        EXPECT_FALSE(dialog.GetDlgItem(CPrintDialog::IDC_FILE)->IsWindowEnabled());
        EXPECT_FALSE(dialog.GetDlgItem(CPrintDialog::IDC_BROWSE)->IsWindowEnabled());
        shots.Save(AfxWidgetFromHandle(dialog.GetSafeHwnd())->grab().toImage(), "print-dialog.png");
        if (auto* box = qobject_cast<QComboBox*>(AfxWidgetFromHandle(printers->GetSafeHwnd()))) {
            box->showPopup();
            shots.Save(box->view()->window()->grab().toImage(), "print-dialog-printers.png");
            box->hidePopup();
        }
        ChoosePrinter(dialog, 4);
        EXPECT_TRUE(dialog.GetDlgItem(CPrintDialog::IDC_FILE)->IsWindowEnabled());
        ChoosePrinter(dialog, 0);
        EXPECT_FALSE(dialog.GetDlgItem(CPrintDialog::IDC_FILE)->IsWindowEnabled());
        dialog.SendMessage(WM_COMMAND, IDOK);
    });
    ASSERT_TRUE(AfxDoPreparePrinting(&info));
    EXPECT_EQ(std::string(info.m_pPD->GetQueueName().c_str()), "Archive");
    EXPECT_EQ(std::string(info.m_pPD->GetPortName().c_str()), "Basement");

    // The set-up dialog of the same session offers the queue chosen before.
    CPrintDialog setup(TRUE);
    ui.QueueModal([&](CWnd& dialog) {
        EXPECT_EQ(ComboSelectedText(*dialog.GetDlgItem(CPrintDialog::IDC_PRINTER)), "Archive");
        ASSERT_TRUE(AwaitDestinations(dialog));
        EXPECT_EQ(ComboSelection(*dialog.GetDlgItem(CPrintDialog::IDC_PRINTER)), 0);
        shots.Save(AfxWidgetFromHandle(dialog.GetSafeHwnd())->grab().toImage(), "print-setup-dialog.png");
        dialog.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(setup.DoModal(), IDCANCEL);
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(PrintQueueTest, WithoutPrintersOnlyThePdfFileIsOffered)
{
    scheduler.Stop();
    CPrintInfo info;
    ui.QueueModal([](CWnd& dialog) {
        CWnd* printers = dialog.GetDlgItem(CPrintDialog::IDC_PRINTER);
        ASSERT_TRUE(AwaitDestinations(dialog));
        EXPECT_EQ(ComboTexts(*printers), std::vector<std::string>{"PDF file"});
        EXPECT_EQ(ComboSelection(*printers), 0);
        EXPECT_TRUE(dialog.GetDlgItem(CPrintDialog::IDC_FILE)->IsWindowEnabled());
        dialog.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_FALSE(AfxDoPreparePrinting(&info));
}

TEST_F(PrintQueueTest, TheDialogOpensBeforeThePrintSystemAnswersAndListsWhatItAnswers)
{
    const std::vector<std::string> all{"Archive", "Closed", "Office", "Office/Draft", "PDF file"};
    struct Case {
        const char* what;
        std::optional<const char*> before; // the session's choice; "" the file
        std::vector<std::string> waiting;  // the box while the answer is still to come
        std::optional<int> userChooses;    // an entry of that box, chosen while waiting
        const char* chosen;                // once the answer came
        bool draftIsUsersDefault = false;  // `lpoptions -d Office/Draft`
        bool userNamesAFile = false;       // typed into the file box while waiting
    };
    const Case cases[] = {
        {"no choice yet: the default", std::nullopt, {"PDF file"}, std::nullopt, "Office"},
        {"no choice yet: the user's default", std::nullopt, {"PDF file"}, std::nullopt, "Office/Draft", true},
        {"a queue chosen before", "Archive", {"Archive", "PDF file"}, std::nullopt, "Archive"},
        {"an instance chosen before", "Office/Draft", {"Office/Draft", "PDF file"}, std::nullopt, "Office/Draft"},
        {"the file chosen before", "", {"PDF file"}, std::nullopt, "PDF file"},
        {"a queue gone since: the default", "Removed", {"Removed", "PDF file"}, std::nullopt, "Office"},
        {"the file chosen while waiting", "Archive", {"Archive", "PDF file"}, 1, "PDF file"},
        {"the file chosen while waiting, nothing before", std::nullopt, {"PDF file"}, 0, "PDF file"},
        {"a file named while waiting, nothing before", std::nullopt, {"PDF file"}, std::nullopt, "PDF file", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AfxGetPrinterSetup().queue.reset();
        if (c.before) AfxGetPrinterSetup().queue = CString(*c.before);
        scheduler.SetInstances({{"Office", "Draft", "sides=two-sided-long-edge media=A5", c.draftIsUsersDefault}});
        CPrintInfo info;
        // The scheduler takes the dialog's question and keeps it unanswered.
        scheduler.Pause();
        ui.QueueModal([&](CWnd& dialog) {
            CWnd* printers = dialog.GetDlgItem(CPrintDialog::IDC_PRINTER);
            EXPECT_TRUE(LookupPending(dialog));
            EXPECT_EQ(ComboTexts(*printers), c.waiting);
            EXPECT_EQ(ComboSelection(*printers), 0);
            if (c.userChooses) ChoosePrinter(dialog, *c.userChooses);
            if (c.userNamesAFile) dialog.SetDlgItemText(CPrintDialog::IDC_FILE, "/tmp/taliso-named-while-waiting.pdf");
            scheduler.Resume();
            ASSERT_TRUE(AwaitDestinations(dialog));
            EXPECT_EQ(ComboTexts(*printers), all);
            EXPECT_EQ(ComboSelectedText(*printers), c.chosen);
            EXPECT_EQ(dialog.GetDlgItem(CPrintDialog::IDC_FILE)->IsWindowEnabled(), std::string(c.chosen) == "PDF file");
            dialog.SendMessage(WM_COMMAND, IDOK);
        });
        ASSERT_TRUE(AfxDoPreparePrinting(&info));
        scheduler.Resume();
        EXPECT_EQ(std::string(info.m_pPD->GetPrinterName().c_str()), c.chosen);
    }
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(PrintQueueTest, PagesGoToTheQueueAsOneJobAndComeOutPageByPage)
{
    ASSERT_TRUE(PdfToolsAvailable()) << "poppler-utils missing (scripts/install-deps.sh installs them)";
    ScreenshotFolder shots("print-queues");
    SheetPrinter client;
    std::string printerShown, portShown;
    client.onPage = [&](UINT page) {
        if (page == 2) shots.Save(AfxWidgetFromHandle(currentStatus->GetSafeHwnd())->grab().toImage(), "printing.png");
        CString text;
        currentStatus->GetDlgItemText(AFX_IDC_PRINT_PRINTERNAME, text);
        printerShown = text.c_str();
        currentStatus->GetDlgItemText(AFX_IDC_PRINT_PORTNAME, text);
        portShown = text.c_str();
    };
    ASSERT_EQ(Print(client, "Office", 3), PrintJobResult::Printed);
    EXPECT_EQ(printerShown, "Office");
    EXPECT_EQ(portShown, "on Room 12");
    EXPECT_EQ(scheduler.WaitForLastJob("Office"), IPP_JSTATE_COMPLETED);
    EXPECT_EQ(scheduler.Jobs("Office").at(0).title, "Sheets");
    const std::string out = scheduler.OutputPath("Office");
    ASSERT_EQ(PdfPageCount(out), 3);
    for (int page = 1; page <= 3; ++page) EXPECT_EQ(PdfPageText(out, page), "Sheet " + std::to_string(page));
    EXPECT_NE(PdfInfo(out).find("595 x 842 pts (A4)"), std::string::npos) << PdfInfo(out);
    // The page's origin is the corner of what the printer can print: 12 pt in from the
    // paper's edges on this queue, and the sheet's text 100 pixels (12 pt) further in.
    const std::vector<PdfWord> words = PdfPageWords(out, 1);
    ASSERT_FALSE(words.empty());
    EXPECT_NEAR(words[0].xMin, 24.0, 0.5);

    // The paper and orientation of the set-up reach the printer too.
    AfxGetPrinterSetup().page.paperWidth = 21590;
    AfxGetPrinterSetup().page.paperHeight = 27940;
    AfxGetPrinterSetup().landscape = TRUE;
    SheetPrinter wide;
    ASSERT_EQ(Print(wide, "Office", 1), PrintJobResult::Printed);
    EXPECT_EQ(scheduler.WaitForLastJob("Office"), IPP_JSTATE_COMPLETED);
    EXPECT_NE(PdfInfo(out).find("792 x 612 pts"), std::string::npos) << PdfInfo(out);
    EXPECT_EQ(PdfPageText(out, 1), "Sheet 1");
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(PrintQueueTest, ACancelledJobIsCancelledInTheQueueToo)
{
    SheetPrinter client;
    client.onPage = [&](UINT page) {
        if (page == 2) currentStatus->SendMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(Print(client, "Office", 5), PrintJobResult::Aborted);
    EXPECT_EQ(client.pages, (std::vector<UINT>{1, 2}));
    EXPECT_EQ(scheduler.WaitForLastJob("Office"), IPP_JSTATE_CANCELED);
    EXPECT_EQ(scheduler.Jobs("Office").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(scheduler.OutputPath("Office")));
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_EQ(client.ends, 1);
    EXPECT_TRUE(parent.IsWindowEnabled());
}

TEST_F(PrintQueueTest, AFailingQueueEndsTheJobWithTheFailureMessage)
{
    struct Case {
        const char* what;
        const char* queue;
        std::function<void(PrintScheduler&)> onPage2;
        PrintJobResult result;
        std::vector<UINT> pages;
        UINT message;
        const char* text = nullptr; // the whole text, where the reason is ours
    };
    const Case cases[] = {
        {"refuses jobs", "Closed", nullptr, PrintJobResult::StartFailed, {}, AFX_IDP_PRINT_NOT_STARTED},
        {"no such queue", "Gone", nullptr, PrintJobResult::StartFailed, {}, AFX_IDP_PRINT_NOT_STARTED},
        {"job cancelled in the queue",
         "Office",
         [](PrintScheduler& s) {
             const auto jobs = s.Jobs("Office");
             ASSERT_EQ(jobs.size(), 1u);
             ASSERT_EQ(cupsCancelJob2(CUPS_HTTP_DEFAULT, "Office", jobs[0].id, 0), IPP_STATUS_OK);
         },
         PrintJobResult::PageFailed,
         {1, 2},
         AFX_IDP_PRINT_FAILED},
        {"scheduler gone", "Office", [](PrintScheduler& s) { s.Stop(); }, PrintJobResult::PageFailed, {1, 2},
         AFX_IDP_PRINT_FAILED,
         "Printing failed. The print job was cancelled.\n"
         "The print system (CUPS) cannot be reached: check that its scheduler is running."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.ClearMessageBoxes();
        SheetPrinter client;
        client.onPage = [&](UINT page) {
            if (page == 2 && c.onPage2) c.onPage2(scheduler);
        };
        EXPECT_EQ(Print(client, c.queue, 4), c.result);
        EXPECT_EQ(client.pages, c.pages);
        EXPECT_EQ(MessageIds(), std::vector<UINT>{c.message});
        if (c.message == AFX_IDP_PRINT_NOT_STARTED && !ui.MessageBoxes().empty()) {
            // The queue by its name, and the print system's own reason.
            const std::string text = ui.MessageBoxes()[0].text.c_str();
            const std::string start = std::string("The print job could not be started on ") + c.queue +
                                      ".\nThe system reports: ";
            EXPECT_EQ(text.substr(0, start.size()), start) << text;
            EXPECT_GT(text.size(), start.size() + 1) << text;
            EXPECT_EQ(text.back(), '.') << text;
        }
        if (c.text != nullptr && !ui.MessageBoxes().empty()) {
            EXPECT_EQ(std::string(ui.MessageBoxes()[0].text.c_str()), c.text);
        }
        EXPECT_EQ(client.ends, 1);
        EXPECT_TRUE(parent.IsWindowEnabled());
        EXPECT_FALSE(std::filesystem::exists(scheduler.OutputPath(c.queue)));
    }
}

// A print system out of reach when a job starts (its scheduler stopped, its socket
// missing, its port refusing) is named as such, with what to check, in place of the
// connection's error.
TEST_F(PrintQueueTest, AJobThePrintSystemCannotTakeSaysItCannotBeReached)
{
    const auto expectUnreachable = [&](const char* what) {
        SCOPED_TRACE(what);
        ui.ClearMessageBoxes();
        SheetPrinter client;
        EXPECT_EQ(Print(client, "Office", 2), PrintJobResult::StartFailed);
        EXPECT_TRUE(client.pages.empty());
        ASSERT_EQ(MessageIds(), std::vector<UINT>{AFX_IDP_PRINT_NOT_STARTED});
        EXPECT_EQ(std::string(ui.MessageBoxes()[0].text.c_str()),
                  "The print job could not be started on Office.\n"
                  "The print system (CUPS) cannot be reached: check that its scheduler is running.");
        EXPECT_EQ(client.ends, 1);
        EXPECT_TRUE(parent.IsWindowEnabled());
    };
    {
        const ServerOutOfReach server(ServerOutOfReach::Kind::Refuses);
        ASSERT_FALSE(server.Name().empty());
        const NamedServer named(server.Name());
        expectUnreachable("a port that refuses the connection");
    }
    {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const NamedServer named(dir.filePath("no-scheduler.sock").toStdString());
        expectUnreachable("a socket that is missing");
    }
    scheduler.Stop();
    expectUnreachable("the scheduler stopped");
}

TEST_F(PrintQueueTest, TheJobAsksTheQueueForThePaperTheOrientationTheCopiesAndTheInstancesOptions)
{
    ASSERT_TRUE(PdfToolsAvailable()) << "poppler-utils missing (scripts/install-deps.sh installs them)";
    struct Case {
        const char* what;
        const char* destination;
        int width, height; // 0.01 mm, as the set-up keeps it
        BOOL landscape;
        UINT copies;
        const char* media;
        const char* pageSize; // of the document sent, in points
        const char* sides;    // what the instance asks for; the queue's own asks nothing
    };
    const Case cases[] = {
        {"A5 landscape, two copies", "Office", 14800, 21000, TRUE, 2, "A5", "595 x 420 pts (A5)", ""},
        {"A4 portrait, one copy", "Office", 21000, 29700, FALSE, 1, "A4", "595 x 842 pts (A4)", ""},
        {"Letter portrait, three copies", "Office", 21590, 27940, FALSE, 3, "Letter", "612 x 792 pts (letter)", ""},
        // The instance's paper gives way to the paper the program asks for.
        {"an instance, A4 portrait", "Office/Draft", 21000, 29700, FALSE, 1, "A4", "595 x 842 pts (A4)",
         "two-sided-long-edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AfxGetPrinterSetup().page.paperWidth = c.width;
        AfxGetPrinterSetup().page.paperHeight = c.height;
        AfxGetPrinterSetup().landscape = c.landscape;
        SheetPrinter client;
        ASSERT_EQ(Print(client, c.destination, 2, c.copies), PrintJobResult::Printed);
        EXPECT_EQ(scheduler.WaitForLastJob("Office"), IPP_JSTATE_COMPLETED);
        const std::map<std::string, std::string> options = scheduler.JobOptions("Office");
        EXPECT_EQ(options.count("media") ? options.at("media") : "", c.media);
        EXPECT_EQ(options.count("landscape") ? options.at("landscape") : "false", c.landscape ? "true" : "false");
        EXPECT_EQ(options.count("copies") ? options.at("copies") : "", std::to_string(c.copies));
        EXPECT_EQ(options.count("sides") ? options.at("sides") : "", c.sides);
        // The queue makes the copies: the document holds each page once.
        EXPECT_EQ(client.pages, (std::vector<UINT>{1, 2}));
        const std::string out = scheduler.OutputPath("Office");
        ASSERT_EQ(PdfPageCount(out), 2);
        EXPECT_EQ(PdfPageText(out, 2), "Sheet 2");
        EXPECT_NE(PdfInfo(out).find(c.pageSize), std::string::npos) << PdfInfo(out);
    }
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(PrintQueueTest, AServerOutOfReachIsAskedOnceAShortWhileAndThePdfFileStaysUsable)
{
    ASSERT_TRUE(PdfToolsAvailable()) << "poppler-utils missing (scripts/install-deps.sh installs them)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* what;
        ServerOutOfReach::Kind kind;
        bool holdsTheQuestion; // the look-up waits, and the dialog does not
    };
    const Case cases[] = {
        {"refuses connections", ServerOutOfReach::Kind::Refuses, false},
        {"takes no connection", ServerOutOfReach::Kind::TakesNoConnection, true},
        {"never answers", ServerOutOfReach::Kind::NeverAnswers, true},
    };
    for (const auto& [what, kind, holdsTheQuestion] : cases) {
        SCOPED_TRACE(what);
        ui.ClearMessageBoxes();
        AfxGetPrinterSetup().queue.reset();
        const ServerOutOfReach server(kind);
        ASSERT_FALSE(server.Name().empty());
        const NamedServer named(server.Name());
        std::vector<int> lookups; // the connection timeout of each
        const GdiPrintLookupObserver previous = GdiSetPrintLookupObserver([&](int timeoutMs) { lookups.push_back(timeoutMs); });

        const std::string pdf = dir.filePath(QString::fromUtf8(what) + ".pdf").toStdString();
        CPrintInfo info;
        info.SetMaxPage(2);
        ui.QueueModal([&](CWnd& dialog) {
            CWnd* printers = dialog.GetDlgItem(CPrintDialog::IDC_PRINTER);
            if (holdsTheQuestion) {
                EXPECT_TRUE(LookupPending(dialog));
            }
            EXPECT_EQ(ComboTexts(*printers), std::vector<std::string>{"PDF file"});
            EXPECT_EQ(ComboSelection(*printers), 0);
            EXPECT_TRUE(dialog.GetDlgItem(CPrintDialog::IDC_FILE)->IsWindowEnabled());
            dialog.SetDlgItemText(CPrintDialog::IDC_FILE, pdf.c_str());
            dialog.SendMessage(WM_COMMAND, IDOK);
        });
        ASSERT_TRUE(AfxDoPreparePrinting(&info));
        EXPECT_EQ(lookups.size(), 1u) << "one look-up for the whole opening";
        CPrintingDialog status;
        SheetPrinter client;
        EXPECT_EQ(AfxRunPrintJob(client, info, status, &parent, "Sheets"), PrintJobResult::Printed);
        EXPECT_EQ(PdfPageCount(pdf), 2);
        EXPECT_EQ(lookups.size(), 1u) << "printing to the file asks the print system nothing";

        CPrintDialog setup(TRUE);
        ui.QueueModal([&](CWnd& dialog) {
            EXPECT_EQ(ComboTexts(*dialog.GetDlgItem(CPrintDialog::IDC_PRINTER)), std::vector<std::string>{"PDF file"});
            dialog.SendMessage(WM_COMMAND, IDCANCEL);
        });
        EXPECT_EQ(setup.DoModal(), IDCANCEL);
        GdiSetPrintLookupObserver(previous);
        EXPECT_EQ(lookups.size(), 2u);
        for (const int timeoutMs : lookups) EXPECT_LE(timeoutMs, 2000) << "a short wait for the connection";
        EXPECT_TRUE(ui.MessageBoxes().empty());
    }
}

// The first print dialog of a run offers the PDF file while the print system's list is on
// its way; OK at once names where the job goes. The list that comes while the replace
// question is up fills the box but leaves the PDF file chosen: Yes replaces the file and
// sends nothing to a queue, No goes back to the dialog still showing the PDF file.
TEST_F(PrintQueueTest, AListThatComesDuringTheReplaceQuestionLeavesThePdfFileChosen)
{
    ASSERT_TRUE(PdfToolsAvailable()) << "poppler-utils missing (scripts/install-deps.sh installs them)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string pdf = dir.filePath("Taliso.pdf").toStdString();
    const std::string question = pdf + " already exists.\nDo you want to replace it?";
    const std::vector<std::string> all{"Archive", "Closed", "Office", "Office/Draft", "PDF file"};
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        ui.ClearMessageBoxes();
        { std::ofstream(pdf) << "left by an earlier print"; }
        AfxGetPrinterSetup().queue.reset();
        AfxGetPrinterSetup().path = pdf.c_str();
        CPrintInfo info;
        info.SetMaxPage(2);
        bool confirmed = false;
        {
            const DelayingPrintProxy slowServer(std::chrono::milliseconds(1500));
            ASSERT_TRUE(slowServer.Running()) << slowServer.Error();
            ui.QueueAnswer(answer);
            ui.QueueModal([&](CWnd& dialog) {
                CWnd* printers = dialog.GetDlgItem(CPrintDialog::IDC_PRINTER);
                ASSERT_TRUE(LookupPending(dialog));
                EXPECT_EQ(ComboTexts(*printers), std::vector<std::string>{"PDF file"});
                ASSERT_TRUE(AwaitLookupEnded(dialog)) << "the print system's list, 1.5 s late";
                ASSERT_TRUE(LookupPending(dialog)) << "the list waits in the event loop, not yet shown";
                dialog.SendMessage(WM_COMMAND, IDOK);
                EXPECT_FALSE(LookupPending(dialog)) << "the list came while the question was up";
                EXPECT_EQ(ComboTexts(*printers), all);
                EXPECT_EQ(ComboSelectedText(*printers), "PDF file");
                EXPECT_TRUE(dialog.GetDlgItem(CPrintDialog::IDC_FILE)->IsWindowEnabled());
            });
            confirmed = AfxDoPreparePrinting(&info) == TRUE;
        }
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_EQ(std::string(ui.MessageBoxes()[0].text.c_str()), question);
        EXPECT_EQ(ui.PendingAnswers(), 0u);
        if (answer == IDNO) {
            EXPECT_FALSE(confirmed) << "No keeps the dialog open; the script cancels it";
            continue;
        }
        ASSERT_TRUE(confirmed);
        EXPECT_EQ(std::string(info.m_pPD->GetQueueName().c_str()), "");
        EXPECT_EQ(std::string(AfxGetPrinterSetup().queue.value_or("unset").c_str()), "");
        CPrintingDialog status;
        SheetPrinter client;
        EXPECT_EQ(AfxRunPrintJob(client, info, status, &parent, "Sheets"), PrintJobResult::Printed);
        EXPECT_EQ(PdfPageCount(pdf), 2) << "the file replaced";
        for (const char* queue : {"Archive", "Closed", "Office"}) EXPECT_TRUE(scheduler.Jobs(queue).empty()) << queue;
    }
}

// A print system that answers later than the look-up waits, or cannot be reached, leaves
// the dialog as it opened: the printer chosen before stays listed and chosen, and OK
// prints to it. The next dialog's answer lists every destination with it still chosen.
TEST_F(PrintQueueTest, ALookUpWithoutAnswerKeepsThePrinterChosenBefore)
{
    struct RefusingServer {
        ServerOutOfReach server{ServerOutOfReach::Kind::Refuses};
        NamedServer named{server.Name()};
    };
    struct Case {
        const char* what;
        std::function<std::shared_ptr<void>()> serve; // the server while it lives
    };
    const Case cases[] = {
        {"answers 4 s late", [] { return std::make_shared<DelayingPrintProxy>(std::chrono::seconds(4)); }},
        {"refuses connections", [] { return std::make_shared<RefusingServer>(); }},
    };
    const std::vector<std::string> before{"Archive", "PDF file"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AfxGetPrinterSetup().queue = CString("Archive");
        {
            const std::shared_ptr<void> server = c.serve();
            CPrintInfo info;
            ui.QueueModal([&](CWnd& dialog) {
                CWnd* printers = dialog.GetDlgItem(CPrintDialog::IDC_PRINTER);
                EXPECT_EQ(ComboTexts(*printers), before);
                ASSERT_TRUE(AwaitDestinations(dialog, std::chrono::seconds(30))) << "the look-up gives up";
                EXPECT_EQ(ComboTexts(*printers), before);
                EXPECT_EQ(ComboSelectedText(*printers), "Archive");
                EXPECT_FALSE(dialog.GetDlgItem(CPrintDialog::IDC_FILE)->IsWindowEnabled());
                dialog.SendMessage(WM_COMMAND, IDOK);
            });
            ASSERT_TRUE(AfxDoPreparePrinting(&info));
            EXPECT_EQ(std::string(info.m_pPD->GetQueueName().c_str()), "Archive");
        }

        scheduler.Pause();
        CPrintInfo next;
        ui.QueueModal([&](CWnd& dialog) {
            CWnd* printers = dialog.GetDlgItem(CPrintDialog::IDC_PRINTER);
            EXPECT_EQ(ComboTexts(*printers), before);
            scheduler.Resume();
            ASSERT_TRUE(AwaitDestinations(dialog));
            EXPECT_EQ(ComboTexts(*printers), (std::vector<std::string>{"Archive", "Closed", "Office", "Office/Draft", "PDF file"}));
            EXPECT_EQ(ComboSelectedText(*printers), "Archive");
            dialog.SendMessage(WM_COMMAND, IDCANCEL);
        });
        EXPECT_FALSE(AfxDoPreparePrinting(&next));
        scheduler.Resume();
    }
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

// Where a job meets a server that takes its connections and says nothing.
enum class SilentFrom { Start, Begin, FirstPage };

// Silence from the point the case names: from the start (the queue's margins are asked),
// once the job began (it is being created in the queue) or after the first page (the
// queue is asked whether it still waits). Gives what silences the start.
std::function<void()> SilenceAt(SilentFrom when, DelayingPrintProxy& proxy, BeginWatchingSheets& client, bool& silent)
{
    const auto silence = [&] {
        proxy.SetSilent();
        // The proxy takes the new mode at its next round, which comes at once: this lets it
        // come before the job asks the server its next question.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        silent = true;
    };
    if (when == SilentFrom::Begin) client.onBegin = silence;
    if (when == SilentFrom::FirstPage) client.onPage = [silence](UINT page) {
        if (page == 1) silence();
    };
    return when == SilentFrom::Start ? std::function<void()>(silence) : [] {};
}

std::string Unreachable() { return "The print system (CUPS) cannot be reached: check that its scheduler is running."; }

// The test's scheduler behind a proxy that answers at once until told otherwise.
class PrintQueueBehindProxyTest : public PrintQueueTest {
protected:
    void SetUp() override
    {
        PrintQueueTest::SetUp();
        ASSERT_TRUE(proxy.Running()) << proxy.Error();
    }

    DelayingPrintProxy proxy; // made after the scheduler, which it stands in front of
};

TEST_F(PrintQueueBehindProxyTest, ASilentServerHoldsUpNothingAndCancelEndsTheWaitAtOnce)
{
    struct Case {
        const char* what;
        SilentFrom silentFrom;
        bool escape; // else the Cancel button
        std::vector<UINT> pages;
        bool jobInQueue; // created before the wait ended, or while it was held
    };
    const Case cases[] = {
        {"Cancel while the queue's margins are asked", SilentFrom::Start, false, {}, false},
        {"Escape while the job is created", SilentFrom::Begin, true, {}, true},
        {"Cancel while the queue is asked after a page", SilentFrom::FirstPage, false, {1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        proxy.SetDelay(std::chrono::milliseconds(0));
        const std::size_t jobsBefore = scheduler.Jobs("Office").size();
        ui.ClearMessageBoxes();
        BeginWatchingSheets client;
        bool silent = false;
        const std::function<void()> silenceFromStart = SilenceAt(c.silentFrom, proxy, client, silent);
        GuiTicks ticks(currentStatus);
        int heldTicks = 0; // runs of the program's timer while the server holds the request
        ticks.ready = [&] { return silent && ++heldTicks > 10; };
        ticks.act = [&](CPrintingDialog& status) {
            DialogDriver driver(status);
            EXPECT_TRUE(driver.IsEnabled(IDCANCEL)) << "Cancel is live while the server is silent";
            EXPECT_TRUE(c.escape ? driver.Escape() : driver.Click(IDCANCEL));
        };

        EXPECT_EQ(Print(client, "Office", 3, 1, silenceFromStart), PrintJobResult::Aborted);
        const auto ended = GuiTicks::Clock::now();
        ASSERT_TRUE(ticks.actedAt) << "the program's timer never found the Printing window shown with the server silent";
        // The server is silent still: only the user's Cancel can have ended the wait, well
        // before the job's own wait for the server would have.
        EXPECT_LT(ended - *ticks.actedAt, std::chrono::milliseconds(kGdiPrintJobAnswerTimeoutMs / 3));
        EXPECT_EQ(client.pages, c.pages);
        EXPECT_TRUE(ui.MessageBoxes().empty());
        EXPECT_EQ(client.begins, 1);
        EXPECT_EQ(client.ends, 1);
        EXPECT_TRUE(parent.IsWindowEnabled());

        // Once the server answers, a job created meanwhile is cancelled in the queue.
        proxy.SetDelay(std::chrono::milliseconds(0));
        if (c.jobInQueue) {
            const auto end = GuiTicks::Clock::now() + std::chrono::seconds(20);
            while (scheduler.Jobs("Office").size() == jobsBefore && GuiTicks::Clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ASSERT_EQ(scheduler.Jobs("Office").size(), jobsBefore + 1) << "the job held by the server never came";
            EXPECT_EQ(scheduler.WaitForLastJob("Office"), IPP_JSTATE_CANCELED);
        } else {
            EXPECT_EQ(scheduler.Jobs("Office").size(), jobsBefore) << "no job asked for";
        }
    }
    EXPECT_FALSE(std::filesystem::exists(scheduler.OutputPath("Office")));
}

TEST_F(PrintQueueBehindProxyTest, AServerSilentPastTheJobsWaitCannotBeReached)
{
    struct Case {
        const char* what;
        SilentFrom silentFrom;
        PrintJobResult result;
        std::vector<UINT> pages;
        UINT message;
        std::string text;
    };
    const Case cases[] = {
        {"silent from the start", SilentFrom::Start, PrintJobResult::StartFailed, {}, AFX_IDP_PRINT_NOT_STARTED,
         "The print job could not be started on Office.\n" + Unreachable()},
        {"silent after the first page", SilentFrom::FirstPage, PrintJobResult::PageFailed, {1},
         AFX_IDP_PRINT_FAILED, "Printing failed. The print job was cancelled.\n" + Unreachable()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        proxy.SetDelay(std::chrono::milliseconds(0));
        ui.ClearMessageBoxes();
        BeginWatchingSheets client;
        bool silent = false;
        const std::function<void()> silenceFromStart = SilenceAt(c.silentFrom, proxy, client, silent);
        GuiTicks ticks(currentStatus);
        std::optional<GuiTicks::Clock::time_point> started;
        EXPECT_EQ(Print(client, "Office", 3, 1,
                        [&] {
                            silenceFromStart();
                            started = GuiTicks::Clock::now();
                        }),
                  c.result);
        ASSERT_TRUE(started);
        const auto elapsed = GuiTicks::Clock::now() - *started;
        EXPECT_EQ(client.pages, c.pages);
        ASSERT_EQ(MessageIds(), std::vector<UINT>{c.message});
        EXPECT_EQ(std::string(ui.MessageBoxes()[0].text.c_str()), c.text);
        EXPECT_GE(elapsed, std::chrono::milliseconds(kGdiPrintJobAnswerTimeoutMs)) << "the server had its wait";
        EXPECT_LT(elapsed, std::chrono::milliseconds(2 * kGdiPrintJobAnswerTimeoutMs)) << "and no more";
        // The program answered all the while.
        EXPECT_GT(ticks.shown, kGdiPrintJobAnswerTimeoutMs / 20 / 4);
        EXPECT_EQ(client.ends, 1);
        EXPECT_TRUE(parent.IsWindowEnabled());
    }
    // The job the server took before it fell silent is cancelled once it answers again.
    proxy.SetDelay(std::chrono::milliseconds(0));
    EXPECT_EQ(scheduler.WaitForLastJob("Office"), IPP_JSTATE_CANCELED);
    EXPECT_EQ(scheduler.Jobs("Office").size(), 1u);
}

TEST_F(PrintQueueBehindProxyTest, ASlowServerPrintsTheJobWhileTheProgramAnswers)
{
    ASSERT_TRUE(PdfToolsAvailable()) << "poppler-utils missing (scripts/install-deps.sh installs them)";
    proxy.SetDelay(std::chrono::milliseconds(1500));
    SheetPrinter client;
    GuiTicks ticks(currentStatus);
    int shownBeforeFirstPage = -1;
    client.onPage = [&](UINT page) {
        if (page == 1) shownBeforeFirstPage = ticks.shown;
    };
    ASSERT_EQ(Print(client, "Office", 2), PrintJobResult::Printed);
    // The queue's margins and the job's creation took seconds: the "Printing" window
    // showed and the program's timer ran meanwhile.
    EXPECT_GT(shownBeforeFirstPage, 10);
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_EQ(scheduler.WaitForLastJob("Office"), IPP_JSTATE_COMPLETED);
    const std::string out = scheduler.OutputPath("Office");
    ASSERT_EQ(PdfPageCount(out), 2);
    EXPECT_EQ(PdfPageText(out, 2), "Sheet 2");
    // The queue's margins came through the slow server: the sheet's text stands 12 pt in
    // from the printable corner, which is 12 pt in from the paper's edge.
    const std::vector<PdfWord> words = PdfPageWords(out, 1);
    ASSERT_FALSE(words.empty());
    EXPECT_NEAR(words[0].xMin, 24.0, 0.5);
}

} // namespace

// The program as it really starts and ends, for ProgramExitTest: a global application
// object like the program's own, run through AfxWinMain; the user's answers come from a
// scripted UI. Without a device on the port the user chooses a simulated scanner, reads
// its configuration, switches to a simulated unit and reads that, too; then the program
// ends the way the second argument names, and the process exits through main's return
// and the static destructors. With "startup" the user reads nothing and ends the program
// from the login dialog of the start; with "quit" the loop is told to end from outside
// while both documents and the main window are open.
//
// During the start the session prints a scanner's diagnosis report, as the program words
// it, for the test to see how the program writes numbers.
//
//   ProgramExitSession <program path for the INI file> exit|close|login|startup|quit
#include "app/CTalisoApp.h"
#include "device/CSensorErrorList.h"
#include "device/dialogs/CLoginDialog.h"
#include "dialogs/DiagnosisText.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/DialogDriver.h"
#include "framework/ui/ScriptedUi.h"
#include "framework/ui/WindowHandle.h"
#include "model/CZOKIdentity.h"
#include "shared/SensorTelegram.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

CTalisoApp theApp;

namespace {

constexpr int IDC_FAMILY_KVR = 2140;
constexpr int kLevelWithAllRights = 1;
constexpr int kUnsavedDocuments = 2;

void Fail(const char* what)
{
    std::fprintf(stderr, "ProgramExitSession: %s\n", what);
    std::_Exit(2);
}

void ChooseFamily(CWnd& dialog, BYTE family)
{
    DialogDriver driver(dialog);
    if (family == kFamilyKVR)
        driver.Click(IDC_FAMILY_KVR);
    driver.Click(IDOK);
}

int DocumentCount(CDocTemplate* docTemplate)
{
    return docTemplate != nullptr ? docTemplate->GetDocumentCount() : 0;
}

// The report of a scanner whose two mean periods are 3 and 5 scans: its statistics show
// the mean 4 with four decimals.
void PrintDiagnosisReport()
{
    std::array<BYTE, CZOKIdentity::kSize> record{};
    record[8] = record[9] = 0xFF;
    record[113] = record[117] = 100; // each period counter against 300 and 500 scans
    record[49] = BYTE(300 & 0xFF);
    record[50] = BYTE(300 >> 8);
    record[53] = BYTE(500 & 0xFF);
    record[54] = BYTE(500 >> 8);
    CZOKIdentity identity;
    if (!identity.SetData(record.data(), record.size()))
        Fail("the identification record is refused");
    CString report;
    ZOKText(identity, CSensorErrorList(), report, false, DiagnosisTextOptions{"report", true});
    std::printf("diagnosis report:\n%s\n", report.c_str());
    std::fflush(stdout);
}

CWnd& MainWindow()
{
    if (theApp.m_pMainWnd == nullptr)
        Fail("the main window is gone before the end");
    return *theApp.m_pMainWnd;
}

class ExitSession {
public:
    explicit ExitSession(std::string_view wayOut) : m_wayOut(wayOut) {}

    // Start-up without a device: the port wizard finds none, the user simulates a scanner,
    // reads its configuration into a document and logs in; the rest runs in the loop.
    void ScriptStart()
    {
        m_ui.QueueModal([](CWnd&) { PrintDiagnosisReport(); });
        m_ui.QueueModal([](CWnd& dialog) { ChooseFamily(dialog, kFamilyZOK); });
        if (m_wayOut == "startup") {
            m_ui.QueueAnswer(IDNO);
            m_ui.QueueModal([](CWnd&) {
                theLoginDialog.SetLevel(kLevelWithAllRights);
                MainWindow().SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
            });
            return;
        }
        m_ui.QueueAnswer(IDYES);
        m_ui.QueueModal([this](CWnd&) {
            theLoginDialog.SetLevel(kLevelWithAllRights);
            QTimer::singleShot(0, QCoreApplication::instance(), [this] { WorkAndLeave(); });
        });
    }

private:
    void WorkAndLeave()
    {
        m_ui.QueueModal([](CWnd& dialog) { ChooseFamily(dialog, kFamilyKVR); });
        MainWindow().SendMessage(WM_COMMAND, ID_DEVICE_TYPE, 0);
        MainWindow().SendMessage(WM_COMMAND, ID_CONNECT, 0);
        if (DocumentCount(theApp.GetZOKTemplate()) != 1 || DocumentCount(theApp.GetKVRTemplate()) != 1)
            Fail("no document of each family from the simulated devices");
        if (m_wayOut == "quit") {
            // Nothing asks: the documents close unsaved after the loop.
            AfxPostQuitMessage(0);
            return;
        }
        // Both documents were read and not saved: the end asks for each, and the user
        // does not save.
        for (int i = 0; i < kUnsavedDocuments; ++i)
            m_ui.QueueAnswer(IDNO);
        Leave();
    }

    void Leave()
    {
        if (m_wayOut == "exit") {
            MainWindow().PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
        } else if (m_wayOut == "close") {
            QWidget* window = AfxWidgetFromHandle(MainWindow().GetSafeHwnd());
            if (window == nullptr)
                Fail("the main window has no widget");
            window->close();
        } else if (m_wayOut == "login") {
            // File > Exit reaches the main window while the login dialog is open.
            m_ui.QueueModal([](CWnd&) { MainWindow().SendMessage(WM_COMMAND, ID_APP_EXIT, 0); });
            MainWindow().PostMessage(WM_COMMAND, ID_LOGIN, 0);
        } else {
            Fail("unknown way out");
        }
    }

    std::string_view m_wayOut;
    ScriptedUi m_ui;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        Fail("usage: ProgramExitSession <program path> exit|close|login|startup|quit");
    theApp.SetModulePath(argv[1]);
    ExitSession session(argv[2]);
    session.ScriptStart();
    // The program gets no command line: nothing to open at start-up.
    const int result = AfxWinMain(1, argv);
    // The windows, documents and templates go while Qt lives: the static destructors
    // would meet them after it.
    if (theApp.m_pMainWnd != nullptr || theApp.GetDocTemplateCount() != 0)
        Fail("the main window or the documents outlived the program's end");
    return result;
}

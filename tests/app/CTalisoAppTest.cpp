// The program's start-up and its application-wide commands, run headless in a program
// folder of the test's own: the INI file, the language choice, the single instance, the
// device probe against a port that does not exist or against the emulator on a
// pseudo-terminal, the port wizard and family choice, and what is left in the INI file.
#include "app/CKVRDoc.h"
#include "app/CTalisoApp.h"
#include "app/CTalisoMDIFrameWnd.h"
#include "app/settings/CTalisoSetup.h"
#include "app/CZOKDoc.h"
#include "app/DeviceDocCommands.h"
#include "DocumentFileBytes.h"
#include "model/CShelter.h"
#include "device/CKVRSensor.h"
#include "device/dialogs/CLoginDialog.h"
#include "device/CZOKSensor.h"
#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "framework/core/CMemFile.h"
#include "framework/core/InstanceLock.h"
#include "framework/core/Library.h"
#include "framework/ui/CCmdUI.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CMDIChildWnd.h"
#include "framework/ui/CMDIFrameWnd.h"
#include "framework/ui/CFileDialog.h"
#include "framework/ui/CPrintDialog.h"
#include "framework/ui/CView.h"
#include "framework/ui/DialogDriver.h"
#include "framework/ui/ScriptedUi.h"
#include "framework/ui/WindowHandle.h"
#include "tools/DeviceEmulator.h"
#include "tools/SimulatorAnswerer.h"
#include "support/ProcessStateReset.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Ids of the device family dialog, the login dialog and the family dialog's KVR choice, compared
// with the template ids ScriptedUi logs and clicked through DialogDriver; they must agree with the
// program's resources for the tests to find these windows.
constexpr UINT IDD_DEVICE_FAMILY = 115;
constexpr UINT IDD_LOGIN = 104;
constexpr int IDC_FAMILY_KVR = 2140;

// Binary mode keeps the bytes as written, so the CRLF line ends of a user's INI survive the
// byte-for-byte comparisons below.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Offers exactly one language, number 1, with the given library; a library that is not shipped,
// such as LAN_NONE.DLL, makes the start-up refuse. The help file name is looked up beside the
// program.
std::string LanguageSections(const std::string& dll = "LAN_ENG.DLL")
{
    return "[LANGUAGE]\nlan_numbers=1\nlanguage=1\n\n[LANGUAGE_1]\ndll=" + dll + "\nhelp=HELP_ENG.HLP\nlan_1=English\n";
}

// Walks the template's POSITION list; GetNextDoc moves pos on and leaves it null after the last
// document, so an empty template gives 0.
int CountDocuments(CDocTemplate* docTemplate)
{
    int count = 0;
    POSITION pos = docTemplate->GetFirstDocPosition();
    while (pos != nullptr) {
        docTemplate->GetNextDoc(pos);
        ++count;
    }
    return count;
}

// Gives the template's first document as Doc, or null when there is none or it is of another
// class.
template <class Doc>
Doc* FirstDocument(CDocTemplate* docTemplate)
{
    POSITION pos = docTemplate->GetFirstDocPosition();
    return pos != nullptr ? dynamic_cast<Doc*>(docTemplate->GetNextDoc(pos)) : nullptr;
}

// Serialises the object into memory so that two configurations can be compared byte for byte. The
// inner block ends the archive before the file's length is read, so what the archive still held
// has reached the memory file.
std::vector<BYTE> StoredBytes(CObject& object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
    }
    const auto length = std::size_t(file.GetLength());
    std::vector<BYTE> bytes(length);
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(length));
    return bytes;
}

// The view paints the fields it shows in their kind's colours; the device gives the
// default fill. Time stamps are those of reception.
void UndoViewColours(CDocument& document)
{
    // Only the current and second object are reset, and either may be null when the view has none
    // selected.
    auto& doc = dynamic_cast<CTalisoDoc&>(document);
    for (CShelter* field : {doc.GetCurrentObject(), doc.GetSecondObject()}) {
        if (field != nullptr)
            field->SetFillColor(0xC0C0C0);
    }
}

// A new document's configuration wizard walked to its end with what it proposes.
void FinishNewConfigurationWizard(CWnd& wizard)
{
    // Next is clicked until Finish succeeds; the bound of 16 pages ends a wizard that never
    // reaches its end instead of hanging the test.
    DialogDriver driver(wizard);
    for (int page = 0; page < 16 && !driver.Finish(); ++page)
        driver.Next();
}

// Each test runs the program with its module path set to folder/Taliso, so its INI is
// folder/Taliso.INI and language and help files are looked up in the test's own folder.
class TalisoAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random number keeps folders of separate test runs apart and the serial keeps tests
        // of one run apart.
        static std::atomic<int> serial{0};
        static const unsigned run = std::random_device{}();
        folder = fs::temp_directory_path() / ("taliso-app-" + std::to_string(run) + "-" + std::to_string(serial++));
        fs::create_directories(folder / "run");
        // XDG_RUNTIME_DIR is pointed at a private folder for the program under test; the
        // base-directory specification requires that folder to be owned by the user with mode
        // 0700.
        fs::permissions(folder / "run", fs::perms::owner_all);
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime != nullptr)
            savedRuntime = runtime;
        setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
        app = std::make_unique<CTalisoApp>();
        app->SetModulePath((folder / "Taliso").c_str());
    }

    void TearDown() override
    {
        // The program is shut down while app still exists, then the process-wide login level is
        // put back, since tests raise it and the next test would start above the standard level.
        CloseProgram();
        app.reset();
        theLoginDialog.SetLevel(CLoginDialog::kStandardLevel);
        // A saved value that was empty is treated as unset and the variable is removed.
        if (savedRuntime.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
        // The error code makes a failing removal pass silently instead of throwing from TearDown.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    void CloseProgram()
    {
        // Without a main window nothing was started, or the program was already closed; clearing
        // m_pMainWnd below makes a second call do nothing.
        if (app == nullptr || app->m_pMainWnd == nullptr)
            return;
        // The qualified call runs CWinApp's own CloseAllDocuments, not an override in CTalisoApp.
        app->CWinApp::CloseAllDocuments(TRUE);
        // The window may already have lost its handle, for example after a command that closed it.
        if (app->m_pMainWnd->m_hWnd != nullptr)
            app->m_pMainWnd->DestroyWindow();
        app->m_pMainWnd = nullptr;
        // The destroyed main window asked to quit, which would end every modal loop of a
        // program started next in this test at once.
        ForgetQuitRequest();
    }

    fs::path Ini() const { return folder / "Taliso.INI"; }
    // Replaces the whole INI; binary mode writes the text exactly, CRLF included.
    void WriteIni(const std::string& text) const { std::ofstream(Ini(), std::ios::binary) << text; }

    // A port that cannot be opened: no device answers.
    std::string NoDevicePort() const { return "[SETUP]\nPort=1\n\n[PORTS]\nCOM1=" + (folder / "no-tty").string() + "\n"; }

    // The classic program start: ExitInstance also runs after a refused InitInstance.
    BOOL Start()
    {
        // A refused start still gets its ExitInstance, so the tests see what a refused start
        // leaves in the INI after clean-up.
        const BOOL started = app->InitInstance();
        if (!started)
            app->ExitInstance();
        return started;
    }

    static void RunPostedMessages()
    {
        // Five rounds let a posted message that posts another, such as File New after the login,
        // still run before the test checks its effects.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Start-up without a device: nothing found by the port wizard, the KVR family chosen
    // for simulation, and Yes to reading its configuration.
    static void QueueKVRSimulationAndReading(ScriptedUi& ui)
    {
        // The queued handlers are taken in the order the program opens its modal windows: the port
        // wizard, left as it comes up, then the family dialog; the answer then goes to the
        // question whether to read from the device.
        ui.QueueModal([](CWnd&) {});
        ui.QueueModal([](CWnd& dialog) {
            DialogDriver driver(dialog);
            driver.Click(IDC_FAMILY_KVR);
            driver.Click(IDOK);
        });
        ui.QueueAnswer(IDYES);
    }

    static bool AskedToRead(const ScriptedUi& ui)
    {
        // The question is recognised by its resource id, whatever its text.
        for (const MessageBoxRecord& box : ui.MessageBoxes()) {
            if (box.id == IDP_READ_FROM_DEVICE)
                return true;
        }
        return false;
    }

    static std::vector<UINT> ModalTemplates(const ScriptedUi& ui)
    {
        std::vector<UINT> ids;
        for (const ModalRecord& run : ui.ModalRuns())
            ids.push_back(run.templateId);
        return ids;
    }

    fs::path folder;
    std::string savedRuntime;
    std::unique_ptr<CTalisoApp> app;
};

TEST_F(TalisoAppTest, IniPathReplacesTheProgramsExtensionOrAppendsOne)
{
    struct Case {
        const char* program;
        const char* ini;
    };
    // No extension gets .INI appended, .exe is replaced, a dot in a directory name is not taken
    // for an extension, and a name that only starts with a dot keeps it and gets .INI appended.
    const Case cases[] = {
        {"/opt/taliso/Taliso", "/opt/taliso/Taliso.INI"},
        {"/opt/taliso/Taliso.exe", "/opt/taliso/Taliso.INI"},
        {"/opt/tal.iso/Taliso", "/opt/tal.iso/Taliso.INI"},
        {"/opt/taliso/.hidden", "/opt/taliso/.hidden.INI"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CWinAppExt::IniPathForProgram(c.program), CString(c.ini)) << c.program;
}

TEST_F(TalisoAppTest, RefusedStartsLeaveTheUsersIniByteForByte)
{
    // CRLF lines and a section the start-up does not write show whether the file is left exactly
    // as the user had it.
    const std::string settings = "[Settings]\r\nRectGrid=250\r\n[Colors]\r\nGrid=1,2,3\r\n";
    struct Case {
        const char* name;
        std::string dll;
        bool holdInstance;
        const char* text;
        UINT id;
    };
    const Case cases[] = {
        {"missing language library", "LAN_NONE.DLL", false, kLanguageLibraryMissingText, 0},
        {"second instance", "LAN_ENG.DLL", true, nullptr, IDP_ALREADY_RUNNING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = LanguageSections(c.dll) + settings + NoDevicePort();
        WriteIni(before);
        std::unique_ptr<InstanceLock> other;
        // A lock under the same name that stays held for this iteration makes the program find
        // another instance running; the unique_ptr releases it when the iteration ends.
        if (c.holdInstance)
            other = std::make_unique<InstanceLock>("TEST");
        ScriptedUi ui;
        EXPECT_FALSE(Start());
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_EQ(ui.MessageBoxes()[0].id, c.id);
        if (c.text != nullptr) {
            EXPECT_EQ(ui.MessageBoxes()[0].text, CString(c.text));
        }
        EXPECT_EQ(ui.MessageBoxes()[0].flags & MB_ICONMASK, UINT(MB_ICONHAND));
        EXPECT_EQ(app->m_pMainWnd, nullptr);
        EXPECT_EQ(ReadFile(Ini()), before);
        // A refused start has used this application object, so each case starts with a fresh one
        // at the same module path.
        app = std::make_unique<CTalisoApp>();
        app->SetModulePath((folder / "Taliso").c_str());
    }
}

TEST_F(TalisoAppTest, LanguageNumberOutsideTheOfferedOnesFallsBackToLanguageOne)
{
    struct Case {
        const char* ini;
        BOOL loaded;
        int language;
    };
    // language=5 lies above lan_numbers=1 and falls back to 1 though a LANGUAGE_5 section exists;
    // 0 falls back to 1 too; 12 of 12 is kept; an empty dll keeps language 2 but the load fails.
    const Case cases[] = {
        {"[LANGUAGE]\nlan_numbers=1\nlanguage=5\n[LANGUAGE_1]\ndll=LAN_ENG.DLL\n[LANGUAGE_5]\ndll=LAN_NONE.DLL\n", TRUE, 1},
        {"[LANGUAGE]\nlan_numbers=2\nlanguage=0\n[LANGUAGE_1]\ndll=LAN_ENG.DLL\n", TRUE, 1},
        {"[LANGUAGE]\nlan_numbers=12\nlanguage=12\n[LANGUAGE_12]\ndll=LAN_ENG.DLL\n", TRUE, 12},
        {"[LANGUAGE]\nlan_numbers=2\nlanguage=2\n[LANGUAGE_2]\ndll=\n", FALSE, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteIni(c.ini);
        app->SetIniFileName();
        EXPECT_EQ(app->LoadLanguageLibrary(), c.loaded);
        EXPECT_EQ(app->GetLanguage(), c.language);
    }
}

TEST_F(TalisoAppTest, WithoutALanguageSectionTheDefaultLibraryAndHelpFileAreAsked)
{
    WriteIni(NoDevicePort());
    app->SetIniFileName();
    // Without any language section the default library is tried, as the last error naming it
    // shows.
    EXPECT_FALSE(app->LoadLanguageLibrary()); // the default library is not shipped here
    EXPECT_NE(GetLastLibraryError().Find("LAN_GER"), -1);

    // The same INI path is used again without SetIniFileName; with only a LANGUAGE_1 section the
    // library loads, and the help path becomes HELP_ENG.HLP beside the program though the section
    // names no help file.
    WriteIni("[LANGUAGE_1]\ndll=LAN_ENG.DLL\n");
    ASSERT_TRUE(app->LoadLanguageLibrary());
    EXPECT_EQ(CString(app->m_pszHelpFilePath), CString((folder / "HELP_ENG.HLP").c_str()));
}

TEST_F(TalisoAppTest, WithoutADeviceAndBothDialogsCancelledNoQuestionAndFileNewIsPosted)
{
    WriteIni(LanguageSections() + NoDevicePort());
    ScriptedUi ui;
    // The three handlers match the start-up's modal windows in order; cancelling both device
    // dialogs leaves no family simulated, so no reading question is asked.
    ui.QueueModal([](CWnd&) {}); // port wizard
    ui.QueueModal([](CWnd&) {}); // family choice
    // The login leaves a level that may create documents.
    ui.QueueModal([](CWnd&) { theLoginDialog.SetLevel(1); });
    ASSERT_TRUE(Start());
    EXPECT_FALSE(AskedToRead(ui));
    EXPECT_FALSE(app->IsSimulating());
    const std::vector<UINT> beforeNew = ModalTemplates(ui);
    // The family dialog and the login must be the last two modal windows of the start-up; at least
    // one ran before them.
    ASSERT_GE(beforeNew.size(), 3u);
    EXPECT_EQ(beforeNew[beforeNew.size() - 2], IDD_DEVICE_FAMILY);
    EXPECT_EQ(beforeNew.back(), IDD_LOGIN);

    RunPostedMessages();
    // File New with two templates asks which one.
    ASSERT_EQ(ModalTemplates(ui).size(), beforeNew.size() + 1);
    EXPECT_EQ(ModalTemplates(ui).back(), UINT(AFX_IDD_NEWTYPEDLG));
}

// Every help command of the menus and the F1 keys opens the help file the INI names
// beside the program; without that file a message names it.
TEST_F(TalisoAppTest, HelpCommandsOpenTheHelpFileOrSayWhichFileIsMissing)
{
    WriteIni(LanguageSections() + NoDevicePort());
    ScriptedUi ui;
    ASSERT_TRUE(Start());
    const std::string helpFile = (folder / "HELP_ENG.HLP").string();
    // Each of the eight commands runs first without the help file and then with it, so both the
    // message and the opening path are seen for every command.
    for (bool present : {false, true}) {
        if (present)
            std::ofstream(folder / "HELP_ENG.HLP") << "help";
        for (UINT command : {UINT(ID_HELP_SEARCH), UINT(ID_HELP_TOPIC_FIELDS), UINT(ID_HELP_TOPIC_DEVICES), UINT(ID_HELP),
                             UINT(ID_HELP_INDEX), UINT(ID_HELP_USING), UINT(ID_CONTEXT_HELP), UINT(ID_DEFAULT_HELP)}) {
            SCOPED_TRACE(testing::Message() << "command " << command << (present ? " with" : " without") << " the file");
            // Clearing the log per command makes each check see only that command's message.
            ui.ClearMessageBoxes();
            const std::size_t opened = ui.OpenedDocuments().size();
            app->m_pMainWnd->SendMessage(WM_COMMAND, command, 0);
            if (present) {
                EXPECT_TRUE(ui.MessageBoxes().empty());
                ASSERT_EQ(ui.OpenedDocuments().size(), opened + 1);
                EXPECT_EQ(ui.OpenedDocuments().back(), CString(helpFile.c_str()));
            } else {
                ASSERT_EQ(ui.MessageBoxes().size(), 1u);
                EXPECT_NE(ui.MessageBoxes()[0].text.Find(helpFile.c_str()), -1) << ui.MessageBoxes()[0].text.c_str();
                EXPECT_EQ(ui.OpenedDocuments().size(), opened);
            }
        }
    }
}

// F1 in the options sheet opens the help file as its Help button does, and so does F1 in
// the file prompt of File > Open; a viewer that cannot show the file is reported with the
// file's name once the desktop's opener has ended.
TEST_F(TalisoAppTest, F1InTheOptionsAndTheFilePromptOpensTheHelpAndAFailingViewerSaysSo)
{
    WriteIni(LanguageSections() + NoDevicePort());
    const std::string helpFile = (folder / "HELP_ENG.HLP").string();
    std::ofstream(helpFile) << "help";
    const fs::path failingOpener = folder / "failing-opener";
    std::ofstream(failingOpener) << "#!/bin/sh\nexit 1\n";
    fs::permissions(failingOpener, fs::perms::owner_all);
    // The options sheet must show its Help button; F1 then asks for the help, and Escape closes
    // the sheet so SendMessage returns.
    const auto optionsWithF1 = [](CWnd& sheet) {
        EXPECT_TRUE(DialogDriver(sheet).IsVisible(ID_HELP));
        typedkeys::TypeKey(Qt::Key_F1);
        typedkeys::TypeKey(Qt::Key_Escape);
    };
    {
        ScriptedUi ui;
        ASSERT_TRUE(Start());
        ui.ClearMessageBoxes();
        ui.QueueModal(optionsWithF1);
        app->m_pMainWnd->SendMessage(WM_COMMAND, ID_SETTINGS, 0);
        EXPECT_EQ(ui.OpenedDocuments(), std::vector<CString>{CString(helpFile.c_str())});
        EXPECT_TRUE(ui.MessageBoxes().empty());

        // The opener script exits with 1, so opening fails only after the opener process has
        // ended; its message comes later through the event loop.
        ui.SetDocumentOpener(failingOpener.c_str());
        ui.QueueModal(optionsWithF1);
        app->m_pMainWnd->SendMessage(WM_COMMAND, ID_SETTINGS, 0);
        // Up to 30 seconds of events are run while waiting for the asynchronous message, so a
        // message that never comes fails the assertion instead of hanging.
        const QDeadlineTimer hangGuard(30000);
        while (ui.MessageBoxes().empty() && !hangGuard.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_NE(ui.MessageBoxes()[0].text.Find(helpFile.c_str()), -1) << ui.MessageBoxes()[0].text.c_str();
    }
    // No script takes the file prompt: Qt's own dialog runs, and the keys go into it.
    std::vector<CString> opened;
    const RealModalWindowAnswered answeredHere;
    // The zero timer fires inside the file dialog's own modal loop, so the keys reach that dialog;
    // the ScriptedUi is made only there so that it logs the help request and does not take the
    // prompt.
    QTimer::singleShot(0, [&] {
        ScriptedUi helpOnly; // logs the help request, after the prompt came up
        typedkeys::TypeKey(Qt::Key_F1);
        opened = helpOnly.OpenedDocuments();
        typedkeys::TypeKey(Qt::Key_Escape);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    EXPECT_EQ(opened, std::vector<CString>{CString(helpFile.c_str())});
}

// While the start-up's questions are up, the status bar already shows what its
// handlers give: the level, no simulated family, no recording; never a placeholder.
TEST_F(TalisoAppTest, StatusPanesShowTheirStateDuringTheStartUpQuestions)
{
    WriteIni(LanguageSections() + NoDevicePort());
    ScriptedUi ui;
    std::vector<CString> shown;
    ui.QueueModal([](CWnd&) {}); // port wizard: nothing found
    ui.QueueModal([](CWnd&) {}); // no family simulated
    ui.QueueModal([&](CWnd&) {   // the login dialog
        auto* frame = dynamic_cast<CTalisoMDIFrameWnd*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        const CStatusBar& bar = frame->GetStatusBar();
        for (UINT pane : {ID_PANE_LEVEL, ID_PANE_DEVICE_FAMILY, ID_PANE_RECORDING}) {
            const int index = bar.CommandToIndex(pane);
            // A disabled pane is read as an empty string, so a pane that its handler disables
            // counts as showing nothing, not as showing a stale placeholder text.
            shown.push_back((bar.GetPaneStyle(index) & SBPS_DISABLED) != 0 ? CString() : bar.GetPaneText(index));
        }
    });
    ASSERT_TRUE(Start());
    EXPECT_EQ(shown, (std::vector<CString>{theLoginDialog.GetLevelName(), CString(), CString()}));
}

TEST_F(TalisoAppTest, AtTheStandardLevelNoDocumentIsCreatedAfterTheLogin)
{
    WriteIni(LanguageSections() + NoDevicePort());
    ScriptedUi ui;
    ASSERT_TRUE(Start());
    // At the standard level no modal run may follow the posted messages: File New is not offered.
    const std::size_t runs = ui.ModalRuns().size();
    RunPostedMessages();
    EXPECT_EQ(ui.ModalRuns().size(), runs);
}

TEST_F(TalisoAppTest, AChosenFamilyIsSimulatedAndItsConfigurationReadIntoANewDocument)
{
    WriteIni(LanguageSections() + NoDevicePort());
    ScriptedUi ui;
    QueueKVRSimulationAndReading(ui);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(AskedToRead(ui));
    // The KVR choice is stored as family 1.
    EXPECT_EQ(app->GetSimulatedFamily(), BYTE(1));
    EXPECT_EQ(app->IsConnectOnNew(), 0);

    ASSERT_EQ(CountDocuments(app->GetKVRTemplate()), 1);
    EXPECT_EQ(CountDocuments(app->GetZOKTemplate()), 0);
    auto* document = FirstDocument<CKVRDoc>(app->GetKVRTemplate());
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->GetConfiguration(), nullptr);

    // A second simulated KVR sensor, opened on its own, supplies the configuration the document
    // must hold; Load and Open must succeed before reading.
    CKVRSensor simulated(1);
    ASSERT_TRUE(simulated.Load(""));
    ASSERT_TRUE(simulated.Open());
    std::unique_ptr<CKVRConfig> expected = simulated.ReadConfiguration();
    simulated.Close();
    simulated.Free();
    ASSERT_NE(expected, nullptr);
    UndoViewColours(*document);
    // Reception times differ between the two reads, so both copies have them cleared before the
    // byte comparison.
    ClearFieldTimes(*document->GetConfiguration());
    ClearFieldTimes(*expected);
    EXPECT_EQ(StoredBytes(*document->GetConfiguration()), StoredBytes(*expected));

    // A document came from the device: File New is not posted.
    const std::size_t runs = ui.ModalRuns().size();
    RunPostedMessages();
    EXPECT_EQ(ui.ModalRuns().size(), runs);
}

// The icon a window shows in its caption (an MDI child's sits on its sub-window).
QImage CaptionIcon(const CWnd* window)
{
    QWidget* widget = window != nullptr ? AfxWidgetFromHandle(window->m_hWnd) : nullptr;
    // An MDI child's widget sits inside a sub-window that carries the caption icon, so the parent
    // is asked instead; every icon is rendered at 32 by 32 so the images can be compared.
    if (widget != nullptr && !widget->isWindow())
        widget = widget->parentWidget();
    return widget != nullptr ? widget->windowIcon().pixmap(32, 32).toImage() : QImage();
}

TEST_F(TalisoAppTest, DocumentWindowsOfBothFamiliesOpenMaximisedWithIconsOfTheirOwn)
{
    WriteIni(LanguageSections() + NoDevicePort()); // ViewMaximize as shipped: on
    ScriptedUi ui;
    QueueKVRSimulationAndReading(ui);
    ASSERT_TRUE(Start());
    auto* frame = dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    BOOL maximised = FALSE;
    CMDIChildWnd* kvrWindow = frame->MDIGetActive(&maximised);
    ASSERT_NE(kvrWindow, nullptr);
    EXPECT_TRUE(maximised) << "the document read from the device";

    // The ZOK document is a new one, made through its configuration wizard walked to its end.
    ui.QueueModal(FinishNewConfigurationWizard);
    ASSERT_NE(app->GetZOKTemplate()->OpenDocumentFile(nullptr), nullptr);
    maximised = FALSE;
    CMDIChildWnd* zokWindow = frame->MDIGetActive(&maximised);
    ASSERT_NE(zokWindow, nullptr);
    EXPECT_TRUE(maximised) << "a new document";

    const QImage program = CaptionIcon(frame);
    const QImage kvr = CaptionIcon(kvrWindow);
    const QImage zok = CaptionIcon(zokWindow);
    for (const QImage* icon : {&program, &kvr, &zok})
        EXPECT_FALSE(icon->isNull());
    // All three icons must exist and differ pairwise: program, KVR window and ZOK window.
    EXPECT_NE(program, kvr);
    EXPECT_NE(program, zok);
    EXPECT_NE(kvr, zok);
}

// Printing disables the main window and so takes the keyboard out of it; after the job,
// and after every kind of modal window, the keys are back in the document window and its
// shortcuts work: Ctrl+S saves the modified document.
TEST_F(TalisoAppTest, DocumentKeysWorkAfterPrintingToAPdfFileAndAfterEveryModalWindow)
{
    WriteIni(LanguageSections() + NoDevicePort());
    ScriptedUi ui;
    QueueKVRSimulationAndReading(ui);
    ASSERT_TRUE(Start());
    theLoginDialog.SetLevel(1); // may save documents
    RunPostedMessages();
    auto* document = FirstDocument<CKVRDoc>(app->GetKVRTemplate());
    ASSERT_NE(document, nullptr);
    auto* frame = dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    // The view's widget is where the document's keys must land after each modal window.
    QWidget* view = AfxWidgetFromHandle(frame->GetActiveView()->GetSafeHwnd());
    AfxWidgetFromHandle(frame->GetSafeHwnd())->activateWindow();
    RunPostedMessages();
    ASSERT_EQ(QApplication::focusWidget(), view);

    auto type = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        typedkeys::TypeKey(key, modifiers);
        RunPostedMessages();
    };
    const fs::path pdf = folder / "printed.pdf";
    struct Case {
        const char* what;
        std::function<void()> leaveAModalWindow;
    };
    const Case cases[] = {
        {"print to a PDF file",
         [&] {
             // The last entry of the printer list is chosen and given the PDF path; the file must
             // exist once Ctrl+P returns.
             ui.QueueModal([&pdf](CWnd& dialog) {
                 DialogDriver driver(dialog);
                 driver.Select(CPrintDialog::IDC_PRINTER, driver.Count(CPrintDialog::IDC_PRINTER) - 1);
                 driver.SetText(CPrintDialog::IDC_FILE, pdf.c_str());
                 driver.Ok();
             });
             type(Qt::Key_P, Qt::ControlModifier);
             EXPECT_TRUE(fs::exists(pdf));
         }},
        {"file dialog", [&] {
             // The handler leaves the dialog alone, so the dialog ends as cancelled and nothing is
             // opened.
             ui.QueueModal([](CWnd&) {}); // left open: cancelled
             type(Qt::Key_O, Qt::ControlModifier);
         }},
        {"property sheet", [&] {
             ui.QueueModal([](CWnd& sheet) { DialogDriver(sheet).Cancel(); });
             frame->SendMessage(WM_COMMAND, ID_EDIT_CONFIGURATION);
             RunPostedMessages();
         }},
        {"message box", [&] {
             // Ctrl+F4 closes the modified document, and the cancel answer to the save question
             // keeps it open.
             ui.QueueAnswer(IDCANCEL); // asked to save before closing: the window stays
             type(Qt::Key_F4, Qt::ControlModifier);
         }},
    };
    int saves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a modified document, so Ctrl+S afterwards has something to save
        // and IsModified shows whether it did.
        document->SetModifiedFlag(TRUE);
        // Dialogs and message boxes are counted together, so each case must bring exactly one
        // modal window of either kind.
        const std::size_t modals = ui.ModalRuns().size() + ui.MessageBoxes().size();
        c.leaveAModalWindow();
        EXPECT_EQ(ui.ModalRuns().size() + ui.MessageBoxes().size(), modals + 1) << "the modal window came";
        EXPECT_EQ(QApplication::focusWidget(), view) << "the keys are back in the document window";
        const fs::path saved = folder / ("saved" + std::to_string(++saves) + ".kvr");
        // The document read from the device has no path, so the first save asks for a file; once
        // it has a path, later saves ask nothing and no handler is queued.
        if (document->GetPathName().IsEmpty())
            ui.QueueModal([saved](CWnd& dialog) { static_cast<CFileDialog&>(dialog).ChooseFile(saved.c_str()); });
        type(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(document->IsModified()) << "Ctrl+S saved";
        // The message-box case must not have closed the document; the same object must still come
        // first.
        ASSERT_EQ(FirstDocument<CKVRDoc>(app->GetKVRTemplate()), document);
    }
}

// File > Open while another document is in front: the opened one comes to the front and
// stays there when the main window's activation, asked for as the file dialog closed,
// arrives only after the new document window is made (as under X). The title, the Window
// menu and the keys then belong to the opened document.
TEST_F(TalisoAppTest, FileOpenLeavesTheOpenedDocumentInFront)
{
    WriteIni(LanguageSections() + NoDevicePort());
    ScriptedUi ui;
    QueueKVRSimulationAndReading(ui);
    ASSERT_TRUE(Start());
    RunPostedMessages();
    auto* before = FirstDocument<CKVRDoc>(app->GetKVRTemplate());
    ASSERT_NE(before, nullptr);
    const fs::path other = folder / "other.kvr";
    // The document is written to a file so File > Open has a second document to open.
    ASSERT_TRUE(before->OnSaveDocument(other.c_str()));
    auto* frame = dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    QWidget* mainWindow = AfxWidgetFromHandle(frame->GetSafeHwnd());
    mainWindow->activateWindow();
    RunPostedMessages();
    ASSERT_EQ(QApplication::focusWidget(), AfxWidgetFromHandle(frame->GetActiveView()->GetSafeHwnd()));

    ui.QueueModal([&](CWnd& dialog) {
        // Clearing the active window inside the dialog's handler makes the main window's
        // activation arrive only after the new document window exists, as under X.
        static_cast<CFileDialog&>(dialog).ChooseFile(other.c_str());
        // Under X the activation that follows the dialog's close comes late.
        QApplication::setActiveWindow(nullptr);
    });
    typedkeys::TypeKey(Qt::Key_O, Qt::ControlModifier);
    RunPostedMessages();
    ASSERT_EQ(CountDocuments(app->GetKVRTemplate()), 2);
    CDocument* opened = frame->MDIGetActive() != nullptr ? frame->MDIGetActive()->GetActiveDocument() : nullptr;
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened, before) << "the opened document came to the front";
    // The late activation is given now; the opened document must keep the front after it.
    QApplication::setActiveWindow(mainWindow);
    RunPostedMessages();
    CMDIChildWnd* active = frame->MDIGetActive();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetActiveDocument(), opened) << "still in front once the main window is active";
    EXPECT_EQ(QApplication::focusWidget(), AfxWidgetFromHandle(active->GetActiveView()->GetSafeHwnd()));
    CString title;
    frame->GetWindowText(title);
    // The main window's title must contain the opened document's title.
    EXPECT_NE(title.Find(opened->GetTitle().c_str()), -1) << title.c_str();
}

TEST_F(TalisoAppTest, ADeviceOnThePortIsFoundAndItsConfigurationRead)
{
    // The emulator answers on a pseudo-terminal, and COM1 in the INI is mapped to its slave path,
    // so the probe finds a device on port 1.
    DeviceEmulator emulator(std::make_unique<SimulatorAnswerer>(), 0);
    ASSERT_TRUE(emulator.Start());
    WriteIni(LanguageSections() + "[SETUP]\nPort=1\nBaud=38400\nParity=EVEN\n\n[PORTS]\nCOM1=" + emulator.SlavePath() +
             "\n");
    ScriptedUi ui;
    // Only the reading question is answered; no dialog handler is queued because none may run but
    // the login.
    ui.QueueAnswer(IDYES);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(AskedToRead(ui));
    // No port wizard and no family choice: only the login ran.
    EXPECT_EQ(ModalTemplates(ui), std::vector<UINT>{IDD_LOGIN});
    EXPECT_FALSE(app->IsSimulating());
    ASSERT_EQ(CountDocuments(app->GetZOKTemplate()), 1);
    auto* document = FirstDocument<CZOKDoc>(app->GetZOKTemplate());
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->GetConfiguration(), nullptr);

    // The emulator's configuration is compared with one read from a simulated ZOK sensor, with
    // colours and reception times removed from both.
    CZOKSensor simulated(1);
    ASSERT_TRUE(simulated.Load(""));
    ASSERT_TRUE(simulated.Open());
    std::unique_ptr<CZOKConfig> expected = simulated.ReadConfiguration();
    simulated.Close();
    simulated.Free();
    ASSERT_NE(expected, nullptr);
    UndoViewColours(*document);
    ClearFieldTimes(*document->GetConfiguration());
    ClearFieldTimes(*expected);
    EXPECT_EQ(StoredBytes(*document->GetConfiguration()), StoredBytes(*expected));
}

TEST_F(TalisoAppTest, TheCommandLineDocumentOpensBeforeThePortWizard)
{
    WriteIni(LanguageSections() + NoDevicePort());
    // The space in the name checks that a path with a blank arrives as one argument.
    const fs::path document = folder / "saved config.zok";
    {
        ScriptedUi ui;
        ASSERT_TRUE(Start());
        RunPostedMessages();
        ui.QueueModal(FinishNewConfigurationWizard);
        // The new document is made without a window and saved to the file the second start is
        // given on its command line.
        CZOKDoc* saved = dynamic_cast<CZOKDoc*>(app->GetZOKTemplate()->OpenDocumentFile(nullptr, FALSE));
        ASSERT_NE(saved, nullptr);
        ASSERT_TRUE(saved->OnSaveDocument(document.c_str()));
        CloseProgram();
    }
    // A fresh application object starts the second run; the first one has run its own start-up.
    app = std::make_unique<CTalisoApp>();
    app->SetModulePath((folder / "Taliso").c_str());
    std::string argument = document.string();
    char program[] = "Taliso";
    // argv is terminated by a null pointer like a real main's, and argument.data() gives a
    // writable buffer as argv needs.
    char* argv[] = {program, argument.data(), nullptr};
    app->SetCommandLine(2, argv);

    ScriptedUi ui;
    int openAtWizard = -1;
    // The first modal window of this start is the port wizard; the count taken there must already
    // include the command-line document.
    ui.QueueModal([&](CWnd&) { openAtWizard = CountDocuments(app->GetZOKTemplate()); });
    ASSERT_TRUE(Start());
    EXPECT_EQ(openAtWizard, 1);
}

TEST_F(TalisoAppTest, LanguageChoiceIsStoredOnlyWhenItsLibraryIsInTheProgramFolder)
{
    const std::string languages = "[LANGUAGE]\nlan_numbers=3\nlanguage=1\n\n[LANGUAGE_1]\ndll=LAN_ENG.DLL\n\n"
                                  "[LANGUAGE_2]\ndll=LAN_ENG.DLL\n\n[LANGUAGE_3]\ndll=LAN_FRA.DLL\n";
    WriteIni(languages + NoDevicePort());
    // Only LAN_ENG is linked into the program folder, so languages 1 and 2 have their library
    // there and language 3's LAN_FRA.DLL does not.
    fs::create_symlink(fs::path(ProgramDirectory()) / "LAN_ENG.so", folder / "LAN_ENG.so");
    app->SetIniFileName();
    ASSERT_TRUE(app->LoadLanguageLibrary());

    struct Case {
        UINT command;
        BOOL handled;
        UINT message;
        const char* stored;
    };
    // ID_LANGUAGE_FIRST + n picks language n: 3 lacks its library and leaves 1 stored; 2 is stored
    // and takes effect next start; 4 lies beyond lan_numbers=3 and is not handled. The app is
    // shared, so each case sees what the one before it stored.
    const Case cases[] = {
        {ID_LANGUAGE_FIRST + 3, TRUE, IDP_LANGUAGE_FILE_MISSING, "1"},
        {ID_LANGUAGE_FIRST + 2, TRUE, IDP_LANGUAGE_NEXT_START, "2"},
        {ID_LANGUAGE_FIRST + 4, FALSE, 0, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ScriptedUi ui;
        EXPECT_EQ(app->OnLanguage(c.command), c.handled);
        if (c.message != 0) {
            ASSERT_EQ(ui.MessageBoxes().size(), 1u);
            EXPECT_EQ(ui.MessageBoxes()[0].id, c.message);
        } else {
            EXPECT_TRUE(ui.MessageBoxes().empty());
        }
        EXPECT_EQ(app->GetProfileString("LANGUAGE", "language"), CString(c.stored));
    }
}

TEST_F(TalisoAppTest, CancelledFamilyChoiceAboveTheStandardLevelAsksToSaveFirst)
{
    WriteIni(LanguageSections() + NoDevicePort());
    ScriptedUi ui;
    ui.QueueModal([](CWnd&) {});
    ui.QueueModal([](CWnd& dialog) {
        DialogDriver driver(dialog);
        driver.Click(IDC_FAMILY_KVR);
        driver.Click(IDOK);
    });
    // Refusing the reading question keeps the simulated KVR family without opening a document from
    // it.
    ui.QueueAnswer(IDNO); // do not read from the device
    ASSERT_TRUE(Start());
    RunPostedMessages();
    // A KVR document opened from a file (a new one needs its scanners, pairs and cases).
    const fs::path saved = folder / "unit.kvr";
    {
        // The document is not auto-deleted because it lives on the stack; it only writes the file
        // that is opened below.
        CKVRDoc file;
        file.m_bAutoDelete = FALSE;
        file.SetConfiguration(std::make_unique<CKVRConfig>(), FALSE);
        ASSERT_TRUE(file.OnSaveDocument(saved.c_str()));
    }
    CDocument* document = app->GetKVRTemplate()->OpenDocumentFile(saved.c_str(), FALSE);
    ASSERT_NE(document, nullptr);
    // The modified flag makes changing the family ask to save first.
    document->SetModifiedFlag(TRUE);

    // Level 2 is above the standard level, where a cancelled family choice asks to save first, as
    // this test checks.
    theLoginDialog.SetLevel(2);
    ui.ClearMessageBoxes();
    ui.QueueModal([](CWnd&) {}); // the family dialog cancelled
    ui.QueueAnswer(IDCANCEL);    // and the save question too
    // With both the dialog and the save question cancelled, nothing changes: family, document and
    // level stay.
    app->OnDeviceType();
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].helpId, UINT(AFX_IDP_ASK_TO_SAVE));
    EXPECT_EQ(app->GetSimulatedFamily(), BYTE(1));
    EXPECT_EQ(CountDocuments(app->GetKVRTemplate()), 1);
    EXPECT_EQ(theLoginDialog.GetLevel(), 2);

    ui.QueueModal([](CWnd&) {});
    ui.QueueAnswer(IDNO); // discard the changes
    // Discarding the changes lets the cancelled choice take effect: no family is simulated, the
    // document is closed and the level drops back to standard.
    app->OnDeviceType();
    EXPECT_EQ(app->GetSimulatedFamily(), CTalisoApp::kNoFamily);
    EXPECT_EQ(CountDocuments(app->GetKVRTemplate()), 0);
    EXPECT_EQ(theLoginDialog.GetLevel(), CLoginDialog::kStandardLevel);
}

TEST_F(TalisoAppTest, FileErrorsArePromptedByTheirCause)
{
    struct Case {
        int fileCause;    // -1: an archive exception
        int archiveCause;
        BOOL saving;
        UINT prompt;      // 0: nothing shown
    };
    // A fileCause of -1 selects the archive exception. Causes without a prompt of their own, such
    // as a sharing violation or a generic archive error, show the fallback id 445 given to
    // ReportFileException; reading and saving give different prompts for the same cause.
    const Case cases[] = {
        {CFileException::fileNotFound, 0, FALSE, AFX_IDP_FAILED_INVALID_PATH},
        {CFileException::accessDenied, 0, FALSE, AFX_IDP_FAILED_ACCESS_READ},
        {CFileException::accessDenied, 0, TRUE, AFX_IDP_FAILED_ACCESS_WRITE},
        {CFileException::diskFull, 0, TRUE, AFX_IDP_FAILED_DISK_FULL},
        {CFileException::hardIO, 0, TRUE, AFX_IDP_FAILED_IO_ERROR_WRITE},
        {CFileException::sharingViolation, 0, FALSE, 445},
        {-1, CArchiveException::endOfFile, FALSE, AFX_IDP_FAILED_INVALID_FORMAT},
        {-1, CArchiveException::badSchema, FALSE, AFX_IDP_FAILED_INVALID_FORMAT},
        {-1, CArchiveException::genericException, FALSE, 445},
    };
    WriteIni(LanguageSections());
    app->SetIniFileName();
    ASSERT_TRUE(app->LoadLanguageLibrary());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileCause << "/" << c.archiveCause);
        ScriptedUi ui;
        // Both exceptions are built in each case and the pointer picks one, so ReportFileException
        // sees only its CException base.
        CFileException fileError(c.fileCause < 0 ? 0 : c.fileCause);
        CArchiveException archiveError(c.archiveCause);
        CException* e = c.fileCause < 0 ? static_cast<CException*>(&archiveError) : &fileError;
        ReportFileException("/tmp/config.zok", e, c.saving, 445);
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_EQ(ui.MessageBoxes()[0].helpId, c.prompt);
        EXPECT_EQ(ui.MessageBoxes()[0].flags & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
        if (c.fileCause >= 0) { // a file error always says which file
            EXPECT_NE(ui.MessageBoxes()[0].text.Find("/tmp/config.zok"), -1) << ui.MessageBoxes()[0].text;
        }
    }
    ScriptedUi ui;
    // A user exception means the user already cancelled, so no message may appear.
    CUserException cancelled;
    ReportFileException("/tmp/config.zok", &cancelled, FALSE, 445);
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(TalisoAppTest, OneRunLeavesTheSettingsAndTheLanguageChoiceInTheIni)
{
    WriteIni(LanguageSections() + NoDevicePort());
    {
        ScriptedUi ui;
        ASSERT_TRUE(Start());
        RunPostedMessages();
        CloseProgram();
        // ExitInstance writes the settings at the end of the run, and it runs after the main
        // window is gone, as at a real exit.
        app->ExitInstance();
    }
    const char* source = std::getenv("TALISO_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "run through ctest";
    const std::string golden = ReadFile(fs::path(source) / "tests/app/golden/OneRun.INI");
    std::string written = ReadFile(Ini());
    const std::string noTty = (folder / "no-tty").string();
    // The port path holds the test's own folder, so it is replaced by a fixed mark before the
    // comparison with the golden file.
    written.replace(written.find(noTty), noTty.size(), "<no-tty>");
    EXPECT_EQ(written, golden);
}

// Settings and recent-file list share one write at the end; an INI file that cannot
// take it is reported once, not dropped without a word.
TEST_F(TalisoAppTest, SettingsTheIniCannotTakeAtTheEndAreReportedOnce)
{
    WriteIni(LanguageSections() + NoDevicePort());
    ScriptedUi ui;
    ASSERT_TRUE(Start());
    RunPostedMessages();
    CloseProgram();
    ui.ClearMessageBoxes();
    fs::remove(Ini());
    // A directory in the INI's place can be neither written nor replaced, so the one final write
    // fails.
    fs::create_directory(Ini()); // read or replaced, it is no file
    app->ExitInstance();
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    // The report must be a single message box that names the INI's path.
    EXPECT_EQ(ui.MessageBoxes()[0].helpId, AFX_IDP_PROFILE_NOT_SAVED);
    EXPECT_NE(ui.MessageBoxes()[0].text.Find(Ini().c_str()), -1) << ui.MessageBoxes()[0].text;
    fs::remove(Ini());
}

// Port settings confirmed in the driver's set-up but refused by the INI file: the
// driver's reason, naming the file, is shown; a cancelled set-up shows nothing.
TEST_F(TalisoAppTest, DriverSetupTheIniCannotTakeIsReported)
{
    WriteIni(LanguageSections() + NoDevicePort());
    ScriptedUi ui;
    ASSERT_TRUE(Start());
    RunPostedMessages();
    fs::remove(Ini());
    fs::create_directory(Ini()); // read or replaced, it is no file
    // Cancel runs first and must show nothing; OK then tries to store the port settings in the
    // unusable INI.
    for (const int button : {IDCANCEL, IDOK}) {
        ui.ClearMessageBoxes();
        ui.QueueModal([button](CWnd& dialog) { DialogDriver(dialog).Click(button); });
        app->OnDriverSetup();
        if (button == IDCANCEL) {
            EXPECT_TRUE(ui.MessageBoxes().empty()) << "cancelled";
            continue;
        }
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        const CString& text = ui.MessageBoxes()[0].text;
        EXPECT_NE(text.Find(("could not be saved in " + Ini().string()).c_str()), -1) << text;
    }
    // The failed save must not have removed the directory and put a file in its place.
    EXPECT_TRUE(fs::is_directory(Ini()));
    fs::remove(Ini());
}

} // namespace

namespace {

void CollectCommands(CMenu* menu, std::vector<UINT>& ids)
{
    // Submenus are searched recursively; separators give id 0 and UINT(-1) is left out as well, so
    // only command ids are collected.
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
        if (CMenu* popup = menu->GetSubMenu(int(i)))
            CollectCommands(popup, ids);
        else if (const UINT id = menu->GetMenuItemID(int(i)); id != 0 && id != UINT(-1))
            ids.push_back(id);
    }
}

bool CommandEnabled(CWnd* frame, UINT id)
{
    // The update handler decides the command's state through the test's CCmdUI; the TRUE argument
    // asks that a command nobody updates count as disabled.
    CTestCmdUI state;
    state.m_nID = id;
    state.DoUpdate(frame, TRUE);
    return state.m_bEnabled != FALSE;
}

} // namespace

// What a user can pick from the menus with a document of either family open: every
// enabled command runs (its dialogs and questions cancelled where they can be) and the
// program goes on with its main window. Closing and ending commands are left to the end.
TEST_F(TalisoAppTest, EveryEnabledMenuCommandRunsWithADocumentOfEitherFamilyOpen)
{
    // Each family gets a new application object and a fresh INI, so the second pass does not run
    // on the first one's state.
    for (const bool kvr : {false, true}) {
        SCOPED_TRACE(kvr ? "KVR" : "ZOK");
        CloseProgram();
        app = std::make_unique<CTalisoApp>();
        app->SetModulePath((folder / "Taliso").c_str());
        WriteIni(LanguageSections() + NoDevicePort());
        ScriptedUi ui;
        ui.QueueModal([](CWnd&) {}); // port wizard: nothing found
        // Leaving the KVR box alone and pressing OK picks the other family, ZOK here.
        ui.QueueModal([kvr](CWnd& dialog) {
            DialogDriver driver(dialog);
            if (kvr)
                driver.Click(IDC_FAMILY_KVR);
            driver.Click(IDOK);
        });
        ui.QueueAnswer(IDYES);
        ASSERT_TRUE(Start());
        RunPostedMessages();
        CWnd* frame = app->m_pMainWnd;
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->GetMenu(), nullptr);

        // Cancel wherever a question offers it, so no Retry round runs on.
        for (int i = 0; i < 1000; ++i)
            ui.QueueAnswer(IDCANCEL);
        // Exit and Close would end the pass early, so they are left out of the loop and File Close
        // runs once at the end.
        const std::set<UINT> ending{ID_APP_EXIT, ID_FILE_CLOSE};
        std::set<UINT> ran;
        // Every login level is tried, since the level changes which commands are enabled and what
        // they offer.
        for (int level = 0; level < CLoginDialog::kLevelCount; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            theLoginDialog.SetLevel(level);
            std::vector<UINT> ids;
            CollectCommands(frame->GetMenu(), ids);
            EXPECT_GT(ids.size(), 20u);
            for (const UINT id : ids) {
                // Only commands the update handler enables are sent, like the ones a user could
                // pick.
                if (ending.count(id) != 0 || !CommandEnabled(frame, id))
                    continue;
                SCOPED_TRACE("command " + std::to_string(id));
                frame->SendMessage(WM_COMMAND, id, 0);
                RunPostedMessages();
                ran.insert(id);
                // After every command the same main window must still be in place with a live
                // handle.
                ASSERT_EQ(app->m_pMainWnd, frame);
                ASSERT_NE(frame->m_hWnd, nullptr);
            }
        }
        EXPECT_GT(ran.size(), 20u);
        // Closing the document must leave the main window alive; only CloseProgram and
        // ExitInstance end the pass.
        frame->SendMessage(WM_COMMAND, ID_FILE_CLOSE, 0);
        RunPostedMessages();
        ASSERT_NE(frame->m_hWnd, nullptr);
        CloseProgram();
        app->ExitInstance();
    }
}

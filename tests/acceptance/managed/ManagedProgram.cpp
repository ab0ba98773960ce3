// The group's own main(): started by CTest, it brings up the managed display (Xvfb with
// openbox) once and runs itself again on it; there the program starts on the main
// thread, the tests run on a driver thread, and the program ends after the last test.
#include "tests/acceptance/managed/ManagedProgram.h"

#include "app/CTalisoApp.h"
#include "device/dialogs/CLoginDialog.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CMDIChildWnd.h"
#include "framework/ui/CMDIFrameWnd.h"
#include "framework/ui/DialogDriver.h"
#include "framework/ui/ScriptedUi.h"
#include "framework/ui/WindowHandle.h"
#include "support/ManagedDisplay.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

namespace fs = std::filesystem;

// The one application object the program runs: the GUI functions below read its main window, its
// document templates and its exit through it, and AfxWinMain starts it on the main thread.
CTalisoApp theApp;

namespace managed {

namespace {

constexpr int kLevelWithAllRights = 1;
// The limit for the whole run of this program again on the display, every test included, not for a
// single step.
constexpr auto kDisplayRunLimit = std::chrono::seconds(800); // the sanitizer build, loaded

// Records every key press that reaches a widget, as the top-level window's X id and the Qt key.
// The GUI thread adds entries and the driver thread reads or clears them, so both go through the
// mutex. Returning false lets each event go on to its widget unchanged.
class KeyWitness final : public QObject {
public:
    std::vector<ReachedKey> Keys()
    {
        std::lock_guard lock(m_mutex);
        return m_keys;
    }
    void Forget()
    {
        std::lock_guard lock(m_mutex);
        m_keys.clear();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::KeyPress && widget != nullptr) {
            std::lock_guard lock(m_mutex);
            m_keys.push_back({widget->window()->internalWinId(), static_cast<QKeyEvent*>(event)->key()});
        }
        return false;
    }

private:
    std::mutex m_mutex;
    std::vector<ReachedKey> m_keys;
};

// A function-local static, built on first use and kept until exit. AwaitStart installs it once the
// start is over, so the start-up's keys are not recorded.
KeyWitness& Witness()
{
    static KeyWitness witness;
    return witness;
}

// Empty until MakeProgramFolder runs. RunProgramWithTests removes the folder it names after the
// program ends.
fs::path& FolderPath()
{
    static fs::path folder;
    return folder;
}

// A program folder of its own, with no device on the port: the start offers the
// simulated families. The help file the INI names is not there.
void MakeProgramFolder()
{
    // A random number in the name keeps runs that share a temporary folder apart.
    FolderPath() = fs::temp_directory_path() / ("taliso-managed-" + std::to_string(std::random_device{}()));
    for (const char* sub : {"program", "run", "tmp", "home", "documents"})
        fs::create_directories(FolderPath() / sub);
    // Gives the runtime folder owner-only rights (0700), which the XDG runtime directory rules ask
    // of XDG_RUNTIME_DIR.
    fs::permissions(FolderPath() / "run", fs::perms::owner_all);
    // The variables are set before AfxWinMain, so the program and Qt read these folders from the
    // start.
    setenv("XDG_RUNTIME_DIR", (FolderPath() / "run").c_str(), 1);
    setenv("TMPDIR", (FolderPath() / "tmp").c_str(), 1);
    // The print dialog proposes a PDF file in the home folder.
    setenv("HOME", (FolderPath() / "home").c_str(), 1);
    // The port entry names a path inside the folder that is never created, so the port finds no
    // device.
    std::ofstream(FolderPath() / "program" / "Taliso.INI", std::ios::binary)
        << "[LANGUAGE]\nlan_numbers=1\nlanguage=1\n\n[LANGUAGE_1]\ndll=LAN_ENG.DLL\nhelp=HELP_ENG.HLP\nlan_1=English\n\n"
           "[SETUP]\nPort=1\nBaud=38400\nParity=EVEN\nSTXTimeout=3000\n\n[PORTS]\nCOM1="
        << (FolderPath() / "no-tty").string() << "\n";
}

// The start-up's questions, answered as the user would: the port wizard finds nothing,
// a scanner is simulated, its configuration read, and the login gives every right.
void ScriptStart(ScriptedUi& ui)
{
    // The handlers are queued in the order the start-up's modal windows and questions come, and
    // each is used once. The first leaves its window as it is.
    ui.QueueModal([](CWnd&) {});
    ui.QueueModal([](CWnd& dialog) { DialogDriver(dialog).Click(IDOK); });
    ui.QueueAnswer(IDYES);
    ui.QueueModal([](CWnd&) { theLoginDialog.SetLevel(kLevelWithAllRights); });
}

// Start-up is over when the main window shows, no modal is up, every queued start-up handler has
// been used, and exactly one document is open.
bool StartedUp(ScriptedUi& ui)
{
    QWidget* mainWidget = MainWidget();
    return mainWidget != nullptr && mainWidget->isVisible() && QApplication::activeModalWidget() == nullptr &&
           ui.PendingModals() == 0 && Documents().size() == 1;
}

// The start-up's script goes once the start is over: from then on the real windows
// wait for the user's input.
bool AwaitStart(std::unique_ptr<ScriptedUi>& startScript)
{
    // OnGui posts to the application instance, so nothing can be asked until the program has made
    // one.
    if (!DesktopUser::WaitUntil([] { return QCoreApplication::instance() != nullptr; }, std::chrono::seconds(60)))
        return false;
    // Each poll is a separate OnGui call, so a poll the program does not answer counts as not
    // started, and the next poll tries again.
    const bool started = DesktopUser::WaitUntil(
        [&] { return OnGui([&] { return StartedUp(*startScript); }).value_or(false); }, std::chrono::seconds(120));
    // Runs whether or not the start succeeded, so the script goes on the GUI thread in either case
    // before the tests run or the program ends.
    OnGui([&] {
        startScript.reset();
        qApp->installEventFilter(&Witness());
    });
    return started;
}

// Open modal windows are closed first: a queued call is served by the innermost loop, and the exit
// command must reach the main loop.
void EndProgram()
{
    CloseLeftOvers();
    OnGui([] {
        qApp->removeEventFilter(&Witness());
        theApp.CloseAllDocuments(TRUE);
        // Posted, not sent, so the command runs from the event loop after this call has returned.
        PostCommand(ID_APP_EXIT);
    });
}

// The driver thread waits for the program while the main thread runs it. AfxWinMain returns only
// after EndProgram's exit command.
int RunProgramWithTests(char* program)
{
    MakeProgramFolder();
    // Points the program at the folder just made, where its INI file is.
    theApp.SetModulePath((FolderPath() / "program" / "Taliso").c_str());
    auto startScript = std::make_unique<ScriptedUi>();
    ScriptStart(*startScript);
    // Starts at failure, so a program that never starts up reports 1 even though no test ran.
    std::atomic<int> result = 1;
    std::thread driver([&] {
        if (AwaitStart(startScript))
            result = RUN_ALL_TESTS();
        else
            std::fprintf(stderr, "The program did not start up on the display\n");
        EndProgram();
    });
    char* arguments[] = {program, nullptr};
    const int programResult = AfxWinMain(1, arguments);
    driver.join();
    std::error_code ignored;
    // A failure to remove the folder is ignored, so it never changes the result.
    fs::remove_all(FolderPath(), ignored);
    // A nonzero exit of the program wins; otherwise the result of the tests decides.
    return programResult == 0 ? result.load() : programResult;
}

} // namespace

// The top-level widget of the main window, or null while there is no main window or no widget for
// its handle.
QWidget* MainWidget()
{
    CWnd* mainWnd = theApp.m_pMainWnd;
    QWidget* widget = mainWnd != nullptr ? AfxWidgetFromHandle(mainWnd->GetSafeHwnd()) : nullptr;
    return widget != nullptr ? widget->window() : nullptr;
}

DesktopUser::WindowId MainWindowId()
{
    QWidget* widget = MainWidget();
    return widget != nullptr ? widget->internalWinId() : 0;
}

std::string MainTitle()
{
    QWidget* widget = MainWidget();
    return widget != nullptr ? widget->windowTitle().toStdString() : std::string();
}

// The documents of the ZOK template come before those of the KVR template. A template that does
// not exist yet is skipped.
std::vector<CDocument*> Documents()
{
    std::vector<CDocument*> documents;
    for (CDocTemplate* docTemplate : {theApp.GetZOKTemplate(), theApp.GetKVRTemplate()}) {
        if (docTemplate == nullptr)
            continue;
        for (POSITION at = docTemplate->GetFirstDocPosition(); at != nullptr;)
            documents.push_back(docTemplate->GetNextDoc(at));
    }
    return documents;
}

CDocument* ActiveDocument()
{
    // The cast gives null when the main window is missing or is not an MDI frame, and then there
    // is no active document.
    auto* frame = dynamic_cast<CMDIFrameWnd*>(theApp.m_pMainWnd);
    CMDIChildWnd* child = frame != nullptr ? frame->MDIGetActive() : nullptr;
    return child != nullptr ? child->GetActiveDocument() : nullptr;
}

std::string CheckedInOpenMenu()
{
    // Gives the text of the first checked action in the open popup menu, or an empty string when
    // no popup is open or nothing in it is checked.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr)
        return {};
    for (QAction* action : menu->actions())
        if (action->isChecked())
            return action->text().toStdString();
    return {};
}

// Does nothing while there is no main window.
void PostCommand(unsigned command)
{
    if (theApp.m_pMainWnd != nullptr)
        theApp.m_pMainWnd->PostMessage(WM_COMMAND, command, 0);
}

// A popup takes precedence, so a menu opened inside a modal dialog is the one reported.
DesktopUser::WindowId ModalWindowId()
{
    QWidget* window = QApplication::activePopupWidget();
    if (window == nullptr)
        window = QApplication::activeModalWidget();
    return window != nullptr ? window->internalWinId() : 0;
}

// Closes one window per round, at most ten rounds, each in its own OnGui call. Between calls the
// closed window's loop can end, so the next call is served further down. It stops early when
// nothing is left open or the program does not answer.
void CloseLeftOvers()
{
    for (int round = 0; round < 10; ++round) {
        const bool closedSome = OnGui([] {
                                    std::vector<QWidget*> open;
                                    for (QWidget* window : QApplication::topLevelWidgets())
                                        if (window->isVisible() && window != MainWidget())
                                            open.push_back(window);
                                    // The innermost first: its loop ends before the ones under it.
                                    if (QWidget* popup = QApplication::activePopupWidget())
                                        open.insert(open.begin(), popup);
                                    else if (QWidget* modal = QApplication::activeModalWidget())
                                        open.insert(open.begin(), modal);
                                    if (open.empty())
                                        return false;
                                    // Rejecting a dialog ends its exec loop the way Escape does;
                                    // any other window is closed.
                                    if (auto* dialog = qobject_cast<QDialog*>(open.front()))
                                        dialog->reject();
                                    else
                                        open.front()->close();
                                    return true;
                                }).value_or(false);
        if (!closedSome)
            return;
    }
}

bool ProgramShows(DesktopUser::WindowId window)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [window](QWidget* shown) { return shown->isVisible() && shown->internalWinId() == window; });
}

std::vector<ReachedKey> ReachedKeys() { return Witness().Keys(); }

void ForgetReachedKeys() { Witness().Forget(); }

const fs::path& ProgramFolder() { return FolderPath(); }

void ManagedTest::SetUp()
{
    // An ASSERT in SetUp ends the test before its body runs.
    ASSERT_TRUE(user.Ready()) << "no XTEST on the display";
    main = OnGui(MainWindowId).value_or(0);
    ASSERT_NE(main, 0u);
    CloseLeftOvers();
    // The click brings the main window to the front and gives it the keyboard, whatever the
    // previous test left active.
    ClickNearBottomRight(main);
    ASSERT_TRUE(OnTopAndActive(main)) << "the main window before the test: top " << Describe(user.Top()) << ", active "
                                      << Describe(user.Active());
    // Cleared last, so the keys counted in a test are only its own.
    ForgetReachedKeys();
}

void ManagedTest::TearDown()
{
    user.CloseOtherWindow();
    CloseLeftOvers();
    // Only the start-up document stays, for the next test.
    OnGui([] {
        const std::vector<CDocument*> documents = Documents();
        // Starts at 1: the first document in Documents' order is the start-up one and is kept.
        for (std::size_t i = 1; i < documents.size(); ++i)
            documents[i]->OnCloseDocument();
    });
}

bool ManagedTest::OnTopAndActive(DesktopUser::WindowId window, std::chrono::milliseconds limit)
{
    return DesktopUser::WaitUntil([&] { return user.Active() == window && user.Top() == window; }, limit);
}

bool ManagedTest::FramedAndSettled(DesktopUser::WindowId window, std::chrono::milliseconds limit)
{
    // The end is taken before the first wait, so framing and settling together stay within one
    // limit.
    const auto end = std::chrono::steady_clock::now() + limit;
    if (!DesktopUser::WaitUntil([&] { return user.Framed(window); }, limit))
        return false;
    // Settled: the place holds across a round through the manager and the program.
    auto was = user.ScreenPoint(window, 0, 0);
    return DesktopUser::WaitUntil(
        [&] {
            Settle();
            const auto now = user.ScreenPoint(window, 0, 0);
            const bool held = now.has_value() && now == was;
            // Each round compares with the reading before it, so a window counts as settled only
            // when two readings with a settle between them match.
            was = now;
            return held;
        },
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()));
}

bool ManagedTest::ProgramHasKeyboard(DesktopUser::WindowId window, std::chrono::milliseconds limit)
{
    const auto hasIt = [window] {
        QWidget* active = QApplication::activeWindow();
        QWidget* focus = QApplication::focusWidget();
        return active != nullptr && active->internalWinId() == window && focus != nullptr && focus->window() == active;
    };
    // True only when both the X server and Qt's own account give the keyboard to this window.
    const auto holds = [&] { return user.HasInputFocus(window) && OnGui(hasIt).value_or(false); };
    // A focus change on its way (a window of the program's or the manager's coming or
    // going) would take the next key elsewhere: the keyboard stays through a settle.
    return DesktopUser::WaitUntil(
        [&] {
            if (!holds())
                return false;
            Settle();
            return holds();
        },
        limit);
}

// The manager is asked twice: the program's event processing can send new requests to it, and the
// second round lets the manager deal with those too.
void ManagedTest::Settle()
{
    user.ManagerCaughtUp();
    OnGui([] { QCoreApplication::processEvents(); });
    user.ManagerCaughtUp();
}

bool ManagedTest::KeyReaches(DesktopUser::WindowId window)
{
    ForgetReachedKeys();
    // Left Shift is pressed because it changes nothing in any window. The keys are cleared first,
    // so only this press can match.
    user.Type(XK_Shift_L);
    return DesktopUser::WaitUntil(
        [&] {
            const std::vector<ReachedKey> keys = ReachedKeys();
            return std::any_of(keys.begin(), keys.end(),
                               [&](const ReachedKey& key) { return key.window == window && key.qtKey == Qt::Key_Shift; });
        },
        kAnswerLimit);
}

DesktopUser::WindowId ManagedTest::NewTopWindow(const std::vector<DesktopUser::WindowId>& before,
                                                std::chrono::milliseconds limit)
{
    // Stays 0 when the wait runs out. A top of 0, or any window already in before, does not count.
    DesktopUser::WindowId found = 0;
    DesktopUser::WaitUntil(
        [&] {
            const DesktopUser::WindowId top = user.Top();
            if (top == 0 || std::find(before.begin(), before.end(), top) != before.end())
                return false;
            found = top;
            return true;
        },
        limit);
    return found;
}

void ManagedTest::ClickNearBottomRight(DesktopUser::WindowId window)
{
    // The failure is recorded, but the click is still tried.
    if (!FramedAndSettled(window))
        ADD_FAILURE() << Describe(window) << " was not framed and settled before the click";
    const auto [width, height] = user.Size(window);
    // For an 800 by 600 window the point is (740, 594), inside the window. When the window has no
    // screen point, no click is made.
    if (const auto point = user.ScreenPoint(window, width - 60, height - 6))
        user.Click(point->first, point->second);
}

void ManagedTest::ClickTitleBar(DesktopUser::WindowId window)
{
    constexpr int kAboveTheClientArea = 8;
    if (!FramedAndSettled(window))
        ADD_FAILURE() << Describe(window) << " was not framed and settled before the click on its title bar";
    // The negative y lies above the client area, in the frame the manager draws, halfway along its
    // width.
    if (const auto point = user.ScreenPoint(window, user.Size(window).first / 2, -kAboveTheClientArea))
        user.Click(point->first, point->second);
}

// The window counts as gone once it has left the X stacking order, within 20 seconds.
bool ManagedTest::Gone(DesktopUser::WindowId window)
{
    return DesktopUser::WaitUntil(
        [&] {
            const auto order = user.Stacking();
            return std::find(order.begin(), order.end(), window) == order.end();
        },
        20s);
}

bool ManagedTest::AnswerFileDialog(const fs::path& path)
{
    // Asks for the popup first, then the modal window, on the GUI thread.
    const DesktopUser::WindowId dialog = OnGui(ModalWindowId).value_or(0);
    if (dialog == 0) {
        ADD_FAILURE() << "no file dialog to answer";
        return false;
    }
    // The name goes into the name box as a paste would: typed key by key on a loaded
    // machine, it races the box's completion list, which is not what these tests are about.
    const auto entered = [&path, dialog] {
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // The name is set only when the focused box belongs to this dialog. Reading the text back
        // confirms the box took it.
        if (box == nullptr || box->window()->internalWinId() != dialog) return false;
        box->setText(QString::fromStdString(path.string()));
        return box->text().toStdString() == path.string();
    };
    if (!DesktopUser::WaitUntil([&] { return OnGui(entered).value_or(false); }, kAnswerLimit)) {
        ADD_FAILURE() << "the name box of " << Describe(dialog) << " did not take " << path;
        return false;
    }
    fileDialogSteps = "name set to " + path.string() + " in " + Describe(dialog);
    // A program that does not answer counts as still showing the dialog, so silence never passes
    // for success.
    const auto shown = [dialog] { return OnGui([dialog] { return ProgramShows(dialog); }).value_or(true); };
    const auto takesTheName = [&path, dialog] {
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QWidget* window = box != nullptr ? box->window() : nullptr;
        // The Return is held back until the box still shows the path and some default button of
        // the dialog is enabled.
        if (window == nullptr || window->internalWinId() != dialog || box->text().toStdString() != path.string())
            return false;
        const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
        return std::any_of(buttons.begin(), buttons.end(),
                           [](const QPushButton* button) { return button->isDefault() && button->isEnabled(); });
    };
    const auto listShown = [] { return OnGui([] { return QApplication::activePopupWidget() != nullptr; }).value_or(false); };
    // The name box may offer to complete the name, in a list that comes when the folder
    // has been read: Return then goes to the list, which is closed first.
    constexpr int kAttempts = 3;
    // In each attempt the Return either closes the dialog, which ends the call with success, or
    // opens the completion list, which the next attempt closes with Escape.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (listShown()) {
            fileDialogSteps += ", Escape to the completion list";
            user.Type(XK_Escape);
            if (!DesktopUser::WaitUntil([&] { return !listShown(); }, kAnswerLimit)) {
                ADD_FAILURE() << "Escape did not close the name box's completion list";
                return false;
            }
            if (!shown()) {
                ADD_FAILURE() << "the Escape meant for the completion list closed " << Describe(dialog);
                return false;
            }
        }
        // Return presses the default button: only once the program has dealt with the name
        // (the dialog reads it against its folder) and the button takes it.
        Settle();
        if (!DesktopUser::WaitUntil([&] { return OnGui(takesTheName).value_or(false); }, kAnswerLimit)) {
            ADD_FAILURE() << "the default button of " << Describe(dialog) << " did not take " << path;
            return false;
        }
        ForgetReachedKeys();
        fileDialogSteps += std::string(", Return (") + (user.HasInputFocus(dialog) ? "" : "not ") + "to the dialog's window)";
        user.Type(XK_Return);
        // The wait ends on either outcome. Checking shown again tells the closed dialog apart from
        // the list.
        if (DesktopUser::WaitUntil([&] { return !shown() || listShown(); }, kAnswerLimit) && !shown()) {
            fileDialogSteps += ", dialog gone (" + DescribeReachedKeys() + ")";
            return true;
        }
        fileDialogSteps += ", completion list shown";
    }
    ADD_FAILURE() << "Return did not close " << Describe(dialog) << "; " << DescribeReachedKeys();
    return false;
}

std::string ManagedTest::Describe(DesktopUser::WindowId window)
{
    // Window 0 is described as none; any other window as its quoted title followed by its id in
    // hexadecimal.
    if (window == 0)
        return "none";
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", window);
    return "\"" + user.Title(window) + "\" (" + id + ")";
}

std::string ManagedTest::DescribeShownWindows()
{
    return OnGui([] {
               std::string text;
               for (QWidget* window : QApplication::topLevelWidgets())
                   if (window->isVisible())
                       text += (text.empty() ? "\"" : ", \"") + window->windowTitle().toStdString() + "\"" +
                               (window == QApplication::activeModalWidget() ? " (modal)" : "");
               // Gives "?" when the program did not answer in time.
               return text.empty() ? std::string("no window") : text;
           })
        .value_or("?");
}

std::string ManagedTest::DescribeReachedKeys()
{
    // Keeps each distinct pair of window and key once, in first-seen order. Two Shift presses that
    // reached the main window are listed once.
    std::vector<std::pair<DesktopUser::WindowId, int>> seen;
    for (const ReachedKey& key : ReachedKeys())
        if (std::find(seen.begin(), seen.end(), std::make_pair(key.window, key.qtKey)) == seen.end())
            seen.emplace_back(key.window, key.qtKey);
    if (seen.empty())
        return "no key reached the program";
    std::string text = "keys reached";
    for (const auto& [window, qtKey] : seen) {
        char key[16];
        std::snprintf(key, sizeof key, "0x%x", qtKey);
        text += std::string(" ") + key + " in " + Describe(window);
    }
    return text;
}

} // namespace managed

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing needs neither the display nor the program, so it runs right here.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // In the parent this starts a 1366 by 768 display and runs this program again on it, with the
    // same test filter. The parent's exit is 0 only when that run succeeds.
    if (!ManagedDisplay::ManagedDisplayChild()) {
        const ManagedDisplay display(1366, 768);
        if (!display.Running()) {
            std::fprintf(stderr, "%s\n", display.Error().c_str());
            return 1;
        }
        return display.RunOnDisplay(GTEST_FLAG_GET(filter), managed::kDisplayRunLimit) ? 0 : 1;
    }
    // In the child the program runs on the main thread, with the program's path as its only
    // argument.
    return managed::RunProgramWithTests(argv[0]);
}

#pragma once
// The real program on the managed display, as its user meets it. The program runs on the
// process's main (GUI) thread, started once for the whole group; the tests run on a
// driver thread, type and click as a user at the display does (DesktopUser) and ask the
// program what it shows through calls queued to its GUI thread. Such a call is served by
// whatever event loop runs there, the loop of an open modal window included.
#include "framework/core/CString.h"
#include "support/DesktopUser.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

class CDocument;
class CWnd;
class QWidget;

namespace managed {

using namespace std::chrono_literals;

// Generous: the sanitizer build on a loaded two-core machine is slow.
constexpr auto kAnswerLimit = 30s;
// How long the window manager may take to do what a step asks of it.
constexpr auto kManagerLimit = 20s;

// Runs work on the GUI thread and returns its result; nullopt (and a failure) when the
// program did not get to it in time.
template <class Work>
auto OnGui(Work work, std::chrono::milliseconds limit = kAnswerLimit)
{
    using Result = std::invoke_result_t<Work>;
    if constexpr (std::is_void_v<Result>) {
        return OnGui(
                   [work]() mutable {
                       work();
                       return true;
                   },
                   limit)
            .value_or(false);
    } else {
        struct Answer {
            std::mutex mutex;
            std::condition_variable given;
            std::optional<Result> value;
        };
        auto answer = std::make_shared<Answer>();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [answer, work]() mutable {
                Result value = work();
                std::lock_guard lock(answer->mutex);
                answer->value.emplace(std::move(value));
                answer->given.notify_all();
            },
            Qt::QueuedConnection);
        std::unique_lock lock(answer->mutex);
        if (!answer->given.wait_for(lock, limit, [&] { return answer->value.has_value(); }))
            ADD_FAILURE() << "the program did not answer within " << limit.count() << " ms";
        return answer->value;
    }
}

// --- what the program shows (each to be called on the GUI thread) ---

QWidget* MainWidget();
DesktopUser::WindowId MainWindowId();
std::string MainTitle();
// The documents, in the order they were opened.
std::vector<CDocument*> Documents();
CDocument* ActiveDocument();
// The Window menu's checked entry as the open menu shows it; empty when none is open.
std::string CheckedInOpenMenu();
// Posts a menu command to the main window, as a click on its menu item does.
void PostCommand(unsigned command);
// The X window of the active modal window or popup; 0 for none.
DesktopUser::WindowId ModalWindowId();
// Closes what a failed step left open (modal windows, popups, previews).
void CloseLeftOvers();
// Whether the program shows a window with this X window.
bool ProgramShows(DesktopUser::WindowId window);

// --- the program process ---

// The key presses that reached the program, by the X window of their top-level widget.
struct ReachedKey {
    DesktopUser::WindowId window = 0;
    int qtKey = 0;
};
std::vector<ReachedKey> ReachedKeys();
void ForgetReachedKeys();

// The program's folder (its INI, where documents are kept).
const std::filesystem::path& ProgramFolder();

// A fixture for the tests: the user, the start-up document active in the main window and
// nothing else open, and what a failing test leaves open closed again afterwards.
class ManagedTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:

    // Waits until the manager names the window active and it is the highest.
    bool OnTopAndActive(DesktopUser::WindowId window, std::chrono::milliseconds limit = kManagerLimit);
    // Waits until the manager has framed the window and it stays where the frame put it
    // (a window moves when its frame arrives): a point read from it then is where a click lands.
    bool FramedAndSettled(DesktopUser::WindowId window, std::chrono::milliseconds limit = kManagerLimit);
    // Waits until the window has the keyboard as the X server and the program's own
    // account tell: the server sends keys to it, and it is the program's active window
    // and holds the focus widget, so the next key is its.
    bool ProgramHasKeyboard(DesktopUser::WindowId window, std::chrono::milliseconds limit = kAnswerLimit);
    // Both the manager and the program have dealt with everything that came before.
    void Settle();
    // A key typed now reaches the window (checked with a key that changes nothing).
    bool KeyReaches(DesktopUser::WindowId window);
    // The window the program shows next above the ones given; 0 when none came in time.
    DesktopUser::WindowId NewTopWindow(const std::vector<DesktopUser::WindowId>& before,
                                       std::chrono::milliseconds limit = 20s);
    // Clicks at a point of the window near its bottom right corner, once it is settled.
    void ClickNearBottomRight(DesktopUser::WindowId window);
    // Clicks the middle of the window's title bar, which the manager draws, once it is settled.
    void ClickTitleBar(DesktopUser::WindowId window);
    bool Gone(DesktopUser::WindowId window);
    // Puts the path into the name box of the file dialog that has the keyboard, over its
    // proposal, and accepts it with Return; false (and a failure naming the step) when the
    // box did not take it or the dialog did not close.
    bool AnswerFileDialog(const std::filesystem::path& path);
    std::string Describe(DesktopUser::WindowId window);
    // The keys that reached the program since ForgetReachedKeys, with their windows.
    std::string DescribeReachedKeys();

    // The windows the program shows, by title, the modal one marked.
    std::string DescribeShownWindows();

    DesktopUser user;
    DesktopUser::WindowId main = 0;
    // What the last answer to a file dialog did, step by step, for the failure of a later step.
    std::string fileDialogSteps;
};

} // namespace managed

// Windows that come from other blocking windows, under the window manager: the file
// dialog of the configuration preview's Save Copy, and the status window a print job
// shows while its pages go out.
#include "tests/acceptance/managed/ManagedProgram.h"

#include "app/CCommonView.h"
#include "framework/ui/CPrintingDialog.h"
#include "framework/ui/CWnd.h"
#include "framework/ui/WindowHandle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace fs = std::filesystem;

namespace managed {
namespace {

class WindowsFromWindows : public ManagedTest {
protected:
    DesktopUser::WindowId OpenedBy(const std::function<void()>& userAction)
    {
        const auto before = user.Stacking();
        userAction();
        const DesktopUser::WindowId window = NewTopWindow(before);
        return window != 0 && OnTopAndActive(window) ? window : 0;
    }
};

// Where the button of that text is in the window: the screen point is then asked of the
// X server, which knows where the frame has put the window, not of the program's account.
std::optional<std::pair<int, int>> ButtonInWindow(DesktopUser::WindowId windowId, const QString& text)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->internalWinId() != windowId)
            continue;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->text() == text && button->isVisible()) {
                const QPoint centre = button->mapTo(window, button->rect().center());
                return std::make_pair(centre.x(), centre.y());
            }
    }
    return std::nullopt;
}

TEST_F(WindowsFromWindows, SaveCopyCancelledLeavesTheConfigurationPreviewOnTop)
{
    const DesktopUser::WindowId preview = OpenedBy([] { OnGui([] { PostCommand(ID_PRINT_CONFIG_PREVIEW); }); });
    ASSERT_NE(preview, 0u) << "no configuration preview";
    ASSERT_TRUE(FramedAndSettled(preview)) << Describe(preview) << " framed and settled before its button is clicked";
    const auto inWindow = OnGui([preview] { return ButtonInWindow(preview, "&Save Copy..."); }).value_or(std::nullopt);
    ASSERT_TRUE(inWindow.has_value()) << "the preview has no Save Copy button";
    const auto button = user.ScreenPoint(preview, inWindow->first, inWindow->second);
    ASSERT_TRUE(button.has_value()) << "the preview is gone";
    const DesktopUser::WindowId dialog = OpenedBy([&] { user.Click(button->first, button->second); });
    ASSERT_NE(dialog, 0u) << "Save Copy asked for no file";
    EXPECT_EQ(user.TransientFor(dialog), preview) << "the file dialog is stacked over the preview";
    user.Type(XK_Escape);
    ASSERT_TRUE(Gone(dialog));
    ASSERT_TRUE(OnTopAndActive(preview)) << "the preview is back on top with the keyboard; top " << Describe(user.Top())
                                         << ", active " << Describe(user.Active());
    user.Type(XK_Escape);
    EXPECT_TRUE(Gone(preview)) << "Escape closes the preview";
    EXPECT_TRUE(OnTopAndActive(main));
}

// Holds the page loop of a print job while its status window is up, until released: the
// user has time to click elsewhere. Lives on the GUI thread.
class PrintingStatusHold final : public QObject {
public:
    std::atomic<DesktopUser::WindowId> held = 0;
    std::atomic<bool> released = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget != nullptr && widget->isWindow() && held == 0 &&
            IsPrintingStatus(*widget)) {
            // Run from the page loop's own event processing, after the window is shown.
            QMetaObject::invokeMethod(
                qApp, [this, window = QPointer<QWidget>(widget)] { Hold(window); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static bool IsPrintingStatus(QWidget& widget)
    {
        CWnd* wnd = CWnd::FromHandlePermanent(AfxHandleFromWidget(&widget));
        return wnd != nullptr && wnd->IsKindOf(RUNTIME_CLASS(CPrintingDialog));
    }

    void Hold(const QPointer<QWidget>& window)
    {
        if (!window)
            return;
        held = window->internalWinId();
        const auto end = std::chrono::steady_clock::now() + kAnswerLimit;
        while (!released && std::chrono::steady_clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

// The hold for one test, released and removed however the test ends.
class HeldPrinting {
public:
    HeldPrinting()
        : m_hold(OnGui([] {
                     auto* made = new PrintingStatusHold;
                     qApp->installEventFilter(made);
                     return made;
                 }).value_or(nullptr))
    {
    }
    ~HeldPrinting()
    {
        if (m_hold == nullptr)
            return;
        m_hold->released = true;
        OnGui([hold = m_hold] { delete hold; });
    }
    HeldPrinting(const HeldPrinting&) = delete;
    HeldPrinting& operator=(const HeldPrinting&) = delete;

    PrintingStatusHold* operator->() const { return m_hold; }
    explicit operator bool() const { return m_hold != nullptr; }

private:
    PrintingStatusHold* m_hold;
};

TEST_F(WindowsFromWindows, ThePrintingStatusWindowStaysOverTheMainWindow)
{
    const HeldPrinting hold;
    ASSERT_TRUE(hold);
    const fs::path pdf = fs::path(std::getenv("HOME")) / "Taliso.pdf";
    const DesktopUser::WindowId printDialog = OpenedBy([&] { user.Type(XK_p, {XK_Control_L}); });
    ASSERT_NE(printDialog, 0u) << "Ctrl+P opened nothing";
    // The print dialog offers the PDF file it proposes.
    ASSERT_TRUE(ProgramHasKeyboard(printDialog)) << "the program did not give the keyboard to " << Describe(printDialog);
    user.Type(XK_Return);
    ASSERT_TRUE(DesktopUser::WaitUntil([&] { return hold->held != 0; }, 30s)) << "no printing status window";
    const DesktopUser::WindowId status = hold->held;
    EXPECT_TRUE(DesktopUser::WaitUntil([&] { return user.Top() == status; }, kManagerLimit))
        << "the status window is on top; top " << Describe(user.Top());
    ClickNearBottomRight(main);
    Settle();
    EXPECT_EQ(user.Top(), status) << "a click on the main window buried the status window under " << Describe(user.Top());
    hold->released = true;
    EXPECT_TRUE(Gone(status)) << "the status window goes when the job is done";
    EXPECT_TRUE(OnTopAndActive(main)) << "back on top: " << Describe(user.Top()) << ", active " << Describe(user.Active());
    EXPECT_TRUE(KeyReaches(main)) << "the next key reaches the main window";
    EXPECT_TRUE(fs::exists(pdf)) << pdf;
}

} // namespace
} // namespace managed

// Windows over widgets: message order, descendants, timers, creation and destruction,
// input translation and the window's own scroll bars.
#include "framework/ui/CWnd.h"
#include "framework/ui/ScriptedUi.h"
#include "framework/ui/WindowHandle.h"
#include "framework/ui/WindowManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A private message id just above WM_USER. LoggingWnd maps it to OnPing, which logs the wParam and
// returns it doubled, so a test can tell from the result that a send reached the handler.
constexpr UINT WM_TEST_PING = WM_USER + 1;

// Pumps the Qt event loop in slices of up to 20 ms until done() holds or limitMs has passed. It
// returns silently on timeout, so callers check their condition again afterwards.
void PumpUntil(const std::function<bool()>& done, int limitMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    // done() is tested before each slice, so a condition that already holds returns without
    // pumping at all.
    while (!done() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Logs what it receives as "<name>:<what>".
class LoggingWnd : public CWnd {
public:
    // The log is held by reference and must outlive the window. Each entry is prefixed with the
    // name, so a test with several windows can tell which one received each message.
    LoggingWnd(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}

    // A nonzero value replaces the base OnCreate result. The create-failure test sets -1 here to
    // make creation fail.
    int createResult = 0;

protected:
    int OnCreate(LPCREATESTRUCT cs) override
    {
        m_log.push_back(m_name + ":create");
        // The entry is logged before the decision, so a refused creation still leaves "create" in
        // the log, ahead of the destroy entries.
        return createResult != 0 ? createResult : CWnd::OnCreate(cs);
    }
    void OnDestroy() override
    {
        m_log.push_back(m_name + ":destroy");
        CWnd::OnDestroy();
    }
    void OnNcDestroy() override
    {
        m_log.push_back(m_name + ":ncdestroy");
        CWnd::OnNcDestroy();
    }
    // Logs the new client size. The size test expects "size 200x150" for the 200 by 150 rectangle
    // that CreateTopLevel passes.
    void OnSize(UINT, int cx, int cy) override { m_log.push_back(m_name + ":size " + std::to_string(cx) + "x" + std::to_string(cy)); }
    void OnTimer(UINT_PTR id) override { m_log.push_back(m_name + ":timer " + std::to_string(id)); }
    void OnLButtonDown(UINT flags, CPoint p) override { LogMouse("down", flags, p); }
    void OnLButtonUp(UINT flags, CPoint p) override { LogMouse("up", flags, p); }
    void OnLButtonDblClk(UINT flags, CPoint p) override { LogMouse("dblclk", flags, p); }
    void OnKeyDown(UINT ch, UINT, UINT) override { m_log.push_back(m_name + ":keydown " + std::to_string(ch)); }
    void OnChar(UINT ch, UINT, UINT) override { m_log.push_back(m_name + ":char " + std::to_string(ch)); }
    void OnVScroll(UINT code, UINT pos, CScrollBar*) override
    {
        m_log.push_back(m_name + ":vscroll " + std::to_string(code) + " " + std::to_string(pos));
    }
    // Reached through the message map, not as a virtual. The doubled return gives SendMessage a
    // result to check: ping 3 returns 6.
    afx_msg LRESULT OnPing(WPARAM wParam, LPARAM)
    {
        m_log.push_back(m_name + ":ping " + std::to_string(wParam));
        return LRESULT(wParam) * 2;
    }
    DECLARE_MESSAGE_MAP()

private:
    // Produces "name:what flags x,y", with the MK_ bits as one decimal number. A left press with
    // Ctrl logs 9, which is MK_LBUTTON 1 plus MK_CONTROL 8.
    void LogMouse(const char* what, UINT flags, CPoint p)
    {
        m_log.push_back(m_name + ":" + what + " " + std::to_string(flags) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    }

    std::vector<std::string>& m_log;
    std::string m_name;
};

// Only the private ping needs an entry here, because the other handlers are virtual overrides.
BEGIN_MESSAGE_MAP(LoggingWnd, CWnd)
    ON_MESSAGE(WM_TEST_PING, OnPing)
END_MESSAGE_MAP()

// Deletes itself when its window is gone, like frames and views.
class SelfDeletingWnd : public LoggingWnd {
public:
    using LoggingWnd::LoggingWnd;

protected:
    // The object frees itself after its last message, so it must be made with new and must not be
    // touched once DestroyWindow returns.
    void PostNcDestroy() override { delete this; }
};

// A control that handles what it raised at its parent: owner-draw messages and its own
// notifications.
class ReflectingControl : public CWnd {
public:
    explicit ReflectingControl(std::vector<std::string>& log) : m_log(log) {}

protected:
    // Owner-draw messages sent to the parent arrive here. Returning TRUE claims them, and *pResult
    // becomes the value the parent's SendMessage returns.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        switch (message) {
        case WM_DRAWITEM:
            // The test draws item 3 and expects "control:draw 3".
            m_log.push_back("control:draw " + std::to_string(reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->itemID));
            return TRUE;
        case WM_MEASUREITEM:
            // The answer goes into the record itself, not the result; the test reads 16 back from
            // the struct.
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 16;
            return TRUE;
        // A -1 result means the first item sorts before the second, and it comes back as the
        // parent's SendMessage result.
        case WM_COMPAREITEM:
            *pResult = -1;
            return TRUE;
        case WM_DELETEITEM:
            // itemData is the application's value for the removed item; the test uses 77.
            m_log.push_back("control:delete " + std::to_string(reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->itemData));
            return TRUE;
        default:
            return CWnd::OnChildNotify(message, wParam, lParam, pResult);
        }
    }
    // Plain reflection consumes EN_CHANGE, so the parent's ON_EN_CHANGE handler never runs and the
    // log shows no "parent:change".
    afx_msg void OnChange() { m_log.push_back("control:change"); }
    // Under ON_CONTROL_REFLECT_EX, returning FALSE passes the notification on, so "parent:select"
    // follows "control:select".
    afx_msg BOOL OnSelect()
    {
        m_log.push_back("control:select");
        return FALSE; // the parent hears it too
    }
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::string>& m_log;
};

BEGIN_MESSAGE_MAP(ReflectingControl, CWnd)
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
    ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, OnSelect)
END_MESSAGE_MAP()

class NotifiedParent : public CWnd {
public:
    // Its map entries key on control id 50, the id the tests give the ReflectingControl.
    explicit NotifiedParent(std::vector<std::string>& log) : m_log(log) {}

protected:
    afx_msg void OnChange() { m_log.push_back("parent:change"); }
    afx_msg void OnSelect() { m_log.push_back("parent:select"); }
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::string>& m_log;
};

BEGIN_MESSAGE_MAP(NotifiedParent, CWnd)
    ON_EN_CHANGE(50, OnChange)
    ON_CBN_SELCHANGE(50, OnSelect)
END_MESSAGE_MAP()

class CWndTest : public ::testing::Test {
protected:
    // Every window needs a Qt GUI application, and the ASSERT in SetUp stops the test before any
    // window is made if none can be had.
    void SetUp() override { ASSERT_TRUE(AfxEnsureGuiApplication()); }

    // Makes a parentless overlapped window with the rectangle (10,10)-(210,160), 200 by 150. A
    // null class name uses the default class; the mouse test passes a registered class to vary
    // CS_DBLCLKS.
    bool CreateTopLevel(CWnd& wnd, LPCTSTR className = nullptr)
    {
        return wnd.CreateEx(0, className, "test", WS_OVERLAPPEDWINDOW, CRect(10, 10, 210, 160), nullptr, 0) != FALSE;
    }

    // Windows declared in a test body are destroyed before this fixture member, so their destroy
    // entries can still be logged.
    std::vector<std::string> log;
};

// A send runs its handler before SendMessage returns, so only "ping 3" is logged at first. Posted
// pings wait for the loop and then run in posting order, giving 3, 1, 2.
TEST_F(CWndTest, SentMessagesRunAtOncePostedOnesFromTheEventLoopInOrder)
{
    LoggingWnd wnd(log, "w");
    ASSERT_TRUE(CreateTopLevel(wnd));
    // Clearing drops the create and size entries that creation logged.
    log.clear();

    EXPECT_TRUE(wnd.PostMessage(WM_TEST_PING, 1));
    EXPECT_TRUE(wnd.PostMessage(WM_TEST_PING, 2));
    EXPECT_EQ(wnd.SendMessage(WM_TEST_PING, 3), 6);
    EXPECT_EQ(log, std::vector<std::string>{"w:ping 3"});

    PumpUntil([&] { return log.size() == 3; });
    EXPECT_EQ(log, (std::vector<std::string>{"w:ping 3", "w:ping 1", "w:ping 2"}));
}

// The ping queued before DestroyWindow must never be delivered. The stale handle then fails
// IsWindow, a post to it fails and a send to it returns 0.
TEST_F(CWndTest, MessagesPostedToADestroyedWindowAreDropped)
{
    LoggingWnd wnd(log, "w");
    ASSERT_TRUE(CreateTopLevel(wnd));
    HWND hWnd = wnd.m_hWnd;
    wnd.PostMessage(WM_TEST_PING, 1);
    wnd.DestroyWindow();
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_FALSE(::PostMessage(hWnd, WM_TEST_PING, 2, 0));
    EXPECT_EQ(::SendMessage(hWnd, WM_TEST_PING, 2, 0), 0);
    // Two passes of the loop give any deferred delivery a chance to show up in the cleared log.
    log.clear();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.empty());
}

// Descendants are visited depth-first: child, then grandchild, then the next sibling. With
// recursion off only direct children are reached, so the grandchild drops out.
TEST_F(CWndTest, SendMessageToDescendantsReachesEveryDepthParentsFirst)
{
    LoggingWnd top(log, "top");
    ASSERT_TRUE(CreateTopLevel(top));
    LoggingWnd child(log, "child");
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 50, 50), &top, 10));
    LoggingWnd grandchild(log, "grandchild");
    ASSERT_TRUE(grandchild.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 20, 20), &child, 11));
    LoggingWnd second(log, "second");
    ASSERT_TRUE(second.Create(nullptr, nullptr, WS_VISIBLE, CRect(60, 0, 90, 50), &top, 12));
    // A window without an object of its own answers through a temporary one.
    CWnd bare;
    // After Detach the handle lives on with no permanent object. FromHandlePermanent then finds
    // nothing, while FromHandle supplies a temporary one.
    ASSERT_TRUE(bare.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 5, 5), &child, 13));
    HWND bareHandle = bare.Detach();

    log.clear();
    top.SendMessageToDescendants(WM_TEST_PING, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"child:ping 7", "grandchild:ping 7", "second:ping 7"}));

    log.clear();
    top.SendMessageToDescendants(WM_TEST_PING, 8, 0, FALSE);
    EXPECT_EQ(log, (std::vector<std::string>{"child:ping 8", "second:ping 8"}));

    EXPECT_EQ(CWnd::FromHandlePermanent(bareHandle), nullptr);
    EXPECT_NE(CWnd::FromHandle(bareHandle), nullptr);
    // GetDescendantWindow searches every depth, but GetDlgItem looks only at direct children, so
    // id 13 is found from child and not from top.
    EXPECT_EQ(top.GetDescendantWindow(13)->m_hWnd, bareHandle);
    EXPECT_EQ(top.GetDlgItem(13), nullptr) << "a grandchild is no direct child";
    EXPECT_EQ(child.GetDlgItem(13)->GetDlgCtrlID(), 13);
    EXPECT_EQ(grandchild.GetParent(), &child);
    EXPECT_EQ(grandchild.GetTopLevelParent(), &top);
    EXPECT_TRUE(top.IsChild(&grandchild));
}

TEST_F(CWndTest, TimerSendsWmTimerWithItsIdUntilKilled)
{
    LoggingWnd wnd(log, "w");
    ASSERT_TRUE(CreateTopLevel(wnd));
    log.clear();
    // For a window timer SetTimer returns the id it was given, and WM_TIMER carries that id.
    EXPECT_EQ(wnd.SetTimer(7, 20), 7u);
    PumpUntil([&] { return !log.empty(); });
    ASSERT_FALSE(log.empty()) << "no WM_TIMER within the bound";
    EXPECT_EQ(log.front(), "w:timer 7");

    EXPECT_TRUE(wnd.KillTimer(7));
    // The second KillTimer fails because the timer no longer exists.
    EXPECT_FALSE(wnd.KillTimer(7));
    // A tick queued before the kill is delivered here and then cleared, so the later wait only
    // catches ticks that come after the kill.
    QCoreApplication::processEvents();
    log.clear();
    // A condition that never holds turns PumpUntil into a plain 100 ms wait.
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(log.empty());
}

// WM_DESTROY goes top-down and WM_NCDESTROY bottom-up. Both objects free themselves, so the test
// never deletes them.
TEST_F(CWndTest, DestroyingATreeSendsDestroyParentFirstAndNcDestroyChildrenFirst)
{
    auto* top = new SelfDeletingWnd(log, "top");
    ASSERT_TRUE(CreateTopLevel(*top));
    auto* child = new SelfDeletingWnd(log, "child");
    ASSERT_TRUE(child->Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), top, 1));
    // The handles are copied first because top and child dangle once DestroyWindow returns.
    HWND topHandle = top->m_hWnd;
    HWND childHandle = child->m_hWnd;
    log.clear();

    EXPECT_TRUE(top->DestroyWindow()); // both objects delete themselves on the way
    EXPECT_EQ(log, (std::vector<std::string>{"top:destroy", "child:destroy", "child:ncdestroy", "top:ncdestroy"}));
    EXPECT_FALSE(IsWindow(topHandle));
    EXPECT_FALSE(IsWindow(childHandle));
    // A second DestroyWindow on the dead handle fails.
    EXPECT_FALSE(DestroyWindow(topHandle));
}

// When OnCreate returns -1, CreateEx fails, yet the object still receives destroy and ncdestroy,
// and m_hWnd ends up null. A stack object is fine here because LoggingWnd does not delete itself.
TEST_F(CWndTest, CreateFailsWhenOnCreateRefusesAndTheObjectStillHearsTheDestruction)
{
    LoggingWnd wnd(log, "w");
    wnd.createResult = -1;
    EXPECT_FALSE(CreateTopLevel(wnd));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"w:create", "w:destroy", "w:ncdestroy"}));
}

TEST_F(CWndTest, SizeMessageFollowsCreationAndEveryResize)
{
    LoggingWnd wnd(log, "w");
    ASSERT_TRUE(CreateTopLevel(wnd));
    EXPECT_EQ(log, (std::vector<std::string>{"w:create", "w:size 200x150"}));
    log.clear();
    // The resize to 120x80 logs one size message. The following move keeps that size and adds
    // none.
    wnd.MoveWindow(0, 0, 120, 80);
    wnd.MoveWindow(5, 5, 120, 80); // a move alone is no resize
    EXPECT_EQ(log, std::vector<std::string>{"w:size 120x80"});
    CRect client;
    wnd.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 120, 80));
}

// "Grüße" is 5 characters but 7 UTF-8 bytes, because ü and ß take two bytes each; the length is
// expected in bytes. A 4-byte buffer holds 3 bytes plus the terminator. "Grü" would need 4 bytes,
// so the text stops at "Gr" and the call returns 2.
TEST_F(CWndTest, WindowTextAndStateRoundTrip)
{
    LoggingWnd wnd(log, "w");
    ASSERT_TRUE(CreateTopLevel(wnd));
    wnd.SetWindowText("Grüße");
    CString text;
    wnd.GetWindowText(text);
    EXPECT_EQ(text, "Grüße");
    EXPECT_EQ(wnd.GetWindowTextLength(), 7);
    char small[4] = {};
    EXPECT_EQ(wnd.GetWindowText(small, 4), 2) << "truncation never splits a character";
    EXPECT_STREQ(small, "Gr");

    EXPECT_TRUE(wnd.IsWindowEnabled());
    // EnableWindow returns whether the window was disabled before: FALSE here, and TRUE when
    // re-enabling it below.
    EXPECT_FALSE(wnd.EnableWindow(FALSE));
    EXPECT_FALSE(wnd.IsWindowEnabled());
    EXPECT_TRUE(wnd.GetStyle() & WS_DISABLED);
    EXPECT_TRUE(wnd.EnableWindow(TRUE));
}

TEST_F(CWndTest, MaximisedWindowTakesTheScreensAvailableAreaWithoutAWindowManager)
{
    // The offscreen platform has no window manager: the window sizes itself.
    ASSERT_FALSE(AfxWindowManagerRuns());
    LoggingWnd wnd(log, "w");
    ASSERT_TRUE(CreateTopLevel(wnd));
    // Shrinking the window first ensures the final rectangle comes from maximising and not from
    // creation.
    wnd.MoveWindow(20, 30, 300, 200);
    wnd.ShowWindow(SW_SHOWMAXIMIZED);
    QCoreApplication::processEvents();
    const QRect available = AfxAvailableScreenArea(*AfxWidgetFromHandle(wnd.m_hWnd));
    ASSERT_GT(available.width(), 300);
    CRect rect;
    wnd.GetWindowRect(&rect);
    // QRect's right and bottom are inclusive, while CRect's are exclusive. An area 1024 wide from
    // x 0 has right() 1023, which becomes CRect right 1024.
    EXPECT_EQ(rect, CRect(available.left(), available.top(), available.right() + 1, available.bottom() + 1));
}

// Owner-draw messages sent to the parent are expected to reach the control. DRAWITEM, COMPAREITEM
// and DELETEITEM find it by hwndItem, and MEASUREITEM finds it by CtlID.
TEST_F(CWndTest, OwnerDrawMessagesAndNotificationsGoBackToTheControlThatRaisedThem)
{
    NotifiedParent parent(log);
    ASSERT_TRUE(CreateTopLevel(parent));
    ReflectingControl control(log);
    ASSERT_TRUE(control.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 40, 40), &parent, 50));

    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_LISTBOX;
    draw.CtlID = 50;
    draw.itemID = 3;
    draw.hwndItem = control.m_hWnd;
    EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, 50, reinterpret_cast<LPARAM>(&draw)), TRUE);
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_LISTBOX;
    measure.CtlID = 50; // found by id: the record names no window
    parent.SendMessage(WM_MEASUREITEM, 50, reinterpret_cast<LPARAM>(&measure));
    EXPECT_EQ(measure.itemHeight, 16u);
    COMPAREITEMSTRUCT compare;
    compare.CtlType = ODT_LISTBOX;
    compare.hwndItem = control.m_hWnd;
    EXPECT_EQ(parent.SendMessage(WM_COMPAREITEM, 50, reinterpret_cast<LPARAM>(&compare)), -1);
    DELETEITEMSTRUCT removed;
    removed.CtlType = ODT_LISTBOX;
    removed.hwndItem = control.m_hWnd;
    removed.itemData = 77;
    parent.SendMessage(WM_DELETEITEM, 50, reinterpret_cast<LPARAM>(&removed));
    EXPECT_EQ(log, (std::vector<std::string>{"control:draw 3", "control:delete 77"}));

    log.clear();
    // MAKELONG puts id 50 in the low word and the notification code in the high word, and lParam
    // carries the control's handle, as WM_COMMAND expects.
    parent.SendMessage(WM_COMMAND, MAKELONG(50, EN_CHANGE), reinterpret_cast<LPARAM>(control.m_hWnd));
    parent.SendMessage(WM_COMMAND, MAKELONG(50, CBN_SELCHANGE), reinterpret_cast<LPARAM>(control.m_hWnd));
    EXPECT_EQ(log, (std::vector<std::string>{"control:change", "control:select", "parent:select"}));
}

// Uses pos for both positions the constructor takes, so callers give a single client point.
QMouseEvent MouseEvent(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return QMouseEvent(type, QPointF(pos), QPointF(pos), button, buttons, modifiers);
}

// With CS_DBLCLKS a double click arrives as dblclk; without it, it arrives as another down. The
// press with Ctrl logs flags 9, the release with no buttons held logs 0, and the double click logs
// 1. The negative x of -3 passes through unchanged.
TEST_F(CWndTest, MouseEventsBecomeButtonMessagesWithKeyFlagsAndClientPoints)
{
    struct Case {
        UINT classStyle;
        const char* doubleClickArrivesAs;
    };
    for (const Case c : {Case{CS_DBLCLKS, "dblclk"}, Case{0, "down"}}) {
        LoggingWnd wnd(log, "w");
        // Each case makes a fresh window, because the class style is fixed when a window is
        // created.
        ASSERT_TRUE(CreateTopLevel(wnd, AfxRegisterWndClass(c.classStyle)));
        QWidget* widget = AfxWidgetFromHandle(wnd.m_hWnd);
        log.clear();
        QMouseEvent press = MouseEvent(QEvent::MouseButtonPress, {12, 34}, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
        QCoreApplication::sendEvent(widget, &press);
        QMouseEvent release = MouseEvent(QEvent::MouseButtonRelease, {12, 34}, Qt::LeftButton, Qt::NoButton);
        QCoreApplication::sendEvent(widget, &release);
        QMouseEvent twice = MouseEvent(QEvent::MouseButtonDblClick, {-3, 5}, Qt::LeftButton, Qt::LeftButton);
        QCoreApplication::sendEvent(widget, &twice);
        const std::string doubleClick = std::string("w:") + c.doubleClickArrivesAs + " 1 -3,5";
        EXPECT_EQ(log, (std::vector<std::string>{"w:down 9 12,34", "w:up 0 12,34", doubleClick}));
    }
}

// Key_A with text "a" gives keydown 65 ('A') followed by char 97 ('a'). The Down arrow carries no
// text, so it gives only keydown 40 (VK_DOWN).
TEST_F(CWndTest, KeyPressBecomesKeyDownThenChar)
{
    LoggingWnd wnd(log, "w");
    ASSERT_TRUE(CreateTopLevel(wnd));
    log.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(AfxWidgetFromHandle(wnd.m_hWnd), &press);
    QKeyEvent arrow(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(AfxWidgetFromHandle(wnd.m_hWnd), &arrow);
    EXPECT_EQ(log, (std::vector<std::string>{"w:keydown 65", "w:char 97", "w:keydown 40"}));
}

// While the ScriptedUi lives, the keys it holds read as down: GetKeyState is negative and
// GetAsyncKeyState has bit 0x8000 set. Keys it never scripted read as up, and once it is destroyed
// 'X' reads as up again.
TEST_F(CWndTest, ScriptedKeyStateOverridesTheKeyboardWhileTheScriptLives)
{
    {
        ScriptedUi script;
        script.SetKeyDown(VK_SHIFT, true);
        script.SetKeyDown('X', true);
        EXPECT_LT(GetKeyState(VK_SHIFT), 0);
        EXPECT_LT(GetKeyState('X'), 0);
        EXPECT_NE(GetAsyncKeyState('X') & 0x8000, 0);
        EXPECT_GE(GetKeyState('Y'), 0);
    }
    EXPECT_GE(GetKeyState('X'), 0);
}

// Shift, Ctrl and Alt are held as the latest input event says, whatever presses came
// before it: a release that went elsewhere (a grab, another program's window) leaves
// nothing held once the next key or click arrives.
TEST_F(CWndTest, ModifierKeysAreHeldAsTheLatestInputEventSays)
{
    LoggingWnd wnd(log, "w");
    ASSERT_TRUE(CreateTopLevel(wnd));
    QWidget* widget = AfxWidgetFromHandle(wnd.m_hWnd);
    struct Case {
        const char* what;
        Qt::Key modifierKey;
        Qt::KeyboardModifier modifier;
        int virtualKey;
        bool clickNext; // else a key
    };
    const Case cases[] = {
        {"Alt, then a key", Qt::Key_Alt, Qt::AltModifier, VK_MENU, false},
        {"Ctrl, then a click", Qt::Key_Control, Qt::ControlModifier, VK_CONTROL, true},
        {"Shift, then a key", Qt::Key_Shift, Qt::ShiftModifier, VK_SHIFT, false},
    };
    for (const Case& c : cases) {
        // Sends either a left click or a Down key press and release, each carrying the given
        // modifiers.
        auto next = [&](Qt::KeyboardModifiers modifiers) {
            if (c.clickNext) {
                QMouseEvent press = MouseEvent(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton, modifiers);
                QMouseEvent release = MouseEvent(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton, modifiers);
                QCoreApplication::sendEvent(widget, &press);
                QCoreApplication::sendEvent(widget, &release);
                return;
            }
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent key(type, Qt::Key_Down, modifiers);
                QCoreApplication::sendEvent(widget, &key);
            }
        };
        // Only the press is sent; the key is never released.
        QKeyEvent press(QEvent::KeyPress, c.modifierKey, c.modifier); // its release never comes
        QCoreApplication::sendEvent(widget, &press);
        EXPECT_LT(GetKeyState(c.virtualKey), 0) << c.what;
        // The next event still carries the modifier, so the key stays held.
        next(c.modifier);
        EXPECT_LT(GetKeyState(c.virtualKey), 0) << c.what << ": still held";
        // An event without the modifier is enough to make the key read as released, even though no
        // release event was sent.
        next(Qt::NoModifier);
        EXPECT_GE(GetKeyState(c.virtualKey), 0) << c.what << ": released elsewhere";
    }
}

// SetScrollPos returns the old position, 0, and 250 is clamped to the range maximum of 100.
// Triggering a line-down on the bar sends WM_VSCROLL with SB_LINEDOWN and the current position,
// 40, but the thumb stays at 40 until SetScrollPos moves it.
TEST_F(CWndTest, ScrollBarActionsArriveAsScrollMessagesAndTheWindowMovesTheThumb)
{
    LoggingWnd wnd(log, "w");
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "s", WS_OVERLAPPEDWINDOW | WS_VSCROLL, CRect(0, 0, 200, 150), nullptr, 0));
    wnd.SetScrollRange(SB_VERT, 0, 100);
    EXPECT_EQ(wnd.SetScrollPos(SB_VERT, 250), 0);
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), 100) << "positions stay within the range";
    wnd.SetScrollPos(SB_VERT, 40);

    CRect client;
    wnd.GetClientRect(&client);
    EXPECT_LT(client.Width(), 200) << "the bar takes its width from the client area";

    // The bar is a QScrollBar child of the window's widget, so findChild reaches it.
    QScrollBar* bar = AfxWidgetFromHandle(wnd.m_hWnd)->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    log.clear();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(log, std::vector<std::string>{"w:vscroll " + std::to_string(SB_LINEDOWN) + " 40"});
    EXPECT_EQ(bar->value(), 40) << "only SetScrollPos moves the thumb";
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), 40);
}

} // namespace

// A window that takes a scroll bar only while it is wider than a mark lying between its
// width with and without the bar: the bar it shows makes itself unneeded, and the one it
// hides makes itself needed again.
class FlippingWnd : public CWnd {
public:
    // The bar is wanted only while the client width exceeds this value.
    int mark = 0;
    // The current nesting depth of OnSize; deepest keeps its maximum, and widths records every
    // width heard.
    int depth = 0;
    int deepest = 0;
    std::vector<int> widths;

protected:
    // A range of 0 to 100 shows the bar and 0 to 0 hides it, so each call may change the client
    // width and cause another size notice.
    void OnSize(UINT, int cx, int) override
    {
        deepest = std::max(deepest, ++depth);
        widths.push_back(cx);
        SetScrollRange(SB_VERT, 0, cx > mark ? 100 : 0);
        --depth;
    }
};

TEST_F(CWndTest, ABarThatUndoesItsOwnNeedSettlesShownWithoutReenteringTheWindow)
{
    FlippingWnd wnd;
    // With a 16-pixel bar the mark is 192. Without the bar the width is 200, above the mark, so
    // the bar is shown. With the bar the width is 184, at or below the mark, so it is hidden. Each
    // state calls for the other.
    wnd.mark = 200 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "s", WS_OVERLAPPEDWINDOW | WS_VSCROLL, CRect(0, 0, 200, 150), nullptr, 0));
    // Creation reports only the first width, 200.
    EXPECT_EQ(wnd.widths, std::vector<int>{200}) << "the bar's size notice waits for the event loop";
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(wnd.deepest, 1) << "never a size notice inside the window's own handler";
    EXPECT_LT(wnd.widths.size(), 10u) << "the bars rest";
    // One more pass adds no notice, which shows the flipping has stopped.
    const std::size_t heard = wnd.widths.size();
    QCoreApplication::processEvents();
    EXPECT_EQ(wnd.widths.size(), heard);
    CRect client;
    wnd.GetClientRect(&client);
    EXPECT_LT(client.Width(), 200) << "the bar stays, so that what it scrolls can be reached";
    EXPECT_EQ(wnd.widths.back(), client.Width()) << "the window knows its last size";
}

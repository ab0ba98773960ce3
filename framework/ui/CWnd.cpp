/*
 * Builds windows on Qt widgets: each window is a WindowHandle that holds its QWidget, its class,
 * style bits, ID, owner, font and scroll state. A CWnd attaches to the handle as its permanent
 * object. WindowProc passes a message first to OnWndMsg (message map, commands, notifications and
 * the virtual On handlers) and otherwise to DefWindowProc. DefWindowProc lets the window class's
 * procedure answer before GenericDefWindowProc. The default handlers call Default, which replays
 * the message of the current message frame, and a message translated from a Qt event is then
 * marked for Qt's own handling. Visibility, enabled state and geometry are read back from the
 * widget. The handle-level functions at the end wrap the CWnd calls and return 0 or FALSE for a
 * dead handle.
 */
#include "framework/ui/CWnd.h"

#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiQt.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CPaintDC.h"
#include "framework/ui/CScrollBar.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/DialogWindow.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/OwnedWindow.h"
#include "framework/ui/WindowHandle.h"
#include "framework/ui/WindowManager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// The widget SetFocus last aimed at: a window that is not active (a dialog driven
// without a display) keeps its focus child without Qt reporting a focus widget.
QPointer<QWidget> g_focusRequest;

CPoint PointFromParam(LPARAM lParam)
{
    // Each half is read as a signed 16-bit value, so points left of or above the window stay
    // negative. An lParam of 0xFFFF0005 gives (5, -1).
    return {SHORT(LOWORD(DWORD(lParam))), SHORT(HIWORD(DWORD(lParam)))};
}

// A scroll bar control's own object, or nullptr (a window's own bars have no object).
CScrollBar* AsScrollBar(CWnd* wnd)
{
    return dynamic_cast<CScrollBar*>(wnd);
}

// Copies as much of text as fits in size bytes with its NUL, never half a character.
int CopyText(const std::string& text, char* buffer, int size)
{
    // A null buffer or a size of 0 or less copies nothing and returns 0.
    if (buffer == nullptr || size <= 0)
        return 0;
    // One byte is kept back for the NUL.
    std::size_t count = std::min(text.size(), std::size_t(size - 1));
    // While the byte at the cut is a UTF-8 continuation byte, the cut moves back, so a multi-byte
    // character is dropped whole. "aé" (3 bytes) into a buffer of 3 keeps only "a".
    while (count > 0 && count < text.size() && (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80)
        --count;
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    // The count excludes the NUL.
    return int(count);
}

QRect ToQRect(const RECT& r)
{
    // RECT's right and bottom are exclusive, QRect's are inclusive, so {0, 0, 10, 10} becomes a
    // 10x10 QRect from (0, 0) to (9, 9).
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

RECT FromQRect(const QRect& r)
{
    // Width and height give back the exclusive edges, so the two conversions round-trip.
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

WindowHandle* Live(HWND hWnd)
{
    // A handle that is no longer live reads as nullptr, so callers need only a null check.
    return AfxIsLiveHandle(hWnd) ? hWnd : nullptr;
}

QWidget* WidgetOf(HWND hWnd)
{
    return AfxWidgetFromHandle(hWnd);
}

// A top-level window's rectangle with its frame. Before the window is first shown the
// platform does not know its frame yet; the frame of the main window, on the screen
// already, stands in for it (a move before showing places the outer corner).
QRect OuterGeometry(QWidget* widget)
{
    if (widget->isVisible())
        return widget->frameGeometry();
    QMargins frame;
    CWnd* mainWnd = AfxGetMainWnd();
    QWidget* shown = mainWnd != nullptr ? WidgetOf(mainWnd->GetSafeHwnd()) : nullptr;
    if (shown != nullptr && shown != widget && shown->isWindow() && shown->isVisible()) {
        const QRect outer = shown->frameGeometry();
        const QRect inner = shown->geometry();
        // The main window's frame margins: the gap between outer and inner rectangles on each of
        // the four sides.
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    }
    // Without a visible main window to copy from, the margins stay zero and only the widget's own
    // size counts.
    return QRect(widget->pos(), widget->size().grownBy(frame));
}

// Sets the cursor a class asks for over its window.
void ApplyClassCursor(WindowHandle* handle)
{
    // Without a class cursor, the standard arrow is used.
    HCURSOR cursor = handle->windowClass != nullptr ? handle->windowClass->cursor : nullptr;
    SetCursor(cursor != nullptr ? cursor : LoadCursor(nullptr, IDC_ARROW));
}

// The default class erases to the window colour; a registered class with its brush, or
// not at all when it has none (its windows paint every pixel themselves).
BOOL EraseWithClassBrush(WindowHandle* handle, HDC hdc)
{
    CDC* dc = CDC::FromHandle(hdc);
    // Without a device context nothing is erased, and FALSE reports it.
    if (dc == nullptr)
        return FALSE;
    const QRect client = handle->ClientRect();
    // The client area in client coordinates, starting at (0, 0).
    CRect rect(0, 0, client.width(), client.height());
    if (handle->windowClass == nullptr) {
        CBrush window(RGB(255, 255, 255));
        dc->FillRect(&rect, &window);
        return TRUE;
    }
    HBRUSH brush = handle->windowClass->background;
    // FALSE tells the caller the background was not erased.
    if (brush == nullptr)
        return FALSE;
    dc->FillRect(&rect, CBrush::FromHandle(brush));
    return TRUE;
}

LRESULT GenericDefWindowProc(WindowHandle* handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    QWidget* widget = handle->widget.data();
    switch (message) {
    case WM_SETTEXT:
        // A null text sets an empty title.
        if (widget != nullptr)
            widget->setWindowTitle(QString::fromUtf8(lParam != 0 ? reinterpret_cast<const char*>(lParam) : ""));
        return TRUE;
    case WM_GETTEXT:
        // Copies the title's UTF-8 bytes into the caller's buffer of wParam bytes and returns the
        // number copied.
        return widget != nullptr ? CopyText(widget->windowTitle().toStdString(), reinterpret_cast<char*>(lParam), int(wParam)) : 0;
    case WM_GETTEXTLENGTH:
        // The length is in UTF-8 bytes, matching what WM_GETTEXT copies.
        return widget != nullptr ? LRESULT(widget->windowTitle().toUtf8().size()) : 0;
    case WM_CLOSE:
        // The default answer to a close request is to destroy the window.
        DestroyWindow(handle);
        return 0;
    case WM_ERASEBKGND:
        return EraseWithClassBrush(handle, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(handle, &ps);
        EndPaint(handle, &ps);
        return 0;
    }
    case WM_SETCURSOR: {
        // The parent may set the cursor for its children.
        if (HWND parent = AfxParentHandle(handle); parent != nullptr && parent->Send(WM_SETCURSOR, wParam, lParam) != 0)
            return TRUE;
        // Otherwise the class cursor is set only when the pointer is over this window's own client
        // area, not over a child's.
        if (LOWORD(DWORD(lParam)) == HTCLIENT && handle == reinterpret_cast<HWND>(wParam))
            ApplyClassCursor(handle);
        // FALSE leaves the cursor unclaimed, so a child that asked its parent goes on to set its
        // own.
        return FALSE;
    }
    case WM_MOUSEACTIVATE:
        if (HWND parent = AfxParentHandle(handle)) {
            // Each parent's default asks its own parent, so the first ancestor with a non-zero
            // answer decides; with none the window activates.
            if (const LRESULT answer = parent->Send(WM_MOUSEACTIVATE, wParam, lParam))
                return answer;
        }
        return MA_ACTIVATE;
    case WM_CONTEXTMENU:
        // An unhandled context menu request passes to the parent; the result is 0 either way.
        if (HWND parent = AfxParentHandle(handle))
            parent->Send(WM_CONTEXTMENU, wParam, lParam);
        return 0;
    case WM_SETFONT: {
        auto hfont = reinterpret_cast<HFONT>(wParam);
        // The handle is stored even when null. fontKeepAlive holds the GDI object's shared handle
        // next to it, or nullptr when the handle maps to no object.
        handle->font = hfont;
        CGdiObject* object = hfont != nullptr ? CGdiObject::FromHandle(hfont) : nullptr;
        handle->fontKeepAlive = object != nullptr ? object->SharedHandle() : nullptr;
        if (widget != nullptr && hfont != nullptr) {
            // A widget that reports no logical DPI is treated as 96 DPI.
            const int dpi = widget->logicalDpiY() > 0 ? widget->logicalDpiY() : 96;
            widget->setFont(GdiWidgetFont(hfont, dpi));
        }
        // A non-zero low word of lParam asks for a repaint.
        if (widget != nullptr && LOWORD(DWORD(lParam)) != 0)
            widget->update();
        return 0;
    }
    case WM_GETFONT:
        // Returns the stored handle, which WM_SETFONT set even when the window had no widget.
        return reinterpret_cast<LRESULT>(handle->font);
    case WM_SETREDRAW:
        if (widget != nullptr)
            widget->setUpdatesEnabled(wParam != 0);
        return 0;
    case WM_CANCELMODE:
        // Capture is released only if this window holds it.
        if (AfxCaptureHandle() == handle)
            ReleaseCapture();
        return 0;
    default:
        return 0;
    }
}

// Applies an idle update to one control of a dialog bar or dialog.
class CControlCmdUI final : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        // The enable state counts as set even when there is no control to apply it to.
        m_bEnableChanged = TRUE;
        if (m_pOther != nullptr)
            m_pOther->EnableWindow(bOn);
    }
    void SetCheck(int nCheck) override
    {
        // The check state goes to the control as a button set-check message with nCheck in wParam.
        constexpr UINT kButtonSetCheck = 0x00F1;
        if (m_pOther != nullptr)
            m_pOther->SendMessage(kButtonSetCheck, WPARAM(nCheck), 0);
    }
    void SetText(LPCTSTR lpszText) override
    {
        if (m_pOther != nullptr)
            m_pOther->SetWindowText(lpszText);
    }
};

bool IsButtonClass(HWND hWnd)
{
    // The class name is compared case-insensitively, and a window without a class is not a button.
    // The length test avoids the string conversion for names of any other length.
    return hWnd->windowClass != nullptr && hWnd->windowClass->name.size() == 6 &&
           QString::fromStdString(hWnd->windowClass->name).compare("BUTTON", Qt::CaseInsensitive) == 0;
}

} // namespace

// ==================================================================== object and handle

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // Only a window whose permanent object is this one is destroyed. A temporary wrapper or a
    // detached object leaves the window alone.
    WindowHandle* handle = Live(m_hWnd);
    if (handle != nullptr && handle->permanent == this)
        DestroyWindow();
    // If the handle still lives and still names this object after that, the link is cleared so the
    // handle does not point at a destroyed CWnd.
    if (m_hWnd != nullptr && AfxIsLiveHandle(m_hWnd) && m_hWnd->permanent == this)
        m_hWnd->permanent = nullptr;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    WindowHandle* handle = Live(hWnd);
    return handle != nullptr ? handle->Object() : nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    WindowHandle* handle = Live(hWnd);
    // Only the permanent object, or nullptr for a window without one. FromHandle above asks the
    // handle for whatever object it reports.
    return handle != nullptr ? handle->permanent : nullptr;
}

BOOL CWnd::Attach(HWND hWndNew)
{
    WindowHandle* handle = Live(hWndNew);
    // Fails if the handle is dead, this object already has a window, or another object is already
    // permanent for the handle.
    if (handle == nullptr || m_hWnd != nullptr || handle->permanent != nullptr)
        return FALSE;
    handle->permanent = this;
    m_hWnd = handle;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    // The handle's link is cleared only if it names this object. m_hWnd is cleared either way, and
    // the old handle is returned even if dead.
    if (WindowHandle* handle = Live(hWnd); handle != nullptr && handle->permanent == this)
        handle->permanent = nullptr;
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    // PreSubclassWindow runs only after a successful Attach, with m_hWnd already set.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (pParent == nullptr)
        return FALSE;
    // The control is looked up among the parent's direct children by ID.
    HWND control = ::GetDlgItem(pParent->m_hWnd, int(nID));
    return control != nullptr && SubclassWindow(control);
}

HWND CWnd::UnsubclassWindow()
{
    return Detach();
}

// ==================================================================== creation

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // WS_CHILD is forced on, so Create always makes a child window, whose ID is nID.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    const bool child = (dwStyle & WS_CHILD) != 0;
    // The rectangle becomes origin and size: {10, 20, 110, 70} gives x 10, y 20, width 100 and
    // height 50. The ID travels in the menu argument only for a child.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                    child ? reinterpret_cast<HMENU>(std::uintptr_t(nID)) : nullptr, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    // An object already attached to a window, or a missing GUI application, creates nothing.
    if (m_hWnd != nullptr || !AfxEnsureGuiApplication())
        return FALSE;

    CREATESTRUCT cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = LONG(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.lpCreateParams = lpParam;
    // If PreCreateWindow refuses, PostNcDestroy still runs, the same last call a destroyed window
    // gets.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }

    // Whether the window is a child is decided again here, because PreCreateWindow may have
    // changed cs.style.
    const bool child = (DWORD(cs.style) & WS_CHILD) != 0;
    QWidget* parentWidget = WidgetOf(cs.hwndParent);
    // A child needs a live parent widget.
    if (child && parentWidget == nullptr)
        return FALSE;
    // A top-level window with an owner stays on top of it and goes with it.
    QWidget* qtParent = child ? parentWidget : (parentWidget != nullptr ? parentWidget->window() : nullptr);

    const WindowClassInfo* windowClass = AfxFindWindowClass(cs.lpszClass);
    // A registered class with its own factory builds the widget. An unknown class name, or a class
    // without a factory, gets a plain window widget.
    QWidget* widget = windowClass != nullptr && windowClass->createWidget ? windowClass->createWidget(cs, qtParent)
                                                                          : AfxNewPlainWindowWidget(qtParent);
    if (widget == nullptr)
        return FALSE;
    if (!child) {
        // Of the kinds of window, only a dialog window is kept over its owner by the
        // window manager.
        const bool dialog = qtParent != nullptr || widget->windowType() == Qt::Dialog;
        widget->setWindowFlags(dialog ? AfxDialogWindowFlags(DWORD(cs.style)) : widget->windowFlags() | Qt::Window);
    }

    // Only a child takes its ID from hMenu; a top-level window's ID is 0.
    const UINT id = child ? UINT(reinterpret_cast<std::uintptr_t>(cs.hMenu)) : 0;
    auto* handle = new WindowHandle(widget, windowClass, DWORD(cs.style), cs.dwExStyle, id);
    // The owner is recorded only for a top-level window, and only if the given parent is live.
    handle->owner = child ? nullptr : Live(cs.hwndParent);
    if (cs.lpszName != nullptr && (windowClass == nullptr || !windowClass->createWidget))
        widget->setWindowTitle(QString::fromUtf8(cs.lpszName));
    // Negative sizes become 0.
    widget->setGeometry(cs.x, cs.y, std::max(cs.cx, 0), std::max(cs.cy, 0));
    AfxSetWindowSize(*widget, DWORD(cs.style), widget->size());
    if (DWORD(cs.style) & WS_DISABLED)
        widget->setEnabled(false);
    // Attached before any message is sent, so WM_CREATE already reaches this object's handlers.
    Attach(handle);
    // The bars are set up from the initial style before WM_CREATE, so the handler sees them in
    // place.
    handle->UpdateScrollBar(SB_HORZ);
    handle->UpdateScrollBar(SB_VERT);
    handle->LayoutScrollBars();

    // Qt's events translate into messages once WM_CREATE has been answered.
    QPointer<WindowHandle> guard(handle);
    // A result of -1 refuses creation: the window is destroyed again and CreateEx fails.
    if (handle->Send(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        // The object hears WM_DESTROY and WM_NCDESTROY and may delete itself meanwhile.
        if (guard)
            AfxDestroyWindowHandle(guard);
        return FALSE;
    }
    // The WM_CREATE handler may itself have destroyed the window, and the QPointer notices a
    // deleted handle.
    if (!guard || !AfxIsLiveHandle(guard))
        return FALSE;
    handle->created = true;
    handle->NotifySizeIfChanged();
    // The window is shown only after creation and only with WS_VISIBLE. Each step rechecks the
    // guard, because any message may destroy the window.
    if (guard && AfxIsLiveHandle(guard) && (DWORD(cs.style) & WS_VISIBLE))
        widget->show();
    // TRUE only if the window still lives after being shown.
    return guard && AfxIsLiveHandle(guard);
}

BOOL CWnd::DestroyWindow()
{
    // A CWnd without a window has nothing to destroy.
    if (m_hWnd == nullptr)
        return FALSE;
    return AfxDestroyWindowHandle(m_hWnd);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

// ==================================================================== messages

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // A handled message reaches DefWindowProc only if its handler calls Default; an unhandled one
    // always goes there.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    BOOL handled = FALSE;
    if (message == WM_COMMAND) {
        // WM_COMMAND answers 1 when some target handled the command.
        handled = OnCommand(wParam, lParam);
        result = handled ? 1 : 0;
    } else if (message == WM_NOTIFY) {
        handled = OnNotify(wParam, lParam, &result);
    } else if (const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, 0, 0);
               entry != nullptr && entry->nSig == AfxSig::Message) {
        AfxMsgCall call;
        call.wParam = wParam;
        call.lParam = lParam;
        result = entry->pfn(this, call);
        handled = TRUE;
    } else {
        handled = DispatchToHandler(message, wParam, lParam, result);
    }
    // pResult is written only for a handled message.
    if (handled && pResult != nullptr)
        *pResult = result;
    return handled;
}

BOOL CWnd::DispatchToHandler(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The low and high words of lParam, used by the key, size, cursor and activation messages.
    const UINT lo = LOWORD(DWORD(lParam));
    const UINT hi = HIWORD(DWORD(lParam));
    switch (message) {
    case WM_CREATE: result = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); return TRUE;
    case WM_DESTROY: OnDestroy(); return TRUE;
    case WM_NCDESTROY: OnNcDestroy(); return TRUE;
    // Width and height are read unsigned, whereas WM_MOVE below sign-extends so positions left of
    // or above the parent stay negative.
    case WM_SIZE: OnSize(UINT(wParam), int(lo), int(hi)); return TRUE;
    case WM_MOVE: OnMove(SHORT(lo), SHORT(hi)); return TRUE;
    case WM_PAINT: OnPaint(); return TRUE;
    case WM_ERASEBKGND: result = OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam))); return TRUE;
    case WM_TIMER: OnTimer(UINT_PTR(wParam)); return TRUE;
    case WM_CLOSE: OnClose(); return TRUE;
    case WM_SHOWWINDOW: OnShowWindow(BOOL(wParam), UINT(lParam)); return TRUE;
    case WM_ENABLE: OnEnable(BOOL(wParam)); return TRUE;
    case WM_LBUTTONDOWN: OnLButtonDown(UINT(wParam), PointFromParam(lParam)); return TRUE;
    case WM_LBUTTONUP: OnLButtonUp(UINT(wParam), PointFromParam(lParam)); return TRUE;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(UINT(wParam), PointFromParam(lParam)); return TRUE;
    case WM_RBUTTONDOWN: OnRButtonDown(UINT(wParam), PointFromParam(lParam)); return TRUE;
    case WM_RBUTTONUP: OnRButtonUp(UINT(wParam), PointFromParam(lParam)); return TRUE;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(UINT(wParam), PointFromParam(lParam)); return TRUE;
    case WM_MBUTTONDOWN: OnMButtonDown(UINT(wParam), PointFromParam(lParam)); return TRUE;
    case WM_MBUTTONUP: OnMButtonUp(UINT(wParam), PointFromParam(lParam)); return TRUE;
    case WM_MBUTTONDBLCLK: OnMButtonDblClk(UINT(wParam), PointFromParam(lParam)); return TRUE;
    case WM_MOUSEMOVE: OnMouseMove(UINT(wParam), PointFromParam(lParam)); return TRUE;
    case WM_KEYDOWN: OnKeyDown(UINT(wParam), lo, hi); return TRUE;
    case WM_KEYUP: OnKeyUp(UINT(wParam), lo, hi); return TRUE;
    case WM_CHAR: OnChar(UINT(wParam), lo, hi); return TRUE;
    case WM_SYSKEYDOWN: OnSysKeyDown(UINT(wParam), lo, hi); return TRUE;
    case WM_SYSKEYUP: OnSysKeyUp(UINT(wParam), lo, hi); return TRUE;
    case WM_SETCURSOR: result = OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), lo, hi); return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        CWnd* bar = FromHandle(reinterpret_cast<HWND>(lParam));
        // The scroll code is in the low word of wParam and the thumb position in its high word.
        // lParam is the scroll bar control, null for a window's own bars.
        const UINT code = LOWORD(DWORD(wParam));
        const UINT pos = HIWORD(DWORD(wParam));
        if (message == WM_HSCROLL)
            OnHScroll(code, pos, AsScrollBar(bar));
        else
            OnVScroll(code, pos, AsScrollBar(bar));
        return TRUE;
    }
    case WM_CONTEXTMENU: OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), PointFromParam(lParam)); return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // The control kind passed is the offset from WM_CTLCOLORMSGBOX, so these seven messages
        // must stay consecutive.
        result = reinterpret_cast<LRESULT>(OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                      FromHandle(reinterpret_cast<HWND>(lParam)),
                                                      message - WM_CTLCOLORMSGBOX));
        return TRUE;
    case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return TRUE;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return TRUE;
    case WM_CANCELMODE: OnCancelMode(); return TRUE;
    case WM_MOUSEACTIVATE: result = OnMouseActivate(FromHandle(reinterpret_cast<HWND>(wParam)), lo, hi); return TRUE;
    // Owner-draw messages answer TRUE after their handler.
    case WM_DRAWITEM: OnDrawItem(int(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); result = TRUE; return TRUE;
    case WM_MEASUREITEM: OnMeasureItem(int(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); result = TRUE; return TRUE;
    case WM_COMPAREITEM: result = OnCompareItem(int(wParam), reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam)); return TRUE;
    case WM_DELETEITEM: OnDeleteItem(int(wParam), reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)); result = TRUE; return TRUE;
    case WM_WININICHANGE: OnWinIniChange(reinterpret_cast<LPCTSTR>(lParam)); return TRUE;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), lo, BOOL(hi));
        return TRUE;
    // Any other message stays unhandled here, so WindowProc passes it to DefWindowProc.
    default: return FALSE;
    }
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // For a message translated from a Qt event, the default includes Qt's own handling.
    if (AfxMessageFrame* frame = AfxCurrentMessageFrame();
        frame != nullptr && frame->fromQt && frame->hWnd == m_hWnd && frame->msg.message == message)
        frame->passToQt = true;
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    AfxMessageFrame* frame = AfxCurrentMessageFrame();
    // Outside any message processing there is nothing to replay, and 0 is returned.
    if (frame == nullptr)
        return 0;
    // The current message's own parameters go to DefWindowProc, whatever arguments the calling
    // handler received.
    return DefWindowProc(frame->msg.message, frame->msg.wParam, frame->msg.lParam);
}

const MSG* CWnd::GetCurrentMessage() const
{
    AfxMessageFrame* frame = AfxCurrentMessageFrame();
    // Points into the current message frame, or is nullptr outside message processing.
    return frame != nullptr ? &frame->msg : nullptr;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    if (pMsg == nullptr)
        return FALSE;
    // Goes from the message's window upwards, so the innermost window with a permanent object asks
    // first and the first TRUE consumes the message.
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = AfxParentHandle(hWnd)) {
        if (CWnd* wnd = FromHandlePermanent(hWnd); wnd != nullptr && wnd->PreTranslateMessage(pMsg))
            return TRUE;
        // The stop window is checked after its own PreTranslateMessage, so it still takes part.
        // With nullptr the walk goes to the top.
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(DWORD(wParam));
    auto hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(DWORD(wParam));
    if (hWndCtrl == nullptr) {
        if (nID == 0)
            return FALSE;
        // A command from a menu, key or PostMessage runs only while its item is enabled.
        CTestCmdUI state;
        state.m_nID = nID;
        // The command's update handler is asked first. A disabled command is swallowed: TRUE is
        // returned so nothing else runs it.
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
        // Every command without a control dispatches as CN_COMMAND, whatever code it came with.
        nCode = CN_COMMAND;
    } else {
        // The control may handle its own notification first.
        if (CWnd* control = FromHandlePermanent(hWndCtrl)) {
            LRESULT result = 0;
            if (control->OnChildNotify(WM_COMMAND, wParam, lParam, &result))
                return TRUE;
        }
        // A control notification with ID 0 is not routed further.
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr)
        return FALSE;
    // The sending control may answer its own reflected notification first.
    if (CWnd* control = FromHandlePermanent(header->hwndFrom)) {
        if (control->OnChildNotify(WM_NOTIFY, WPARAM(header->idFrom), lParam, pResult))
            return TRUE;
    }
    AFX_NOTIFY notify;
    notify.pResult = pResult;
    notify.pNMHDR = header;
    // The code argument packs the notification: low word header->code, high word WM_NOTIFY.
    return OnCmdMsg(UINT(header->idFrom), int(MAKELONG(WORD(header->code), WORD(WM_NOTIFY))), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_COMMAND: {
        const int code = HIWORD(DWORD(wParam));
        // The notification is reflected to this control's own map only: ID 0, with the code
        // combined with WM_REFLECT_BASE + WM_COMMAND.
        return DispatchOwnCmdMsg(0, int(MAKELONG(WORD(code), WORD(WM_REFLECT_BASE + WM_COMMAND))), nullptr, nullptr);
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header == nullptr)
            return FALSE;
        AFX_NOTIFY notify;
        notify.pResult = pResult;
        notify.pNMHDR = header;
        return DispatchOwnCmdMsg(0, int(MAKELONG(WORD(header->code), WORD(WM_REFLECT_BASE + WM_NOTIFY))), &notify, nullptr);
    }
    default:
        return FALSE;
    }
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* child = FromHandlePermanent(hWndChild);
    AfxMessageFrame* frame = AfxCurrentMessageFrame();
    // Only a child with a permanent object, and only during message processing, can take a message
    // back.
    if (child == nullptr || frame == nullptr)
        return FALSE;
    LRESULT ignored = 0;
    // The whole current message is replayed to the child, whatever this handler received. A null
    // pResult gets a local in its place.
    return child->OnChildNotify(frame->msg.message, frame->msg.wParam, frame->msg.lParam,
                                pResult != nullptr ? pResult : &ignored);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) const
{
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

void CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    // The children are listed once before any send, so a child created by a handler is not
    // reached.
    for (HWND child : AfxChildHandles(hWnd)) {
        // A child destroyed by an earlier send is skipped.
        if (!AfxIsLiveHandle(child))
            continue;
        // With bOnlyPerm only children with a permanent object get the message, but the descent
        // still goes through every child.
        if (!bOnlyPerm)
            child->Send(message, wParam, lParam);
        else if (child->permanent != nullptr)
            child->Send(message, wParam, lParam);
        // Checked again because the send itself may have destroyed the child.
        if (bDeep && AfxIsLiveHandle(child))
            SendMessageToDescendants(child, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const
{
    // An unknown ID gives a null handle, which SendMessage answers with 0.
    return ::SendMessage(::GetDlgItem(m_hWnd, nID), message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*)
{
    WindowHandle* handle = Live(m_hWnd);
    return handle != nullptr ? handle->StartTimer(nIDEvent, nElapse) : 0;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    WindowHandle* handle = Live(m_hWnd);
    return handle != nullptr && handle->StopTimer(nIDEvent);
}

// ==================================================================== state

BOOL CWnd::ShowWindow(int nCmdShow)
{
    QWidget* widget = WidgetOf(m_hWnd);
    if (widget == nullptr)
        return FALSE;
    // The result is whether the window was shown before, judged by its own hidden flag rather than
    // by its parents'.
    const BOOL wasVisible = !widget->isHidden();
    switch (nCmdShow) {
    case SW_HIDE:
        // Focus leaves the window before it hides.
        AfxFocusAwayFrom(m_hWnd);
        widget->hide();
        break;
    case SW_SHOWMAXIMIZED:
        if (widget->isWindow()) {
            // With nobody to carry the request out the window takes the screen's room itself.
            if (!AfxWindowManagerRuns())
                widget->setGeometry(AfxAvailableScreenArea(*widget));
            widget->showMaximized();
        } else {
            widget->show();
        }
        break;
    // Minimising and restoring apply only to top-level windows; a child is simply shown.
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        if (widget->isWindow())
            widget->showMinimized();
        else
            widget->show();
        break;
    case SW_RESTORE:
        if (widget->isWindow())
            widget->showNormal();
        else
            widget->show();
        break;
    // Any other command, SW_SHOWNA included, simply shows the widget.
    default:
        widget->show();
        break;
    }
    // The handle is fetched again, because showing may have destroyed the window. A size change
    // from maximising or restoring is then reported.
    if (WindowHandle* handle = Live(m_hWnd))
        handle->NotifySizeIfChanged();
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    QWidget* widget = WidgetOf(m_hWnd);
    // Visible only if the widget and all its ancestors are shown, unlike the flag ShowWindow
    // returns.
    return widget != nullptr && widget->isVisible();
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    QWidget* widget = WidgetOf(m_hWnd);
    if (widget == nullptr)
        return FALSE;
    // WA_ForceDisabled is the window's own disabled state, not one inherited from a disabled
    // parent. The result is TRUE when the window was disabled before.
    const BOOL wasDisabled = widget->testAttribute(Qt::WA_ForceDisabled);
    // Focus moves away before the window is disabled.
    if (!bEnable)
        AfxFocusAwayFrom(m_hWnd);
    widget->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    QWidget* widget = WidgetOf(m_hWnd);
    // Only the window's own state counts: a child of a disabled window still reads as enabled.
    return widget != nullptr && !widget->testAttribute(Qt::WA_ForceDisabled);
}

BOOL CWnd::IsIconic() const
{
    QWidget* widget = WidgetOf(m_hWnd);
    return widget != nullptr && widget->isMinimized();
}

BOOL CWnd::IsZoomed() const
{
    QWidget* widget = WidgetOf(m_hWnd);
    return widget != nullptr && widget->isMaximized();
}

DWORD CWnd::GetStyle() const
{
    WindowHandle* handle = Live(m_hWnd);
    if (handle == nullptr || !handle->widget)
        return 0;
    // WS_VISIBLE and WS_DISABLED come from the widget, never from the stored bits, so they cannot
    // go stale.
    DWORD style = handle->style & ~(WS_VISIBLE | WS_DISABLED);
    if (!handle->widget->isHidden())
        style |= WS_VISIBLE;
    if (handle->widget->testAttribute(Qt::WA_ForceDisabled))
        style |= WS_DISABLED;
    return style;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT)
{
    WindowHandle* handle = Live(m_hWnd);
    if (handle == nullptr)
        return FALSE;
    const DWORD before = GetStyle();
    const DWORD after = (before & ~dwRemove) | dwAdd;
    // No change returns FALSE and touches nothing.
    if (before == after)
        return FALSE;
    // The visibility and enable bits are stored cleared, because the widget holds them; the calls
    // below apply any change to it.
    handle->style = after & ~(WS_VISIBLE | WS_DISABLED);
    if ((before ^ after) & WS_DISABLED)
        EnableWindow((after & WS_DISABLED) == 0);
    if ((before ^ after) & WS_VISIBLE)
        ShowWindow((after & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
    // A change to either scroll style updates both bars.
    if ((before ^ after) & (WS_HSCROLL | WS_VSCROLL)) {
        handle->UpdateScrollBar(SB_HORZ);
        handle->UpdateScrollBar(SB_VERT);
    }
    return TRUE;
}

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    // A null string sets an empty text.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString != nullptr ? lpszString : ""));
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    if (lpszStringBuf == nullptr || nMaxCount <= 0)
        return 0;
    // The buffer holds an empty string even if the send does nothing.
    lpszStringBuf[0] = '\0';
    // nMaxCount includes the NUL, so the default handler copies at most nMaxCount - 1 bytes.
    return int(SendMessage(WM_GETTEXT, WPARAM(nMaxCount), reinterpret_cast<LPARAM>(lpszStringBuf)));
}

void CWnd::GetWindowText(CString& rString) const
{
    // The length is in UTF-8 bytes; one extra byte holds the NUL.
    const int length = GetWindowTextLength();
    if (length <= 0) {
        rString.Empty();
        return;
    }
    char* buffer = rString.GetBuffer(length + 1);
    GetWindowText(buffer, length + 1);
    // The string's length is fixed at the NUL that GetWindowText wrote.
    rString.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const
{
    return int(SendMessage(WM_GETTEXTLENGTH, 0, 0));
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    // bRedraw travels in lParam; a null font sends a null handle.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont != nullptr ? pFont->GetSafeHandle() : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const
{
    auto hfont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0));
    // nullptr when the window has no font.
    return hfont != nullptr ? CFont::FromHandle(hfont) : nullptr;
}

// ==================================================================== geometry

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    if (lpRect == nullptr)
        return;
    *lpRect = RECT{};
    QWidget* widget = WidgetOf(m_hWnd);
    if (widget == nullptr)
        return;
    // A top-level window reports its frame. A child reports its own area mapped to screen
    // coordinates.
    if (widget->isWindow()) {
        *lpRect = FromQRect(widget->frameGeometry());
        return;
    }
    *lpRect = FromQRect(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    if (lpRect == nullptr)
        return;
    WindowHandle* handle = Live(m_hWnd);
    *lpRect = handle != nullptr ? FromQRect(handle->ClientRect()) : RECT{};
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    QWidget* widget = WidgetOf(m_hWnd);
    if (widget == nullptr || lpPoint == nullptr)
        return;
    const QPoint global = widget->mapToGlobal(QPoint(lpPoint->x, lpPoint->y));
    *lpPoint = POINT{global.x(), global.y()};
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    QWidget* widget = WidgetOf(m_hWnd);
    if (widget == nullptr || lpPoint == nullptr)
        return;
    const QPoint local = widget->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y));
    *lpPoint = POINT{local.x(), local.y()};
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    if (lpRect == nullptr)
        return;
    POINT topLeft{lpRect->left, lpRect->top};
    POINT bottomRight{lpRect->right, lpRect->bottom};
    // Both corners are converted separately, so the width and height are kept.
    ScreenToClient(&topLeft);
    ScreenToClient(&bottomRight);
    *lpRect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    // Keeps the z-order and activation; only position and size change.
    SetWindowPos(nullptr, x, y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    if (lpRect != nullptr)
        MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    WindowHandle* handle = Live(m_hWnd);
    QWidget* widget = handle != nullptr ? handle->widget.data() : nullptr;
    if (widget == nullptr)
        return FALSE;
    if ((nFlags & SWP_NOMOVE) == 0) {
        QPoint position(x, y);
        // Child coordinates are the parent window's client coordinates, which may sit in a
        // helper widget of the parent.
        if (!widget->isWindow()) {
            QWidget* parentWindow = WidgetOf(AfxParentHandle(handle));
            QWidget* direct = widget->parentWidget();
            // For a helper widget at (0, 20) inside the parent window, the point (5, 5) in parent
            // client coordinates becomes (5, -15) in the helper's.
            if (parentWindow != nullptr && direct != nullptr && parentWindow != direct)
                position = direct->mapFrom(parentWindow, position);
        }
        widget->move(position);
    }
    // The size goes through AfxSetWindowSize with the window's style, as at creation.
    if ((nFlags & SWP_NOSIZE) == 0)
        AfxSetWindowSize(*widget, handle->style, QSize(cx, cy));
    // Only a null insert-after window is acted on, by raising the widget.
    if ((nFlags & SWP_NOZORDER) == 0 && pWndInsertAfter == nullptr)
        widget->raise();
    // With both SWP_SHOWWINDOW and SWP_HIDEWINDOW the window ends hidden.
    if (nFlags & SWP_SHOWWINDOW)
        widget->show();
    if (nFlags & SWP_HIDEWINDOW)
        widget->hide();
    // Scroll bars are laid out and any size change is reported after every call, even one that
    // moved nothing.
    handle->LayoutScrollBars();
    handle->NotifySizeIfChanged();
    return TRUE;
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    QWidget* widget = WidgetOf(m_hWnd);
    if (widget == nullptr)
        return;
    CRect area;
    // Centres over pAlternateOwner if given, else over the owner for a top-level window or the
    // parent for a child.
    CWnd* center = pAlternateOwner != nullptr ? pAlternateOwner : (widget->isWindow() ? GetOwner() : GetParent());
    // A child centres in its parent's client area and does nothing without a parent.
    if (!widget->isWindow()) {
        if (center == nullptr)
            return;
        center->GetClientRect(&area);
    } else if (center != nullptr && center->IsWindowVisible()) {
        center->GetWindowRect(&area);
    } else if (QScreen* screen = widget->screen()) {
        area = FromQRect(screen->availableGeometry());
    }
    // The window's own size, including its frame for a top-level window, which OuterGeometry
    // estimates even before the first show.
    const CRect own = widget->isWindow() ? FromQRect(OuterGeometry(widget)) : [this] {
        CRect rect;
        GetWindowRect(&rect);
        return rect;
    }();
    // For an area 1000 wide from 0 and a window 300 wide: left = 0 + (1000 - 300) / 2 = 350.
    const int left = area.left + (area.Width() - own.Width()) / 2;
    const int top = area.top + (area.Height() - own.Height()) / 2;
    SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Centring over an owner near a screen edge can push a top-level window partly off the screen,
    // so it is pulled back.
    if (widget->isWindow())
        AfxKeepOnScreen(*this);
}

void AfxKeepOnScreen(CWnd& window)
{
    QWidget* widget = WidgetOf(window.GetSafeHwnd());
    if (widget == nullptr || !widget->isWindow())
        return;
    const CRect own = FromQRect(OuterGeometry(widget));
    // Uses the screen under the window's centre; off every screen, the widget's own screen or else
    // the primary one.
    QScreen* screen = QGuiApplication::screenAt(ToQRect(own).center());
    if (screen == nullptr)
        screen = widget->screen() != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const CRect area = FromQRect(screen->availableGeometry());
    // Too large for the area: its top left corner stays in sight, where title and first
    // controls are.
    const int left = std::max(area.left, std::min(own.left, area.right - own.Width()));
    // For an area from 0 to 1920 and a window 600 wide at left 1500: min(1500, 1320) = 1320. A
    // window 2000 wide gives min(own, -80), then max(0, ...) = 0.
    const int top = std::max(area.top, std::min(own.top, area.bottom - own.Height()));
    // Moved only when a coordinate changed, so a window already in sight gets no move.
    if (left != own.left || top != own.top)
        window.SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::BringWindowToTop()
{
    if (QWidget* widget = WidgetOf(m_hWnd))
        widget->raise();
}

// ==================================================================== relations

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::GetOwner() const
{
    WindowHandle* handle = Live(m_hWnd);
    if (handle == nullptr)
        return nullptr;
    // An explicit owner first, else the parent.
    return handle->owner != nullptr ? FromHandle(handle->owner) : GetParent();
}

CWnd* CWnd::GetTopLevelParent() const
{
    return FromHandle(AfxTopLevelHandle(m_hWnd));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    if (pWnd == nullptr)
        return FALSE;
    // Walks up from pWnd's parent, so a window is not its own child, and a descendant at any depth
    // counts.
    for (HWND h = AfxParentHandle(pWnd->m_hWnd); h != nullptr; h = AfxParentHandle(h)) {
        if (h == m_hWnd)
            return TRUE;
    }
    return FALSE;
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    if (nCmd == GW_CHILD) {
        const std::vector<HWND> children = AfxChildHandles(m_hWnd);
        // The first child in AfxChildHandles order.
        return children.empty() ? nullptr : FromHandle(children.front());
    }
    if (nCmd == GW_OWNER) {
        WindowHandle* handle = Live(m_hWnd);
        return handle != nullptr ? FromHandle(handle->owner) : nullptr;
    }
    // The sibling commands need a parent; a top-level window has no siblings here.
    HWND parent = AfxParentHandle(m_hWnd);
    if (parent == nullptr)
        return nullptr;
    const std::vector<HWND> siblings = AfxChildHandles(parent);
    const auto it = std::find(siblings.begin(), siblings.end(), m_hWnd);
    if (it == siblings.end())
        return nullptr;
    switch (nCmd) {
    case GW_HWNDFIRST: return FromHandle(siblings.front());
    case GW_HWNDLAST: return FromHandle(siblings.back());
    case GW_HWNDNEXT: return it + 1 != siblings.end() ? FromHandle(*(it + 1)) : nullptr;
    case GW_HWNDPREV: return it != siblings.begin() ? FromHandle(*(it - 1)) : nullptr;
    // Unknown commands give nullptr.
    default: return nullptr;
    }
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

void CWnd::GetDlgItem(int nID, HWND* phWnd) const
{
    if (phWnd != nullptr)
        *phWnd = ::GetDlgItem(m_hWnd, nID);
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int nID)
{
    WindowHandle* handle = Live(m_hWnd);
    if (handle == nullptr)
        return 0;
    // Returns the previous ID, or 0 for a dead window.
    const int previous = int(handle->id);
    handle->id = UINT(nID);
    return previous;
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    // Direct children are checked before any descent. Below that the search goes child by child,
    // so a match under the first child wins over one under the second.
    for (HWND child : AfxChildHandles(m_hWnd)) {
        if (int(child->id) == nID && (!bOnlyPerm || child->permanent != nullptr))
            return FromHandle(child);
    }
    for (HWND child : AfxChildHandles(m_hWnd)) {
        // The descent goes through every child, permanent or not; bOnlyPerm only filters the
        // match.
        if (CWnd* found = FromHandle(child)->GetDescendantWindow(nID, bOnlyPerm))
            return found;
    }
    return nullptr;
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    if (CWnd* item = GetDlgItem(nID))
        item->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    rString.Empty();
    if (CWnd* item = GetDlgItem(nID))
        item->GetWindowText(rString);
    // The length in bytes: 0 with an empty string when no item has the ID.
    return rString.GetLength();
}

// ==================================================================== focus and capture

CWnd* CWnd::SetFocus()
{
    // Returns the window focused before, even when this window has no widget.
    CWnd* previous = GetFocus();
    QWidget* widget = WidgetOf(m_hWnd);
    if (widget == nullptr)
        return previous;
    // Remembered so that GetFocus can still report this window while its window is not active and
    // Qt reports no focus widget.
    g_focusRequest = widget;
    widget->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetCapture()
{
    CWnd* previous = GetCapture();
    // A dead handle passes nullptr, which releases capture as ReleaseCapture does.
    AfxSetCaptureHandle(Live(m_hWnd));
    return previous;
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(AfxCaptureHandle());
}

// ==================================================================== painting

void CWnd::Invalidate(BOOL bErase)
{
    InvalidateRect(nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    WindowHandle* handle = Live(m_hWnd);
    if (handle == nullptr || !handle->widget)
        return;
    // A null rectangle gives a null QRect, which stands for the whole window below.
    const QRect area = lpRect != nullptr ? ToQRect(*lpRect) : QRect();
    // A self-painted window records the area in its own invalid region; any other widget lets Qt
    // schedule the repaint.
    if (handle->selfPainted)
        handle->Invalidate(area, bErase != FALSE);
    else if (area.isNull())
        handle->widget->update();
    else
        handle->widget->update(area);
}

void CWnd::ValidateRect(LPCRECT lpRect)
{
    WindowHandle* handle = Live(m_hWnd);
    if (handle == nullptr)
        return;
    // A null rectangle validates everything.
    if (lpRect == nullptr)
        handle->invalid = QRegion();
    else
        handle->invalid -= ToQRect(*lpRect);
}

void CWnd::UpdateWindow()
{
    WindowHandle* handle = Live(m_hWnd);
    // Nothing is painted for a hidden window, or when called from within the window's own paint
    // event.
    if (handle == nullptr || !handle->widget || handle->inPaintEvent || !handle->widget->isVisible())
        return;
    // A top-level window just shown is painted once the display shows it, and that paint
    // goes out at once: the program may go on without the event loop for a while.
    if (handle->widget->isWindow() && AfxWaitUntilExposed(handle->widget)) {
        // Waiting runs events that may have destroyed the window, so the handle is looked up
        // again.
        handle = Live(m_hWnd);
        if (handle == nullptr || !handle->widget || !handle->widget->isVisible())
            return;
        AfxPaintWindowNow(handle->widget);
        return;
    }
    if (!handle->selfPainted) {
        // A widget that Qt paints itself is repainted at once.
        handle->widget->repaint();
        return;
    }
    // A self-painted window with nothing invalid needs no paint.
    if (handle->invalid.isEmpty())
        return;
    // The buffer is brought up to date here and now, whether or not Qt can show it yet
    // (a window not yet exposed paints at its first expose from the buffer).
    const QRect area = handle->invalid.boundingRect();
    // PaintPass sends messages whose handlers may destroy the window, hence the guard.
    QPointer<WindowHandle> guard(handle);
    handle->PaintPass();
    // Only the area that was invalid before the pass is repainted from the buffer.
    if (guard && guard->widget)
        guard->widget->repaint(area);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, void*, UINT flags)
{
    if (Live(m_hWnd) == nullptr)
        return FALSE;
    if (flags & RDW_INVALIDATE)
        InvalidateRect(lpRectUpdate, (flags & RDW_ERASE) != 0);
    if (flags & RDW_VALIDATE)
        ValidateRect(lpRectUpdate);
    if (flags & RDW_ALLCHILDREN) {
        for (HWND child : AfxChildHandles(m_hWnd))
            FromHandle(child)->RedrawWindow(nullptr, nullptr, flags & ~(RDW_UPDATENOW | RDW_ERASENOW));
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        // Then this window and its direct children are painted at once.
        UpdateWindow();
        if (flags & RDW_ALLCHILDREN) {
            for (HWND child : AfxChildHandles(m_hWnd))
                FromHandle(child)->UpdateWindow();
        }
    }
    return TRUE;
}

void CWnd::SetRedraw(BOOL bRedraw)
{
    SendMessage(WM_SETREDRAW, WPARAM(bRedraw), 0);
}

// ==================================================================== scroll bars

namespace {

WindowHandle::ScrollState* ScrollOf(HWND hWnd, int nBar)
{
    WindowHandle* handle = Live(hWnd);
    // Only SB_HORZ and SB_VERT index the array; any other bar value gives nullptr.
    if (handle == nullptr || (nBar != SB_HORZ && nBar != SB_VERT))
        return nullptr;
    return &handle->scroll[nBar];
}

// A bar keeps the position within nMin .. nMax - max(nPage - 1, 0), so the last page
// ends at nMax.
int ClampScrollPos(const WindowHandle::ScrollState& state, int pos)
{
    // For range 0..99 with page 10: top = 99 - 10 + 1 = 90, so positions run 0..90. With page 0
    // the top is maxPos, and a page larger than the range gives top = minPos.
    const int top = state.page > 0 ? std::max(state.minPos, state.maxPos - int(state.page) + 1) : state.maxPos;
    return std::clamp(pos, state.minPos, std::max(top, state.minPos));
}

} // namespace

int CWnd::SetScrollPos(int nBar, int nPos, BOOL)
{
    WindowHandle::ScrollState* state = ScrollOf(m_hWnd, nBar);
    if (state == nullptr)
        return 0;
    const int previous = state->pos;
    // Stores the clamped position, so asking for 95 in that example stores 90. The previous
    // position is returned.
    state->pos = ClampScrollPos(*state, nPos);
    m_hWnd->UpdateScrollBar(nBar);
    return previous;
}

int CWnd::GetScrollPos(int nBar) const
{
    const WindowHandle::ScrollState* state = ScrollOf(m_hWnd, nBar);
    return state != nullptr ? state->pos : 0;
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL)
{
    WindowHandle::ScrollState* state = ScrollOf(m_hWnd, nBar);
    if (state == nullptr)
        return;
    state->minPos = nMinPos;
    // A maximum below the minimum is raised to it, and the current position is clamped again to
    // the new range.
    state->maxPos = std::max(nMinPos, nMaxPos);
    state->pos = ClampScrollPos(*state, state->pos);
    m_hWnd->UpdateScrollBar(nBar);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const
{
    const WindowHandle::ScrollState* state = ScrollOf(m_hWnd, nBar);
    if (lpMinPos != nullptr)
        *lpMinPos = state != nullptr ? state->minPos : 0;
    if (lpMaxPos != nullptr)
        *lpMaxPos = state != nullptr ? state->maxPos : 0;
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL)
{
    WindowHandle::ScrollState* state = ScrollOf(m_hWnd, nBar);
    if (state == nullptr || lpScrollInfo == nullptr)
        return FALSE;
    // Only the parts named in fMask change. The position is clamped afterwards against the updated
    // range and page, whatever the mask.
    if (lpScrollInfo->fMask & SIF_RANGE) {
        state->minPos = lpScrollInfo->nMin;
        state->maxPos = std::max(lpScrollInfo->nMin, lpScrollInfo->nMax);
    }
    if (lpScrollInfo->fMask & SIF_PAGE)
        state->page = lpScrollInfo->nPage;
    if (lpScrollInfo->fMask & SIF_POS)
        state->pos = lpScrollInfo->nPos;
    state->pos = ClampScrollPos(*state, state->pos);
    m_hWnd->UpdateScrollBar(nBar);
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) const
{
    const WindowHandle::ScrollState* state = ScrollOf(m_hWnd, nBar);
    if (state == nullptr || lpScrollInfo == nullptr)
        return FALSE;
    // fMask is set to nMask, and fields not asked for keep what the caller had in them.
    lpScrollInfo->fMask = nMask;
    if (nMask & SIF_RANGE) {
        lpScrollInfo->nMin = state->minPos;
        lpScrollInfo->nMax = state->maxPos;
    }
    if (nMask & SIF_PAGE)
        lpScrollInfo->nPage = state->page;
    if (nMask & SIF_POS)
        lpScrollInfo->nPos = state->pos;
    if (nMask & SIF_TRACKPOS)
        lpScrollInfo->nTrackPos = state->trackPos;
    return TRUE;
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    WindowHandle* handle = Live(m_hWnd);
    if (handle == nullptr)
        return;
    // SB_BOTH sets or clears both style bits. Any other value changes no bits, but the bars are
    // still updated.
    DWORD bits = 0;
    if (nBar == UINT(SB_HORZ) || nBar == UINT(SB_BOTH))
        bits |= WS_HSCROLL;
    if (nBar == UINT(SB_VERT) || nBar == UINT(SB_BOTH))
        bits |= WS_VSCROLL;
    if (bShow)
        handle->style |= bits;
    else
        handle->style &= ~bits;
    handle->UpdateScrollBar(SB_HORZ);
    handle->UpdateScrollBar(SB_VERT);
}

CScrollBar* CWnd::GetScrollBarCtrl(int) const
{
    // A window's own bars have no control object, so this is always nullptr.
    return nullptr;
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    // Without a caption, the application's name is used.
    return ::MessageBox(m_hWnd, lpszText, lpszCaption != nullptr ? lpszCaption : AfxGetAppName(), nType);
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    CControlCmdUI state;
    for (HWND child : AfxChildHandles(m_hWnd)) {
        if (!AfxIsLiveHandle(child) || child->id == 0 || child->id == 0xFFFF)
            continue;
        state.m_nID = child->id;
        // One CControlCmdUI is reused, retargeted at each child in turn.
        state.m_pOther = FromHandle(child);
        // A handler of this window itself owns the control; the target is not asked.
        if (CCmdTarget::DispatchOwnCmdMsg(child->id, CN_COMMAND, &state, nullptr))
            continue;
        // Only push buttons go grey for want of a handler; check boxes and radios stay usable.
        BOOL disable = bDisableIfNoHandler;
        if (disable) {
            const UINT kind = child->style & 0x0F;
            disable = IsButtonClass(child) && kind != BS_AUTOCHECKBOX && kind != BS_AUTO3STATE && kind != BS_GROUPBOX &&
                      kind != BS_AUTORADIOBUTTON;
        }
        state.DoUpdate(pTarget, disable);
    }
}

// ==================================================================== handlers

int CWnd::OnCreate(LPCREATESTRUCT) { return int(Default()); }
// Each default handler replays the current message through Default to DefWindowProc, whatever
// arguments it was given.
void CWnd::OnDestroy() { Default(); }

void CWnd::OnNcDestroy()
{
    // When the main window goes, the loop is asked to end and m_pMainWnd is cleared, so the
    // program ends with its main window.
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this) {
        AfxPostQuitMessage(0);
        app->m_pMainWnd = nullptr;
    }
    // Default runs while the object is still attached. Detach follows, then PostNcDestroy as the
    // very last call, after which the object may be gone.
    Default();
    Detach();
    PostNcDestroy();
}

void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return BOOL(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return BOOL(Default()); }

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // A scroll bar control gets the message back first. A window's own bars (null pScrollBar) go
    // straight to Default.
    if (pScrollBar != nullptr && ReflectLastMsg(pScrollBar->m_hWnd))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar != nullptr && ReflectLastMsg(pScrollBar->m_hWnd))
        return;
    Default();
}

void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT brush = 0;
    // A control that handles the reflected message supplies the brush, even a null one.
    if (pWnd != nullptr && ReflectLastMsg(pWnd->m_hWnd, &brush))
        return reinterpret_cast<HBRUSH>(brush);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCancelMode() { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return int(Default()); }

// Owner-draw messages go back to the control that raised them.
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // Menu items have no control window, so they are not reflected.
    if (lpDrawItemStruct != nullptr && lpDrawItemStruct->CtlType != ODT_MENU &&
        ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct != nullptr && lpMeasureItemStruct->CtlType != ODT_MENU &&
        ReflectLastMsg(::GetDlgItem(m_hWnd, nIDCtl)))
        return;
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    LRESULT result = 0;
    // The control's answer is the comparison result; otherwise Default decides.
    if (lpCompareItemStruct != nullptr && ReflectLastMsg(lpCompareItemStruct->hwndItem, &result))
        return int(result);
    return int(Default());
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct)
{
    if (lpDeleteItemStruct != nullptr && ReflectLastMsg(lpDeleteItemStruct->hwndItem))
        return;
    Default();
}

void CWnd::OnWinIniChange(LPCTSTR) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }

// ==================================================================== handle-level calls

BOOL IsWindow(HWND hWnd)
{
    return AfxIsLiveHandle(hWnd);
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowHandle* handle = Live(hWnd);
    // A dead or null handle answers 0.
    return handle != nullptr ? handle->Send(message, wParam, lParam) : 0;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowHandle* handle = Live(hWnd);
    // FALSE only for a dead handle; otherwise the message is queued and TRUE returned.
    if (handle == nullptr)
        return FALSE;
    handle->Post(message, wParam, lParam);
    return TRUE;
}

HWND GetParent(HWND hWnd)
{
    WindowHandle* handle = Live(hWnd);
    if (handle == nullptr || !handle->widget)
        return nullptr;
    // A child's parent is the window above it.
    if (!handle->widget->isWindow())
        return AfxParentHandle(handle);
    // A popup's parent is its owner, so its messages reach the window that opened it.
    return (handle->style & WS_POPUP) ? Live(handle->owner) : nullptr;
}

HWND GetDlgItem(HWND hDlg, int nID)
{
    // Searches direct children only, and the first with the ID wins.
    for (HWND child : AfxChildHandles(hDlg)) {
        if (int(child->id) == nID)
            return child;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd)
{
    WindowHandle* handle = Live(hWnd);
    return handle != nullptr ? int(handle->id) : 0;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    CWnd* wnd = CWnd::FromHandle(hWnd);
    return wnd != nullptr ? wnd->EnableWindow(bEnable) : FALSE;
}

BOOL IsWindowEnabled(HWND hWnd)
{
    CWnd* wnd = CWnd::FromHandle(hWnd);
    return wnd != nullptr && wnd->IsWindowEnabled();
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    CWnd* wnd = CWnd::FromHandle(hWnd);
    return wnd != nullptr ? wnd->ShowWindow(nCmdShow) : FALSE;
}

BOOL SetWindowText(HWND hWnd, LPCTSTR lpString)
{
    // Unlike SendMessage, a dead handle gives FALSE here.
    if (Live(hWnd) == nullptr)
        return FALSE;
    SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString != nullptr ? lpString : ""));
    return TRUE;
}

int GetWindowText(HWND hWnd, LPTSTR lpString, int nMaxCount)
{
    CWnd* wnd = CWnd::FromHandle(hWnd);
    if (wnd == nullptr) {
        // Even without a window the buffer is left holding an empty string.
        if (lpString != nullptr && nMaxCount > 0)
            lpString[0] = '\0';
        return 0;
    }
    return wnd->GetWindowText(lpString, nMaxCount);
}

int GetWindowTextLength(HWND hWnd)
{
    return int(SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    CWnd* wnd = CWnd::FromHandle(hWnd);
    if (wnd == nullptr)
        return FALSE;
    wnd->GetWindowRect(lpRect);
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    CWnd* wnd = CWnd::FromHandle(hWnd);
    if (wnd == nullptr)
        return FALSE;
    wnd->GetClientRect(lpRect);
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    CWnd* wnd = CWnd::FromHandle(hWnd);
    if (wnd == nullptr)
        return FALSE;
    wnd->ClientToScreen(lpPoint);
    return TRUE;
}

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags)
{
    CWnd* wnd = CWnd::FromHandle(hWnd);
    return wnd != nullptr && wnd->SetWindowPos(CWnd::FromHandle(hWndInsertAfter), x, y, cx, cy, uFlags);
}

BOOL DestroyWindow(HWND hWnd)
{
    return AfxDestroyWindowHandle(hWnd);
}

HWND SetFocus(HWND hWnd)
{
    // The focus is read before the change, so the window focused before is returned.
    HWND previous = GetFocus();
    if (CWnd* wnd = CWnd::FromHandle(hWnd))
        wnd->SetFocus();
    return previous;
}

HWND GetFocus()
{
    QWidget* focus = QApplication::focusWidget();
    // When Qt reports no focus widget, the last SetFocus target counts only if it is still its
    // window's focus widget.
    if (focus == nullptr && g_focusRequest && g_focusRequest->window()->focusWidget() == g_focusRequest)
        focus = g_focusRequest.data();
    // An inner widget of a control (a combo box's line edit) stands for the control.
    for (QWidget* w = focus; w != nullptr; w = w->parentWidget()) {
        if (HWND handle = AfxHandleFromWidget(w))
            return handle;
        // The walk stops at the top-level widget, so a focus widget with no handle up to its
        // window gives nullptr.
        if (w->isWindow())
            break;
    }
    return nullptr;
}

HWND GetCapture()
{
    return AfxCaptureHandle();
}

BOOL ReleaseCapture()
{
    AfxSetCaptureHandle(nullptr);
    return TRUE;
}

BOOL InvalidateRect(HWND hWnd, LPCRECT lpRect, BOOL bErase)
{
    CWnd* wnd = CWnd::FromHandle(hWnd);
    if (wnd == nullptr)
        return FALSE;
    wnd->InvalidateRect(lpRect, bErase);
    return TRUE;
}

BOOL UpdateWindow(HWND hWnd)
{
    CWnd* wnd = CWnd::FromHandle(hWnd);
    if (wnd == nullptr)
        return FALSE;
    wnd->UpdateWindow();
    return TRUE;
}

LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowHandle* handle = Live(hWnd);
    if (handle == nullptr)
        return 0;
    LRESULT result = 0;
    // The window class's procedure sees the message first and returns TRUE when it produced the
    // result. Only otherwise does the generic default run.
    if (handle->windowClass != nullptr && handle->windowClass->windowProc &&
        handle->windowClass->windowProc(handle, message, wParam, lParam, result))
        return result;
    return GenericDefWindowProc(handle, message, wParam, lParam);
}

int GetSystemMetrics(int nIndex)
{
    // Without a GUI application every metric is 0.
    if (!AfxEnsureGuiApplication())
        return 0;
    switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr)
            return 0;
        // The whole primary screen, not its available area.
        return nIndex == SM_CXSCREEN ? screen->geometry().width() : screen->geometry().height();
    }
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        // Both scroll bar thicknesses are the style's single scroll bar extent.
        return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    default:
        // Unsupported indexes give 0.
        return 0;
    }
}

BOOL MessageBeep(UINT)
{
    // Beeps only with a GUI application, and TRUE is returned either way.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
        QApplication::beep();
    return TRUE;
}

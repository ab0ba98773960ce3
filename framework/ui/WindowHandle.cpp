/*
 * Maps Qt widgets onto a Win32-style window model. Each WindowHandle is a QObject child of its
 * widget that filters the widget's events, turns them into window messages and sends them to the
 * window object's WindowProc, with a per-thread stack of message frames naming the message in
 * progress. Posted messages and timer ticks travel as custom Qt events to the handle. Plain
 * windows paint by WM_PAINT into a back buffer that the paint event then copies to the screen.
 * Scroll bars and size notices are kept per handle; a size change found during a scroll bar update
 * is sent later from the event queue. Shared state covers the class registry, the set of live
 * handles and the capture, cursor-target and last-focus pointers; destruction runs owned windows,
 * WM_DESTROY, children, WM_NCDESTROY, then deletes the widget later.
 */
#include "framework/ui/WindowHandle.h"

#include "framework/core/NeverDestroyed.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/CWnd.h"
#include "framework/ui/DialogWindow.h"
#include "framework/ui/NumericLocale.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <strings.h>
#include <unordered_set>

namespace {

// Queued size notices in a row after which a scroll bar no longer hides again.
constexpr int kMaxSettlingRounds = 3;

// ---------------------------------------------------------------- window classes

bool SameClassName(const std::string& a, const char* b)
{
    // strcasecmp ignores ASCII case, so "ListBox" and "listbox" name the same registered class.
    return strcasecmp(a.c_str(), b) == 0;
}

// Records are never freed: handles keep pointers to the class they were made with.
std::vector<std::unique_ptr<WindowClassInfo>>& ClassRegistry()
{
    static NeverDestroyed<std::vector<std::unique_ptr<WindowClassInfo>>> registry;
    return registry.Get();
}

// A name whose pointer value fits in the low 16 bits is an integer identifier, not a string: a
// pointer value of 0x1234 gives true, and 0x10000 gives false.
bool IsIntResource(LPCTSTR name)
{
    return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}

// ---------------------------------------------------------------- live handles

std::unordered_set<const WindowHandle*>& LiveHandles()
{
    // The constructor adds each handle and the destructor removes it, so IsLive can reject a
    // pointer to a deleted handle without reading through it.
    static NeverDestroyed<std::unordered_set<const WindowHandle*>> handles;
    return handles.Get();
}

bool IsLive(const WindowHandle* handle)
{
    // Membership is tested before destroyed is read, so a dangling pointer is never dereferenced.
    // A handle that AfxDestroyWindowHandle finished but whose widget is not yet deleted counts as
    // dead.
    return handle != nullptr && LiveHandles().count(handle) != 0 && !handle->destroyed;
}

// ---------------------------------------------------------------- messages

thread_local AfxMessageFrame* t_currentFrame = nullptr;

// Pushes a frame on the calling thread's frame stack for its lifetime. outer links to the
// enclosing frame, so a nested Send restores the previous frame when it returns, by exception as
// well.
class MessageFrameScope {
public:
    explicit MessageFrameScope(AfxMessageFrame& frame) : m_frame(frame)
    {
        frame.outer = t_currentFrame;
        t_currentFrame = &frame;
    }
    ~MessageFrameScope() { t_currentFrame = m_frame.outer; }
    MessageFrameScope(const MessageFrameScope&) = delete;
    MessageFrameScope& operator=(const MessageFrameScope&) = delete;

private:
    AfxMessageFrame& m_frame;
};

// Each static is initialised once, so the posted-message type and the timer type are two distinct
// ids reserved from Qt's user event range.
QEvent::Type PostedMessageEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

QEvent::Type TimerMessageEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// Holds a message from Post until the event loop hands it to WindowHandle::event.
class PostedMessageEvent final : public QEvent {
public:
    PostedMessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
        : QEvent(PostedMessageEventType()), message(message), wParam(wParam), lParam(lParam)
    {
    }
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class TimerMessageEvent final : public QEvent {
public:
    explicit TimerMessageEvent(UINT_PTR id) : QEvent(TimerMessageEventType()), id(id) {}
    UINT_PTR id;
};

// x goes in the low word and y in the high word, each cut to a signed 16-bit value: (-3, 20) gives
// low word 0xFFFD and high word 0x0014.
LPARAM PointParam(QPoint p)
{
    return LPARAM(MAKELONG(WORD(SHORT(p.x())), WORD(SHORT(p.y()))));
}

// Alt has no flag, and the X buttons are not reported.
UINT MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    UINT flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// The window message of a mouse button event; 0 for buttons the program does not know.
UINT MouseButtonMessage(QEvent::Type type, Qt::MouseButton button, bool classTakesDoubleClicks)
{
    // Up and double-click messages follow each down message at offsets 1 and 2, so a right release
    // gives WM_RBUTTONDOWN + 1. On a class without CS_DBLCLKS a double click becomes a second down
    // message.
    int kind = 0; // 0 down, 1 up, 2 double click
    if (type == QEvent::MouseButtonRelease)
        kind = 1;
    else if (type == QEvent::MouseButtonDblClick)
        kind = classTakesDoubleClicks ? 2 : 0;
    switch (button) {
    case Qt::LeftButton:
        return WM_LBUTTONDOWN + UINT(kind);
    case Qt::RightButton:
        return WM_RBUTTONDOWN + UINT(kind);
    case Qt::MiddleButton:
        return WM_MBUTTONDOWN + UINT(kind);
    default:
        return 0;
    }
}

// Covers the keyboard messages WM_KEYDOWN to WM_SYSCHAR and the mouse messages WM_MOUSEMOVE to
// WM_MBUTTONDBLCLK. WM_MOUSEWHEEL lies above this range, so SendFromQt does not pre-translate it.
bool IsInputMessage(UINT message)
{
    return (message >= WM_KEYDOWN && message <= WM_SYSCHAR) || (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK);
}

// The user's keys, clicks and wheel turns, which a disabled window does not take.
bool IsUserInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// The window under the pointer's WM_SETCURSOR, whose widget SetCursor changes.
QPointer<WindowHandle> g_cursorTarget;
// Set by AfxSetCaptureHandle. The QPointer turns null when the handle is deleted, and
// AfxCaptureHandle also checks liveness, which covers a destroyed handle that still exists.
QPointer<WindowHandle> g_capture;
// The widget that last lost the focus, for the old-focus argument of WM_SETFOCUS.
QPointer<QWidget> g_lastFocusOut;

// ---------------------------------------------------------------- plain windows

// A window that paints itself: its paint event runs the paint pass into the back buffer
// and shows the buffer.
class PlainWindowWidget final : public QWidget {
public:
    // The back buffer covers every pixel that Present draws, so Qt neither fills a background nor
    // erases first. Mouse tracking makes moves with no button down produce WM_MOUSEMOVE.
    explicit PlainWindowWidget(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
    }

    // Set by the WindowHandle constructor when it recognises this widget type. Until then paint
    // events draw nothing.
    WindowHandle* handle = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (handle == nullptr || handle->destroyed)
            return;
        // The WM_PAINT handler may delete the handle. The guard then reads null, so Present and
        // the flag reset are skipped.
        QPointer<WindowHandle> guard(handle);
        // While this flag is set, AfxReleaseCoveredBackBuffers leaves this buffer alone in the
        // middle of the paint.
        handle->inPaintEvent = true;
        handle->PaintPass();
        if (guard) {
            guard->Present(event->rect());
            guard->inPaintEvent = false;
        }
    }
};

} // namespace

// ==================================================================== classes

const WindowClassInfo* AfxRegisterWindowClass(WindowClassInfo info)
{
    // A name that is already registered is appended again. AfxFindWindowClass searches from the
    // back, so the newest registration wins, and the older record stays valid for handles already
    // using it.
    ClassRegistry().push_back(std::make_unique<WindowClassInfo>(std::move(info)));
    return ClassRegistry().back().get();
}

// Returns null for integer identifiers and for unknown names, and the handle then has no class.
// Callers treat that as taking double clicks and making a plain CWnd as its temporary object.
const WindowClassInfo* AfxFindWindowClass(LPCTSTR name)
{
    if (name == nullptr || IsIntResource(name))
        return nullptr;
    auto& registry = ClassRegistry();
    for (auto it = registry.rbegin(); it != registry.rend(); ++it) {
        if (SameClassName((*it)->name, name))
            return it->get();
    }
    return nullptr;
}

// ==================================================================== handle

WindowHandle::WindowHandle(QWidget* widget, const WindowClassInfo* windowClass, DWORD style, DWORD exStyle, UINT id)
    : QObject(widget), widget(widget), windowClass(windowClass), style(style), exStyle(exStyle), id(id)
{
    // The handle is a QObject child of the widget, so deleting the widget deletes the handle and
    // runs the destructor path below.
    LiveHandles().insert(this);
    if (widget != nullptr)
        widget->installEventFilter(this);
    // Only widgets from AfxNewPlainWindowWidget become self-painted. That switches on the back
    // buffer, WM_PAINT, WM_SETCURSOR on mouse moves, and the swallowing of unhandled input.
    if (auto* plain = dynamic_cast<PlainWindowWidget*>(widget)) {
        plain->handle = this;
        selfPainted = true;
    }
}

WindowHandle::~WindowHandle()
{
    // The widget is going away without DestroyWindow (its parent widget was deleted):
    // the window object still hears of it, but may no longer touch the widget.
    if (!destroyed && !destroying) {
        // destroying makes SendFromQt, timers and posted messages ignore the window while its last
        // messages run. Nulling the widget lets handlers see that it has none.
        destroying = true;
        widget = nullptr;
        timers.clear();
        Send(WM_DESTROY, 0, 0);
        Send(WM_NCDESTROY, 0, 0);
    }
    destroyed = true;
    LiveHandles().erase(this);
    // The object's m_hWnd is cleared only if it still points here, since the object may meanwhile
    // have been attached to another handle.
    if (permanent != nullptr && permanent->m_hWnd == this)
        permanent->m_hWnd = nullptr;
    if (temporary)
        temporary->m_hWnd = nullptr;
    temporary.reset();
}

// Returns the permanent object when one is attached. Otherwise it makes a temporary wrapper on
// first use, from the class factory or else a plain CWnd. The handle owns the wrapper until its
// destructor.
CWnd* WindowHandle::Object()
{
    if (permanent != nullptr)
        return permanent;
    if (!temporary) {
        if (windowClass != nullptr && windowClass->createTemporaryObject)
            temporary = windowClass->createTemporaryObject();
        if (!temporary)
            temporary = std::make_unique<CWnd>();
        temporary->m_hWnd = this;
    }
    return temporary.get();
}

// Synchronous: the window procedure runs before this returns. Once the handle is destroyed it
// returns 0 and calls nothing. The frame keeps fromQt false.
LRESULT WindowHandle::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (destroyed)
        return 0;
    AfxMessageFrame frame;
    frame.hWnd = this;
    frame.msg = MSG{this, message, wParam, lParam, 0, {}};
    return SendFrame(frame);
}

// For the length of WindowProc, AfxCurrentMessageFrame returns this frame, so a handler can read
// or set its fields, such as passToQt.
LRESULT WindowHandle::SendFrame(AfxMessageFrame& frame)
{
    MessageFrameScope scope(frame);
    return Object()->WindowProc(frame.msg.message, frame.msg.wParam, frame.msg.lParam);
}

// Qt drops pending posted events of a deleted QObject, so a message posted to a handle deleted
// before delivery never runs.
void WindowHandle::Post(UINT message, WPARAM wParam, LPARAM lParam)
{
    QCoreApplication::postEvent(this, new PostedMessageEvent(message, wParam, lParam));
}

// Returns whether Qt should treat the event as consumed. It is consumed when the window is going
// away, when pre-translation took an input message, or when the handler deleted or destroyed the
// window; otherwise it is consumed unless the handler set passToQt.
bool WindowHandle::SendFromQt(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (destroyed || destroying)
        return true;
    AfxMessageFrame frame;
    frame.hWnd = this;
    frame.msg = MSG{this, message, wParam, lParam, 0, {}};
    frame.fromQt = true;
    if (IsInputMessage(message) && AfxPreTranslateInput(frame.msg))
        return true;
    QPointer<WindowHandle> guard(this);
    SendFrame(frame);
    AfxRequestIdleProcessing();
    // The guard catches deletion, and IsLive also catches a DestroyWindow that marked the handle
    // destroyed without deleting it yet.
    if (!guard || !IsLive(guard))
        return true;
    return !frame.passToQt;
}

namespace {

// A control sized while hidden lays out its viewport only when first shown; until then
// the viewport keeps Qt's default size. Lay it out now as showing would, so that a
// dialog's initialisation measures the control as the user will see it. The resize stays
// pending: showing lays it out again with the rows and scroll bars it has by then.
void LayOutBeforeShowing(QWidget& control)
{
    if (!control.testAttribute(Qt::WA_PendingResizeEvent))
        return;
    control.setAttribute(Qt::WA_PendingResizeEvent, false); // a size handler measuring again
    // An invalid old size is what Qt gives a widget's first resize event, so the control lays
    // itself out as it would on first show.
    QResizeEvent resize(control.size(), QSize());
    QCoreApplication::sendEvent(&control, &resize);
    control.setAttribute(Qt::WA_PendingResizeEvent, true);
}

} // namespace

QRect WindowHandle::ClientRect() const
{
    if (!widget)
        return {};
    // A control that scrolls by itself (list, multi-line edit) draws in its viewport: its
    // client area ends at its own scroll bars and border, as owner-drawn rows expect.
    if (auto* scrolling = qobject_cast<QAbstractScrollArea*>(widget.data())) {
        // Scroll areas report their viewport, so their own frame and scroll bars are outside the
        // client area. Own scroll bars from the scroll array apply to other widgets.
        LayOutBeforeShowing(*scrolling);
        return QRect(QPoint(0, 0), scrolling->viewport()->size());
    }
    // For example, a 300x200 widget with a visible 16-pixel vertical bar gives a client area of
    // 284x200. Sizes are clamped at zero.
    int width = widget->width();
    int height = widget->height();
    if (scroll[SB_VERT].visible && scroll[SB_VERT].bar != nullptr)
        width -= scroll[SB_VERT].bar->width();
    if (scroll[SB_HORZ].visible && scroll[SB_HORZ].bar != nullptr)
        height -= scroll[SB_HORZ].bar->height();
    return QRect(0, 0, std::max(width, 0), std::max(height, 0));
}

// ---------------------------------------------------------------- painting

void WindowHandle::EnsureBackBuffer()
{
    // Reallocates only when the client size changed or there is no buffer. A new buffer starts
    // white with everything invalid and erase pending, so the next WM_PAINT redraws it all. An
    // empty size leaves no buffer, and PaintPass then skips.
    const QSize size = ClientRect().size();
    if (backBuffer.size() == size && !backBuffer.isNull())
        return;
    if (size.isEmpty()) {
        backBuffer = QImage();
        return;
    }
    backBuffer = QImage(size, QImage::Format_RGB32);
    backBuffer.fill(Qt::white);
    invalid = QRegion(QRect(QPoint(0, 0), size));
    eraseNeeded = true;
}

void AfxReleaseCoveredBackBuffers()
{
    // Frees the buffers of windows that are hidden or whose visible region is empty, and marks
    // their whole client area invalid, so the next paint rebuilds the buffer at the size of that
    // moment. The const_cast is needed because the live set stores const pointers.
    for (const WindowHandle* live : LiveHandles()) {
        auto* handle = const_cast<WindowHandle*>(live);
        if (handle->backBuffer.isNull() || handle->destroyed || handle->inPaintEvent || !handle->widget ||
            (handle->widget->isVisible() && !handle->widget->visibleRegion().isEmpty()))
            continue;
        handle->backBuffer = QImage();
        handle->invalid = QRegion(QRect(QPoint(0, 0), handle->ClientRect().size()));
        handle->eraseNeeded = true;
    }
}

// A null area means the whole client area. The area is clipped to the client, added to the invalid
// region, and repainted through Qt. For example, (-10,-10,50,50) in a 200x100 client becomes
// (0,0,40,40).
void WindowHandle::Invalidate(const QRect& area, bool erase)
{
    if (!widget)
        return;
    const QRect client = ClientRect();
    const QRect clipped = area.isNull() ? client : area.intersected(client);
    if (clipped.isEmpty())
        return;
    invalid += clipped;
    if (erase)
        eraseNeeded = true;
    widget->update(clipped);
}

// Runs inside the paint event. It makes or resizes the buffer, then sends WM_PAINT only when
// something is invalid, so a paint event for an already valid area only shows the buffer.
void WindowHandle::PaintPass()
{
    if (!selfPainted || !widget || destroyed)
        return;
    EnsureBackBuffer();
    if (invalid.isEmpty() || backBuffer.isNull())
        return;
    Send(WM_PAINT, 0, 0);
    // A handler that never began painting must not leave the area invalid for ever.
    invalid = QRegion();
    eraseNeeded = false;
}

void WindowHandle::Present(const QRect& area)
{
    if (!widget || backBuffer.isNull())
        return;
    // Only the part of the exposed rect that the buffer covers is copied. With
    // WA_OpaquePaintEvent, Qt clears nothing outside it.
    const QRect shown = area.intersected(QRect(QPoint(0, 0), backBuffer.size()));
    if (shown.isEmpty())
        return;
    QPainter painter(widget);
    painter.drawImage(shown.topLeft(), backBuffer, shown);
}

// ---------------------------------------------------------------- scroll bars

void WindowHandle::EnsureScrollBar(int bar)
{
    // The bar is made on first need as a hidden child of the widget. The handle is the context of
    // both connections, so they end with the handle.
    ScrollState& state = scroll[bar];
    if (state.bar != nullptr || !widget)
        return;
    state.bar = new QScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, widget);
    state.bar->hide();
    connect(state.bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) { OnScrollAction(bar, action); });
    connect(state.bar, &QAbstractSlider::sliderReleased, this, [this, bar] { OnScrollReleased(bar); });
}

void WindowHandle::UpdateScrollBar(int bar)
{
    ScrollState& state = scroll[bar];
    const DWORD styleBit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    // A bar is wanted only when the window has the matching style bit and a range of more than one
    // position.
    const bool wanted = (style & styleBit) != 0 && state.maxPos > state.minPos;
    if (!wanted && state.bar == nullptr)
        return;
    EnsureScrollBar(bar);
    if (state.bar == nullptr)
        return;
    // A bar shows nPage units of nMax - nMin + 1; the slider's range excludes the page.
    const int page = int(std::min<UINT>(state.page, UINT(std::max(state.maxPos - state.minPos + 1, 0))));
    const int sliderMax = page > 0 ? std::max(state.minPos, state.maxPos - page + 1) : state.maxPos;
    // Blocks every signal of the bar while the window's own values are set, so they do not come
    // back as scroll messages.
    const QSignalBlocker blocker(state.bar);
    state.bar->setRange(state.minPos, sliderMax);
    state.bar->setPageStep(std::max(page, 1));
    state.bar->setSliderPosition(state.pos);
    if (state.visible == wanted)
        return;
    // Bars that keep coming and going as the window answers its own size notices: a bar
    // stays shown, so that what it scrolls can still be reached, and the layout rests.
    if (!wanted && inQueuedSizeNotice && settlingRounds > kMaxSettlingRounds)
        return;
    state.visible = wanted;
    // While the depth is above zero, the NotifySizeIfChanged at the end of LayoutScrollBars queues
    // the WM_SIZE instead of sending it from inside the bar update.
    ++scrollUpdateDepth;
    LayoutScrollBars();
    --scrollUpdateDepth;
}

int WindowHandle::ScrollBarExtent() const
{
    return widget ? widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget) : 0;
}

// The client size with the window's own visible bars added back, which is the room the window has
// before its bars take their share.
QSize WindowHandle::BareClientSize() const
{
    QSize size = ClientRect().size();
    if (scroll[SB_VERT].visible && scroll[SB_VERT].bar != nullptr)
        size.rwidth() += scroll[SB_VERT].bar->width();
    if (scroll[SB_HORZ].visible && scroll[SB_HORZ].bar != nullptr)
        size.rheight() += scroll[SB_HORZ].bar->height();
    return size;
}

// The vertical bar sits on the right edge and the horizontal bar on the bottom, each shortened
// when the other shows. For a 300x200 widget with extent 16 and both bars, they get (284,0,16,184)
// and (0,184,284,16), leaving the corner empty.
void WindowHandle::LayoutScrollBars()
{
    if (!widget)
        return;
    const int extent = ScrollBarExtent();
    const bool vertical = scroll[SB_VERT].visible && scroll[SB_VERT].bar != nullptr;
    const bool horizontal = scroll[SB_HORZ].visible && scroll[SB_HORZ].bar != nullptr;
    const int width = widget->width();
    const int height = widget->height();
    if (scroll[SB_VERT].bar != nullptr) {
        scroll[SB_VERT].bar->setGeometry(width - extent, 0, extent, height - (horizontal ? extent : 0));
        scroll[SB_VERT].bar->setVisible(vertical);
    }
    if (scroll[SB_HORZ].bar != nullptr) {
        scroll[SB_HORZ].bar->setGeometry(0, height - extent, width - (vertical ? extent : 0), extent);
        scroll[SB_HORZ].bar->setVisible(horizontal);
    }
    // Showing or hiding a bar changes the client area, so the size is checked again here.
    NotifySizeIfChanged();
}

// The window moves its own bar (SetScrollPos); Qt's move is taken back before the
// window hears of the action.
void WindowHandle::OnScrollAction(int bar, int action)
{
    // Qt actions map to scroll codes. Any other action, such as SliderNoAction, sends nothing.
    ScrollState& state = scroll[bar];
    UINT code = 0;
    int position = state.pos;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove:
        code = SB_THUMBTRACK;
        // Only a thumb drag reports Qt's position. The other codes carry the window's stored
        // position, and the slider is put back to it.
        position = state.bar->sliderPosition();
        break;
    default:
        return;
    }
    if (code != SB_THUMBTRACK)
        state.bar->setSliderPosition(state.pos);
    // Kept for the SB_THUMBPOSITION that OnScrollReleased sends with the last dragged position.
    state.trackPos = position;
    const UINT message = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
    SendFromQt(message, MAKELONG(WORD(code), WORD(position)), 0);
}

// Sends SB_THUMBPOSITION and then SB_ENDSCROLL, stopping if either handler destroys the window.
// Then it silently moves the slider back to the position the window set.
void WindowHandle::OnScrollReleased(int bar)
{
    ScrollState& state = scroll[bar];
    const UINT message = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
    QPointer<WindowHandle> guard(this);
    SendFromQt(message, MAKELONG(WORD(SB_THUMBPOSITION), WORD(state.trackPos)), 0);
    if (!guard || destroyed)
        return;
    SendFromQt(message, MAKELONG(WORD(SB_ENDSCROLL), 0), 0);
    if (!guard || destroyed || state.bar == nullptr)
        return;
    const QSignalBlocker blocker(state.bar);
    state.bar->setSliderPosition(state.pos);
}

// ---------------------------------------------------------------- events

void WindowHandle::NotifySizeIfChanged()
{
    // Does nothing until AfxCreateWindowHandle sets created. It compares the client size with the
    // last size sent, so repeated resize and layout calls give one WM_SIZE per real change.
    if (!widget || !created)
        return;
    const QSize size = ClientRect().size();
    if (size == notifiedSize)
        return;
    if (scrollUpdateDepth > 0) {
        QueueSizeNotice();
        return;
    }
    notifiedSize = size;
    // Dropping the buffer and invalidating all with erase makes the next paint redraw the whole
    // window at the new size.
    if (selfPainted) {
        // The buffer of the new size is made when the window paints (or is drawn into):
        // a window resized on its way to the screen never holds one of its passing sizes.
        backBuffer = QImage();
        Invalidate(QRect(), true);
    }
    const UINT kind = widget->isMaximized() ? SIZE_MAXIMIZED : widget->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
    // lParam packs the client width in the low word and the height in the high word, for example
    // 284x200 as low 284, high 200.
    Send(WM_SIZE, kind, LPARAM(MAKELONG(WORD(size.width()), WORD(size.height()))));
}

void WindowHandle::QueueSizeNotice()
{
    // At most one notice waits in the queue. SendQueuedSizeNotice clears the flag before it runs.
    if (sizeNoticeQueued)
        return;
    sizeNoticeQueued = true;
    // Dropped with the handle when the window goes first.
    QMetaObject::invokeMethod(this, [this] { SendQueuedSizeNotice(); }, Qt::QueuedConnection);
}

void WindowHandle::SendQueuedSizeNotice()
{
    sizeNoticeQueued = false;
    if (destroyed || destroying)
        return;
    // settlingRounds counts queued notices in a row and returns to 0 after a round that queues no
    // other. In the fourth round in a row it exceeds kMaxSettlingRounds, and UpdateScrollBar then
    // still shows bars but no longer hides them.
    ++settlingRounds;
    const bool outer = inQueuedSizeNotice;
    inQueuedSizeNotice = true;
    QPointer<WindowHandle> guard(this);
    NotifySizeIfChanged();
    // If the WM_SIZE handler deleted the handle, no member may be touched.
    if (!guard)
        return;
    inQueuedSizeNotice = outer;
    if (!sizeNoticeQueued)
        settlingRounds = 0;
}

// Inner widgets of a control feed the same filter. TranslateMouse maps their positions into the
// window's widget, and only events from the widget itself drive resize, show, focus and close.
void WindowHandle::AddEventSource(QWidget* inner)
{
    if (inner != nullptr && inner != widget)
        inner->installEventFilter(this);
}

bool WindowHandle::eventFilter(QObject* watched, QEvent* event)
{
    auto* source = qobject_cast<QWidget*>(watched);
    // Returning false lets Qt carry on normally. Events are ignored before creation finishes and
    // once destruction has begun.
    if (source == nullptr || !widget || destroyed || destroying || !created)
        return false;
    return TranslateEvent(source, event);
}

bool WindowHandle::TranslateMouse(QWidget* source, QMouseEvent* event)
{
    // Client coordinates are relative to the window's widget, whichever inner widget received the
    // event.
    const QPoint point = source->mapTo(widget, event->position().toPoint());
    const UINT flags = MouseKeyFlags(event->buttons(), event->modifiers());
    if (event->type() == QEvent::MouseMove) {
        // Only self-painted windows with no capture hear WM_SETCURSOR before each move.
        if (selfPainted && g_capture == nullptr)
            SendSetCursor(WM_MOUSEMOVE);
        return SendFromQt(WM_MOUSEMOVE, flags, PointParam(point));
    }
    const bool doubleClicks = windowClass == nullptr || (windowClass->style & CS_DBLCLKS) != 0;
    const UINT message = MouseButtonMessage(event->type(), event->button(), doubleClicks);
    if (message == 0)
        return false;
    // Double clicks count as presses, so they also ask for activation and set the cursor.
    const bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
                       message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
    if (press) {
        QPointer<WindowHandle> guard(this);
        // wParam is the top-level handle. lParam holds HTCLIENT in the low word and the mouse
        // message in the high word. Either EAT result swallows the click before the window sees
        // it.
        const LRESULT activate = Send(WM_MOUSEACTIVATE, WPARAM(AfxTopLevelHandle(this)), MAKELONG(WORD(HTCLIENT), WORD(message)));
        if (!guard || destroyed)
            return true;
        if (activate == MA_ACTIVATEANDEAT || activate == MA_NOACTIVATEANDEAT)
            return true;
        if (selfPainted && g_capture == nullptr)
            SendSetCursor(message);
        if (!guard || destroyed)
            return true;
    }
    return SendFromQt(message, flags, PointParam(point));
}

bool WindowHandle::TranslateKey(QKeyEvent* event)
{
    // 0 means the key has no virtual key. A release then sends nothing, and a press sends only its
    // character.
    const int virtualKey = AfxVirtualKeyFromQt(event->key(), event->modifiers());
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    if (event->type() == QEvent::KeyRelease) {
        if (virtualKey == 0)
            return false;
        // Repeat count 1, bit 30 for a key that was down and bit 31 for a release, as in Win32
        // keystroke flags.
        const LPARAM lParam = LPARAM(1u | (1u << 30) | (1u << 31));
        return SendFromQt(alt ? WM_SYSKEYUP : WM_KEYUP, WPARAM(virtualKey), lParam);
    }
    const LPARAM lParam = LPARAM(1u | (event->isAutoRepeat() ? (1u << 30) : 0u));
    QPointer<WindowHandle> guard(this);
    bool consumed = false;
    if (virtualKey != 0)
        consumed = SendFromQt(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, WPARAM(virtualKey), lParam);
    const QString text = event->text();
    // The character follows WM_KEYDOWN unless that handler destroyed the window. Only the first
    // code point is sent, so é gives 0xE9, and text that starts with NUL sends no character.
    if (guard && !destroyed && !text.isEmpty() && text.at(0).unicode() != 0) {
        // Character codes are Unicode code points (Windows-1252 agrees on ASCII and Latin-1 letters).
        const char32_t code = text.toUcs4().value(0);
        const bool charConsumed = SendFromQt(alt ? WM_SYSCHAR : WM_CHAR, WPARAM(code), lParam);
        consumed = consumed || charConsumed;
    }
    return consumed;
}

bool WindowHandle::TranslateEvent(QWidget* source, QEvent* event)
{
    // A disabled window (or one inside a disabled window, as everything in a print job's
    // parent is) takes no input, as on a desktop: no message reaches its procedure, its
    // pre-translation (accelerators) or its commands. Qt drops the event, or hands a click
    // on a disabled control to its enabled parent.
    if (IsUserInputEvent(event->type()) && !widget->isEnabled())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const bool consumed = TranslateMouse(source, static_cast<QMouseEvent*>(event));
        // Qt's own handling of a click in a plain window would pass it on to the parent.
        return consumed || selfPainted;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Self-painted windows swallow keys their handlers left, so Qt does not pass them to the
        // parent.
        return TranslateKey(static_cast<QKeyEvent*>(event)) || selfPainted;
    case QEvent::Wheel: {
        // Unhandled, Qt passes it on to the parent, as the default processing does.
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // Only vertical turns are sent, so a purely horizontal wheel returns false. One notch up
        // of 120 goes in the high word as 120, and down as 0xFF88.
        const int delta = wheel->angleDelta().y();
        if (delta == 0)
            return false;
        const UINT keys = MouseKeyFlags(wheel->buttons(), wheel->modifiers());
        return SendFromQt(WM_MOUSEWHEEL, WPARAM(MAKELONG(WORD(keys), WORD(SHORT(delta)))),
                          PointParam(wheel->globalPosition().toPoint()));
    }
    case QEvent::ShortcutOverride: {
        // A dialog's access key comes before the shortcuts of the window around it (a
        // bar's label before the frame's menu): the key press then reaches pre-translation.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!AfxDialogTakesAccessKey(this, key->modifiers(), key->text()))
            return false;
        // An accepted ShortcutOverride makes Qt deliver the key as an ordinary KeyPress instead of
        // firing a shortcut.
        event->accept();
        return true;
    }
    case QEvent::Resize:
        if (source == widget) {
            LayoutScrollBars();
            NotifySizeIfChanged();
        }
        return false;
    case QEvent::Show:
    case QEvent::Hide:
        // Only shows and hides done by the program are reported, not those the window system
        // causes.
        if (source == widget && !event->spontaneous())
            Send(WM_SHOWWINDOW, event->type() == QEvent::Show ? TRUE : FALSE, 0);
        return false;
    case QEvent::EnabledChange:
        if (source == widget)
            TranslateEnabledChange();
        return false;
    case QEvent::FocusIn:
        if (source == widget)
            Send(WM_SETFOCUS, WPARAM(AfxHandleFromWidget(g_lastFocusOut)), 0);
        return false;
    case QEvent::FocusOut:
        if (source == widget) {
            g_lastFocusOut = widget;
            // The widget getting the focus is already Qt's focus widget here, or null when the
            // focus leaves the application.
            Send(WM_KILLFOCUS, WPARAM(AfxHandleFromWidget(QApplication::focusWidget())), 0);
        }
        return false;
    case QEvent::ContextMenu: {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        // The default processing already offered it to the parent window.
        return SendFromQt(WM_CONTEXTMENU, WPARAM(this), PointParam(menuEvent->globalPos())) || selfPainted;
    }
    case QEvent::Close:
        if (source == widget) {
            // The event is always consumed here, so Qt never closes the widget itself.
            TranslateClose(event);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void WindowHandle::TranslateClose(QEvent* event)
{
    // The window decides: the default processing of WM_CLOSE destroys it.
    event->ignore();
    // Closing a disabled window would pull it from under the work that disabled it (a
    // print job printing its view); the user's close is not lost, only delayed.
    if (!widget->isEnabled()) {
        // Replayed by TranslateEnabledChange once the window is enabled again.
        closeHeld = true;
        return;
    }
    SendFromQt(WM_CLOSE, 0, 0);
}

bool WindowHandle::TakesPostedMessage(UINT message)
{
    // An enabled window, or one without a widget, takes every posted message. A disabled one drops
    // input and WM_CLOSE, remembering the close, and takes everything else.
    if (!widget || widget->isEnabled())
        return true;
    if (message == WM_CLOSE)
        closeHeld = true;
    return message != WM_CLOSE && !IsInputMessage(message);
}

void WindowHandle::TranslateEnabledChange()
{
    const bool enabled = widget->isEnabled();
    QPointer<WindowHandle> guard(this);
    // wParam is TRUE when enabled. A held close is replayed only after an enable, and only once.
    Send(WM_ENABLE, enabled ? TRUE : FALSE, 0);
    if (!guard || destroyed || !enabled || !closeHeld)
        return;
    closeHeld = false;
    // Posted: the one who enables the window finishes first (a print job its clean-up).
    Post(WM_CLOSE, 0, 0);
}

void WindowHandle::SendSetCursor(UINT mouseMessage)
{
    QPointer<WindowHandle> previous = g_cursorTarget;
    // The target is set only while WM_SETCURSOR runs, so the SetCursor code can tell which widget
    // to change. Restoring the previous value lets nested calls unwind.
    g_cursorTarget = this;
    Send(WM_SETCURSOR, WPARAM(this), LPARAM(MAKELONG(WORD(HTCLIENT), WORD(mouseMessage))));
    g_cursorTarget = previous;
}

bool WindowHandle::event(QEvent* event)
{
    if (event->type() == PostedMessageEventType()) {
        auto* posted = static_cast<PostedMessageEvent*>(event);
        // A posted message is pre-translated like one from a queue before it reaches the window.
        // The event counts as handled even when it is dropped.
        if (!destroyed && !destroying && TakesPostedMessage(posted->message)) {
            AfxMessageFrame frame;
            frame.hWnd = this;
            frame.msg = MSG{this, posted->message, posted->wParam, posted->lParam, 0, {}};
            if (!AfxPreTranslateInput(frame.msg))
                SendFrame(frame);
            AfxRequestIdleProcessing();
        }
        return true;
    }
    if (event->type() == TimerMessageEventType()) {
        const UINT_PTR id = static_cast<TimerMessageEvent*>(event)->id;
        auto it = timers.find(id);
        // A timer stopped after its tick was posted has no entry, and the tick is dropped.
        // Clearing pending before WM_TIMER lets the next tick queue while the handler runs.
        if (it != timers.end() && !destroyed && !destroying) {
            it->second.pending = false;
            Send(WM_TIMER, WPARAM(id), 0);
            AfxRequestIdleProcessing();
        }
        return true;
    }
    return QObject::event(event);
}

// ---------------------------------------------------------------- timers

UINT_PTR WindowHandle::StartTimer(UINT_PTR timerId, UINT elapse)
{
    if (destroyed || destroying || !widget)
        return 0;
    // The shortest period a timer gets; 0 would otherwise spin.
    constexpr UINT kMinimumElapse = 10;
    // Reusing an id restarts its existing QTimer with the new period instead of making a second
    // one.
    TimerState& state = timers[timerId];
    if (!state.timer) {
        state.timer = std::make_unique<QTimer>();
        // The handle is the context of the connection. The QTimer has no parent and is owned by
        // the map entry, so erasing the entry deletes it and stops it.
        QObject::connect(state.timer.get(), &QTimer::timeout, this, [this, timerId] {
            auto it = timers.find(timerId);
            // One WM_TIMER waits in the queue at most: a slow handler skips ticks.
            if (it == timers.end() || it->second.pending)
                return;
            it->second.pending = true;
            QCoreApplication::postEvent(this, new TimerMessageEvent(timerId));
        });
    }
    // Periods are clamped to 10 ms .. INT_MAX, so 0 becomes 10 and 0xFFFFFFFF becomes 0x7FFFFFFF.
    state.timer->start(int(std::clamp<UINT>(elapse, kMinimumElapse, 0x7FFFFFFF)));
    return timerId != 0 ? timerId : 1;
}

bool WindowHandle::StopTimer(UINT_PTR timerId)
{
    // Erasing deletes the QTimer. Returns false for an id that has no timer.
    return timers.erase(timerId) != 0;
}

// ==================================================================== tree helpers

AfxMessageFrame* AfxCurrentMessageFrame()
{
    // The innermost frame on this thread, or null outside any SendFrame.
    return t_currentFrame;
}

HWND AfxCreateWindowHandle(QWidget* widget, LPCTSTR className, DWORD style, DWORD exStyle, UINT id)
{
    if (widget == nullptr)
        return nullptr;
    // A widget has at most one live handle, and asking again returns it unchanged.
    if (HWND existing = AfxHandleFromWidget(widget))
        return existing;
    auto* handle = new WindowHandle(widget, AfxFindWindowClass(className), style, exStyle, id);
    // created switches on event translation and size notices. Recording the present size first
    // means the first WM_SIZE comes only from a real change.
    handle->created = true;
    handle->notifiedSize = handle->ClientRect().size();
    return handle;
}

HWND AfxHandleFromWidget(const QWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    // Only direct QObject children are searched, and destroyed handles are skipped.
    for (QObject* child : widget->children()) {
        auto* handle = dynamic_cast<WindowHandle*>(child);
        if (handle != nullptr && IsLive(handle))
            return handle;
    }
    return nullptr;
}

QWidget* AfxWidgetFromHandle(HWND hWnd)
{
    return IsLive(hWnd) ? hWnd->widget.data() : nullptr;
}

bool AfxIsLiveHandle(HWND hWnd)
{
    return IsLive(hWnd);
}

// The parent is the nearest ancestor widget that has a handle, skipping widgets without one and
// stopping at the top-level window. A top-level window has no parent.
HWND AfxParentHandle(HWND hWnd)
{
    QWidget* widget = AfxWidgetFromHandle(hWnd);
    if (widget == nullptr || widget->isWindow())
        return nullptr;
    for (QWidget* ancestor = widget->parentWidget(); ancestor != nullptr; ancestor = ancestor->parentWidget()) {
        if (HWND parent = AfxHandleFromWidget(ancestor))
            return parent;
        if (ancestor->isWindow())
            break;
    }
    return nullptr;
}

HWND AfxTopLevelHandle(HWND hWnd)
{
    HWND top = IsLive(hWnd) ? hWnd : nullptr;
    // Climbs until no parent is left, so a window without a parent is its own top-level. A dead
    // handle gives null.
    while (HWND parent = AfxParentHandle(top))
        top = parent;
    return top;
}

namespace {

// Depth first. Each branch stops at its first widget with a handle, so only immediate child
// windows are listed. Separate top-level widgets are skipped.
void CollectChildHandles(const QWidget* widget, std::vector<HWND>& children)
{
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child == nullptr || child->isWindow())
            continue;
        if (HWND handle = AfxHandleFromWidget(child))
            children.push_back(handle);
        else
            CollectChildHandles(child, children);
    }
}

} // namespace

std::vector<HWND> AfxChildHandles(HWND hWnd)
{
    std::vector<HWND> children;
    if (QWidget* widget = AfxWidgetFromHandle(hWnd))
        CollectChildHandles(widget, children);
    return children;
}

std::vector<HWND> AfxOwnedHandles(HWND hWnd)
{
    std::vector<HWND> owned;
    if (!IsLive(hWnd))
        return owned;
    // Owned windows are found by their owner field across all live handles, in the set's
    // unspecified order.
    for (const WindowHandle* handle : LiveHandles()) {
        if (handle->owner == hWnd && !handle->destroyed)
            owned.push_back(const_cast<WindowHandle*>(handle));
    }
    return owned;
}

BOOL AfxDestroyWindowHandle(HWND hWnd)
{
    // Returns FALSE for a dead handle or one already being destroyed, which stops re-entry through
    // an owned window or a child.
    if (!IsLive(hWnd) || hWnd->destroying)
        return FALSE;
    QPointer<WindowHandle> handle(hWnd);
    // Set while owned windows go, so any of them destroying this window in turn gets FALSE.
    handle->destroying = true;
    for (HWND owned : AfxOwnedHandles(hWnd))
        AfxDestroyWindowHandle(owned);
    if (g_capture == hWnd) {
        g_capture = nullptr;
        if (handle->widget && QWidget::mouseGrabber() == handle->widget)
            handle->widget->releaseMouse();
    }
    handle->timers.clear();
    // WM_DESTROY runs while the window and its children still exist.
    handle->destroying = false;
    handle->Send(WM_DESTROY, 0, 0);
    // A handler may delete the handle, for example by deleting its widget. The QPointer then reads
    // null, and nothing more is done.
    if (!handle)
        return TRUE;
    handle->destroying = true;
    for (HWND child : AfxChildHandles(hWnd))
        AfxDestroyWindowHandle(child);
    if (!handle)
        return TRUE;
    handle->destroying = false;
    handle->Send(WM_NCDESTROY, 0, 0);
    if (!handle)
        return TRUE;
    // From here on IsLive reports false, although the handle lives until its widget is deleted.
    // Its destructor then sees destroyed and sends nothing again.
    handle->destroyed = true;
    handle->destroying = true;
    if (handle->permanent != nullptr) {
        handle->permanent->m_hWnd = nullptr;
        handle->permanent = nullptr;
    }
    // The widget may be the one whose event is being handled: it goes once control
    // returns to the event loop.
    if (QWidget* widget = handle->widget.data()) {
        widget->hide();
        // The handle is a child of the widget, so it is deleted together with it.
        widget->deleteLater();
    }
    return TRUE;
}

void AfxCancelCaptureForModal()
{
    // Only a live capture window hears WM_CANCELMODE.
    if (WindowHandle* capture = g_capture.data(); IsLive(capture))
        capture->Send(WM_CANCELMODE, 0, 0);
}

HWND AfxCaptureHandle()
{
    WindowHandle* capture = g_capture.data();
    return IsLive(capture) ? capture : nullptr;
}

void AfxSetCaptureHandle(HWND hWnd)
{
    WindowHandle* previous = g_capture.data();
    if (previous == hWnd)
        return;
    // Qt's mouse grab is released only if the old capture window holds it.
    if (IsLive(previous) && previous->widget && QWidget::mouseGrabber() == previous->widget)
        previous->widget->releaseMouse();
    g_capture = hWnd;
    // A hidden widget is recorded as the capture but gets no Qt grab. A null hWnd just clears the
    // capture.
    if (IsLive(hWnd) && hWnd->widget && hWnd->widget->isVisible())
        hWnd->widget->grabMouse();
}

HWND AfxCursorTargetHandle()
{
    WindowHandle* target = g_cursorTarget.data();
    return IsLive(target) ? target : nullptr;
}

QWidget* AfxNewPlainWindowWidget(QWidget* parent)
{
    return new PlainWindowWidget(parent);
}

BOOL AfxPreTranslateInput(MSG& msg)
{
    CWinApp* app = AfxGetApp();
    // TRUE means the message was taken and must not reach the window. Without an application
    // object, the pre-translation walk starts from null.
    if (app != nullptr ? app->PreTranslateMessage(&msg) : CWnd::WalkPreTranslateTree(nullptr, &msg))
        return TRUE;
    return AfxPreTranslateProcedureDialog(msg);
}

// Returns true only if it had to wait, meaning the window was shown but not yet exposed, whether
// or not exposure came within the second. It polls every 5 ms and skips user input meanwhile.
bool AfxWaitUntilExposed(QWidget* window)
{
    constexpr int kExposeWaitMs = 1000;
    constexpr int kPollMs = 5;
    if (window == nullptr || !window->isWindow() || !window->isVisible())
        return false;
    QPointer<QWindow> native = window->windowHandle();
    if (native == nullptr || native->isExposed())
        return false;
    const QDeadlineTimer deadline(kExposeWaitMs);
    // Timers wait too: the window's own loop has not started yet.
    while (native && !native->isExposed() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
        if (native && !native->isExposed())
            QThread::msleep(kPollMs);
    }
    return true;
}

void AfxPaintWindowNow(QWidget* window)
{
    QPointer<QWidget> guard(window);
    AfxWaitUntilExposed(window);
    if (!guard || !guard->isVisible())
        return;
    // repaint paints at once instead of queueing. sync then flushes the drawing to the window
    // system before returning.
    guard->repaint();
    QGuiApplication::sync();
}

bool AfxEnsureGuiApplication()
{
    // Creates a QApplication only when no application exists. An existing non-widget application
    // makes this return false, since widgets need QApplication.
    if (QCoreApplication::instance() == nullptr) {
        // Kept for the life of the process: widgets may outlive any scope that could own it.
        static int s_argc = 1;
        static char s_name[] = "taliso";
        static char* s_argv[] = {s_name, nullptr};
        new QApplication(s_argc, s_argv);
        AfxResetNumericLocale();
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    // Runs on every successful call, whether or not the application was just made here.
    AfxInstallKeyStateTracker();
    return true;
}

// The icon is ignored. The name holds the style, cursor and brush values in decimal, so style 8,
// cursor 4096 and brush 20 give "Afx:8:4096:20".
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON)
{
    // Equal attributes give the same class, so repeated registrations share one name.
    const std::string name = "Afx:" + std::to_string(nClassStyle) + ":" +
                             std::to_string(reinterpret_cast<std::uintptr_t>(hCursor)) + ":" +
                             std::to_string(reinterpret_cast<std::uintptr_t>(hbrBackground));
    if (const WindowClassInfo* existing = AfxFindWindowClass(name.c_str()))
        return existing->name.c_str();
    WindowClassInfo info;
    info.name = name;
    info.style = nClassStyle;
    info.cursor = hCursor;
    info.background = hbrBackground;
    // The returned pointer refers to the string in the registry record, which lives as long as the
    // process.
    return AfxRegisterWindowClass(std::move(info))->name.c_str();
}

#include "framework/ui/WorkAreaFit.h"

#include "framework/ui/CWnd.h"
#include "framework/ui/WindowHandle.h"
#include "framework/ui/WindowManager.h"

#include <QEvent>
#include <QObject>
#include <QRect>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

constexpr const char* kFrameWatchName = "taliso-frame-watch";

// The outer rectangle as the platform knows it now: a window manager's frame appears
// there as soon as the manager tells it.
QRect Outer(const QWidget& widget)
{
    const QWindow* window = widget.windowHandle();
    return window != nullptr && widget.isVisible() ? window->frameGeometry() : widget.frameGeometry();
}

bool Framed(const QWidget& widget) { return Outer(widget) != widget.geometry(); }

void FitNow(CWnd& window)
{
    QWidget* widget = AfxWidgetFromHandle(window.GetSafeHwnd());
    if (widget == nullptr) return;
    const QRect area = AfxAvailableScreenArea(*widget);
    if (area.isEmpty()) return;
    const QRect outer = Outer(*widget);
    CRect inner;
    window.GetClientRect(&inner);
    const int excessX = std::max(0, outer.width() - area.width());
    const int excessY = std::max(0, outer.height() - area.height());
    if (excessX > 0 || excessY > 0)
        window.SetWindowPos(nullptr, 0, 0, inner.Width() - excessX, inner.Height() - excessY,
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    AfxKeepOnScreen(window);
}

// Watches a window until the window manager has framed it (the manager moves or resizes
// the window it takes), then fits it once more and ends.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget& widget, HWND window) : QObject(&widget), m_window(window)
    {
        setObjectName(QString::fromLatin1(kFrameWatchName));
        widget.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Move && type != QEvent::Resize) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isVisible() || !Framed(*widget)) return false;
        widget->removeEventFilter(this);
        // Outside the manager's event, which the fit's own move and resize would re-enter.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (CWnd* window = CWnd::FromHandlePermanent(m_window)) FitNow(*window);
                deleteLater();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    HWND m_window;
};

} // namespace

void AfxFitIntoWorkArea(CWnd& window)
{
    FitNow(window);
    QWidget* widget = AfxWidgetFromHandle(window.GetSafeHwnd());
    // A window manager frames the window when it takes it, later than the window is shown.
    if (widget == nullptr || Framed(*widget) || !widget->isVisible() || !AfxWindowManagerRuns()) return;
    if (widget->findChild<QObject*>(QString::fromLatin1(kFrameWatchName), Qt::FindDirectChildrenOnly) == nullptr)
        new FrameWatch(*widget, window.GetSafeHwnd());
}

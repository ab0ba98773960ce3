#include "framework/ui/ModalOwner.h"

#include "framework/ui/CWinApp.h"
#include "framework/ui/CWnd.h"
#include "framework/ui/OwnedWindow.h"
#include "framework/ui/WindowHandle.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

QWidget* OwnerWindow(HWND hWndOwner)
{
    // A window blocked by another of ours stands behind it: the one in front owns.
    if (QWidget* widget = AfxWidgetFromHandle(hWndOwner))
        return AfxFrontWindowFor(widget->window());
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (CWnd* mainWnd = AfxGetMainWnd()) {
        if (QWidget* widget = AfxWidgetFromHandle(mainWnd->GetSafeHwnd()))
            return widget->window();
    }
    return nullptr;
}

bool Shown(const QWidget* widget) { return widget != nullptr && widget->isVisible(); }

} // namespace

ModalOwner::ModalOwner(HWND hWndOwner) : m_window(OwnerWindow(hWndOwner))
{
    if (m_window)
        m_focus = m_window->focusWidget();
}

ModalOwner::~ModalOwner()
{
    if (!Shown(m_window))
        return;
    // Without this the display may leave the keyboard with no window at all once the
    // modal one is gone (no window manager hands it back).
    m_window->activateWindow();
    // A window given the focus while the modal one was up keeps it.
    const QWidget* now = m_window->focusWidget();
    if (now != nullptr && now != m_focus)
        return;
    if (Shown(m_focus) && m_focus->isEnabled() && m_focus->window() == m_window)
        m_focus->setFocus(Qt::ActiveWindowFocusReason);
}

void ModalOwner::Centre(QWidget* modal) const
{
    if (modal == nullptr)
        return;
    QScreen* screen = Shown(m_window) ? m_window->screen() : modal->screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QRect own = modal->frameGeometry();
    const QRect placed = AfxCentredRect(own, Shown(m_window) ? m_window->frameGeometry() : area, area);
    if (placed.topLeft() != own.topLeft())
        modal->move(placed.topLeft());
}

bool ModalOwner::Show(QWidget& modal) const
{
    QPointer<QWidget> guard(&modal);
    modal.setWindowModality(Qt::ApplicationModal);
    if (Shown(m_window) && m_window->windowHandle() != nullptr) {
        modal.winId();
        // Stacked over the owner for the window manager; the owner may still go first.
        if (QWindow* own = modal.windowHandle()) own->setTransientParent(m_window->windowHandle());
    }
    modal.show();
    Centre(&modal);
    // On the screen and painted before anything else runs, as the modal loop starts.
    AfxPaintWindowNow(&modal);
    return guard && guard->isVisible();
}

class ModalLoop::Watch final : public QObject {
public:
    explicit Watch(QWidget& window) : m_window(&window)
    {
        window.installEventFilter(this);
        QObject::connect(&window, &QObject::destroyed, &m_loop, &QEventLoop::quit);
    }
    ~Watch() override
    {
        if (m_window) m_window->removeEventFilter(this);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    bool Ended() const { return !m_window || !m_window->isVisible(); }

    QEventLoop m_loop;
    QPointer<QWidget> m_window;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A minimised window keeps its visibility; only a hidden one has ended.
        if (watched == m_window && event->type() == QEvent::Hide && !m_window->isVisible()) m_loop.quit();
        return false;
    }
};

ModalLoop::ModalLoop(QWidget& window) : m_watch(std::make_unique<Watch>(window)) {}

ModalLoop::~ModalLoop() = default;

void ModalLoop::Post(std::function<void()> work)
{
    if (m_watch->m_window) QMetaObject::invokeMethod(m_watch->m_window.data(), std::move(work), Qt::QueuedConnection);
}

void ModalLoop::Run()
{
    // A quit before the loop runs would be lost: an ended window needs no loop.
    if (!m_watch->Ended()) m_watch->m_loop.exec(QEventLoop::DialogExec);
}

void ModalLoop::Quit() { m_watch->m_loop.quit(); }

QEventLoop& ModalLoop::Loop() { return m_watch->m_loop; }

QRect AfxCentredRect(const QRect& own, const QRect& over, const QRect& area)
{
    const int left = over.left() + (over.width() - own.width()) / 2;
    const int top = over.top() + (over.height() - own.height()) / 2;
    return QRect(std::max(area.left(), std::min(left, area.left() + area.width() - own.width())),
                 std::max(area.top(), std::min(top, area.top() + area.height() - own.height())), own.width(),
                 own.height());
}

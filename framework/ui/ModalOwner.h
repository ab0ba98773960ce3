#pragma once
// What a modal window (a message box, a file dialog, a modal dialog) owes the window it
// belongs to: it opens centred on that window, and when it closes, that window is the
// active one again with the focus on the control that had it (unless another took it
// meanwhile), so that its keyboard (access keys included) works at once, without a click.
//
// A modal window made on the heap is never the Qt child of its owner: the owner may be
// closed and freed while the modal loop runs (a frame whose close was posted before the
// window opened), and a child would be freed with it under the running loop. Show()
// keeps it on top of the owner without that bond.
#include "framework/ui/UiDefs.h"

#include <QEventLoop>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class ModalOwner {
public:
    // The owner is hWndOwner's window, or the modal window of ours in front of it that
    // blocks it; without one, the modal window or the window in use now, else the main
    // window.
    explicit ModalOwner(HWND hWndOwner);
    ~ModalOwner();
    ModalOwner(const ModalOwner&) = delete;
    ModalOwner& operator=(const ModalOwner&) = delete;

    QWidget* Window() const { return m_window; }
    // Moves a shown modal window to the middle of the owner (of the screen without a
    // visible one), inside the screen's free area.
    void Centre(QWidget* modal) const;
    // Shows a parentless modal window application-modal, stacked over the owner, centred
    // and painted before anything else runs. FALSE when it went meanwhile.
    bool Show(QWidget& modal) const;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

// The loop of a shown modal window. It ends when the window hides (its answer was given)
// or is destroyed, whoever destroyed it. Work posted into it runs inside the loop, after
// what was already waiting, as a user's click would; it is dropped when the window goes
// first.
class ModalLoop {
public:
    explicit ModalLoop(QWidget& window);
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    void Post(std::function<void()> work);
    // Returns at once when the window is hidden or gone already.
    void Run();
    void Quit();
    QEventLoop& Loop();

private:
    class Watch;
    std::unique_ptr<Watch> m_watch;
};

// A parentless modal window made on the heap and held by a guarded pointer: null once
// anything destroyed it, deleted with its holder otherwise.
template <class Window>
class HeldModal {
public:
    template <class... Args>
    explicit HeldModal(Args&&... args) : m_window(new Window(std::forward<Args>(args)...))
    {
    }
    ~HeldModal() { delete m_window.data(); }
    HeldModal(const HeldModal&) = delete;
    HeldModal& operator=(const HeldModal&) = delete;

    Window* get() const { return m_window.data(); }
    Window* operator->() const { return m_window.data(); }
    explicit operator bool() const { return !m_window.isNull(); }

private:
    QPointer<Window> m_window;
};

// Where a window of outer rectangle 'own' goes to sit in the middle of 'over', moved as
// little as needed to lie inside 'area' (its top left stays in sight when too large).
QRect AfxCentredRect(const QRect& own, const QRect& over, const QRect& area);

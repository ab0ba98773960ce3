/*
 * Works out which of the program's top-level windows owns another and which one stands in front as
 * the owner of a new modal window, and sets a dialog's window flags and size. Ownership is
 * followed up through Qt parents, else transient parents; Blocks applies Qt's modality rule to one
 * pair of windows, and AfxFrontWindowFor applies it with the active modal widget.
 */
#include "framework/ui/OwnedWindow.h"

#include <QApplication>
#include <QSize>
#include <QWidget>
#include <QWindow>

namespace {

// The window that 'window' belongs to: its Qt parent's window, else the window it was
// made transient for.
QWidget* OwnerOf(const QWidget* window)
{
    // A Qt parent wins over a transient parent, and the owner is always the top-level window
    // around that parent.
    if (QWidget* parent = window->parentWidget())
        return parent->window();
    // A window not yet made native has no QWindow, and so no transient parent either.
    const QWindow* handle = window->windowHandle();
    const QWindow* transientParent = handle != nullptr ? handle->transientParent() : nullptr;
    if (transientParent == nullptr)
        return nullptr;
    // The transient parent is a QWindow, so the widget is found by comparing handles; one that
    // isn't ours gives null.
    for (QWidget* candidate : QApplication::topLevelWidgets()) {
        if (candidate->windowHandle() == transientParent)
            return candidate;
    }
    return nullptr;
}

bool Owns(const QWidget* owner, const QWidget* window)
{
    // Walks the whole chain, so a box over a dialog over the frame counts as owned by the frame as
    // well.
    for (const QWidget* up = OwnerOf(window); up != nullptr; up = OwnerOf(up)) {
        if (up == owner)
            return true;
    }
    return false;
}

// Qt's rule: an application-modal window blocks every window but those over it, a
// window-modal one the windows it belongs to.
bool Blocks(const QWidget* modal, const QWidget* window)
{
    // A modal window never blocks itself or anything it owns, such as a message box opened over
    // it.
    if (modal == window || Owns(modal, window))
        return false;
    switch (modal->windowModality()) {
    case Qt::ApplicationModal: return true;
    // Window-modal: 'window' is blocked only when it is among the modal window's owners.
    case Qt::WindowModal: return Owns(window, modal);
    default: return false;
    }
}

} // namespace

Qt::WindowFlags AfxDialogWindowFlags(DWORD style)
{
    // Title bar, system menu and close button come whatever the style; only the minimise and
    // maximise buttons follow it.
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

void AfxSetWindowSize(QWidget& widget, DWORD style, const QSize& size)
{
    // Each negative dimension becomes zero: QSize(-5, 40) gives 0 by 40.
    const QSize bounded = size.expandedTo(QSize(0, 0));
    // Only a top-level window is pinned; a child widget is always just resized.
    if (widget.isWindow() && !(style & WS_THICKFRAME))
        widget.setFixedSize(bounded);
    else
        widget.resize(bounded);
}

QWidget* AfxFrontWindowFor(QWidget* window)
{
    QWidget* modal = QApplication::activeModalWidget();
    // With no window, no modal widget, or a hidden one, the window stands for itself.
    if (window == nullptr || modal == nullptr || !modal->isVisible())
        return window;
    return Blocks(modal, window) ? modal : window;
}

#pragma once
// What the window manager is told about the program's top-level windows. It decides the
// stacking: a window that belongs to another (the preview, a dialog, a message box) is
// transient for it, so that it stays over it whichever of the two is clicked; and a
// modal window meant for a window that another of ours blocks belongs to that blocking
// window, the one in front of the user.
#include "framework/core/WinStyles.h"
#include "framework/core/WinTypes.h"

#include <Qt>

class QSize;
class QWidget;

// The flags of a dialog window (owned, or made from a dialog template): the type that the
// window manager keeps over its owner, with the buttons the style asks for.
Qt::WindowFlags AfxDialogWindowFlags(DWORD style);

// Gives a window its size. A top-level window without a sizing border keeps that size
// for the window manager too: it offers neither resizing nor maximising.
void AfxSetWindowSize(QWidget& widget, DWORD style, const QSize& size);

// The window that stands for 'window' as the owner of a new modal window: the modal
// window of ours that blocks it, else the window itself.
QWidget* AfxFrontWindowFor(QWidget* window);

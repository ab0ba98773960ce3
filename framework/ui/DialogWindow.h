#pragma once
// The dialog window class ("#32770") below CDialog and the C-style dialog calls: the
// window built from a template, the dialog manager's default processing (default
// button, Enter and Escape, the close box, WM_NEXTDLGCTL), its keyboard (tab order with
// radio groups, arrows within a group, access keys, the focus leaving a control that is
// disabled or hidden), and the modal run (inside framework/ui only; the layers above use
// CDialog or DialogApi.h).
#include "framework/core/ResourceScript.h"
#include "framework/gdi/CGdiObject.h"
#include "framework/ui/DialogApi.h"
#include "framework/ui/DialogTemplateLayout.h"
#include "framework/ui/UiDefs.h"

#include <QWidget>

#include <memory>
#include <vector>

class QEventLoop;

inline constexpr const char* kDialogClassName = "#32770";

class DialogWidget final : public QWidget {
public:
    DialogWidget(DWORD style, QWidget* parent);

    DialogBaseUnits units;
    std::unique_ptr<CFont> font;
    DLGPROC proc = nullptr;      // a C-style dialog's procedure
    LRESULT procResult = 0;      // what a handled message answers besides TRUE
    UINT defaultId = 0;          // DM_SETDEFID; 0: the template's default push button
    bool ended = false;
    INT_PTR result = 0;
    QEventLoop* loop = nullptr;  // the real modal loop while it runs
    QPoint templatePosition;     // where the template put it; moved since: placed by code

protected:
    // Tab and Shift+Tab, from any widget of the dialog: the dialog's tab stops, a radio
    // group as one, through the shown page of a sheet.
    bool focusNextPrevChild(bool next) override;
};

DialogWidget* AfxDialogWidget(HWND hDlg);

// Before a top-level dialog first shows: one that its own code has not placed is centred
// over its owner (the main window when it has none); every one is then moved inside the
// available area of its screen.
void AfxPlaceDialog(CWnd& dialog);

// What a template makes of a dialog window before it is created: its font, units and
// rectangle (client area, in pixels, relative to the parent's client area for a child
// and on the screen for a popup).
struct DialogLayout {
    std::unique_ptr<CFont> font;
    DialogBaseUnits units;
    CRect rect;
    DWORD style = 0;   // without WS_VISIBLE; shown by whoever runs the dialog
    DWORD exStyle = 0;
};
DialogLayout AfxLayoutDialog(const DialogTemplate& dialogTemplate, HWND hWndParent);

// Creates the dialog window for an object (a CDialog, or a temporary one detached by
// the C-style calls), then its controls; WM_INITDIALOG is the caller's to send.
// As a child (a property page) the template's popup styles give way to WS_CHILD.
BOOL AfxCreateDialogWindow(CWnd& dialog, const DialogTemplate& dialogTemplate, HWND hWndParent, bool asChild = false);
// A control of a standard or registered class as a child of a dialog window, with the
// dialog's font; rect in the dialog's client pixels.
HWND AfxCreateDialogControl(HWND hDlg, LPCTSTR className, LPCTSTR text, DWORD style, const QRect& rect, UINT id,
                            DWORD exStyle = 0);
// The dialog window's units and font for a window made without a template (a sheet).
void AfxSetDialogFont(HWND hDlg, const DialogTemplate& fontSource);

// Sends WM_INITDIALOG and puts the focus on the first tab stop when the answer asks.
void AfxInitDialog(HWND hDlg, LPARAM initParam);

// Runs the real modal loop (a ScriptedUi script runs inside it). Returns the result given
// to EndDialog (IDCANCEL when a script left the dialog open; -1 when the dialog went with
// its owner, which ends the loop).
INT_PTR AfxRunModalDialog(HWND hDlg, CWnd& dialog, UINT templateId);
void AfxEndDialog(HWND hDlg, INT_PTR result);

// The first control with WS_TABSTOP that is visible and enabled, or nullptr.
HWND AfxFirstTabStop(HWND hDlg);
// The first focus of a dialog or page, given as Tab gives it (an edit's text selected, a
// radio group's checked button); FALSE when it has no tab stop.
BOOL AfxFocusFirstTabStop(HWND hDlg);
// What the Enter key presses: the focused push button anywhere in the dialog (on a sheet's
// page too), else the default button, else IDOK. The command goes to the button's parent.
struct DialogEnterButton {
    HWND owner = nullptr;
    int id = 0;
    HWND button = nullptr; // nullptr when the dialog has no control with that id
};
DialogEnterButton AfxDialogEnterButton(HWND hDlg);

// The controls of the group a control belongs to, in order: from the last sibling with
// WS_GROUP at or before it (else the first sibling) up to the next one with WS_GROUP.
std::vector<HWND> AfxDialogGroup(HWND control);
// The arrow keys on a button (push button, check box, radio button): the focus moves
// within its group, round the ends, and an automatic radio button it reaches is chosen.
// TRUE when used.
BOOL AfxDialogArrowKey(HWND hDlg, const MSG& msg);
// Before a control (not a page) is disabled or hidden: when the focus lies in it, the focus moves to
// the next enabled tab stop of its dialog that is not a push button, else to the default
// button, so that Enter keeps pressing the dialog's default.
void AfxFocusAwayFrom(HWND closing);

// Access keys of the dialog keyboard, for WM_SYSCHAR (Alt) and WM_CHAR: a label's (or
// group box's) key moves the focus to the next tab stop after it, a button's presses it,
// on the dialog and on its shown page alike. Alt with a key that names no control beeps,
// as Alt never types; a plain key counts only where the focus takes no characters.
// TRUE when the message was used.
BOOL AfxDialogAccessKey(HWND hDlg, const MSG& msg);
// Whether a key (Alt and a character) is an access key of a dialog around the window:
// such a key goes to the dialog before the shortcuts of the window around it (a frame's
// menu around a bar).
bool AfxDialogTakesAccessKey(HWND hWnd, Qt::KeyboardModifiers modifiers, const QString& text);
// The dialog keyboard of a dialog run by a procedure, which has no object to
// pre-translate for it. TRUE when the message was used.
BOOL AfxPreTranslateProcedureDialog(MSG& msg);

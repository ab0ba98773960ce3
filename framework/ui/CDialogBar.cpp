/*
 * A control bar whose controls come from a dialog template, created as a child of its frame
 * window. Since the bar is no dialog, it handles its own keys: Escape gives the focus back to the
 * frame's active view, Tab moves round the enabled, visible tab stops and leaves into the view at
 * either end, Enter presses a focused push button, and access keys go through AfxDialogAccessKey.
 * Its fixed layout comes from the window size captured at creation.
 */
#include "framework/ui/CDialogBar.h"

#include "framework/core/Resources.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CView.h"
#include "framework/ui/ControlDefs.h"
#include "framework/ui/DialogWindow.h"
#include "framework/ui/WindowHandle.h"

#include <QWidget>

#include <algorithm>

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BEGIN_MESSAGE_MAP(CDialogBar, CControlBar)
END_MESSAGE_MAP()

namespace {

// GetKeyState sets the high bit for a key that is down, which makes the value negative.
bool KeyIsDown(int virtualKey) { return GetKeyState(virtualKey) < 0; }

LRESULT DialogCode(const MSG& msg)
{
    // The message goes along in lParam so the control can answer for this key.
    return msg.hwnd != nullptr ? ::SendMessage(msg.hwnd, WM_GETDLGCODE, msg.wParam, LPARAM(&msg)) : 0;
}

// A focus the keyboard moved: the control shows it (its focus rectangle).
void FocusByKeyboard(HWND control, bool backwards)
{
    if (QWidget* widget = AfxWidgetFromHandle(control))
        widget->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

} // namespace

CDialogBar::CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    // Needs a parent that has a window, and fails when the bar already has one.
    if (pParentWnd == nullptr || pParentWnd->m_hWnd == nullptr || m_hWnd != nullptr)
        return FALSE;
    const DialogTemplate* dialogTemplate = FindDialogTemplate(AfxGetResourceHandle(), nIDTemplate);
    if (dialogTemplate == nullptr)
        return FALSE;
    // Only the control bar bits of the style are kept.
    m_dwStyle = nStyle & CBRS_ALL;
    if (!AfxCreateDialogWindow(*this, *dialogTemplate, pParentWnd->m_hWnd, true))
        return FALSE;
    SetDlgCtrlID(int(nID));
    CRect rect;
    GetWindowRect(&rect);
    // This size is what CalcFixedLayout reports.
    m_sizeDefault = CSize(rect.Width(), rect.Height());
    // The template's own WS_VISIBLE does not count: the bar's style decides.
    SendMessage(WM_INITDIALOG, 0, 0);
    ShowWindow((nStyle & WS_VISIBLE) ? SW_SHOWNOACTIVATE : SW_HIDE);
    // The frame lays out again to make room for the bar.
    RecalcParentLayout();
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    const CRect insets = BorderInsets();
    const int height = m_sizeDefault.cy + insets.top + insets.bottom;
    // 32767 stretches the bar along its docked side; horizontally the height is the template
    // height plus the top and bottom insets, so 30 with 2 and 2 gives 34, while a vertical bar is
    // as wide as the template.
    return bHorz ? CSize(32767, height) : CSize(m_sizeDefault.cx, 32767);
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler)
{
    UpdateDialogControls(pTarget, bDisableIfNoHandler);
}

BOOL CDialogBar::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg == nullptr || m_hWnd == nullptr)
        return FALSE;
    // Bar keys come before access keys, and both before the base class.
    if (pMsg->message == WM_KEYDOWN && TranslateBarKey(*pMsg))
        return TRUE;
    if (AfxDialogAccessKey(m_hWnd, *pMsg))
        return TRUE;
    return CControlBar::PreTranslateMessage(pMsg);
}

bool CDialogBar::TranslateBarKey(const MSG& msg)
{
    // A control that takes every key (an open list) keeps them.
    if (DialogCode(msg) & DLGC_WANTALLKEYS)
        return false;
    switch (msg.wParam) {
    case VK_ESCAPE:
        return OnEscapeKey() != FALSE;
    case VK_TAB:
        // Tab with Control or Alt is left to others.
        if (KeyIsDown(VK_CONTROL) || KeyIsDown(VK_MENU))
            return false;
        MoveFocus(KeyIsDown(VK_SHIFT));
        return true;
    case VK_RETURN:
        return PressFocusedButton(msg.hwnd);
    default:
        return false;
    }
}

BOOL CDialogBar::OnEscapeKey()
{
    return ReturnFocusToView() ? TRUE : FALSE;
}

std::vector<HWND> CDialogBar::TabStops() const
{
    std::vector<HWND> stops;
    QWidget* bar = AfxWidgetFromHandle(m_hWnd);
    for (HWND child : AfxChildHandles(m_hWnd)) {
        const QWidget* widget = AfxWidgetFromHandle(child);
        // Tab stops in child order: WS_TABSTOP set, visible within the bar, and enabled.
        if ((child->style & WS_TABSTOP) && widget != nullptr && widget->isVisibleTo(bar) && widget->isEnabled())
            stops.push_back(child);
    }
    return stops;
}

BOOL CDialogBar::FocusTabStop(BOOL bLast)
{
    const std::vector<HWND> stops = TabStops();
    if (stops.empty())
        return FALSE;
    FocusByKeyboard(bLast ? stops.back() : stops.front(), bLast != FALSE);
    return TRUE;
}

// Round the bar's tab stops; past either end the frame's view takes the focus, and
// from there Tab comes back into the bar (when the view passes it on, as the print
// preview does).
void CDialogBar::MoveFocus(bool backwards)
{
    const std::vector<HWND> stops = TabStops();
    // With stops A, B, C and the focus on C, Tab goes to the view; with the focus outside the bar,
    // Tab enters at A and Shift+Tab at C.
    const auto at = std::find(stops.begin(), stops.end(), ::GetFocus());
    if (at != stops.end()) {
        const bool atEnd = backwards ? at == stops.begin() : at + 1 == stops.end();
        if (!atEnd) {
            FocusByKeyboard(backwards ? *(at - 1) : *(at + 1), backwards);
            return;
        }
        // Without an active view the focus wraps to the first or last stop.
        if (ReturnFocusToView())
            return;
    }
    FocusTabStop(backwards ? TRUE : FALSE);
}

bool CDialogBar::PressFocusedButton(HWND focus)
{
    // Only a direct child of the bar is pressed.
    if (focus == nullptr || AfxParentHandle(focus) != m_hWnd)
        return false;
    // Enter presses only controls whose dialog code marks them as push buttons; for others it goes
    // on.
    if (!(::SendMessage(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        return false;
    ::SendMessage(focus, BM_CLICK, 0, 0);
    return true;
}

bool CDialogBar::ReturnFocusToView()
{
    CFrameWnd* frame = GetParentFrame();
    CView* view = frame != nullptr ? frame->GetActiveView() : nullptr;
    if (view == nullptr || view->m_hWnd == nullptr)
        return false;
    view->SetFocus();
    return true;
}

BOOL CDialogBar::OnEraseBkgnd(CDC* pDC)
{
    if (pDC != nullptr)
        DrawBarBackground(*pDC);
    // Reports the background as erased even when no device was given.
    return TRUE;
}

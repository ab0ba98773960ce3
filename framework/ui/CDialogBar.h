#pragma once
// A control bar made from a dialog template: the template's controls in a strip along
// the top (or bottom) of a frame, as tall as the template. The controls' notifications
// (CBN_SELCHANGE, BN_CLICKED, ...) go to the frame and through its command route, and
// at idle their update handlers enable or disable them.
#include "framework/core/CRect.h"
#include "framework/ui/CControlBar.h"

#include <vector>

class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar();

    // FALSE when the template is missing or the window cannot be made.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) override;
    // The keyboard of a dialog while the focus is in the bar: Tab and Shift+Tab go round
    // its tab stops and the frame's active view, Return presses the focused button,
    // Escape gives the focus back to the view, and the bar's labels and buttons take
    // their access keys.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Puts the keyboard focus on the first tab stop (the last with bLast), as Tab does;
    // FALSE when the bar has none.
    BOOL FocusTabStop(BOOL bLast);

protected:
    // Escape with the focus in the bar; TRUE when it was used.
    virtual BOOL OnEscapeKey();
    BOOL OnEraseBkgnd(CDC* pDC) override;

    CSize m_sizeDefault; // the template's size in pixels

    DECLARE_MESSAGE_MAP()

private:
    bool ReturnFocusToView();
    // The controls Tab stops at: shown, enabled, with WS_TABSTOP, in tab order.
    std::vector<HWND> TabStops() const;
    bool TranslateBarKey(const MSG& msg);
    void MoveFocus(bool backwards);
    bool PressFocusedButton(HWND focus);
};

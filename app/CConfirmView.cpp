#include "app/CConfirmView.h"

namespace {
constexpr UINT kAcceptCaption = 960;
constexpr UINT kRejectCaption = 961;
} // namespace

IMPLEMENT_DYNCREATE(CConfirmView, CPreviewView)

BEGIN_MESSAGE_MAP(CConfirmView, CPreviewView)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PRINT, OnUpdatePrint)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_CLOSE, OnUpdateClose)
END_MESSAGE_MAP()

CConfirmView::CConfirmView()
{
    m_nZoomState = ZOOM_MIDDLE;
    m_strPrint.LoadString(kAcceptCaption);
    m_strClose.LoadString(kRejectCaption);
}

void CConfirmView::Decide(UINT command)
{
    if (m_nDecision != 0) return;
    m_nDecision = command;
    // By its window: the view may be gone before this one is.
    CView* view = GetPrintView();
    m_hPrintView = view != nullptr ? view->GetSafeHwnd() : nullptr;
    // A view that is going away hears the decision now; later would be too late.
    if (IsPrintViewClosing()) DeliverDecision(TRUE);
}

// The decision's prompts and device steps run once the preview's window is gone: a nested
// loop of theirs must not be where this window is closed and freed.
void CConfirmView::OnDestroy()
{
    CPreviewView::OnDestroy();
    DeliverDecision(FALSE);
}

void CConfirmView::DeliverDecision(BOOL bNow)
{
    if (m_nDecision == 0 || m_bDelivered) return;
    m_bDelivered = TRUE;
    if (!::IsWindow(m_hPrintView)) return;
    if (bNow) ::SendMessage(m_hPrintView, WM_CONFIRM_PREVIEW_DONE, m_nDecision, 0);
    else ::PostMessage(m_hPrintView, WM_CONFIRM_PREVIEW_DONE, m_nDecision, 0);
}

void CConfirmView::OnPreviewPrint()
{
    // Accepting prints nothing: it only confirms.
    Decide(AFX_ID_PREVIEW_PRINT);
    ClosePreview();
}

void CConfirmView::OnPreviewClose()
{
    Decide(AFX_ID_PREVIEW_CLOSE);
    ClosePreview();
}

void CConfirmView::OnEndPreview()
{
    Decide(AFX_ID_PREVIEW_CLOSE);
}

void CConfirmView::OnUpdatePrint(CCmdUI* pCmdUI)
{
    if (!m_strPrint.IsEmpty()) pCmdUI->SetText(m_strPrint);
    pCmdUI->Enable(!IsPreviewEnded());
}

void CConfirmView::OnUpdateClose(CCmdUI* pCmdUI)
{
    if (!m_strClose.IsEmpty()) pCmdUI->SetText(m_strClose);
    pCmdUI->Enable(!IsPreviewEnded());
}

/*
 * Provides the shared view for the device documents: it draws the current fields and scan results,
 * fills the status panes with mode texts, and drives sending to the device and printing. The
 * document's mode picks, through GetModeSlot, one entry from each of two seven-entry tables of
 * member functions: one for drawing and one for pane text. Sending to the device runs a transfer,
 * then a confirmation preview whose decision comes back later as WM_CONFIRM_PREVIEW_DONE. For
 * printing, m_nPrintKind is set before the preview or print starts, is read by the document's
 * PreparePrint, BuildReport and EndPrint, and is reset to 0 once printing ends or fails.
 */
#include "app/CCommonView.h"

#include "app/CCommonDoc.h"
#include "app/CDeviceReport.h"
#include "app/settings/CTalisoSetup.h"
#include "device/dialogs/CLoginDialog.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/CCmdUI.h"
#include "framework/ui/CMDIChildWnd.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CPrintInfo.h"
#include "framework/ui/CPrintDialog.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/MessageBox.h"
#include "model/CArcShelter.h"
#include "model/CPolyShelter.h"
#include "model/CRectShelter.h"
#include "model/CScan.h"

IMPLEMENT_DYNCREATE(CCommonView, CTalisoView)

BEGIN_MESSAGE_MAP(CCommonView, CTalisoView)
    ON_UPDATE_COMMAND_UI(ID_PANE_MODE_NAME, OnUpdateModePane)
    ON_UPDATE_COMMAND_UI(ID_PANE_MODE_TEXT, OnUpdateModeTextPane)
    ON_UPDATE_COMMAND_UI(ID_PANE_IN_DEVICE, OnUpdateInDevicePane)
    ON_UPDATE_COMMAND_UI(ID_PANE_LOCKED, OnUpdateLockedPane)
    ON_COMMAND(ID_SEND_TO_DEVICE, OnSendToDevice)
    ON_UPDATE_COMMAND_UI(ID_SEND_TO_DEVICE, OnUpdateSendToDevice)
    ON_MESSAGE(WM_CONFIRM_PREVIEW_DONE, OnConfirmPreviewDone)
    ON_MESSAGE(WM_DOCUMENT_FOLLOW_UP, OnDocumentFollowUp)
    ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreviewPre)
    ON_COMMAND(ID_PRINT_CONFIG_PREVIEW, OnPrintConfiguration)
    ON_UPDATE_COMMAND_UI(ID_PRINT_CONFIG_PREVIEW, OnUpdatePrintConfiguration)
    ON_MESSAGE(WM_PREVIEW_COMMAND, OnPreviewCommand)
END_MESSAGE_MAP()

namespace {

// Menu resource id loaded by GetContextMenu.
constexpr UINT kFieldContextMenu = 3;

// Loads a format string resource and fills in two integers, so pane texts with two counts can
// share one path.
CString FormatLoaded(UINT id, int first, int second)
{
    CString format;
    format.LoadString(id);
    CString text;
    text.Format(format.c_str(), first, second);
    return text;
}

} // namespace

// The dynamic_cast yields null when the view's document is not a CCommonDoc, so most callers test
// the result before using it.
CCommonDoc* CCommonView::GetDocument() const
{
    return dynamic_cast<CCommonDoc*>(m_pDocument);
}

// The view's frame is maximized only when the setup asks for it and the parent frame is an MDI
// child; any other parent frame is left as it is.
void CCommonView::OnInitialUpdate()
{
    CTalisoView::OnInitialUpdate();
    if (!GetTalisoSetup().m_bViewMaximize)
        return;
    if (auto* child = dynamic_cast<CMDIChildWnd*>(GetParentFrame()); child != nullptr)
        child->MDIMaximize();
}

// A menu is offered only in edit mode; with no document, another mode or a failed resource load,
// the caller gets null, and otherwise it owns the returned menu.
std::unique_ptr<CMenu> CCommonView::GetContextMenu()
{
    const CCommonDoc* doc = GetDocument();
    if (doc == nullptr || doc->GetMode() != kModeEdit)
        return nullptr;
    auto menu = std::make_unique<CMenu>();
    if (!menu->LoadMenu(kFieldContextMenu))
        return nullptr;
    return menu;
}

// Returns null when there is no document or the document's result is not a CScan.
CScan* CCommonView::GetResultScan() const
{
    const CCommonDoc* doc = GetDocument();
    return doc != nullptr ? dynamic_cast<CScan*>(doc->GetResult()) : nullptr;
}

// --- drawing ---

int CCommonView::GetModeSlot() const
{
    // Any mode outside kModeNone through kModeReplay falls back to kModeNone. The table order in
    // DrawObjects and GetModeText therefore has to follow the mode values across that range.
    const CCommonDoc* doc = GetDocument();
    const int mode = doc != nullptr ? doc->GetMode() : kModeNone;
    return mode >= kModeNone && mode <= kModeReplay ? mode : kModeNone;
}

void CCommonView::DrawObjects(CDC* pDC)
{
    using DrawSlot = void (CCommonView::*)(CDC*);
    // The seven entries must stay in mode order, because GetModeSlot's result indexes this table
    // directly.
    static constexpr DrawSlot kDrawings[] = {&CCommonView::DrawMode0, &CCommonView::DrawMode1, &CCommonView::DrawMode2,
                                             &CCommonView::DrawMode3, &CCommonView::DrawMode4, &CCommonView::DrawMode5,
                                             &CCommonView::DrawMode6};
    (this->*kDrawings[GetModeSlot()])(pDC);
}

// R2_MERGEPEN combines the fill with what is already drawn, so overlapping fields stay visible.
// The previous raster operation is restored afterwards so later drawing is not affected. A null
// field draws nothing.
void CCommonView::DrawFieldFilled(CDC* pDC, CShelter* pField, COLORREF color)
{
    if (pField == nullptr)
        return;
    const int oldRop = pDC->SetROP2(R2_MERGEPEN);
    pField->SetFillColor(color);
    pField->DrawFilledOnLayer(pDC, GetDocument()->GetActiveLayer());
    pDC->SetROP2(oldRop);
}

// The fill is merged first, and then the beams are drawn with R2_COPYPEN so they overwrite the
// fill. Callers pass a non-null field.
void CCommonView::DrawFieldWithBeams(CDC* pDC, CShelter* pField)
{
    CCommonDoc* doc = GetDocument();
    DrawFieldFilled(pDC, pField, doc->GetCurrentObjectColor());
    const int oldRop = pDC->SetROP2(R2_COPYPEN);
    pField->DrawBeamsOnLayer(pDC, doc->GetActiveLayer());
    pDC->SetROP2(oldRop);
}

void CCommonView::DrawMode0(CDC* pDC)
{
    // The mode-0 slot draws only the base view's objects.
    CTalisoView::DrawObjects(pDC);
}

void CCommonView::DrawMode1(CDC* pDC)
{
    // The second field is drawn before the current one, so the current field's fill is merged over
    // it.
    CCommonDoc* doc = GetDocument();
    DrawFieldFilled(pDC, doc->GetSecondObject(), doc->GetSecondObjectColor());
    CShelter* current = doc->GetCurrentObject();
    DrawFieldFilled(pDC, current, doc->GetCurrentObjectColor());
    DrawScan(pDC, GetResultScan());
    // Handles are drawn with the copy pen and sized from the setup's marker size, in both
    // directions, so they stay solid on top of the merged fills.
    if (current != nullptr) {
        const int oldRop = pDC->SetROP2(R2_COPYPEN);
        const int marker = GetTalisoSetup().m_nMarkerSizeUnits;
        current->SetHandleSize(marker, marker);
        current->DrawHandlesOnLayer(pDC, doc->GetActiveLayer());
        pDC->SetROP2(oldRop);
    }
}

// The mode-2, mode-4 and mode-5 slots draw nothing.
void CCommonView::DrawMode2(CDC*) {}

void CCommonView::DrawMode3(CDC* pDC)
{
    DrawSecondAndContour(pDC, GetDocument()->GetCurrentObject());
}

void CCommonView::DrawMode4(CDC*) {}

void CCommonView::DrawMode5(CDC*) {}

void CCommonView::DrawMode6(CDC* pDC)
{
    DrawScan(pDC, GetResultScan());
}

// With a contour, it is drawn with its beams; without one, the base view's objects are drawn
// instead.
void CCommonView::DrawVerifyContourOrBase(CDC* pDC, CShelter* pContour)
{
    if (pContour != nullptr)
        DrawFieldWithBeams(pDC, pContour);
    else
        CTalisoView::DrawObjects(pDC);
}

void CCommonView::DrawSecondAndContour(CDC* pDC, CShelter* pContour)
{
    CCommonDoc* doc = GetDocument();
    DrawFieldFilled(pDC, doc->GetSecondObject(), doc->GetSecondObjectColor());
    DrawFieldFilled(pDC, pContour, doc->GetCurrentObjectColor());
}

// The contour is optional, but the scan result is always drawn on top of it.
void CCommonView::DrawVerifyContourAndScan(CDC* pDC, CShelter* pContour)
{
    if (pContour != nullptr)
        DrawFieldWithBeams(pDC, pContour);
    DrawScan(pDC, GetResultScan());
}

// --- mode texts ---

CString CCommonView::ShapeText(CShelter* pField)
{
    // A polygon reports its vertex and beam counts; a rectangle or an arc gets a fixed string; any
    // other field, or null, gives an empty text.
    CString text;
    if (auto* poly = dynamic_cast<CPolyShelter*>(pField); poly != nullptr)
        return FormatLoaded(IDS_POLYGON_SHAPE, poly->GetVertexCount(), poly->GetBeamCount());
    if (dynamic_cast<CRectShelter*>(pField) != nullptr)
        text.LoadString(IDS_RECTANGLE_SHAPE);
    else if (dynamic_cast<CArcShelter*>(pField) != nullptr)
        text.LoadString(IDS_ARC_SHAPE);
    return text;
}

CString CCommonView::ScanText(CScan* pScan)
{
    // The evaluation case is checked before it indexes kScanTextIds, so an invalid case, or no
    // scan, yields an empty text.
    if (pScan == nullptr || !CScan::IsValidEvalCase(pScan->GetEvalCase()))
        return CString();
    CString format;
    format.LoadString(kScanTextIds[pScan->GetEvalCase()]);
    CString text;
    const int fa = pScan->GetFACount();
    const int fb = pScan->GetFBCount();
    const int re = pScan->GetRECount();
    // Each case passes exactly the arguments its format string expects. For example, case 6
    // formats only the FA count, while cases 1, 3 and 5 format only the RE count.
    switch (pScan->GetEvalCase()) {
    case 0: text.Format(format.c_str(), fa, fb, int(pScan->CountFlag3())); break;
    case 2: text.Format(format.c_str(), fa, fb, int(pScan->GetFCCount())); break;
    case 4: text.Format(format.c_str(), fa, fb); break;
    case 6: text.Format(format.c_str(), fa); break;
    default: text.Format(format.c_str(), re); break; // cases 1, 3 and 5
    }
    return text;
}

CString CCommonView::BeamCountText(CShelter* pField)
{
    auto* poly = dynamic_cast<CPolyShelter*>(pField);
    if (poly == nullptr)
        return CString();
    CString format;
    format.LoadString(IDS_TAUGHT_BEAMS);
    CString text;
    text.Format(format.c_str(), poly->GetBeamCount());
    return text;
}

CString CCommonView::MarkedBeamText(CShelter* pField)
{
    auto* poly = dynamic_cast<CPolyShelter*>(pField);
    if (poly == nullptr)
        return CString();
    return FormatLoaded(IDS_MARKED_BEAMS, poly->GetMarkedBeamCount(), poly->GetBeamCount());
}

void CCommonView::GetModeText0(CString& text)
{
    text.Empty();
}

void CCommonView::GetModeText1(CString& text)
{
    text = ShapeText(GetDocument()->GetCurrentObject());
}

void CCommonView::GetModeText2(CString& text)
{
    text = ScanText(GetResultScan());
}

void CCommonView::GetModeText3(CString& text)
{
    text = BeamCountText(GetDocument()->GetCurrentObject());
}

void CCommonView::GetModeText4(CString& text)
{
    text = MarkedBeamText(GetDocument()->GetCurrentObject());
}

void CCommonView::GetModeText5(CString& text)
{
    GetModeText1(text);
}

void CCommonView::GetModeText6(CString& text)
{
    // GetProtocolPosition reports a zero-based position, and the +1 turns it back into the
    // document's position. For example, position 3 of 10 gives shown 2, and the text shows 3 and
    // 10. With no entries, the text is empty.
    int shown = 0;
    int count = 0;
    if (GetProtocolPosition(shown, count))
        text = FormatLoaded(IDS_PROTOCOL_POSITION, shown + 1, count);
    else
        text.Empty();
}

// Returns no contour here.
CShelter* CCommonView::GetTeachContour()
{
    return nullptr;
}

CShelter* CCommonView::GetVerifyContour()
{
    return nullptr;
}

BOOL CCommonView::GetProtocolPosition(int& shown, int& count)
{
    const CCommonDoc* doc = GetDocument();
    int position = 0;
    // With no document, count is 0, so the call returns FALSE and callers show nothing.
    count = doc != nullptr ? doc->GetProtocolPosition(&position, nullptr) : 0;
    shown = position - 1;
    return count > 0;
}

CString CCommonView::GetModeText()
{
    using TextSlot = void (CCommonView::*)(CString&);
    static constexpr TextSlot kTexts[] = {&CCommonView::GetModeText0, &CCommonView::GetModeText1,
                                          &CCommonView::GetModeText2, &CCommonView::GetModeText3,
                                          &CCommonView::GetModeText4, &CCommonView::GetModeText5,
                                          &CCommonView::GetModeText6};
    // GetModeSlot picks the entry, so any out-of-range mode uses GetModeText0 and clears the text.
    CString text;
    (this->*kTexts[GetModeSlot()])(text);
    return text;
}

CString CCommonView::GetModeName() const
{
    CString text;
    // kModeNone has no name. Every other slot maps to a string counted from IDS_MODE_NAME_FIRST,
    // so kModeEdit gets that first string.
    if (const int slot = GetModeSlot(); slot != kModeNone)
        text.LoadString(IDS_MODE_NAME_FIRST + UINT(slot - kModeEdit));
    return text;
}

// --- panes ---

void CCommonView::OnUpdateModePane(CCmdUI* pCmdUI)
{
    ShowPaneText(pCmdUI, GetModeName(), TRUE);
}

void CCommonView::OnUpdateModeTextPane(CCmdUI* pCmdUI)
{
    ShowPaneText(pCmdUI, GetModeText(), TRUE);
}

void CCommonView::OnUpdateInDevicePane(CCmdUI* pCmdUI)
{
    CCommonDoc* doc = GetDocument();
    const CShelter* field = doc != nullptr ? doc->GetCurrentObject() : nullptr;
    // Enabling the indicator shows it, so the pane appears only when the current field is
    // protective in the device.
    pCmdUI->Enable(field != nullptr && field->IsProtectiveInDevice());
}

void CCommonView::OnUpdateLockedPane(CCmdUI* pCmdUI)
{
    CCommonDoc* doc = GetDocument();
    const CShelter* field = doc != nullptr ? doc->GetCurrentObject() : nullptr;
    pCmdUI->Enable(field != nullptr && field->IsLocked());
}

// --- sending to the device ---

void CCommonView::OnUpdateSendToDevice(CCmdUI* pCmdUI)
{
    const CCommonDoc* doc = GetDocument();
    // Sending needs the user's right, a document and no active mode.
    pCmdUI->Enable(theLoginDialog.CanSendConfiguration() && doc != nullptr && doc->GetMode() == kModeNone);
}

void CCommonView::OnSendToDevice()
{
    CCommonDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    // The device-work guard on the document lasts until the method returns, which covers the
    // transfer and the start of the preview.
    const CCommonDoc::CDeviceWork work(*doc);
    AfxMessageBox(IDP_SEND_CONFIGURATION, MB_OK);
    // A failed transfer ends here, with no preview and no confirmation.
    if (!doc->TransferToDevice())
        return;
    // The print kind must be set before the preview starts, because OnPreparePrinting and
    // OnBeginPrinting read it. If the preview starts, the decision arrives later in
    // OnConfirmPreviewDone.
    m_nPrintKind = 1;
    if (DoConfirmPreview(this))
        return;
    // Without the preview the device's corrected configuration is rejected, so that the
    // device is never left half-written.
    AfxMessageBox(IDP_PREVIEW_FAILED, MB_OK | MB_ICONEXCLAMATION);
    // The print kind is reset before the rejection is confirmed, because no printing will follow.
    m_nPrintKind = 0;
    doc->ConfirmTransfer(0);
}

LRESULT CCommonView::OnConfirmPreviewDone(WPARAM wParam, LPARAM)
{
    CCommonDoc* doc = GetDocument();
    if (doc == nullptr)
        return 1;
    const CCommonDoc::CDeviceWork work(*doc);
    // The accept button confirms with 1 and the close button with 0. Any other value leaves the
    // transfer unconfirmed.
    if (wParam == kConfirmPrintButton)
        doc->ConfirmTransfer(1);
    else if (wParam == kConfirmCloseButton)
        doc->ConfirmTransfer(0);
    return 1;
}

LRESULT CCommonView::OnDocumentFollowUp(WPARAM wParam, LPARAM lParam)
{
    // The document runs the follow-up with this view as its context; without a document, the
    // message is ignored.
    if (CCommonDoc* doc = GetDocument())
        doc->RunFollowUp(this, wParam, lParam);
    return 1;
}

// --- printing (CReportPrinter lays out and frames the pages) ---

void CCommonView::OnFilePrintPreviewPre()
{
    // The preview uses CPreviewViewPre instead of the default preview view; a preview that cannot
    // start reports a failure.
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CPreviewViewPre), new CPrintPreviewState))
        AfxMessageBox(IDP_PREVIEW_FAILED, MB_OK | MB_ICONEXCLAMATION);
}

void CCommonView::OnUpdatePrintConfiguration(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(theLoginDialog.CanPrintPreview());
}

void CCommonView::OnPrintConfiguration()
{
    // Marks the coming print as the device report. The save toolbar is offered only to users who
    // may save, so OnPreviewCommand only receives ID_PREVIEW_SAVE_COPY from that toolbar.
    m_nPrintKind = kPrintDeviceReport;
    const UINT toolBar = theLoginDialog.CanSaveDocument() ? IDR_PREVIEW_SAVE_TOOLBAR : AFX_IDD_PREVIEW_TOOLBAR;
    if (!DoReportPreview(this, toolBar)) {
        m_nPrintKind = 0;
        AfxMessageBox(IDP_PREVIEW_FAILED, MB_OK | MB_ICONEXCLAMATION);
    }
}

LRESULT CCommonView::OnPreviewCommand(WPARAM wParam, LPARAM)
{
    // The print command is posted rather than run directly, so it starts after the preview's
    // command handling has returned. The kind is set again because the print goes through
    // OnPreparePrinting like any other print.
    if (wParam == AFX_ID_PREVIEW_PRINT) {
        m_nPrintKind = kPrintDeviceReport;
        PostMessage(WM_COMMAND, ID_FILE_PRINT);
    } else if (wParam == ID_PREVIEW_SAVE_COPY) {
        CCommonDoc* doc = GetDocument();
        CString path;
        // In MFC's DoSave, FALSE saves a copy to the chosen path without changing the document's
        // own path or title. A cancelled file prompt saves nothing.
        if (doc != nullptr && AfxGetApp() != nullptr &&
            AfxGetApp()->DoPromptFileName(path, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE,
                                          doc->GetDocTemplate()))
            doc->DoSave(path, FALSE);
    }
    return 1;
}

BOOL CCommonView::OnPreparePrinting(CPrintInfo* pInfo)
{
    // Only one preview page is shown, and the print dialog offers neither page ranges nor a
    // selection.
    AfxGetApp()->m_nNumPreviewPages = 1;
    pInfo->m_pPD->m_pd.Flags |= PD_NOPAGENUMS | PD_NOSELECTION;
    CCommonDoc* doc = GetDocument();
    // Any failure resets the print kind so a later ordinary print does not inherit it.
    if (!DoPreparePrinting(pInfo) || doc == nullptr) {
        m_nPrintKind = 0;
        return FALSE;
    }
    // The document prepares the kind of print that was requested; 0 means refused, and the kind is
    // reset.
    const int prepared = doc->PreparePrint(m_nPrintKind);
    if (prepared == 0)
        m_nPrintKind = 0;
    return prepared;
}

void CCommonView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CCommonDoc* doc = GetDocument();
    const int kind = m_nPrintKind;
    // The lambda keeps the document and kind as they were when printing began, so the report is
    // built for that kind even after m_nPrintKind changes.
    m_reportPrinter.BeginPrinting(pDC, pInfo, doc != nullptr ? doc->GetTitle() : CString(), kind == kPrintDeviceReport,
                                  [doc, kind](CObList& objects) { return doc != nullptr ? doc->BuildReport(&objects, kind) : 0; });
}

void CCommonView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CTalisoView::OnPrepareDC(pDC, pInfo);
    // Only a printing DC gets the report printer's setup; screen drawing keeps the base view's
    // mapping.
    if (pDC->IsPrinting())
        m_reportPrinter.PrepareDC(pDC, pInfo);
}

void CCommonView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    m_reportPrinter.PrintPage(pDC, pInfo);
}

void CCommonView::OnEndPrinting(CDC*, CPrintInfo*)
{
    m_reportPrinter.EndPrinting();
    // EndPrint must see the kind before it is reset, so that a device report can undo its
    // preparation.
    if (CCommonDoc* doc = GetDocument())
        doc->EndPrint(m_nPrintKind);
    m_nPrintKind = 0;
}

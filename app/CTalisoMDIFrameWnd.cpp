/*
 * Builds the main frame's tool bar and status bar and routes the frame's device commands. The
 * legend pane is owner-drawn: the nested status bar class renders it once into a bitmap sized to
 * the pane's height, widens the pane to fit, and copies the bitmap in on each paint. Command
 * enabling, the access-level pane text and the password each device session logs in with all come
 * from the shared theLoginDialog object. A password command runs its dialog first, then one
 * session on a fresh sensor object: connect, identify, log in, send, log out, disconnect. Closing
 * the frame first asks each CCommonDoc of every template whether it holds the close.
 */
#include "app/CTalisoMDIFrameWnd.h"

#include "app/CCommonDoc.h"
#include "app/settings/CTalisoSetup.h"
#include "app/StatusPaneText.h"
#include "device/dialogs/CLoginDialog.h"
#include "device/CSensor.h"
#include "device/DeviceProcedures.h"
#include "device/OutsideLibrary.h"
#include "dialogs/CAccessCodeDialog.h"
#include "dialogs/CNewPasswordDialog.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CPaintDC.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/MessageBox.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CTalisoMDIFrameWnd, CMDIFrameWndExt)

BEGIN_MESSAGE_MAP(CTalisoMDIFrameWnd, CMDIFrameWndExt)
    ON_COMMAND_RANGE(ID_CHANGE_DEVICE_PASSWORD, ID_CHANGE_ACCESS_CODE, OnChangePassword)
    ON_COMMAND(ID_RUN_DIAGNOSIS, OnDiagnose)
    ON_COMMAND(ID_RUN_ALIGNMENT, OnAlignment)
    ON_UPDATE_COMMAND_UI_RANGE(ID_CHANGE_DEVICE_PASSWORD, ID_CHANGE_ACCESS_CODE, OnUpdateChangePassword)
    ON_UPDATE_COMMAND_UI(ID_RUN_DIAGNOSIS, OnUpdateDiagnose)
    ON_UPDATE_COMMAND_UI(ID_RUN_ALIGNMENT, OnUpdateAlignment)
    ON_UPDATE_COMMAND_UI(ID_FILE_NEW, OnUpdateFileNew)
    ON_UPDATE_COMMAND_UI(ID_PANE_LEVEL, OnUpdateAccessLevelPane)
END_MESSAGE_MAP()

const UINT CTalisoMDIFrameWnd::kIndicators[8] = {
    ID_SEPARATOR, ID_PANE_LEGEND, ID_PANE_LEVEL, ID_PANE_DEVICE_FAMILY, ID_PANE_RECORDING,
    ID_INDICATOR_NUM, ID_INDICATOR_CAPS, ID_INDICATOR_SCRL,
};

namespace {

constexpr DWORD kToolBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                CBRS_SIZE_DYNAMIC;
// Index of ID_PANE_LEGEND in kIndicators, the second entry. OnCreate and the legend bar address
// the pane by this index, so it must follow any reordering of kIndicators.
constexpr int kLegendPane = 1;

// Profile name of the application object, or an empty string when there is none; the diagnosis and
// alignment libraries receive it as their settings path.
CString IniPath()
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? CString(app->m_pszProfileName) : CString();
}

} // namespace

int CTalisoMDIFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIFrameWndExt::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A tool bar that cannot be created or cannot load IDR_MAINFRAME makes the whole frame
    // creation fail with -1.
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, kToolBarStyle) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    // The frame must accept docking before DockControlBar can place the tool bar in it.
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, int(std::size(kIndicators))))
        return -1;
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    // Keeps the id, style and width that SetIndicators gave the legend pane and only adds
    // SBPS_OWNERDRAW, so the bar calls DrawItem for it; the real width is set once the legend
    // bitmap exists.
    m_wndStatusBar.GetPaneInfo(kLegendPane, id, style, width);
    m_wndStatusBar.SetPaneInfo(kLegendPane, id, style | SBPS_OWNERDRAW, width);
    return 0;
}

// Setting changes are ignored here; the base handler is not called.
void CTalisoMDIFrameWnd::OnWinIniChange(LPCTSTR) {}

void CTalisoMDIFrameWnd::OnChangePassword(UINT nID)
{
    CString secret;
    // The command range holds three ids; the access-code and user-password ids are tested, and the
    // remaining one falls through to the device-password dialog. Cancelling any dialog returns
    // before the device is contacted.
    if (nID == ID_CHANGE_ACCESS_CODE) {
        CAccessCodeDialog dialog(this, 0);
        if (dialog.DoModal() != IDOK)
            return;
        secret = dialog.m_strCode;
    } else if (nID == ID_CHANGE_USER_PASSWORD) {
        CUserPasswordDialog dialog(this, 1);
        if (dialog.DoModal() != IDOK)
            return;
        secret = dialog.m_strPassword;
    } else {
        CDevicePasswordDialog dialog(this, 1);
        if (dialog.DoModal() != IDOK)
            return;
        secret = dialog.m_strPassword;
    }
    // A sensor object of unknown family serves this one session and lives only for this call.
    CSensor sensor(CSensor::kUnknownFamily);
    RunPasswordSession(sensor, nID, secret);
}

void CTalisoMDIFrameWnd::RunPasswordSession(CSensor& sensor, UINT nCommand, const CString& secret)
{
    // A failed connect returns at once, so there is no session to log out of and no disconnect.
    if (!ConnectSensor(sensor, TRUE))
        return;
    // The access-code command logs in under kModeAccessCode and both password commands under
    // kModeConfiguration; either way the log-in uses the stored password, not the new secret.
    const BYTE loginMode = nCommand == ID_CHANGE_ACCESS_CODE ? kModeAccessCode : kModeConfiguration;
    if (IdentifySensor(sensor, TRUE) &&
        SetOperatingMode(sensor, loginMode, theLoginDialog.GetPassword().c_str(), TRUE)) {
        bool codeSent = false;
        if (nCommand == ID_CHANGE_ACCESS_CODE) {
            codeSent = SendMode2Code(sensor, secret.c_str(), TRUE) != FALSE;
            if (codeSent)
                AfxMessageBox(IDP_ACCESS_CODE_SENT, MB_ICONINFORMATION);
        } else {
            // kind 0 is the device password and 1 the user password; the access-code id never
            // reaches this branch.
            const BYTE kind = nCommand == ID_CHANGE_DEVICE_PASSWORD ? 0 : 1;
            if (ChangeDevicePassword(sensor, kind, secret.c_str(), TRUE)) {
                // The stored password follows the new one only after the device accepted it, so
                // the log-out below already sends the new password.
                theLoginDialog.SetPassword(secret);
                AfxMessageBox(kind == 0 ? IDP_DEVICE_PASSWORD_CHANGED : IDP_USER_PASSWORD_CHANGED, MB_ICONINFORMATION);
            }
        }
        // The log-out runs whether or not the sending succeeded.
        SetOperatingMode(sensor, kModeNormal, theLoginDialog.GetPassword().c_str(), TRUE);
        // The log-out above still carried the password the session logged in with.
        if (codeSent)
            theLoginDialog.ClearPassword();
    }
    // Every path past a successful connect ends here, including a failed identify or log-in.
    DisconnectSensor(sensor, TRUE);
}

void CTalisoMDIFrameWnd::OnDiagnose()
{
    // The c_str() pointers of the temporaries stay valid until the library call returns, since
    // temporaries live to the end of the full expression.
    RunDiagnosis(this, IniPath().c_str(), theLoginDialog.GetPassword().c_str());
}

void CTalisoMDIFrameWnd::OnAlignment()
{
    RunAlignment(this, IniPath().c_str(), theLoginDialog.GetPassword().c_str());
}

void CTalisoMDIFrameWnd::OnUpdateChangePassword(CCmdUI* pCmdUI)
{
    // The default branch is the access-code command, the only other id in the range.
    switch (pCmdUI->m_nID) {
    case ID_CHANGE_DEVICE_PASSWORD: pCmdUI->Enable(theLoginDialog.CanChangePassword1()); break;
    case ID_CHANGE_USER_PASSWORD: pCmdUI->Enable(theLoginDialog.CanChangePassword2()); break;
    default: pCmdUI->Enable(theLoginDialog.CanChangePassword3()); break;
    }
}

void CTalisoMDIFrameWnd::OnUpdateDiagnose(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(theLoginDialog.CanRunDiagnosis());
}

void CTalisoMDIFrameWnd::OnUpdateAlignment(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(theLoginDialog.CanRunAlignment());
}

void CTalisoMDIFrameWnd::OnUpdateFileNew(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(theLoginDialog.CanCreateDocument());
}

void CTalisoMDIFrameWnd::OnUpdateAccessLevelPane(CCmdUI* pCmdUI)
{
    const CString text = theLoginDialog.GetLevelName();
    // The pane is fitted to the text before the text is set, so a longer level name is not cut
    // off.
    FitStatusPaneToText(pCmdUI, text);
    pCmdUI->SetText(text.c_str());
    pCmdUI->Enable(TRUE);
}

// ==================================================================== legend

BOOL CTalisoMDIFrameWnd::CLegendStatusBar::BuildLegend(CDC* pDC, int height)
{
    // The legend is three entries side by side, each a coloured square in a slot as wide as "xxx"
    // followed by its text. Example: slot 18, texts 60, 50 and 90 pixels give a bitmap 18*3 + 200
    // = 254 wide.
    if (height <= 0)
        return FALSE;
    CDC dc;
    if (!dc.CreateCompatibleDC(pDC))
        return FALSE;
    CFont* oldFont = dc.SelectObject(GetFont());
    const CTalisoSetup& setup = GetTalisoSetup();
    const int slot = dc.GetTextExtent(CString("xxx")).cx;
    struct Entry {
        UINT textId;
        CString text;
        int textWidth;
    } entries[] = {{IDS_LEGEND_PROTECTIVE, {}, 0}, {IDS_LEGEND_WARNING, {}, 0}, {IDS_LEGEND_BOTH, {}, 0}};
    int width = 0;
    for (Entry& entry : entries) {
        entry.text.LoadString(entry.textId);
        entry.textWidth = dc.GetTextExtent(entry.text).cx;
        width += slot + entry.textWidth;
    }
    // On failure only the font is put back; the memory DC is released when dc leaves scope, and
    // m_legend stays empty, so HasLegend lets a later paint try again.
    if (width <= 0 || !m_legend.CreateCompatibleBitmap(pDC, width, height)) {
        dc.SelectObject(oldFont);
        return FALSE;
    }
    CBitmap* oldBitmap = dc.SelectObject(&m_legend);
    dc.FillSolidRect(0, 0, width, height, kBarFaceColor);
    dc.SetTextColor(kBarTextColor);
    dc.SetBkMode(TRANSPARENT);
    // The squares sit in their slots, as high as the pane allows.
    const int side = std::max(std::min(slot, height) - 4, 2);
    const COLORREF protective = setup.GetFieldColor(1);
    const COLORREF warning = setup.GetFieldColor(2);
    int x = 0;
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const CRect square(x + (slot - side) / 2, (height - side) / 2, x + (slot - side) / 2 + side,
                           (height - side) / 2 + side);
        // The first two entries take field colours 1 and 2 from the setup.
        if (i < 2) {
            dc.FillSolidRect(&square, i == 0 ? protective : warning);
        } else {
            // Both colours merged over black show where the two kinds overlap.
            dc.FillSolidRect(&square, RGB(0, 0, 0));
            // R2_MERGEPEN ORs each pen and brush colour into the pixels, so over black the square
            // ends up as the OR of both colours.
            const int oldRop = dc.SetROP2(R2_MERGEPEN);
            for (COLORREF color : {protective, warning}) {
                CBrush brush(color);
                CPen pen(PS_SOLID, 1, color);
                CBrush* oldBrush = dc.SelectObject(&brush);
                CPen* oldPen = dc.SelectObject(&pen);
                dc.Rectangle(&square);
                dc.SelectObject(oldPen);
                dc.SelectObject(oldBrush);
            }
            dc.SetROP2(oldRop);
        }
        x += slot;
        CRect textRect(x, 0, x + entries[i].textWidth, height);
        dc.DrawText(entries[i].text, textRect, DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        x += entries[i].textWidth;
    }
    // The bitmap is deselected before DrawItem selects it into another DC, as a GDI bitmap can be
    // selected into only one DC at a time.
    dc.SelectObject(oldBitmap);
    dc.SelectObject(oldFont);
    // From here on HasLegend is true, so neither OnPaint nor DrawItem builds the legend again.
    m_sizeLegend = CSize(width, height);
    return TRUE;
}

void CTalisoMDIFrameWnd::CLegendStatusBar::OnPaint()
{
    // The inner rectangle of the legend pane gives the bitmap its height; the extra 2 pixels of
    // width leave room around the bitmap. If building fails, the pane keeps its width and DrawItem
    // tries again.
    if (!HasLegend() && m_hWnd != nullptr) {
        CRect inner;
        GetItemInnerRect(kLegendPane, &inner);
        CClientDC dc(this);
        if (BuildLegend(&dc, inner.Height())) {
            UINT id = 0;
            UINT style = 0;
            int width = 0;
            GetPaneInfo(kLegendPane, id, style, width);
            SetPaneInfo(kLegendPane, id, style, m_sizeLegend.cx + 2);
        }
    }
    COldStatusBar::OnPaint();
}

void CTalisoMDIFrameWnd::CLegendStatusBar::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect inner(lpDrawItemStruct->rcItem);
    // DrawItem builds the legend itself, at the item's height, when OnPaint could not.
    if (pDC == nullptr || (!HasLegend() && !BuildLegend(pDC, inner.Height())))
        return;
    const int index = int(lpDrawItemStruct->itemID);
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    GetPaneInfo(index, id, style, width);
    // The width is reset only when it differs, so a settled pane is not laid out again on every
    // paint.
    if (width != m_sizeLegend.cx + 2)
        SetPaneInfo(index, id, style, m_sizeLegend.cx + 2);
    CDC memory;
    if (!memory.CreateCompatibleDC(pDC))
        return;
    CBitmap* old = memory.SelectObject(&m_legend);
    // The copy is clipped to the smaller of the pane and the bitmap in each direction.
    pDC->BitBlt(inner.left, inner.top, std::min(inner.Width(), m_sizeLegend.cx), std::min(inner.Height(), m_sizeLegend.cy),
                &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

void CTalisoMDIFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    // The loop visits every document of every template; documents that are not CCommonDoc are
    // skipped by the cast.
    for (int i = 0; app != nullptr && i < app->GetDocTemplateCount(); ++i) {
        CDocTemplate* docTemplate = app->GetDocTemplate(i);
        for (POSITION pos = docTemplate->GetFirstDocPosition(); pos != nullptr;) {
            auto* document = dynamic_cast<CCommonDoc*>(docTemplate->GetNextDoc(pos));
            // The document gets the frame's window, WM_CLOSE and its argument. When it returns
            // true the close stops here and the base handler does not run; otherwise the next
            // document is asked.
            if (document != nullptr && document->HoldCloseWhileWorking(GetSafeHwnd(), WM_CLOSE, 0))
                return;
        }
    }
    CMDIFrameWndExt::OnClose();
}

/*
 * Shows the document's field objects, the sensor's angle range, a rectangular or polar grid and
 * its labels in an isotropic logical space, with the logical origin at the bottom centre of the
 * client area and y counting upward. m_nRange is the logical distance from the centre to either
 * side edge; zooming changes it within limits the setup gives per unit, and OnPrepareDC may widen
 * it so device coordinates stay within 16 bits. The scroll bars hold the view origin, scaled by
 * m_nScrollDivisor, and GetViewOrigin and SetViewOrigin convert between the two. Mouse handling
 * pans, selects handles, drags them with a snapshot for one undo step, and places points on
 * double-click. A child static along the top shows the caption, coloured by focus.
 */
#include "app/CTalisoView.h"

#include "app/CTalisoApp.h"
#include "app/CTalisoDoc.h"
#include "app/settings/CTalisoSetup.h"
#include "dialogs/controls/UnitDataExchange.h"
#include "framework/core/Resources.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/CCmdUI.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CPaintDC.h"
#include "framework/ui/CStatusBar.h"
#include "framework/ui/MessageBox.h"
#include "model/CScan.h"
#include "model/CShelter.h"
#include "model/DistanceUnit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CTalisoView, CView)

BEGIN_MESSAGE_MAP(CTalisoView, CView)
    ON_COMMAND(ID_VIEW_ZOOM_IN, OnZoomIn)
    ON_COMMAND(ID_VIEW_ZOOM_OUT, OnZoomOut)
    ON_COMMAND(ID_VIEW_RECENTER, OnRecenter)
    ON_COMMAND(ID_VIEW_PAN_MODE, OnPanMode)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PAN_MODE, OnUpdatePanMode)
    ON_COMMAND(ID_VIEW_NO_ACTION, OnCommand32915)
    ON_UPDATE_COMMAND_UI(ID_PANE_CURSOR_POSITION, OnUpdateCursorPane)
    ON_UPDATE_COMMAND_UI(ID_PANE_AXIS_LOCK, OnUpdateAxisLockPane)
END_MESSAGE_MAP()

namespace {

constexpr UINT kStatusLineId = 0xFFFF;
constexpr UINT kStatusBarId = 59426;
constexpr BYTE kArialPitchAndFamily = VARIABLE_PITCH | FF_SWISS;

// Caption colours of the status line: the view with the focus looks like an active window
// caption, the others like inactive ones.
constexpr COLORREF kActiveCaption = RGB(0, 84, 166);
constexpr COLORREF kActiveCaptionText = RGB(255, 255, 255);
constexpr COLORREF kInactiveCaption = RGB(191, 205, 219);
constexpr COLORREF kInactiveCaptionText = RGB(67, 78, 84);

// The brushes are static so that the handles OnCtlColor returns stay valid after the call; each is
// created on the first call.
CBrush& CaptionBrush(BOOL active)
{
    static CBrush activeBrush(kActiveCaption);
    static CBrush inactiveBrush(kInactiveCaption);
    return active ? activeBrush : inactiveBrush;
}

// A negative height asks GDI for a character height rather than a cell height; snprintf keeps the
// face name within the array.
LOGFONT ArialFont(int height, LONG weight)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfPitchAndFamily = kArialPitchAndFamily;
    std::snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", "Arial");
    return lf;
}

// Next value of a grid loop, or -1 when it would pass the limit or overflow.
int NextGridValue(int value, int step, int limit)
{
    // Testing against limit - step avoids computing a sum that could overflow. Example: value 80,
    // step 20, limit 100 gives 100; value 90 gives -1, as 90 > 80. The loops rely on a positive
    // step to end, so their callers check for it first.
    if (value > limit - step) return -1;
    return value + step;
}

BOOL IsKeyDown(int virtualKey)
{
    // The high bit of GetKeyState is set while the key is held down.
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

CTalisoView::CTalisoView()
{
    m_hcurPan = ::LoadCursor(nullptr, IDC_SIZEALL);
    // The language library holds the editing cursors (what the application loads from).
    const HINSTANCE language = AfxGetResourceHandle();
    m_hcurOnContour = ::LoadCursor(language, TALISO_INTRESOURCE(IDC_ON_CONTOUR));
    m_hcurOnVertex = ::LoadCursor(language, TALISO_INTRESOURCE(IDC_ON_VERTEX));
    m_hcurOnVertexModifier = ::LoadCursor(language, TALISO_INTRESOURCE(IDC_ON_VERTEX_MODIFIER));
    // Without the language library's cursors the standard shapes stand in.
    if (m_hcurOnContour == nullptr) m_hcurOnContour = ::LoadCursor(nullptr, IDC_CROSS);
    if (m_hcurOnVertex == nullptr) m_hcurOnVertex = ::LoadCursor(nullptr, IDC_SIZEALL);
    if (m_hcurOnVertexModifier == nullptr) m_hcurOnVertexModifier = ::LoadCursor(nullptr, IDC_HAND);
}

CTalisoView::~CTalisoView() = default;

CTalisoDoc* CTalisoView::GetDocument() const
{
    // Null when no document is attached or it is not a CTalisoDoc; callers check for null.
    return dynamic_cast<CTalisoDoc*>(m_pDocument);
}

int CTalisoView::GetActiveUnit() const
{
    CTalisoDoc* doc = GetDocument();
    // The document's active layer serves as the unit; without a document the view counts in
    // kUnitCm.
    return doc != nullptr ? doc->GetActiveLayer() : kUnitCm;
}

CString CTalisoView::GetUnitText()
{
    // Inch text is chosen whenever the setup is not metric.
    return ::GetUnitText(GetActiveUnit(), !GetTalisoSetup().m_bViewMetric);
}

// --- creation ---

BOOL CTalisoView::PreCreateWindow(CREATESTRUCT& cs)
{
    // The brush is static so the background brush registered with the window class stays valid for
    // every view; CS_DBLCLKS lets OnLButtonDblClk receive double clicks.
    static CBrush black;
    if (black.GetSafeHandle() == nullptr) black.CreateStockObject(BLACK_BRUSH);
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                       black.GetSafeHandle());
    cs.style |= WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN;
    return CView::PreCreateWindow(cs);
}

int CTalisoView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    CClientDC screen(this);
    // 10 points at screen resolution, e.g. -MulDiv(10, 96, 72) = -13 at 96 dots per inch.
    const int height = -MulDiv(10, screen.GetDeviceCaps(LOGPIXELSY), 72);
    LOGFONT normal = ArialFont(height, FW_NORMAL);
    LOGFONT bold = ArialFont(height, FW_BOLD);
    m_fontStatus.CreateFontIndirect(&normal);
    m_fontStatusBold.CreateFontIndirect(&bold);
    // The status line starts with no size; OnSize gives it its place.
    if (!m_wndStatusLine.Create("", WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(0, 0, 0, 0), this, kStatusLineId))
        return -1;
    m_wndStatusLine.SetFont(&m_fontStatus, FALSE);
    return 0;
}

void CTalisoView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    if (m_wndStatusLine.m_hWnd == nullptr)
        return;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_fontStatus);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    // The line spans the full width at the top and is one line of the normal font high.
    m_wndStatusLine.MoveWindow(0, 0, cx, tm.tmHeight + tm.tmExternalLeading);
}

BOOL CTalisoView::OnEraseBkgnd(CDC* pDC)
{
    // Only drawing straight to the screen needs the background erased; the double-buffered paths
    // fill the whole client area themselves, so skipping the erase avoids a flash.
    if (GetTalisoSetup().m_bDrawOnScreen)
        return CView::OnEraseBkgnd(pDC);
    return TRUE;
}

void CTalisoView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    if (m_wndStatusLine.m_hWnd != nullptr) {
        // The focused view shows its caption in bold; OnCtlColor picks the matching colours on the
        // repaint.
        m_wndStatusLine.SetFont(&m_fontStatusBold, TRUE);
        m_wndStatusLine.Invalidate();
    }
}

void CTalisoView::OnKillFocus(CWnd* pNewWnd)
{
    CView::OnKillFocus(pNewWnd);
    if (m_wndStatusLine.m_hWnd != nullptr) {
        m_wndStatusLine.SetFont(&m_fontStatus, TRUE);
        m_wndStatusLine.Invalidate();
    }
}

HBRUSH CTalisoView::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Only the view's own status line gets caption colours; every other control is left to the
    // base class.
    if (nCtlColor != CTLCOLOR_STATIC || pWnd == nullptr || pWnd->m_hWnd != m_wndStatusLine.m_hWnd)
        return CView::OnCtlColor(pDC, pWnd, nCtlColor);
    const BOOL active = CWnd::GetFocus() == this;
    pDC->SetTextColor(active ? kActiveCaptionText : kInactiveCaptionText);
    pDC->SetBkColor(active ? kActiveCaption : kInactiveCaption);
    return CaptionBrush(active).GetSafeHandle();
}

void CTalisoView::SetCaptionText(const char* text)
{
    if (m_wndStatusLine.m_hWnd == nullptr)
        return;
    CString current;
    m_wndStatusLine.GetWindowText(current);
    // The text is set only when it differs, so calling this on every paint does not redraw the
    // line each time.
    if (current != text)
        m_wndStatusLine.SetWindowText(text);
}

// --- ranges and mapping ---

BOOL CTalisoView::FetchRangeLimits()
{
    const int unit = GetActiveUnit();
    // The minimum is at least 1 and the maximum at least the minimum, so the clamp below always
    // has an ordered pair.
    const int minRange = std::max(1, CTalisoSetup::GetMinViewRange(unit));
    const int maxRange = std::max(minRange, GetTalisoSetup().GetMaxViewRange(unit));
    // A zoom step of 0 would never grow a range that does not fit.
    m_nZoomStep = std::max(1, CTalisoSetup::GetZoomStep(unit));
    // TRUE when the limits moved, which tells OnUpdate to rebuild the scroll bars around the new
    // maximum.
    const BOOL changed = minRange != m_nMinRange || maxRange != m_nMaxRange;
    m_nMinRange = minRange;
    m_nMaxRange = maxRange;
    m_nRange = std::clamp(m_nRange, m_nMinRange, m_nMaxRange);
    return changed;
}

void CTalisoView::OnInitialUpdate()
{
    // The limits are fetched first because SetupScrollBars sizes the bars from m_nMaxRange.
    FetchRangeLimits();
    SetupScrollBars(FALSE);
    if (auto* app = dynamic_cast<CTalisoApp*>(AfxGetApp()); app != nullptr)
        app->BuildLanguageMenu();
}

void CTalisoView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    CView::OnUpdate(pSender, lHint, pHint);
    // kHintBackToScanner brings the view back to the origin.
    if (lHint == kHintBackToScanner)
        SetViewOrigin(0, 0);
    if (FetchRangeLimits())
        SetupScrollBars(TRUE);
    if (m_hWnd == nullptr)
        return;
    // The view repaints at once; the application's idle pass then refreshes the status panes,
    // which are painted right away, so the panes match the new state without waiting for idle
    // time.
    UpdateWindow();
    CFrameWnd* frame = GetParentFrame();
    CWnd* bar = frame != nullptr ? frame->GetDescendantWindow(int(kStatusBarId)) : nullptr;
    if (bar != nullptr) {
        if (CWinApp* app = AfxGetApp(); app != nullptr)
            app->OnIdle(0);
        bar->UpdateWindow();
    }
}

// Widens range by the zoom step until the device position of the logical point (m_nMaxRange,
// m_nMaxRange) fits into 16 bits. Example: half width 500, maximum 1000, origin 0: range 10 gives
// x = 1000*50 + 500 = 50500, too big; range 20 gives 25500, which fits. The loop also stops when
// another step would overflow.
int CTalisoView::ComputeMapping(int range) const
{
    CRect client;
    GetClientRect(&client);
    const int halfWidth = client.Width() / 2;
    const int bottom = client.Height() - 1;
    const CPoint origin = GetViewOrigin();
    const int step = std::max(1, m_nZoomStep);
    range = std::max(1, range);
    for (;;) {
        const double f = float(range);
        const double x = double(m_nMaxRange - origin.x) * (halfWidth / f) + halfWidth;
        const double y = double(m_nMaxRange - origin.y) * (bottom / f) + bottom;
        if ((x >= -32768 && x <= 32767 && y >= -32768 && y <= 32767) || range > INT_MAX - step)
            return range;
        range += step;
    }
}

BOOL CTalisoView::SetRange(int range)
{
    // The range is held within the limits, is at least one zoom step, and may then be widened by
    // ComputeMapping; when the result equals the present range the view beeps and stays as it is.
    range = std::min(range, m_nMaxRange);
    if (range < m_nMinRange) range = m_nMinRange;
    if (range < m_nZoomStep) range = m_nZoomStep;
    range = ComputeMapping(range);
    if (range == m_nRange) {
        MessageBeep(0xFFFFFFFF);
        return FALSE;
    }
    m_nRange = range;
    RedrawNow();
    return TRUE;
}

void CTalisoView::OnZoomIn()
{
    // A smaller range shows less space in the same pixels. Example: range 500, step 100, minimum
    // 100 gives 400.
    SetRange(std::max(m_nMinRange, std::min(m_nMaxRange, m_nRange - m_nZoomStep)));
}

void CTalisoView::OnZoomOut()
{
    SetRange(std::max(m_nMinRange, std::min(m_nMaxRange, m_nRange + m_nZoomStep)));
}

void CTalisoView::OnRecenter()
{
    SetViewOrigin(0, 0);
}

void CTalisoView::OnPanMode()
{
    // Pan mode lasts one drag at most: OnLButtonUp turns it off.
    m_bPanMode = !m_bPanMode;
}

void CTalisoView::OnUpdatePanMode(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bPanMode ? 1 : 0);
}

// The command has a handler so its menu item stays enabled, but choosing it does nothing.
void CTalisoView::OnCommand32915() {}

void CTalisoView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnPrepareDC(pDC, pInfo);
    if (pDC->IsPrinting())
        return;
    // The range is checked on every preparation, so a resize that would push coordinates past 16
    // bits widens the range for this and later paints.
    m_nRange = ComputeMapping(m_nRange);
    CRect client;
    GetClientRect(&client);
    // A pane of no size still gets a usable mapping.
    const int halfWidth = std::max(1, client.Width() / 2);
    const int bottom = std::max(1, client.Height() - 1);
    const CPoint origin = GetViewOrigin();
    pDC->SetMapMode(MM_ISOTROPIC);
    pDC->SetWindowExt(m_nRange, -m_nRange);
    pDC->SetViewportExt(halfWidth, bottom);
    pDC->SetViewportOrg(client.Width() / 2, client.Height() - 1);
    pDC->SetWindowOrg(origin.x, origin.y);
}

CSensorPoint CTalisoView::ClientToLogical(CPoint point)
{
    // A fresh client DC gets the view's mapping, so every mouse point converts with the present
    // zoom and scroll position.
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.DPtoLP(&point);
    CSensorPoint logical;
    logical.SetPoint(point);
    return logical;
}

CPoint CTalisoView::LogicalToClient(CPoint point)
{
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.LPtoDP(&point);
    return point;
}

void CTalisoView::RedrawNow()
{
    // Invalidates, erases and repaints at once, so the new zoom or scroll position shows before
    // the handler returns.
    if (m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// --- scrolling ---

void CTalisoView::SetupScrollBars(BOOL bRedraw)
{
    // Scroll bars count in 16 bits: a large range scrolls in steps of several units.
    int divisor = 1;
    // Example: maximum 40000 gives 80000 and then 40000, both too big, so the divisor becomes 4,
    // the vertical range 0 to 10000 and the horizontal range 0 to 20000. The 2LL keeps the product
    // from overflowing.
    while (2LL * m_nMaxRange / divisor > 32767)
        divisor *= 2;
    m_nScrollDivisor = divisor;
    SetScrollRange(SB_VERT, 0, m_nMaxRange / divisor, bRedraw);
    SetScrollRange(SB_HORZ, 0, 2 * (m_nMaxRange / divisor), bRedraw);
    // New bars start centred at the origin.
    SetViewOrigin(0, 0);
}

CPoint CTalisoView::GetViewOrigin() const
{
    const int divisor = m_nScrollDivisor;
    // middle is the maximum rounded down to a multiple of the divisor. With divisor 4 and maximum
    // 40000, horizontal position 10000 gives x = 0, and vertical positions 0 to 10000 give y from
    // 40000 down to 0, so the origin's y is never below 0.
    const int middle = (m_nMaxRange / divisor) * divisor;
    return CPoint(GetScrollPos(SB_HORZ) * divisor - middle, middle - GetScrollPos(SB_VERT) * divisor);
}

void CTalisoView::SetViewOrigin(int x, int y)
{
    const int divisor = m_nScrollDivisor;
    // The inverse of GetViewOrigin; x and y are divided by the divisor, so the origin moves in
    // steps of the divisor.
    SetScrollPos(SB_VERT, m_nMaxRange / divisor - y / divisor, TRUE);
    SetScrollPos(SB_HORZ, m_nMaxRange / divisor + x / divisor, TRUE);
    RedrawNow();
}

void CTalisoView::ScrollBy(int dx, int dy)
{
    const CPoint origin = GetViewOrigin();
    SetViewOrigin(origin.x + dx, origin.y + dy);
}

void CTalisoView::ScrollTo(int nBar, UINT nSBCode, UINT nPos)
{
    // Positions are handled in logical units, the scroll position times the divisor; line and page
    // sizes are in the same units.
    const int divisor = m_nScrollDivisor;
    int lo = 0;
    int hi = 0;
    GetScrollRange(nBar, &lo, &hi);
    lo *= divisor;
    hi *= divisor;
    const int current = GetScrollPos(nBar) * divisor;
    const int line = nBar == SB_HORZ ? m_sizeLine.cx : m_sizeLine.cy;
    const int page = nBar == SB_HORZ ? m_sizePage.cx : m_sizePage.cy;
    int p = current;
    switch (nSBCode) {
    // SB_LINELEFT and SB_LINEUP share their values, as do the other pairs, so one switch serves
    // both bars.
    case SB_LINELEFT: p -= line; break; // SB_LINEUP
    case SB_LINERIGHT: p += line; break;
    case SB_PAGELEFT: p -= page; break;
    case SB_PAGERIGHT: p += page; break;
    case SB_THUMBTRACK: p = int(nPos) * divisor; break;
    case SB_LEFT: p = lo; break; // SB_TOP
    case SB_RIGHT: p = hi; break;
    default: break; // SB_THUMBPOSITION and SB_ENDSCROLL leave the view where the tracking put it
    }
    // The new position is held within the bar's range; an unchanged position leaves the view
    // unrepainted.
    p = std::clamp(p, lo, hi);
    if (p == current)
        return;
    SetScrollPos(nBar, p / divisor, TRUE);
    RedrawNow();
}

void CTalisoView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    ScrollTo(SB_HORZ, nSBCode, nPos);
}

void CTalisoView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    ScrollTo(SB_VERT, nSBCode, nPos);
}

// --- keyboard ---

void CTalisoView::RefreshCursorShape()
{
    POINT cursor{};
    // Putting the cursor back where it is and calling OnSetCursor below lets the cursor shape
    // follow Control and Shift without a mouse move.
    if (GetCursorPos(&cursor))
        SetCursorPos(cursor.x, cursor.y);
    CPoint client(cursor);
    ScreenToClient(&client);
    CRect rect;
    GetClientRect(&rect);
    if (rect.PtInRect(client))
        OnSetCursor(this, HTCLIENT, WM_MOUSEMOVE);
}

void CTalisoView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const BOOL control = IsKeyDown(VK_CONTROL);
    const BOOL shift = IsKeyDown(VK_SHIFT);
    // The cursor refresh runs only for a message with a repeat count of 1.
    if ((control || shift) && nRepCnt == 1)
        RefreshCursorShape();
    switch (nChar) {
    // Tab moves between panes: Shift+Tab to the previous one, Tab to the next.
    case VK_TAB: SendMessage(WM_COMMAND, shift ? ID_PREV_PANE : ID_NEXT_PANE); break;
    case VK_PRIOR: control ? OnHScroll(SB_PAGELEFT, 0, nullptr) : OnVScroll(SB_PAGEUP, 0, nullptr); break;
    case VK_NEXT: control ? OnHScroll(SB_PAGERIGHT, 0, nullptr) : OnVScroll(SB_PAGEDOWN, 0, nullptr); break;
    case VK_LEFT: OnHScroll(control ? SB_PAGELEFT : SB_LINELEFT, 0, nullptr); break;
    case VK_RIGHT: OnHScroll(control ? SB_PAGERIGHT : SB_LINERIGHT, 0, nullptr); break;
    case VK_UP: OnVScroll(control ? SB_PAGEUP : SB_LINEUP, 0, nullptr); break;
    case VK_DOWN: OnVScroll(control ? SB_PAGEDOWN : SB_LINEDOWN, 0, nullptr); break;
    // The axis lock holds while the key is down: OnKeyUp clears it on any key release.
    // OnLButtonDblClk reads it to choose the snap mode.
    case 'X': m_nAxisLock = 'X'; break;
    case 'Y': m_nAxisLock = 'Y'; break;
    default: CView::OnKeyDown(nChar, nRepCnt, nFlags); break;
    }
}

void CTalisoView::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if ((nChar == VK_SHIFT || nChar == VK_CONTROL) && nRepCnt == 1)
        RefreshCursorShape();
    m_nAxisLock = 0;
    CView::OnKeyUp(nChar, nRepCnt, nFlags);
}

// --- painting ---

void CTalisoView::OnDraw(CDC* pDC)
{
    if (pDC->IsPrinting())
        return;
    CRect client;
    GetClientRect(&client);
    // A client area with no width or height is not drawn.
    if (client.right <= client.left || client.bottom <= client.top)
        return;
    if (GetTalisoSetup().m_bDrawOnScreen)
        DrawScene(pDC);
    else
        DrawDoubleBuffered(pDC, client);
    CString caption;
    // The caption is refreshed after each screen paint, so it follows a change of unit.
    caption.Format(LoadText(IDS_VIEW_CAPTION).c_str(), GetUnitText().c_str());
    SetCaptionText(caption.c_str());
}

void CTalisoView::DrawIntoPixels(CDC* pDC, const CRect& client)
{
    // The same start as a fresh memory DC: black client area, the default objects and modes.
    const int saved = pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(client.left, client.top);
    pDC->SetWindowOrg(0, 0);
    pDC->IntersectClipRect(0, 0, client.Width(), client.Height());
    pDC->SelectStockObject(BLACK_PEN);
    pDC->SelectStockObject(WHITE_BRUSH);
    pDC->SelectStockObject(SYSTEM_FONT);
    pDC->SetROP2(R2_COPYPEN);
    pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(RGB(255, 255, 255));
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetTextAlign(TA_LEFT | TA_TOP);
    pDC->SetPolyFillMode(ALTERNATE);
    pDC->PatBlt(0, 0, client.Width(), client.Height(), BLACKNESS);
    OnPrepareDC(pDC);
    DrawScene(pDC);
    pDC->RestoreDC(saved);
    // Leaves pDC with a pixel mapping at the client's corner, the same state DrawDoubleBuffered
    // leaves after its copy.
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(client.left, client.top);
    pDC->SetWindowOrg(0, 0);
}

void CTalisoView::DrawDoubleBuffered(CDC* pDC, const CRect& client)
{
    // Pixels that show only when presented whole need no second buffer: the scene is
    // drawn straight into them as it would be into the memory DC.
    if (pDC->HasPixels()) {
        DrawIntoPixels(pDC, client);
        return;
    }
    CBitmap bitmap;
    CDC memory;
    // Without a bitmap or memory DC the scene is drawn directly into pDC, unbuffered.
    if (!bitmap.CreateCompatibleBitmap(pDC, client.Width(), client.Height()) || !memory.CreateCompatibleDC(pDC)) {
        DrawScene(pDC);
        return;
    }
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.PatBlt(0, 0, client.Width(), client.Height(), BLACKNESS);
    OnPrepareDC(&memory);
    DrawScene(&memory);
    // Both DCs go back to a one-to-one pixel mapping so the BitBlt copies the bitmap pixel for
    // pixel.
    for (CDC* dc : {pDC, &memory}) {
        dc->SetMapMode(MM_TEXT);
        dc->SetViewportOrg(client.left, client.top);
        dc->SetWindowOrg(0, 0);
    }
    pDC->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

void CTalisoView::DrawScene(CDC* pDC)
{
    const CTalisoSetup& setup = GetTalisoSetup();
    // The grid and labels are drawn after the objects, so they lie on top of the fields.
    DrawObjects(pDC);
    if (setup.m_bViewAngle) DrawAngleRange(pDC);
    if (setup.m_bViewGrid) DrawGrid(pDC);
    if (setup.m_bViewLabels) DrawGridLabels(pDC);
}

void CTalisoView::DrawObjects(CDC* pDC)
{
    CTalisoDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    const int layer = doc->GetActiveLayer();
    const int oldRop = pDC->GetROP2();
    // R2_MERGEPEN ORs each field's fill into what is already drawn, so where the second and the
    // current field overlap the colours combine, as the frame's legend shows.
    if (CShelter* second = doc->GetSecondObject(); second != nullptr) {
        pDC->SetROP2(R2_MERGEPEN);
        second->SetFillColor(doc->GetSecondObjectColor());
        second->DrawFilledOnLayer(pDC, layer);
    }
    if (CShelter* current = doc->GetCurrentObject(); current != nullptr) {
        pDC->SetROP2(R2_MERGEPEN);
        current->SetFillColor(doc->GetCurrentObjectColor());
        current->DrawFilledOnLayer(pDC, layer);
        // Handles are drawn with a plain copy pen so they keep their own colour; their size comes
        // from the setup's marker size.
        if (doc->IsEditMode()) {
            pDC->SetROP2(R2_COPYPEN);
            const int marker = GetTalisoSetup().m_nMarkerSizeUnits;
            current->SetHandleSize(marker, marker);
            current->DrawHandlesOnLayer(pDC, layer);
        }
    }
    pDC->SetROP2(oldRop);
}

void CTalisoView::DrawScan(CDC* pDC, CScan* pScan)
{
    if (pScan == nullptr)
        return;
    const CTalisoSetup& setup = GetTalisoSetup();
    const int layer = GetActiveUnit();
    // The scan is drawn with a plain copy pen, as an outline or filled as the setup chooses, in
    // its normal and flagged colours.
    const int oldRop = pDC->SetROP2(R2_COPYPEN);
    pScan->SetNormalColor(setup.m_crNormalScan);
    pScan->SetFlaggedColor(setup.m_crDamageScan);
    if (setup.m_bViewLineScan)
        pScan->DrawOutlineOnLayer(pDC, layer);
    else
        pScan->DrawFilledOnLayer(pDC, layer);
    pDC->SetROP2(oldRop);
}

BOOL CTalisoView::GetAngleRangeEdges(int span, int radius, POINT edges[3])
{
    // A sector of nothing has no edges to show.
    if (span >= 180 || span <= 0)
        return FALSE;
    // The two rays leave the origin at span/2 degrees either side of the y axis and reach x =
    // ±radius. Example: span 90 gives a 45 degree angle, t = radius, and edges (r, r), (0, 0),
    // (-r, r).
    const double halfOpen = (90.0 - span / 2.0) * M_PI / 180.0;
    const int t = int(std::tan(halfOpen) * radius + 0.5);
    edges[0] = {radius, t};
    edges[1] = {0, 0};
    edges[2] = {-radius, t};
    return TRUE;
}

void CTalisoView::DrawAngleRange(CDC* pDC)
{
    CTalisoDoc* doc = GetDocument();
    CShelter* current = doc != nullptr ? doc->GetCurrentObject() : nullptr;
    if (current == nullptr)
        return;
    POINT edges[3];
    if (!GetAngleRangeEdges(current->GetSensorType().GetAngleSpan(), m_nMaxRange, edges))
        return;
    const COLORREF color = doc->GetCurrentObjectColor();
    CBrush brush(color);
    // A dashed line with a transparent background leaves the scene visible in the gaps, and the
    // XOR pen keeps the rays visible over any fill.
    CPen pen(PS_DASH, 1, color);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CPen* oldPen = pDC->SelectObject(&pen);
    const int oldBkMode = pDC->SetBkMode(TRANSPARENT);
    const int oldRop = pDC->SetROP2(R2_XORPEN);
    pDC->Polyline(edges, 3);
    pDC->SetROP2(oldRop);
    pDC->SetBkMode(oldBkMode);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

void CTalisoView::DrawGrid(CDC* pDC)
{
    const CTalisoSetup& setup = GetTalisoSetup();
    const int unit = GetActiveUnit();
    CPen pen(PS_DOT, 0, setup.m_crGrid);
    CPen* oldPen = pDC->SelectObject(&pen);
    const int oldBkMode = pDC->SetBkMode(TRANSPARENT);
    // XOR makes the dotted grid show against any colour beneath it.
    const int oldRop = pDC->SetROP2(R2_XORPEN);
    if (setup.m_bViewRectGrid)
        DrawRectGrid(pDC, setup.GetRectGrid(unit));
    else
        DrawPolarGrid(pDC, setup.GetRadiusGrid(unit));
    pDC->SetROP2(oldRop);
    pDC->SetBkMode(oldBkMode);
    pDC->SelectObject(oldPen);
}

void CTalisoView::DrawRectGrid(CDC* pDC, int spacing)
{
    const int limit = m_nMaxRange;
    // The line along the y axis is drawn even when the spacing gives no grid.
    pDC->MoveTo(0, 0);
    pDC->LineTo(0, limit);
    if (spacing <= 0)
        return;
    // Example: spacing 30 and limit 100 give vertical lines at ±30, ±60 and ±90, and horizontal
    // lines at 0, 30, 60 and 90.
    for (int x = NextGridValue(0, spacing, limit); x >= 0; x = NextGridValue(x, spacing, limit)) {
        pDC->MoveTo(x, 0);
        pDC->LineTo(x, limit);
        pDC->MoveTo(-x, 0);
        pDC->LineTo(-x, limit);
    }
    for (int y = 0; y >= 0; y = NextGridValue(y, spacing, limit)) {
        pDC->MoveTo(-limit, y);
        pDC->LineTo(limit, y);
    }
}

void CTalisoView::DrawPolarGrid(CDC* pDC, int spacing)
{
    const int limit = m_nMaxRange;
    CBrush hollow;
    hollow.CreateStockObject(NULL_BRUSH);
    CBrush* oldBrush = pDC->SelectObject(&hollow);
    if (spacing > 0) {
        // Each circle is the half from (r, 0) to (-r, 0) of a box of radius r; the loop stops at
        // the first Arc that fails.
        for (int r = NextGridValue(0, spacing, limit); r >= 0; r = NextGridValue(r, spacing, limit)) {
            if (!pDC->Arc(-r, r, r, -r, r, 0, -r, 0))
                break;
        }
    }
    const int angleStep = GetTalisoSetup().m_nAngleGrid;
    // Rays run every angleStep degrees from 0 to 180 inclusive, e.g. a step of 30 gives seven
    // rays.
    for (int a = 0; a <= 180; a += std::max(1, angleStep)) {
        const CSensorPoint end{CPolarCoord(float(a), float(limit))};
        pDC->MoveTo(0, 0);
        pDC->LineTo(end.GetPoint());
        if (angleStep <= 0)
            break; // one ray along the x axis, as a step of nothing cannot go further
    }
    pDC->SelectObject(oldBrush);
}

void CTalisoView::DrawGridLabels(CDC* pDC)
{
    const CTalisoSetup& setup = GetTalisoSetup();
    const int unit = GetActiveUnit();
    const int spacing = setup.GetRectGrid(unit);
    if (spacing <= 0)
        return;
    // Labels keep 8 points on the screen at every zoom.
    CSize fontSize(0, MulDiv(8, pDC->GetDeviceCaps(LOGPIXELSY), 72));
    pDC->DPtoLP(&fontSize);
    LOGFONT lf = ArialFont(-std::abs(fontSize.cy), FW_NORMAL);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = pDC->SelectObject(&font);

    CRect visible;
    GetClientRect(&visible);
    pDC->DPtoLP(&visible);
    visible.NormalizeRect();
    const int xc = visible.CenterPoint().x;
    const int yc = visible.CenterPoint().y;
    const COLORREF oldColor = pDC->SetTextColor(setup.m_crLabel);
    const UINT oldAlign = pDC->SetTextAlign(TA_CENTER | TA_BOTTOM);
    const int oldBkMode = pDC->SetBkMode(TRANSPARENT);
    const BOOL inch = !setup.m_bViewMetric;
    // In inch mode the labels show the logical value converted to inches and rounded; otherwise
    // the raw value.
    auto labelValue = [&](int v) { return inch ? RoundToInt(InchFromUnit(v, unit)) : v; };
    // Labels outside the window would not show; the margin keeps those whose text reaches in.
    const int margin = std::abs(fontSize.cy) * 8;
    auto shows = [&](int x, int y) {
        return x >= visible.left - margin && x <= visible.right + margin && y >= visible.top - margin &&
               y <= visible.bottom + margin;
    };
    const int limit = m_nMaxRange;
    CString text;
    // The column of labels sits at the visible centre's x at each horizontal grid line.
    for (int v = 0; v >= 0; v = NextGridValue(v, spacing, limit)) {
        if (!shows(xc, v)) continue;
        text.Format("%d", labelValue(v));
        pDC->TextOut(xc, v, text);
    }
    // The labels across name the lines in sight; one at a side edge moves in by what would
    // stick out, so that it shows whole.
    const int rowLeft = std::max(visible.left, -limit);
    const int rowRight = std::min(visible.right, limit);
    auto rowLabel = [&](int x) {
        if (x < rowLeft || x > rowRight)
            return;
        text.Format("%+d", labelValue(x));
        const int half = std::abs(pDC->GetTextExtent(text).cx) / 2;
        // The std::max keeps the clamp's upper bound not below its lower one when the row is
        // narrower than the text, as std::clamp requires.
        pDC->TextOut(std::clamp(x, rowLeft + half, std::max(rowLeft + half, rowRight - half)), yc, text);
    };
    // Each nonzero grid value is labelled on both sides with its sign; 0 is labelled once.
    for (int v = 0; v >= 0; v = NextGridValue(v, spacing, limit)) {
        rowLabel(v);
        if (v > 0)
            rowLabel(-v);
    }
    pDC->SetBkMode(oldBkMode);
    pDC->SetTextAlign(oldAlign);
    pDC->SetTextColor(oldColor);
    pDC->SelectObject(oldFont);
}

// --- status panes and context menu ---

void CTalisoView::ShowPaneText(CCmdUI* pCmdUI, const CString& text, BOOL bNarrow)
{
    auto* bar = dynamic_cast<CStatusBar*>(pCmdUI->m_pOther);
    if (bar != nullptr && bar->m_hWnd != nullptr && !text.IsEmpty()) {
        UINT id = 0;
        UINT style = 0;
        int width = 0;
        bar->GetPaneInfo(int(pCmdUI->m_nIndex), id, style, width);
        CClientDC dc(bar);
        CFont* old = dc.SelectObject(bar->GetFont());
        const int wanted = dc.GetTextExtent(text).cx;
        dc.SelectObject(old);
        // The pane grows when the text is wider; only with bNarrow does it also shrink to fit.
        // Empty text leaves the width and disables the pane.
        if (wanted > width || (bNarrow && wanted != width))
            bar->SetPaneInfo(int(pCmdUI->m_nIndex), id, style, wanted);
    }
    pCmdUI->Enable(!text.IsEmpty());
    pCmdUI->SetText(text.c_str());
}

CString CTalisoView::GetCursorPaneText(CPoint clientPoint)
{
    CTalisoDoc* doc = GetDocument();
    if (doc == nullptr || doc->GetCurrentObject() == nullptr || m_hWnd == nullptr)
        return CString();
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(clientPoint))
        return CString();
    const CTalisoSetup& setup = GetTalisoSetup();
    const int unit = doc->GetActiveLayer();
    const bool inch = !setup.m_bViewMetric;
    const CSensorPoint p = ClientToLogical(clientPoint);
    // The polar grid shows angle x radius, the rectangular one X x Y, both in the active unit and
    // in inches when the setup is not metric.
    if (!setup.m_bViewRectGrid)
        return FormatPointAngle(p, true) + " x " + FormatPointRadius(p, unit, inch, true);
    return FormatPointX(p, unit, inch, true) + " x " + FormatPointY(p, unit, inch, true);
}

CString CTalisoView::GetAxisLockPaneText() const
{
    return LoadText(m_nAxisLock == 'X' ? IDS_AXIS_LOCK_X : m_nAxisLock == 'Y' ? IDS_AXIS_LOCK_Y : IDS_AXIS_LOCK_NONE);
}

void CTalisoView::OnUpdateCursorPane(CCmdUI* pCmdUI)
{
    CString text;
    POINT cursor{};
    // Only the view with the focus shows a cursor position; the others pass an empty text, which
    // disables the pane.
    if (CWnd::GetFocus() == this && GetCursorPos(&cursor)) {
        CPoint client(cursor);
        ScreenToClient(&client);
        text = GetCursorPaneText(client);
    }
    ShowPaneText(pCmdUI, text, FALSE);
}

void CTalisoView::OnUpdateAxisLockPane(CCmdUI* pCmdUI)
{
    ShowPaneText(pCmdUI, GetAxisLockPaneText(), FALSE);
}

std::unique_ptr<CMenu> CTalisoView::GetContextMenu()
{
    // No context menu here, so a right click shows nothing.
    return nullptr;
}

void CTalisoView::OnRButtonDown(UINT, CPoint point)
{
    // The flag stops a second right click from opening another menu while the first one's tracking
    // runs.
    if (m_bInContextMenu)
        return;
    m_bInContextMenu = 1;
    if (CWnd::GetFocus() == this) {
        std::unique_ptr<CMenu> menu = GetContextMenu();
        CMenu* popup = menu != nullptr ? menu->GetSubMenu(0) : nullptr;
        if (popup != nullptr) {
            CWnd* owner = this;
            // The menu's owner is the nearest top-level window above the view, so its commands
            // reach the frame.
            while (owner->GetParent() != nullptr && (owner->GetStyle() & WS_CHILD) != 0)
                owner = owner->GetParent();
            CPoint screen = point;
            ClientToScreen(&screen);
            popup->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, owner);
        }
    }
    m_bInContextMenu = 0;
}

// --- mouse editing ---

CShelter* CTalisoView::GetEditableObject()
{
    CTalisoDoc* doc = GetDocument();
    if (doc == nullptr || !doc->IsEditMode())
        return nullptr;
    CShelter* field = doc->GetCurrentObject();
    // A field can be edited only in edit mode and only when its sensor type's layer is the one
    // shown.
    if (field == nullptr || field->GetSensorType().GetLayer() != doc->GetActiveLayer())
        return nullptr;
    return field;
}

void CTalisoView::NotifyFieldChanged(BOOL bModified)
{
    CTalisoDoc* doc = GetDocument();
    // Callers reach this only with a field from GetEditableObject, so a document is present.
    if (bModified)
        doc->SetModifiedFlag(TRUE);
    doc->UpdateAllViews(nullptr, kHintCurrentObjectChanged, nullptr);
}

void CTalisoView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!m_bPanMode) {
        if (CShelter* field = GetEditableObject(); field != nullptr) {
            const CSensorPoint p = field->SnapPoint(ClientToLogical(point), kSnapToGrid);
            const BOOL onHandle = (field->HitTest(p) & kHitHandle) != 0;
            // The selection is kept in the document file: clearing it is a change to save.
            if (!onHandle && (nFlags & (MK_CONTROL | MK_SHIFT)) == 0) {
                field->Select(0, CSensorPoint());
                NotifyFieldChanged(TRUE);
            }
        }
    }
    m_ptLast = point;
    m_bButtonDown = TRUE;
    // Capturing the mouse lets the release arrive here even when it happens outside the view.
    SetCapture();
}

void CTalisoView::BeginHandleDrag(CShelter* pField)
{
    // The hit is tested at the press point m_ptLast, not where the drag threshold was crossed.
    CSensorPoint p = pField->SnapPoint(ClientToLogical(m_ptLast), kSnapToGrid);
    const WORD hit = pField->HitTest(p);
    if ((hit & kHitHandle) == 0)
        return;
    // The snapshot from before the drag lets FinishDrag record the whole drag as one change.
    m_pDragSnapshot = pField->CloneShelter();
    p = pField->GetDragPosition(hit, p);
    // A shape that changes as the drag begins has lifted the point off for the release to place.
    // The document learns of a change once, at the release.
    m_bPointLifted = pField->BeginDrag(p);
    if (m_bPointLifted)
        NotifyFieldChanged(FALSE);
}

void CTalisoView::OnMouseMove(UINT nFlags, CPoint point)
{
    if ((nFlags & MK_LBUTTON) == 0 || !m_bButtonDown)
        return;
    if (m_bPanMode) {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        // The x difference is reversed and y taken as is because logical y counts upward; DPtoLP
        // turns the pixels into logical units before scrolling.
        CSize delta(m_ptLast.x - point.x, point.y - m_ptLast.y);
        dc.DPtoLP(&delta);
        ScrollBy(delta.cx, delta.cy);
        m_ptLast = point;
        return;
    }
    if (!m_bDragging) {
        // A drag begins only after the mouse moves kDragThreshold pixels in either direction;
        // m_bDragging is set even off a handle, so the press ends as a drag rather than a click.
        if (std::abs(point.x - m_ptLast.x) < kDragThreshold && std::abs(point.y - m_ptLast.y) < kDragThreshold)
            return;
        if (CShelter* field = GetEditableObject(); field != nullptr)
            BeginHandleDrag(field);
        m_bDragging = 1;
        return;
    }
    CShelter* field = GetEditableObject();
    if (field != nullptr && field->IsDragging()) {
        // Moves during the drag mark views for redrawing but not the document as modified.
        if (field->DragTo(ClientToLogical(point)))
            NotifyFieldChanged(FALSE);
        m_ptLast = point;
    }
}

BOOL CTalisoView::FinishDrag(CPoint point)
{
    CShelter* field = GetEditableObject();
    BOOL refused = FALSE;
    if (field != nullptr && field->IsDragging()) {
        const BOOL placed = field->EndDrag(ClientToLogical(point));
        // A release is refused when the drag had lifted a point and EndDrag could not place it.
        refused = m_bPointLifted && !placed;
        // The drag is one undo step, and none when the field came back to its shape.
        CTalisoDoc* doc = GetDocument();
        const BOOL changed = m_pDragSnapshot != nullptr && doc->RecordFieldChange(*m_pDragSnapshot, *field);
        NotifyFieldChanged(changed);
    }
    m_pDragSnapshot.reset();
    m_bPointLifted = FALSE;
    return refused;
}

void CTalisoView::OnLButtonUp(UINT nFlags, CPoint point)
{
    BOOL refused = FALSE;
    if (m_bPanMode) {
        // A release in pan mode ends pan mode.
        m_bPanMode = 0;
    } else if (m_bDragging) {
        refused = FinishDrag(point);
    } else if (CShelter* field = GetEditableObject(); field != nullptr && m_bButtonDown) {
        CSensorPoint p = field->SnapPoint(ClientToLogical(point), kSnapToGrid);
        const WORD hit = field->HitTest(p);
        if ((hit & kHitHandle) != 0) {
            p = field->GetDragPosition(hit, p);
            // Control takes precedence over Shift when both are held.
            const int mode = (nFlags & MK_CONTROL) != 0 ? 4 : (nFlags & MK_SHIFT) != 0 ? 5 : 3;
            field->Select(mode, p);
            // The selection is kept in the document file.
            NotifyFieldChanged(TRUE);
        }
    }
    if (CWnd::GetCapture() == this)
        ReleaseCapture();
    m_ptLast = point;
    m_bDragging = 0;
    m_bButtonDown = FALSE;
    // As for a double-click there: the drop point lies outside the field's range.
    if (refused)
        AfxMessageBox(IDP_POINT_OUT_OF_RANGE, MB_ICONINFORMATION);
}

void CTalisoView::OnCancelMode()
{
    CView::OnCancelMode();
    // A drag that loses the mouse ends where it was last seen, recorded like a release.
    if (m_bDragging)
        FinishDrag(m_ptLast);
    if (CWnd::GetCapture() == this)
        ReleaseCapture();
    m_bDragging = 0;
    m_bButtonDown = FALSE;
}

void CTalisoView::OnLButtonDblClk(UINT, CPoint point)
{
    CShelter* field = GetEditableObject();
    if (field == nullptr)
        return;
    const CSensorPoint p = ClientToLogical(point);
    // A point outside the sensor's range is refused before the field is touched.
    if (!field->IsInSensorRange(p)) {
        AfxMessageBox(IDP_POINT_OUT_OF_RANGE, MB_ICONINFORMATION);
        return;
    }
    const int mode = m_nAxisLock == 'X' ? kSnapKeepX : m_nAxisLock == 'Y' ? kSnapKeepY : kSnapToGrid;
    // The copy from before the change lets RecordFieldChange make the placement one undo step, and
    // none when the field did not change.
    std::unique_ptr<CShelter> before = field->CloneShelter();
    if (!field->PlacePoint(p, mode)) {
        AfxMessageBox(IDP_POINT_OUT_OF_RANGE, MB_ICONINFORMATION);
        return;
    }
    if (GetDocument()->RecordFieldChange(*before, *field))
        NotifyFieldChanged(TRUE);
}

BOOL CTalisoView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_bPanMode) {
        ::SetCursor(m_hcurPan);
        return TRUE;
    }
    CShelter* field = GetEditableObject();
    POINT cursor{};
    if (field != nullptr && nHitTest == HTCLIENT && GetCursorPos(&cursor)) {
        CPoint client(cursor);
        ScreenToClient(&client);
        const CSensorPoint p = ClientToLogical(client);
        // The unsnapped point decides whether the cursor is over the field at all; the snapped one
        // then decides between a handle and the contour, with the modifier cursor while Control or
        // Shift is down.
        if (field->HitTest(p) != 0) {
            const WORD hit = field->HitTest(field->SnapPoint(p, kSnapToGrid));
            if ((hit & kHitHandle) != 0)
                ::SetCursor(IsKeyDown(VK_CONTROL) || IsKeyDown(VK_SHIFT) ? m_hcurOnVertexModifier : m_hcurOnVertex);
            else
                ::SetCursor(m_hcurOnContour);
            return TRUE;
        }
    }
    return CView::OnSetCursor(pWnd, nHitTest, message);
}

/*
 * Print preview: a frame with a tool bar and a CPreviewView that renders one or two pages of
 * another view's printout into page image DCs, then draws them scaled on a grey background.
 * AfxDoPrintPreview makes the frame and view, and SetPrintView runs the print view's
 * OnPreparePrinting and OnBeginPrinting. ClosePreview runs OnEndPreview and OnEndPrinting once. A
 * map from print view to open preview allows one preview per view and lets the view close its own.
 * Paging, three zoom levels, scroll bars, keys and the wheel all change m_nCurrentPage and
 * m_ptScroll and repaint; each slot caches its rendered page until the page changes.
 */
#include "framework/ui/CPreviewView.h"

#include "framework/core/NeverDestroyed.h"
#include "framework/core/Resources.h"
#include "framework/ui/CDialogBar.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CPrintDialog.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/DialogWindow.h"
#include "framework/ui/WindowHandle.h"
#include "framework/ui/WorkAreaFit.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr int kPreviewDpi = 150;   // resolution of the page pictures
constexpr int kScreenDpi = 96;     // "actual size" on the screen
constexpr int kMargin = 12;        // pixels around the pages
constexpr int kPageGap = 16;       // pixels between two pages
constexpr COLORREF kBackground = RGB(128, 128, 128);
constexpr int kLinePixels = 20;    // what an arrow key or one line of the wheel scrolls
constexpr int kWheelNotch = 120;   // the wheel's delta for one notch
constexpr int kWheelLines = 3;     // lines one notch scrolls

// The preview's tool bar: Escape closes the preview wherever the focus is in its window.
class PreviewToolBar final : public CDialogBar {
protected:
    // Sends the close command to the frame; TRUE reports the key as handled.
    BOOL OnEscapeKey() override
    {
        CFrameWnd* frame = GetParentFrame();
        if (frame == nullptr)
            return FALSE;
        frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        return TRUE;
    }
};

// Maps each print view with an open preview to that preview; SetPrintView adds entries, and
// ClosePreview and the destructor remove them.
std::map<const CView*, CPreviewView*>& OpenPreviews()
{
    static NeverDestroyed<std::map<const CView*, CPreviewView*>> previews;
    return previews.Get();
}

// The current page setup with the resolution replaced by the preview's 150 dpi, so page pictures
// do not depend on the printer.
GdiPageSetup PreviewPage()
{
    GdiPageSetup page = CPrintDialog::CurrentPage();
    page.dpiX = page.dpiY = kPreviewDpi;
    return page;
}

CSize PagePixels()
{
    const GdiPageSetup page = PreviewPage();
    // Paper sizes are in hundredths of a millimetre (2540 to the inch); for example, a width of
    // 21590 with no unprintable margins gives 21590 * 150 / 2540 = 1275 pixels, and each side is
    // at least 1.
    const int width = MulDiv(page.paperWidth - page.unprintableLeft - page.unprintableRight, kPreviewDpi, 2540);
    const int height = MulDiv(page.paperHeight - page.unprintableTop - page.unprintableBottom, kPreviewDpi, 2540);
    return CSize(std::max(1, width), std::max(1, height));
}

} // namespace

IMPLEMENT_DYNCREATE(CPreviewView, CView)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrintCmd)
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewCloseCmd)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
    ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, OnUpdateNextPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, OnUpdatePrevPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateNumPageChange)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, OnUpdateZoomOut)
    ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheelMessage)
END_MESSAGE_MAP()

CPreviewView::CPreviewView() = default;

CPreviewView::~CPreviewView()
{
    // A preview destroyed without ClosePreview still ends printing; then every map entry that
    // names it is removed.
    if (!m_bEnded && m_bBegun) ClosePreview(FALSE);
    auto& previews = OpenPreviews();
    for (auto it = previews.begin(); it != previews.end();) {
        if (it->second == this) it = previews.erase(it);
        else ++it;
    }
}

BOOL CPreviewView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_HSCROLL | WS_VSCROLL;
    return CView::PreCreateWindow(cs);
}

BOOL CPreviewView::SetPrintView(CView* pPrintView)
{
    // Works only once per preview. When OnPreparePrinting refuses or the attribute DC cannot be
    // made, the print info is dropped and the call fails.
    if (pPrintView == nullptr || m_pPrintView != nullptr) return FALSE;
    m_pPreviewInfo = std::make_unique<CPrintInfo>();
    m_pPreviewInfo->m_bPreview = TRUE;
    m_pPreviewInfo->m_nNumPreviewPages = 1;
    if (!pPrintView->OnPreparePrinting(m_pPreviewInfo.get())) {
        m_pPreviewInfo.reset();
        return FALSE;
    }
    if (!m_dcAttrib.CreatePageImageDC(PreviewPage())) {
        m_pPreviewInfo.reset();
        return FALSE;
    }
    m_pPrintView = pPrintView;
    m_dcAttrib.m_bPrinting = TRUE;
    // One or two pages are shown, starting at the minimum page and never below 1.
    m_nPages = std::clamp<UINT>(m_pPreviewInfo->m_nNumPreviewPages, 1, 2);
    m_nCurrentPage = std::max<UINT>(1, m_pPreviewInfo->GetMinPage());
    pPrintView->OnBeginPrinting(&m_dcAttrib, m_pPreviewInfo.get());
    m_bBegun = TRUE;
    OpenPreviews()[pPrintView] = this;
    return TRUE;
}

CPreviewView* CPreviewView::FindPreviewOf(const CView* pPrintView)
{
    const auto& previews = OpenPreviews();
    const auto it = previews.find(pPrintView);
    return it == previews.end() ? nullptr : it->second;
}

void CPreviewView::ClosePreviewOf(CView* pPrintView)
{
    if (CPreviewView* preview = FindPreviewOf(pPrintView)) {
        // Set first, so OnPreviewPrint posts no print command to a view that is going away.
        preview->m_bPrintViewClosing = TRUE;
        preview->ClosePreview(TRUE);
    }
}

void CPreviewView::ClosePreview(BOOL bCloseWindow)
{
    // Ending is guarded by m_bEnded and happens only after a successful begin, so it runs at most
    // once.
    if (!m_bEnded && m_bBegun) {
        m_bEnded = TRUE;
        OnEndPreview();
        OpenPreviews().erase(m_pPrintView);
        m_pPrintView->OnEndPrinting(&m_dcAttrib, m_pPreviewInfo.get());
    }
    if (bCloseWindow && GetSafeHwnd() != nullptr) {
        // Posted, so the frame closes after the current message is handled.
        if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE);
    }
}

void CPreviewView::OnPreviewPrint()
{
    // Read before ClosePreview; the print command is posted to this view after the preview has
    // ended printing.
    CView* printView = m_pPrintView;
    ClosePreview(TRUE);
    if (printView != nullptr && printView->GetSafeHwnd() != nullptr && !m_bPrintViewClosing)
        printView->PostMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::OnPreviewClose()
{
    ClosePreview(TRUE);
}

void CPreviewView::DisableWhileOpen(CWnd* pWnd)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr || !pWnd->IsWindowEnabled() || m_bEnded) return;
    // The preview's window belongs to the main window: disabling the main window would
    // disable the preview's buttons with it. The preview blocks the main window instead.
    CFrameWnd* frame = GetParentFrame();
    QWidget* widget = frame != nullptr ? AfxWidgetFromHandle(frame->GetSafeHwnd()) : nullptr;
    // Qt's window modality takes effect when a window is shown, hence the visibility check;
    // AfxDoPrintPreview calls this before ShowWindow.
    if (widget != nullptr && !widget->isVisible()) widget->setWindowModality(Qt::WindowModal);
}

UINT CPreviewView::GetLastPage() const
{
    if (m_pPreviewInfo == nullptr) return 1;
    // The smaller of the known last page and the print info's maximum, but never below the minimum
    // page.
    return std::max(m_pPreviewInfo->GetMinPage(), std::min(m_nKnownLastPage, m_pPreviewInfo->GetMaxPage()));
}

BOOL CPreviewView::CanShowNext()
{
    if (m_bEnded || m_pPreviewInfo == nullptr) return FALSE;
    // The first page after those shown; with pages 3 and 4 on screen, it asks about 5.
    const UINT next = m_nCurrentPage + m_nPages;
    if (next > GetLastPage()) return FALSE;
    // An unknown end is found by asking the view whether the page exists.
    if (m_nKnownLastPage == AFX_PRINT_PAGE_UNLIMITED && m_pPreviewInfo->GetMaxPage() == AFX_PRINT_PAGE_UNLIMITED) {
        // A throwaway DC. OnPrepareDC clears m_bContinuePrinting for a page that does not exist,
        // and that fixes the known last page.
        CDC probe;
        if (!probe.CreatePageImageDC(PreviewPage())) return FALSE;
        probe.m_bPrinting = TRUE;
        m_pPreviewInfo->m_nCurPage = next;
        m_pPreviewInfo->m_bContinuePrinting = TRUE;
        m_pPrintView->OnPrepareDC(&probe, m_pPreviewInfo.get());
        if (!m_pPreviewInfo->m_bContinuePrinting) {
            m_nKnownLastPage = next - 1;
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CPreviewView::CanShowPrevious() const
{
    return !m_bEnded && m_pPreviewInfo != nullptr && m_nCurrentPage > m_pPreviewInfo->GetMinPage();
}

void CPreviewView::SetZoomState(UINT nState)
{
    // Clamped to ZOOM_IN; the scroll position goes back to the top left because the extents
    // change.
    m_nZoomState = std::min<UINT>(nState, ZOOM_IN);
    m_ptScroll = CPoint(0, 0);
    UpdateScrollBars();
    if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

void CPreviewView::SetCurrentPage(UINT nPage)
{
    if (m_pPreviewInfo == nullptr) return;
    m_nCurrentPage = std::clamp(nPage, m_pPreviewInfo->GetMinPage(), GetLastPage());
    InvalidatePages();
}

void CPreviewView::InvalidatePages()
{
    // Zero marks both slots as not rendered, so the next OnDraw renders them again; page numbers
    // start at 1.
    m_nRenderedPage[0] = m_nRenderedPage[1] = 0;
    UpdatePageDescription();
    if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

void CPreviewView::OnNextPage()
{
    // Moves one page at a time, even when two are shown.
    if (CanShowNext()) SetCurrentPage(m_nCurrentPage + 1);
}

void CPreviewView::OnPrevPage()
{
    if (CanShowPrevious()) SetCurrentPage(m_nCurrentPage - 1);
}

void CPreviewView::OnNumPageChange()
{
    m_nPages = m_nPages == 1 ? 2 : 1;
    if (m_pPreviewInfo != nullptr) m_pPreviewInfo->m_nNumPreviewPages = m_nPages;
    // The choice is also stored in the application's m_nNumPreviewPages; SetZoomState then resizes
    // the scroll bars for the new width.
    AfxGetApp() != nullptr ? void(AfxGetApp()->m_nNumPreviewPages = m_nPages) : void();
    SetZoomState(m_nZoomState);
    InvalidatePages();
}

void CPreviewView::OnZoomIn()
{
    if (m_nZoomState < ZOOM_IN) SetZoomState(m_nZoomState + 1);
}

void CPreviewView::OnZoomOut()
{
    if (m_nZoomState > ZOOM_OUT) SetZoomState(m_nZoomState - 1);
}

void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI) { pCmdUI->Enable(CanShowNext()); }
void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI) { pCmdUI->Enable(CanShowPrevious()); }
void CPreviewView::OnUpdateZoomIn(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_bEnded && m_nZoomState < ZOOM_IN); }
void CPreviewView::OnUpdateZoomOut(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_bEnded && m_nZoomState > ZOOM_OUT); }

void CPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI)
{
    CString text;
    // The text names the mode a click switches to: two pages while one is shown.
    if (text.LoadString(m_nPages == 1 ? AFX_IDS_TWOPAGE : AFX_IDS_ONEPAGE)) pCmdUI->SetText(text);
    pCmdUI->Enable(!m_bEnded);
}

void CPreviewView::UpdatePageDescription()
{
    CFrameWnd* frame = GetSafeHwnd() != nullptr ? GetParentFrame() : nullptr;
    CWnd* bar = frame != nullptr ? frame->GetDescendantWindow(AFX_IDW_PREVIEW_BAR) : nullptr;
    if (bar == nullptr) return;
    CString format;
    // "Page %u" when the string resource is missing.
    if (!format.LoadString(AFX_IDS_PREVIEWPAGEDESC)) format = "Page %u";
    CString text;
    text.Format(format.c_str(), m_nCurrentPage);
    bar->SetDlgItemText(AFX_IDC_PREVIEW_PAGEDESC, text);
}

CDC* CPreviewView::GetPageDC(int index) const
{
    return index >= 0 && index < 2 ? m_pPageDC[index].get() : nullptr;
}

BOOL CPreviewView::RenderPage(int index, UINT nPage)
{
    if (m_pPrintView == nullptr || m_bEnded || nPage > GetLastPage()) return FALSE;
    // A slot that already holds nPage is reused without rendering again.
    if (m_nRenderedPage[index] == nPage && m_pPageDC[index] != nullptr) return TRUE;
    auto dc = std::make_unique<CDC>();
    if (!dc->CreatePageImageDC(PreviewPage())) return FALSE;
    dc->m_bPrinting = TRUE;
    m_pPreviewInfo->m_nCurPage = nPage;
    m_pPreviewInfo->m_bContinuePrinting = TRUE;
    m_pPrintView->OnPrepareDC(dc.get(), m_pPreviewInfo.get());
    if (!m_pPreviewInfo->m_bContinuePrinting) {
        // A refused page lowers the known last page; for example, refusing page 7 makes it at most
        // 6. The slot keeps its old picture.
        m_nKnownLastPage = std::min(m_nKnownLastPage, nPage - 1);
        return FALSE;
    }
    // The draw rectangle is the device's whole size in the view's logical units, set after
    // OnPrepareDC has chosen the mapping.
    CRect page(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    dc->DPtoLP(&page);
    m_pPreviewInfo->m_rectDraw = page;
    dc->StartDoc("preview");
    dc->StartPage();
    m_pPrintView->OnPrint(dc.get(), m_pPreviewInfo.get());
    dc->EndPage();
    dc->EndDoc();
    m_pPageDC[index] = std::move(dc);
    m_nRenderedPage[index] = nPage;
    return TRUE;
}

CSize CPreviewView::BareClientSize() const
{
    const WindowHandle* handle = GetSafeHwnd();
    if (handle == nullptr) return CSize(0, 0);
    const QSize size = handle->BareClientSize();
    return CSize(size.width(), size.height());
}

// The scale follows the view's area without scroll bars: a bar that comes or goes then
// never changes the size of the pages, which decides whether the bar is needed.
double CPreviewView::Scale() const
{
    // fit is the largest scale at which all shown pages fit between the margins. full is twice fit
    // but at least 96/150 = 0.64, and the middle zoom lies halfway between. For example, fit 0.4
    // gives full 0.8 and middle 0.6, while fit 0.2 gives full 0.64 and middle 0.42.
    const CSize bare = BareClientSize();
    const CSize page = PagePixels();
    const int gaps = int(m_nPages - 1) * kPageGap;
    const double fitX = std::max(1, int(bare.cx) - 2 * kMargin - gaps) / double(m_nPages * page.cx);
    const double fitY = std::max(1, int(bare.cy) - 2 * kMargin) / double(page.cy);
    // At least 0.05, so even a tiny window draws the pages.
    const double fit = std::max(0.05, std::min(fitX, fitY));
    const double actual = double(kScreenDpi) / kPreviewDpi;
    const double full = std::max(actual, fit * 2.0);
    switch (m_nZoomState) {
    case ZOOM_IN: return full;
    case ZOOM_MIDDLE: return (fit + full) / 2.0;
    default: return fit;
    }
}

// Page sizes are cut to whole pixels, never rounded up, so that fitted pages fit.
CSize CPreviewView::PageSize() const
{
    const double scale = Scale();
    const CSize page = PagePixels();
    // For example, 1275 * 0.42 = 535.5 gives 535.
    return CSize(std::max(1, int(page.cx * scale)), std::max(1, int(page.cy * scale)));
}

CSize CPreviewView::GetPagesExtent() const
{
    const CSize page = PageSize();
    // The shown pages side by side with a gap between them, plus a margin on every side.
    return CSize(int(m_nPages) * page.cx + int(m_nPages - 1) * kPageGap + 2 * kMargin, page.cy + 2 * kMargin);
}

void CPreviewView::UpdateScrollBars()
{
    const WindowHandle* handle = GetSafeHwnd();
    if (handle == nullptr) return;
    const CSize bare = BareClientSize();
    const int bar = handle->ScrollBarExtent();
    const CSize extent = GetPagesExtent();
    // Each bar is decided with the room of the other reserved: a bar only narrows the
    // room, so once needed a bar stays needed and this settles within two rounds.
    bool horizontal = false;
    bool vertical = false;
    for (bool changed = true; changed;) {
        const bool needHorizontal = extent.cx > bare.cx - (vertical ? bar : 0);
        const bool needVertical = extent.cy > bare.cy - (needHorizontal ? bar : 0);
        changed = needHorizontal != horizontal || needVertical != vertical;
        horizontal = needHorizontal;
        vertical = needVertical;
    }
    // The range is how far the extent exceeds the room the other bar leaves; for example, an
    // extent 1000 high in an area 700 high with a 17-pixel horizontal bar gives 1000 - 683 = 317.
    const int maxX = std::max(0, extent.cx - (bare.cx - (vertical ? bar : 0)));
    const int maxY = std::max(0, extent.cy - (bare.cy - (horizontal ? bar : 0)));
    // The current offset is kept within the new ranges.
    m_ptScroll.x = std::clamp(int(m_ptScroll.x), 0, maxX);
    m_ptScroll.y = std::clamp(int(m_ptScroll.y), 0, maxY);
    SetScrollRange(SB_HORZ, 0, maxX, FALSE);
    SetScrollPos(SB_HORZ, m_ptScroll.x, TRUE);
    SetScrollRange(SB_VERT, 0, maxY, FALSE);
    SetScrollPos(SB_VERT, m_ptScroll.y, TRUE);
}

void CPreviewView::ScrollTo(int nBar, int pos)
{
    int low = 0;
    int high = 0;
    GetScrollRange(nBar, &low, &high);
    // Clamped to the bar's range, so a target past either end stops there.
    pos = std::clamp(pos, low, high);
    if (nBar == SB_HORZ) m_ptScroll.x = pos;
    else m_ptScroll.y = pos;
    SetScrollPos(nBar, pos, TRUE);
    Invalidate(TRUE);
}

void CPreviewView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    UpdateScrollBars();
}

namespace {
// Codes not listed, such as SB_THUMBPOSITION, keep the current position; SB_BOTTOM goes to the
// range's high end.
int ScrollTarget(UINT code, UINT thumb, int current, int line, int page, int high)
{
    switch (code) {
    case SB_LINEUP: return current - line;
    case SB_LINEDOWN: return current + line;
    case SB_PAGEUP: return current - page;
    case SB_PAGEDOWN: return current + page;
    case SB_THUMBTRACK: return int(thumb);
    case SB_TOP: return 0;
    case SB_BOTTOM: return high;
    default: return current;
    }
}
} // namespace

void CPreviewView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    CRect client;
    GetClientRect(&client);
    int low = 0, high = 0;
    GetScrollRange(SB_HORZ, &low, &high);
    // A line is 20 pixels and a page is the client width.
    ScrollTo(SB_HORZ, ScrollTarget(nSBCode, nPos, m_ptScroll.x, 20, client.Width(), high));
}

void CPreviewView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    CRect client;
    GetClientRect(&client);
    int low = 0, high = 0;
    GetScrollRange(SB_VERT, &low, &high);
    // A line is 20 pixels and a page is the client height.
    ScrollTo(SB_VERT, ScrollTarget(nSBCode, nPos, m_ptScroll.y, 20, client.Height(), high));
}

// Scrolls the shown pages by delta pixels along the bar while there is more of them that
// way; at their end (or when they fit) it turns to the next or previous page instead,
// shown from the edge it is entered at.
void CPreviewView::ScrollOrTurn(int nBar, int delta)
{
    int low = 0;
    int high = 0;
    GetScrollRange(nBar, &low, &high);
    const int current = nBar == SB_HORZ ? m_ptScroll.x : m_ptScroll.y;
    if (delta > 0 ? current < high : current > low) {
        ScrollTo(nBar, current + delta);
        return;
    }
    if (delta > 0 ? !CanShowNext() : !CanShowPrevious())
        return;
    SetCurrentPage(delta > 0 ? m_nCurrentPage + 1 : m_nCurrentPage - 1);
    // low and high are the range read above, which a page change does not alter. The next page is
    // entered at its top or left, the previous one at its bottom or right.
    ScrollTo(nBar, delta > 0 ? low : high);
}

CDialogBar* CPreviewView::ToolBar() const
{
    CFrameWnd* frame = GetSafeHwnd() != nullptr ? GetParentFrame() : nullptr;
    return frame != nullptr ? dynamic_cast<CDialogBar*>(frame->GetDescendantWindow(AFX_IDW_PREVIEW_BAR)) : nullptr;
}

BOOL CPreviewView::PreTranslateMessage(MSG* pMsg)
{
    // The page takes no characters: the tool bar's access keys work from it with and
    // without Alt, as in a dialog whose focused control takes none.
    if (pMsg != nullptr && pMsg->hwnd == m_hWnd) {
        if (CDialogBar* bar = ToolBar(); bar != nullptr && AfxDialogAccessKey(bar->GetSafeHwnd(), *pMsg))
            return TRUE;
    }
    return CView::PreTranslateMessage(pMsg);
}

void CPreviewView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CRect client;
    GetClientRect(&client);
    switch (nChar) {
    case VK_ESCAPE: OnPreviewClose(); return;
    case VK_TAB:
        // Ctrl+Tab is ignored; Tab moves focus into the tool bar forward, and Shift+Tab backward.
        if (CDialogBar* bar = ToolBar(); bar != nullptr && GetKeyState(VK_CONTROL) >= 0)
            bar->FocusTabStop(GetKeyState(VK_SHIFT) < 0);
        return;
    // One client height, at least one pixel, so a zero-height view still turns the page.
    case VK_NEXT: ScrollOrTurn(SB_VERT, std::max(1, client.Height())); return;
    case VK_PRIOR: ScrollOrTurn(SB_VERT, -std::max(1, client.Height())); return;
    case VK_DOWN: ScrollOrTurn(SB_VERT, kLinePixels); return;
    case VK_UP: ScrollOrTurn(SB_VERT, -kLinePixels); return;
    case VK_RIGHT: ScrollOrTurn(SB_HORZ, kLinePixels); return;
    case VK_LEFT: ScrollOrTurn(SB_HORZ, -kLinePixels); return;
    default: CView::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

// The wheel scrolls the pages up and down (sideways when only that way is left to
// scroll) and turns the page at their end, as the keys do.
LRESULT CPreviewView::OnMouseWheelMessage(WPARAM wParam, LPARAM)
{
    const int delta = SHORT(HIWORD(DWORD(wParam)));
    // One notch down has delta -120, giving 120 * 3 * 20 / 120 = 60 pixels down; a delta of 1
    // either way rounds to 0 and is ignored.
    const int pixels = -delta * kWheelLines * kLinePixels / kWheelNotch;
    if (pixels == 0)
        return 0;
    int low = 0;
    int high = 0;
    GetScrollRange(SB_VERT, &low, &high);
    int lowX = 0;
    int highX = 0;
    GetScrollRange(SB_HORZ, &lowX, &highX);
    // Sideways only when there is no vertical range but some horizontal one.
    ScrollOrTurn(high == low && highX > lowX ? SB_HORZ : SB_VERT, pixels);
    return 0;
}

BOOL CPreviewView::OnEraseBkgnd(CDC*)
{
    return TRUE; // OnDraw paints every pixel
}

void CPreviewView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(client, kBackground);
    const CSize pageSize = PageSize();
    const int width = pageSize.cx;
    const int height = pageSize.cy;
    const CSize extent = GetPagesExtent();
    // Pages are centred when they fit; otherwise they start at the margin less the scroll offset.
    const int left = std::max(0, (client.Width() - extent.cx) / 2) + kMargin - m_ptScroll.x;
    const int top = std::max(0, (client.Height() - extent.cy) / 2) + kMargin - m_ptScroll.y;
    for (UINT i = 0; i < m_nPages; ++i) {
        const int x = left + int(i) * (width + kPageGap);
        // A page that fails to render ends the loop, so the second slot stays empty past the last
        // page.
        if (!RenderPage(int(i), m_nCurrentPage + i)) break;
        // A shadow offset by 4 pixels, drawn before the page covers most of it.
        pDC->FillSolidRect(CRect(x + 4, top + 4, x + width + 4, top + height + 4), RGB(64, 64, 64));
        CDC* source = m_pPageDC[i].get();
        // The page DC's mapping is set to plain pixels for the copy and restored afterwards,
        // leaving the cached DC as OnPrepareDC set it.
        const int mode = source->SaveDC();
        source->SetMapMode(MM_TEXT);
        source->SetWindowOrg(0, 0);
        source->SetViewportOrg(0, 0);
        pDC->StretchBlt(x, top, width, height, source, 0, 0, source->GetDeviceCaps(HORZRES),
                        source->GetDeviceCaps(VERTRES), SRCCOPY);
        source->RestoreDC(mode);
        CBrush frame(RGB(0, 0, 0));
        pDC->FrameRect(CRect(x - 1, top - 1, x + width + 1, top + height + 1), &frame);
    }
}

// --- the preview's window ---

IMPLEMENT_DYNAMIC(CPreviewFrame, CFrameWnd)

CPreviewView* CPreviewFrame::GetPreviewView() const
{
    // The first pane, looked up among all descendants, not only direct children.
    return dynamic_cast<CPreviewView*>(GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
}

BOOL CPreviewFrame::CreateToolBar(UINT nIDResource)
{
    auto bar = std::make_unique<PreviewToolBar>();
    // The bar takes the AFX_IDW_PREVIEW_BAR id, by which the view finds it for the page
    // description and keys.
    if (!bar->Create(this, nIDResource, WS_VISIBLE | CBRS_TOP, AFX_IDW_PREVIEW_BAR)) return FALSE;
    m_pToolBar = std::move(bar);
    RecalcLayout();
    return TRUE;
}

void CPreviewFrame::OnClose()
{
    // Printing ends before the window goes; FALSE keeps ClosePreview from posting a second close.
    if (CPreviewView* view = GetPreviewView()) view->ClosePreview(FALSE);
    DestroyWindow();
}

BOOL AfxDoPrintPreview(UINT nIDResource, CView* pPrintView, const CRuntimeClass* pPreviewViewClass,
                       CPrintPreviewState* pState)
{
    // pState is owned from here on, so it is freed on every return.
    std::unique_ptr<CPrintPreviewState> state(pState);
    if (pPrintView == nullptr || pPreviewViewClass == nullptr ||
        !pPreviewViewClass->IsDerivedFrom(RUNTIME_CLASS(CPreviewView)) || CPreviewView::FindPreviewOf(pPrintView) != nullptr)
        return FALSE;

    CCreateContext context;
    context.m_pNewViewClass = pPreviewViewClass;
    auto* frame = new CPreviewFrame;
    CString caption;
    if (!caption.LoadString(AFX_IDS_PREVIEW_CAPTION)) caption = "Print preview";
    if (CDocument* document = pPrintView->GetDocument()) caption = document->GetTitle() + " - " + caption;
    CWnd* mainWnd = AfxGetMainWnd();
    if (!frame->Create(nullptr, caption, WS_OVERLAPPEDWINDOW, CRect(60, 40, 960, 1000), mainWnd, nullptr, 0, &context)) {
        return FALSE; // a frame whose creation failed has deleted itself
    }
    CPreviewView* view = frame->GetPreviewView();
    // Any failure after the frame exists destroys the frame.
    if (view == nullptr || !frame->CreateToolBar(nIDResource) || !view->SetPrintView(pPrintView)) {
        frame->DestroyWindow();
        return FALSE;
    }
    frame->SetActiveView(view);
    // Applied again now that the view has print info: this sizes the scroll bars and writes the
    // page description into the tool bar.
    view->SetZoomState(view->GetZoomState());
    view->SetCurrentPage(view->GetCurrentPage());
    view->DisableWhileOpen(mainWnd);
    // The window opens 900 x 960 at (60, 40); where the screen's work area is smaller it
    // takes what the area holds, its frame included.
    AfxFitIntoWorkArea(*frame);
    frame->ShowWindow(SW_SHOW);
    AfxFitIntoWorkArea(*frame);
    frame->UpdateWindow();
    // The keys start on the page: Tab leads to the tool bar's buttons.
    view->SetFocus();
    return TRUE;
}

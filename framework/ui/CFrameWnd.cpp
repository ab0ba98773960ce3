/*
 * Frame windows are built from resources: title, menu, accelerator table and icon all share one
 * id. They lay out the control bars and the client pane below the menu bar, keep the active view,
 * and route commands first to the view, then to the frame's own map, then to the application. Key
 * messages are matched against the accelerator table and posted as WM_COMMAND. Title, status-bar
 * text and View-menu bar toggles are kept current during idle and menu updates. OnClose decides
 * whether closing the frame saves everything, closes the document or just destroys the window.
 * FrameFocusKeeper, attached at OnCreate to top-level frames only, gives the focus back when the
 * frame is enabled or activated again.
 */
#include "framework/ui/CFrameWnd.h"

#include "framework/core/Resources.h"
#include "framework/ui/CControlBar.h"
#include "framework/ui/CStatusBar.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CView.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/WindowHandle.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <vector>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(0, 0, 0, 0);

namespace {

// Size of a frame placed "by the system".
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;

// Keeps a top-level frame's keyboard where it was. Disabling a frame takes the focus out
// of it, and a window that goes may leave none behind; when the frame is enabled or
// activated again with the focus not inside it, the window inside that last had the focus
// gets it back (the active view when that one is gone), unless the frame's own focus was
// moved to another while it waited for its activation.
class FrameFocusKeeper final : public QObject {
public:
    // The keeper is a child of the window, so Qt deletes it with the window. The event filter
    // watches this window only, but the focusChanged connection hears focus moves across the whole
    // application.
    FrameFocusKeeper(QWidget* window, HWND hWndFrame) : QObject(window), m_window(window), m_hWndFrame(hWndFrame)
    {
        window->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            // Only widgets inside this window, other than the window itself, are recorded. m_last
            // is a QPointer, so it becomes null if that widget is deleted.
            if (now != nullptr && now != m_window && m_window->isAncestorOf(now))
                m_last = now;
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Both activation and re-enabling trigger the check. The filter always returns false, so
        // neither event is swallowed.
        if (watched == m_window && (event->type() == QEvent::WindowActivate || event->type() == QEvent::EnabledChange))
            GiveFocusBack();
        return false;
    }

private:
    void GiveFocusBack()
    {
        // Focus is restored only when the window is active and enabled and no widget inside it
        // holds the focus.
        if (!m_window->isActiveWindow() || !m_window->isEnabled() || FocusIsInside())
            return;
        if (QWidget* target = Target())
            target->setFocus(Qt::ActiveWindowFocusReason);
    }

    bool FocusIsInside() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && focus != m_window && m_window->isAncestorOf(focus);
    }

    QWidget* Target() const
    {
        // Set while the frame waited for its activation (a window opened meanwhile): newer
        // than the last focus.
        if (QWidget* own = m_window->focusWidget(); own != m_window && Reachable(own))
            return own;
        if (Reachable(m_last))
            return m_last;
        // The frame's handle may already be dead while the widget still exists, and then there is
        // no view to fall back on.
        if (!AfxIsLiveHandle(m_hWndFrame))
            return nullptr;
        auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(m_hWndFrame));
        CFrameWnd* active = frame != nullptr ? frame->GetActiveFrame() : nullptr;
        CView* view = active != nullptr ? active->GetActiveView() : nullptr;
        QWidget* widget = view != nullptr ? AfxWidgetFromHandle(view->GetSafeHwnd()) : nullptr;
        return Reachable(widget) ? widget : nullptr;
    }

    bool Reachable(const QWidget* widget) const
    {
        // The candidate must live in this same top-level window and be visible and enabled;
        // otherwise setFocus would be refused or would move the focus elsewhere.
        return widget != nullptr && widget->window() == m_window && widget->isVisible() && widget->isEnabled();
    }

    QWidget* m_window;
    HWND m_hWndFrame;
    QPointer<QWidget> m_last;
};

} // namespace

CFrameWnd* CWnd::GetParentFrame() const
{
    // The nearest enclosing CFrameWnd is returned, for example a view's MDI child frame rather
    // than the main frame.
    for (CWnd* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(parent))
            return frame;
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    // The search starts at this window when it is itself a frame, then climbs to the outermost
    // frame. For example, view to MDI child frame to main frame gives the main frame.
    auto* frame = dynamic_cast<CFrameWnd*>(const_cast<CWnd*>(this));
    if (frame == nullptr)
        frame = GetParentFrame();
    while (frame != nullptr) {
        CFrameWnd* outer = frame->GetParentFrame();
        if (outer == nullptr)
            break;
        frame = outer;
    }
    return frame;
}

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    CString title;
    title.LoadString(nIDResource);
    // Only the part before the first newline becomes the title, so "Editor\nDoc" gives "Editor".
    if (const int newline = title.Find('\n'); newline >= 0)
        title = title.Left(newline);
    m_strTitle = title;
    m_nIDHelp = nIDResource;
    // The menu is loaded only once. A frame whose menu is already loaded keeps it.
    if (m_menuDefault.m_hMenu == nullptr && m_menuDefault.LoadMenu(nIDResource))
        m_hMenuDefault = m_menuDefault.m_hMenu;
    LoadAccelTable(nIDResource);
    if (!Create(nullptr, m_strTitle.c_str(), dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext))
        return FALSE;
    // The icon is loaded after Create because it needs the frame's widget. Its FALSE result does
    // not fail LoadFrame.
    LoadFrameIcon(nIDResource);
    return TRUE;
}

BOOL CFrameWnd::LoadFrameIcon(UINT nIDResource)
{
    const std::vector<std::uint8_t>* bytes = FindIconResource(AfxGetResourceHandle(), nIDResource);
    QWidget* widget = AfxWidgetFromHandle(m_hWnd);
    QImage image;
    // FALSE covers three cases: no icon resource, no widget, or bytes that QImage cannot decode.
    if (bytes == nullptr || widget == nullptr || !image.loadFromData(bytes->data(), int(bytes->size())))
        return FALSE;
    // Inside an MDI area the sub-window around the frame draws the caption.
    QWidget* captioned = widget;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(widget->parentWidget()))
        captioned = sub;
    captioned->setWindowIcon(QIcon(QPixmap::fromImage(image)));
    return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR, DWORD dwExStyle, CCreateContext* pContext)
{
    // A title already set, for example by LoadFrame, is not overwritten by the window name.
    if (lpszWindowName != nullptr && m_strTitle.IsEmpty())
        m_strTitle = lpszWindowName;
    CRect place(rect);
    // rectDefault is empty, so a frame placed "by the system" gets 800 by 600 at the origin.
    if (place.IsRectEmpty())
        place = CRect(0, 0, kDefaultWidth, kDefaultHeight);
    // WS_CHILD is always stripped, so a frame made through this Create is never a child window.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle & ~WS_CHILD, place, pParentWnd, 0, pContext);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The menu is attached only to non-child windows.
    if (m_hMenuDefault != nullptr && (GetStyle() & WS_CHILD) == 0) {
        m_hWnd->menu = m_hMenuDefault;
        DrawMenuBar();
    }
    if (QWidget* widget = AfxWidgetFromHandle(m_hWnd); widget != nullptr && widget->isWindow())
        new FrameFocusKeeper(widget, m_hWnd); // owned by the widget
    auto* context = lpCreateStruct != nullptr ? static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams) : nullptr;
    // A failed client window makes OnCreate return -1, which fails the window's creation.
    if (!OnCreateClient(lpCreateStruct, context))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext != nullptr && pContext->m_pNewViewClass != nullptr)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CView* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr)
        return nullptr;
    // The unique_ptr deletes the object on every early return, including a failed Create.
    std::unique_ptr<CObject> object = pContext->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CView*>(object.get());
    if (view == nullptr)
        return nullptr;
    // Until its window exists the view is ours to delete.
    view->m_bAutoDelete = FALSE;
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext) ||
        view->m_hWnd == nullptr)
        return nullptr;
    // Once the window exists, the view deletes itself with its window, and the unique_ptr gives up
    // ownership.
    view->m_bAutoDelete = TRUE;
    object.release();
    return view;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* previous = m_pViewActive;
    // Re-selecting the current view sends no notifications.
    if (pViewNew == previous)
        return;
    // The new view is stored before any OnActivateView call, so the handlers already see it as
    // active.
    m_pViewActive = pViewNew;
    if (!bNotify)
        return;
    if (previous != nullptr)
        previous->OnActivateView(FALSE, pViewNew, previous);
    // The previous view's deactivation handler may have switched to yet another view. In that case
    // the stale activation is not sent.
    if (pViewNew != nullptr && m_pViewActive == pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, previous);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view != nullptr ? view->GetDocument() : nullptr;
}

CRect CFrameWnd::GetClientArea() const
{
    CRect client;
    GetClientRect(&client);
    if (m_hWnd != nullptr)
        client.top = std::min(client.bottom, client.top + AfxPlaceMenuBar(m_hWnd));
    return client;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (m_hWnd == nullptr)
        return;
    CRect area = GetClientArea();
    // The bars take their strips out of area, and the pane is given whatever remains.
    AfxRepositionBars(this, area);
    if (CWnd* pane = GetDlgItem(int(AFX_IDW_PANE_FIRST)))
        pane->MoveWindow(&area);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT)
{
    if (pBar == nullptr)
        return;
    DWORD style = pBar->GetBarStyle();
    // AFX_IDW_DOCKBAR_BOTTOM forces the bottom. Any other nonzero id, or a bar with no alignment,
    // goes to the top. Id 0 keeps an existing alignment.
    if (nDockBarID == AFX_IDW_DOCKBAR_BOTTOM)
        style = (style & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_BOTTOM;
    else if (nDockBarID != 0 || !(style & CBRS_ALIGN_ANY))
        style = (style & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_TOP; // no side bars: the rest dock at the top
    pBar->SetBarStyle(style);
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    return dynamic_cast<CControlBar*>(GetDlgItem(int(nID)));
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 keeps a visible frame as it is (SW_SHOW) and shows a hidden one normally.
    if (nCmdShow == -1)
        nCmdShow = IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL;
    ShowWindow(nCmdShow);
    BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    // The first view becomes the active one.
    if (GetActiveView() == nullptr) {
        // Descendants are searched, so a pane inside a splitter is found. Notification is held
        // back until the frame is shown below.
        if (auto* view = dynamic_cast<CView*>(GetDescendantWindow(int(AFX_IDW_PANE_FIRST), TRUE)))
            SetActiveView(view, FALSE);
    }
    if (pDoc != nullptr) {
        // The views are collected first, so the document's list has been fully walked before any
        // OnInitialUpdate runs.
        std::vector<CView*> views;
        for (POSITION pos = pDoc->GetFirstViewPosition(); pos != nullptr;)
            views.push_back(pDoc->GetNextView(pos));
        for (CView* view : views) {
            // Only views inside this frame are initialized. Views of the same document in other
            // frames are skipped.
            if (view->GetParentFrame() == this)
                view->OnInitialUpdate();
        }
    }
    if (bMakeVisible) {
        ActivateFrame();
        if (CView* view = GetActiveView())
            view->OnActivateView(TRUE, view, view);
    }
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName)
{
    CString title = m_strTitle;
    // With m_strTitle "Editor" and document "a.txt", the title becomes "Editor - a.txt", or "a.txt
    // - Editor" with FWS_PREFIXTITLE.
    if ((GetStyle() & FWS_ADDTOTITLE) && lpszDocName != nullptr && *lpszDocName != '\0') {
        title = (GetStyle() & FWS_PREFIXTITLE) != 0 ? CString(lpszDocName) + " - " + m_strTitle
                                                    : m_strTitle + " - " + lpszDocName;
    }
    CString current;
    GetWindowText(current);
    // This runs on every idle pass, so the text is written only when it actually differs.
    if (current != title)
        SetWindowText(title.c_str());
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* doc = GetActiveDocument();
    UpdateFrameTitleForDocument(bAddToTitle && doc != nullptr ? doc->GetTitle().c_str() : nullptr);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    // A null text clears the message.
    m_strMessageText = lpszText != nullptr ? lpszText : "";
    if (auto* bar = dynamic_cast<CStatusBar*>(GetDlgItem(int(AFX_IDW_STATUS_BAR)))) {
        bar->SetPaneText(0, m_strMessageText.c_str());
        return;
    }
    if (CFrameWnd* outer = GetParentFrame())
        outer->SetMessageText(m_strMessageText.c_str());
}

void CFrameWnd::SetMessageText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    SetMessageText(text.c_str());
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Order matters: the active view gets first refusal, then the frame's own map, then whatever
    // lies beyond the frame.
    if (CView* view = GetActiveView(); view != nullptr && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (DispatchOwnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return RouteBeyondFrame(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::LoadAccelTable(UINT nIDResource)
{
    const std::vector<AccelEntry>* table = FindAcceleratorTable(AfxGetResourceHandle(), nIDResource);
    if (table == nullptr)
        return FALSE;
    // The table is copied and replaces any earlier one.
    m_accelerators = *table;
    return TRUE;
}

namespace {

bool KeyIsDown(int virtualKey)
{
    // The high bit of GetKeyState is set while the key is held.
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

// A virtual-key entry matches the key with exactly its Ctrl, Shift and Alt state.
bool MatchesVirtualKey(const AccelEntry& entry, const MSG& msg)
{
    if (entry.key != msg.wParam)
        return false;
    // Alt counts as down when the message is WM_SYSKEYDOWN or VK_MENU is held. For example, an
    // entry FVIRTKEY|FCONTROL with 'S' matches only with Ctrl down and both Shift and Alt up.
    const bool alt = msg.message == WM_SYSKEYDOWN || KeyIsDown(VK_MENU);
    return ((entry.fVirt & FCONTROL) != 0) == KeyIsDown(VK_CONTROL) &&
           ((entry.fVirt & FSHIFT) != 0) == KeyIsDown(VK_SHIFT) && ((entry.fVirt & FALT) != 0) == alt;
}

// A character entry matches the typed character; only Alt is told apart.
bool MatchesCharacter(const AccelEntry& entry, const MSG& msg)
{
    // Character entries ignore Ctrl and Shift, because those already shape the character typed.
    return entry.key == msg.wParam && ((entry.fVirt & FALT) != 0) == (msg.message == WM_SYSCHAR);
}

} // namespace

UINT CFrameWnd::FindAccelerator(const MSG& msg) const
{
    const bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    // Any other message never matches.
    if (!keyDown && !character)
        return 0;
    // Entries are tried in table order, and the first match wins.
    for (const AccelEntry& entry : m_accelerators) {
        const bool virtualKey = (entry.fVirt & FVIRTKEY) != 0;
        if (keyDown && virtualKey && MatchesVirtualKey(entry, msg))
            return entry.cmd;
        if (character && !virtualKey && MatchesCharacter(entry, msg))
            return entry.cmd;
    }
    return 0;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg == nullptr || m_hWnd == nullptr)
        return FALSE;
    const UINT command = FindAccelerator(*pMsg);
    if (command == 0)
        return FALSE;
    // Code 1 in the high word: the command came from an accelerator.
    PostMessage(WM_COMMAND, WPARAM(MAKELONG(WORD(command), 1)), 0);
    return TRUE;
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    // SCRL is the default, because the pane id picks CAPS or NUM and leaves everything else to
    // Scroll Lock.
    int virtualKey = VK_SCROLL;
    if (pCmdUI->m_nID == ID_INDICATOR_CAPS)
        virtualKey = VK_CAPITAL;
    else if (pCmdUI->m_nID == ID_INDICATOR_NUM)
        virtualKey = VK_NUMLOCK;
    // The low bit of GetKeyState is the key's toggle state.
    pCmdUI->Enable((GetKeyState(virtualKey) & 1) != 0);
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* bar = GetControlBar(nID);
    if (bar == nullptr)
        return FALSE;
    // The bar's visibility is toggled, and ShowControlBar lays the frame out again.
    ShowControlBar(bar, !bar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* bar = GetControlBar(pCmdUI->m_nID);
    if (bar == nullptr) {
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck(bar->IsVisible() ? 1 : 0);
}

BOOL CFrameWnd::RouteBeyondFrame(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    // System menus are left alone. Every other popup has its items enabled, disabled or checked
    // through the command route.
    if (bSysMenu || pPopupMenu == nullptr)
        return;
    AfxUpdateMenuItems(pPopupMenu, this, m_bAutoMenuEnable);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // Only frames that show the document name refresh the title at idle.
    if (GetStyle() & FWS_ADDTOTITLE)
        OnUpdateFrameTitle(TRUE);
    return 0;
}

void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    // The main frame skips the document's CanCloseFrame check. Instead it saves or abandons every
    // modified document of the application.
    const bool isMain = app != nullptr && app->m_pMainWnd == this;
    CDocument* doc = GetActiveDocument();
    if (!isMain && doc != nullptr && !doc->CanCloseFrame(this))
        return;
    if (isMain) {
        if (!app->SaveAllModified())
            return;
        app->CloseAllDocuments(FALSE);
        // If closing the documents cleared the application's main window, nothing more is done
        // here.
        if (app->m_pMainWnd == nullptr)
            return;
    }
    // The last frame of a document closes the document (which destroys the frame).
    if (doc != nullptr && !isMain) {
        // Views of the document that sit in other frames are counted. Only when there are none
        // does this frame's closing close the document.
        int otherFrames = 0;
        for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;) {
            CView* view = doc->GetNextView(pos);
            if (view->GetParentFrame() != this)
                ++otherFrames;
        }
        if (otherFrames == 0) {
            doc->PreCloseFrame(this);
            doc->OnCloseDocument();
            return;
        }
    }
    // This is reached by the main frame after its documents are closed, by a frame without a
    // document, and by a frame whose document is still shown in another frame.
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    // The active view is cleared before the base class destroys the window, so GetActiveView
    // returns null from here on.
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy()
{
    // A frame that was not allocated with new must have m_bAutoDelete set to FALSE, or this delete
    // would be invalid.
    if (m_bAutoDelete)
        delete this;
}

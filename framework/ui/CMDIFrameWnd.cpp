/*
 * The MDI main frame, built on a Qt QMdiArea. CreateClient makes the client window an area whose
 * activation signal feeds OnActiveChildChanged, and whose viewport paints through the client's
 * WM_ERASEBKGND. m_pLastActive holds the child last activated, and MDIGetActive prefers it while
 * its sub-window is still listed. Activation, menu swapping, title updates, command routing and
 * key translation all start from MDIGetActive. A child maps to its QMdiSubWindow by walking up
 * from its widget, and a sub-window maps back to its permanent CWnd through its content widget.
 */
#include "framework/ui/CMDIFrameWnd.h"

#include "framework/ui/CControlBar.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CMDIChildWnd.h"
#include "framework/ui/CView.h"
#include "framework/ui/WindowHandle.h"

#include "framework/gdi/GdiQt.h"
#include "framework/ui/CMenu.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
    ON_COMMAND_EX_RANGE(AFX_IDM_FIRST_MDICHILD, AFX_IDM_FIRST_MDICHILD + kMaxMDIChildMenuItems - 1,
                        OnActivateChildFromMenu)
END_MESSAGE_MAP()

namespace {

constexpr UINT kMdiClientId = 0xE900; // AFX_IDW_PANE_FIRST, the first pane's id

// The class is registered once, on the first call, through the static local. Its widget is a
// QMdiArea whose own next and previous activation follow the activation history.
const char* MdiClientClass()
{
    static const WindowClassInfo* info = [] {
        WindowClassInfo mdi;
        mdi.name = "MDICLIENT";
        mdi.createWidget = [](const CREATESTRUCT&, QWidget* parent) -> QWidget* {
            auto* area = new QMdiArea(parent);
            area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
            return area;
        };
        return AfxRegisterWindowClass(std::move(mdi));
    }();
    return info->name.c_str();
}

// Null when the handle maps to no widget, or to one that is not a QMdiArea.
QMdiArea* AreaOf(HWND hWndClient)
{
    return qobject_cast<QMdiArea*>(AfxWidgetFromHandle(hWndClient));
}

// Uses only permanent objects, so no temporary wrapper is made. Null for an empty sub-window, or
// for a widget whose object is not a CMDIChildWnd.
CMDIChildWnd* ChildOf(QMdiSubWindow* sub)
{
    if (sub == nullptr || sub->widget() == nullptr)
        return nullptr;
    return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(AfxHandleFromWidget(sub->widget())));
}

// Walks up from the child's widget to the nearest sub-window ancestor. Null for a null child or
// one outside any sub-window.
QMdiSubWindow* SubWindowOf(const CWnd* child)
{
    QWidget* widget = child != nullptr ? AfxWidgetFromHandle(child->m_hWnd) : nullptr;
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    }
    return nullptr;
}

// Paints the client area's background through WM_ERASEBKGND when a window object has
// subclassed the client (a picture behind the children); else Qt paints it.
class ClientBackgroundPainter final : public QObject {
public:
    ClientBackgroundPainter(QObject* parent, HWND hWndClient) : QObject(parent), m_hWndClient(hWndClient) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* viewport = qobject_cast<QWidget*>(watched);
        // With a dead client handle, or no window object subclassing it, Qt paints the default
        // background.
        if (event->type() != QEvent::Paint || viewport == nullptr || !AfxIsLiveHandle(m_hWndClient) ||
            CWnd::FromHandlePermanent(m_hWndClient) == nullptr)
            return QObject::eventFilter(watched, event);
        // Only the area to paint gets pixels (with a child maximized, a thin strip or
        // nothing); the handler draws in client coordinates, moved onto the image.
        const QRect area = static_cast<QPaintEvent*>(event)->rect();
        if (area.isEmpty())
            return QObject::eventFilter(watched, event);
        // The white fill shows wherever the handler draws nothing.
        QImage image(area.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        LRESULT erased = 0;
        if (HDC hdc = GdiCreateImageDevice(&image)) {
            // Shifting the origin maps client coordinates onto the image. For an area at (100,40),
            // a handler drawing at (100,40) writes image pixel (0,0).
            CDC::FromHandle(hdc)->SetViewportOrg(-area.left(), -area.top());
            erased = ::SendMessage(m_hWndClient, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
            GdiDeleteDevice(hdc);
        }
        // A zero result means the handler did not erase, so Qt's painting stands.
        if (erased == 0)
            return QObject::eventFilter(watched, event);
        QPainter painter(viewport);
        painter.drawImage(area.topLeft(), image);
        // Consuming the event keeps Qt from painting over the image.
        return true;
    }

private:
    HWND m_hWndClient;
};

// The child's title as the Window menu lists it ("&" would mark a mnemonic).
CString WindowMenuText(std::size_t index, CMDIChildWnd* child)
{
    CString title;
    child->GetWindowText(title);
    title.Replace("&", "&&");
    CString text;
    text.Format("&%u %s", unsigned(index + 1), title.c_str());
    return text;
}

bool IsWindowCommandMenu(CMenu* menu)
{
    // GetMenuState returns -1 for an absent command, so any one of the four marks the popup.
    for (UINT id : {ID_WINDOW_ARRANGE, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT}) {
        if (menu->GetMenuState(id, MF_BYCOMMAND) != UINT(-1))
            return true;
    }
    return false;
}

} // namespace

CMDIFrameWnd::CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    return CreateClient(lpcs, nullptr);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu*)
{
    // Detach keeps the created handle in m_hWndMDIClient, apart from the local object.
    CWnd client;
    if (!client.CreateEx(0, MdiClientClass(), nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                         GetClientArea(), this, kMdiClientId))
        return FALSE;
    m_hWndMDIClient = client.Detach();
    if (QMdiArea* area = AreaOf(m_hWndMDIClient)) {
        // The guard checks that the frame's handle is still live and still maps to this object
        // before touching this. A null sub-window (no active child) is ignored, so m_pLastActive
        // stays. Passing nullptr makes OnActiveChildChanged read Qt's current sub-window.
        QObject::connect(area, &QMdiArea::subWindowActivated, area, [this, hWnd = m_hWnd](QMdiSubWindow* sub) {
            if (sub != nullptr && AfxIsLiveHandle(hWnd) && CWnd::FromHandlePermanent(hWnd) == this)
                OnActiveChildChanged(nullptr);
        });
        // The filter is parented to the area and goes with it.
        area->viewport()->installEventFilter(new ClientBackgroundPainter(area, m_hWndMDIClient));
    }
    return TRUE;
}

void CMDIFrameWnd::OnDestroy()
{
    // Children destroyed along with the frame then trigger no activation callbacks.
    if (QMdiArea* area = AreaOf(m_hWndMDIClient))
        QObject::disconnect(area, &QMdiArea::subWindowActivated, nullptr, nullptr);
    m_pLastActive = nullptr;
    // Makes OnChildDestroyed skip choosing a successor during teardown.
    m_bDestroying = true;
    CFrameWnd::OnDestroy();
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    CMDIChildWnd* active = nullptr;
    QMdiArea* area = AreaOf(m_hWndMDIClient);
    if (area != nullptr) {
        // The last child made active, while it lives; else Qt's current one.
        for (QMdiSubWindow* sub : area->subWindowList()) {
            // m_pLastActive is only compared, never dereferenced, until it is found among the live
            // sub-windows. So a pointer to a child that is gone is never returned.
            if (ChildOf(sub) == m_pLastActive && m_pLastActive != nullptr)
                active = m_pLastActive;
        }
        if (active == nullptr)
            active = ChildOf(area->currentSubWindow());
    }
    if (pbMaximized != nullptr) {
        QMdiSubWindow* sub = SubWindowOf(active);
        *pbMaximized = sub != nullptr && sub->isMaximized();
    }
    return active;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    // A window that is not an MDI child of this area is ignored.
    auto* child = dynamic_cast<CMDIChildWnd*>(pWndActivate);
    QMdiArea* area = AreaOf(m_hWndMDIClient);
    QMdiSubWindow* sub = SubWindowOf(child);
    if (area == nullptr || sub == nullptr)
        return;
    area->setActiveSubWindow(sub);
    // Also called directly because Qt's signal may not fire, for example when the sub-window is
    // already active. Repeated reports stop at the equality check in OnActiveChildChanged.
    OnActiveChildChanged(child);
}

void CMDIFrameWnd::OnActiveChildChanged(CMDIChildWnd* pRequested)
{
    CMDIChildWnd* now = pRequested;
    if (now == nullptr) {
        QMdiArea* area = AreaOf(m_hWndMDIClient);
        now = area != nullptr ? ChildOf(area->currentSubWindow()) : nullptr;
    }
    CMDIChildWnd* before = m_pLastActive;
    // The same child reported twice, by the call and by the signal, notifies only once.
    if (now == before)
        return;
    // Set before notifying, so handlers calling MDIGetActive already see the new child.
    m_pLastActive = now;
    // A child whose window is destroyed gets no deactivation call.
    if (before != nullptr && before->m_hWnd != nullptr)
        before->OnMDIActivate(FALSE, now, before);
    if (now != nullptr)
        now->OnMDIActivate(TRUE, now, before);
    else
        MDISetMenu(nullptr);
    OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::OnChildDestroyed(CMDIChildWnd* pChild, BOOL bWasMaximized)
{
    // Only the loss of the active child needs a successor.
    if (m_bDestroying || pChild != m_pLastActive)
        return;
    m_pLastActive = nullptr;
    // The most recently active of the others takes over.
    CMDIChildWnd* next = nullptr;
    if (QMdiArea* area = AreaOf(m_hWndMDIClient)) {
        const auto subs = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        // Reverse history order tries the most recently activated first. pChild is skipped because
        // its sub-window is still listed until its deferred deletion.
        for (auto it = subs.rbegin(); it != subs.rend() && next == nullptr; ++it) {
            CMDIChildWnd* candidate = ChildOf(*it);
            if (candidate != nullptr && candidate != pChild && candidate->m_hWnd != nullptr)
                next = candidate;
        }
    }
    if (next != nullptr) {
        MDIActivate(next);
        // Maximising after activation carries the closed child's maximised state over.
        if (bWasMaximized)
            MDIMaximize(next);
        // The focus fell to the first control of the next window when the closing one was hidden.
        if (CView* view = next->GetActiveView(); view != nullptr && view->m_hWnd != nullptr)
            view->SetFocus();
        return;
    }
    MDISetMenu(nullptr);
    OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    if (QMdiSubWindow* sub = SubWindowOf(pWnd))
        sub->showMaximized();
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    if (QMdiSubWindow* sub = SubWindowOf(pWnd))
        sub->showNormal();
}

void CMDIFrameWnd::MDINext()
{
    MDIStep(+1);
}

void CMDIFrameWnd::MDIPrev()
{
    MDIStep(-1);
}

// Both directions walk one fixed ring, the windows in the order they were opened, so
// that backwards visits every window forwards does, in reverse.
void CMDIFrameWnd::MDIStep(int direction)
{
    // GetMDIChildren lists only visible children, in creation order.
    const std::vector<CMDIChildWnd*> ring = GetMDIChildren();
    if (ring.empty())
        return;
    const auto at = std::find(ring.begin(), ring.end(), MDIGetActive());
    const std::ptrdiff_t count = std::ptrdiff_t(ring.size());
    // With no active child in the ring, forward starts from the last index and lands on 0, and
    // backward starts from 0 and lands on the last.
    const std::ptrdiff_t from = at == ring.end() ? (direction > 0 ? count - 1 : 0) : at - ring.begin();
    // direction % count stays within ±count, so adding count keeps the sum non-negative. With
    // three windows, active at 0 and direction -1: (0 - 1 + 3) % 3 = 2.
    MDIActivate(ring[std::size_t((from + direction % count + count) % count)]);
}

void CMDIFrameWnd::MDICascade()
{
    QMdiArea* area = AreaOf(m_hWndMDIClient);
    if (area == nullptr)
        return;
    // The active window goes last, on top of the others.
    std::vector<QMdiSubWindow*> shown;
    QMdiSubWindow* active = area->activeSubWindow();
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isVisible() && !sub->isMinimized() && sub != active)
            shown.push_back(sub);
    }
    if (active != nullptr && active->isVisible() && !active->isMinimized())
        shown.push_back(active);
    if (shown.empty())
        return;
    // One size for all, each a title bar lower and further right than the one before;
    // a window never shrinks below two thirds of the room, so the steps start over at the
    // top left when there is no more room for them.
    const QSize room = area->viewport()->size();
    const int count = int(shown.size());
    // The step is at least 16, which keeps the divisions below from dividing by zero.
    const int step = std::max(shown.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, shown.front()), 16);
    // Room 900x600, three windows, step 20: size is max(860,600) by max(560,400), so 860x560.
    const QSize size(std::max(room.width() - (count - 1) * step, room.width() * 2 / 3),
                     std::max(room.height() - (count - 1) * step, room.height() * 2 / 3));
    // Same example: 1 + min(40/20, 40/20) = 3 positions, at offsets 0, 20 and 40. With 20 windows
    // the size floors at 600x400, there are 11 positions, and the twelfth window starts again at
    // offset 0.
    const int positions =
        1 + std::max(0, std::min((room.width() - size.width()) / step, (room.height() - size.height()) / step));
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* sub = shown[std::size_t(i)];
        // A maximised window is restored first, so the geometry applies to its normal state.
        if (sub->isMaximized())
            sub->showNormal();
        const int offset = (i % positions) * step;
        sub->setGeometry(offset, offset, size.width(), size.height());
        // Raising in list order leaves the active window, placed last, on top.
        sub->raise();
    }
}

void CMDIFrameWnd::MDITile(int nType)
{
    QMdiArea* area = AreaOf(m_hWndMDIClient);
    if (area == nullptr)
        return;
    std::vector<QMdiSubWindow*> shown;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (sub->isVisible() && !sub->isMinimized())
            shown.push_back(sub);
    }
    if (shown.empty())
        return;
    const QSize size = area->viewport()->size();
    const int count = int(shown.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* sub = shown[std::size_t(i)];
        if (sub->isMaximized())
            sub->showNormal();
        if (nType == MDITILE_HORIZONTAL) {
            // Each window's edge is computed from the same formula as the next one's start, so
            // there are no gaps and the last one ends exactly at the edge. Height 100 with three
            // windows gives 0+33, 33+33, 66+34.
            const int top = size.height() * i / count;
            sub->setGeometry(0, top, size.width(), size.height() * (i + 1) / count - top);
        } else {
            const int left = size.width() * i / count;
            sub->setGeometry(left, 0, size.width() * (i + 1) / count - left, size.height());
        }
    }
}

void CMDIFrameWnd::MDIIconArrange()
{
    QMdiArea* area = AreaOf(m_hWndMDIClient);
    if (area == nullptr)
        return;
    const int bottom = area->viewport()->height();
    int left = 0;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (!sub->isMinimized())
            continue;
        // Minimised windows sit left to right along the bottom, with y clamped at 0 for one taller
        // than the viewport. There is no wrapping onto a second row.
        sub->move(left, std::max(0, bottom - sub->height()));
        left += sub->width();
    }
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetMDIChildren() const
{
    std::vector<CMDIChildWnd*> children;
    if (QMdiArea* area = AreaOf(m_hWndMDIClient)) {
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
            CMDIChildWnd* child = ChildOf(sub);
            // A hidden sub-window, such as one being destroyed, drops out of the menu list and the
            // Ctrl+F6 ring.
            if (child != nullptr && child->m_hWnd != nullptr && sub->isVisible())
                children.push_back(child);
        }
    }
    return children;
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID)
{
    switch (nID) {
    case ID_WINDOW_ARRANGE: MDIIconArrange(); return TRUE;
    case ID_WINDOW_CASCADE: MDICascade(); return TRUE;
    case ID_WINDOW_TILE_HORZ: MDITile(MDITILE_HORIZONTAL); return TRUE;
    case ID_WINDOW_TILE_VERT: MDITile(MDITILE_VERTICAL); return TRUE;
    // FALSE lets routing go on to other handlers.
    default: return FALSE;
    }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI)
{
    // The window commands are disabled while no child is active.
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

BOOL CMDIFrameWnd::OnActivateChildFromMenu(UINT nID)
{
    const std::vector<CMDIChildWnd*> children = GetMDIChildren();
    // The index matches the list OnInitMenuPopup built, since both read GetMDIChildren. A child
    // closed since the menu opened gives FALSE.
    const std::size_t index = nID - AFX_IDM_FIRST_MDICHILD;
    if (index >= children.size())
        return FALSE;
    MDIActivate(children[index]);
    return TRUE;
}

void CMDIFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    if (!bSysMenu && pPopupMenu != nullptr && IsWindowCommandMenu(pPopupMenu)) {
        // The list of the last opening goes, with the separator before it.
        UINT count = pPopupMenu->GetMenuItemCount();
        bool removedListed = false;
        // Strips from the end the previously appended entries: list items, then one separator, but
        // only once a list item has gone. For [Cascade, Tile, sep, &1 A, &2 B] it removes B, A and
        // the separator, then stops. A trailing separator with no list after it stays.
        while (count > 0) {
            const UINT id = pPopupMenu->GetMenuItemID(int(count - 1));
            const bool listed = id >= AFX_IDM_FIRST_MDICHILD && id < AFX_IDM_FIRST_MDICHILD + kMaxMDIChildMenuItems;
            const bool separatorOfList = id == 0 && removedListed;
            if (!listed && !separatorOfList)
                break;
            removedListed = true;
            pPopupMenu->DeleteMenu(count - 1, MF_BYPOSITION);
            --count;
            if (separatorOfList)
                break;
        }
        const std::vector<CMDIChildWnd*> children = GetMDIChildren();
        if (!children.empty())
            pPopupMenu->AppendMenu(MF_SEPARATOR);
        CMDIChildWnd* active = MDIGetActive();
        // At most nine entries, with ids inside the message map's command range. The active child
        // is checked.
        for (std::size_t i = 0; i < children.size() && i < kMaxMDIChildMenuItems; ++i) {
            pPopupMenu->AppendMenu(MF_STRING | (children[i] == active ? MF_CHECKED : MF_UNCHECKED),
                                   AFX_IDM_FIRST_MDICHILD + UINT(i), WindowMenuText(i, children[i]).c_str());
        }
    }
    CFrameWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
}

void CMDIFrameWnd::MDISetMenu(HMENU hMenu)
{
    if (m_hWnd == nullptr)
        return;
    // nullptr falls back to the frame's default menu.
    HMENU wanted = hMenu != nullptr ? hMenu : m_hMenuDefault;
    // Nothing to do when the bar already shows this menu.
    if (m_hWnd->menu == wanted && m_hWnd->menuBar)
        return;
    m_hWnd->menu = wanted;
    DrawMenuBar();
    // The menu bar's height may change, so bars and client are laid out again.
    RecalcLayout();
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    if (CMDIChildWnd* child = MDIGetActive())
        return child;
    return this;
}

CView* CMDIFrameWnd::GetActiveView() const
{
    if (CMDIChildWnd* child = MDIGetActive())
        return child->GetActiveView();
    return CFrameWnd::GetActiveView();
}

void CMDIFrameWnd::RecalcLayout(BOOL)
{
    if (m_hWnd == nullptr)
        return;
    CRect area = GetClientArea();
    // The bars take their room from the client area first, and the MDI client fills what is left.
    AfxRepositionBars(this, area);
    if (CWnd* client = CWnd::FromHandle(m_hWndMDIClient); client != nullptr && AfxIsLiveHandle(m_hWndMDIClient))
        client->MoveWindow(&area);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CMDIChildWnd* child = MDIGetActive();
    CDocument* doc = child != nullptr ? child->GetActiveDocument() : nullptr;
    // nullptr for no document, or when bAddToTitle is false.
    UpdateFrameTitleForDocument(bAddToTitle && doc != nullptr ? doc->GetTitle().c_str() : nullptr);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // Window keys come first, so no accelerator table can take Ctrl+F6 or Ctrl+F4.
    if (pMsg != nullptr && TranslateWindowKey(*pMsg))
        return TRUE;
    if (pMsg != nullptr && TranslateActiveChildKey(*pMsg))
        return TRUE;
    return CFrameWnd::PreTranslateMessage(pMsg);
}

// The active document's keys hold wherever the focus is in this window, in the frame
// itself too (a modal window or a finished print job may have left it there). While a
// job has the frame disabled, no key reaches this far.
BOOL CMDIFrameWnd::TranslateActiveChildKey(MSG& msg)
{
    CMDIChildWnd* active = MDIGetActive();
    // Only keys whose top-level window is this frame reach the child's table. A key in a dialog or
    // another top-level window passes on.
    if (active == nullptr || active->m_hWnd == nullptr || AfxTopLevelHandle(msg.hwnd) != m_hWnd)
        return FALSE;
    return active->PreTranslateMessage(&msg);
}

BOOL CMDIFrameWnd::TranslateWindowKey(const MSG& msg)
{
    // The high bit of GetKeyState marks a key held down.
    const auto down = [](int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; };
    // Alt excludes Ctrl+Alt combinations. Ctrl+Shift+F4 falls through unhandled.
    if (msg.message != WM_KEYDOWN || !down(VK_CONTROL) || down(VK_MENU))
        return FALSE;
    CMDIChildWnd* active = MDIGetActive();
    if (active == nullptr || active->m_hWnd == nullptr)
        return FALSE;
    if (msg.wParam == WPARAM(VK_F6)) {
        if (down(VK_SHIFT))
            MDIPrev();
        else
            MDINext();
        return TRUE;
    }
    if (msg.wParam == WPARAM(VK_F4) && !down(VK_SHIFT)) {
        // Posted: the key's own window may be one that the close destroys.
        active->PostMessage(WM_CLOSE);
        return TRUE;
    }
    return FALSE;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active child's route goes on to this frame and the application itself.
    if (CMDIChildWnd* child = MDIGetActive())
        return child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

/*
 * Implements the LISTBOX window class as a Qt scroll area. Messages sent to the handle reach
 * HandleMessage through the registered window procedure, while Qt's mouse, key and paint events
 * drive the same selection, caret and scrolling helpers. Rows live in m_items with their text, or
 * their item data when an owner-drawn list has no LBS_HASSTRINGS, plus a selection flag and an
 * optional height. m_curSel, m_caret, m_anchor and m_top index into that vector and are shifted on
 * each insert and delete. An owner-drawn list asks its parent to measure, compare, delete and draw
 * rows through WM_MEASUREITEM, WM_COMPAREITEM, WM_DELETEITEM and WM_DRAWITEM.
 */
#include "framework/ui/ListBoxControl.h"

#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiQt.h"
#include "framework/ui/ControlDefs.h"
#include "framework/ui/ControlSupport.h"
#include "framework/ui/WindowHandle.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstring>

namespace {

// Pixels between a row's left edge and its first character, in text rows only.
constexpr int kTextMargin = 2;
// Default tab interval with LBS_USETABSTOPS when LB_SETTABSTOPS gave no stops: 32 quarter
// characters, that is eight average characters.
constexpr int kDefaultTabQuarters = 32;
// Largest row height accepted from LB_SETITEMHEIGHT and from the owner's WM_MEASUREITEM answers.
constexpr int kMaxRowHeight = 255;

// Window procedure of the class. It answers false, meaning unhandled, when the handle's widget is
// not a ListBoxWidget, so default processing takes the message.
bool ListBoxProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    auto* list = dynamic_cast<ListBoxWidget*>(AfxWidgetFromHandle(hWnd));
    return list != nullptr && list->HandleMessage(hWnd, message, wParam, lParam, result);
}

// Registration runs while this file's statics are initialised. CS_DBLCLKS lets double clicks
// through to mouseDoubleClickEvent.
const WindowClassInfo* RegisterListBoxClass()
{
    WindowClassInfo info;
    info.name = "LISTBOX";
    info.style = CS_DBLCLKS;
    info.createWidget = &AfxCreateListBoxWidget;
    info.windowProc = &ListBoxProc;
    return AfxRegisterWindowClass(std::move(info));
}

const WindowClassInfo* const s_listBoxClass = RegisterListBoxClass();

// Turns the virtual key of a sent WM_KEYDOWN into the Qt key HandleKey understands. Any other key
// gives 0, which HandleKey treats as typing with no text and so leaves unused.
int QtKeyOf(int virtualKey)
{
    switch (virtualKey) {
    case VK_UP: return Qt::Key_Up;
    case VK_DOWN: return Qt::Key_Down;
    case VK_HOME: return Qt::Key_Home;
    case VK_END: return Qt::Key_End;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_SPACE: return Qt::Key_Space;
    default: return 0;
    }
}

} // namespace

// Factory named in the class info. Only the style of the CREATESTRUCT is used; position and size
// come from the window layer.
QWidget* AfxCreateListBoxWidget(const CREATESTRUCT& cs, QWidget* parent)
{
    return new ListBoxWidget(DWORD(cs.style), parent);
}

// Window styles become Qt settings. WS_VSCROLL with LBS_DISABLENOSCROLL keeps the bar shown even
// when everything fits. Without WS_TABSTOP the list takes the focus only by a click.
ListBoxWidget::ListBoxWidget(DWORD style, QWidget* parent) : QAbstractScrollArea(parent), m_style(style)
{
    (void)s_listBoxClass;
    setFrameStyle((style & WS_BORDER) ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    setVerticalScrollBarPolicy((style & WS_VSCROLL) ? ((style & LBS_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                                    : Qt::ScrollBarAsNeeded)
                                                    : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // paintEvent covers the whole viewport with its image, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The vertical bar's value is the index of the top row, not pixels, so one step is one row.
    verticalScrollBar()->setSingleStep(1);
}

bool ListBoxWidget::IsOwnerDraw() const { return (m_style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
// Every non-owner-drawn list keeps text. An owner-drawn one keeps text only with LBS_HASSTRINGS;
// otherwise the lParam of add and insert is stored as item data.
bool ListBoxWidget::HasStrings() const { return !IsOwnerDraw() || (m_style & LBS_HASSTRINGS) != 0; }
bool ListBoxWidget::IsMultiple() const { return (m_style & LBS_MULTIPLESEL) != 0; }
bool ListBoxWidget::IsExtended() const { return (m_style & LBS_EXTENDEDSEL) != 0; }
bool ListBoxWidget::Notifies() const { return (m_style & LBS_NOTIFY) != 0; }

HWND ListBoxWidget::Handle() const { return AfxHandleFromWidget(this); }

// ---------------------------------------------------------------- messages

bool ListBoxWidget::HandleMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // wParam is the row index for most messages. For LB_SETTABSTOPS and LB_GETSELITEMS it is a
    // count, and for LB_SETHORIZONTALEXTENT a pixel width.
    const int index = int(wParam);
    switch (message) {
    // The owner is asked for the fixed owner-draw height once the handle exists. Answering 0 lets
    // creation continue.
    case WM_CREATE:
        MeasureFixedRows(hWnd);
        result = 0;
        return true;
    // Each row is reported to the owner. Returning false lets default destruction go on.
    case WM_DESTROY:
        DeleteAllRows(hWnd);
        return false;
    // Arrow keys and characters stay with the list instead of moving the dialog's focus.
    case WM_GETDLGCODE:
        result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return true;
    case WM_KEYDOWN:
    case WM_CHAR: {
        // Keys from Qt are Qt's to handle; a sent key moves the selection here.
        if (AfxMessageFromQt(hWnd)) return false;
        // A sent WM_CHAR carries one code point; it becomes a one-character type-ahead search.
        if (message == WM_CHAR) {
            const char32_t code = char32_t(wParam);
            HandleKey(0, Qt::NoModifier, QString::fromUcs4(&code, 1));
        } else {
            HandleKey(QtKeyOf(int(wParam)), Qt::NoModifier, QString());
        }
        result = 0;
        return true;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Sent whether or not LBS_NOTIFY is set. Returning false leaves the default focus handling
        // to run, and the repaint shows or hides the focus mark.
        AfxNotifyParent(hWnd, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        viewport()->update();
        return false;
    case LB_ADDSTRING:
        // With LBS_SORT the row goes to its sorted place, otherwise to the end. The answer is the
        // index it got.
        result = Insert(hWnd, -1, lParam, (m_style & LBS_SORT) != 0);
        return true;
    case LB_INSERTSTRING:
        // -1 and Count() both append; any other index outside the rows gives LB_ERR. Inserting
        // never sorts.
        result = (index == -1 || (index >= 0 && index <= Count())) ? Insert(hWnd, index, lParam, false) : LB_ERR;
        return true;
    case LB_DELETESTRING:
        result = ValidIndex(index) ? Delete(hWnd, index) : LB_ERR;
        return true;
    case LB_RESETCONTENT:
        ResetContent(hWnd);
        result = 0;
        return true;
    case LB_GETCOUNT:
        result = Count();
        return true;
    case LB_GETCURSEL:
        // A multi-selection list reports its caret row. A single-selection list reports m_curSel,
        // which is -1 when nothing is chosen.
        result = IsMultiSelect() ? (Count() > 0 ? m_caret : LB_ERR) : m_curSel;
        return true;
    case LB_SETCURSEL:
        // In a single-selection list, an invalid index such as -1 clears the selection and still
        // answers LB_ERR.
        if (IsMultiSelect()) {
            result = LB_ERR;
        } else if (ValidIndex(index)) {
            SelectOnly(index);
            SetCaret(index);
            EnsureVisible(index);
            result = index;
        } else {
            SelectOnly(-1);
            result = LB_ERR;
        }
        return true;
    case LB_GETSEL:
        result = ValidIndex(index) ? (m_items[std::size_t(index)].selected ? 1 : 0) : LB_ERR;
        return true;
    case LB_SETSEL: {
        const int target = int(lParam);
        // lParam names the row and wParam says select or clear; -1 applies to every row. No
        // LBN_SELCHANGE is sent.
        if (!IsMultiSelect() || (target != -1 && !ValidIndex(target))) {
            result = LB_ERR;
        } else if (target == -1) {
            SelectRange(0, Count() - 1, wParam != 0);
            result = 0;
        } else {
            m_items[std::size_t(target)].selected = wParam != 0;
            viewport()->update();
            result = 0;
        }
        return true;
    }
    case LB_GETSELCOUNT:
        result = IsMultiSelect() ? LRESULT(std::count_if(m_items.begin(), m_items.end(), [](const Item& i) { return i.selected; }))
                                 : LB_ERR;
        return true;
    case LB_GETSELITEMS: {
        if (!IsMultiSelect()) {
            result = LB_ERR;
            return true;
        }
        // wParam is the buffer's capacity. Selected indices are written in ascending order until
        // it is full; with rows 1, 3 and 4 selected and capacity 2 the buffer gets {1, 3} and the
        // answer is 2.
        auto* out = reinterpret_cast<int*>(lParam);
        int count = 0;
        for (int i = 0; i < Count() && count < index && out != nullptr; ++i) {
            if (m_items[std::size_t(i)].selected) out[count++] = i;
        }
        result = count;
        return true;
    }
    case LB_SELITEMRANGE:
        if (!IsMultiSelect()) {
            result = LB_ERR;
        } else {
            // The low word is the first row and the high word the last; SelectRange clamps both to
            // the rows.
            SelectRange(LOWORD(DWORD(lParam)), HIWORD(DWORD(lParam)), wParam != 0);
            result = 0;
        }
        return true;
    case LB_SELITEMRANGEEX: {
        const int first = int(wParam);
        const int last = int(lParam);
        if (!IsMultiSelect()) {
            result = LB_ERR;
        } else {
            // Reversed bounds clear instead of select: (5, 2) clears rows 2 to 5.
            SelectRange(std::min(first, last), std::max(first, last), first <= last);
            result = 0;
        }
        return true;
    }
    case LB_GETTEXT:
        if (!ValidIndex(index)) {
            result = LB_ERR;
        } else if (HasStrings()) {
            // The text is copied without a buffer size. A list without strings copies its item
            // data instead and answers the data's size.
            result = AfxCopyTextUnbounded(m_items[std::size_t(index)].text, lParam);
        } else {
            if (lParam) std::memcpy(reinterpret_cast<void*>(lParam), &m_items[std::size_t(index)].data, sizeof(ULONG_PTR));
            result = LRESULT(sizeof(ULONG_PTR));
        }
        return true;
    case LB_GETTEXTLEN:
        result = !ValidIndex(index) ? LB_ERR
                 : HasStrings()     ? AfxTextLength(m_items[std::size_t(index)].text)
                                    : LRESULT(sizeof(ULONG_PTR));
        return true;
    case LB_GETITEMDATA:
        result = ValidIndex(index) ? LRESULT(m_items[std::size_t(index)].data) : LB_ERR;
        return true;
    case LB_SETITEMDATA:
        if (ValidIndex(index)) {
            m_items[std::size_t(index)].data = ULONG_PTR(lParam);
            result = 0;
        } else {
            result = LB_ERR;
        }
        return true;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        // For a list without strings, lParam is the item data to match.
        result = FindString(index, HasStrings() ? AfxTextFromParam(lParam) : QString(), ULONG_PTR(lParam),
                            message == LB_FINDSTRINGEXACT);
        return true;
    case LB_SELECTSTRING: {
        // A prefix search from after wParam, for single-selection lists only. It moves the
        // selection and caret but sends no LBN_SELCHANGE.
        const int found = IsMultiSelect() ? LB_ERR : FindString(index, AfxTextFromParam(lParam), ULONG_PTR(lParam), false);
        if (found != LB_ERR) {
            SelectOnly(found);
            SetCaret(found);
            EnsureVisible(found);
        }
        result = found;
        return true;
    }
    case LB_GETTOPINDEX:
        result = m_top;
        return true;
    case LB_SETTOPINDEX:
        if (ValidIndex(index)) {
            SetTopIndex(index);
            result = 0;
        } else {
            result = LB_ERR;
        }
        return true;
    case LB_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!ValidIndex(index) || rect == nullptr) {
            result = LB_ERR;
            return true;
        }
        // Viewport coordinates: a row above the top row gets a negative top.
        const QRect row = RowRect(index);
        *rect = RECT{row.left(), row.top(), row.left() + row.width(), row.top() + row.height()};
        result = 1;
        return true;
    }
    case LB_SETITEMHEIGHT: {
        // The height is the low word of lParam. A variable-height list sets only the row named by
        // wParam; other lists set the one shared height and ignore wParam.
        const int height = int(LOWORD(DWORD(lParam)));
        if (height <= 0 || height > kMaxRowHeight) {
            result = LB_ERR;
        } else if (m_style & LBS_OWNERDRAWVARIABLE) {
            if (!ValidIndex(index)) {
                result = LB_ERR;
                return true;
            }
            m_items[std::size_t(index)].height = height;
            result = 0;
        } else {
            m_itemHeight = height;
            result = 0;
        }
        UpdateScrollBars();
        viewport()->update();
        return true;
    }
    case LB_GETITEMHEIGHT:
        // For a fixed-height list any index, even an invalid one, reports the shared height.
        result = ((m_style & LBS_OWNERDRAWVARIABLE) && !ValidIndex(index)) ? LB_ERR : RowHeight(index);
        return true;
    case LB_SETTABSTOPS: {
        m_tabStops.clear();
        const auto* stops = reinterpret_cast<const int*>(lParam);
        // One stop is stored negated to mark it as a repeating interval, which DrawTextRow tells
        // apart from a list of absolute stops. A count of 0 leaves no stops, so the default
        // interval applies. Stops are turned from quarter characters into pixels with the current
        // font.
        if (index == 1 && stops != nullptr) {
            m_tabStops.push_back(-AfxQuarterCharsToPixels(font(), stops[0])); // negative: a repeating interval
        } else if (index > 1 && stops != nullptr) {
            for (int i = 0; i < index; ++i) m_tabStops.push_back(AfxQuarterCharsToPixels(font(), stops[i]));
        }
        viewport()->update();
        // The stops are kept either way, but the answer is TRUE only when the list has
        // LBS_USETABSTOPS.
        result = (m_style & LBS_USETABSTOPS) ? TRUE : FALSE;
        return true;
    }
    case LB_SETHORIZONTALEXTENT:
        // The width the horizontal bar scrolls over; a negative value is taken as 0.
        m_horizontalExtent = std::max(0, index);
        UpdateScrollBars();
        viewport()->update();
        result = 0;
        return true;
    case LB_GETHORIZONTALEXTENT:
        result = m_horizontalExtent;
        return true;
    case LB_GETCARETINDEX:
        // An empty list reports 0, not LB_ERR.
        result = Count() > 0 ? m_caret : 0;
        return true;
    case LB_SETCARETINDEX:
        if (ValidIndex(index)) {
            SetCaret(index);
            EnsureVisible(index);
            result = 0;
        } else {
            result = LB_ERR;
        }
        return true;
    case LB_GETANCHORINDEX:
        result = m_anchor;
        return true;
    case LB_SETANCHORINDEX:
        if (ValidIndex(index)) {
            m_anchor = index;
            result = 0;
        } else {
            result = LB_ERR;
        }
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- rows

int ListBoxWidget::Insert(HWND hWnd, int index, LPARAM lParam, bool sorted)
{
    // The caller ensures index is -1 or a valid insertion point.
    Item item;
    if (HasStrings())
        item.text = AfxTextFromParam(lParam);
    else
        item.data = ULONG_PTR(lParam);
    const int position = sorted ? SortedPosition(hWnd, item) : (index < 0 ? Count() : index);
    m_items.insert(m_items.begin() + position, item);
    // Indices at or after the new row move down by one: m_curSel 2 becomes 3 after an insert at 1.
    // A -1 selection never moves, since position is never negative.
    if (m_curSel >= position) ++m_curSel;
    // In a list that was empty, the caret and anchor stay at 0 and so point at the new row.
    if (m_caret >= position && Count() > 1) ++m_caret;
    if (m_anchor >= position && Count() > 1) ++m_anchor;
    // Measured after insertion, so the owner gets the row's index and data.
    if (m_style & LBS_OWNERDRAWVARIABLE) m_items[std::size_t(position)].height = MeasureVariableRow(hWnd, position);
    UpdateScrollBars();
    viewport()->update();
    return position;
}

// Finds the first row that sorts after the new item. Equal rows stay ahead of it, so equals keep
// their order of insertion.
int ListBoxWidget::SortedPosition(HWND hWnd, const Item& item) const
{
    for (int i = 0; i < Count(); ++i) {
        int order = 0;
        if (HasStrings()) {
            order = AfxCompareItemText(item.text, m_items[std::size_t(i)].text);
        } else {
            // Rows without text are ordered by their owner.
            COMPAREITEMSTRUCT compare;
            compare.CtlType = ODT_LISTBOX;
            compare.CtlID = hWnd->id;
            compare.hwndItem = hWnd;
            // itemID1 of -1 marks the item that is not yet in the list.
            compare.itemID1 = UINT(-1);
            compare.itemData1 = item.data;
            compare.itemID2 = UINT(i);
            compare.itemData2 = m_items[std::size_t(i)].data;
            // Without a parent the order stays 0 for every row, so the item is appended.
            if (HWND parent = AfxParentHandle(hWnd))
                order = int(::SendMessage(parent, WM_COMPAREITEM, WPARAM(hWnd->id), LPARAM(&compare)));
        }
        if (order < 0) return i;
    }
    return Count();
}

// Answers the number of rows left.
int ListBoxWidget::Delete(HWND hWnd, int index)
{
    // The owner hears of the deletion while the row still exists. Its handler may change the list,
    // so the index is checked again afterwards.
    SendDeleteItem(hWnd, index);
    if (!ValidIndex(index)) return Count(); // the owner changed the list meanwhile
    m_items.erase(m_items.begin() + index);
    if (m_curSel == index)
        m_curSel = -1;
    else if (m_curSel > index)
        --m_curSel;
    // The caret and anchor move up when at or after the deleted row, but never below 0: caret 3
    // becomes 2 after deleting row 1.
    if (m_caret >= index && m_caret > 0) --m_caret;
    if (m_anchor >= index && m_anchor > 0) --m_anchor;
    // Keeps the top row inside the remaining rows, and at 0 when none remain.
    m_top = std::clamp(m_top, 0, std::max(0, Count() - 1));
    UpdateScrollBars();
    viewport()->update();
    return Count();
}

void ListBoxWidget::ResetContent(HWND hWnd)
{
    DeleteAllRows(hWnd);
    m_items.clear();
    m_curSel = -1;
    m_caret = 0;
    m_anchor = 0;
    m_top = 0;
    UpdateScrollBars();
    viewport()->update();
}

// Only owner-drawn lists are told about deletions; rows are not removed here.
void ListBoxWidget::DeleteAllRows(HWND hWnd)
{
    if (!IsOwnerDraw()) return;
    // The owner hears of every row, first to last, while the rows still exist.
    for (int i = 0; i < Count(); ++i) SendDeleteItem(hWnd, i);
}

void ListBoxWidget::SendDeleteItem(HWND hWnd, int index)
{
    // Ignores text lists and bad indices. Without a parent nothing is sent.
    if (!IsOwnerDraw() || !ValidIndex(index)) return;
    HWND parent = AfxParentHandle(hWnd);
    if (!parent) return;
    DELETEITEMSTRUCT deleted;
    deleted.CtlType = ODT_LISTBOX;
    deleted.CtlID = hWnd->id;
    deleted.itemID = UINT(index);
    deleted.hwndItem = hWnd;
    deleted.itemData = m_items[std::size_t(index)].data;
    ::SendMessage(parent, WM_DELETEITEM, WPARAM(hWnd->id), LPARAM(&deleted));
}

// Runs once per widget, for LBS_OWNERDRAWFIXED only. The proposed height is the current shared
// height. An answer of 0 or above 255 keeps that height.
void ListBoxWidget::MeasureFixedRows(HWND hWnd)
{
    if (m_measured || !(m_style & LBS_OWNERDRAWFIXED) || !AfxIsLiveHandle(hWnd)) return;
    m_measured = true;
    HWND parent = AfxParentHandle(hWnd);
    if (!parent) return;
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_LISTBOX;
    measure.CtlID = hWnd->id;
    measure.itemWidth = UINT(viewport()->width());
    measure.itemHeight = UINT(RowHeight(0));
    ::SendMessage(parent, WM_MEASUREITEM, WPARAM(hWnd->id), LPARAM(&measure));
    if (measure.itemHeight > 0 && measure.itemHeight <= UINT(kMaxRowHeight)) m_itemHeight = int(measure.itemHeight);
}

// The proposal is the font's height; the owner's answer is clamped to 1 to 255.
int ListBoxWidget::MeasureVariableRow(HWND hWnd, int index)
{
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_LISTBOX;
    measure.CtlID = hWnd->id;
    measure.itemID = UINT(index);
    measure.itemWidth = UINT(viewport()->width());
    measure.itemHeight = UINT(QFontMetrics(font()).height());
    measure.itemData = m_items[std::size_t(index)].data;
    if (HWND parent = AfxParentHandle(hWnd))
        ::SendMessage(parent, WM_MEASUREITEM, WPARAM(hWnd->id), LPARAM(&measure));
    return std::clamp(int(measure.itemHeight), 1, kMaxRowHeight);
}

// The search starts after start and wraps round; a start of -1 or past the end starts at row 0.
// With 5 rows and start 3, rows 4, 0, 1, 2 and 3 are tried in that order.
int ListBoxWidget::FindString(int start, const QString& text, ULONG_PTR data, bool exact) const
{
    const int count = Count();
    if (count == 0) return LB_ERR;
    const int first = (start < 0 || start >= count) ? 0 : start + 1;
    for (int n = 0; n < count; ++n) {
        const int i = (first + n) % count;
        const Item& item = m_items[std::size_t(i)];
        const bool match = !HasStrings() ? item.data == data
                           : exact       ? AfxCompareItemText(item.text, text) == 0
                                         : AfxItemTextStartsWith(item.text, text);
        if (match) return i;
    }
    return LB_ERR;
}

// ---------------------------------------------------------------- geometry

int ListBoxWidget::RowHeight(int index) const
{
    // A variable-height row uses its own height once set. Otherwise it uses the shared height, or
    // the font's height when none was set. An invalid index, as in RowHeight(0) on an empty list,
    // gets the shared height.
    if ((m_style & LBS_OWNERDRAWVARIABLE) && ValidIndex(index) && m_items[std::size_t(index)].height > 0)
        return m_items[std::size_t(index)].height;
    return m_itemHeight > 0 ? m_itemHeight : QFontMetrics(font()).height();
}

// Sums row heights from the top row, so the cost grows with the distance between the two rows.
int ListBoxWidget::RowTop(int index) const
{
    int y = 0;
    if (index >= m_top) {
        for (int i = m_top; i < index; ++i) y += RowHeight(i);
    } else {
        for (int i = index; i < m_top; ++i) y -= RowHeight(i);
    }
    return y;
}

// -1 for a y above the viewport or below the last row.
int ListBoxWidget::IndexAt(int y) const
{
    if (y < 0) return -1;
    int top = 0;
    for (int i = m_top; i < Count(); ++i) {
        top += RowHeight(i);
        if (y < top) return i;
    }
    return -1;
}

QRect ListBoxWidget::RowRect(int index) const
{
    // A row is as wide as the viewport or the horizontal extent, whichever is larger, and moves
    // left by the horizontal scroll.
    return QRect(-m_hScroll, RowTop(index), std::max(viewport()->width(), m_horizontalExtent), RowHeight(index));
}

// Counts only the rows that fit entirely, at least 1 so page keys still move. With 16-pixel rows
// and a 40-pixel viewport, two rows fit.
int ListBoxWidget::VisibleRows() const
{
    int rows = 0;
    int used = 0;
    for (int i = m_top; i < Count(); ++i) {
        used += RowHeight(i);
        if (used > viewport()->height()) break;
        ++rows;
    }
    return std::max(rows, 1);
}

// maxTop is the smallest top row from which every remaining row still fits. With ten 16-pixel rows
// and a 40-pixel viewport, rows 9 and 8 fit and row 7 would not, so maxTop is 8 and a request for
// 9 becomes 8.
void ListBoxWidget::SetTopIndex(int index)
{
    // The last rows fill the view from the bottom at most.
    int maxTop = Count();
    int used = 0;
    while (maxTop > 0 && used + RowHeight(maxTop - 1) <= viewport()->height()) used += RowHeight(--maxTop);
    m_top = std::clamp(index, 0, std::max(0, std::min(maxTop, Count() - 1)));
    UpdateScrollBars();
    viewport()->update();
}

// A row above the view becomes the top row. A row below it advances the top row just until the
// rows from top to index fit, never past the index, so a row taller than the view becomes the top
// row.
void ListBoxWidget::EnsureVisible(int index)
{
    if (!ValidIndex(index)) return;
    if (index < m_top) {
        SetTopIndex(index);
        return;
    }
    int top = m_top;
    auto bottomOf = [this](int from, int to) {
        int y = 0;
        for (int i = from; i <= to; ++i) y += RowHeight(i);
        return y;
    };
    while (top < index && bottomOf(top, index) > viewport()->height()) ++top;
    if (top != m_top) SetTopIndex(top);
}

void ListBoxWidget::UpdateScrollBars()
{
    // Same last-page computation as SetTopIndex, so the bar's range matches what SetTopIndex
    // allows.
    int maxTop = Count();
    int used = 0;
    while (maxTop > 0 && used + RowHeight(maxTop - 1) <= viewport()->height()) used += RowHeight(--maxTop);
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    // The ranges change with their signals on: the scroll area shows or hides a bar that is
    // there only as needed on them. A value they clamp must not move the list meanwhile.
    const int top = m_top;
    const int hScroll = m_hScroll;
    // These calls may emit signals that call scrollContentsBy and overwrite m_top and m_hScroll,
    // hence the saved copies restored below.
    vertical->setRange(0, std::max(0, maxTop));
    horizontal->setRange(0, std::max(0, m_horizontalExtent - viewport()->width()));
    m_top = top;
    m_hScroll = hScroll;
    // From here on, setting a value must not reach scrollContentsBy again.
    const QSignalBlocker blockVertical(vertical);
    const QSignalBlocker blockHorizontal(horizontal);
    vertical->setPageStep(VisibleRows());
    vertical->setValue(m_top);
    horizontal->setPageStep(std::max(1, viewport()->width()));
    // A shrunken extent or a wider viewport pulls the horizontal offset back into range.
    m_hScroll = std::clamp(m_hScroll, 0, horizontal->maximum());
    horizontal->setValue(m_hScroll);
}

// The scroll area calls this when a bar moves. The pixel deltas are ignored: the vertical value is
// read as the top row and the horizontal value as a pixel offset.
void ListBoxWidget::scrollContentsBy(int, int)
{
    m_top = std::clamp(verticalScrollBar()->value(), 0, std::max(0, Count() - 1));
    m_hScroll = horizontalScrollBar()->value();
    viewport()->update();
}

void ListBoxWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// ---------------------------------------------------------------- selection

void ListBoxWidget::SelectOnly(int index)
{
    // Clears every row, then selects only a valid index. -1 leaves nothing chosen and m_curSel at
    // -1.
    for (auto& item : m_items) item.selected = false;
    m_curSel = ValidIndex(index) ? index : -1;
    if (m_curSel >= 0) m_items[std::size_t(m_curSel)].selected = true;
    viewport()->update();
}

void ListBoxWidget::SetCaret(int index)
{
    // Only repaints; callers bring the row into view themselves.
    m_caret = index;
    viewport()->update();
}

void ListBoxWidget::SelectRange(int first, int last, bool select)
{
    // Bounds are clamped to the rows. On an empty list last becomes -1, so nothing runs.
    first = std::max(first, 0);
    last = std::min(last, Count() - 1);
    for (int i = first; i <= last; ++i) m_items[std::size_t(i)].selected = select;
    viewport()->update();
}

void ListBoxWidget::NotifySelChange(HWND hWnd)
{
    // LBN_SELCHANGE goes to the parent only with LBS_NOTIFY.
    if (Notifies()) AfxNotifyParent(hWnd, LBN_SELCHANGE);
}

// The user's selection, from mouse or keys. LBS_NOSEL and invalid rows are ignored. In an extended
// list, Shift selects from the anchor to the row, clearing the rest unless Ctrl is also held. A
// Ctrl click toggles one row and moves the anchor, and a plain choice selects only that row.
void ListBoxWidget::UserSelect(int index, Qt::KeyboardModifiers modifiers, bool fromMouse)
{
    if (!ValidIndex(index) || (m_style & LBS_NOSEL)) return;
    HWND hWnd = Handle();
    bool changed = true;
    if (IsExtended()) {
        const bool extend = (modifiers & Qt::ShiftModifier) != 0;
        const bool toggle = (modifiers & Qt::ControlModifier) != 0;
        if (extend) {
            if (!toggle) SelectRange(0, Count() - 1, false);
            SelectRange(std::min(m_anchor, index), std::max(m_anchor, index), true);
        } else if (toggle && fromMouse) {
            m_items[std::size_t(index)].selected = !m_items[std::size_t(index)].selected;
            m_anchor = index;
        } else {
            SelectRange(0, Count() - 1, false);
            m_items[std::size_t(index)].selected = true;
            m_anchor = index;
        }
    } else if (IsMultiple()) {
        // In an LBS_MULTIPLESEL list a click toggles the row. A key only moves the caret, which is
        // no change to report.
        if (fromMouse) m_items[std::size_t(index)].selected = !m_items[std::size_t(index)].selected;
        changed = fromMouse;
    } else {
        // A single-selection list reports a change only when another row is chosen.
        changed = index != m_curSel;
        SelectOnly(index);
    }
    SetCaret(index);
    EnsureVisible(index);
    // Extended lists notify on every choice, even a repeat of the same row.
    if (changed && hWnd) NotifySelChange(hWnd);
}

// ---------------------------------------------------------------- input

void ListBoxWidget::showEvent(QShowEvent* event)
{
    // Clicks land on the viewport; they are the list's own input.
    if (!m_eventSourceAdded) {
        // The handle exists only once the window object is attached. Until then each show tries
        // again.
        if (HWND hWnd = Handle()) {
            hWnd->AddEventSource(viewport());
            m_eventSourceAdded = true;
        }
    }
    QAbstractScrollArea::showEvent(event);
}

void ListBoxWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    const int index = IndexAt(event->position().toPoint().y());
    if (index < 0) return;
    // Only lists other than LBS_MULTIPLESEL follow a drag.
    m_tracking = !IsMultiple();
    UserSelect(index, event->modifiers(), true);
}

void ListBoxWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking || !(event->buttons() & Qt::LeftButton) || IsMultiSelect()) return;
    // The pointer's y is clamped to the viewport, so a drag outside it picks the row at the
    // nearest edge when a row lies there.
    const int y = std::clamp(event->position().toPoint().y(), 0, std::max(0, viewport()->height() - 1));
    const int index = IndexAt(y);
    if (index >= 0 && index != m_curSel) UserSelect(index, Qt::NoModifier, true);
}

void ListBoxWidget::mouseReleaseEvent(QMouseEvent*) { m_tracking = false; }

void ListBoxWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const int index = IndexAt(event->position().toPoint().y());
    if (index < 0) return;
    // The clicked row is chosen before the owner hears LBN_DBLCLK, which needs LBS_NOTIFY.
    if (!IsMultiSelect() && index != m_curSel) UserSelect(index, Qt::NoModifier, true);
    if (Notifies()) AfxNotifyParent(Handle(), LBN_DBLCLK);
}

void ListBoxWidget::keyPressEvent(QKeyEvent* event)
{
    // An unused key is ignored, so it propagates to the parent widget.
    if (!HandleKey(event->key(), event->modifiers(), event->text())) event->ignore();
}

// Answers false when the key is unused, as on an empty list. Page keys move one row less than fit,
// so the old caret row stays in view: with 5 visible rows, PageDown from row 10 reaches row 14.
bool ListBoxWidget::HandleKey(int key, Qt::KeyboardModifiers modifiers, const QString& typed)
{
    if (Count() == 0) return false;
    int target = m_caret;
    switch (key) {
    case Qt::Key_Up: target = m_caret - 1; break;
    case Qt::Key_Down: target = m_caret + 1; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = Count() - 1; break;
    case Qt::Key_PageUp: target = m_caret - VisibleRows() + 1; break;
    case Qt::Key_PageDown: target = m_caret + VisibleRows() - 1; break;
    case Qt::Key_Space:
        // Space toggles the caret row only in LBS_MULTIPLESEL lists, and always notifies.
        if (!IsMultiple()) return false;
        m_items[std::size_t(m_caret)].selected = !m_items[std::size_t(m_caret)].selected;
        viewport()->update();
        NotifySelChange(Handle());
        return true;
    default: {
        // Typing a letter goes to the next row that starts with it.
        if (typed.isEmpty() || !typed[0].isPrint() || !HasStrings()) return false;
        // Searches from the row after the caret, wrapping round. A key that matches nothing is
        // still used.
        const int found = FindString(m_caret, typed, 0, false);
        if (found == LB_ERR) return true;
        target = found;
        break;
    }
    }
    // Moves stop at the ends: Up on row 0 stays on row 0.
    target = std::clamp(target, 0, Count() - 1);
    // In an LBS_MULTIPLESEL list, moving keys shift the caret without selecting.
    if (IsMultiple()) {
        SetCaret(target);
        EnsureVisible(target);
        return true;
    }
    // Only Shift reaches the selection, so Ctrl with an arrow acts like the plain arrow.
    UserSelect(target, modifiers & Qt::ShiftModifier, false);
    return true;
}

void ListBoxWidget::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Repaints to draw the focus mark on the caret row.
    viewport()->update();
}

void ListBoxWidget::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Repaints to take the focus mark away.
    viewport()->update();
}

// ---------------------------------------------------------------- painting

void ListBoxWidget::paintEvent(QPaintEvent*)
{
    // A collapsed viewport has nothing to paint, and an empty image would give no device.
    if (viewport()->width() <= 0 || viewport()->height() <= 0) return;
    // Both paths draw into this image: owner drawing through a GDI device over it, text rows
    // through a QPainter. The fill leaves the space below the last row blank.
    QImage image(viewport()->size(), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Base));
    DrawRows(image);
    QPainter painter(viewport());
    painter.drawImage(0, 0, image);
}

void ListBoxWidget::DrawRows(QImage& image)
{
    HWND hWnd = Handle();
    const bool focused = hasFocus();
    const int bottom = image.height();
    if (IsOwnerDraw()) {
        if (!hWnd) return;
        HDC hdc = GdiCreateImageDevice(&image);
        if (!hdc) return;
        // Drawing stops at the first row whose top is below the image.
        for (int i = m_top; i < Count(); ++i) {
            const QRect rect = RowRect(i);
            if (rect.top() >= bottom) break;
            UINT state = 0;
            if (m_items[std::size_t(i)].selected) state |= ODS_SELECTED;
            if (focused && i == m_caret) state |= ODS_FOCUS;
            if (!isEnabled()) state |= ODS_DISABLED;
            DrawOwnerRow(hWnd, hdc, rect, i, ODA_DRAWENTIRE, state);
            // The owner may destroy the window while drawing; the remaining rows are then skipped.
            if (!AfxIsLiveHandle(hWnd)) break;
        }
        // An empty list shows where the focus is with a row that has no item.
        if (Count() == 0 && focused && AfxIsLiveHandle(hWnd))
            DrawOwnerRow(hWnd, hdc, QRect(0, 0, viewport()->width(), RowHeight(0)), -1, ODA_FOCUS, ODS_FOCUS);
        // The device is released even when the loop stopped early.
        GdiDeleteDevice(hdc);
        return;
    }
    QPainter painter(&image);
    painter.setFont(font());
    for (int i = m_top; i < Count(); ++i) {
        const QRect rect = RowRect(i);
        if (rect.top() >= bottom) break;
        DrawTextRow(painter, rect, i, m_items[std::size_t(i)].selected);
        if (focused && i == m_caret) DrawFocusMark(painter, rect);
    }
    // An empty list shows that it has the focus around all of its area.
    if (Count() == 0 && focused) DrawFocusMark(painter, image.rect());
}

void ListBoxWidget::DrawFocusMark(QPainter& painter, const QRect& rect)
{
    // A one-pixel dotted rectangle in the text colour, drawn just inside the row.
    painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void ListBoxWidget::DrawTextRow(QPainter& painter, const QRect& rect, int index, bool selected)
{
    // A disabled list draws with the palette's disabled colours.
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    if (selected) painter.fillRect(rect, palette().color(group, QPalette::Highlight));
    painter.setPen(palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QString& text = m_items[std::size_t(index)].text;
    const QFontMetrics metrics(font());
    // The font's height is centred in the row: with a 20-pixel row and a 14-pixel font, the text's
    // top sits 3 pixels down.
    const int baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    if (!(m_style & LBS_USETABSTOPS)) {
        painter.drawText(rect.left() + kTextMargin, baseline, text);
        return;
    }
    // Tabs go to the next stop after the text so far.
    const int interval = m_tabStops.empty()           ? AfxQuarterCharsToPixels(font(), kDefaultTabQuarters)
                         : m_tabStops.front() < 0     ? -m_tabStops.front()
                                                      : 0;
    int x = 0;
    const QStringList parts = text.split(u'\t');
    for (qsizetype p = 0; p < parts.size(); ++p) {
        if (p > 0) {
            int next = -1;
            if (interval > 0) {
                next = (x / interval + 1) * interval;
            } else {
                for (int stop : m_tabStops) {
                    if (stop > x) {
                        next = stop;
                        break;
                    }
                }
                // Past the last explicit stop, a tab advances by one space's width.
                if (next < 0) next = x + metrics.horizontalAdvance(u' ');
            }
            x = next;
        }
        painter.drawText(rect.left() + kTextMargin + x, baseline, parts[p]);
        x += metrics.horizontalAdvance(parts[p]);
    }
}

void ListBoxWidget::DrawOwnerRow(HWND hWnd, HDC hdc, const QRect& rect, int index, UINT action, UINT state)
{
    HWND parent = AfxParentHandle(hWnd);
    if (!parent) return;
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_LISTBOX;
    draw.CtlID = hWnd->id;
    draw.itemID = UINT(index);
    draw.itemAction = action;
    draw.itemState = state;
    draw.hwndItem = hWnd;
    draw.hDC = hdc;
    // rcItem uses exclusive right and bottom edges, as RECT does.
    draw.rcItem = RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
    // The empty list's focus-only row has index -1 and gets item data 0.
    draw.itemData = ValidIndex(index) ? m_items[std::size_t(index)].data : 0;
    CDC* dc = CDC::FromHandle(hdc);
    // The device state is saved before the list's font is selected and restored after the owner
    // draws, so nothing the owner selects carries over to the next row.
    const int saved = dc ? dc->SaveDC() : 0;
    if (dc && hWnd->font) dc->SelectObject(HGDIOBJ(hWnd->font));
    ::SendMessage(parent, WM_DRAWITEM, WPARAM(hWnd->id), LPARAM(&draw));
    if (dc && saved) dc->RestoreDC(saved);
}

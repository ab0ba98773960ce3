#include "framework/ui/DialogWindow.h"

#include "framework/core/Resources.h"
#include "framework/gdi/GdiQt.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/ControlSupport.h"
#include "framework/ui/DialogApi.h"
#include "framework/ui/ListBoxControl.h"
#include "framework/ui/ModalOwner.h"
#include "framework/ui/ScriptedUi.h"
#include "framework/ui/StaticControl.h"
#include "framework/ui/WindowHandle.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QScreen>

#include <algorithm>
#include <functional>

namespace {

bool DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

QWidget* CreateDialogWidget(const CREATESTRUCT& cs, QWidget* parent)
{
    return new DialogWidget(DWORD(cs.style), parent);
}

const WindowClassInfo* RegisterDialogClass()
{
    WindowClassInfo info;
    info.name = kDialogClassName;
    info.createWidget = &CreateDialogWidget;
    info.windowProc = &DialogProc;
    return AfxRegisterWindowClass(std::move(info));
}

const WindowClassInfo* const s_dialogClass = RegisterDialogClass();

int ScreenDpi()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const int dpi = int(screen->logicalDotsPerInchY() + 0.5);
        if (dpi > 0) return dpi;
    }
    return 96;
}

std::unique_ptr<CFont> MakeDialogFont(const DialogTemplate& dialogTemplate, int dpi)
{
    DialogFontSpec spec;
    if (dialogTemplate.font) {
        spec.face = CString(dialogTemplate.font->face);
        spec.pointSize = dialogTemplate.font->pointSize;
        spec.weight = dialogTemplate.font->weight;
        spec.italic = dialogTemplate.font->italic;
    }
    auto font = std::make_unique<CFont>();
    const CString face = DialogFontFace(spec.face);
    font->CreateFont(-DialogFontPixelHeight(spec, dpi), 0, 0, 0, spec.weight > 0 ? spec.weight : 400,
                     BYTE(spec.italic ? 1 : 0), 0, 0, 0, 0, 0, 0, 0, face);
    return font;
}

// With this character height an 8-unit high label holds its line whole.
DialogBaseUnits MeasureUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int alphabet = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return DialogBaseUnitsFromMetrics(alphabet, AfxTextLineHeight(font));
}

HWND ChildById(HWND hDlg, int id) { return ::GetDlgItem(hDlg, id); }

bool IsPushButton(HWND hWnd)
{
    const LRESULT code = ::SendMessage(hWnd, WM_GETDLGCODE, 0, 0);
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

int TemplateDefaultId(HWND hDlg)
{
    for (HWND child : AfxChildHandles(hDlg)) {
        if (::SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return int(child->id);
    }
    return 0;
}

// The id DM_GETDEFID names, 0 for none.
int DefaultButtonId(HWND hDlg)
{
    const LRESULT defId = ::SendMessage(hDlg, DM_GETDEFID, 0, 0);
    return HIWORD(DWORD(defId)) == DC_HASDEFID ? int(LOWORD(DWORD(defId))) : 0;
}

// A dialog answers WM_CLOSE with IDCANCEL, unless the Cancel button is disabled.
void CloseAsCancel(HWND hDlg)
{
    HWND cancel = ChildById(hDlg, IDCANCEL);
    if (cancel && !::IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return;
    }
    ::SendMessage(hDlg, WM_COMMAND, WPARAM(MAKELONG(WORD(IDCANCEL), WORD(BN_CLICKED))), LPARAM(cancel));
}

LRESULT DialogCode(HWND control, const MSG* msg = nullptr)
{
    return ::SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, LPARAM(msg));
}

bool Shown(HWND control) { return control->widget && !control->widget->isHidden(); }

bool IsRadioButton(HWND control) { return (DialogCode(control) & DLGC_RADIOBUTTON) != 0; }

bool IsChecked(HWND control) { return ::SendMessage(control, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The radio button Tab lands on in a group: its checked one, else its first one; none
// when no radio button of the group is a tab stop.
HWND RadioGroupStop(HWND radio)
{
    std::vector<HWND> radios;
    bool tabStop = false;
    for (HWND member : AfxDialogGroup(radio)) {
        if (!IsRadioButton(member)) continue;
        tabStop = tabStop || (member->style & WS_TABSTOP);
        if (::IsWindowEnabled(member) && Shown(member)) radios.push_back(member);
    }
    if (!tabStop || radios.empty()) return nullptr;
    const auto checked = std::find_if(radios.begin(), radios.end(), IsChecked);
    return checked != radios.end() ? *checked : radios.front();
}

// A radio group is one tab stop; any other control is one by its WS_TABSTOP.
bool IsTabStop(HWND child)
{
    if (!::IsWindowEnabled(child) || !Shown(child)) return false;
    if (IsRadioButton(child)) return RadioGroupStop(child) == child;
    return (child->style & WS_TABSTOP) != 0;
}

// As the dialog keyboard moves the focus: an edit's text is selected, ready to be typed over.
void FocusAndSelect(HWND control)
{
    ::SetFocus(control);
    if (DialogCode(control) & DLGC_HASSETSEL) ::SendMessage(control, EM_SETSEL, 0, -1);
}

// A widget the dialog keyboard may move the focus to: a control that is a tab stop (shown
// with its page), or a widget of the dialog's own that takes Tab (a sheet's tab strip),
// never a part inside a control.
bool IsTabTarget(QWidget* widget, QWidget* window)
{
    if (!widget->isVisibleTo(window) || !widget->isEnabled() || widget->focusPolicy() == Qt::NoFocus) return false;
    if (HWND control = AfxHandleFromWidget(widget)) return !AfxDialogWidget(control) && IsTabStop(control);
    for (QWidget* parent = widget->parentWidget(); parent && parent != window; parent = parent->parentWidget()) {
        if (!AfxDialogWidget(AfxHandleFromWidget(parent))) return false;
    }
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// The first widget after (before) `from` in the window's tab order that `accept` takes,
// round the end; nullptr when there is none.
QWidget* NextInTabOrder(QWidget* window, QWidget* from, bool forward, const std::function<bool(QWidget*)>& accept)
{
    for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w->window() == window && accept(w)) return w;
    }
    return nullptr;
}

void FocusTabTarget(QWidget* target, bool forward)
{
    if (HWND control = AfxHandleFromWidget(target))
        FocusAndSelect(control);
    else
        target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// Where the tab order counts from: the control whose part (a list's viewport) has the
// focus, else the focused widget of the window, else the window.
QWidget* FocusedControlWidget(QWidget* window)
{
    QWidget* focus = window->focusWidget();
    for (QWidget* w = focus; w && w != window; w = w->parentWidget()) {
        if (HWND handle = AfxHandleFromWidget(w)) return AfxDialogWidget(handle) ? focus : w;
    }
    return focus ? focus : window;
}

// Tab and Shift+Tab: the next tab stop of the whole window, through its pages.
bool MoveToNextTabStop(QWidget* window, bool forward)
{
    QWidget* from = FocusedControlWidget(window);
    QWidget* target = NextInTabOrder(window, from, forward, [window](QWidget* w) { return IsTabTarget(w, window); });
    if (!target || target == from) return false;
    FocusTabTarget(target, forward);
    return true;
}

void NextControl(HWND hDlg, bool previous)
{
    if (QWidget* dialog = AfxWidgetFromHandle(hDlg)) MoveToNextTabStop(dialog->window(), !previous);
}

// The controls of the group that an arrow key moves through: shown, enabled and able to
// take the focus.
std::vector<HWND> ArrowStops(HWND control)
{
    std::vector<HWND> stops;
    for (HWND member : AfxDialogGroup(control)) {
        const bool focusable = member == control || (::IsWindowEnabled(member) && Shown(member) && !AfxDialogWidget(member) &&
                                                     member->widget->focusPolicy() != Qt::NoFocus &&
                                                     !(DialogCode(member) & DLGC_STATIC));
        if (focusable) stops.push_back(member);
    }
    return stops;
}

// The arrow keys move within the focused control's group, round its ends. A radio button
// they reach that is not chosen reports itself clicked: an automatic one chooses itself, a
// manual one leaves the choice to its dialog's handler (which may ask first).
void MoveInGroup(HWND control, bool forward)
{
    const std::vector<HWND> stops = ArrowStops(control);
    const auto at = std::find(stops.begin(), stops.end(), control);
    if (stops.size() < 2 || at == stops.end()) return;
    const std::size_t index = std::size_t(at - stops.begin());
    HWND target = stops[(index + (forward ? 1 : stops.size() - 1)) % stops.size()];
    FocusAndSelect(target);
    if (AfxIsLiveHandle(target) && IsRadioButton(target) && !IsChecked(target)) ::SendMessage(target, BM_CLICK, 0, 0);
}

// ------------------------------------------------------------------ access keys

// A control a user can reach in the dialog: shown (its page too) and enabled.
bool Reachable(HWND control, HWND hDlg)
{
    QWidget* widget = AfxWidgetFromHandle(control);
    QWidget* dialog = AfxWidgetFromHandle(hDlg);
    return widget && dialog && widget->isVisibleTo(dialog) && widget->isEnabled();
}

// The dialog's controls in tab order, those of its shown child dialogs (a sheet's page)
// in their place.
void CollectControls(HWND parent, HWND hDlg, std::vector<HWND>& controls)
{
    for (HWND child : AfxChildHandles(parent)) {
        if (AfxDialogWidget(child)) {
            if (Reachable(child, hDlg)) CollectControls(child, hDlg, controls);
            continue;
        }
        controls.push_back(child);
    }
}

QChar ControlAccessKey(HWND control)
{
    const LRESULT code = DialogCode(control);
    if (!(code & (DLGC_STATIC | DLGC_BUTTON))) return {};
    if ((code & DLGC_STATIC) && AfxIsWindowClass(control, "STATIC") && (control->style & SS_NOPREFIX)) return {};
    CString text;
    CWnd::FromHandle(control)->GetWindowText(text);
    return AfxAccessKey(QString::fromUtf8(text.c_str()));
}

// The control with that access key; the search starts after the focus, so that
// repeated presses go round controls that share a key.
HWND FindAccessKeyControl(HWND hDlg, QChar key)
{
    if (key.isNull()) return nullptr;
    std::vector<HWND> controls;
    CollectControls(hDlg, hDlg, controls);
    const auto focus = std::find(controls.begin(), controls.end(), ::GetFocus());
    const std::size_t start = focus == controls.end() ? 0 : std::size_t(focus - controls.begin()) + 1;
    const QChar wanted = key.toLower();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        HWND control = controls[(start + i) % controls.size()];
        if (Reachable(control, hDlg) && ControlAccessKey(control) == wanted) return control;
    }
    return nullptr;
}

// The next tab stop after a label among its siblings, round to the first.
HWND NextTabStopAfter(HWND label)
{
    HWND parent = AfxParentHandle(label);
    if (!parent) return nullptr;
    const std::vector<HWND> siblings = AfxChildHandles(parent);
    const auto at = std::find(siblings.begin(), siblings.end(), label);
    if (at == siblings.end()) return nullptr;
    const std::size_t start = std::size_t(at - siblings.begin());
    for (std::size_t i = 1; i < siblings.size(); ++i) {
        HWND candidate = siblings[(start + i) % siblings.size()];
        if (IsTabStop(candidate) && Reachable(candidate, parent)) return candidate;
    }
    return nullptr;
}

// A label (or group box) hands the focus on; a button takes it and is pressed, as a click would.
void ActOnAccessKey(HWND control)
{
    if (DialogCode(control) & DLGC_STATIC) {
        if (HWND target = NextTabStopAfter(control)) FocusAndSelect(target);
        return;
    }
    ::SetFocus(control);
    if (AfxIsLiveHandle(control)) ::SendMessage(control, BM_CLICK, 0, 0);
}

QChar CharacterOf(WPARAM code) { return code <= 0xFFFF ? QChar(char16_t(code)) : QChar(); }

void SetDefaultId(HWND hDlg, UINT id)
{
    DialogWidget* dialog = AfxDialogWidget(hDlg);
    if (!dialog) return;
    const int old = dialog->defaultId != 0 ? int(dialog->defaultId) : TemplateDefaultId(hDlg);
    if (HWND oldButton = ChildById(hDlg, old); oldButton && IsPushButton(oldButton))
        ::SendMessage(oldButton, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    dialog->defaultId = id;
    if (HWND newButton = ChildById(hDlg, int(id)); newButton && IsPushButton(newButton))
        ::SendMessage(newButton, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

bool DefaultDialogProcessing(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_CLOSE:
        CloseAsCancel(hDlg);
        result = 0;
        return true;
    case DM_GETDEFID: {
        DialogWidget* dialog = AfxDialogWidget(hDlg);
        const int id = dialog && dialog->defaultId != 0 ? int(dialog->defaultId) : TemplateDefaultId(hDlg);
        result = id != 0 ? LRESULT(MAKELONG(WORD(id), WORD(DC_HASDEFID))) : 0;
        return true;
    }
    case DM_SETDEFID:
        SetDefaultId(hDlg, UINT(wParam));
        result = TRUE;
        return true;
    case WM_NEXTDLGCTL:
        if (LOWORD(DWORD(lParam)) != 0)
            ::SetFocus(reinterpret_cast<HWND>(wParam));
        else
            NextControl(hDlg, wParam != 0);
        result = 0;
        return true;
    case WM_INITDIALOG:
        result = TRUE;
        return true;
    case WM_KEYDOWN: {
        // Enter and Escape that no control took reach the dialog itself: the dialog
        // keyboard of a dialog that has no C++ object to pre-translate them.
        if (hDlg->style & WS_CHILD) return false;
        MSG msg{hDlg, message, wParam, lParam, 0, {}};
        if (!::IsDialogMessage(hDlg, &msg)) return false;
        result = 0;
        return true;
    }
    default:
        return false;
    }
}

bool DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    DialogWidget* dialog = AfxDialogWidget(hWnd);
    if (!dialog) return false;
    if (dialog->proc) {
        dialog->procResult = 0;
        const INT_PTR handled = dialog->proc(hWnd, message, wParam, lParam);
        if (message == WM_INITDIALOG) {
            result = handled;
            return true;
        }
        if (handled) {
            result = AfxIsLiveHandle(hWnd) ? dialog->procResult : 0;
            return true;
        }
        if (!AfxIsLiveHandle(hWnd)) return true;
    }
    return DefaultDialogProcessing(hWnd, message, wParam, lParam, result);
}

// A combo box's template height includes its dropped list; the box shows one line.
QRect ControlGeometry(const QRect& rect, QWidget* widget)
{
    QRect shown = rect;
    if (auto* combo = dynamic_cast<QComboBox*>(widget)) shown.setHeight(std::min(rect.height(), combo->sizeHint().height()));
    return shown;
}

void CreateItem(HWND hDlg, const DialogItemTemplate& item, const DialogBaseUnits& units)
{
    const CRect pixels = DialogUnitsToPixels(CRect(item.x, item.y, item.x + item.cx, item.y + item.cy), units);
    // Ids are 16-bit in templates: IDC_STATIC (-1) reads 0xFFFF.
    HWND control = AfxCreateDialogControl(hDlg, item.className.c_str(), item.text.c_str(), item.style,
                                          QRect(pixels.left, pixels.top, pixels.Width(), pixels.Height()),
                                          UINT(item.id) & 0xFFFF, item.exStyle);
    if (!control) return;
    if (auto* label = dynamic_cast<StaticWidget*>(AfxWidgetFromHandle(control)); label && item.textId)
        label->LoadBitmapResource(*item.textId);
}

} // namespace

DialogWidget::DialogWidget(DWORD style, QWidget* parent) : QWidget(parent)
{
    (void)s_dialogClass;
    if (!(style & WS_CHILD)) {
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        // A dialog is worked with the keyboard: its focus shows from the start, not only
        // once a key has moved it.
        setAttribute(Qt::WA_KeyboardFocusChange);
    }
    setAutoFillBackground(true);
}

bool DialogWidget::focusNextPrevChild(bool next)
{
    // A page leaves Tab to the window around it.
    if (!isWindow()) return QWidget::focusNextPrevChild(next);
    return MoveToNextTabStop(this, next);
}

DialogWidget* AfxDialogWidget(HWND hDlg) { return dynamic_cast<DialogWidget*>(AfxWidgetFromHandle(hDlg)); }

DialogLayout AfxLayoutDialog(const DialogTemplate& dialogTemplate, HWND hWndParent)
{
    DialogLayout layout;
    layout.font = MakeDialogFont(dialogTemplate, ScreenDpi());
    layout.units = MeasureUnits(GdiWidgetFont(layout.font->GetSafeHandle(), ScreenDpi()));
    layout.style = dialogTemplate.style & ~WS_VISIBLE;
    layout.exStyle = dialogTemplate.exStyle;
    CRect rect = DialogUnitsToPixels(CRect(dialogTemplate.x, dialogTemplate.y, dialogTemplate.x + dialogTemplate.cx,
                                           dialogTemplate.y + dialogTemplate.cy),
                                     layout.units);
    // A popup's position counts from its owner's client area unless DS_ABSALIGN.
    if (!(layout.style & WS_CHILD) && !(layout.style & DS_ABSALIGN) && hWndParent) {
        POINT origin{0, 0};
        ::ClientToScreen(hWndParent, &origin);
        rect.OffsetRect(origin.x, origin.y);
    }
    layout.rect = rect;
    return layout;
}

BOOL AfxCreateDialogWindow(CWnd& dialog, const DialogTemplate& dialogTemplate, HWND hWndParent, bool asChild)
{
    if (!AfxEnsureGuiApplication()) return FALSE;
    DialogLayout layout = AfxLayoutDialog(dialogTemplate, hWndParent);
    if (asChild) {
        layout.style = (layout.style & ~(WS_POPUP | WS_CAPTION | WS_DISABLED | WS_THICKFRAME | WS_SYSMENU)) | WS_CHILD;
        layout.rect.OffsetRect(-layout.rect.left, -layout.rect.top);
    } else if (!(layout.style & WS_CHILD)) {
        layout.style |= WS_POPUP;
    }
    if (!dialog.CreateEx(layout.exStyle, kDialogClassName, dialogTemplate.caption.c_str(), layout.style, layout.rect,
                         CWnd::FromHandle(hWndParent), 0))
        return FALSE;
    HWND hDlg = dialog.GetSafeHwnd();
    DialogWidget* widget = AfxDialogWidget(hDlg);
    if (!widget) return FALSE;
    widget->setWindowTitle(QString::fromStdString(dialogTemplate.caption));
    widget->units = layout.units;
    widget->setFont(GdiWidgetFont(layout.font->GetSafeHandle(), ScreenDpi()));
    hDlg->font = layout.font->GetSafeHandle();
    widget->font = std::move(layout.font);
    for (const DialogItemTemplate& item : dialogTemplate.items) CreateItem(hDlg, item, widget->units);
    widget->templatePosition = widget->pos();
    if (!asChild && (dialogTemplate.style & DS_CENTER)) dialog.CenterWindow();
    return TRUE;
}

void AfxPlaceDialog(CWnd& dialog)
{
    DialogWidget* widget = AfxDialogWidget(dialog.GetSafeHwnd());
    if (!widget || !widget->isWindow()) return;
    if (widget->pos() == widget->templatePosition) {
        CWnd* owner = dialog.GetOwner();
        CWnd* mainWnd = AfxGetMainWnd();
        if (!owner && mainWnd && mainWnd != &dialog && mainWnd->GetSafeHwnd() && mainWnd->IsWindowVisible())
            owner = mainWnd;
        dialog.CenterWindow(owner);
    }
    AfxKeepOnScreen(dialog);
}

HWND AfxCreateDialogControl(HWND hDlg, LPCTSTR className, LPCTSTR text, DWORD style, const QRect& rect, UINT id,
                            DWORD exStyle)
{
    QWidget* dialogWidget = AfxWidgetFromHandle(hDlg);
    if (!dialogWidget) return nullptr;
    CREATESTRUCT cs;
    cs.lpszName = text;
    cs.lpszClass = className;
    cs.style = LONG(style & ~WS_VISIBLE);
    cs.dwExStyle = exStyle;
    cs.hwndParent = hDlg;
    cs.hMenu = reinterpret_cast<HMENU>(std::uintptr_t(id));
    cs.x = rect.x();
    cs.y = rect.y();
    cs.cx = rect.width();
    cs.cy = rect.height();
    const WindowClassInfo* windowClass = AfxFindWindowClass(className);
    QWidget* widget = windowClass && windowClass->createWidget ? windowClass->createWidget(cs, dialogWidget)
                                                               : AfxNewPlainWindowWidget(dialogWidget);
    if (!widget) return nullptr;
    widget->setGeometry(ControlGeometry(rect, widget));
    widget->setEnabled(!(style & WS_DISABLED));
    HWND control = AfxCreateWindowHandle(widget, windowClass ? windowClass->name.c_str() : nullptr, style, exStyle, id);
    if (!control) return nullptr;
    ::SendMessage(control, WM_SETFONT, WPARAM(hDlg->font), FALSE);
    if (auto* list = dynamic_cast<ListBoxWidget*>(widget)) list->MeasureFixedRows(control);
    widget->setVisible((style & WS_VISIBLE) != 0);
    return control;
}

void AfxSetDialogFont(HWND hDlg, const DialogTemplate& fontSource)
{
    DialogWidget* widget = AfxDialogWidget(hDlg);
    if (!widget) return;
    DialogLayout layout = AfxLayoutDialog(fontSource, nullptr);
    widget->units = layout.units;
    widget->setFont(GdiWidgetFont(layout.font->GetSafeHandle(), ScreenDpi()));
    hDlg->font = layout.font->GetSafeHandle();
    widget->font = std::move(layout.font);
}

HWND AfxFirstTabStop(HWND hDlg)
{
    for (HWND child : AfxChildHandles(hDlg)) {
        if (IsTabStop(child)) return child;
    }
    return nullptr;
}

BOOL AfxFocusFirstTabStop(HWND hDlg)
{
    HWND first = AfxFirstTabStop(hDlg);
    if (!first) return FALSE;
    FocusAndSelect(first);
    return TRUE;
}

void AfxInitDialog(HWND hDlg, LPARAM initParam)
{
    HWND first = AfxFirstTabStop(hDlg);
    const LRESULT setFocus = ::SendMessage(hDlg, WM_INITDIALOG, WPARAM(first), initParam);
    if (setFocus && AfxIsLiveHandle(hDlg)) AfxFocusFirstTabStop(hDlg);
}

namespace {

// The dialog's real modal loop, also under a script: the script runs inside it as a
// posted call and the dialog is cancelled when the script left it open. The loop ends
// with EndDialog, or when the dialog goes with its owner.
void RunDialogLoop(HWND hDlg, CWnd& dialog, UINT templateId)
{
    DialogWidget* widget = AfxDialogWidget(hDlg);
    if (!widget || widget->ended) return;
    const QPointer<DialogWidget> guard(widget);
    ModalLoop loop(*widget);
    widget->setWindowModality(Qt::ApplicationModal);
    widget->show();
    widget->raise();
    widget->activateWindow();
    // Active at once (offscreen in tests), so that focus changes notify the script.
    if (ScriptedUi::Active()) QApplication::setActiveWindow(widget);
    AfxPaintWindowNow(widget);
    if (!guard || guard->ended) return;
    guard->loop = &loop.Loop();
    if (ScriptedUi::Active()) {
        loop.Post([hDlg, &dialog, templateId] {
            ScriptedUi::RunModal(dialog, templateId);
            if (DialogWidget* open = AfxDialogWidget(hDlg); open && !open->ended) AfxEndDialog(hDlg, IDCANCEL);
        });
    }
    loop.Run();
    if (guard) guard->loop = nullptr;
}

} // namespace

INT_PTR AfxRunModalDialog(HWND hDlg, CWnd& dialog, UINT templateId)
{
    if (!AfxDialogWidget(hDlg)) return -1;
    const ModalOwner owner(nullptr);
    if (!AfxDialogWidget(hDlg)->ended) {
        AfxCancelCaptureForModal();
        // What the handlers posted while the dialog opened runs first, as in the real loop.
        QCoreApplication::sendPostedEvents();
        AfxPlaceDialog(dialog);
        RunDialogLoop(hDlg, dialog, templateId);
    }
    const DialogWidget* widget = AfxDialogWidget(hDlg);
    return widget ? widget->result : -1;
}

void AfxEndDialog(HWND hDlg, INT_PTR result)
{
    DialogWidget* widget = AfxDialogWidget(hDlg);
    if (!widget) return;
    widget->ended = true;
    widget->result = result;
    widget->hide();
    if (widget->loop) widget->loop->quit();
}

DialogEnterButton AfxDialogEnterButton(HWND hDlg)
{
    HWND focus = ::GetFocus();
    if (focus && focus != hDlg && CWnd::FromHandle(hDlg)->IsChild(CWnd::FromHandle(focus)) && IsPushButton(focus))
        return {.owner = AfxParentHandle(focus), .id = int(focus->id), .button = focus};
    const int defaultId = DefaultButtonId(hDlg);
    const int id = defaultId != 0 ? defaultId : IDOK;
    return {.owner = hDlg, .id = id, .button = ChildById(hDlg, id)};
}

std::vector<HWND> AfxDialogGroup(HWND control)
{
    HWND parent = control ? AfxParentHandle(control) : nullptr;
    if (!parent) return {control};
    const std::vector<HWND> siblings = AfxChildHandles(parent);
    const auto at = std::find(siblings.begin(), siblings.end(), control);
    if (at == siblings.end()) return {control};
    const auto startsGroup = [](HWND h) { return (h->style & WS_GROUP) != 0; };
    auto first = at;
    while (first != siblings.begin() && !startsGroup(*first)) --first;
    const auto last = std::find_if(at + 1, siblings.end(), startsGroup);
    return {first, last};
}

BOOL AfxDialogArrowKey(HWND hDlg, const MSG& msg)
{
    const bool forward = msg.wParam == WPARAM(VK_DOWN) || msg.wParam == WPARAM(VK_RIGHT);
    if (!forward && msg.wParam != WPARAM(VK_UP) && msg.wParam != WPARAM(VK_LEFT)) return FALSE;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return FALSE;
    HWND control = msg.hwnd;
    if (!control || control == hDlg || AfxDialogWidget(control)) return FALSE;
    // Other controls (and windows of the program's own) take the arrows themselves.
    const LRESULT code = DialogCode(control, &msg);
    if (!(code & DLGC_BUTTON) || (code & DLGC_WANTARROWS)) return FALSE;
    MoveInGroup(control, forward);
    return TRUE;
}

void AfxFocusAwayFrom(HWND closing)
{
    // A page that a sheet hides is followed by the focus the sheet gives the next page.
    QWidget* widget = AfxDialogWidget(closing) ? nullptr : AfxWidgetFromHandle(closing);
    if (!widget || widget->isWindow()) return;
    QWidget* window = widget->window();
    QWidget* focus = window->focusWidget();
    if (!focus || !AfxDialogWidget(AfxHandleFromWidget(window)) || (focus != widget && !widget->isAncestorOf(focus))) return;
    const auto outside = [widget](QWidget* w) { return w != widget && !widget->isAncestorOf(w); };
    // A control: the sheet's own tab strip would keep the focus on page turns.
    QWidget* target = NextInTabOrder(window, FocusedControlWidget(window), true, [&](QWidget* w) {
        HWND control = AfxHandleFromWidget(w);
        return control && outside(w) && IsTabTarget(w, window) && !IsPushButton(control);
    });
    if (target) {
        FocusTabTarget(target, true);
        return;
    }
    HWND top = AfxHandleFromWidget(window);
    const int defaultId = DefaultButtonId(top);
    HWND button = defaultId != 0 ? ChildById(top, defaultId) : nullptr;
    QWidget* buttonWidget = AfxWidgetFromHandle(button);
    if (buttonWidget && outside(buttonWidget) && buttonWidget->isVisibleTo(window) && buttonWidget->isEnabled())
        ::SetFocus(button);
}

BOOL AfxDialogAccessKey(HWND hDlg, const MSG& msg)
{
    const bool alt = msg.message == WM_SYSCHAR;
    if (!alt && msg.message != WM_CHAR) return FALSE;
    const QChar key = CharacterOf(msg.wParam);
    if (!alt) {
        // Typed letters belong to a control that takes characters; blanks and control
        // characters (Space presses, Tab and Enter move) are never access keys.
        if (key.isNull() || !key.isPrint() || key.isSpace()) return FALSE;
        if (msg.hwnd && msg.hwnd != hDlg && (DialogCode(msg.hwnd, &msg) & DLGC_WANTCHARS)) return FALSE;
    }
    HWND control = FindAccessKeyControl(hDlg, key);
    if (!control) {
        // Alt never types: a key that names no control only beeps.
        if (alt) MessageBeep(0);
        return alt ? TRUE : FALSE;
    }
    ActOnAccessKey(control);
    return TRUE;
}

bool AfxDialogTakesAccessKey(HWND hWnd, Qt::KeyboardModifiers modifiers, const QString& text)
{
    if ((modifiers & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != Qt::AltModifier || text.size() != 1)
        return false;
    for (HWND h = hWnd; h; h = AfxParentHandle(h)) {
        if (AfxDialogWidget(h) && FindAccessKeyControl(h, text[0])) return true;
    }
    return false;
}

BOOL AfxPreTranslateProcedureDialog(MSG& msg)
{
    HWND top = msg.hwnd ? AfxTopLevelHandle(msg.hwnd) : nullptr;
    const DialogWidget* dialog = top ? AfxDialogWidget(top) : nullptr;
    if (!dialog || !dialog->proc || CWnd::FromHandlePermanent(top)) return FALSE;
    return ::IsDialogMessage(top, &msg);
}

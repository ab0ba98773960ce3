/*
 * Implements the "BUTTON" window class on a QPushButton. Registration at static initialisation
 * ties the class name to a widget factory and to a window procedure that hands messages to the
 * widget. ButtonWidget keeps its own copy of the style word and a check state, answers the button
 * messages from them, and notifies the parent of clicks, focus changes and double clicks. Painting
 * takes one of four paths chosen by the style's kind: owner-drawn through WM_DRAWITEM sent to the
 * parent with an image device, the group box frame and title, check or radio through the Qt style,
 * or the stock push button with a focus rectangle added.
 */
#include "framework/ui/ButtonControl.h"

#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiQt.h"
#include "framework/ui/ControlDefs.h"
#include "framework/ui/ControlSupport.h"
#include "framework/ui/DialogWindow.h"
#include "framework/ui/WindowHandle.h"

#include <QFontMetrics>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>


namespace {

// When the handle has no widget, or its widget is not a ButtonWidget, the message is reported as
// not handled.
bool ButtonProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    auto* button = dynamic_cast<ButtonWidget*>(AfxWidgetFromHandle(hWnd));
    return button != nullptr && button->HandleMessage(hWnd, message, wParam, lParam, result);
}

// CS_DBLCLKS lets double clicks arrive as such, which mouseDoubleClickEvent turns into
// BN_DOUBLECLICKED.
const WindowClassInfo* RegisterButtonClass()
{
    WindowClassInfo info;
    info.name = "BUTTON";
    info.style = CS_DBLCLKS;
    info.createWidget = &AfxCreateButtonWidget;
    info.windowProc = &ButtonProc;
    return AfxRegisterWindowClass(std::move(info));
}

// Initialised when this file's statics are, so the class is registered before any window of it is
// created by name.
const WindowClassInfo* const s_buttonClass = RegisterButtonClass();

// Dialog colour left and right of a group box's title, where the frame line breaks.
constexpr int kGroupTitlePadding = 2;

} // namespace

QWidget* AfxCreateButtonWidget(const CREATESTRUCT& cs, QWidget* parent)
{
    (void)s_buttonClass;
    // A null window name gives an empty text; a given one is read as UTF-8.
    return new ButtonWidget(DWORD(cs.style), cs.lpszName ? QString::fromUtf8(cs.lpszName) : QString(), parent);
}

ButtonWidget::ButtonWidget(DWORD style, const QString& text, QWidget* parent) : QPushButton(parent), m_style(style)
{
    SetButtonText(text);
    // Only a BS_DEFPUSHBUTTON is default, and focus never makes another push button default.
    setAutoDefault(false);
    setDefault(Kind() == BS_DEFPUSHBUTTON);
    // A group box never takes the focus; other kinds take it from the keyboard only with
    // WS_TABSTOP, and otherwise only by a click.
    setFocusPolicy(Kind() == BS_GROUPBOX ? Qt::NoFocus : (style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // Mouse events pass through a group box to the controls under it.
    if (Kind() == BS_GROUPBOX) setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QAbstractButton::clicked, this, [this] { OnClicked(); });
}

// The access key is the dialog keyboard's (IsDialogMessage): Qt's own shortcut for it
// would click before the dialog sees the key, and only with Alt.
void ButtonWidget::SetButtonText(const QString& text)
{
    setText(text);
    setShortcut(QKeySequence());
}

bool ButtonWidget::IsCheckKind() const
{
    const DWORD kind = Kind();
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

bool ButtonWidget::IsRadioKind() const { return Kind() == BS_RADIOBUTTON || Kind() == BS_AUTORADIOBUTTON; }

bool ButtonWidget::IsAutomatic() const
{
    const DWORD kind = Kind();
    return kind == BS_AUTOCHECKBOX || kind == BS_AUTO3STATE || kind == BS_AUTORADIOBUTTON;
}

void ButtonWidget::SetCheckState(UINT state)
{
    const bool threeState = Kind() == BS_3STATE || Kind() == BS_AUTO3STATE;
    // An indeterminate state on a two-state kind becomes checked, and any value above
    // indeterminate becomes checked, so m_check stays 0, 1 or 2; BM_SETCHECK with 5 stores
    // BST_CHECKED.
    if (state == BST_INDETERMINATE && !threeState) state = BST_CHECKED;
    m_check = state > BST_INDETERMINATE ? BST_CHECKED : state;
    update();
}

// Automatic buttons change their state first; the parent hears of the click after.
void ButtonWidget::OnClicked()
{
    HWND hWnd = AfxHandleFromWidget(this);
    if (IsAutomatic()) {
        switch (Kind()) {
        case BS_AUTOCHECKBOX: SetCheckState(m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
        // Cycles unchecked, checked, indeterminate, then unchecked again: 2 + 1 = 3, and 3 % 3 =
        // 0.
        case BS_AUTO3STATE: SetCheckState((m_check + 1) % 3); break;
        case BS_AUTORADIOBUTTON:
            // Other automatic radios of the group are cleared before this one is checked; radios
            // of the non-automatic kind keep their state.
            UncheckGroupRadios();
            SetCheckState(BST_CHECKED);
            break;
        default: break;
        }
    }
    // The handle was read before the state change, and the parent hears nothing when the widget
    // has no handle.
    if (hWnd) AfxNotifyParent(hWnd, BN_CLICKED);
}

void ButtonWidget::UncheckGroupRadios()
{
    HWND self = AfxHandleFromWidget(this);
    if (!self) return;
    for (HWND sibling : AfxDialogGroup(self)) {
        auto* other = sibling == self ? nullptr : dynamic_cast<ButtonWidget*>(AfxWidgetFromHandle(sibling));
        if (other && other->Kind() == BS_AUTORADIOBUTTON) other->SetCheckState(BST_UNCHECKED);
    }
}

// True means the message is consumed and result is set; false lets the message go on to other
// handling.
bool ButtonWidget::HandleMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_SETTEXT:
        SetButtonText(AfxTextFromParam(lParam));
        update();
        result = TRUE;
        return true;
    case WM_GETTEXT:
        result = AfxCopyTextToBuffer(text(), lParam, wParam);
        return true;
    case WM_GETTEXTLENGTH:
        result = AfxTextLength(text());
        return true;
    // The dialog keyboard reads these codes: CDialogBar presses a focused button on Enter only
    // when one of the push-button bits is set, so owner-drawn and user buttons count as push
    // buttons here.
    case WM_GETDLGCODE:
        if (Kind() == BS_GROUPBOX)
            result = DLGC_STATIC;
        else if (IsRadioKind())
            result = DLGC_BUTTON | DLGC_RADIOBUTTON;
        else if (Kind() == BS_DEFPUSHBUTTON)
            result = DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        else if (Kind() == BS_PUSHBUTTON || Kind() == BS_OWNERDRAW || Kind() == BS_USERBUTTON)
            result = DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        else
            result = DLGC_BUTTON;
        return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (m_style & BS_NOTIFY) AfxNotifyParent(hWnd, message == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
        update();
        // Returns false so the focus change is still handled elsewhere; the repaint shows or
        // removes the focus rectangle.
        return false;
    case BM_GETCHECK:
        // Push buttons and group boxes always report unchecked.
        result = (IsCheckKind() || IsRadioKind()) ? LRESULT(m_check) : 0;
        return true;
    case BM_SETCHECK:
        if (IsCheckKind() || IsRadioKind()) SetCheckState(UINT(wParam));
        result = 0;
        return true;
    case BM_GETSTATE:
        // The check value fills the low bits, and BST_PUSHED and BST_FOCUS are added while pressed
        // or focused.
        result = LRESULT(m_check | (isDown() ? BST_PUSHED : 0) | (hasFocus() ? BST_FOCUS : 0));
        return true;
    case BM_SETSTATE:
        setDown(wParam != 0);
        update();
        result = 0;
        return true;
    case BM_SETSTYLE: {
        // Only the type bits of wParam are taken and every other style bit is kept; the widget's
        // copy and the handle's style are both changed so they stay equal, and the low word of
        // lParam asks for a repaint.
        const DWORD kind = DWORD(wParam) & BS_TYPEMASK;
        m_style = (m_style & ~BS_TYPEMASK) | kind;
        hWnd->style = (hWnd->style & ~BS_TYPEMASK) | kind;
        setDefault(kind == BS_DEFPUSHBUTTON);
        if (LOWORD(DWORD(lParam))) update();
        result = 0;
        return true;
    }
    case BM_CLICK:
        click(); // nothing happens while the button is disabled
        result = 0;
        return true;
    case BM_SETIMAGE: {
        HGDIOBJ previous = m_image;
        m_image = reinterpret_cast<HGDIOBJ>(lParam);
        // A handle that gives no image clears the icon; the icon size follows the image size, and
        // the previous handle is returned.
        const QImage image = GdiBitmapImage(m_image);
        setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
        setIconSize(image.size());
        result = reinterpret_cast<LRESULT>(previous);
        return true;
    }
    case BM_GETIMAGE:
        result = reinterpret_cast<LRESULT>(m_image);
        return true;
    default:
        return false;
    }
}

bool ButtonWidget::hitButton(const QPoint& pos) const
{
    // A group box never counts as hit, so it is never pressed.
    return Kind() != BS_GROUPBOX && rect().contains(pos);
}

void ButtonWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPushButton::mouseDoubleClickEvent(event);
    // The base handler runs first; BN_DOUBLECLICKED goes out only for the left button on radios,
    // owner-drawn buttons, or buttons with BS_NOTIFY.
    if (event->button() == Qt::LeftButton && (IsRadioKind() || Kind() == BS_OWNERDRAW || (m_style & BS_NOTIFY)))
        AfxNotifyParent(AfxHandleFromWidget(this), BN_DOUBLECLICKED);
}

void ButtonWidget::paintEvent(QPaintEvent* event)
{
    if (Kind() == BS_OWNERDRAW)
        PaintOwnerDrawn();
    else if (Kind() == BS_GROUPBOX)
        PaintGroupBox();
    else if (IsCheckKind() || IsRadioKind())
        PaintCheckOrRadio();
    else
        PaintPushButton(event);
}

// The style marks the default button and the focused one alike; the dotted rectangle
// tells which one Space and Enter press.
void ButtonWidget::PaintPushButton(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!hasFocus()) return;
    // The dotted rectangle sits 3 pixels in from every edge: a 75 by 23 button gets it at (3, 3),
    // 69 by 17.
    constexpr int kFocusInset = 3;
    QPainter painter(this);
    AfxDrawFocusRect(painter, rect().adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset),
                     palette().color(QPalette::ButtonText));
}

void ButtonWidget::PaintCheckOrRadio()
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    option.state |= m_check == BST_CHECKED ? QStyle::State_On
                    : m_check == BST_INDETERMINATE ? QStyle::State_NoChange
                                                   : QStyle::State_Off;
    if (isDown()) option.state |= QStyle::State_Sunken;
    painter.drawControl(IsRadioKind() ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, option);
    if (!hasFocus()) return;
    // The focus rectangle follows the style's own label area, kept inside the widget.
    const QRect label = style()->subElementRect(IsRadioKind() ? QStyle::SE_RadioButtonFocusRect : QStyle::SE_CheckBoxFocusRect,
                                                &option, this);
    AfxDrawFocusRect(painter, label.intersected(rect()), palette().color(QPalette::WindowText));
}

QRect AfxGroupBoxTitleRect(const QFont& font, const QString& title)
{
    const QFontMetrics metrics(font);
    const int inset = metrics.averageCharWidth();
    // The title starts one average character width in and is as wide as the text plus the padding
    // on both sides, or 0 wide for an empty title: an average width of 6 and a text advance of 40
    // give QRect(6, 0, 44, line height).
    const int width = title.isEmpty() ? 0 : metrics.horizontalAdvance(title) + 2 * kGroupTitlePadding;
    return QRect(inset, 0, width, AfxTextLineHeight(font));
}

// Drawn as templates in dialog units expect: an etched frame whose top runs half a text
// line below the box's top, the title on the dialog's colour across it, so the first row
// of controls one text line down sits clear inside.
void ButtonWidget::PaintGroupBox()
{
    QPainter painter(this);
    // Measured without the mnemonic marker, so a '&' does not widen the gap in the frame.
    const QRect titleRect = AfxGroupBoxTitleRect(font(), AfxTextWithoutMnemonic(text()));
    // With a 16-pixel line in a 200 by 100 box the frame is at (0, 8), 198 by 90; the 2 pixels
    // taken off leave room for the light copy drawn one pixel down and right.
    const QRect frame(0, titleRect.height() / 2, width() - 2, height() - titleRect.height() / 2 - 2);
    const QPalette& colors = palette();
    painter.setPen(colors.color(QPalette::Mid));
    painter.drawRect(frame);
    painter.setPen(colors.color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1));
    // An empty title leaves the frame unbroken.
    if (titleRect.width() == 0) return;
    painter.fillRect(titleRect, colors.color(QPalette::Window));
    painter.setFont(font());
    painter.setPen(colors.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // The text is drawn with the mnemonic shown, from just past the left padding of the cleared
    // area.
    painter.drawText(titleRect.adjusted(kGroupTitlePadding, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic, text());
}

void ButtonWidget::PaintOwnerDrawn()
{
    // The owner draws into an image filled first with the button colour; without a parent or a
    // device that fill is all that shows.
    QImage image(size(), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Button));
    HWND hWnd = AfxHandleFromWidget(this);
    HWND parent = hWnd ? AfxParentHandle(hWnd) : nullptr;
    if (parent) {
        if (HDC hdc = GdiCreateImageDevice(&image)) {
            // The window's font goes into the device so the owner draws text in the control's
            // font.
            if (hWnd->font)
                if (CDC* dc = CDC::FromHandle(hdc)) dc->SelectObject(HGDIOBJ(hWnd->font));
            DRAWITEMSTRUCT draw;
            draw.CtlType = ODT_BUTTON;
            draw.CtlID = hWnd->id;
            draw.itemAction = ODA_DRAWENTIRE;
            draw.itemState = (isDown() ? ODS_SELECTED : 0) | (hasFocus() ? ODS_FOCUS : 0) | (isEnabled() ? 0 : ODS_DISABLED);
            draw.hwndItem = hWnd;
            draw.hDC = hdc;
            draw.rcItem = RECT{0, 0, width(), height()};
            ::SendMessage(parent, WM_DRAWITEM, WPARAM(hWnd->id), LPARAM(&draw));
            GdiDeleteDevice(hdc);
        }
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

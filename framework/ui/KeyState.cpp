// Virtual-key codes of Qt keys and the key state the program polls.
#include "framework/core/NeverDestroyed.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/CWnd.h"
#include "framework/ui/DisplayKeyboard.h"
#include "framework/ui/WindowHandle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include <map>
#include <optional>
#include <set>

namespace {

// The bits GetKeyState reports.
constexpr int kKeyDown = 0x8000;
constexpr int kKeyToggled = 0x0001;

struct KeyTable {
    int qtKey;
    int virtualKey;
};

constexpr KeyTable kSpecialKeys[] = {
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},        {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},       {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},  {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},       {Qt::Key_Left, VK_LEFT},      {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},      {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},   {Qt::Key_Help, VK_HELP},      {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Plus, VK_OEM_PLUS}, {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Comma, VK_OEM_COMMA}, {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Slash, VK_DIVIDE},
};

int KeypadVirtualKey(int qtKey)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return VK_NUMPAD0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Slash: return VK_DIVIDE;
    case Qt::Key_Period:
    case Qt::Key_Comma: return VK_DECIMAL;
    default: return 0;
    }
}

Qt::KeyboardModifier ModifierOfKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift: return Qt::ShiftModifier;
    case Qt::Key_Control: return Qt::ControlModifier;
    case Qt::Key_Alt: return Qt::AltModifier;
    default: return Qt::NoModifier;
    }
}

Qt::KeyboardModifier ModifierOfVirtualKey(int virtualKey)
{
    switch (virtualKey) {
    case VK_SHIFT: return Qt::ShiftModifier;
    case VK_CONTROL: return Qt::ControlModifier;
    case VK_MENU: return Qt::AltModifier;
    default: return Qt::NoModifier;
    }
}

std::optional<KeyLock> LockOfVirtualKey(int virtualKey)
{
    switch (virtualKey) {
    case VK_CAPITAL: return KeyLock::Caps;
    case VK_NUMLOCK: return KeyLock::Num;
    case VK_SCROLL: return KeyLock::Scroll;
    default: return std::nullopt;
    }
}

// The modifiers held once the event has happened. A modifier key's own event may tell
// the state before it (X does), so its own modifier follows the press or release.
Qt::KeyboardModifiers HeldAfter(const QKeyEvent& event)
{
    Qt::KeyboardModifiers held = event.modifiers() & kHeldModifiers;
    if (const Qt::KeyboardModifier own = ModifierOfKey(event.key()); own != Qt::NoModifier)
        held.setFlag(own, event.type() != QEvent::KeyRelease);
    return held;
}

// What the program knows of the keyboard. Shift, Ctrl and Alt are what the latest input
// event says (every key and mouse event carries them), never a record of presses: a
// release that went elsewhere (a window manager's grab during Alt+Tab, another program's
// window) would leave them held for ever. Other keys are noted at their press, with the
// display's code for them, and forgotten at their release or as soon as the keyboard
// leaves the window, since their release may then go elsewhere.
struct KeyboardState {
    Qt::KeyboardModifiers modifiers;
    std::map<int, quint32> down; // virtual key -> native scan code of its press
    std::set<int> toggled;
    std::map<int, bool> scripted;
};

KeyboardState& Keyboard()
{
    static NeverDestroyed<KeyboardState> state;
    return state.Get();
}

bool IsMouseInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

// Whether the keyboard has left a window of the program (to another one, or to none).
bool KeyboardLeaves(const QObject* watched, QEvent::Type type)
{
    return type == QEvent::WindowDeactivate || type == QEvent::ApplicationDeactivate ||
           (type == QEvent::FocusOut && watched->isWindowType());
}

class KeyStateTracker final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride)
            NoteKey(*static_cast<QKeyEvent*>(event));
        else if (IsMouseInput(type))
            Keyboard().modifiers = static_cast<QInputEvent*>(event)->modifiers() & kHeldModifiers;
        else if (KeyboardLeaves(watched, type))
            Keyboard().down.clear();
        else if (type == QEvent::WindowActivate)
            TakeTheKeyboardBack();
        return QObject::eventFilter(watched, event);
    }

private:
    static void NoteKey(const QKeyEvent& event)
    {
        KeyboardState& keyboard = Keyboard();
        keyboard.modifiers = HeldAfter(event);
        const int virtualKey = AfxVirtualKeyFromQt(event.key(), event.modifiers());
        if (virtualKey == 0 || ModifierOfVirtualKey(virtualKey) != Qt::NoModifier)
            return;
        if (event.type() == QEvent::KeyRelease) {
            keyboard.down.erase(virtualKey);
            return;
        }
        // A key event reaches the filter once per widget it propagates through.
        if (event.type() == QEvent::KeyPress && !event.isAutoRepeat() &&
            keyboard.down.emplace(virtualKey, event.nativeScanCode()).second) {
            if (!keyboard.toggled.insert(virtualKey).second)
                keyboard.toggled.erase(virtualKey);
        }
    }

    // The keyboard comes back: what was released meanwhile went elsewhere, and a lock
    // toggled meanwhile was toggled elsewhere. The idle update asks the display for the
    // locks' indicators at once, not at the next key or click.
    static void TakeTheKeyboardBack()
    {
        if (const std::optional<Qt::KeyboardModifiers> held = AfxDisplayModifiers())
            Keyboard().modifiers = *held;
        AfxRequestIdleProcessing();
    }
};

enum class When { AtTheEvent, Now };

bool MouseButtonDown(int virtualKey)
{
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    switch (virtualKey) {
    case VK_LBUTTON: return (buttons & Qt::LeftButton) != 0;
    case VK_RBUTTON: return (buttons & Qt::RightButton) != 0;
    case VK_MBUTTON: return (buttons & Qt::MiddleButton) != 0;
    default: return false;
    }
}

// At the event: as the input being handled says. Now: as the display says where it can
// tell, which also forgets a press whose release the program never got.
bool IsDown(int virtualKey, When when)
{
    KeyboardState& keyboard = Keyboard();
    if (auto it = keyboard.scripted.find(virtualKey); it != keyboard.scripted.end())
        return it->second;
    if (const Qt::KeyboardModifier modifier = ModifierOfVirtualKey(virtualKey); modifier != Qt::NoModifier) {
        const std::optional<Qt::KeyboardModifiers> display =
            when == When::Now ? AfxDisplayModifiers() : std::nullopt;
        return (display.value_or(keyboard.modifiers) & modifier) != 0;
    }
    if (virtualKey == VK_LBUTTON || virtualKey == VK_RBUTTON || virtualKey == VK_MBUTTON)
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr && MouseButtonDown(virtualKey);
    const auto pressed = keyboard.down.find(virtualKey);
    if (pressed == keyboard.down.end())
        return false;
    if (when == When::Now && AfxDisplayKeyDown(pressed->second) == false) {
        keyboard.down.erase(pressed);
        return false;
    }
    return true;
}

bool IsToggled(int virtualKey)
{
    if (const std::optional<KeyLock> lock = LockOfVirtualKey(virtualKey)) {
        if (const std::optional<bool> on = AfxDisplayLockOn(*lock))
            return *on;
    }
    return Keyboard().toggled.count(virtualKey) != 0;
}

} // namespace

int AfxVirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::KeypadModifier) {
        if (const int keypad = KeypadVirtualKey(qtKey))
            return keypad;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    for (const KeyTable& entry : kSpecialKeys) {
        if (entry.qtKey == qtKey)
            return entry.virtualKey;
    }
    return 0;
}

void AfxInstallKeyStateTracker()
{
    static QPointer<QObject> tracker;
    if (tracker || QCoreApplication::instance() == nullptr)
        return;
    tracker = new KeyStateTracker(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(tracker);
}

void AfxSetScriptedKeyState(int virtualKey, int state)
{
    if (state < 0)
        Keyboard().scripted.erase(virtualKey);
    else
        Keyboard().scripted[virtualKey] = state != 0;
}

void AfxClearScriptedKeyStates()
{
    Keyboard().scripted.clear();
}

SHORT GetKeyState(int nVirtKey)
{
    return SHORT((IsDown(nVirtKey, When::AtTheEvent) ? kKeyDown : 0) | (IsToggled(nVirtKey) ? kKeyToggled : 0));
}

SHORT GetAsyncKeyState(int nVirtKey)
{
    return SHORT(IsDown(nVirtKey, When::Now) ? kKeyDown : 0);
}

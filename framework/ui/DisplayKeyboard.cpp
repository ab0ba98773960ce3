#include "framework/ui/DisplayKeyboard.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>

// After Qt's headers: the X headers define names (None, Bool, KeyPress) that Qt uses.
#ifdef TALISO_HAVE_XCB
#include <xcb/xcb.h>
#endif
#ifdef TALISO_HAVE_X11
#include <X11/XKBlib.h>
#endif

namespace {

#ifdef TALISO_HAVE_XCB
QNativeInterface::QX11Application* X11()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return application != nullptr ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

xcb_connection_t* XcbConnection()
{
    QNativeInterface::QX11Application* x11 = X11();
    return x11 != nullptr ? x11->connection() : nullptr;
}
#endif

#ifdef TALISO_HAVE_X11
// The names the keyboard extension gives the lock indicators.
const char* IndicatorName(KeyLock lock)
{
    switch (lock) {
    case KeyLock::Caps: return "Caps Lock";
    case KeyLock::Num: return "Num Lock";
    case KeyLock::Scroll: return "Scroll Lock";
    }
    return "";
}
#endif

} // namespace

std::optional<Qt::KeyboardModifiers> AfxDisplayModifiers()
{
#ifdef TALISO_HAVE_XCB
    // Qt asks the X server for the pointer's modifier state.
    if (XcbConnection() != nullptr)
        return QGuiApplication::queryKeyboardModifiers() & kHeldModifiers;
#endif
    return std::nullopt;
}

std::optional<bool> AfxDisplayKeyDown(quint32 nativeScanCode)
{
#ifdef TALISO_HAVE_XCB
    // X key codes run from 8 to 255; the server's key map holds one bit for each.
    constexpr quint32 kFirstKeyCode = 8;
    constexpr quint32 kLastKeyCode = 255;
    xcb_connection_t* connection = XcbConnection();
    if (connection == nullptr || nativeScanCode < kFirstKeyCode || nativeScanCode > kLastKeyCode)
        return std::nullopt;
    const std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> keymap(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr), &std::free);
    if (!keymap)
        return std::nullopt;
    return (keymap->keys[nativeScanCode / 8] & (1u << (nativeScanCode % 8))) != 0;
#else
    Q_UNUSED(nativeScanCode);
    return std::nullopt;
#endif
}

std::optional<bool> AfxDisplayLockOn(KeyLock lock)
{
#if defined(TALISO_HAVE_XCB) && defined(TALISO_HAVE_X11)
    QNativeInterface::QX11Application* x11 = X11();
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr)
        return std::nullopt;
    // The status bar asks at every idle turn: the names' atoms are asked of the server once
    // (one that the keyboard map does not name has none yet: nothing to tell, ask again).
    static Display* asked = nullptr;
    static Atom names[3] = {};
    if (asked != display) {
        asked = display;
        std::fill(std::begin(names), std::end(names), Atom(None));
    }
    Atom& name = names[int(lock)];
    if (name == None)
        name = XInternAtom(display, IndicatorName(lock), True);
    Bool on = False;
    if (name == None || !XkbGetNamedIndicator(display, name, nullptr, &on, nullptr, nullptr))
        return std::nullopt;
    return on != False;
#else
    Q_UNUSED(lock);
    return std::nullopt;
#endif
}

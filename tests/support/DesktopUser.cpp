#include "support/DesktopUser.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <thread>

DesktopUser::DesktopUser() : m_display(XOpenDisplay(nullptr))
{
    if (m_display == nullptr)
        return;
    // Windows come and go while they are asked about: a gone one answers nothing.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int event = 0, error = 0, major = 0, minor = 0;
    m_xtest = XTestQueryExtension(m_display, &event, &error, &major, &minor);
    m_root = DefaultRootWindow(m_display);
    m_marker = XCreateSimpleWindow(m_display, m_root, 0, 0, 1, 1, 0, 0, 0);
    XSync(m_display, False);
}

DesktopUser::~DesktopUser()
{
    if (m_display == nullptr)
        return;
    if (m_other != 0)
        XDestroyWindow(m_display, m_other);
    XDestroyWindow(m_display, m_marker);
    XCloseDisplay(m_display);
}

std::vector<DesktopUser::WindowId> DesktopUser::Stacking()
{
    return Ids(m_root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
}

DesktopUser::WindowId DesktopUser::Active()
{
    const std::vector<WindowId> active = Ids(m_root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() ? 0 : active.front();
}

DesktopUser::WindowId DesktopUser::Top()
{
    const std::vector<WindowId> order = Stacking();
    return order.empty() ? 0 : order.back();
}

std::string DesktopUser::Title(WindowId window)
{
    std::string title = Property(window, "_NET_WM_NAME", Intern("UTF8_STRING"));
    return title.empty() ? Property(window, "WM_NAME", XA_STRING) : title;
}

DesktopUser::WindowId DesktopUser::TransientFor(WindowId window)
{
    Window owner = 0;
    return XGetTransientForHint(m_display, window, &owner) ? owner : 0;
}

bool DesktopUser::AsksForMinMaxButtons(WindowId window)
{
    // The fields of _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
    constexpr unsigned long kDecorationsGiven = 1u << 1;
    constexpr unsigned long kAllDecorations = 1u << 0; // the others then name what is left out
    constexpr unsigned long kMinimise = 1u << 5;
    constexpr unsigned long kMaximise = 1u << 6;
    const unsigned long motifHints = Intern("_MOTIF_WM_HINTS");
    const std::vector<unsigned long> hints = Ids(window, "_MOTIF_WM_HINTS", motifHints);
    if (hints.size() < 3 || (hints[0] & kDecorationsGiven) == 0)
        return true; // without hints the manager decides, and it draws them
    const bool named = (hints[2] & (kMinimise | kMaximise)) != 0;
    return (hints[2] & kAllDecorations) != 0 ? !named : named;
}

std::optional<std::pair<int, int>> DesktopUser::ScreenPoint(WindowId window, int x, int y)
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    if (!XTranslateCoordinates(m_display, window, m_root, x, y, &rootX, &rootY, &child))
        return std::nullopt;
    return std::make_pair(rootX, rootY);
}

std::pair<int, int> DesktopUser::Size(WindowId window)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return {0, 0};
    return {attributes.width, attributes.height};
}

bool DesktopUser::ManagerCaughtUp(std::chrono::milliseconds limit)
{
    const unsigned long extents = Intern("_NET_FRAME_EXTENTS");
    XDeleteProperty(m_display, m_marker, extents);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = m_marker;
    request.xclient.message_type = Intern("_NET_REQUEST_FRAME_EXTENTS");
    request.xclient.format = 32;
    XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(m_display);
    return WaitUntil([&] { return !Ids(m_marker, "_NET_FRAME_EXTENTS", XA_CARDINAL).empty(); }, limit);
}

void DesktopUser::Press(Key key) { FakeKey(key, true); }

void DesktopUser::Release(Key key) { FakeKey(key, false); }

void DesktopUser::Type(Key key, std::initializer_list<Key> modifiers)
{
    for (Key m : modifiers)
        FakeKey(m, true);
    FakeKey(key, true);
    FakeKey(key, false);
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
        FakeKey(*it, false);
}

void DesktopUser::Click(int rootX, int rootY)
{
    XTestFakeMotionEvent(m_display, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XSync(m_display, False);
}

DesktopUser::WindowId DesktopUser::ShowOtherWindow(const std::string& title)
{
    if (m_other == 0) {
        m_other = XCreateSimpleWindow(m_display, m_root, 1000, 500, 300, 200, 0, 0, 0xFFFFFF);
        XStoreName(m_display, m_other, title.c_str());
    }
    XMapRaised(m_display, m_other);
    XSync(m_display, False);
    return m_other;
}

void DesktopUser::CloseOtherWindow()
{
    if (m_other == 0)
        return;
    XDestroyWindow(m_display, m_other);
    XSync(m_display, False);
    m_other = 0;
}

bool DesktopUser::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

unsigned long DesktopUser::Intern(const char* name) { return XInternAtom(m_display, name, False); }

void DesktopUser::FakeKey(Key key, bool down)
{
    const KeyCode code = XKeysymToKeycode(m_display, key);
    if (code == 0)
        return;
    XTestFakeKeyEvent(m_display, code, down ? True : False, CurrentTime);
    XSync(m_display, False);
}

std::vector<unsigned long> DesktopUser::Ids(WindowId window, const char* property, unsigned long type)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> ids;
    if (XGetWindowProperty(m_display, window, Intern(property), 0, 4096, False, type, &actualType, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        ids.assign(values, values + count);
    }
    if (data != nullptr)
        XFree(data);
    return ids;
}

std::string DesktopUser::Property(WindowId window, const char* property, unsigned long type)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(m_display, window, Intern(property), 0, 1024, False, type, &actualType, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && format == 8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data != nullptr)
        XFree(data);
    return text;
}

std::optional<bool> DesktopUser::IndicatorOn(const char* name)
{
    const Atom indicator = XInternAtom(m_display, name, True);
    Bool on = False;
    if (indicator == None || !XkbGetNamedIndicator(m_display, indicator, nullptr, &on, nullptr, nullptr))
        return std::nullopt;
    return on != False;
}

/*
 * Plays a user at an X display: one Xlib connection fakes keys and clicks through XTEST and reads
 * what the window manager publishes in properties of the root window and of client windows. Every
 * reading goes through Ids (format-32 lists) or Property (format-8 text), which fetch a property,
 * copy it out and free Xlib's buffer. Every wait polls a condition through WaitUntil. The
 * connection, root window, marker window and the lazily made other window are shared by all
 * methods and are set up by the constructor, which must succeed first (Ready).
 */
#include "support/DesktopUser.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <thread>

namespace {

// The source indication of a request from a pager or task bar: the user asked for it.
constexpr long kSourcePager = 2;

// Time left until end, clamped at zero: a deadline passed 30 ms ago gives 0 ms, so a WaitUntil
// given it returns after about one check.
std::chrono::milliseconds Left(std::chrono::steady_clock::time_point end)
{
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()));
}

} // namespace

DesktopUser::DesktopUser(const std::string& displayName)
    : m_display(XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str()))
{
    if (m_display == nullptr)
        return;
    // Windows come and go while they are asked about: a gone one answers nothing.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // Only the presence of XTEST is kept (Ready reports it); the event, error and version numbers
    // are not used.
    int event = 0, error = 0, major = 0, minor = 0;
    m_xtest = XTestQueryExtension(m_display, &event, &error, &major, &minor);
    m_root = DefaultRootWindow(m_display);
    // A 1x1 window that is never mapped, used only as the subject of ManagerCaughtUp's requests.
    m_marker = XCreateSimpleWindow(m_display, m_root, 0, 0, 1, 1, 0, 0, 0);
    // The marker must exist on the server before any request names it.
    XSync(m_display, False);
}

DesktopUser::~DesktopUser()
{
    if (m_display == nullptr)
        return;
    // Non-zero only between ShowOtherWindow and CloseOtherWindow.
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
    // 0 when the manager has set no active window.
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
    // An empty or absent _NET_WM_NAME falls back to WM_NAME.
    return title.empty() ? Property(window, "WM_NAME", XA_STRING) : title;
}

DesktopUser::WindowId DesktopUser::TransientFor(WindowId window)
{
    Window owner = 0;
    // 0 when the window has no transient hint.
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
    // Hints with fewer than three fields, or without the decorations flag, say nothing about
    // buttons.
    if (hints.size() < 3 || (hints[0] & kDecorationsGiven) == 0)
        return true; // without hints the manager decides, and it draws them
    // Example: decorations 0x21 sets "all" and names minimise, which is then left out, so false;
    // 0x40 names only maximise, so true.
    const bool named = (hints[2] & (kMinimise | kMaximise)) != 0;
    return (hints[2] & kAllDecorations) != 0 ? !named : named;
}

bool DesktopUser::HasInputFocus(WindowId window)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    // None and PointerRoot are no windows to walk up from.
    constexpr Window kPointerRoot = 1;
    // Walks up from the focused window, so focus on a child of the window counts; Parent returning
    // 0 for a gone window ends the walk.
    for (Window at = focus; at != 0 && at != kPointerRoot && at != m_root; at = Parent(at))
        if (at == window)
            return true;
    return false;
}

bool DesktopUser::Framed(WindowId window)
{
    constexpr std::size_t kEdges = 4;
    const WindowId parent = Parent(window);
    // Both are required: a reparented window without extents, or extents on an unreparented one,
    // does not count.
    return parent != 0 && parent != m_root && Ids(window, "_NET_FRAME_EXTENTS", XA_CARDINAL).size() == kEdges;
}

std::string DesktopUser::AwaitManager(std::chrono::milliseconds limit)
{
    // One deadline for every stage: each stage gets only what the earlier ones left.
    const auto end = std::chrono::steady_clock::now() + limit;
    if (!WaitUntil([&] { return ManagerNamesItself(); }, Left(end)))
        return "the window manager named no check window of its own (_NET_SUPPORTING_WM_CHECK)";
    if (!WaitUntil([&] { return !Ids(m_root, "_NET_SUPPORTED", XA_ATOM).empty(); }, Left(end)))
        return "the window manager did not say what it supports (_NET_SUPPORTED)";
    // A window mapped while the manager is still starting may be left alone for good: a
    // probe that is not managed soon is replaced by a fresh one.
    constexpr auto kProbePatience = std::chrono::seconds(3);
    bool managed = false;
    Window probe = 0;
    // Each probe gets at most three seconds, so a sixty-second limit with a manager that never
    // frames anything makes up to about twenty probes.
    while (!managed && Left(end).count() > 0) {
        if (probe != 0)
            XDestroyWindow(m_display, probe);
        probe = XCreateSimpleWindow(m_display, m_root, 0, 0, 100, 100, 0, 0, 0);
        XStoreName(m_display, probe, "window manager probe");
        XMapWindow(m_display, probe);
        XSync(m_display, False);
        managed = WaitUntil([&] { return Framed(probe) && Listed(probe); }, std::min<std::chrono::milliseconds>(kProbePatience, Left(end)));
    }
    XDestroyWindow(m_display, probe);
    XSync(m_display, False);
    if (!managed)
        return "the window manager did not manage a window mapped on it (reparented into a frame, "
               "_NET_FRAME_EXTENTS, _NET_CLIENT_LIST)";
    // The id of the destroyed probe is still compared against the client list, to see that the
    // manager noticed the destruction.
    if (!WaitUntil([&] { return !Listed(probe); }, Left(end)))
        return "the window manager still lists a window that is gone (_NET_CLIENT_LIST)";
    return {};
}

std::optional<std::pair<int, int>> DesktopUser::ScreenPoint(WindowId window, int x, int y)
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    // Fails when the window is gone; the child found under the point is unused.
    if (!XTranslateCoordinates(m_display, window, m_root, x, y, &rootX, &rootY, &child))
        return std::nullopt;
    return std::make_pair(rootX, rootY);
}

std::pair<int, int> DesktopUser::Size(WindowId window)
{
    XWindowAttributes attributes{};
    // A gone window reads as size 0x0, its error swallowed by the handler.
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return {0, 0};
    return {attributes.width, attributes.height};
}

bool DesktopUser::ManagerCaughtUp(std::chrono::milliseconds limit)
{
    const unsigned long extents = Intern("_NET_FRAME_EXTENTS");
    // The old value is removed first so that only an answer to this request can end the wait; the
    // manager handles the request after everything queued before it.
    XDeleteProperty(m_display, m_marker, extents);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = m_marker;
    request.xclient.message_type = Intern("_NET_REQUEST_FRAME_EXTENTS");
    request.xclient.format = 32;
    // Sent to the root with the redirect mask so that the manager, which holds substructure
    // redirect, receives it.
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
    // Screen -1 means the screen the pointer is on; button 1 then goes down and up at that point.
    XTestFakeMotionEvent(m_display, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XSync(m_display, False);
}

DesktopUser::WindowId DesktopUser::ShowOtherWindow(const std::string& title)
{
    if (m_other == 0) {
        // Made once and reused: the title given on later calls is ignored.
        m_other = XCreateSimpleWindow(m_display, m_root, 1000, 500, 300, 200, 0, 0, 0xFFFFFF);
        XStoreName(m_display, m_other, title.c_str());
    }
    // Mapped and raised on every call, including after the manager hid it.
    XMapRaised(m_display, m_other);
    XSync(m_display, False);
    return m_other;
}

void DesktopUser::AskToActivate(WindowId window)
{
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = Intern("_NET_ACTIVE_WINDOW");
    request.xclient.format = 32;
    request.xclient.data.l[0] = kSourcePager;
    request.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XSync(m_display, False);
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
    // The condition is tested before the clock, so one that already holds returns true even with a
    // zero limit; checks come every 10 ms.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Creates the atom when it does not yet exist.
unsigned long DesktopUser::Intern(const char* name) { return XInternAtom(m_display, name, False); }

void DesktopUser::FakeKey(Key key, bool down)
{
    const KeyCode code = XKeysymToKeycode(m_display, key);
    // A keysym with no key on the current keyboard map is dropped without any input.
    if (code == 0)
        return;
    XTestFakeKeyEvent(m_display, code, down ? True : False, CurrentTime);
    // Synced after each event so that presses and releases reach the server in the order given.
    XSync(m_display, False);
}

std::vector<unsigned long> DesktopUser::Ids(WindowId window, const char* property, unsigned long type)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> ids;
    // Xlib hands format-32 data back as an array of long, read here up to 4096 items; any other
    // type or format leaves the vector empty.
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
    // Up to 1024 32-bit units, that is 4096 bytes, are read; a longer text is cut there.
    if (XGetWindowProperty(m_display, window, Intern(property), 0, 1024, False, type, &actualType, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && format == 8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data != nullptr)
        XFree(data);
    return text;
}

bool DesktopUser::ManagerNamesItself()
{
    // The check window must name itself too, so a property left behind by a manager that has gone
    // is not taken as a running one.
    const std::vector<unsigned long> check = Ids(m_root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.empty())
        return false;
    const std::vector<unsigned long> own = Ids(check.front(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return !own.empty() && own.front() == check.front();
}

bool DesktopUser::Listed(WindowId window)
{
    const std::vector<unsigned long> clients = Ids(m_root, "_NET_CLIENT_LIST", XA_WINDOW);
    return std::find(clients.begin(), clients.end(), window) != clients.end();
}

DesktopUser::WindowId DesktopUser::Parent(WindowId window)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // 0 when the window is gone; the list of children is fetched only to be freed.
    if (!XQueryTree(m_display, window, &root, &parent, &children, &count))
        return 0;
    if (children != nullptr)
        XFree(children);
    return parent;
}

std::optional<bool> DesktopUser::IndicatorOn(const char* name)
{
    // True asks only for an atom that already exists: a name never interned cannot name an
    // indicator, and nullopt results.
    const Atom indicator = XInternAtom(m_display, name, True);
    Bool on = False;
    if (indicator == None || !XkbGetNamedIndicator(m_display, indicator, nullptr, &on, nullptr, nullptr))
        return std::nullopt;
    return on != False;
}

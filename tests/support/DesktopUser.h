#pragma once
// A user at the X display, on a connection of its own: keys and clicks go in through the
// XTEST extension, so they take the road real input takes (the window manager's grabs and
// focus first, then the window under the pointer or with the keyboard), and what the user
// sees is read from the window manager's own account: the stacking order, the active
// window, titles and transient owners. Used from one thread. Xlib stays in the source
// file: its macros clash with Qt's names.
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

class DesktopUser {
public:
    using WindowId = unsigned long;
    using Key = unsigned long; // an X keysym (XK_...)

    // On the display named (the process's DISPLAY when empty).
    explicit DesktopUser(const std::string& displayName = {});
    ~DesktopUser();
    DesktopUser(const DesktopUser&) = delete;
    DesktopUser& operator=(const DesktopUser&) = delete;

    bool Ready() const { return m_display != nullptr && m_xtest; }

    // Waits until the window manager has finished starting: it names a check window that
    // names itself, says what it supports, and has framed a window of this user's own
    // (reparented, _NET_FRAME_EXTENTS set, listed among its clients) and let it go again.
    // Empty when it has, else what it did not do in time.
    std::string AwaitManager(std::chrono::milliseconds limit);

    // --- what the window manager says ---

    // The managed windows, lowest first.
    std::vector<WindowId> Stacking();
    WindowId Active();
    // The highest managed window.
    WindowId Top();
    std::string Title(WindowId window);
    WindowId TransientFor(WindowId window);
    // Whether the window asks the manager for a minimise or maximise button (the Motif
    // hints Qt sets from the window's flags).
    bool AsksForMinMaxButtons(WindowId window);
    // The X server sends the keyboard to the window (or to one inside it).
    bool HasInputFocus(WindowId window);
    // The manager has put the window into a frame of its own and told its extents.
    bool Framed(WindowId window);
    // Where a point of the window lies on the screen.
    std::optional<std::pair<int, int>> ScreenPoint(WindowId window, int x, int y);
    // The window's size without the frame.
    std::pair<int, int> Size(WindowId window);
    // Returns once the window manager has dealt with everything sent before: it answers a
    // request for the frame extents of a window of this user's own in turn.
    bool ManagerCaughtUp(std::chrono::milliseconds limit = std::chrono::seconds(10));

    // --- input ---

    void Press(Key key);
    void Release(Key key);
    // A key with modifiers held: they go down first and come up last.
    void Type(Key key, std::initializer_list<Key> modifiers = {});
    void Click(int rootX, int rootY);

    // --- a window of the user's own, the other program on the desktop ---

    WindowId ShowOtherWindow(const std::string& title);
    void CloseOtherWindow();
    // Asks the manager to activate and raise the window as a pager or task bar does for
    // a click of the user's (a window mapped without a user time is not raised by itself).
    void AskToActivate(WindowId window);

    // True once the condition holds, asked again until the time is up.
    static bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

private:
    unsigned long Intern(const char* name);
    void FakeKey(Key key, bool down);
    std::vector<unsigned long> Ids(WindowId window, const char* property, unsigned long type);
    std::string Property(WindowId window, const char* property, unsigned long type);
    bool ManagerNamesItself();
    bool Listed(WindowId window);
    WindowId Parent(WindowId window);

    _XDisplay* m_display = nullptr;
    bool m_xtest = false;
    WindowId m_root = 0;
    WindowId m_marker = 0;
    WindowId m_other = 0;

public:
    // Whether the display's lock indicator so named ("Caps Lock", "Num Lock") is on;
    // nullopt when its keyboard has none of that name.
    std::optional<bool> IndicatorOn(const char* name);
};

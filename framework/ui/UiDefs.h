/*
 * Declares the Windows-style types and constants the framework's window code shares: opaque handle
 * pointers, the records that carry message parameters, and groups of message numbers, flag bits
 * and result codes. Groups such as MB_, SWP_, RDW_, MK_ and ODS_ are bits to be or-ed, while GW_,
 * SW_, SIZE_, ODT_ and the ID results are plain values compared one at a time. The message box
 * flags pack three fields into separate nibbles, read back through their masks.
 */
#pragma once
// Window vocabulary: handles, message numbers, notification codes, flags and the plain
// records that travel with messages, all with the values resource files use.
#include "framework/core/CPoint.h"
#include "framework/core/WinTypes.h"
#include "framework/gdi/GdiDefs.h"

// Opaque handles. A window handle stays valid until the window is destroyed.
struct WindowHandle;
using HWND = WindowHandle*;
// Each handle kind points to its own incomplete struct, so a menu handle can't pass as a window or
// cursor handle without a cast, and none can be dereferenced.
struct MenuHandle;
using HMENU = MenuHandle*;
struct CursorHandle;
using HCURSOR = CursorHandle*;
struct IconHandle;
using HICON = IconHandle*;

using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using LPVOID = void*;
using LPINT = int*;
using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// A queued or translated message as the pre-translation hooks see it.
struct MSG {
    HWND hwnd = nullptr;
    // A WM_ number below; wParam and lParam carry its parameters as that message defines them.
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt{};
};
using LPMSG = MSG*;

// Height comes before width and y before x, so brace initialisation by position must follow this
// order: {p, inst, menu, parent, 20, 100} sets cy 20 and cx 100.
struct CREATESTRUCT {
    LPVOID lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr; // for a child window: its control id
    HWND hwndParent = nullptr;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    // Plain pointers that the record doesn't own: the strings must outlive every read of it.
    LPCTSTR lpszName = nullptr;
    LPCTSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// The head of WM_NOTIFY records: lParam can be read as NMHDR first, and code then moves to the
// fuller type its code names.
struct NMHDR {
    HWND hwndFrom = nullptr;
    // Pointer-wide, though it holds a control id.
    UINT_PTR idFrom = 0;
    UINT code = 0;
};
using LPNMHDR = NMHDR*;

struct SCROLLINFO {
    // Defaults to the struct's own size, so a default-built record is already marked as the full
    // one.
    UINT cbSize = sizeof(SCROLLINFO);
    // SIF_ bits telling which of the fields below are meant.
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    // The page size is unsigned, unlike the range and positions.
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};
using LPSCROLLINFO = SCROLLINFO*;

// Owner-draw records: the control raises them at its owner, which reflects them back
// to the control's C++ object (DrawItem, MeasureItem, CompareItem, DeleteItem).
struct DRAWITEMSTRUCT {
    // CtlType is one of the ODT_ kinds; itemAction and itemState hold ODA_ and ODS_ bits.
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    RECT rcItem{};
    // Pointer-wide, so each item can carry a pointer to its own data.
    ULONG_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    // itemWidth and itemHeight are what MeasureItem fills in as its answer.
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    ULONG_PTR itemData = 0;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

struct COMPAREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    HWND hwndItem = nullptr;
    // Two items, each by index and data, for CompareItem to order.
    UINT itemID1 = 0;
    ULONG_PTR itemData1 = 0;
    UINT itemID2 = 0;
    ULONG_PTR itemData2 = 0;
    DWORD dwLocaleId = 0;
};
using LPCOMPAREITEMSTRUCT = COMPAREITEMSTRUCT*;

struct DELETEITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    HWND hwndItem = nullptr;
    // The data of the item going away, so its owner can release what it refers to.
    ULONG_PTR itemData = 0;
};
using LPDELETEITEMSTRUCT = DELETEITEMSTRUCT*;

// Plain kinds, compared by value, unlike the ODA_ and ODS_ bits below.
constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_STATIC = 5;
// Bits saying why an item is drawn: ODA_SELECT | ODA_FOCUS = 0x0006 for a selection and focus
// change together.
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
// Bits of the item's state: selected with the focus is 0x0011.
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

// Window messages.
constexpr UINT WM_NULL = 0x0000;
// Apart from WM_CANCELMODE, the standard messages are listed in rising order of value.
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_WININICHANGE = 0x001A;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_DELETEITEM = 0x002D;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_COMPAREITEM = 0x0039;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
// Keyboard messages; each SYS one is the plain one plus 4, e.g. 0x0100 and 0x0104.
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
// Seven colour messages in a row, 0x0132 to 0x0138, one per control kind.
constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
// Button messages come in down, up, double-click triples: left 0x0201-0x0203, right 0x0204-0x0206,
// middle 0x0207-0x0209.
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MDIACTIVATE = 0x0222;
// Listed last, though its value 0x001F lies just below WM_SETCURSOR.
constexpr UINT WM_CANCELMODE = 0x001F;
// Numbers from here up are left to a window's own messages: WM_USER + 1 is 0x0401.
constexpr UINT WM_USER = 0x0400;
// Framework-private messages.
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
// Both framework-private numbers lie below WM_USER, so no message numbered from WM_USER up can
// collide with them.
constexpr UINT WM_COMMANDHELP = 0x0365;
// One single WM_CTLCOLOR message; OnCtlColor receives one of the CTLCOLOR_ kinds.
constexpr UINT WM_CTLCOLOR = 0x0019;
// 6 is WM_CTLCOLORSTATIC's offset from WM_CTLCOLORMSGBOX (0x0138 - 0x0132), the order of the
// colour messages above.
constexpr UINT CTLCOLOR_STATIC = 6;

// WM_SIZE kinds.
constexpr UINT SIZE_RESTORED = 0;
// Plain values of WM_SIZE's wParam, not bits.
constexpr UINT SIZE_MINIMIZED = 1;
constexpr UINT SIZE_MAXIMIZED = 2;

// Mouse key flags of the mouse messages.
constexpr UINT MK_LBUTTON = 0x0001;
// Bits that combine: the left button held with Shift gives 0x0005.
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;

// Hit-test codes (WM_SETCURSOR) and mouse-activation answers.
constexpr UINT HTCLIENT = 1;
// Values, not bits: MA_ACTIVATEANDEAT is 2, not MA_ACTIVATE combined with anything.
constexpr int MA_ACTIVATE = 1;
constexpr int MA_ACTIVATEANDEAT = 2;
constexpr int MA_NOACTIVATEANDEAT = 4;

// Scroll bars: which bar, and the WM_HSCROLL/WM_VSCROLL codes.
constexpr int SB_HORZ = 0;
// SB_BOTH is 3, not SB_HORZ | SB_VERT (which is 1), so it must be tested by value.
constexpr int SB_VERT = 1;
constexpr int SB_BOTH = 3;
constexpr UINT SB_LINEUP = 0;
// Each horizontal code equals a vertical one (LINELEFT = LINEUP = 0, RIGHT = BOTTOM = 7), so one
// handler can serve both bars by value.
constexpr UINT SB_LINELEFT = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_LINERIGHT = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGELEFT = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_PAGERIGHT = 3;
constexpr UINT SB_THUMBPOSITION = 4;
// SB_THUMBTRACK comes while the thumb is dragged, SB_THUMBPOSITION when it is let go.
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_TOP = 6;
constexpr UINT SB_LEFT = 6;
constexpr UINT SB_BOTTOM = 7;
constexpr UINT SB_RIGHT = 7;
constexpr UINT SB_ENDSCROLL = 8;
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_TRACKPOS = 0x0010;
// Together 0x0017; the bit 0x0008 is not part of it.
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// Virtual keys.
constexpr int VK_LBUTTON = 0x01;
// Mouse buttons have key codes too, so GetKeyState can report them: left 1, right 2, middle 4.
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_CANCEL = 0x03;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
// VK_MENU is the Alt key.
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
// VK_PRIOR and VK_NEXT are Page Up and Page Down.
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_HELP = 0x2F;
// Keypad keys from 0x60; the keypad operators follow at 0x6A to 0x6F.
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
// Consecutive: Fn is VK_F1 + n - 1, so VK_F12 is 0x70 + 11 = 0x7B.
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F8 = 0x77;
constexpr int VK_F9 = 0x78;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
// Main-keyboard punctuation, distinct from the keypad's VK_ADD, VK_SUBTRACT and VK_DECIMAL.
constexpr int VK_OEM_PLUS = 0xBB;
constexpr int VK_OEM_COMMA = 0xBC;
constexpr int VK_OEM_MINUS = 0xBD;
constexpr int VK_OEM_PERIOD = 0xBE;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
// Values, not bits: or-ing SW_SHOWNORMAL and SW_SHOWMINIMIZED gives 3, which is SW_SHOWMAXIMIZED;
// SW_NORMAL and SW_MAXIMIZE are aliases.
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// SetWindowPos flags and insert-after markers.
constexpr UINT SWP_NOSIZE = 0x0001;
// Bits that combine: SWP_NOSIZE | SWP_NOZORDER = 0x0005 changes only the position.
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;

// RedrawWindow flags.
constexpr UINT RDW_INVALIDATE = 0x0001;
// Bits that combine, several in opposed pairs (ERASE and NOERASE, FRAME and NOFRAME):
// RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW is 0x0105.
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

// GetWindow relations.
constexpr UINT GW_HWNDFIRST = 0;
// Plain values, not bits: GW_OWNER (4) has nothing in common with GW_HWNDPREV (3).
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
// Bits: CS_HREDRAW | CS_VREDRAW is 0x0003; CS_DBLCLKS lets a window get the double-click messages.
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;

// Standard cursors and icons (LoadCursor/LoadIcon with no instance).
#define TALISO_INTRESOURCE(id) (reinterpret_cast<LPCTSTR>(std::uintptr_t(id)))
// TALISO_INTRESOURCE turns a number into a pointer, so one LPCTSTR parameter carries either a name
// or a standard id: 32512 becomes the pointer value 0x7F00.
#define IDC_ARROW TALISO_INTRESOURCE(32512)
#define IDC_IBEAM TALISO_INTRESOURCE(32513)
#define IDC_WAIT TALISO_INTRESOURCE(32514)
#define IDC_CROSS TALISO_INTRESOURCE(32515)
#define IDC_UPARROW TALISO_INTRESOURCE(32516)
#define IDC_SIZENWSE TALISO_INTRESOURCE(32642)
#define IDC_SIZENESW TALISO_INTRESOURCE(32643)
#define IDC_SIZEWE TALISO_INTRESOURCE(32644)
#define IDC_SIZENS TALISO_INTRESOURCE(32645)
#define IDC_SIZEALL TALISO_INTRESOURCE(32646)
#define IDC_NO TALISO_INTRESOURCE(32648)
#define IDC_HAND TALISO_INTRESOURCE(32649)
#define IDC_APPSTARTING TALISO_INTRESOURCE(32650)
#define IDC_HELP TALISO_INTRESOURCE(32651)
// Icon ids reuse cursor values (32513 is both IDC_IBEAM and IDI_HAND); the load call, for a cursor
// or for an icon, tells them apart.
#define IDI_HAND TALISO_INTRESOURCE(32513)
#define IDI_QUESTION TALISO_INTRESOURCE(32514)
#define IDI_EXCLAMATION TALISO_INTRESOURCE(32515)
#define IDI_ASTERISK TALISO_INTRESOURCE(32516)

// Dialog and message box results.
constexpr int IDOK = 1;
// Results run from 1 to 9 without gaps; 0 is none of them.
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
// A retry that no script queued is turned into giving up by ScriptedUi, so a scripted retry prompt
// can't loop.
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;

// Message box flags.
constexpr UINT MB_OK = 0x00000000;
// The button set is the low nibble: flags & MB_TYPEMASK picks one of these six values.
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_TYPEMASK = 0x0000000F;
// Icons fill the second nibble; STOP and ERROR are aliases of HAND, WARNING of EXCLAMATION,
// INFORMATION of ASTERISK.
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
// The default button's index from 0, times 0x100: MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2
// is 0x0123, and its masks give 3, 0x20 and 0x100.
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFBUTTON4 = 0x00000300;
constexpr UINT MB_DEFMASK = 0x00000F00;
// Zero, so a box given no modality flag is application-modal.
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_HELP = 0x00004000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

// Command notification codes carried in the high word of WM_COMMAND's wParam.
constexpr UINT BN_CLICKED = 0;
// The code goes in the high word and the control id in the low: EN_CHANGE from control 0x03E9
// arrives as wParam 0x030003E9.
constexpr UINT BN_DOUBLECLICKED = 5;
constexpr UINT BN_SETFOCUS = 6;
constexpr UINT BN_KILLFOCUS = 7;
constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT EN_UPDATE = 0x0400;
constexpr UINT EN_MAXTEXT = 0x0501;
// Codes overlap across control kinds (CBN_SELCHANGE and LBN_SELCHANGE are both 1, BN_CLICKED and
// STN_CLICKED both 0), so the sender's kind decides the meaning.
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT CBN_DBLCLK = 2;
constexpr UINT CBN_SETFOCUS = 3;
constexpr UINT CBN_KILLFOCUS = 4;
constexpr UINT CBN_EDITCHANGE = 5;
constexpr UINT CBN_EDITUPDATE = 6;
constexpr UINT CBN_DROPDOWN = 7;
constexpr UINT CBN_CLOSEUP = 8;
constexpr UINT CBN_SELENDOK = 9;
constexpr UINT CBN_SELENDCANCEL = 10;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
constexpr UINT LBN_SELCANCEL = 3;
constexpr UINT LBN_SETFOCUS = 4;
constexpr UINT LBN_KILLFOCUS = 5;
constexpr UINT STN_CLICKED = 0;
constexpr UINT STN_DBLCLK = 1;

// Ids the framework itself assigns.
constexpr UINT ID_FILE_NEW = 0xE100;
// File commands from 0xE100, application and help commands from 0xE140, panes commands from
// 0xE150.
constexpr UINT ID_FILE_OPEN = 0xE101;
constexpr UINT ID_FILE_CLOSE = 0xE102;
constexpr UINT ID_FILE_SAVE = 0xE103;
constexpr UINT ID_FILE_SAVE_AS = 0xE104;
constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
constexpr UINT ID_FILE_PRINT = 0xE107;
constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE109;
constexpr UINT ID_APP_ABOUT = 0xE140;
constexpr UINT ID_APP_EXIT = 0xE141;
constexpr UINT ID_HELP_INDEX = 0xE142;
constexpr UINT ID_HELP_FINDER = 0xE143;
constexpr UINT ID_HELP_USING = 0xE144;
constexpr UINT ID_CONTEXT_HELP = 0xE145;
constexpr UINT ID_HELP = 0xE146;
constexpr UINT ID_DEFAULT_HELP = 0xE147;
constexpr UINT ID_NEXT_PANE = 0xE150;
constexpr UINT ID_PREV_PANE = 0xE151;
// Pane ids run from 0xE900 to 0xE9FF, room for 256 of them.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;

// The application's title string and the generic failure text of the framework.
constexpr UINT AFX_IDS_APP_TITLE = 0xE000;

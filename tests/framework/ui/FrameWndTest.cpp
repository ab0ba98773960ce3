// What frames add around their documents: accelerator keys, the recent files and the
// open windows in their menus, the key-lock panes, the MDI client's painted background
// and tool bars laid out from a TOOLBAR resource.
#include "DocViewTestSupport.h"

#include "framework/gdi/CGdiObject.h"
#include "framework/ui/CEdit.h"
#include "framework/ui/CStatusBar.h"
#include "framework/ui/CToolBar.h"
#include "framework/ui/MessageBox.h"
#include "support/TypedInput.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <system_error>

#include <unistd.h>

namespace docview {
namespace {

// ID_APP_COMMAND is the command that the main frame's accelerator table binds to F5 and to Alt+q,
// and it is also the command of the fourth tool bar item. IDR_TOOLS names both the TOOLBAR and the
// BITMAP resources in the script below.
constexpr UINT ID_APP_COMMAND = 33020;
constexpr UINT IDR_TOOLS = 7;

// The script is compiled in SetUp. The sections numbered 1 give the main frame its title, its File
// menu and its keys. The sections numbered 10 give a menu with Edit and Window popups and a second
// F5 binding, and the tests expect these to win while a document window is open. The File menu's
// item at index 2 is the placeholder that recent files replace.
constexpr const char* kScript = R"(
STRINGTABLE
BEGIN
    1       "Frame Test"
    10      "\nAlpha\nAlpha document\nAlpha files (*.alp)\n.alp\n"
    0xE701  "CAP"
    0xE702  "NUM"
    0xE703  "SCRL"
END

1 MENU
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&New\tCtrl+N",                57600
        MENUITEM SEPARATOR
        MENUITEM "Recent file",                 0xE110, GRAYED
        MENUITEM SEPARATOR
        MENUITEM "E&xit",                       0xE141
    END
END

10 MENU
BEGIN
    POPUP "&Edit"
    BEGIN
        MENUITEM "&Toggle\tF5",                 33001
    END
    POPUP "&Window"
    BEGIN
        MENUITEM "&Cascade",                    0xE132
        MENUITEM "Tile &vertically",            0xE134
    END
END

1 ACCELERATORS
BEGIN
    "N",        57600,  VIRTKEY, CONTROL
    VK_F5,      33020,  VIRTKEY
    "q",        33020,  ASCII, ALT
END

10 ACCELERATORS
BEGIN
    VK_F5,      33001,  VIRTKEY
END

7 TOOLBAR 20, 18
BEGIN
    BUTTON      57600
    SEPARATOR
    BUTTON      33001
    BUTTON      33020
END

7 BITMAP "tools.bmp"
)";

// A 24-bit bitmap of three images of 20x18, each a plain colour.
std::vector<std::uint8_t> ToolBitmap()
{
    // Three 20-pixel images sit side by side, so the strip is 60 pixels wide and matches the
    // TOOLBAR's 20x18 size.
    constexpr int width = 60;
    constexpr int height = 18;
    // BMP rows are padded to a multiple of four bytes. Here 60 pixels × 3 bytes = 180, and (180 +
    // 3) / 4 * 4 = 180, so these rows get no padding.
    constexpr int rowBytes = (width * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> bytes;
    // Every header field is written little-endian, byte by byte, as the BMP format lays it out.
    auto put16 = [&](std::uint16_t v) { bytes.push_back(std::uint8_t(v)); bytes.push_back(std::uint8_t(v >> 8)); };
    auto put32 = [&](std::uint32_t v) { put16(std::uint16_t(v)); put16(std::uint16_t(v >> 16)); };
    bytes.push_back('B');
    bytes.push_back('M');
    // The two headers take 54 bytes (14 for the file header, 40 for the info header), so the
    // pixels start at offset 54. The file size is 54 + 180 × 18 = 3294.
    for (std::uint32_t v : {std::uint32_t(54 + rowBytes * height), 0u, 54u, 40u, std::uint32_t(width),
                            std::uint32_t(height)})
        put32(v);
    // One plane at 24 bits per pixel means three bytes per pixel and no palette.
    put16(1);
    put16(24);
    // The first field is zero for no compression, and the second is the pixel data size.
    for (std::uint32_t v : {0u, std::uint32_t(rowBytes * height), 2835u, 2835u, 0u, 0u})
        put32(v);
    // Each 20-pixel band sets a different one of the three bytes in every pixel to 255. The three
    // images therefore differ, and every row is the same, so the bottom-up row order does not
    // matter.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bytes.push_back(x < 20 ? 255 : 0);
            bytes.push_back(x >= 20 && x < 40 ? 255 : 0);
            bytes.push_back(x >= 40 ? 255 : 0);
        }
        // This adds rowBytes - 180 zero bytes, which is none for this width.
        bytes.resize(bytes.size() + std::size_t(rowBytes - width * 3), 0);
    }
    return bytes;
}

// The counters record which commands reached the application. Tests reset them before acting and
// read them only after Pump, because accelerators post their commands rather than run them at
// once.
class CommandApp : public TestApp {
public:
    int appCommands = 0;
    int newFiles = 0;

protected:
    void OnAppCommand() { ++appCommands; }
    void OnNew() { ++newFiles; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CommandApp, TestApp)
    ON_COMMAND(ID_APP_COMMAND, OnAppCommand)
    ON_COMMAND(ID_FILE_NEW, OnNew)
END_MESSAGE_MAP()

// A child frame's view background that shows where the MDI client paints.
class PictureClient : public CWnd {
public:
    // The count of erase calls lets a test tell whether the override ran at all.
    int erased = 0;
    CSize deviceSize; // of the last erase

protected:
    // The override fills the whole client green and then draws a 40x40 blue square covering
    // (20,20) to (59,59). Returning TRUE reports the background as done. The tests read pixels at
    // fixed points and compare them with these two colours.
    BOOL OnEraseBkgnd(CDC* pDC) override
    {
        ++erased;
        // These are the device's HORZRES and VERTRES. The partial-paint test expects them to equal
        // the area being painted, not the whole client.
        deviceSize = CSize(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
        CRect client;
        GetClientRect(&client);
        pDC->FillSolidRect(&client, RGB(10, 120, 30));
        pDC->FillSolidRect(20, 20, 40, 40, RGB(0, 0, 200));
        return TRUE;
    }
};

class FrameWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AfxEnsureGuiApplication());
        std::string error;
        // This builds a resource module from kScript. The callback supplies the bytes of
        // tools.bmp, the one external file the script names, and refuses any other name. A stray
        // reference then fails with text in error.
        m_module = CreateResourceModule(
            "FrameWndTest.rc", kScript,
            [](const std::string& name, std::vector<std::uint8_t>& bytes) {
                if (name != "tools.bmp")
                    return false;
                bytes = ToolBitmap();
                return true;
            },
            error);
        ASSERT_NE(m_module, nullptr) << error;
        // The old handle is kept so TearDown can restore it. From here on, resource loads read the
        // script, and that includes LoadFrame below.
        m_previous = AfxGetResourceHandle();
        AfxSetResourceHandle(m_module);
        // The log is shared by all tests, so clearing it starts each test with nothing recorded.
        Log().clear();
        alpha = app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(IDR_ALPHA, RUNTIME_CLASS(AlphaDoc),
                                                                       RUNTIME_CLASS(ChildFrame), RUNTIME_CLASS(AlphaView)));
        mainFrame = new MainFrame;
        ASSERT_TRUE(mainFrame->LoadFrame(IDR_MAINFRAME));
        // This registers the frame as the application's main window. TearDown clears the pointer
        // again before the window is destroyed.
        app.m_pMainWnd = mainFrame;
        // A fixed 640x480 size gives the MDI client the same layout in every run.
        mainFrame->MoveWindow(0, 0, 640, 480);
        mainFrame->ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        // Without this, modifier states scripted by one test would still be down in the next.
        AfxClearScriptedKeyStates();
        app.CloseAllDocuments(TRUE);
        // The pointer is cleared before DestroyWindow so that nothing reaches the frame while it
        // is being destroyed.
        app.m_pMainWnd = nullptr;
        // The handle check skips a frame that a test has already destroyed.
        if (mainFrame != nullptr && mainFrame->m_hWnd != nullptr)
            mainFrame->DestroyWindow();
        Pump();
        // The frame's widgets go now, not in some later test's modal loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The previous resource handle is put back before FreeLibrary, so it never points into a
        // module that has been freed.
        AfxSetResourceHandle(m_previous);
        if (m_module)
            FreeLibrary(m_module);
    }

    // The key message as the message loop offers it for translation; TRUE when consumed.
    BOOL PressKey(HWND target, UINT message, WPARAM key)
    {
        // This builds the MSG as if it had come from the queue and passes it to
        // AfxPreTranslateInput, where accelerator translation happens. An lParam of 1 is a repeat
        // count of one.
        MSG msg{};
        msg.hwnd = target;
        msg.message = message;
        msg.wParam = key;
        msg.lParam = 1;
        return AfxPreTranslateInput(msg);
    }

    // The items of the popup as its owner prepares it for showing: (id, text, enabled, checked).
    struct Item {
        // The defaulted == lets EXPECT_EQ compare whole items. Separators come out as id 0 with
        // empty text.
        UINT id;
        CString text;
        bool enabled;
        bool checked;
        bool operator==(const Item&) const = default;
    };
    std::vector<Item> OpenPopup(int position)
    {
        CMenu* popup = mainFrame->GetMenu()->GetSubMenu(position);
        // WM_INITMENUPOPUP carries the popup handle and its position. It lets the frame insert
        // recent files or the window list and update enabled and checked states, just as it would
        // before showing the menu. Only after that are the items read by position.
        mainFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->m_hMenu), position);
        std::vector<Item> items;
        for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) {
            Item item{popup->GetMenuItemID(int(i)), CString(), false, false};
            popup->GetMenuString(i, item.text, MF_BYPOSITION);
            const UINT state = popup->GetMenuState(i, MF_BYPOSITION);
            // An item counts as enabled only when neither MF_GRAYED nor MF_DISABLED is set.
            item.enabled = (state & (MF_GRAYED | MF_DISABLED)) == 0;
            item.checked = (state & MF_CHECKED) != 0;
            items.push_back(item);
        }
        return items;
    }

    CommandApp app;
    MainFrame* mainFrame = nullptr;
    CDocTemplate* alpha = nullptr;

private:
    HINSTANCE m_module = nullptr;
    HINSTANCE m_previous = nullptr;
};

// Returns the document's first view, or nullptr when the document has none.
AlphaView* ViewOf(CDocument* doc)
{
    POSITION pos = doc->GetFirstViewPosition();
    return pos != nullptr ? static_cast<AlphaView*>(doc->GetNextView(pos)) : nullptr;
}

TEST_F(FrameWndTest, AcceleratorKeysPostTheirCommandsBeforeTheFocusWindowSeesThem)
{
    struct Case {
        const char* what;
        UINT message;
        WPARAM key;
        bool ctrl;
        bool shift;
        bool consumed;
        int newFiles;
        int appCommands;
    };
    // For each key the table gives whether it is consumed and the counts after Pump. Ctrl+N
    // matches the CONTROL entry, but N alone and Ctrl+Shift+N match nothing. With no child open,
    // F5 falls to the main table's 33020 entry. WM_SYSCHAR 'q' matches the ASCII ALT entry while
    // WM_CHAR 'q' does not, and key-up messages are never translated.
    const Case cases[] = {
        {"Ctrl+N", WM_KEYDOWN, 'N', true, false, true, 1, 0},
        {"N alone types", WM_KEYDOWN, 'N', false, false, false, 0, 0},
        {"Ctrl+Shift+N is another key", WM_KEYDOWN, 'N', true, true, false, 0, 0},
        {"F5 without a child", WM_KEYDOWN, VK_F5, false, false, true, 0, 1},
        {"Alt+q as a character", WM_SYSCHAR, 'q', false, false, true, 0, 1},
        {"q typed without Alt", WM_CHAR, 'q', false, false, false, 0, 0},
        {"key up never translates", WM_KEYUP, VK_F5, false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        app.newFiles = 0;
        app.appCommands = 0;
        // Translation reads these scripted states for Ctrl, Shift and Alt. Every case sets all
        // three, so modifiers from one case do not carry into the next.
        AfxSetScriptedKeyState(VK_CONTROL, c.ctrl ? 1 : 0);
        AfxSetScriptedKeyState(VK_SHIFT, c.shift ? 1 : 0);
        AfxSetScriptedKeyState(VK_MENU, 0);
        EXPECT_EQ(PressKey(mainFrame->m_hWnd, c.message, c.key), c.consumed ? TRUE : FALSE) << c.what;
        // This is checked before Pump: a consumed key must only post its command, not run it.
        EXPECT_EQ(app.newFiles, 0) << c.what << ": posted, not run at once";
        Pump();
        EXPECT_EQ(app.newFiles, c.newFiles) << c.what;
        EXPECT_EQ(app.appCommands, c.appCommands) << c.what;
    }
}

// Alt whose release the program never got (the window manager's grab during Alt+Tab, or
// the keyboard moved away from the window it was pressed in) holds back no accelerator.
TEST_F(FrameWndTest, AcceleratorsRunAfterAnAltReleaseTheProgramNeverGot)
{
    CWnd other;
    // The window is placed at x = 700, beside the 640-wide frame rather than on it.
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_OVERLAPPEDWINDOW, CRect(700, 0, 900, 200), nullptr, 0));
    other.ShowWindow(SW_SHOW);
    QWidget* frame = AfxWidgetFromHandle(mainFrame->m_hWnd);
    struct Case {
        const char* what;
        QWidget* pressedIn;
    };
    // These are two ways Alt can be left down. In one, the frame saw the press but never the
    // release. In the other, the press went to another window.
    for (const Case& c : {Case{"release taken by a grab", frame},
                          Case{"pressed in another window", AfxWidgetFromHandle(other.m_hWnd)}}) {
        app.newFiles = 0;
        ASSERT_TRUE(typedkeys::GiveKeyboardTo(*c.pressedIn)) << c.what;
        // Only a press is sent and no release follows, so as far as the program saw, Alt is still
        // held.
        typedkeys::SendKeyEvent(c.pressedIn, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        ASSERT_TRUE(typedkeys::GiveKeyboardTo(*frame)) << c.what;
        typedinput::SendKey(frame, Qt::ControlModifier, Qt::Key_N);
        Pump();
        EXPECT_EQ(app.newFiles, 1) << c.what;
        // A negative GetKeyState means the key is down. After Ctrl+N arrives without Alt, Alt must
        // no longer count as held, or it would block the accelerator.
        EXPECT_GE(GetKeyState(VK_MENU), 0) << c.what;
    }
    other.DestroyWindow();
}

TEST_F(FrameWndTest, ChildFrameTableComesBeforeTheMainFrameTable)
{
    auto* doc = static_cast<AlphaDoc*>(alpha->OpenDocumentFile(nullptr));
    ASSERT_NE(doc, nullptr);
    AfxSetScriptedKeyState(VK_CONTROL, 0);
    AfxSetScriptedKeyState(VK_SHIFT, 0);
    AfxSetScriptedKeyState(VK_MENU, 0);
    // F5 in the view: the child's table maps it to the document's toggle, not the
    // main frame's command.
    EXPECT_TRUE(PressKey(ViewOf(doc)->m_hWnd, WM_KEYDOWN, VK_F5));
    Pump();
    EXPECT_TRUE(doc->toggled);
    EXPECT_EQ(app.appCommands, 0);
    // Keys the child does not know still reach the main frame's table.
    AfxSetScriptedKeyState(VK_CONTROL, 1);
    // Ctrl+N has no entry in the child's table, so translation goes on to the main frame's table.
    EXPECT_TRUE(PressKey(ViewOf(doc)->m_hWnd, WM_KEYDOWN, 'N'));
    Pump();
    EXPECT_EQ(app.newFiles, 1);
}

TEST_F(FrameWndTest, ActiveChildTableHoldsWhereverTheFocusIsInTheMainWindow)
{
    auto* doc = static_cast<AlphaDoc*>(alpha->OpenDocumentFile(nullptr));
    ASSERT_NE(doc, nullptr);
    AfxSetScriptedKeyState(VK_CONTROL, 0);
    AfxSetScriptedKeyState(VK_SHIFT, 0);
    AfxSetScriptedKeyState(VK_MENU, 0);
    // A modal window or a print job may leave the keys to the main frame itself: the
    // document's F5 is still the document's.
    EXPECT_TRUE(PressKey(mainFrame->m_hWnd, WM_KEYDOWN, VK_F5));
    Pump();
    EXPECT_TRUE(doc->toggled);
    EXPECT_EQ(app.appCommands, 0);
    // Without a document window the main frame's own table answers.
    app.CloseAllDocuments(FALSE);
    // Pumping lets the closed window's teardown finish before the next key is translated.
    Pump();
    EXPECT_TRUE(PressKey(mainFrame->m_hWnd, WM_KEYDOWN, VK_F5));
    Pump();
    EXPECT_EQ(app.appCommands, 1);
}

TEST_F(FrameWndTest, RecentFilesReplaceThePlaceholderOfTheFileMenu)
{
    // Before any recent file exists, the menu holds the script's five items, with the placeholder
    // at index 2.
    const std::vector<Item> empty = OpenPopup(0);
    ASSERT_EQ(empty.size(), 5u);
    EXPECT_EQ(empty[2], (Item{ID_FILE_MRU_FILE1, "Recent file", false, false})) << "no entries: the placeholder, disabled";

    // This allows four entries. As the end of the test relies on, the list is empty right after
    // this call.
    app.LoadStdProfileSettings(4);
    // Each addition goes to the top of the list. a.alp, added last, becomes entry 1 and c&d.alp
    // becomes entry 3.
    for (const char* path : {"/data/c&d.alp", "/data/b.alp", "/data/a.alp"})
        app.AddToRecentFileList(path);
    // The menu is opened twice to show that the second WM_INITMENUPOPUP rebuilds the entries
    // rather than appending them again.
    for (int opening = 0; opening < 2; ++opening) {
        const std::vector<Item> items = OpenPopup(0);
        // The & in c&d is doubled so the menu shows it as text instead of taking it as a mnemonic.
        // The three entries take consecutive ids from ID_FILE_MRU_FILE1.
        const std::vector<Item> expected{
            {ID_FILE_NEW, "&New\tCtrl+N", true, false},
            {0, "", false, false},
            {ID_FILE_MRU_FILE1, "&1 /data/a.alp", true, false},
            {ID_FILE_MRU_FILE1 + 1, "&2 /data/b.alp", true, false},
            {ID_FILE_MRU_FILE1 + 2, "&3 /data/c&&d.alp", true, false},
            {0, "", false, false},
            {ID_APP_EXIT, "E&xit", true, false},
        };
        ASSERT_EQ(items.size(), expected.size()) << "opening " << opening;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Separators (id 0) are checked only through the item count.
            if (expected[i].id != 0)
                EXPECT_EQ(items[i], expected[i]) << "opening " << opening << ", item " << i;
        }
    }

    // The list shrinks again: the placeholder comes back with its own text.
    app.LoadStdProfileSettings(4);
    const std::vector<Item> again = OpenPopup(0);
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(again[2], (Item{ID_FILE_MRU_FILE1, "Recent file", false, false}));
}

// A temporary folder that is the working folder while the object lives.
class WorkingFolder {
public:
    // The process id in the folder name keeps test processes that run at the same time apart.
    WorkingFolder()
        : m_root(std::filesystem::temp_directory_path() / ("recent-" + std::to_string(::getpid()))),
          m_previous(std::filesystem::current_path())
    {
        std::filesystem::create_directories(m_root);
        std::filesystem::current_path(m_root);
    }
    ~WorkingFolder()
    {
        // The old working folder comes back first, because the folder being removed is the current
        // one. The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    const std::filesystem::path& Root() const { return m_root; }

private:
    std::filesystem::path m_root;
    std::filesystem::path m_previous;
};

// A file opened by a relative name (as from the command line) is listed by its full path,
// so that its entry opens it again from another working folder.
TEST_F(FrameWndTest, ARecentFileOpenedByARelativeNameReopensFromAnotherFolder)
{
    namespace fs = std::filesystem;
    WorkingFolder folder;
    fs::create_directories(folder.Root() / "docs");
    fs::create_directories(folder.Root() / "elsewhere");
    app.LoadStdProfileSettings(4);
    CDocument* written = alpha->OpenDocumentFile(nullptr);
    ASSERT_NE(written, nullptr);
    // The file is saved through "docs/./a.alp" and opened through "docs/../docs/a.alp". Since both
    // spellings differ, the list entry can only match the normalised absolute path.
    ASSERT_TRUE(written->OnSaveDocument("docs/./a.alp"));
    app.CloseAllDocuments(FALSE);

    ASSERT_NE(app.OpenDocumentFile("docs/../docs/a.alp"), nullptr);
    const CString full = (folder.Root() / "docs" / "a.alp").string();
    ASSERT_EQ(app.GetRecentFileList(), std::vector<CString>{full});
    app.CloseAllDocuments(FALSE);

    // From this folder the relative name would no longer resolve, yet the entry must still open
    // the file.
    fs::current_path(folder.Root() / "elsewhere");
    ScriptedUi ui;
    mainFrame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
    Pump();
    // An empty record means no message box was shown, so no failure to open was reported.
    EXPECT_TRUE(ui.MessageBoxes().empty());
    POSITION pos = alpha->GetFirstDocPosition();
    CDocument* reopened = pos != nullptr ? alpha->GetNextDoc(pos) : nullptr;
    ASSERT_NE(reopened, nullptr) << "the entry opened the file";
    EXPECT_EQ(reopened->GetPathName(), full);
    // Reopening the file moves the existing entry instead of adding a duplicate.
    EXPECT_EQ(app.GetRecentFileList(), std::vector<CString>{full});
}

// A file deep in folders keeps its full path in the list, while the File menu shows it
// shortened: the file name whole, the folders between as "...", the entry within a third
// of the screen, so the menu stays narrow.
TEST_F(FrameWndTest, ADeepRecentFileIsShownShortenedInANarrowMenu)
{
    // The path starts at 10 characters and each "/box" adds 4, until it reaches at least 1040.
    // That takes 258 steps and gives 1042 characters.
    std::string deep = "/data/site";
    while (deep.size() < 1040)
        deep += "/box";
    const std::string path = deep + "/plan & layout.alp";
    app.LoadStdProfileSettings(4);
    // The deep path is added first and b.alp second, so the deep path is entry 2 and the last
    // element of the list.
    app.AddToRecentFileList(path.c_str());
    app.AddToRecentFileList("/data/b.alp");
    ASSERT_EQ(app.GetRecentFileList().back(), CString(path)) << "the list keeps the full path";

    auto* bar = qobject_cast<QMenuBar*>(AfxMenuBarWidget(mainFrame->m_hWnd));
    ASSERT_NE(bar, nullptr);
    QMenu* file = bar->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    // Showing the real Qt menu makes the frame fill in the actions' texts. Pump lets the menu
    // appear.
    file->popup(QPoint(0, 0));
    Pump();
    QStringList entries;
    for (QAction* action : file->actions()) {
        // Each action's data carries its command id, and only the recent-file range is kept.
        const qulonglong id = action->data().toULongLong();
        if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST)
            entries << action->text();
    }
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0], "&1 /data/b.alp") << "a short path shows whole";
    const QString shown = entries[1];
    EXPECT_TRUE(shown.startsWith("&2 /data/.../")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("/box/box/plan && layout.alp")) << shown.toStdString();
    const int screenWidth = file->screen()->availableGeometry().width();
    // This drops the "&2 " prefix and undoes the doubled &, so the width is measured on the text
    // as displayed.
    const QString shownPath = shown.mid(3).replace("&&", "&");
    EXPECT_LE(QFontMetrics(file->font()).horizontalAdvance(shownPath), screenWidth / 3);
    EXPECT_LT(file->width(), screenWidth / 2) << "the menu with its margins and shortcut column";
    file->hide();
    Pump();
}

TEST_F(FrameWndTest, ExitAsksToSaveAndCancelKeepsTheProgram)
{
    auto* doc = static_cast<AlphaDoc*>(alpha->OpenDocumentFile(nullptr));
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(TRUE);
    ScriptedUi ui;
    // The queued Cancel answers the save question that Exit asks for the modified document.
    ui.QueueAnswer(IDCANCEL);
    mainFrame->SendMessage(WM_COMMAND, ID_APP_EXIT);
    Pump();
    EXPECT_EQ(ui.MessageBoxes().size(), 1u) << "asked to save";
    EXPECT_TRUE(::IsWindow(mainFrame->m_hWnd)) << "Cancel keeps the program";
    EXPECT_EQ(app.m_pMainWnd, mainFrame);
}

TEST_F(FrameWndTest, WindowMenuListsTheOpenChildrenAndActivatesTheChosenOne)
{
    CDocument* first = alpha->OpenDocumentFile(nullptr);
    CDocument* second = alpha->OpenDocumentFile(nullptr);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    CMDIChildWnd* firstFrame = static_cast<CMDIChildWnd*>(ViewOf(first)->GetParentFrame());
    CMDIChildWnd* secondFrame = static_cast<CMDIChildWnd*>(ViewOf(second)->GetParentFrame());
    // The document opened last is the active child.
    ASSERT_EQ(mainFrame->MDIGetActive(), secondFrame);

    for (int opening = 0; opening < 2; ++opening) {
        // Position 1 is the Window popup. It holds Cascade, Tile vertically, a separator, and then
        // one entry per child in opening order, with the active child checked.
        const std::vector<Item> items = OpenPopup(1);
        ASSERT_EQ(items.size(), 5u) << "the list is rebuilt, never appended twice";
        EXPECT_EQ(items[0].id, ID_WINDOW_CASCADE);
        EXPECT_TRUE(items[0].enabled);
        EXPECT_EQ(items[2].id, 0u);
        EXPECT_EQ(items[3], (Item{AFX_IDM_FIRST_MDICHILD, "&1 " + first->GetTitle(), true, false}));
        EXPECT_EQ(items[4], (Item{AFX_IDM_FIRST_MDICHILD + 1, "&2 " + second->GetTitle(), true, true}));
    }
    // SendMessage runs the command before returning, so the activation can be checked right away.
    mainFrame->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD);
    EXPECT_EQ(mainFrame->MDIGetActive(), firstFrame);

    // Tiling puts the two side by side across the client area.
    mainFrame->SendMessage(WM_COMMAND, ID_WINDOW_TILE_VERT);
    auto* area = qobject_cast<QMdiArea*>(AfxWidgetFromHandle(mainFrame->m_hWndMDIClient));
    ASSERT_NE(area, nullptr);
    const QList<QMdiSubWindow*> subs = area->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(subs.size(), 2);
    const int width = area->viewport()->width();
    // The two windows must split the viewport exactly. The first starts at 0, the second starts
    // where the first ends, and both fill its height.
    EXPECT_EQ(subs[0]->geometry().left(), 0);
    EXPECT_EQ(subs[0]->geometry().right() + 1, subs[1]->geometry().left());
    EXPECT_EQ(subs[1]->geometry().right() + 1, width);
    EXPECT_EQ(subs[0]->height(), area->viewport()->height());
}

// Maximising a child window, restoring it and the Window menu's arrangements (which
// restore a maximised window first) leave the focus where it was, also when another
// control comes before it in the window.
TEST_F(FrameWndTest, ChildWindowStateChangesLeaveTheFocusInTheView)
{
    CDocument* doc = alpha->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    CView* view = ViewOf(doc);
    CMDIChildWnd* frame = static_cast<CMDIChildWnd*>(view->GetParentFrame());
    CEdit first;
    // The edit is placed before the view in the tab order. A state change that focused the first
    // tab stop would land on the edit and fail the check.
    ASSERT_TRUE(first.Create("EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 80, 20), frame, 1));
    QWidget::setTabOrder(AfxWidgetFromHandle(first.m_hWnd), AfxWidgetFromHandle(view->m_hWnd));
    mainFrame->MDIMaximize(frame);
    Pump();
    // Focus is set after maximising, giving the starting state that each change must keep.
    view->SetFocus();
    ASSERT_EQ(::GetFocus(), view->m_hWnd);
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"tiled from maximised", [&] { mainFrame->SendMessage(WM_COMMAND, ID_WINDOW_TILE_VERT); }},
        {"maximised", [&] { mainFrame->MDIMaximize(frame); }},
        {"cascaded from maximised", [&] { mainFrame->SendMessage(WM_COMMAND, ID_WINDOW_CASCADE); }},
        {"maximised again", [&] { mainFrame->MDIMaximize(frame); }},
        {"restored", [&] { mainFrame->MDIRestore(frame); }},
    };
    // Each change starts from the state the one before left. Focus is set again after each, so one
    // failure does not cascade into later checks.
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        Pump();
        EXPECT_EQ(::GetFocus(), view->m_hWnd);
        view->SetFocus();
    }
}

// A window opened while a message box is up, or right after it closes, stays in front
// when the main window's activation comes late (under X it is asked for as the box
// closes and arrives after the new window is made): the focus is not handed back to the
// window that had it before the box.
TEST_F(FrameWndTest, AWindowOpenedAroundAMessageBoxStaysInFrontWhenTheActivationComesLate)
{
    QWidget* mainWindow = AfxWidgetFromHandle(mainFrame->m_hWnd);
    const struct {
        const char* name;
        bool whileTheBoxIsUp;
    } cases[] = {
        {"opened by work that ran while the box was up", true},
        {"opened after the box closed", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDocument* before = alpha->OpenDocumentFile(nullptr);
        ASSERT_NE(before, nullptr);
        // Activating the main window gives focus to the view of before, the window that had focus
        // before the box.
        QApplication::setActiveWindow(mainWindow);
        Pump();
        ASSERT_EQ(QApplication::focusWidget(), AfxWidgetFromHandle(ViewOf(before)->m_hWnd));
        CDocument* opened = nullptr;
        const auto open = [&] { opened = alpha->OpenDocumentFile(nullptr); };
        {
            ScriptedUi ui;
            ui.QueueAnswer(IDOK);
            // A queued call makes open run inside the message box's modal loop.
            if (c.whileTheBoxIsUp)
                QMetaObject::invokeMethod(qApp, open, Qt::QueuedConnection);
            // ScriptedUi answers the box with the queued OK.
            AfxMessageBox("Done.", MB_OK);
        }
        QApplication::setActiveWindow(nullptr); // the activation is still on its way
        if (!c.whileTheBoxIsUp)
            open();
        ASSERT_NE(opened, nullptr);
        // The late activation arrives now, and the opened window must keep the front and the
        // focus.
        QApplication::setActiveWindow(mainWindow);
        Pump();
        EXPECT_EQ(mainFrame->MDIGetActive(), ViewOf(opened)->GetParentFrame());
        EXPECT_EQ(QApplication::focusWidget(), AfxWidgetFromHandle(ViewOf(opened)->m_hWnd));
        // Closing every document lets the next case start with none open.
        app.CloseAllDocuments(TRUE);
        Pump();
    }
}

TEST_F(FrameWndTest, CascadeKeepsEveryWindowUsableAndStepsThemDown)
{
    auto* area = qobject_cast<QMdiArea*>(AfxWidgetFromHandle(mainFrame->m_hWndMDIClient));
    ASSERT_NE(area, nullptr);
    // Each round adds one window and cascades again, for one, two and then three windows.
    for (int count = 1; count <= 3; ++count) {
        SCOPED_TRACE(testing::Message() << count << " windows");
        ASSERT_NE(alpha->OpenDocumentFile(nullptr), nullptr);
        mainFrame->SendMessage(WM_COMMAND, ID_WINDOW_CASCADE);
        const QSize room = area->viewport()->size();
        const QList<QMdiSubWindow*> subs = area->subWindowList(QMdiArea::CreationOrder);
        ASSERT_EQ(subs.size(), count);
        for (int i = 0; i < count; ++i) {
            const QRect rect = subs[i]->geometry();
            EXPECT_FALSE(subs[i]->isMaximized());
            // Each window must be at least half the room in both directions and lie wholly inside
            // the viewport. Each later one must also sit lower and further right than the one
            // before it.
            EXPECT_GE(rect.width(), room.width() / 2) << i;
            EXPECT_GE(rect.height(), room.height() / 2) << i;
            EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(rect)) << i;
            if (i > 0) {
                EXPECT_GT(rect.top(), subs[i - 1]->geometry().top()) << i;
                EXPECT_GT(rect.left(), subs[i - 1]->geometry().left()) << i;
            }
        }
    }
}

// A key typed in the window, then the messages it posted.
void TypeKey(HWND target, Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    // A failed ASSERT returns only from this helper, so the calling test carries on.
    ASSERT_NE(AfxWidgetFromHandle(target), nullptr);
    typedinput::SendKey(AfxWidgetFromHandle(target), modifiers, key);
    Pump();
}

// Three document windows in the active main window; the last one opened is active.
CMDIChildWnd* OpenThreeWindows(CDocTemplate* docTemplate, CMDIFrameWnd* frame)
{
    for (int i = 0; i < 3; ++i) {
        if (docTemplate->OpenDocumentFile(nullptr) == nullptr)
            return nullptr;
    }
    // Activating the main window makes the keys go to it. MDIGetActive then returns the last
    // window opened.
    AfxWidgetFromHandle(frame->m_hWnd)->activateWindow();
    Pump();
    return frame->MDIGetActive();
}

TEST_F(FrameWndTest, WindowKeysStepThroughTheChildrenAndCloseTheActiveOne)
{
    CMDIChildWnd* start = OpenThreeWindows(alpha, mainFrame);
    ASSERT_NE(start, nullptr);
    // Keys are typed into the active child's view, where the focus sits.
    auto focusWindow = [&] { return mainFrame->MDIGetActive()->GetActiveView()->m_hWnd; };

    // Ctrl+F6 visits every window and comes back; Ctrl+Shift+F6 goes back one.
    std::set<CMDIChildWnd*> visited;
    // With three windows, three forward steps visit each one once and come back to start.
    for (int i = 0; i < 3; ++i) {
        TypeKey(focusWindow(), Qt::ControlModifier, Qt::Key_F6);
        visited.insert(mainFrame->MDIGetActive());
    }
    EXPECT_EQ(visited.size(), 3u);
    EXPECT_EQ(mainFrame->MDIGetActive(), start);
    TypeKey(focusWindow(), Qt::ControlModifier, Qt::Key_F6);
    EXPECT_NE(mainFrame->MDIGetActive(), start);
    TypeKey(focusWindow(), Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F6);
    EXPECT_EQ(mainFrame->MDIGetActive(), start);

    // Ctrl+F4 closes the active window, asking first to save its changes.
    auto* doc = static_cast<AlphaDoc*>(start->GetActiveDocument());
    doc->SetModifiedFlag(TRUE);
    ScriptedUi ui;
    ui.QueueAnswer(IDCANCEL);
    // The first Ctrl+F4 gets Cancel and keeps the window. The second gets IDNO, which discards the
    // changes and closes it.
    TypeKey(focusWindow(), Qt::ControlModifier, Qt::Key_F4);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u) << "asked to save";
    EXPECT_EQ(mainFrame->MDIGetActive(), start) << "Cancel keeps the window";
    ui.QueueAnswer(IDNO);
    TypeKey(focusWindow(), Qt::ControlModifier, Qt::Key_F4);
    EXPECT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(mainFrame->GetMDIChildren().size(), 2u);
    ASSERT_NE(mainFrame->MDIGetActive(), nullptr);
    EXPECT_NE(mainFrame->MDIGetActive(), start);
    EXPECT_EQ(CWnd::GetFocus(), mainFrame->MDIGetActive()->GetActiveView()) << "the keys go on to the next window";
}

TEST_F(FrameWndTest, BackwardWindowKeyVisitsEveryWindowInTheReverseOfTheForwardOrder)
{
    CMDIChildWnd* start = OpenThreeWindows(alpha, mainFrame);
    ASSERT_NE(start, nullptr);
    auto steps = [&](Qt::KeyboardModifiers modifiers) {
        std::vector<CMDIChildWnd*> visited;
        for (int i = 0; i < 3; ++i) {
            // No target is given, so the key goes to whatever widget has the focus.
            typedkeys::TypeKey(Qt::Key_F6, modifiers);
            Pump();
            visited.push_back(mainFrame->MDIGetActive());
        }
        return visited;
    };
    const std::vector<CMDIChildWnd*> forward = steps(Qt::ControlModifier);
    ASSERT_EQ(std::set<CMDIChildWnd*>(forward.begin(), forward.end()).size(), 3u);
    ASSERT_EQ(forward.back(), start);
    const std::vector<CMDIChildWnd*> backward = steps(Qt::ControlModifier | Qt::ShiftModifier);
    // Going backward from start retraces the forward steps: forward[1], then forward[0], then
    // start again.
    EXPECT_EQ(backward, (std::vector<CMDIChildWnd*>{forward[1], forward[0], start}));
}

TEST_F(FrameWndTest, ClosingAMaximisedWindowLeavesTheNextMaximisedInsideTheClient)
{
    CDocument* first = alpha->OpenDocumentFile(nullptr);
    CDocument* second = alpha->OpenDocumentFile(nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* firstFrame = static_cast<CMDIChildWnd*>(ViewOf(first)->GetParentFrame());
    auto* secondFrame = static_cast<CMDIChildWnd*>(ViewOf(second)->GetParentFrame());
    // Both windows are maximised in turn, so the second ends up active and maximised.
    firstFrame->MDIActivate();
    firstFrame->MDIMaximize();
    secondFrame->MDIActivate();
    secondFrame->MDIMaximize();
    Pump();
    auto* area = qobject_cast<QMdiArea*>(AfxWidgetFromHandle(mainFrame->m_hWndMDIClient));
    ASSERT_NE(area, nullptr);

    second->OnCloseDocument();
    Pump();
    // Deferred deletes are flushed so the closed window's subwindow leaves the list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    BOOL maximized = FALSE;
    EXPECT_EQ(mainFrame->MDIGetActive(&maximized), firstFrame);
    EXPECT_TRUE(maximized);
    const QList<QMdiSubWindow*> subs = area->subWindowList();
    ASSERT_EQ(subs.size(), 1);
    // The remaining window must fill the viewport exactly, without spilling outside the client.
    EXPECT_EQ(subs[0]->geometry(), area->viewport()->rect());
}

TEST_F(FrameWndTest, KeyLockPanesShowTheirTextOnlyWhileTheLockIsOn)
{
    CStatusBar bar;
    // Index 0 is a separator pane. Indices 1 to 3 are the caps, num and scroll panes whose texts
    // come from the script.
    const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    ASSERT_TRUE(bar.Create(mainFrame));
    ASSERT_TRUE(bar.SetIndicators(indicators, 4));
    // The tracker lets the lock keys sent below change the state that the panes read.
    AfxInstallKeyStateTracker();
    auto toggle = [&](Qt::Key key) {
        QWidget* widget = AfxWidgetFromHandle(mainFrame->m_hWnd);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
        QCoreApplication::sendEvent(widget, &release);
    };
    auto shown = [&](int index) {
        // WM_IDLEUPDATECMDUI makes the bar update its panes now. A pane counts as shown when
        // SBPS_DISABLED is clear.
        bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        return (bar.GetPaneStyle(index) & SBPS_DISABLED) == 0;
    };
    // The real lock state at the start is unknown, so only changes are compared. Each lock key is
    // toggled twice, leaving it as it was.
    const bool capsBefore = shown(1);
    toggle(Qt::Key_CapsLock);
    EXPECT_NE(shown(1), capsBefore);
    EXPECT_EQ(bar.GetPaneText(1), "CAP");
    const bool scrollBefore = shown(3);
    toggle(Qt::Key_ScrollLock);
    EXPECT_NE(shown(3), scrollBefore);
    toggle(Qt::Key_CapsLock);
    EXPECT_EQ(shown(1), capsBefore);
    toggle(Qt::Key_ScrollLock);
    bar.DestroyWindow();
}

TEST_F(FrameWndTest, ToolBarTakesButtonsAndImageSizeFromItsResource)
{
    CToolBar bar;
    ASSERT_TRUE(bar.Create(mainFrame));
    ASSERT_TRUE(bar.LoadToolBar(IDR_TOOLS));
    // The count of four includes the separator.
    ASSERT_EQ(bar.GetCount(), 4);
    const UINT expectedIds[] = {ID_FILE_NEW, ID_SEPARATOR, ID_TOGGLE, ID_APP_COMMAND};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar.GetItemID(i), expectedIds[i]) << i;
    EXPECT_EQ(bar.GetButtonStyle(1) & TBBS_SEPARATOR, TBBS_SEPARATOR);
    CRect button;
    bar.GetItemRect(0, &button);
    // Each button measures 27x25, which is 7 more than the 20x18 image in each direction.
    EXPECT_EQ(button.Size(), CSize(27, 25)) << "the 20x18 images with their frame";
    UINT id = 0;
    UINT style = 0;
    int image = -1;
    bar.GetButtonInfo(3, id, style, image);
    // The fourth item gets image 2 because the separator has no image. Images 0, 1 and 2 go to
    // items 0, 2 and 3.
    EXPECT_EQ(image, 2) << "separators take no image";
    // No resource 99 exists, so the load fails. The bar is still destroyed below.
    EXPECT_FALSE(bar.LoadToolBar(99)) << "no such resource";
    bar.DestroyWindow();
}

TEST_F(FrameWndTest, SubclassedMdiClientPaintsTheBackground)
{
    PictureClient client;
    // Subclassing routes the MDI client's messages to PictureClient's override. Unsubclassing at
    // the end hands the window back before the frame is destroyed.
    ASSERT_TRUE(client.SubclassWindow(mainFrame->m_hWndMDIClient));
    auto* area = qobject_cast<QMdiArea*>(AfxWidgetFromHandle(mainFrame->m_hWndMDIClient));
    ASSERT_NE(area, nullptr);
    // grab makes the area paint itself, which runs the erase override.
    const QImage image = area->grab().toImage();
    EXPECT_GT(client.erased, 0);
    // The centre lies away from the square in the top-left corner, so it shows the green fill.
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(10, 120, 30));
    client.UnsubclassWindow();
}

// Only the area to paint gets pixels (a thin strip beside a maximized child needs no
// picture of the whole workspace), drawn in client coordinates all the same.
TEST_F(FrameWndTest, MdiClientBackgroundPaintsOnlyTheAreaToPaint)
{
    PictureClient client;
    ASSERT_TRUE(client.SubclassWindow(mainFrame->m_hWndMDIClient));
    auto* area = qobject_cast<QMdiArea*>(AfxWidgetFromHandle(mainFrame->m_hWndMDIClient));
    ASSERT_NE(area, nullptr);
    QWidget* viewport = area->viewport();
    // For a grab of the whole viewport, the device is the viewport's size, and (30,30) lies inside
    // the blue square.
    const QImage whole = viewport->grab().toImage();
    EXPECT_EQ(client.deviceSize, CSize(viewport->width(), viewport->height()));
    EXPECT_EQ(whole.pixelColor(30, 30), QColor(0, 0, 200));

    // The rectangle covers 40 to 89 across and 35 to 64 down. It crosses the square's corner at
    // (59,59), so the piece holds both colours.
    const QRect part(40, 35, 50, 30); // across the square's corner
    const QImage piece = viewport->grab(part).toImage();
    // The device now has only the size of the piece. Its pixels still equal the same region of the
    // whole grab, so drawing stayed in client coordinates.
    EXPECT_EQ(client.deviceSize, CSize(part.width(), part.height()));
    EXPECT_EQ(piece, whole.copy(part));
    client.UnsubclassWindow();
}

} // namespace
} // namespace docview

// What the window manager learns of each kind of top-level window: a window that belongs
// to another is a dialog window, the kind kept over its owner, and a window without a
// sizing border (a box, a dialog, a sheet, a wizard) has a fixed size and no minimise or
// maximise button.
#include "DialogTestSupport.h"

#include "framework/ui/CDialog.h"
#include "framework/ui/CPropertyPage.h"
#include "framework/ui/CPropertySheet.h"
#include "framework/ui/CWnd.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/ScriptedUi.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

using namespace dialogtest;

namespace {

class OwnedWindowTest : public DialogTestBase {};

// Both button hints together: masking a window's flags with this and comparing with kMinMax needs
// both buttons, while comparing with empty flags needs neither, so a window with just one of them
// fails both checks.
constexpr Qt::WindowFlags kMinMax = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;

// A snapshot of what the window manager is told about a window; a fixed size shows as minimum,
// maximum and current size all equal.
struct Seen {
    Qt::WindowFlags flags;
    QSize minimum;
    QSize maximum;
    QSize size;
};

// Copies the values when called, so a later resize or close does not change what was seen.
Seen Look(const QWidget& window)
{
    return {window.windowFlags(), window.minimumSize(), window.maximumSize(), window.size()};
}

TEST_F(OwnedWindowTest, AWindowWithAnOwnerIsADialogWindowOverItWithTheButtonsOfItsStyle)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 700, 500), nullptr,
                               0));
    CWnd owned;
    ASSERT_TRUE(owned.CreateEx(0, nullptr, "owned", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(150, 150, 550, 450), &owner,
                               0));
    QWidget* ownerWidget = AfxWidgetFromHandle(owner.m_hWnd);
    QWidget* ownedWidget = AfxWidgetFromHandle(owned.m_hWnd);
    // Checked first because the owner link below is read through this pointer.
    ASSERT_NE(ownedWidget->windowHandle(), nullptr);
    // The owner link lives on the native windows, so it is compared between their handles and not
    // between the widgets.
    EXPECT_EQ(ownedWidget->windowHandle()->transientParent(), ownerWidget->windowHandle());
    EXPECT_EQ(ownedWidget->windowType(), Qt::Dialog) << "the window manager keeps only dialog windows over their owner";
    EXPECT_EQ(ownedWidget->windowFlags() & kMinMax, kMinMax) << "the buttons its style asks for";
    // Different minimum and maximum mean the user can still drag the border.
    EXPECT_NE(ownedWidget->minimumSize(), ownedWidget->maximumSize()) << "a sizing border: it can be resized";
    EXPECT_EQ(ownerWidget->windowType(), Qt::Window) << "a window of its own stays an ordinary one";
    // The owned window goes first, while its owner still exists.
    owned.DestroyWindow();
    owner.DestroyWindow();
}

class KeysDialog : public CDialog {
public:
    KeysDialog() : CDialog(IDD_KEYS) {}
};

// Runs 'open' and looks at the modal window it shows, which is then closed.
Seen LookAtModal(const std::function<void()>& open)
{
    // Value-initialised: each QSize starts invalid, and so empty, which the check in the loop
    // below relies on when no modal window appears.
    Seen seen{};
    // Taken inside the callback, while the modal window is still shown.
    LookAtModalWindow(open, [&](QWidget& modal) { seen = Look(modal); });
    return seen;
}

TEST_F(OwnedWindowTest, BoxesDialogsSheetsAndWizardsKeepTheirSizeAndHaveNoMinimiseOrMaximiseButton)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 700, 500), nullptr,
                               0));
    const struct {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"message box", [&] { ::MessageBox(owner.m_hWnd, "Not found.", "Test", MB_OK); }},
        {"modal dialog", [&] { CDialog(IDD_PORT, &owner).DoModal(); }},
        {"property sheet",
         [&] {
             // The pages are locals of the lambda, so they outlive DoModal, which uses the
             // pointers handed to AddPage.
             CPropertySheet sheet("Sheet", &owner);
             CPropertyPage first(IDD_PAGE_FIRST);
             CPropertyPage second(IDD_PAGE_SECOND);
             sheet.AddPage(&first);
             sheet.AddPage(&second);
             sheet.DoModal();
         }},
        {"wizard",
         [&] {
             CPropertySheet sheet("Wizard", &owner);
             CPropertyPage first(IDD_PAGE_FIRST);
             sheet.AddPage(&first);
             sheet.SetWizardMode();
             sheet.DoModal();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Seen seen = LookAtModal(c.open);
        // Without this, a window that never came would pass the three checks below, since empty
        // flags and equal invalid sizes match.
        ASSERT_FALSE(seen.size.isEmpty()) << "the window came";
        EXPECT_EQ(seen.flags & kMinMax, Qt::WindowFlags());
        EXPECT_EQ(seen.minimum, seen.size);
        EXPECT_EQ(seen.maximum, seen.size);
    }
    owner.DestroyWindow();
}

// Moved and sized by the program, a dialog keeps the new size as its fixed one.
TEST_F(OwnedWindowTest, ADialogSizedByTheProgramKeepsTheNewSize)
{
    KeysDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_KEYS));
    QWidget* window = AfxWidgetFromHandle(dialog.m_hWnd);
    EXPECT_EQ(Look(*window).minimum, window->size()) << "as made";
    // The second size is smaller than the first, so the fixed minimum left by 420x300 must give
    // way for 200x120 to be accepted.
    for (const QSize size : {QSize(420, 300), QSize(200, 120)}) {
        // SWP_NOMOVE makes the 0,0 position ignored; only the size changes.
        dialog.SetWindowPos(nullptr, 0, 0, size.width(), size.height(), SWP_NOMOVE | SWP_NOZORDER);
        const Seen seen = Look(*window);
        EXPECT_EQ(seen.size, size);
        EXPECT_EQ(seen.minimum, size);
        EXPECT_EQ(seen.maximum, size);
    }
    dialog.DestroyWindow();
}

} // namespace

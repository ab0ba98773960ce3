// The print preview's scroll bars and window. For every paper the print set-up offers,
// in both orientations, at every zoom state with one and two pages, the bars settle at
// every size of the window (showing a bar must never make it unneeded and so re-enter
// the layout without end) and show exactly what does not fit; the window opens inside
// the screen's work area, with its frame as a window manager draws it, and stays over the
// main window it blocks, which lends it the modal windows meant for the main window; the
// keys and the wheel scroll a page larger than the window and turn the pages where it ends.
#include "tests/framework/ui/PreviewLayoutCheck.h"
#include "framework/ui/CFileDialog.h"
#include "framework/ui/CPrintDialog.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/DialogDriver.h"
#include "framework/ui/ScriptedUi.h"
#include "framework/ui/WindowManager.h"
#include "support/DesktopUser.h"
#include "support/LanguageScripts.h"
#include "support/ManagedDisplay.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QRect>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

void RunPosted()
{
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class PagesView : public CView {
public:
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override { return DoPreparePrinting(pInfo); }
    void OnBeginPrinting(CDC*, CPrintInfo* pInfo) override { pInfo->SetMaxPage(3); }
    void OnPrint(CDC* pDC, CPrintInfo*) override { pDC->TextOut(200, 200, "A page of the report"); }
};

struct PaperChoice {
    CString name;
    bool landscape = false;
};

class PreviewLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AfxEnsureGuiApplication());
        ASSERT_TRUE(texts.Loaded()) << texts.Error();
        savedSetup = AfxGetPrinterSetup();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0));
        view = new PagesView;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &owner, AFX_IDW_PANE_FIRST));
    }
    void TearDown() override
    {
        ClosePreview();
        if (owner.GetSafeHwnd() != nullptr) owner.DestroyWindow();
        RunPosted();
        AfxGetPrinterSetup() = savedSetup;
    }

    // Every paper of the print set-up dialog, in both orientations.
    std::vector<PaperChoice> OfferedPapers()
    {
        std::vector<PaperChoice> papers;
        ui.QueueModal([&papers](CWnd& dialog) {
            DialogDriver driver(dialog);
            for (int i = 0; i < driver.Count(CPrintDialog::IDC_PAPER); ++i)
                for (bool landscape : {false, true})
                    papers.push_back({driver.ItemText(CPrintDialog::IDC_PAPER, i), landscape});
            driver.Click(IDCANCEL);
        });
        CPrintDialog(TRUE).DoModal();
        return papers;
    }

    // The paper chosen in the set-up dialog, as the user chooses it.
    void ChoosePaper(const PaperChoice& paper)
    {
        ui.QueueModal([&paper](CWnd& dialog) {
            DialogDriver driver(dialog);
            driver.SelectString(CPrintDialog::IDC_PAPER, paper.name.c_str());
            driver.Click(paper.landscape ? CPrintDialog::IDC_LANDSCAPE : CPrintDialog::IDC_PORTRAIT);
            driver.Click(IDOK);
        });
        ASSERT_EQ(CPrintDialog(TRUE).DoModal(), IDOK);
        ASSERT_EQ(ui.PendingModals(), 0u);
    }

    CPreviewView* Open()
    {
        if (!view->DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, view, RUNTIME_CLASS(CPreviewView), new CPrintPreviewState))
            return nullptr;
        RunQueuedSizeNotices();
        return CPreviewView::FindPreviewOf(view);
    }
    void ClosePreview()
    {
        if (CPreviewView* preview = view != nullptr ? CPreviewView::FindPreviewOf(view) : nullptr) preview->ClosePreview();
        RunPosted();
    }

    LanguageScripts texts{"framework.rc", "printing.rc"};
    ScriptedUi ui;
    PrinterSetup savedSetup;
    CWnd owner;
    PagesView* view = nullptr; // deleted with its window
};

// Frame sizes through the bands where the bars used to flip for ever (A4 portrait
// 900 x 869-895, Letter landscape 900 x 500-520, about one size in fifty elsewhere),
// up to a view of 900 x 960 as the window has while it is made.
struct Sweep {
    bool widthVaries;
    int fixed;
    int from;
    int to;
};
constexpr Sweep kSweeps[] = {{false, 900, 380, 1040}, {true, 880, 380, 1000}, {true, 510, 380, 1000}};
constexpr int kStep = 2;

TEST_F(PreviewLayoutTest, BarsSettleAndShowWhatDoesNotFitForEveryPaperSizeAndZoom)
{
    std::vector<CSize> sizes;
    for (const Sweep& sweep : kSweeps)
        for (int size = sweep.from; size <= sweep.to; size += kStep)
            sizes.push_back(sweep.widthVaries ? CSize(size, sweep.fixed) : CSize(sweep.fixed, size));
    const std::vector<PaperChoice> papers = OfferedPapers();
    ASSERT_GE(papers.size(), 6u) << "A4, Letter and A5 at least, each both ways";
    for (const PaperChoice& paper : papers) {
        SCOPED_TRACE(std::string(paper.name.c_str()) + (paper.landscape ? " landscape" : " portrait"));
        ChoosePaper(paper);
        CPreviewView* preview = Open();
        ASSERT_NE(preview, nullptr) << "the preview opens";
        CFrameWnd* frame = preview->GetParentFrame();
        ASSERT_EQ(PreviewBarFault(*preview), "") << "as opened";
        for (UINT pages : {1u, 2u}) {
            if (preview->GetPagesShown() != pages) frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
            ASSERT_EQ(preview->GetPagesShown(), pages);
            for (UINT zoom : {CPreviewView::ZOOM_OUT, CPreviewView::ZOOM_MIDDLE, CPreviewView::ZOOM_IN}) {
                SCOPED_TRACE("pages " + std::to_string(pages) + ", zoom " + std::to_string(zoom));
                while (preview->GetZoomState() > zoom) frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMOUT);
                while (preview->GetZoomState() < zoom) frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN);
                const PreviewSweepResult result = SweepPreviewSizes(*preview, sizes);
                EXPECT_EQ(result.faults, 0) << result.faults << " of " << result.checked << " layouts wrong; first: " << result.first;
            }
        }
        ClosePreview();
        ASSERT_EQ(CPreviewView::FindPreviewOf(view), nullptr);
    }
}

TEST_F(PreviewLayoutTest, TheWindowOpensInsideTheWorkArea)
{
    CPreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    CFrameWnd* frame = preview->GetParentFrame();
    const QRect area = AfxAvailableScreenArea(*AfxWidgetFromHandle(frame->GetSafeHwnd()));
    ASSERT_FALSE(area.isEmpty());
    CRect outer;
    frame->GetWindowRect(&outer);
    const QRect shown(outer.left, outer.top, outer.Width(), outer.Height());
    EXPECT_TRUE(area.contains(shown)) << "frame " << outer.left << "," << outer.top << " " << outer.Width() << " x "
                                      << outer.Height() << " in " << area.x() << "," << area.y() << " " << area.width()
                                      << " x " << area.height();
    // Where the screen has room the window keeps its usual place and size.
    if (area.contains(QRect(60, 40, 900, 960))) EXPECT_EQ(shown, QRect(60, 40, 900, 960));
    EXPECT_EQ(PreviewBarFault(*preview), "");
}

std::string Describe(const QRect& r)
{
    std::ostringstream text;
    text << r.x() << "," << r.y() << " " << r.width() << " x " << r.height();
    return text.str();
}

// Lets the event loop run for a while, as the window manager's answers come.
void RunFor(std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Generous: the sanitizer build on a loaded two-core machine is slow.
constexpr auto kManagerAnswerLimit = std::chrono::seconds(30);
constexpr auto kRunOnDisplayLimit = std::chrono::seconds(180);

// Lets the event loop run until the condition holds; false when the time ran out first.
bool RunUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        RunFor(std::chrono::milliseconds(50));
    }
    return true;
}

// On a 1366 x 768 screen the window, 960 high, must shrink; the frame the manager adds
// after the window is shown is part of what has to fit.
TEST_F(PreviewLayoutTest, UnderAWindowManagerTheFrameAsItIsDrawnFitsTheScreen)
{
    if (!ManagedDisplay::ManagedDisplayChild()) {
        const ManagedDisplay display(1366, 768);
        ASSERT_TRUE(display.Running()) << display.Error();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        EXPECT_TRUE(display.RunOnDisplay(std::string(test->test_suite_name()) + "." + test->name(), kRunOnDisplayLimit))
            << "the preview's frame left the screen; the run on the display tells more";
        return;
    }
    // The display came up with its manager ready: the program sees it at once.
    ASSERT_TRUE(AfxWindowManagerRuns()) << "the program sees no window manager on the managed display";
    DesktopUser user;
    ASSERT_TRUE(user.Ready()) << "no connection to the managed display";
    CPreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    QWidget* widget = AfxWidgetFromHandle(preview->GetParentFrame()->GetSafeHwnd());
    ASSERT_TRUE(RunUntil([&] { return user.Framed(widget->internalWinId()); }, kManagerAnswerLimit))
        << "the manager drew no frame: the preview was not reparented into a frame with _NET_FRAME_EXTENTS";
    // The platform's own account of the frame, as the manager reported it.
    const QWindow* frame = widget->windowHandle();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !frame->frameMargins().isNull(); }, kManagerAnswerLimit))
        << "the program did not hear of the frame the manager drew";
    // The fit and the manager's answer to it: the frame as drawn fits and takes the screen's height.
    const QRect area = AfxAvailableScreenArea(*widget);
    RunUntil([&] { return area.contains(frame->frameGeometry()) && frame->frameGeometry().height() == area.height(); },
             kManagerAnswerLimit);
    const QRect outer = frame->frameGeometry();
    EXPECT_TRUE(area.contains(outer)) << "frame " << Describe(outer) << " in " << Describe(area);
    EXPECT_EQ(outer.height(), area.height()) << "it takes the height the screen has";
    EXPECT_EQ(outer.topLeft(), QPoint(60, area.top())) << "it moves up only as far as it must";
    EXPECT_EQ(PreviewBarFault(*preview), "");
}

// The preview as the program opens it: owned by the main window, which it blocks.
class PreviewOverTheMainWindowTest : public PreviewLayoutTest {
protected:
    void SetUp() override
    {
        PreviewLayoutTest::SetUp();
        mainFrame = new CFrameWnd; // deleted with its window
        ASSERT_TRUE(mainFrame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 400)));
        app.m_pMainWnd = mainFrame;
    }
    void TearDown() override
    {
        app.m_pMainWnd = nullptr;
        PreviewLayoutTest::TearDown();
        if (mainFrame != nullptr && mainFrame->GetSafeHwnd() != nullptr) mainFrame->DestroyWindow();
        RunPosted();
    }
    QWidget* MainWindow() const { return AfxWidgetFromHandle(mainFrame->GetSafeHwnd()); }

    CWinApp app;
    CFrameWnd* mainFrame = nullptr;
};

// The window manager keeps the preview over the main window it blocks (a click on the
// main window neither buries it nor takes its keys), and a modal window meant for the
// main window belongs to the preview in front of it: it is stacked over the preview and
// hands the keyboard back to it when it closes.
TEST_F(PreviewOverTheMainWindowTest, ModalWindowsForTheBlockedMainWindowBelongToThePreview)
{
    CPreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    QWidget* frame = AfxWidgetFromHandle(preview->GetParentFrame()->GetSafeHwnd());
    QWidget* page = AfxWidgetFromHandle(preview->GetSafeHwnd());
    ASSERT_NE(frame->windowHandle(), nullptr);
    EXPECT_EQ(frame->windowHandle()->transientParent(), MainWindow()->windowHandle());
    EXPECT_EQ(frame->windowType(), Qt::Dialog) << "the window manager keeps only dialog windows over their owner";
    EXPECT_TRUE(frame->windowFlags().testFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        << "the buttons of its style";
    frame->activateWindow();
    RunPosted();
    ASSERT_EQ(QApplication::focusWidget(), page);
    // A click on the main window activates it; the keys stay with the preview.
    MainWindow()->activateWindow();
    RunPosted();
    EXPECT_EQ(QApplication::activeWindow(), frame);
    EXPECT_EQ(QApplication::focusWidget(), page);

    const QWindow* stackedOver = nullptr;
    ui.QueueModal([&stackedOver](CWnd&) {
        if (const QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal->windowHandle() != nullptr)
            stackedOver = modal->windowHandle()->transientParent();
    });
    CFileDialog copy(FALSE, "pdf", nullptr, OFN_HIDEREADONLY, "PDF (*.pdf)|*.pdf||", mainFrame);
    EXPECT_EQ(copy.DoModal(), IDCANCEL);
    EXPECT_EQ(stackedOver, frame->windowHandle()) << "the file dialog belongs to the preview";
    RunPosted();
    EXPECT_EQ(QApplication::activeWindow(), frame);
    EXPECT_EQ(QApplication::focusWidget(), page);
    typedkeys::TypeKey(Qt::Key_Escape);
    RunPosted();
    EXPECT_EQ(CPreviewView::FindPreviewOf(view), nullptr) << "Escape reached the preview and closed it";
}

// One notch of the wheel over the page, as the mouse sends it.
void TurnWheel(QWidget* target, int notches)
{
    const QPointF inside(20, 20);
    QWheelEvent wheel(inside, target->mapToGlobal(inside), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
    RunPosted();
}

TEST_F(PreviewLayoutTest, KeysAndTheWheelScrollAPageLargerThanTheWindowAndTurnPagesWhereItEnds)
{
    CPreviewView* preview = Open();
    ASSERT_NE(preview, nullptr);
    CFrameWnd* frame = preview->GetParentFrame();
    frame->MoveWindow(0, 0, 700, 600);
    preview->SetZoomState(CPreviewView::ZOOM_IN);
    RunQueuedSizeNotices();
    QWidget* page = AfxWidgetFromHandle(preview->GetSafeHwnd());
    AfxWidgetFromHandle(frame->GetSafeHwnd())->activateWindow();
    RunPosted();
    ASSERT_EQ(QApplication::focusWidget(), page) << "the keys start on the page";
    int low = 0;
    int bottom = 0;
    preview->GetScrollRange(SB_VERT, &low, &bottom);
    ASSERT_GT(bottom, 0) << "zoomed in, the page is taller than the window";
    auto key = [](int k) {
        typedkeys::TypeKey(k);
        RunPosted();
    };
    auto at = [preview](int nBar) { return preview->GetScrollPos(nBar); };

    key(Qt::Key_Down);
    EXPECT_GT(at(SB_VERT), 0);
    key(Qt::Key_Up);
    EXPECT_EQ(at(SB_VERT), 0);
    key(Qt::Key_Right);
    EXPECT_GT(at(SB_HORZ), 0) << "the zoomed page is wider than the window, too";
    key(Qt::Key_Left);
    EXPECT_EQ(at(SB_HORZ), 0);
    TurnWheel(page, -1);
    const int notch = at(SB_VERT);
    EXPECT_GT(notch, 0) << "the wheel scrolls down";
    key(Qt::Key_PageDown);
    EXPECT_GT(at(SB_VERT), notch) << "a window's height further";
    EXPECT_EQ(preview->GetCurrentPage(), 1u);
    for (int i = 0; i < 50 && preview->GetCurrentPage() == 1; ++i) key(Qt::Key_PageDown);
    EXPECT_EQ(preview->GetCurrentPage(), 2u) << "past the end of the page the next one comes";
    EXPECT_EQ(at(SB_VERT), 0) << "from its top";
    key(Qt::Key_PageUp);
    EXPECT_EQ(preview->GetCurrentPage(), 1u);
    EXPECT_EQ(at(SB_VERT), bottom) << "back at the end of the page before";
    TurnWheel(page, 1);
    EXPECT_LT(at(SB_VERT), bottom);

    // Pages that fit turn at once.
    preview->SetZoomState(CPreviewView::ZOOM_OUT);
    RunQueuedSizeNotices();
    struct Turn {
        const char* what;
        std::function<void()> act;
        UINT page;
    };
    const Turn turns[] = {
        {"Page Down", [&] { key(Qt::Key_PageDown); }, 2},
        {"Down", [&] { key(Qt::Key_Down); }, 3},
        {"Down on the last page", [&] { key(Qt::Key_Down); }, 3},
        {"Page Up", [&] { key(Qt::Key_PageUp); }, 2},
        {"wheel up", [&] { TurnWheel(page, 1); }, 1},
        {"wheel down", [&] { TurnWheel(page, -1); }, 2},
        {"Left", [&] { key(Qt::Key_Left); }, 1},
        {"Right", [&] { key(Qt::Key_Right); }, 2},
    };
    for (const Turn& turn : turns) {
        turn.act();
        EXPECT_EQ(preview->GetCurrentPage(), turn.page) << turn.what;
    }
}

} // namespace

// The previews of a printed view: the confirmation preview sends exactly one decision
// however it is left, by mouse or by keyboard alone, the report preview passes its
// buttons on, and a preview pages through the view's pages and ends the view's printing
// once.
#include "tests/framework/ui/ScreenshotFolder.h"
#include "app/CConfirmView.h"
#include "app/CPreviewViewExt.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/CCmdUI.h"
#include "framework/ui/CControlBar.h"
#include "framework/ui/CPrintInfo.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/ScriptedUi.h"
#include "framework/ui/WindowHandle.h"
#include "support/LanguageScripts.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Processes pending events five times over, so that events posted while earlier ones are handled
// also arrive before the test checks. Examples are a decision that waits for the preview's window
// to go, or the close that a button posts; a single pass could leave these still queued.
void RunPosted()
{
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// A view of three pages that logs its printing hooks and the messages of its previews.
class PagesView : public CView {
public:
    // These count the calls of OnBeginPrinting and OnEndPrinting. The tests compare `ends` before
    // and after a preview to check that each preview ends the printing exactly once.
    int begins = 0;
    int ends = 0;
    // The page numbers that OnPrint was asked for, in the order it was asked for them.
    std::vector<UINT> printed;
    // The wParam of each WM_CONFIRM_PREVIEW_DONE, that is, the decision the confirmation preview
    // sent, in the order the decisions came in.
    std::vector<WPARAM> confirmations;
    // The wParam of each WM_PREVIEW_COMMAND that a report preview passed on to the view.
    std::vector<WPARAM> previewCommands;
    // This becomes the maximum page in OnBeginPrinting. With 3 pages, Next Page stops at page 3
    // and the first page has no Previous Page.
    UINT pageCount = 3;
    // A second log kept outside the view, so a test that destroys the view can still read the
    // decisions it heard.
    std::vector<WPARAM>* sink = nullptr; // outlives the view
    // The test sets this to the preview frame's handle. On each decision, OnConfirmed records in
    // frameLiveAtDecision whether that handle was still a window.
    HWND previewFrame = nullptr;
    std::vector<bool> frameLiveAtDecision;
    // A question asked on hearing the decision, as the transfer asks its own.
    bool askOnDecision = false;

    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override { return DoPreparePrinting(pInfo); }
    // Setting the maximum page here is what bounds the preview's paging to pageCount.
    void OnBeginPrinting(CDC*, CPrintInfo* pInfo) override
    {
        ++begins;
        pInfo->SetMaxPage(pageCount);
    }
    // Writes text on each page so that the page has something to show in screenshots of the
    // preview.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        printed.push_back(pInfo->m_nCurPage);
        CString text;
        text.Format("Page %u of the report", pInfo->m_nCurPage);
        pDC->TextOut(200, 200, text);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ++ends; }

protected:
    // Logs the decision in both logs and notes whether the preview frame still existed. When asked
    // to, it then opens a yes/no box, which runs its own modal loop. The return value of 1 tells
    // the sender the message was handled.
    LRESULT OnConfirmed(WPARAM wParam, LPARAM)
    {
        confirmations.push_back(wParam);
        if (sink != nullptr) sink->push_back(wParam);
        frameLiveAtDecision.push_back(previewFrame != nullptr && ::IsWindow(previewFrame));
        if (askOnDecision) AfxMessageBox("Transfer the fields now?", MB_YESNO);
        return 1;
    }
    LRESULT OnPreviewCommand(WPARAM wParam, LPARAM)
    {
        previewCommands.push_back(wParam);
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

// Routes the two application messages to the handlers above; without these entries the logs stay
// empty and every decision test fails.
BEGIN_MESSAGE_MAP(PagesView, CView)
    ON_MESSAGE(WM_CONFIRM_PREVIEW_DONE, OnConfirmed)
    ON_MESSAGE(WM_PREVIEW_COMMAND, OnPreviewCommand)
END_MESSAGE_MAP()

class PreviewTest : public ::testing::Test {
protected:
    // Needs a GUI application and the loaded resource texts, since the preview's toolbar and
    // captions come from them. The view is the first pane of a plain top-level owner window.
    void SetUp() override
    {
        ASSERT_TRUE(AfxEnsureGuiApplication());
        ASSERT_TRUE(texts.Loaded()) << texts.Error();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0));
        view = new PagesView;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &owner, AFX_IDW_PANE_FIRST));
    }
    void TearDown() override
    {
        // Closes a preview that a failed test left open, and lets its posted work run, before the
        // owner goes. The view is destroyed with the owner. The view is null when a test has
        // already destroyed it.
        if (CPreviewView* preview = view != nullptr ? CPreviewView::FindPreviewOf(view) : nullptr) preview->ClosePreview();
        RunPosted();
        if (owner.GetSafeHwnd() != nullptr) owner.DestroyWindow();
        RunPosted();
    }

    // Starts the preview of the given class for the view, with the view also receiving its
    // messages. It returns null when DoPrintPreview fails; otherwise it looks up the preview now
    // attached to the view.
    CPreviewView* Open(const CRuntimeClass* previewClass)
    {
        if (!view->DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, view, previewClass, new CPrintPreviewState)) return nullptr;
        return CPreviewView::FindPreviewOf(view);
    }
    static CFrameWnd* FrameOf(CPreviewView* preview) { return preview->GetParentFrame(); }
    // The preview's button bar is the frame's child with the id AFX_IDW_PREVIEW_BAR; the button
    // ids are looked up inside it.
    static CWnd* BarOf(CPreviewView* preview) { return FrameOf(preview)->GetDlgItem(AFX_IDW_PREVIEW_BAR); }

    // Opened as the user sees it: the window active, its buttons as the idle update
    // leaves them, the keys on the page.
    CPreviewView* OpenForKeys(const CRuntimeClass* previewClass)
    {
        // The frame is activated so that typed keys reach it. RunPosted lets activation and focus
        // settle. Running the bar's command update once by hand then enables and disables the
        // buttons as idle time would. For example, it turns Previous Page off on page 1, which the
        // Tab order test relies on.
        CPreviewView* preview = Open(previewClass);
        if (preview == nullptr) return nullptr;
        AfxWidgetFromHandle(FrameOf(preview)->GetSafeHwnd())->activateWindow();
        RunPosted();
        dynamic_cast<CControlBar&>(*BarOf(preview)).OnUpdateCmdUI(FrameOf(preview), TRUE);
        return preview;
    }

    // The id of the control with the keyboard focus; 0 for the page.
    static int FocusId(CPreviewView* preview)
    {
        // The preview widget itself counts as the page (0). Any other focused widget gives its
        // control id, or -1 when it has no window handle.
        QWidget* focus = QApplication::focusWidget();
        if (focus == AfxWidgetFromHandle(preview->GetSafeHwnd())) return 0;
        HWND handle = AfxHandleFromWidget(focus);
        return handle != nullptr ? CWnd::FromHandle(handle)->GetDlgCtrlID() : -1;
    }

    LanguageScripts texts{"framework.rc", "printing.rc"};
    // Answers the message boxes from queued answers, records them, and counts the modal dialogs
    // still open; the tests check all three.
    ScriptedUi ui;
    CWnd owner;
    PagesView* view = nullptr; // deleted with its window
};

TEST_F(PreviewTest, ConfirmationGivesExactlyOneDecisionHoweverItIsLeft)
{
    struct Case {
        const char* how;
        std::function<void(CPreviewView*)> leave;
        WPARAM decision;
    };
    // Closing the window and pressing Escape count as a rejection, the same as the reject button.
    const Case cases[] = {
        {"accept button", [](CPreviewView* p) { FrameOf(p)->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT); }, AFX_ID_PREVIEW_PRINT},
        {"reject button", [](CPreviewView* p) { FrameOf(p)->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE); }, AFX_ID_PREVIEW_CLOSE},
        {"window closed", [](CPreviewView* p) { FrameOf(p)->SendMessage(WM_CLOSE); }, AFX_ID_PREVIEW_CLOSE},
        {"escape", [](CPreviewView* p) { p->SendMessage(WM_KEYDOWN, VK_ESCAPE); }, AFX_ID_PREVIEW_CLOSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case clears the logs and notes the current end count, since all cases share one
        // view.
        view->confirmations.clear();
        view->printed.clear();
        const int ends = view->ends;
        CPreviewView* preview = Open(RUNTIME_CLASS(CConfirmView));
        ASSERT_NE(preview, nullptr);
        c.leave(preview);
        RunPosted();
        // A second way out afterwards adds nothing.
        if (CPreviewView* still = CPreviewView::FindPreviewOf(view)) FrameOf(still)->SendMessage(WM_CLOSE);
        RunPosted();
        EXPECT_EQ(view->confirmations, std::vector<WPARAM>{c.decision});
        // Exactly one more OnEndPrinting per case, whichever way the preview was left.
        EXPECT_EQ(view->ends, ends + 1);
        EXPECT_EQ(CPreviewView::FindPreviewOf(view), nullptr);
        EXPECT_EQ(ui.PendingModals(), 0u); // accepting opens no print dialog: it only confirms
    }
}

TEST_F(PreviewTest, ConfirmationIsDecidedByKeyboardAlone)
{
    using typedkeys::TypeKey;
    struct Case {
        const char* keys;
        std::function<void()> type;
        WPARAM decision;
    };
    // From the page, Tab reaches the accept button first and Shift+Tab wraps round to the reject
    // button, as the next test's order shows. A and R, with or without Alt, press the buttons
    // directly.
    const Case cases[] = {
        {"Tab, Return", [] { TypeKey(Qt::Key_Tab); TypeKey(Qt::Key_Return); }, AFX_ID_PREVIEW_PRINT},
        {"Tab, Space", [] { TypeKey(Qt::Key_Tab); TypeKey(Qt::Key_Space); }, AFX_ID_PREVIEW_PRINT},
        {"Tab, keypad Enter", [] { TypeKey(Qt::Key_Tab); TypeKey(Qt::Key_Enter, Qt::KeypadModifier); }, AFX_ID_PREVIEW_PRINT},
        {"Alt+A", [] { typedkeys::Alt('a'); }, AFX_ID_PREVIEW_PRINT},
        {"A alone", [] { typedkeys::Letter('a'); }, AFX_ID_PREVIEW_PRINT},
        {"Shift+Tab, Return", [] { TypeKey(Qt::Key_Tab, Qt::ShiftModifier); TypeKey(Qt::Key_Return); }, AFX_ID_PREVIEW_CLOSE},
        {"Alt+R", [] { typedkeys::Alt('r'); }, AFX_ID_PREVIEW_CLOSE},
        {"R alone", [] { typedkeys::Letter('r'); }, AFX_ID_PREVIEW_CLOSE},
        {"Tab, Escape", [] { TypeKey(Qt::Key_Tab); TypeKey(Qt::Key_Escape); }, AFX_ID_PREVIEW_CLOSE},
        {"Escape", [] { TypeKey(Qt::Key_Escape); }, AFX_ID_PREVIEW_CLOSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        view->confirmations.clear();
        CPreviewView* preview = OpenForKeys(RUNTIME_CLASS(CConfirmView));
        ASSERT_NE(preview, nullptr);
        ASSERT_EQ(FocusId(preview), 0) << "the keys start on the page";
        c.type();
        RunPosted();
        EXPECT_EQ(view->confirmations, std::vector<WPARAM>{c.decision});
        // A preview left open would also be found by the next case, so it is closed here after the
        // failure is noted.
        if (CPreviewView* still = CPreviewView::FindPreviewOf(view)) {
            ADD_FAILURE() << "the preview stayed open";
            still->ClosePreview();
            RunPosted();
        }
    }
}

TEST_F(PreviewTest, TabGoesRoundTheEnabledButtonsAndThePageShowingWhereTheFocusIs)
{
    CPreviewView* preview = OpenForKeys(RUNTIME_CLASS(CConfirmView));
    ASSERT_NE(preview, nullptr);
    QWidget* accept = AfxWidgetFromHandle(BarOf(preview)->GetDlgItem(AFX_ID_PREVIEW_PRINT)->GetSafeHwnd());
    // The accept button is captured before any focus, so the first Tab can be shown to change how
    // it looks.
    const QImage unfocused = accept->grab().toImage();
    std::vector<int> forward;
    // Seven presses go round the six enabled buttons and come back to the page.
    for (int i = 0; i < 7; ++i) {
        typedkeys::TypeKey(Qt::Key_Tab);
        forward.push_back(FocusId(preview));
        if (i == 0) EXPECT_NE(accept->grab().toImage(), unfocused) << "the focused button shows its focus";
    }
    // Previous Page is off on the first page.
    const std::vector<int> buttons{AFX_ID_PREVIEW_PRINT, AFX_ID_PREVIEW_NEXT, AFX_ID_PREVIEW_NUMPAGE,
                                   AFX_ID_PREVIEW_ZOOMIN, AFX_ID_PREVIEW_ZOOMOUT, AFX_ID_PREVIEW_CLOSE};
    std::vector<int> round = buttons;
    round.push_back(0);
    EXPECT_EQ(forward, round);
    std::vector<int> backward;
    for (int i = 0; i < 7; ++i) {
        typedkeys::TypeKey(Qt::Key_Tab, Qt::ShiftModifier);
        backward.push_back(FocusId(preview));
    }
    // Shift+Tab visits the same buttons in reverse, starting from the page, and ends on the page
    // again.
    std::vector<int> reverse(buttons.rbegin(), buttons.rend());
    reverse.push_back(0);
    EXPECT_EQ(backward, reverse);
    // Return presses the focused button, whichever it is: Next Page turns the page.
    typedkeys::TypeKey(Qt::Key_Tab);
    typedkeys::TypeKey(Qt::Key_Tab);
    typedkeys::TypeKey(Qt::Key_Return);
    RunPosted();
    EXPECT_EQ(preview->GetCurrentPage(), 2u);
    EXPECT_TRUE(view->confirmations.empty());
}

// The decision's questions run in real modal loops: the preview's window is destroyed
// before the decision arrives, so no loop of theirs is where it goes.
TEST_F(PreviewTest, DecisionArrivesOnceThePreviewWindowIsGone)
{
    const struct {
        const char* how;
        UINT button;
    } cases[] = {{"accept", AFX_ID_PREVIEW_PRINT}, {"reject", AFX_ID_PREVIEW_CLOSE}};
    // The view asks its own question on hearing the decision. IDNO is queued so that this question
    // answers itself.
    view->askOnDecision = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        view->confirmations.clear();
        view->frameLiveAtDecision.clear();
        ui.ClearMessageBoxes();
        CPreviewView* preview = Open(RUNTIME_CLASS(CConfirmView));
        ASSERT_NE(preview, nullptr);
        // The frame's handle is kept so that OnConfirmed can tell whether the frame was still a
        // window at the moment the decision arrived.
        view->previewFrame = FrameOf(preview)->GetSafeHwnd();
        ui.QueueAnswer(IDNO);
        FrameOf(preview)->SendMessage(WM_COMMAND, c.button);
        RunPosted();
        EXPECT_EQ(view->confirmations, std::vector<WPARAM>{c.button});
        // false shows the frame was already destroyed when the decision came, so the question's
        // modal loop did not run inside the preview's window.
        EXPECT_EQ(view->frameLiveAtDecision, std::vector<bool>{false});
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_EQ(ui.MessageBoxes()[0].answer, IDNO);
        EXPECT_EQ(CPreviewView::FindPreviewOf(view), nullptr);
    }
}

TEST_F(PreviewTest, ConfirmationButtonsCarryTheirCaptions)
{
    CPreviewView* preview = Open(RUNTIME_CLASS(CConfirmView));
    ASSERT_NE(preview, nullptr);
    CString accept, reject;
    // The captions come from the string resources that the test expects for the accept and reject
    // buttons.
    accept.LoadString(960);
    reject.LoadString(961);
    struct Case {
        UINT id;
        CString text;
    };
    for (const Case& c : {Case{AFX_ID_PREVIEW_PRINT, accept}, Case{AFX_ID_PREVIEW_CLOSE, reject}}) {
        // The update goes through the frame's command routing; m_bTextSet shows that a handler set
        // the text and did not just enable the button.
        CTestCmdUI state;
        state.m_nID = c.id;
        state.DoUpdate(FrameOf(preview), TRUE);
        EXPECT_TRUE(state.m_bTextSet);
        EXPECT_EQ(std::string(state.m_strText.c_str()), c.text.c_str());
    }
}

TEST_F(PreviewTest, AViewThatGoesAwayHearsTheRejectionBeforeItIsGone)
{
    std::vector<WPARAM> heard;
    view->sink = &heard;
    ASSERT_NE(Open(RUNTIME_CLASS(CConfirmView)), nullptr);
    // The rejection is heard during the destruction itself, before RunPosted. The later RunPosted
    // shows that no second one follows.
    view->DestroyWindow(); // deletes the view
    // Nulled so that TearDown does not look for a preview of the deleted view.
    view = nullptr;
    EXPECT_EQ(heard, std::vector<WPARAM>{AFX_ID_PREVIEW_CLOSE});
    RunPosted();
    EXPECT_EQ(heard.size(), 1u);
}

// Accepted, then the printed view goes before the preview's window is closed: the decision
// that waits for that window finds no view to go to, and touches none.
TEST_F(PreviewTest, AViewGoneBeforeThePreviewWindowGetsNoLateDecision)
{
    std::vector<WPARAM> heard;
    view->sink = &heard;
    CPreviewView* preview = Open(RUNTIME_CLASS(CConfirmView));
    ASSERT_NE(preview, nullptr);
    // Accepting leaves the decision waiting for the frame to go. Destroying the view before that
    // point means the decision must be dropped, not delivered to freed memory.
    FrameOf(preview)->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT);
    view->DestroyWindow(); // deletes the view
    view = nullptr;
    RunPosted();
    EXPECT_TRUE(heard.empty());
}

TEST_F(PreviewTest, ReportPreviewPassesItsButtonsOnAndPagesThrough)
{
    ScreenshotFolder shots{"previews"};
    CPreviewView* preview = Open(RUNTIME_CLASS(CPreviewViewExt));
    ASSERT_NE(preview, nullptr);
    // A report preview opens at the middle zoom.
    EXPECT_EQ(preview->GetZoomState(), UINT(CPreviewView::ZOOM_MIDDLE));
    CFrameWnd* frame = FrameOf(preview);
    // Enlarged so that the screenshot shows the page legibly.
    frame->MoveWindow(0, 0, 700, 800);
    RunPosted();
    EXPECT_TRUE(shots.Save(AfxWidgetFromHandle(frame->GetSafeHwnd())->grab().toImage(), "report-preview.png"));

    // Pages: next up to the last, previous back to the first.
    std::vector<UINT> shown{preview->GetCurrentPage()};
    // Starting on page 1 of 3, four Next Page presses give 2, 3, 3, 3. Paging stops at the maximum
    // page, and one Previous Page press then goes back to 2.
    for (int i = 0; i < 4; ++i) {
        frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
        shown.push_back(preview->GetCurrentPage());
    }
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PREV);
    shown.push_back(preview->GetCurrentPage());
    EXPECT_EQ(shown, (std::vector<UINT>{1, 2, 3, 3, 3, 2}));
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMOUT);
    EXPECT_EQ(preview->GetZoomState(), UINT(CPreviewView::ZOOM_OUT));
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(preview->GetPagesShown(), 2u);
    preview->UpdateWindow();
    RunPosted();
    EXPECT_TRUE(shots.Save(AfxWidgetFromHandle(frame->GetSafeHwnd())->grab().toImage(), "report-preview-two.png"));

    // Save Copy is passed on to the view and the preview stays open.
    frame->SendMessage(WM_COMMAND, ID_PREVIEW_SAVE_COPY); // stays open
    EXPECT_NE(CPreviewView::FindPreviewOf(view), nullptr);
    // Print is passed on too, and it closes the preview. The two commands arrive in the order they
    // were sent.
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT);
    RunPosted();
    EXPECT_EQ(view->previewCommands, (std::vector<WPARAM>{ID_PREVIEW_SAVE_COPY, AFX_ID_PREVIEW_PRINT}));
    // The whole preview ran one begin and one end of printing.
    EXPECT_EQ(view->begins, 1);
    EXPECT_EQ(view->ends, 1);
    EXPECT_EQ(CPreviewView::FindPreviewOf(view), nullptr);
}

} // namespace

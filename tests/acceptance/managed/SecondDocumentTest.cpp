// A second document, however it comes (File > Open, File > New, read from the device),
// is the one the user works on: the main window's title names it, the Window menu checks
// it, and Ctrl+S saves it and not the start-up document.
#include "tests/acceptance/managed/ManagedProgram.h"

#include "app/CTalisoApp.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CPropertySheet.h"
#include "framework/ui/CWnd.h"
#include "framework/ui/WindowHandle.h"

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>

namespace fs = std::filesystem;

namespace managed {
namespace {

struct DocumentCase {
    const char* name;
    // Brings the second document up as the user does.
    std::function<void(class SecondDocument&)> open;
};

void PrintTo(const DocumentCase& way, std::ostream* out) { *out << way.name; }

class SecondDocument : public ManagedTest, public ::testing::WithParamInterface<DocumentCase> {
public:
    std::size_t DocumentCount() { return OnGui([] { return Documents().size(); }).value_or(0); }

    bool SecondDocumentThere()
    {
        return DesktopUser::WaitUntil([&] { return DocumentCount() == 2; }, kAnswerLimit);
    }

    // A file dialog comes up for the command typed; false when none did.
    bool FileDialogFor(DesktopUser::Key key, const fs::path& path)
    {
        const auto before = user.Stacking();
        user.Type(key, {XK_Control_L});
        const DesktopUser::WindowId dialog = NewTopWindow(before);
        if (dialog == 0 || !OnTopAndActive(dialog))
            return false;
        return AnswerFileDialog(path);
    }

    fs::path Saved() const { return ProgramFolder() / "documents" / "Saved.zok"; }
};

void OpenFile(SecondDocument& test)
{
    ASSERT_TRUE(OnGui([path = test.Saved()] { return Documents().front()->OnSaveDocument(path.c_str()); }).value_or(false));
    ASSERT_TRUE(test.FileDialogFor(XK_o, test.Saved())) << "File > Open asks for the file";
}

// Where the user is in the modal window on top: which window, its title and, in a sheet
// or wizard, which page; empty when none is open.
std::string ModalStep()
{
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr)
        return {};
    std::string step = std::to_string(window->internalWinId()) + " \"" + window->windowTitle().toStdString() + "\"";
    CWnd* wnd = CWnd::FromHandlePermanent(AfxHandleFromWidget(window));
    if (auto* sheet = dynamic_cast<CPropertySheet*>(wnd)) {
        CPropertyPage* page = sheet->GetActivePage();
        step += ", page " + std::to_string(sheet->GetActiveIndex()) + " \"" +
                (page != nullptr ? std::string(page->GetCaption().c_str()) : std::string()) + "\"";
    }
    return step;
}

void NewFile(SecondDocument& test)
{
    // The new document's configuration wizard comes up: the user takes what each page
    // proposes (Return presses its default button) until it is done, and does not send
    // the new configuration to the device yet (No in the question at the end). Each key
    // waits for the page the one before it brought.
    constexpr int kMostSteps = 20;
    const auto before = test.user.Stacking();
    test.user.Type(XK_n, {XK_Control_L});
    ASSERT_NE(test.NewTopWindow(before), 0u) << "File > New showed nothing";
    const auto modal = [] { return OnGui(ModalWindowId).value_or(0); };
    const auto step = [] { return OnGui(ModalStep).value_or("?"); };
    bool answered = false;
    for (int taken = 0; taken < kMostSteps && !answered; ++taken) {
        // Between the wizard's end and the question no window may be open for a moment.
        ASSERT_TRUE(DesktopUser::WaitUntil([&] { return modal() != 0; }, kAnswerLimit))
            << "the question whether to send the new configuration did not come";
        const DesktopUser::WindowId shown = modal();
        ASSERT_TRUE(test.ProgramHasKeyboard(shown)) << test.Describe(shown) << " did not get the keyboard";
        const std::string was = step();
        const bool question = OnGui([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; })
                                  .value_or(false);
        ForgetReachedKeys();
        if (question)
            test.user.Type(XK_n, {XK_Alt_L});
        else
            test.user.Type(XK_Return);
        ASSERT_TRUE(DesktopUser::WaitUntil([&] { return step() != was; }, kAnswerLimit))
            << (question ? "Alt+N" : "Return") << " did not move the wizard on from " << was << "; "
            << test.DescribeReachedKeys();
        answered = question;
    }
    ASSERT_EQ(modal(), 0u) << "the wizard of the new document did not end; at " << step();
}

void ReadFromDevice(SecondDocument&)
{
    OnGui([] { PostCommand(ID_CONNECT); });
}

TEST_P(SecondDocument, TheNewDocumentIsTheActiveOne)
{
    const auto firstPath = [] { return std::string(Documents().front()->GetPathName().c_str()); };
    const std::string startPath = OnGui(firstPath).value_or("?");
    GetParam().open(*this);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(SecondDocumentThere()) << "the second document did not appear; shown: " << DescribeShownWindows()
                                       << "; the file dialog: " << fileDialogSteps;
    ASSERT_TRUE(OnTopAndActive(main)) << "the main window with the new document; top " << Describe(user.Top());
    const std::string title = OnGui([] { return std::string(Documents().back()->GetTitle().c_str()); }).value_or("");
    const std::string expected = "Taliso - " + title;
    EXPECT_TRUE(DesktopUser::WaitUntil([&] { return OnGui(MainTitle).value_or("") == expected; }, kAnswerLimit))
        << "main title \"" << OnGui(MainTitle).value_or("") << "\", wanted \"" << expected << "\"";
    EXPECT_EQ(OnGui([] { return ActiveDocument() == Documents().back(); }).value_or(false), true)
        << "the new document's window is the active one";

    // The Window menu, opened from the keyboard, checks the new document.
    ASSERT_TRUE(ProgramHasKeyboard(main)) << "the program did not give the keyboard to the main window";
    user.Type(XK_w, {XK_Alt_L});
    std::string checked;
    EXPECT_TRUE(DesktopUser::WaitUntil([&] { return !(checked = OnGui(CheckedInOpenMenu).value_or("")).empty(); }, kAnswerLimit))
        << "the Window menu opens with a checked entry";
    EXPECT_NE(checked.find(title), std::string::npos) << "checked: \"" << checked << "\", wanted \"" << title << "\"";
    user.Type(XK_Escape);
    user.Type(XK_Escape);
    ASSERT_TRUE(DesktopUser::WaitUntil([&] { return OnGui(CheckedInOpenMenu).value_or("x").empty(); }, kAnswerLimit))
        << "Escape closes the Window menu";

    // Ctrl+S saves the new document: into its own file, or into the one the user names.
    const fs::path target = ProgramFolder() / "documents" / (std::string(GetParam().name) + ".zok");
    const std::string ownPath = OnGui([] { return std::string(Documents().back()->GetPathName().c_str()); }).value_or("");
    if (!ownPath.empty()) {
        const auto old = fs::last_write_time(ownPath) - std::chrono::hours(1);
        fs::last_write_time(ownPath, old);
        user.Type(XK_s, {XK_Control_L});
        EXPECT_TRUE(DesktopUser::WaitUntil([&] { return fs::last_write_time(ownPath) != old; }, 20s))
            << "the new document's file was not saved";
    } else {
        ASSERT_TRUE(FileDialogFor(XK_s, target)) << "Ctrl+S asks where to save the untitled document";
        EXPECT_TRUE(DesktopUser::WaitUntil(
            [&] { return OnGui([] { return std::string(Documents().back()->GetPathName().c_str()); }).value_or("") ==
                         target.string(); },
            20s))
            << "the new document was not saved as " << target << " but is \""
            << OnGui([] { return std::string(Documents().back()->GetPathName().c_str()); }).value_or("?")
            << "\"; shown: " << DescribeShownWindows() << "; the file dialog: " << fileDialogSteps;
    }
    EXPECT_EQ(OnGui(firstPath).value_or("?"), startPath) << "the start-up document was saved instead";
    EXPECT_EQ(OnGui(ModalWindowId).value_or(1), 0u) << "nothing else asks";
}

INSTANTIATE_TEST_SUITE_P(Ways, SecondDocument,
                         ::testing::Values(DocumentCase{"FileOpen", OpenFile}, DocumentCase{"FileNew", NewFile},
                                           DocumentCase{"ReadFromTheDevice", ReadFromDevice}),
                         [](const ::testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace managed

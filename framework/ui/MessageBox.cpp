/*
 * Shows Win32-style message boxes with a QMessageBox: the type flags choose the buttons, the icon,
 * the default button and the Escape button, and the clicked button is mapped back to an ID answer.
 * The three box-showing entry points all go through ShowBox. ShowBox ends any capture first. When
 * a ScriptedUi script is active, it asks the script for an answer, presses that answer's button
 * inside the real box's modal loop, and reports the final answer back. Without a GUI application,
 * nothing is shown and the scripted or default answer is returned.
 */
#include "framework/ui/MessageBox.h"

#include "framework/core/CString.h"
#include "framework/ui/CWaitCursor.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/CWnd.h"
#include "framework/ui/ModalOwner.h"
#include "framework/ui/ScriptedUi.h"
#include "framework/ui/WindowHandle.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <iterator>

namespace {

// The buttons in display order: only the first count entries of results are used, and unused slots
// hold 0.
struct ButtonSet {
    int count;
    int results[3];
};

// MB_OK and any unknown type fall through to a single OK button.
ButtonSet ButtonsOf(UINT nType)
{
    switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL: return {2, {IDOK, IDCANCEL, 0}};
    case MB_ABORTRETRYIGNORE: return {3, {IDABORT, IDRETRY, IDIGNORE}};
    case MB_YESNOCANCEL: return {3, {IDYES, IDNO, IDCANCEL}};
    case MB_YESNO: return {2, {IDYES, IDNO, 0}};
    case MB_RETRYCANCEL: return {2, {IDRETRY, IDCANCEL, 0}};
    default: return {1, {IDOK, 0, 0}};
    }
}

QMessageBox::StandardButton QtButton(int result)
{
    switch (result) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

// Any other icon bits, including none, give no icon.
QMessageBox::Icon QtIcon(UINT nType)
{
    switch (nType & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The box shows the arrow even while the program waits; the wait cursor comes back after.
class ArrowWhileShown {
public:
    // The cursor is overridden only while a wait cursor is up, so the destructor pops exactly the
    // override it pushed.
    ArrowWhileShown() : m_active(AfxWaitCursorDepth() > 0)
    {
        if (m_active)
            QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~ArrowWhileShown()
    {
        if (m_active)
            QApplication::restoreOverrideCursor();
    }
    ArrowWhileShown(const ArrowWhileShown&) = delete;
    ArrowWhileShown& operator=(const ArrowWhileShown&) = delete;

private:
    bool m_active;
};

// Which of the box's buttons gave the answer; closed without one, the cancelling answer if
// the box has one.
int BoxResult(const QMessageBox* box, const ButtonSet& set, QAbstractButton* const* buttons, UINT nType)
{
    QAbstractButton* clicked = box != nullptr ? box->clickedButton() : nullptr;
    for (int i = 0; i < set.count; ++i) {
        if (clicked != nullptr && clicked == buttons[i])
            return set.results[i];
    }
    // A Yes/No box closed from its title bar has no IDCANCEL and two buttons, so it answers with
    // the MB_DEF default.
    for (int i = 0; i < set.count; ++i) {
        if (set.results[i] == IDCANCEL)
            return IDCANCEL;
    }
    return set.count == 1 ? set.results[0] : AfxMessageBoxDefaultResult(nType);
}

// The real box and its modal loop; a scripted answer (0: none) is a press of its button
// posted into that loop.
int ShowRealBox(HWND hWnd, const CString& text, const CString& caption, UINT nType, int scriptedAnswer)
{
    if (!AfxEnsureGuiApplication())
        return scriptedAnswer != 0 ? scriptedAnswer : AfxMessageBoxDefaultResult(nType);
    // The owner, the box and the loop are locals, so they stay alive through Run and BoxResult.
    const ModalOwner owner(hWnd);
    const HeldModal<QMessageBox> box(QtIcon(nType), QString::fromUtf8(caption.c_str()),
                                     QString::fromUtf8(text.c_str()), QMessageBox::NoButton);
    const ButtonSet set = ButtonsOf(nType);
    QAbstractButton* buttons[3] = {};
    for (int i = 0; i < set.count; ++i)
        buttons[i] = box->addButton(QtButton(set.results[i]));
    // The MB_DEF bits shifted down by 8 give a button index: MB_DEFBUTTON2 (0x100) gives 1. An
    // index past the set, such as 2 on a two-button box, leaves Qt's own default in place.
    const int defaultIndex = int((nType & MB_DEFMASK) >> 8);
    if (defaultIndex < set.count)
        box->setDefaultButton(static_cast<QPushButton*>(buttons[defaultIndex]));
    // Escape answers Cancel, and in a one-button box Escape maps to that only button.
    for (int i = 0; i < set.count; ++i) {
        if (set.results[i] == IDCANCEL || set.count == 1)
            box->setEscapeButton(buttons[i]);
    }
    ArrowWhileShown arrow;
    ModalLoop loop(*box.get());
    // If the owner cannot show the box, no loop runs and BoxResult sees no clicked button.
    if (owner.Show(*box.get())) {
        if (scriptedAnswer != 0) {
            // The lambda captures buttons and set by reference; it runs within loop.Run, while
            // both still exist. An answer that matches no button clicks nothing.
            loop.Post([&buttons, &set, scriptedAnswer] {
                for (int i = 0; i < set.count; ++i) {
                    if (set.results[i] == scriptedAnswer)
                        buttons[i]->click();
                }
            });
        }
        loop.Run();
    }
    return BoxResult(box.get(), set, buttons, nType);
}

int ShowBox(HWND hWnd, UINT id, const CString& text, const CString& caption, UINT nType, UINT helpId)
{
    // A box ends a drag under way, scripted or not.
    AfxCancelCaptureForModal();
    ScriptedUi* script = ScriptedUi::Active();
    if (script == nullptr)
        return ShowRealBox(hWnd, text, caption, nType, 0);
    // This count, taken before the script is asked, is handed to CorrectAnswer together with the
    // answer the box really gave.
    const std::size_t record = script->MessageBoxes().size();
    const int answer = ShowRealBox(hWnd, text, caption, nType, script->AnswerMessageBox(id, text, caption, nType, helpId));
    script->CorrectAnswer(record, answer);
    return answer;
}

CString ApplicationCaption()
{
    CString caption = AfxGetAppName();
    // Falls back to Qt's application name only when the app name is empty and a Qt application
    // object exists.
    if (caption.IsEmpty() && QCoreApplication::instance() != nullptr)
        caption = QCoreApplication::applicationName().toStdString();
    return caption;
}

} // namespace

int AfxMessageBoxButtons(UINT nType, int* results)
{
    const ButtonSet set = ButtonsOf(nType);
    // results may be null when only the count is wanted; otherwise it needs room for up to three
    // IDs.
    for (int i = 0; results != nullptr && i < set.count; ++i)
        results[i] = set.results[i];
    return set.count;
}

int AfxMessageBoxDefaultResult(UINT nType)
{
    const ButtonSet set = ButtonsOf(nType);
    const int index = int((nType & MB_DEFMASK) >> 8);
    // An MB_DEF index beyond the buttons falls back to the first button.
    return index < set.count ? set.results[index] : set.results[0];
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    return ShowBox(nullptr, 0, lpszText != nullptr ? lpszText : "", ApplicationCaption(), nType, nIDHelp);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    // A text missing from the language library still tells which message was meant.
    if (!text.LoadString(nIDPrompt))
        text.Format("#%u", nIDPrompt);
    // A help ID of UINT(-1) means the prompt ID is used as the help ID.
    if (nIDHelp == UINT(-1))
        nIDHelp = nIDPrompt;
    return ShowBox(nullptr, nIDPrompt, text, ApplicationCaption(), nType, nIDHelp);
}

int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType)
{
    // A null caption becomes "Error", and hWnd is passed on as the box's owner.
    return ShowBox(hWnd, 0, lpText != nullptr ? lpText : "", lpCaption != nullptr ? lpCaption : "Error", uType, 0);
}

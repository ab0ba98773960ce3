/*
 * Keeps a chain of live test scripts that answer message boxes and drive modal dialogs. Each
 * ScriptedUi makes itself the active one when built and hands back to the one it hid when
 * destroyed, so nested scripts must die in reverse order; Active() gives the innermost.
 * AnswerMessageBox takes the next queued answer when it is a button of the box, logs the box and
 * returns the answer; RunModal takes the next queued script or the default one and calls it on the
 * dialog. Keys set through SetKeyDown are set to -1 again when their object dies.
 */
#include "framework/ui/ScriptedUi.h"

#include "framework/ui/CWnd.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/WindowHandle.h"

#include <algorithm>
#include <utility>

namespace {

// Innermost live script; each ScriptedUi keeps the one it hid in m_outer.
ScriptedUi* g_activeScript = nullptr;
// Shared by every script and outliving them all; empty until a report is set.
ScriptedUi::RetryReport g_unscriptedRetryReport;

// The button that ends a retry prompt without retrying.
int GiveUpAnswer(UINT flags)
{
    int buttons[4] = {};
    const int count = AfxMessageBoxButtons(flags, buttons);
    // A retry-cancel box thus gives Cancel, an abort-retry-ignore box Abort.
    return std::find(buttons, buttons + count, IDCANCEL) != buttons + count ? IDCANCEL : IDABORT;
}

} // namespace

ScriptedUi::ScriptedUi() : m_outer(g_activeScript)
{
    g_activeScript = this;
}

ScriptedUi::~ScriptedUi()
{
    for (int key : m_scriptedKeys)
        AfxSetScriptedKeyState(key, -1);
    // Restoring the saved script is right only while scripts die in reverse order of construction.
    g_activeScript = m_outer;
}

ScriptedUi* ScriptedUi::Active()
{
    return g_activeScript;
}

void ScriptedUi::QueueAnswer(int answer)
{
    m_answers.push_back(answer);
}

ScriptedUi::RetryReport ScriptedUi::SetUnscriptedRetryReport(RetryReport report)
{
    // Swaps the new report in and returns the old one, so a caller can put it back later.
    return std::exchange(g_unscriptedRetryReport, std::move(report));
}

void ScriptedUi::QueueAnswers(std::initializer_list<int> answers)
{
    m_answers.insert(m_answers.end(), answers.begin(), answers.end());
}

void ScriptedUi::QueueModal(ModalScript script)
{
    m_modals.push_back(std::move(script));
}

void ScriptedUi::SetDefaultModal(ModalScript script)
{
    m_defaultModal = std::move(script);
}

void ScriptedUi::SetKeyDown(int virtualKey, bool down)
{
    AfxSetScriptedKeyState(virtualKey, down ? 1 : 0);
    // Each key is remembered once however often it is set, so the destructor resets it once.
    if (std::find(m_scriptedKeys.begin(), m_scriptedKeys.end(), virtualKey) == m_scriptedKeys.end())
        m_scriptedKeys.push_back(virtualKey);
}

int ScriptedUi::AnswerMessageBox(UINT id, const CString& text, const CString& caption, UINT flags, UINT helpId)
{
    MessageBoxRecord record;
    record.id = id;
    record.text = text;
    record.caption = caption;
    record.flags = flags;
    record.helpId = helpId;
    // Starts from the default button, which stands when the queue is empty or the queued answer is
    // no button of this box.
    record.answer = AfxMessageBoxDefaultResult(flags);
    bool answered = false;
    if (!m_answers.empty()) {
        const int scripted = m_answers.front();
        // A queued answer is used up even when rejected, so the next box takes the one after it.
        m_answers.pop_front();
        int buttons[4] = {};
        const int count = AfxMessageBoxButtons(flags, buttons);
        // Queuing IDYES for an MB_OKCANCEL box finds no match: the default result is logged and
        // rejectedAnswer set.
        answered = std::find(buttons, buttons + count, scripted) != buttons + count;
        if (answered)
            record.answer = scripted;
        else
            record.rejectedAnswer = true;
    }
    // Only a retry reached by default becomes giving up; a queued IDRETRY that matched still
    // retries.
    const bool unscriptedRetry = !answered && record.answer == IDRETRY;
    if (unscriptedRetry)
        record.answer = GiveUpAnswer(flags);
    // Logged before the report runs, so the box is already in MessageBoxes() when the report sees
    // it.
    m_boxes.push_back(record);
    if (unscriptedRetry && g_unscriptedRetryReport)
        g_unscriptedRetryReport(record);
    return record.answer;
}

void ScriptedUi::CorrectAnswer(std::size_t box, int answer)
{
    // An index past the log is ignored, as after ClearMessageBoxes emptied it.
    if (box < m_boxes.size())
        m_boxes[box].answer = answer;
}

bool ScriptedUi::RunModal(CWnd& dialog, UINT templateId)
{
    ScriptedUi* script = Active();
    if (script == nullptr)
        return false;
    // The capture ends before any script runs, even when no script is queued.
    AfxCancelCaptureForModal();
    ModalRecord record;
    record.templateId = templateId;
    dialog.GetWindowText(record.caption);
    ModalScript run;
    if (!script->m_modals.empty()) {
        // A queued script is moved out and runs once; the default is copied, so it serves every
        // later run.
        run = std::move(script->m_modals.front());
        script->m_modals.pop_front();
    } else {
        run = script->m_defaultModal;
    }
    // Logged before the script runs, so a nested modal opened by the script is logged after its
    // own.
    record.scripted = static_cast<bool>(run);
    script->m_modalRuns.push_back(record);
    if (run)
        run(dialog);
    // True whenever a script is active, whether or not any script ran.
    return true;
}

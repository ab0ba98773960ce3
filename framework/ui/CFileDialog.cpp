/*
 * Runs an open or save dialog on Qt's QFileDialog and puts the program's own checks on the path it
 * returns. DoModal builds the dialog from the title, the filter pairs that AfxParseFileFilter
 * split and QtFilter rewrote, the initial folder and the initial file. It then loops: each pass
 * shows the dialog, takes the path from the user's selection or from a script's ChooseFile, and
 * hands it to AcceptChoice. A refused path shows the dialog again for a user but cancels a
 * scripted run. HelpKeyWatch turns F1 into a help request while DoModal runs, and the Get
 * accessors read the path stored on IDOK.
 */
#include "framework/ui/CFileDialog.h"

#include "framework/core/CReplacingFile.h"
#include "framework/core/Resources.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/ModalOwner.h"
#include "framework/ui/ScriptedUi.h"
#include "framework/ui/WindowHandle.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/WinHelp.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QStringList>

#include <array>
#include <filesystem>
#include <functional>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

// CString text is treated as UTF-8 when it passes to and from Qt.
QString ToQt(const CString& text) { return QString::fromUtf8(text.c_str()); }

CString FromQt(const QString& text) { return CString(text.toUtf8().toStdString()); }

// "Text files (*.txt)" with "*.txt" stays as it is; otherwise the patterns are added for Qt.
QString QtFilter(const CString& name, const CString& patterns)
{
    QString list = ToQt(patterns);
    // Qt separates patterns with spaces. For example, "*.png;*.jpg" becomes "*.png *.jpg".
    list.replace(u';', u' ');
    const QString shown = ToQt(name);
    // "Text files (*.txt)" with "*.txt" already ends in "(*.txt)", so it is returned unchanged.
    // "Images" with "*.png;*.jpg" becomes "Images (*.png *.jpg)".
    if (shown.endsWith(QLatin1Char(')')) && shown.contains(u'(' + list + u')')) return shown;
    return shown + QStringLiteral(" (") + list + u')';
}

std::filesystem::path PathOf(const CString& text) { return std::filesystem::path(text.str()); }

// While the dialog runs, F1 typed anywhere in it asks for help.
class HelpKeyWatch final : public QObject {
public:
    HelpKeyWatch(QWidget& dialog, std::function<void()> onHelp) : m_dialog(dialog), m_onHelp(std::move(onHelp))
    {
        // The filter sits on the application object, so it sees key presses sent to any widget,
        // including the dialog's focused child. The destructor removes it, so the watch ends with
        // the object's scope.
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~HelpKeyWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    HelpKeyWatch(const HelpKeyWatch&) = delete;
    HelpKeyWatch& operator=(const HelpKeyWatch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only a bare F1 counts. Shift+F1 and other combinations pass through.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !widget) return false;
        if (widget != &m_dialog && !m_dialog.isAncestorOf(widget)) return false;
        m_onHelp();
        // Returning true consumes the key, so the focused widget never gets it as well.
        return true;
    }

private:
    QWidget& m_dialog;
    std::function<void()> m_onHelp;
};

} // namespace

std::vector<std::pair<CString, CString>> AfxParseFileFilter(LPCTSTR lpszFilter)
{
    std::vector<std::pair<CString, CString>> filters;
    const CString filter(lpszFilter);
    std::vector<CString> fields;
    int start = 0;
    // Each '|' ends a field. Text after the last '|' becomes a field only when it is non-empty,
    // because the loop stops once start reaches the length.
    while (start < filter.GetLength()) {
        const int bar = filter.Find('|', start);
        const int end = bar < 0 ? filter.GetLength() : bar;
        fields.push_back(filter.Mid(start, end - start));
        start = end + 1;
    }
    // Trace "Text|*.txt|All|*.*||": the fields are "Text", "*.txt", "All", "*.*" and "". The pairs
    // are taken at i=0 and i=2. At i=4 there is no partner field, so the loop ends with two
    // filters.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i].IsEmpty()) break; // "||" ends the list
        filters.emplace_back(fields[i], fields[i + 1]);
    }
    return filters;
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt), m_strFileName(lpszFileName),
      m_filters(AfxParseFileFilter(lpszFilter))
{
    // Every other OPENFILENAME field keeps its default: filter index 1 and no title or initial
    // folder.
    m_ofn.Flags = dwFlags;
    m_pParentWnd = pParentWnd;
}

CString CFileDialog::GetTitle() const
{
    // An explicit m_ofn title wins over the string resource. The built-in English words are used
    // only when the resource cannot be loaded.
    if (m_ofn.lpstrTitle) return CString(m_ofn.lpstrTitle);
    CString title;
    if (!title.LoadString(m_bOpenFileDialog ? AFX_IDS_OPENFILE : AFX_IDS_SAVEFILE))
        title = m_bOpenFileDialog ? "Open" : "Save As";
    return title;
}

CString CFileDialog::GetFileName() const { return CString(PathOf(m_strPathName).filename().string()); }

// Without the dot; the extension of "name." is empty.
CString CFileDialog::GetFileExt() const
{
    const std::string extension = PathOf(m_strPathName).extension().string();
    // path::extension keeps the dot ("report.txt" gives ".txt"), and substr(1) drops it.
    return CString(extension.empty() ? extension : extension.substr(1));
}

CString CFileDialog::GetFileTitle() const { return CString(PathOf(m_strPathName).stem().string()); }

void CFileDialog::ChooseFile(LPCTSTR lpszPath, DWORD filterIndex)
{
    // DoModal reads these after the dialog's loop ends and clears them before each pass, so a
    // choice from an earlier pass never carries over.
    m_scriptChose = true;
    m_scriptPath = lpszPath;
    if (filterIndex != 0) m_ofn.nFilterIndex = filterIndex;
}

BOOL CFileDialog::AcceptChoice(CString& path)
{
    namespace fs = std::filesystem;
    if (path.IsEmpty()) return FALSE;
    // The path is changed in place, so the caller stores the extended name. For example, "notes"
    // with default "txt" becomes "notes.txt", while "notes.md" is left alone.
    if (!m_strDefExt.IsEmpty() && !PathOf(path).has_extension()) {
        path += ".";
        path += m_strDefExt;
    }
    std::error_code error;
    const fs::path chosen(path.str());
    // The error_code overloads report a filesystem error as "does not exist" instead of throwing.
    const bool exists = fs::exists(chosen, error);
    CString prompt;
    if ((m_ofn.Flags & OFN_FILEMUSTEXIST) && !exists) {
        AfxFormatStrings(prompt, "%1\nFile not found.\nCheck the file name and try again.", std::array{path.c_str()}.data(), 1);
        AfxMessageBox(prompt, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const fs::path folder = chosen.parent_path();
    // A bare file name has an empty parent path, so the folder check is skipped for it.
    if ((m_ofn.Flags & OFN_PATHMUSTEXIST) && !folder.empty() && !fs::is_directory(folder, error)) {
        AfxFormatStrings(prompt, "%1\nPath does not exist.\nCheck the path and try again.", std::array{path.c_str()}.data(), 1);
        AfxMessageBox(prompt, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!m_bOpenFileDialog && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && !AfxConfirmReplaceFile(path)) return FALSE;
    return TRUE;
}

BOOL AfxConfirmReplaceFile(const CString& path)
{
    std::error_code error;
    // Nothing at the path means there is nothing to replace, so the answer is TRUE and no question
    // is asked.
    if (!std::filesystem::exists(PathOf(path), error)) return TRUE;
    // A folder or a file the user may not write would only be refused after a Yes.
    CFileException refusal;
    if (!CReplacingFile::MayReplace(path.c_str(), &refusal)) {
        AfxReportSaveLoadError(path.c_str(), &refusal, TRUE, AFX_IDP_FAILED_ACCESS_WRITE);
        return FALSE;
    }
    CString prompt;
    AfxFormatStrings(prompt, "%1 already exists.\nDo you want to replace it?", std::array{path.c_str()}.data(), 1);
    return AfxMessageBox(prompt, MB_YESNO | MB_ICONEXCLAMATION) == IDYES ? TRUE : FALSE;
}

INT_PTR CFileDialog::DoModal()
{
    // The path is cleared first, so every IDCANCEL leaves GetPathName empty.
    m_strPathName.Empty();
    if (!AfxEnsureGuiApplication()) return IDCANCEL;
    const bool scripted = ScriptedUi::Active() != nullptr;
    const ModalOwner owner(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr);
    const HeldModal<QFileDialog> dialog(nullptr, ToQt(GetTitle()));
    // Qt's own dialog: a native one keeps F1 from the program.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    // The dialog's help (a help-aware prompt answers WM_COMMANDHELP), else the program's.
    const HelpKeyWatch helpKey(*dialog.get(), [this] {
        // A nonzero WindowProc result means the dialog's own help handled the request.
        if (!WindowProc(WM_COMMANDHELP, 0, 0)) AfxWinHelp(0, HELP_CONTENTS);
    });
    dialog->setAcceptMode(m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Qt refuses names that do not exist only for open dialogs with OFN_FILEMUSTEXIST. Every other
    // case accepts any name and leaves the checks to AcceptChoice.
    dialog->setFileMode(m_bOpenFileDialog && (m_ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                                 : QFileDialog::AnyFile);
    // The checks of AcceptChoice ask their own questions.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    QStringList filters;
    for (const auto& [name, patterns] : m_filters) filters << QtFilter(name, patterns);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        // nFilterIndex is 1-based, so 2 selects filters[1]. An index out of range leaves Qt's
        // default selection.
        const int index = int(m_ofn.nFilterIndex) - 1;
        if (index >= 0 && index < filters.size()) dialog->selectNameFilter(filters[index]);
    }
    // An empty initial folder string is treated the same as none.
    if (m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir) dialog->setDirectory(QString::fromUtf8(m_ofn.lpstrInitialDir));
    if (!m_strFileName.IsEmpty()) dialog->selectFile(ToQt(m_strFileName));
    for (;;) {
        // Script results are reset before each pass, so a pass without ChooseFile ends in
        // IDCANCEL.
        m_scriptChose = false;
        m_scriptPath.Empty();
        ModalLoop loop(*dialog.get());
        if (!owner.Show(*dialog.get())) return IDCANCEL;
        // A script is the user of the real dialog: it chooses inside the loop, which then ends.
        if (scripted) {
            // The task is posted, so the script runs inside the loop after the dialog is shown.
            // Reject then ends the loop whether or not the script chose, and the check covers a
            // dialog that is already gone.
            loop.Post([this, &dialog] {
                ScriptedUi::RunModal(*this, 0);
                if (dialog) dialog->reject();
            });
        }
        loop.Run();
        if (!dialog) return IDCANCEL;
        CString path;
        if (scripted) {
            if (!m_scriptChose) return IDCANCEL;
            path = m_scriptPath;
        } else {
            if (dialog->result() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return IDCANCEL;
            path = FromQt(dialog->selectedFiles().front());
            // indexOf returns -1 for an unknown filter, which stores 0. A found filter maps back
            // to the 1-based index.
            m_ofn.nFilterIndex = DWORD(filters.indexOf(dialog->selectedNameFilter()) + 1);
        }
        // AcceptChoice may have added the default extension, and that extended path is the one
        // stored.
        if (AcceptChoice(path)) {
            m_strPathName = path;
            return IDOK;
        }
        // A script has chosen once; a user chooses again.
        if (scripted) return IDCANCEL;
    }
}

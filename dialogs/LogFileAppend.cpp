/*
 * Helpers for a recording log file: choose it with a save dialog, make sure it can be opened or
 * created, then append text to it after each reading. Each failure is shown through the
 * framework's save/load error report with a default prompt.
 */
#include "dialogs/LogFileAppend.h"

#include "dialogs/CHelpFileDialog.h"
#include "framework/core/CFile.h"
#include "framework/core/Resources.h"
#include "framework/ui/CDocument.h"

BOOL ChooseLogFile(CWnd* pParentWnd, UINT filterId, DWORD dwFlags, int nHelpContext, CString& path)
{
    CString filter;
    filter.LoadString(filterId);
    // Without a line feed the whole string is the filter and there is no default extension.
    const int split = filter.Find('\n');
    const CString extension = split < 0 ? CString() : filter.Left(split);
    const CString patterns = split < 0 ? filter : filter.Mid(split + 1);
    CHelpFileDialog dialog(FALSE, extension.c_str(), nullptr, dwFlags, patterns.c_str(), pParentWnd, nHelpContext);
    dialog.SetInitialDirFromProfile("ProtocolResults");
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}

BOOL PrepareLogFile(const CString& path)
{
    CFile file;
    // An existing file is opened as it is; only when that fails is it opened with modeCreate, and
    // only the second attempt's error is reported.
    if (file.Open(path.c_str(), CFile::modeReadWrite))
        return TRUE;
    CFileException error;
    if (file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite, &error))
        return TRUE;
    AfxReportSaveLoadError(path.c_str(), &error, TRUE, kPromptLogCreate);
    return FALSE;
}

BOOL AppendToLogFile(const CString& path, const CString& text)
{
    CFile file;
    CFileException openError;
    if (!file.Open(path.c_str(), CFile::modeWrite, &openError)) {
        AfxReportSaveLoadError(path.c_str(), &openError, FALSE, kPromptLogOpen);
        return FALSE;
    }
    try {
        // Each call reopens the file and seeks to its end, so text always follows what earlier
        // calls wrote.
        file.SeekToEnd();
        file.Write(text.c_str(), UINT(text.GetLength()));
        file.Flush(); // on the disk before the next line is written
        file.Close();
    } catch (CException& e) {
        file.Abort();
        AfxReportSaveLoadError(path.c_str(), &e, TRUE, kPromptLogWrite);
        return FALSE;
    }
    return TRUE;
}

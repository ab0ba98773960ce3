/*
 * Runs the program's life as the application object: AfxWinMain creates Qt if needed, then calls
 * InitApplication, InitInstance, Run and ShutDown on the object whose constructor last registered
 * itself. The object holds the names, the command line, the owned document templates and the
 * recent-file list. Opening a file ranks the templates by MatchDocType, and the recent-file list
 * is rebuilt into the File menu on each command-UI update. Profile settings are loaded on request
 * and saved by ExitInstance in one ProfileBatch commit. Idle work runs in steps from zero-delay Qt
 * timers, each step checking that its object is still the current application.
 */
#include "framework/ui/CWinApp.h"

#include "framework/core/CException.h"
#include "framework/core/Profile.h"
#include "framework/core/ProfileBatch.h"
#include "framework/core/Resources.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CFileDialog.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CNewTypeDlg.h"
#include "framework/ui/CPrintDialog.h"
#include "framework/ui/CView.h"
#include "framework/ui/CWaitCursor.h"
#include "framework/ui/CWnd.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/NumericLocale.h"
#include "framework/ui/WinHelp.h"
#include "framework/ui/WindowHandle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, OnOpenRecentFile)
END_MESSAGE_MAP()

namespace {

// The current application, read by every Afx function below. Each constructor overwrites it, so
// the object constructed last wins. Only the destructor of that same object clears it.
CWinApp* g_application = nullptr;

} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    // A null name leaves m_pszAppName at its empty default.
    if (lpszAppName != nullptr)
        SetAppName(lpszAppName);
    g_application = this;
}

CWinApp::~CWinApp()
{
    if (g_application == this)
        g_application = nullptr;
}

void CWinApp::SetAppName(LPCTSTR lpszAppName)
{
    m_strAppName = lpszAppName;
    // The public pointer points into the member string, so the caller's argument may be freed
    // right after the call. The pointer stays valid until the next SetAppName.
    m_pszAppName = m_strAppName.c_str();
}

void CWinApp::SetProfileName(LPCTSTR lpszProfileName)
{
    m_strProfileName = lpszProfileName;
    m_pszProfileName = m_strProfileName.c_str();
}

void CWinApp::SetHelpFilePath(LPCTSTR lpszHelpFilePath)
{
    m_strHelpFilePath = lpszHelpFilePath;
    m_pszHelpFilePath = m_strHelpFilePath.c_str();
}

void CWinApp::SetCommandLine(int argc, char** argv)
{
    // Calling again replaces the earlier arguments instead of adding to them.
    m_arguments.clear();
    m_strCmdLine.Empty();
    if (argc > 0 && argv != nullptr && argv[0] != nullptr) {
        // Only the file name part of argv[0] is kept, so "/usr/bin/app" gives "app". Without an
        // argv[0] the previous exe name stays.
        m_strExeName = CString(std::filesystem::path(argv[0]).filename().string());
        m_pszExeName = m_strExeName.c_str();
    }
    // argv[0] is skipped and null entries are dropped without a gap. For example {"app", "a",
    // nullptr, "b c"} gives m_arguments {"a", "b c"} and the command line "a b c".
    for (int i = 1; i < argc && argv != nullptr; ++i) {
        if (argv[i] == nullptr)
            continue;
        m_arguments.emplace_back(argv[i]);
        if (!m_strCmdLine.IsEmpty())
            m_strCmdLine += ' ';
        m_strCmdLine += argv[i];
    }
    // Re-pointed after every rebuild, because appending may have moved the string's storage.
    m_lpCmdLine = m_strCmdLine.c_str();
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    // Settings are saved only once LoadStdProfileSettings has run, so a program that never loaded
    // them does not write an empty list over the profile.
    if (m_bStdProfileLoaded)
        SaveStdProfileSettings();
    return 0;
}

// ==================================================================== documents

CDocTemplate* CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> pTemplate)
{
    // A null template is dropped and nullptr returned.
    if (!pTemplate)
        return nullptr;
    // The template is loaded before it joins the list, so no caller ever sees it unloaded through
    // GetDocTemplate.
    pTemplate->LoadTemplate();
    m_templates.push_back(std::move(pTemplate));
    // The application still owns the template; the pointer stays usable until ShutDown clears the
    // list.
    return m_templates.back().get();
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    // Takes ownership of the raw pointer, so the caller must not delete it afterwards.
    AddDocTemplate(std::unique_ptr<CDocTemplate>(pTemplate));
}

CDocTemplate* CWinApp::GetDocTemplate(int index) const
{
    // Negative and out-of-range indexes give nullptr.
    return index >= 0 && std::size_t(index) < m_templates.size() ? m_templates[std::size_t(index)].get() : nullptr;
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    // A null or empty name, or no templates at all, opens nothing.
    if (lpszFileName == nullptr || *lpszFileName == '\0' || m_templates.empty())
        return nullptr;
    CDocTemplate* best = nullptr;
    // A template counts only if its confidence compares above noAttempt. On a tie the earlier
    // template is kept, so the first added wins among equal matches.
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    for (const auto& docTemplate : m_templates) {
        CDocument* open = nullptr;
        const CDocTemplate::Confidence match = docTemplate->MatchDocType(lpszFileName, open);
        // The first template that reports the file already open ends the search, even if a later
        // template would match it better.
        if (match == CDocTemplate::yesAlreadyOpen && open != nullptr) {
            // Already open: its window comes to the front.
            POSITION pos = open->GetFirstViewPosition();
            // A document without views is still returned; only the frame activation is skipped.
            if (CView* view = pos != nullptr ? open->GetNextView(pos) : nullptr) {
                if (CFrameWnd* frame = view->GetParentFrame())
                    frame->ActivateFrame();
            }
            return open;
        }
        if (match > bestMatch) {
            bestMatch = match;
            best = docTemplate.get();
        }
    }
    // If no template ranked above noAttempt, nothing is opened and nullptr is returned.
    return best != nullptr ? best->OpenDocumentFile(lpszFileName) : nullptr;
}

BOOL CWinApp::SaveAllModified()
{
    // Stops at the first template whose documents declined, so later templates are never asked to
    // save.
    for (const auto& docTemplate : m_templates) {
        if (!docTemplate->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (const auto& docTemplate : m_templates)
        docTemplate->CloseAllDocuments(bEndSession);
}

void CWinApp::OnFileNew()
{
    if (m_templates.empty())
        return;
    CDocTemplate* chosen = m_templates.front().get();
    // With one template no dialog appears. With several the user picks one, and cancelling or
    // picking none opens nothing.
    if (m_templates.size() > 1) {
        std::vector<CDocTemplate*> templates;
        for (const auto& docTemplate : m_templates)
            templates.push_back(docTemplate.get());
        CNewTypeDlg dialog(std::move(templates), m_pMainWnd);
        if (dialog.DoModal() != IDOK || dialog.m_pSelectedTemplate == nullptr)
            return;
        chosen = dialog.m_pSelectedTemplate;
    }
    // A null path asks the chosen template for a new document instead of a file.
    chosen->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CString fileName;
    // No template is passed, so the dialog lists every template's filter. A cancelled dialog opens
    // nothing.
    if (!DoPromptFileName(fileName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    OpenDocumentFile(fileName.c_str());
}

BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    // The command ID maps to a list index: ID_FILE_MRU_FILE1 is entry 0 and the next ID is entry
    // 1.
    const std::size_t index = nID - ID_FILE_MRU_FILE1;
    // An ID with no entry in the list returns FALSE, so the command counts as unhandled.
    if (nID < ID_FILE_MRU_FILE1 || index >= m_recentFiles.size())
        return FALSE;
    // The path is copied so that it stays intact if the list changes while the document opens. The
    // failed entry is then found again by value, not by its old index.
    const CString path = m_recentFiles[index];
    if (OpenDocumentFile(path.c_str()) == nullptr) {
        // A file that cannot be opened leaves the list.
        auto it = std::find(m_recentFiles.begin(), m_recentFiles.end(), path);
        if (it != m_recentFiles.end())
            m_recentFiles.erase(it);
    }
    // TRUE whether or not the file opened, because the command itself was handled.
    return TRUE;
}

void CWinApp::OnAppExit()
{
    // Exit goes through WM_CLOSE, so the main window's own close handling decides. Without a live
    // main window nothing happens.
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

namespace {

constexpr const char* kFolderEllipsis = "...";

// The path within what `fits` allows: whole, else its first folder, "..." for the folders
// in between and as many of the last folders as fit, else the file name alone (which is
// never cut).
std::string ShortenedPath(const std::string& path, const std::function<bool(const std::string&)>& fits)
{
    if (fits(path))
        return path;
    std::vector<std::string> parts;
    // Splits on '/' and keeps empty parts, so "/usr/share/doc/a.txt" gives {"", "usr", "share",
    // "doc", "a.txt"}.
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    const std::string& fileName = parts.back();
    // parts[0] is empty for an absolute path: the first folder is then parts[1].
    const std::size_t head = parts.front().empty() ? 2 : 1;
    // Only a path with at least one folder between the head and the file name gets the ellipsis.
    // For example "/usr/a.txt" has none and falls through to the file name.
    if (parts.size() > head + 1) {
        std::string front;
        for (std::size_t i = 0; i < head; ++i)
            front += parts[i] + "/";
        front += kFolderEllipsis;
        // Tries the longest tail first and drops one more folder each time. For the path above the
        // candidates are "/usr/.../doc/a.txt", then "/usr/.../a.txt".
        for (std::size_t firstKept = head + 1; firstKept < parts.size(); ++firstKept) {
            std::string candidate = front;
            for (std::size_t i = firstKept; i < parts.size(); ++i)
                candidate += "/" + parts[i];
            if (fits(candidate))
                return candidate;
        }
    }
    // The file name is returned even when it too is wider than fits allows.
    return fileName;
}

// Recent-file entries take at most a third of the screen's width in the menu's font.
std::string RecentFileMenuPath(const CString& path, const CWnd* mainWnd)
{
    // Uses the screen of the main window if there is one, else the primary screen. With no screen
    // at all the path is shown unshortened.
    QWidget* window = mainWnd != nullptr ? AfxWidgetFromHandle(mainWnd->m_hWnd) : nullptr;
    const QScreen* screen = window != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return path.str();
    // For example, an available width of 1920 pixels allows entries up to 640 pixels in the menu
    // font.
    const int maxWidth = screen->availableGeometry().width() / 3;
    const QFontMetrics metrics(QApplication::font("QMenu"));
    return ShortenedPath(path.str(), [&](const std::string& text) {
        return metrics.horizontalAdvance(QString::fromStdString(text)) <= maxWidth;
    });
}

// "&" in a path would mark a mnemonic.
CString MenuTextOfRecentFile(std::size_t index, const std::string& shownPath)
{
    CString escaped = shownPath;
    // "R&D/a.txt" becomes "R&&D/a.txt", which the menu draws with a single ampersand.
    escaped.Replace("&", "&&");
    CString text;
    // Index 0 becomes "&1 ...", so each entry's mnemonic is its one-based number.
    text.Format("&%u %s", unsigned(index + 1), escaped.c_str());
    return text;
}

// The list names a file as it opens from any working folder: absolute, "." and ".."
// resolved in its spelling.
CString FullPathOf(LPCTSTR lpszPathName)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(lpszPathName, error);
    // If absolute() fails, the name is kept as given. lexically_normal works on the spelling alone
    // and does not follow links, so "/a/b/../c" becomes "/a/c".
    return error ? CString(lpszPathName) : CString(absolute.lexically_normal().string());
}

} // namespace

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    CMenu* menu = pCmdUI->m_pMenu;
    // Without a menu, or for an item that opens a submenu, only the enabled state is set: enabled
    // while the list has entries.
    if (menu == nullptr || pCmdUI->m_pSubMenu != nullptr) {
        pCmdUI->Enable(!m_recentFiles.empty());
        return;
    }
    // The placeholder's text is read once, before the first rebuild deletes it, and reused for
    // every later empty list.
    if (m_strRecentPlaceholder.IsEmpty())
        menu->GetMenuString(ID_FILE_MRU_FILE1, m_strRecentPlaceholder, MF_BYCOMMAND);
    // Every possible entry ID is deleted first, so a shorter list never leaves items from an
    // earlier, longer one.
    for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id)
        menu->DeleteMenu(id, MF_BYCOMMAND);
    const UINT at = pCmdUI->m_nIndex;
    // At most one item per ID from ID_FILE_MRU_FILE1 to ID_FILE_MRU_LAST is shown, however long
    // the list is.
    const std::size_t count = std::min<std::size_t>(m_recentFiles.size(), ID_FILE_MRU_LAST - ID_FILE_MRU_FILE1 + 1);
    if (count == 0) {
        // The placeholder returns at the same position, disabled, with the first entry's ID, so
        // the next update finds it again.
        menu->InsertMenu(at, MF_BYPOSITION | MF_STRING, ID_FILE_MRU_FILE1, m_strRecentPlaceholder.c_str());
        // The item count changed, so the caller's loop bound is refreshed.
        pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
        pCmdUI->Enable(FALSE);
        return;
    }
    // Entries go in at consecutive positions from the placeholder's old position, in list order.
    for (std::size_t i = 0; i < count; ++i) {
        menu->InsertMenu(at + UINT(i), MF_BYPOSITION | MF_STRING, ID_FILE_MRU_FILE1 + UINT(i),
                         MenuTextOfRecentFile(i, RecentFileMenuPath(m_recentFiles[i], m_pMainWnd)).c_str());
    }
    pCmdUI->Enable(TRUE);
    // The caller goes on after the last entry.
    pCmdUI->m_nIndex = at + UINT(count) - 1;
    // With at = 5 and 3 entries, the items sit at 5, 6 and 7 and m_nIndex becomes 7. The count
    // grew by two, so m_nIndexMax is read again.
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate)
{
    CString filter;
    CString defaultExt;
    // Adds "name|*ext|" only when the template has both strings. For example "Text" and ".txt"
    // give "Text|*.txt|".
    auto addTemplate = [&](CDocTemplate* docTemplate) {
        CString name;
        CString ext;
        if (docTemplate->GetDocString(name, CDocTemplate::filterName) &&
            docTemplate->GetDocString(ext, CDocTemplate::filterExt))
            filter += name + "|*" + ext + "|";
    };
    if (pTemplate != nullptr) {
        addTemplate(pTemplate);
        CString ext;
        if (pTemplate->GetDocString(ext, CDocTemplate::filterExt))
            defaultExt = ext.Left(1) == "." ? ext.Mid(1) : ext;
    } else {
        for (const auto& docTemplate : m_templates)
            addTemplate(docTemplate.get());
    }
    CString allFilter;
    allFilter.LoadString(AFX_IDS_ALLFILTER);
    // The "all files" entry always comes last, and the doubled bar ends the filter list.
    filter += allFilter + "|*.*||";

    // An empty default extension or starting name is passed as nullptr. OFN_HIDEREADONLY and
    // OFN_OVERWRITEPROMPT are always added to the caller's flags.
    CFileDialog dialog(bOpenFileDialog, defaultExt.IsEmpty() ? nullptr : defaultExt.c_str(),
                       fileName.IsEmpty() ? nullptr : fileName.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | lFlags,
                       filter.c_str(), m_pMainWnd);
    CString title;
    title.LoadString(nIDSTitle);
    // A title string that fails to load leaves the dialog's own title.
    if (!title.IsEmpty())
        dialog.m_ofn.lpstrTitle = title.c_str();
    // title and directory are locals that outlive DoModal, so the pointers stored in m_ofn stay
    // valid for the whole dialog.
    const CString directory = GetDocumentDirectory();
    if (!directory.IsEmpty())
        dialog.m_ofn.lpstrInitialDir = directory.c_str();
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // fileName changes only when the user confirms.
    fileName = dialog.GetPathName();
    return TRUE;
}

// ==================================================================== profile

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    return GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    // A null default becomes an empty string, so a missing entry reads as an empty CString.
    return ReadProfileString(lpszSection, lpszEntry, lpszDefault != nullptr ? lpszDefault : "", m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    CString text;
    text.Format("%d", nValue);
    return WritePrivateProfileString(lpszSection, lpszEntry, text.c_str(), m_pszProfileName);
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    return WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

namespace {

constexpr const char* kRecentSection = "Recent File List";
constexpr const char* kSettingsSection = "Settings";
constexpr const char* kPreviewPagesKey = "PreviewPages";

CString RecentKey(std::size_t index)
{
    CString key;
    // Keys count from 1: index 0 is "File1".
    key.Format("File%u", unsigned(index + 1));
    return key;
}

} // namespace

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // Marked first, so ExitInstance saves these settings even if no entry was found.
    m_bStdProfileLoaded = true;
    m_nMaxMRU = nMaxMRU;
    // Reloading replaces the list.
    m_recentFiles.clear();
    for (std::size_t i = 0; i < nMaxMRU; ++i) {
        const CString path = GetProfileString(kRecentSection, RecentKey(i).c_str());
        // Empty and duplicate entries are skipped, so the list may be shorter than nMaxMRU and
        // later entries move up.
        if (!path.IsEmpty() && std::find(m_recentFiles.begin(), m_recentFiles.end(), path) == m_recentFiles.end())
            m_recentFiles.push_back(path);
    }
    // A missing preview count reads as 0.
    m_nNumPreviewPages = GetProfileInt(kSettingsSection, kPreviewPagesKey, 0);
}

BOOL CWinApp::SaveStdProfileSettings()
{
    if (m_pszProfileName == nullptr || *m_pszProfileName == '\0')
        return FALSE; // a program without a profile keeps nothing
    // Every write goes into one batch and reaches the file in the single Commit, so a failure is
    // reported once rather than per key.
    ProfileBatch ini(m_pszProfileName);
    WriteStdProfileSettings(ini);
    if (ini.Commit())
        return TRUE;
    AfxReportProfileWriteError(m_pszProfileName, ini.Error());
    return FALSE;
}

void CWinApp::WriteStdProfileSettings(ProfileBatch& ini)
{
    // Keys of entries that are gone are removed, so an old name never comes back.
    for (std::size_t i = 0; i < m_nMaxMRU; ++i) {
        // With m_nMaxMRU 4 and two files, File1 and File2 get the paths and File3 and File4 are
        // written with nullptr.
        ini.WriteString(kRecentSection, RecentKey(i).c_str(),
                        i < m_recentFiles.size() ? m_recentFiles[i].c_str() : nullptr);
    }
    // A count of 0 writes nothing for PreviewPages.
    if (m_nNumPreviewPages != 0) {
        CString pages;
        pages.Format("%d", int(m_nNumPreviewPages));
        ini.WriteString(kSettingsSection, kPreviewPagesKey, pages.c_str());
    }
}

void AfxReportProfileWriteError(LPCTSTR lpszFileName, int nOsError)
{
    CString text;
    AfxFormatString2(text, AFX_IDP_PROFILE_NOT_SAVED, lpszFileName != nullptr ? lpszFileName : "",
                     CFileException::OsErrorText(nOsError).c_str());
    AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION, AFX_IDP_PROFILE_NOT_SAVED);
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    // Nothing is recorded before LoadStdProfileSettings sets a maximum, or when that maximum is 0.
    if (lpszPathName == nullptr || *lpszPathName == '\0' || m_nMaxMRU == 0)
        return;
    // Entries are compared after normalising, so "./a.txt" and the same file by absolute path
    // become one entry.
    const CString path = FullPathOf(lpszPathName);
    auto it = std::find(m_recentFiles.begin(), m_recentFiles.end(), path);
    if (it != m_recentFiles.end())
        m_recentFiles.erase(it);
    // The file moves to the front and the oldest entries past the maximum drop off. With a maximum
    // of 4, {a,b,c,d} plus c gives {c,a,b,d}, and plus e gives {e,a,b,c}.
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > m_nMaxMRU)
        m_recentFiles.resize(m_nMaxMRU);
}

int CWinApp::Run()
{
    // A main window already gone (the user ended the program during start-up) would never
    // end the loop: its quit request came before the loop.
    if (!AfxEnsureGuiApplication() || m_pMainWnd == nullptr)
        return ExitInstance();
    // The program ends when its main window is destroyed, not when Qt sees no window.
    QApplication::setQuitOnLastWindowClosed(false);
    // The first idle step is queued before exec, so idle work runs as soon as the loop has drained
    // its first messages.
    RequestIdle();
    QApplication::exec();
    return ExitInstance();
}

void CWinApp::ShutDown()
{
    // Documents close while their templates still exist, and the templates are cleared last.
    CloseAllDocuments(TRUE);
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr)
        m_pMainWnd->DestroyWindow();
    // Cleared even if the window was already gone, so nothing reaches a destroyed window through
    // m_pMainWnd.
    m_pMainWnd = nullptr;
    m_templates.clear();
}

void CWinApp::WinHelp(ULONG_PTR dwData, UINT nCmd)
{
    AfxWinHelp(dwData, nCmd);
}

void CWinApp::OnHelp()
{
    WinHelp(0, HELP_CONTENTS);
}

void CWinApp::OnHelpIndex()
{
    WinHelp(0, HELP_INDEX);
}

void CWinApp::OnHelpUsing()
{
    WinHelp(0, HELP_HELPONHELP);
}

void CWinApp::OnContextHelp()
{
    // Context help shows the contents, the same as OnHelp.
    WinHelp(0, HELP_CONTENTS);
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    // Only the step with count 0 does any work; later counts just end the cycle.
    if (lCount <= 0) {
        CWnd* mainWnd = m_pMainWnd;
        // A hidden or destroyed main window gets no command-UI update.
        if (mainWnd != nullptr && mainWnd->m_hWnd != nullptr && mainWnd->IsWindowVisible()) {
            mainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
            mainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
            // Frames of their own that the main window owns (the print preview) have bars too.
            for (HWND owned : AfxOwnedHandles(mainWnd->m_hWnd)) {
                // Only owned windows with a permanent CFrameWnd object are updated; the main
                // window's own descendants were already reached above.
                auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(owned));
                if (frame != nullptr && frame->IsWindowVisible()) {
                    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
                    frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
                }
            }
        }
    }
    // TRUE only for count 0. RunIdleStep therefore runs once more with count 1, gets FALSE, and
    // stops.
    return lCount < 1;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    // Walks from the message's window up through its parents with no stop window, so any ancestor
    // with a permanent object may consume the message.
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

void CWinApp::DoWaitCursor(int nCode)
{
    AfxApplyWaitCursor(nCode);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    // The numeric ID is wrapped as an integer resource name and looked up in the current resource
    // module.
    return ::LoadCursor(AfxGetResourceHandle(), TALISO_INTRESOURCE(nIDResource));
}

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const
{
    return ::LoadCursor(AfxGetResourceHandle(), lpszResourceName);
}

HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const
{
    // A null module selects the standard cursors.
    return ::LoadCursor(nullptr, lpszCursorName);
}

// Each idle step runs from a zero timer, so that messages arriving meanwhile run first
// and start the count again at 0.
void CWinApp::RequestIdle()
{
    // Every request restarts the count at 0, so the full idle work runs again after the queue
    // empties, even when a step is already queued.
    m_idleCount = 0;
    // At most one step is queued at a time, and nothing is scheduled without a GUI application.
    if (m_idleScheduled || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    m_idleScheduled = true;
    // A step queued for an application that is no longer the current one does nothing.
    QTimer::singleShot(0, QCoreApplication::instance(), [app = this] {
        if (g_application == app)
            app->RunIdleStep();
    });
}

void CWinApp::RunIdleStep()
{
    // Cleared before OnIdle, so a RequestIdle made during it can queue the next step.
    m_idleScheduled = false;
    // The count is read before OnIdle, which therefore sees 0, 1 and so on. A RequestIdle
    // meanwhile resets the stored count to 0.
    const LONG count = m_idleCount++;
    if (count == 0)
        AfxReleaseCoveredBackBuffers();
    if (!OnIdle(count)) {
        // The idle work is finished: the count resets and nothing more runs until the next
        // RequestIdle.
        m_idleCount = 0;
        return;
    }
    // A RequestIdle during OnIdle has already queued the next step, and a second one would run the
    // idle work twice.
    if (m_idleScheduled)
        return;
    m_idleScheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [app = this] {
        if (g_application == app)
            app->RunIdleStep();
    });
}

CWinApp* AfxGetApp()
{
    return g_application;
}

CWnd* AfxGetMainWnd()
{
    return g_application != nullptr ? g_application->m_pMainWnd : nullptr;
}

LPCTSTR AfxGetAppName()
{
    // Without an application this returns an empty string, not nullptr.
    return g_application != nullptr ? g_application->m_pszAppName : "";
}

void AfxPostQuitMessage(int nExitCode)
{
    // Without a Qt application object there is no loop to end, so nothing happens.
    if (QCoreApplication::instance() == nullptr)
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [nExitCode] { QCoreApplication::exit(nExitCode); }, Qt::QueuedConnection);
}

void AfxRequestIdleProcessing()
{
    if (g_application != nullptr)
        g_application->RequestIdle();
}

int AfxWinMain(int argc, char** argv)
{
    // Qt keeps a reference to the count for the life of the application object.
    static int s_argc = 0;
    s_argc = argc;
    std::unique_ptr<QApplication> qtApplication;
    // An existing Qt application is reused. Only one created here is destroyed when AfxWinMain
    // returns.
    if (QCoreApplication::instance() == nullptr)
        qtApplication = std::make_unique<QApplication>(s_argc, argv);
    AfxResetNumericLocale();

    CWinApp* app = AfxGetApp();
    // Without an application object constructed before this call there is nothing to run, and -1
    // is returned.
    if (app == nullptr)
        return -1;
    app->SetCommandLine(argc, argv);
    // InitInstance runs only if InitApplication succeeded.
    const bool started = app->InitApplication() && app->InitInstance();
    // A failed start skips Run but still calls ExitInstance, and ShutDown follows in both cases.
    const int result = started ? app->Run() : app->ExitInstance();
    app->ShutDown();
    return result;
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog dialog(TRUE, PD_ALLPAGES | PD_NOSELECTION, m_pMainWnd);
    dialog.DoModal();
}

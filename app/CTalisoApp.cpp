/*
 * Runs the application's start and end. At start-up it loads the language library named in the INI
 * file, takes a single-instance lock, loads the settings, registers the ZOK and KVR templates,
 * creates the main frame and probes for a device. It then reads the device into a new document, or
 * runs the port wizard and the family choice. m_simulatedFamily drives simulation and the status
 * pane. m_hLanguage is the resource handle shared with the framework, driver and simulator until
 * ReleaseProgramResources. m_bSettingsLoaded decides whether the settings may be written when the
 * program exits.
 */
#include "app/CTalisoApp.h"

#include "app/CAboutDialog.h"
#include "app/CKVRDoc.h"
#include "app/CKVRView.h"
#include "app/CSplashDialog.h"
#include "app/CTalisoMDIChildWnd.h"
#include "app/CTalisoMDIFrameWnd.h"
#include "app/settings/CTalisoSetup.h"
#include "app/StatusPaneText.h"
#include "app/CZOKDoc.h"
#include "app/CZOKView.h"
#include "app/CCommonDoc.h"
#include "device/CAPISensor.h"
#include "device/dialogs/CLoginDialog.h"
#include "device/CSensor.h"
#include "device/DeviceProcedures.h"
#include "dialogs/CComWizard.h"
#include "dialogs/CDeviceFamilyDialog.h"
#include "dialogs/CTalisoSetupDialog.h"
#include "driver/orudrv.h"
#include "framework/core/CException.h"
#include "framework/core/InstanceLock.h"
#include "framework/core/Library.h"
#include "framework/core/Profile.h"
#include "framework/core/ProfileBatch.h"
#include "framework/core/Resources.h"
#include "framework/ui/CCmdUI.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CView.h"
#include "framework/ui/CWaitCursor.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/WinHelp.h"
#include "simulator/orusim.h"

#include <sys/stat.h>

const char* const kLanguageLibraryMissingText =
    "The language conversion will not be effective since the required DLL was not found!";

namespace {

// Holds the language count "lan_numbers" and the chosen "language"; each language's own keys live
// in the section that LanguageSection builds.
constexpr const char* kLanguageSection = "LANGUAGE";
// Used whenever a language section has no "dll" key, both at start-up and in the language menu.
constexpr const char* kDefaultLanguageLibrary = "LAN_GER.DLL";
constexpr const char* kDefaultHelpFile = "HELP_ENG.HLP";
constexpr const char* kNoLanguageText = "No language found";
// InitInstance treats a lock of this name that is not held as a sign that another instance is
// running.
constexpr const char* kInstanceLockName = "TEST";
constexpr DWORD kMainFrameStyle = 0xCF8000;
constexpr UINT kSettingsPages = 3;

bool FileExists(const CString& path)
{
    struct stat info {};
    // Fails for missing paths and for directories or other non-regular files.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A library name as the loader would find it in a directory: the ".DLL" of a name the
// INI file gives stands for the ".so" beside it.
bool LibraryFileExists(const CString& directory, const CString& name)
{
    return FileExists(CString(LibraryPathForName(name.c_str(), directory.c_str()).c_str()));
}

} // namespace

IMPLEMENT_DYNAMIC(CTalisoApp, CWinAppExt)

BEGIN_MESSAGE_MAP(CTalisoApp, CWinAppExt)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
    ON_COMMAND(ID_HELP_INDEX, CWinApp::OnHelpIndex)
    ON_COMMAND(ID_HELP_USING, CWinApp::OnHelpUsing)
    ON_COMMAND(ID_CONTEXT_HELP, CWinApp::OnContextHelp)
    ON_COMMAND(ID_DEFAULT_HELP, CWinApp::OnHelpIndex)
    ON_COMMAND(ID_HELP_SEARCH, OnHelpSearch)
    ON_COMMAND(ID_HELP_TOPIC_FIELDS, OnHelpFields)
    ON_COMMAND(ID_HELP_TOPIC_DEVICES, OnHelpDevices)
    ON_COMMAND(ID_DEVICE_TYPE, OnDeviceType)
    ON_UPDATE_COMMAND_UI(ID_DEVICE_TYPE, OnUpdateDeviceType)
    ON_COMMAND(ID_LOGIN, OnLogin)
    ON_COMMAND(ID_SETTINGS, OnSettings)
    ON_UPDATE_COMMAND_UI(ID_SETTINGS, OnUpdateSettings)
    ON_COMMAND(ID_DRIVER_SETUP, OnDriverSetup)
    ON_UPDATE_COMMAND_UI(ID_DRIVER_SETUP, OnUpdateDriverSetup)
    ON_COMMAND(ID_CONNECT, OnConnect)
    ON_COMMAND(ID_COM_WIZARD, OnComWizard)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpenDocument)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, OnOpenRecentFile)
    ON_COMMAND_EX_RANGE(ID_LANGUAGE_FIRST, ID_LANGUAGE_LAST, OnLanguage)
    ON_UPDATE_COMMAND_UI(ID_PANE_DEVICE_FAMILY, OnUpdateDeviceTypePane)
END_MESSAGE_MAP()

CTalisoApp::CTalisoApp() = default;

// Covers runs where ShutDown never happened; a second release does nothing because the handle is
// nulled and the lock already reset.
CTalisoApp::~CTalisoApp()
{
    ReleaseProgramResources();
}

void CTalisoApp::ShutDown()
{
    CWinAppExt::ShutDown();
    ReleaseProgramResources();
}

void CTalisoApp::ReleaseProgramResources()
{
    // Clears the global registration only while it still points at this object.
    if (GetProcedureApplication() == this)
        SetProcedureApplication(nullptr);
    // The login dialog is a global; dropping its back pointer stops it reaching a destroyed
    // application.
    theLoginDialog.SetApplication(nullptr);
    if (m_hLanguage != nullptr) {
        // The driver and the simulator forget the handle before the module is freed, so neither
        // keeps a handle to an unloaded library.
        OruDrvSetResourceHandle(0);
        OruSimSetResourceHandle(0);
        // Resets the framework's resource handle only if it is still this library.
        if (AfxGetResourceHandle() == m_hLanguage)
            AfxSetResourceHandle(nullptr);
        FreeLibrary(m_hLanguage);
        m_hLanguage = nullptr;
    }
    m_pInstanceLock.reset();
}

CTalisoApp* GetTalisoApp()
{
    return dynamic_cast<CTalisoApp*>(AfxGetApp());
}

BOOL CTalisoApp::InitInstance()
{
    // The INI name must be set before LoadLanguageLibrary reads any profile value.
    SetIniFileName();
    // Loaded first because the title and every later message come from the library; only its own
    // failure uses the built-in English text.
    if (!LoadLanguageLibrary()) {
        AfxMessageBox(kLanguageLibraryMissingText, MB_ICONHAND);
        return FALSE;
    }
    CString title;
    title.LoadString(IDS_APP_TITLE);

    // Taken after the language load so that the "already running" message appears in the chosen
    // language.
    m_pInstanceLock = std::make_unique<InstanceLock>(kInstanceLockName);
    if (!m_pInstanceLock->IsHeld()) {
        AfxMessageBox(IDP_ALREADY_RUNNING, MB_ICONHAND);
        return FALSE;
    }
    if (!title.IsEmpty())
        SetAppName(title.c_str());
    // Four recent files, matching the ID_FILE_MRU_FILE1..4 range in the message map.
    LoadStdProfileSettings(4);

    CSplashDialog* splash = nullptr;
    CSplashDialog::Open(&splash);

    GetTalisoSetup().Load(m_pszProfileName);
    // Marks the settings as this run's own, so WriteStdProfileSettings may write them on exit.
    m_bSettingsLoaded = TRUE;
    // Registered before the templates and the frame exist, so procedures and the login dialog can
    // reach the application.
    SetProcedureApplication(this);
    theLoginDialog.SetApplication(this);
    theLoginDialog.SetStartLevel();

    AddTemplates();

    auto frame = std::make_unique<CTalisoMDIFrameWnd>();
    // On failure the unique_ptr still owns the frame and deletes it.
    if (!frame->LoadFrame(IDR_MAINFRAME, kMainFrameStyle)) {
        CSplashDialog::CloseIfOpen(splash);
        return FALSE;
    }
    m_pMainWnd = frame.release(); // the window owns itself from here on

    // The probe runs before the window is shown; its result decides whether the port wizard runs.
    BOOL found = ProbeDevice();
    // Needs the main frame's menu bar, so it runs only after LoadFrame has succeeded.
    BuildLanguageMenu();
    m_pMainWnd->ShowWindow(SW_MAXIMIZE);
    OnIdle(0); // the bars as they stand, before the first paint and the questions below
    m_pMainWnd->UpdateWindow();
    // The document named on the command line opens while the splash is still up.
    OpenCommandLineDocument();
    CSplashDialog::CloseIfOpen(splash);

    if (!found)
        found = RunFindDevice();
    BOOL newDocument = TRUE;
    // The connect attempt runs only if the user says yes; if it fails, newDocument stays TRUE and
    // an empty document is still offered.
    if (found && AfxMessageBox(IDP_READ_FROM_DEVICE, MB_YESNO | MB_ICONQUESTION) == IDYES && ConnectAndOpen())
        newDocument = FALSE;
    theLoginDialog.RunLogin();
    if (m_pMainWnd == nullptr)
        return FALSE; // the user ended the program while it started
    if (newDocument && theLoginDialog.CanCreateDocument())
        m_pMainWnd->PostMessage(WM_COMMAND, ID_FILE_NEW, 0);
    return TRUE;
}

int CTalisoApp::ExitInstance()
{
    return CWinAppExt::ExitInstance(); // saves the settings with the recent-file list
}

void CTalisoApp::WriteStdProfileSettings(ProfileBatch& ini)
{
    // Settings that were never loaded are the built-in defaults: writing them would
    // overwrite the user's file after a failed start.
    if (m_bSettingsLoaded)
        GetTalisoSetup().Write(ini);
    // The base adds the recent-file list to the same batch.
    CWinAppExt::WriteStdProfileSettings(ini);
}

BOOL CTalisoApp::SaveSettings()
{
    ProfileBatch ini(m_pszProfileName);
    // Writes whether or not m_bSettingsLoaded is set; OnSettings calls it after the user confirms
    // the sheet.
    GetTalisoSetup().Write(ini);
    // Nothing reaches the file until Commit; on failure, the profile name and the batch's error
    // are reported.
    if (ini.Commit())
        return TRUE;
    AfxReportProfileWriteError(m_pszProfileName, ini.Error());
    return FALSE;
}

BOOL CTalisoApp::SaveAllModified()
{
    for (int i = 0; i < GetDocTemplateCount(); ++i) {
        CDocTemplate* docTemplate = GetDocTemplate(i);
        POSITION pos = docTemplate->GetFirstDocPosition();
        while (pos != nullptr) {
            // Documents that are not CCommonDoc are skipped; a mode of 0 means no mode needs
            // aborting.
            auto* document = dynamic_cast<CCommonDoc*>(docTemplate->GetNextDoc(pos));
            if (document != nullptr && document->GetMode() != 0)
                document->AbortActiveMode();
        }
    }
    // The base then asks the save questions; its result becomes the caller's answer.
    return CWinAppExt::SaveAllModified();
}

void CTalisoApp::CloseAllDocuments()
{
    // The parameterless override forwards FALSE to the base overload; the header's
    // using-declaration keeps that overload visible.
    CWinApp::CloseAllDocuments(FALSE);
}

void CTalisoApp::ShowMessageBarText(const CString& text, BOOL repaintNow)
{
    auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    // Text sent before the frame exists, or after its window is gone, is dropped.
    if (frame == nullptr || frame->m_hWnd == nullptr)
        return;
    frame->SetMessageText(text.c_str());
    // Repaints at once, for callers busy in long operations that do not return to the message
    // loop.
    if (repaintNow)
        frame->UpdateWindow();
}

void CTalisoApp::AddTemplates()
{
    // ZOK is added first; both pointers are kept so ConnectAndOpen can pick a template by family.
    m_pZOKTemplate = AddDocTemplate(std::make_unique<CMultiDocTemplate>(
        IDR_ZOKTYPE, RUNTIME_CLASS(CZOKDoc), RUNTIME_CLASS(CTalisoMDIChildWnd), RUNTIME_CLASS(CZOKView)));
    m_pKVRTemplate = AddDocTemplate(std::make_unique<CMultiDocTemplate>(
        IDR_KVRTYPE, RUNTIME_CLASS(CKVRDoc), RUNTIME_CLASS(CTalisoMDIChildWnd), RUNTIME_CLASS(CKVRView)));
}

BOOL CTalisoApp::ProbeDevice()
{
    CWaitCursor wait;
    CSensor sensor(CSensor::kUnknownFamily);
    // When a family is being simulated, the probe talks to the simulator instead of the port.
    sensor.SetSimulated(IsSimulating());
    BOOL found = FALSE;
    // Close pairs with Open and Free pairs with Load, so each undo runs only after its own step
    // succeeded.
    if (sensor.Load(m_pszProfileName)) {
        if (sensor.Open()) {
            found = sensor.EnsureFamily(FALSE);
            sensor.Close();
        }
        sensor.Free();
    }
    return found;
}

BOOL CTalisoApp::RunFindDevice()
{
    CComWizard wizard(m_pMainWnd);
    // A nonzero wizard result counts as found; otherwise the user may pick a family to simulate.
    if (wizard.DoModal() != 0)
        return TRUE;
    CDeviceFamilyDialog familyDialog(m_pMainWnd);
    if (familyDialog.DoModal() != IDOK)
        return FALSE;
    m_simulatedFamily = familyDialog.GetFamilyByte();
    // Refreshes the status pane so the simulated family shows at once.
    OnIdle(-1);
    return TRUE;
}

BOOL CTalisoApp::ConnectAndOpen()
{
    CSensor sensor(CSensor::kUnknownFamily);
    if (!ConnectSensor(sensor, TRUE))
        return FALSE;
    BYTE family = kNoFamily;
    // When simulating, the chosen family is used; otherwise family 0 is tried, then 1. A device
    // that answers only to 1 gets the KVR template.
    if (IsSimulating())
        family = m_simulatedFamily;
    else if (sensor.ProbeFamily(0, FALSE))
        family = 0;
    else if (sensor.ProbeFamily(1, FALSE))
        family = 1;
    // The sensor is disconnected before the document opens; the document learns from
    // IsConnectOnNew that it should read the device.
    DisconnectSensor(sensor, TRUE);
    if (family == kNoFamily) {
        AfxMessageBox(IDP_NO_FAMILY_ANSWERED, MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Family 0 opens a ZOK document; any other answered family opens a KVR document.
    CDocTemplate* docTemplate = family == 0 ? m_pZOKTemplate : m_pKVRTemplate;
    m_bConnectOnNew = 1;
    CDocument* document = docTemplate->OpenDocumentFile(nullptr, TRUE);
    // Reset even when OpenDocumentFile returns null, so the flag is raised only during this one
    // open.
    m_bConnectOnNew = 0;
    return document != nullptr;
}

void CTalisoApp::OpenCommandLineDocument()
{
    // The shell has split the line: a path with blanks arrives as one argument.
    if (!m_arguments.empty() && !m_arguments.front().IsEmpty())
        OpenDocumentFile(m_arguments.front().c_str());
}

CString CTalisoApp::LanguageSection(int language) const
{
    CString section;
    // Language 2 gives "LANGUAGE_2".
    section.Format("LANGUAGE_%d", language);
    return section;
}

int CTalisoApp::ReadLanguageCount()
{
    const int count = int(GetProfileInt(kLanguageSection, "lan_numbers", 0));
    // A negative count in the file is treated as no languages.
    return count < 0 ? 0 : count;
}

BOOL CTalisoApp::LoadLanguageLibrary()
{
    const int count = ReadLanguageCount();
    m_nLanguage = int(GetProfileInt(kLanguageSection, "language", 1));
    // An out-of-range choice falls back to 1. For example, language 5 with a count of 3 becomes 1,
    // and so does any choice when the count is 0.
    if (m_nLanguage < 1 || m_nLanguage > count)
        m_nLanguage = 1;
    const CString section = LanguageSection(m_nLanguage);
    const CString libraryName = GetProfileString(section.c_str(), "dll", kDefaultLanguageLibrary);
    // An empty "dll" value fails the start with the built-in English message.
    if (libraryName.IsEmpty())
        return FALSE;
    HINSTANCE library = LoadLibrary(libraryName.c_str());
    if (library == nullptr)
        return FALSE;
    // The old library is freed only after the new one has loaded, so a failed load keeps the
    // current resources.
    if (m_hLanguage != nullptr)
        FreeLibrary(m_hLanguage);
    m_hLanguage = library;
    AfxSetResourceHandle(library);

    const CString helpName = GetProfileString(section.c_str(), "help", kDefaultHelpFile);
    // The help file is looked up in the INI file's directory, not the working directory.
    SetHelpFilePath((GetIniDirectory() + helpName).c_str());

    OruDrvSetResourceHandle(reinterpret_cast<intptr_t>(library));
    OruSimSetResourceHandle(reinterpret_cast<intptr_t>(library));
    return TRUE;
}

void CTalisoApp::BuildLanguageMenu()
{
    const int count = ReadLanguageCount();
    // Without languages or a frame, the placeholder item stays as it is.
    if (count == 0 || m_pMainWnd == nullptr)
        return;
    CMenu* menuBar = m_pMainWnd->GetMenu();
    if (menuBar == nullptr)
        return;
    CString existing;
    // If the first language item already exists, the popup was built earlier; this stops it being
    // built twice.
    if (menuBar->GetMenuString(ID_LANGUAGE_FIRST + 1, existing, MF_BYCOMMAND) > 0)
        return;
    CString itemText;
    // The placeholder's text becomes the popup's title; without the placeholder there is nothing
    // to replace.
    if (menuBar->GetMenuString(ID_LANGUAGE_FIRST, itemText, MF_BYCOMMAND) <= 0)
        return;

    CMenu popup;
    popup.CreatePopupMenu();
    const CString section = LanguageSection(m_nLanguage);
    // Shows at most LAST−FIRST = 20 entries, ids FIRST+1 to LAST, so every item falls inside the
    // handler's range; a count of 25 shows 20.
    const int shown = count < int(ID_LANGUAGE_LAST - ID_LANGUAGE_FIRST) ? count : int(ID_LANGUAGE_LAST - ID_LANGUAGE_FIRST);
    for (int i = 1; i <= shown; ++i) {
        CString key;
        key.Format("lan_%d", i);
        // Names are read from the current language's section, so the menu appears in the language
        // now loaded.
        const CString text = GetProfileString(section.c_str(), key.c_str(), kNoLanguageText);
        popup.AppendMenu(MF_STRING | (i == m_nLanguage ? MF_CHECKED : MF_UNCHECKED), ID_LANGUAGE_FIRST + UINT(i),
                         text.c_str());
    }
    // Detach hands the popup to the menu bar, which then owns it.
    menuBar->ModifyMenu(ID_LANGUAGE_FIRST, MF_BYCOMMAND | MF_POPUP, UINT_PTR(popup.Detach()), itemText.c_str());
    m_pMainWnd->DrawMenuBar();
}

BOOL CTalisoApp::OnLanguage(UINT nID)
{
    // Id 40003 gives language 3; ID_LANGUAGE_FIRST itself gives 0 and is rejected.
    const int language = int(nID - ID_LANGUAGE_FIRST);
    // Returning FALSE from this range handler lets the command continue routing.
    if (language < 1 || ReadLanguageCount() < language)
        return FALSE;
    const CString libraryName =
        GetProfileString(LanguageSection(language).c_str(), "dll", kDefaultLanguageLibrary);
    // Only checks that the library file exists beside the INI file; the library is not loaded
    // until the next start.
    if (!libraryName.IsEmpty() && LibraryFileExists(GetIniDirectory(), libraryName)) {
        CString number;
        number.Format("%d", language);
        ProfileBatch ini(m_pszProfileName);
        ini.WriteString(kLanguageSection, "language", number);
        if (!ini.Commit()) {
            AfxReportProfileWriteError(m_pszProfileName, ini.Error());
            // The command counts as handled, but m_nLanguage stays unchanged when the write fails.
            return TRUE;
        }
        // The resources in use stay those of the old library for this run.
        m_nLanguage = language;
        AfxMessageBox(IDP_LANGUAGE_NEXT_START, MB_ICONINFORMATION);
    } else {
        AfxMessageBox(IDP_LANGUAGE_FILE_MISSING, MB_ICONINFORMATION);
    }
    return TRUE;
}

CString CTalisoApp::GetDocumentDirectory()
{
    // Empty when the INI file has no such key.
    return GetProfileString("DIRECTORY", "Configurations", "");
}

void CTalisoApp::OnAppAbout()
{
    CAboutDialog about(m_pMainWnd);
    about.DoModal();
}

void CTalisoApp::OnHelpSearch()
{
    // Topic 0 with a partial key opens the help's search.
    WinHelp(0, HELP_PARTIALKEY);
}

void CTalisoApp::OnHelpFields()
{
    WinHelp(kHelpTopicFields, HELP_CONTEXT);
}

void CTalisoApp::OnHelpDevices()
{
    WinHelp(kHelpTopicDevices, HELP_CONTEXT);
}

void CTalisoApp::OnDeviceType()
{
    CDeviceFamilyDialog dialog(m_pMainWnd);
    // The current simulated family is preselected only while simulating.
    if (IsSimulating())
        dialog.m_nFamily = m_simulatedFamily;
    if (dialog.DoModal() == IDOK) {
        m_simulatedFamily = dialog.GetFamilyByte();
        return;
    }
    // Cancelling at the standard level just ends the simulation.
    if (theLoginDialog.GetLevel() == CLoginDialog::kStandardLevel) {
        m_simulatedFamily = kNoFamily;
        return;
    }
    // At any other level, the documents must be saved and closed before the level drops; if the
    // user refuses to save, nothing changes.
    if (SaveAllModified()) {
        CWinApp::CloseAllDocuments(FALSE);
        theLoginDialog.SetLevel(CLoginDialog::kStandardLevel);
        m_simulatedFamily = kNoFamily;
    }
}

void CTalisoApp::OnUpdateDeviceType(CCmdUI*)
{
}

void CTalisoApp::OnLogin()
{
    theLoginDialog.RunLogin();
}

void CTalisoApp::OnSettings()
{
    CTalisoSetupDialog sheet(m_pMainWnd);
    if (sheet.Edit(kSettingsPages) != IDOK)
        return;
    // A failed write is reported inside SaveSettings; the views are refreshed either way.
    SaveSettings();
    for (int i = 0; i < GetDocTemplateCount(); ++i) {
        CDocTemplate* docTemplate = GetDocTemplate(i);
        POSITION pos = docTemplate->GetFirstDocPosition();
        while (pos != nullptr)
            docTemplate->GetNextDoc(pos)->UpdateAllViews(nullptr, 0, nullptr);
    }
}

void CTalisoApp::OnUpdateSettings(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(theLoginDialog.CanChangeSettings());
}

void CTalisoApp::OnDriverSetup()
{
    CAPISensor sensor;
    // Nothing is shown when the driver cannot be loaded from the INI settings.
    if (!sensor.Load(m_pszProfileName))
        return;
    if (!sensor.Setup(m_pMainWnd)) {
        const CString reason = sensor.TakeDriverError();
        // The driver's error text is shown only when there is one.
        if (!reason.IsEmpty())
            AfxMessageBox(reason.c_str(), MB_ICONEXCLAMATION);
    }
    sensor.Free();
}

void CTalisoApp::OnUpdateDriverSetup(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(theLoginDialog.CanSetupDriver());
}

void CTalisoApp::OnConnect()
{
    ConnectAndOpen();
}

void CTalisoApp::OnComWizard()
{
    CComWizard wizard(m_pMainWnd);
    wizard.DoModal();
}

void CTalisoApp::OnFileOpenDocument()
{
    CString fileName;
    if (!DoPromptFileName(fileName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    OpenDocumentFile(fileName.c_str());
}

void CTalisoApp::OnUpdateDeviceTypePane(CCmdUI* pCmdUI)
{
    CString text;
    // Family 1 shows the KVR text and 0 the ZOK text; any other value, including kNoFamily, leaves
    // the pane blank and disabled.
    if (m_simulatedFamily == 1)
        text.LoadString(IDS_SIMULATED_KVR);
    else if (m_simulatedFamily == 0)
        text.LoadString(IDS_SIMULATED_ZOK);
    if (!text.IsEmpty())
        FitStatusPaneToText(pCmdUI, text);
    pCmdUI->Enable(!text.IsEmpty());
    pCmdUI->SetText(text.c_str());
}

void ReportFileException(LPCTSTR fileName, CException* e, BOOL bSaving, UINT nIDPDefault)
{
    AfxReportSaveLoadError(fileName, e, bSaving, nIDPDefault);
}

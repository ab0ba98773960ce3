/*
 * Implements the document for a device family; the class is a template over the family's
 * configuration type and is built for two families. It holds its own configuration in m_pConfig
 * and can temporarily hold a device's configuration in m_pDeviceConfig, for example while the
 * device report is printed. m_state keeps the selected scanner, the current and second field
 * selections, and the file and identity state. Commands reach it through a hand-built message map
 * that falls back to CCommonDoc. Device-specific steps go through DeviceFamily<Config>, and the
 * teach-in and verify helpers here feed taught or verified contours back into the document and
 * request the next mode.
 */
#include "app/CDeviceDoc.h"

#include <algorithm>
#include <thread>

#include "app/CSelectorComboBox.h"
#include "app/CTalisoApp.h"
#include "app/settings/CTalisoSetup.h"
#include "dialogs/CQuestionDialog.h"
#include "app/CDeviceReport.h"
#include "app/DeviceDocCombos.h"
#include "app/DeviceFamily.h"
#include "app/DeviceTransfer.h"
#include "device/dialogs/CLoginDialog.h"
#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "framework/ui/CCmdUI.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/CWaitCursor.h"
#include "framework/ui/MessagePump.h"
#include "model/CKVRConfig.h"
#include "model/CPolyShelter.h"
#include "model/CScan.h"
#include "model/CShelter.h"
#include "model/CZOKConfig.h"

// The device commands run only while no mode is active, and only with the user's right.
void EnableIdleCommand(CCmdUI* pCmdUI, const CCommonDoc& doc, int right, BOOL more)
{
    // All three conditions must hold. For example, OnUpdateReadField passes whether a current
    // field exists as the last argument, so it stays disabled without one even when the user has
    // the right.
    pCmdUI->Enable(right != 0 && doc.GetMode() == kModeNone && more);
}

// The commands both families route alike; each family's map adds its own. (A class
// template cannot use BEGIN_MESSAGE_MAP, so the map is spelled out.)
template <class Config>
const AFX_MSGMAP* CDeviceDoc<Config>::GetMessageMap() const
{
    // Framework routing asks for this map; it is the same static map that GetThisMessageMap
    // builds.
    return GetThisMessageMap();
}

template <class Config>
const AFX_MSGMAP* CDeviceDoc<Config>::GetThisMessageMap()
{
    using ThisClass = CDeviceDoc;
    // Save As shares OnUpdateFileSave with Save, so both follow the same save right. The all-zero
    // entry with AfxSig::End marks the end of the table.
    static const AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_COMMAND(ID_FILE_SAVE, OnFileSave)
        ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
        ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
        ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateFileSave)
        ON_COMMAND(ID_EDIT_CONFIGURATION, OnEditConfiguration)
        ON_COMMAND(ID_READ_CONFIGURATION, OnReadConfiguration)
        ON_COMMAND(ID_TEST_CONNECTION, OnTestConnection)
        ON_COMMAND(ID_READ_FIELD, OnReadField)
        ON_UPDATE_COMMAND_UI(ID_EDIT_CONFIGURATION, OnUpdateEditConfiguration)
        ON_UPDATE_COMMAND_UI(ID_READ_CONFIGURATION, OnUpdateReadConfiguration)
        ON_UPDATE_COMMAND_UI(ID_TEST_CONNECTION, OnUpdateTestConnection)
        ON_UPDATE_COMMAND_UI(ID_READ_FIELD, OnUpdateReadField)
        ON_COMMAND(ID_PROTOCOL_RESULTS, OnProtocolResults)
        ON_UPDATE_COMMAND_UI(ID_PROTOCOL_RESULTS, OnUpdateProtocolResults)
        ON_COMMAND(ID_DIAGNOSIS_RESULTS, OnDiagnosisResults)
        ON_UPDATE_COMMAND_UI(ID_DIAGNOSIS_RESULTS, OnUpdateDiagnosisResults)
        ON_COMMAND(ID_FIELD_TRANSFER, OnFieldTransfer)
        ON_UPDATE_COMMAND_UI(ID_FIELD_TRANSFER, OnUpdateFieldTransfer)
        ON_COMMAND(ID_WRITE_SYSTEM, OnWriteSystem)
        ON_UPDATE_COMMAND_UI(ID_WRITE_SYSTEM, OnUpdateWriteSystem)
        ON_COMMAND(ID_SCANNER_SESSION, OnScannerSession)
        ON_UPDATE_COMMAND_UI(ID_SCANNER_SESSION, OnUpdateScannerSession)
        ON_COMMAND(ID_MODE_EDIT, OnModeEdit)
        ON_UPDATE_COMMAND_UI(ID_MODE_EDIT, OnUpdateModeEdit)
        ON_COMMAND(ID_MODE_MONITOR, OnModeMonitor)
        ON_UPDATE_COMMAND_UI(ID_MODE_MONITOR, OnUpdateModeMonitor)
        ON_COMMAND(ID_MODE_TEACH_IN, OnModeTeachIn)
        ON_UPDATE_COMMAND_UI(ID_MODE_TEACH_IN, OnUpdateModeTeachIn)
        ON_COMMAND(ID_MODE_VERIFY, OnModeVerify)
        ON_UPDATE_COMMAND_UI(ID_MODE_VERIFY, OnUpdateModeVerify)
        ON_COMMAND(ID_MODE_REPLAY, OnModeReplay)
        ON_UPDATE_COMMAND_UI(ID_MODE_REPLAY, OnUpdateModeReplay)
        {0, 0, 0, 0, AfxSig::End, nullptr}};
    // Commands with no entry here are looked up in CCommonDoc's map next.
    static const AFX_MSGMAP messageMap = {&CCommonDoc::GetThisMessageMap, &messageEntries[0]};
    return &messageMap;
}

// firstScanner is kept so each new configuration can select its first field again.
template <class Config>
CDeviceDoc<Config>::CDeviceDoc(int noScanner, int firstScanner) : m_state(noScanner), m_nFirstScanner(firstScanner)
{
}

template <class Config>
CDeviceDoc<Config>::~CDeviceDoc() = default;

// ------------------------------------------------------------ configuration access

template <class Config>
void CDeviceDoc<Config>::SetConfiguration(std::unique_ptr<Config> config, BOOL temporary)
{
    // TRUE only when a temporary configuration arrives while none is held. A repeated temporary
    // call, or any non-temporary one, passes FALSE to m_state.
    const BOOL keepOwn = temporary && m_pDeviceConfig == nullptr;
    if (temporary)
        m_pDeviceConfig = std::move(config);
    else
        m_pConfig = std::move(config);
    m_state.SelectFirstField(m_nFirstScanner, keepOwn);
}

template <class Config>
void CDeviceDoc<Config>::ReleaseConfiguration(BOOL restore)
{
    // Restoring drops only the temporary configuration and restores the selections, and it does
    // nothing if none is held. Otherwise both configurations are dropped and the selections are
    // cleared.
    if (restore) {
        if (m_pDeviceConfig == nullptr)
            return;
        m_pDeviceConfig.reset();
        m_state.RestoreSelections();
        return;
    }
    m_pDeviceConfig.reset();
    m_pConfig.reset();
    m_state.ClearSelections();
}

template <class Config>
CShelter* CDeviceDoc<Config>::GetCurrentObject()
{
    // The current and second fields are looked up from m_state's selections through FieldOf.
    return FieldOf(m_state.m_current);
}

template <class Config>
CShelter* CDeviceDoc<Config>::GetSecondObject()
{
    return FieldOf(m_state.m_second);
}

// ------------------------------------------------------------ bar controls

template <class Config>
void CDeviceDoc<Config>::OnSelectorChange(CSelectorComboBox* pCombo)
{
    // A combo with no usable pick changes nothing and leaves the document unmodified.
    const std::optional<int> scanner = PickedScanner(*pCombo);
    if (!scanner)
        return;
    m_state.m_nSelectedScanner = *scanner;
    SetModifiedFlag();
    UpdateAllViews(nullptr, kHintSelectedScannerChanged);
}

template <class Config>
void CDeviceDoc<Config>::FillFirstObjectCombo(CSelectorComboBox* pCombo)
{
    ::FillFirstObjectCombo(*pCombo, GetFieldItems(), m_state.m_current);
    // The first-object combo is remembered after it is filled.
    m_pFirstObjectCombo = pCombo;
}

template <class Config>
void CDeviceDoc<Config>::FillSecondObjectCombo(CSelectorComboBox* pCombo)
{
    ::FillSecondObjectCombo(*pCombo, GetFieldItems(), m_state.m_second);
}

template <class Config>
void CDeviceDoc<Config>::OnFirstObjectChange(CSelectorComboBox* pCombo)
{
    // The picker is told whether edit mode is active and can resolve selections to fields through
    // the lambda.
    const std::optional<CShelterSelection> picked =
        PickedFirstObject(*pCombo, m_state.m_current, GetMode() == kModeEdit,
                          [this](CShelterSelection selection) { return FieldOf(selection); });
    if (!picked)
        return;
    m_state.m_current = *picked;
    SetModifiedFlag();
    UpdateAllViews(nullptr, kHintCurrentObjectChanged);
}

template <class Config>
void CDeviceDoc<Config>::OnSecondObjectChange(CSelectorComboBox* pCombo)
{
    const std::optional<CShelterSelection> picked = PickedSecondObject(*pCombo, m_state.m_second);
    if (!picked)
        return;
    m_state.m_second = *picked;
    SetModifiedFlag();
    UpdateAllViews(nullptr, kHintCurrentObjectChanged);
}

// ------------------------------------------------------------ document life and file

template <class Config>
void CDeviceDoc<Config>::DeleteContents()
{
    // After the base clean-up, both configurations are dropped and the selections are cleared.
    CCommonDoc::DeleteContents();
    ReleaseConfiguration(FALSE);
}

template <class Config>
BOOL CDeviceDoc<Config>::OnNewDocument()
{
    if (!CCommonDoc::OnNewDocument())
        return FALSE;
    const CTalisoApp* app = GetTalisoApp();
    // When the application connects on new, the document is filled from the device. Otherwise the
    // wizard builds the configuration. A null result from either path cancels the new document.
    if (app != nullptr && app->IsConnectOnNew()) {
        NewDocumentReading<Config> reading = ReadNewDocument();
        if (reading.config == nullptr)
            return FALSE;
        SetConfiguration(std::move(reading.config), FALSE);
        m_state.SetIdentity(reading.deviceName, reading.deviceType);
    } else {
        std::unique_ptr<Config> config = RunNewWizard();
        if (config == nullptr)
            return FALSE;
        if (theLoginDialog.CanSendConfiguration() &&
            AfxMessageBox(IDP_OFFER_SEND_CONFIGURATION, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            // The send command is only posted, so it runs after this method has stored the
            // configuration below.
            if (CWnd* main = AfxGetMainWnd())
                main->PostMessage(WM_COMMAND, ID_SEND_CONFIGURATION, 0);
        }
        SetConfiguration(std::move(config), FALSE);
        LoadDefaultIdentity();
    }
    // A new document starts modified, so closing it asks about saving.
    SetModifiedFlag();
    NotifyFrames(kNotifyRefillCombos);
    return TRUE;
}

template <class Config>
NewDocumentReading<Config> CDeviceDoc<Config>::ReadNewDocument()
{
    using Family = DeviceFamily<Config>;
    return ReadNewDocumentFromDevice(Family::ReadIdentification, Family::ReadConfiguration);
}

template <class Config>
BOOL CDeviceDoc<Config>::OnOpenDocument(LPCTSTR lpszPathName)
{
    if (!CCommonDoc::OnOpenDocument(lpszPathName))
        return FALSE;
    // A file that m_state refuses at the user's level is unloaded again and the open fails.
    if (m_state.IsRefusedAtUserLevel()) {
        AfxMessageBox(IDP_SIMULATED_FILE_REFUSED);
        DeleteContents();
        return FALSE;
    }
    NotifyFrames(kNotifyRefillCombos);
    return TRUE;
}

template <class Config>
BOOL CDeviceDoc<Config>::OnSaveDocument(LPCTSTR lpszPathName)
{
    // The simulated-file mark is set before writing, so the stored state carries it. If the save
    // fails, the previous value is put back; for example, 0 stays 0 in memory when the write
    // fails.
    const int before = m_state.m_nSimulatedFile;
    m_state.MarkSimulatedFile();
    if (CCommonDoc::OnSaveDocument(lpszPathName))
        return TRUE;
    m_state.m_nSimulatedFile = before;
    return FALSE;
}

template <class Config>
BOOL CDeviceDoc<Config>::SaveModified()
{
    // Without the save right, this returns TRUE without asking, so unsaved changes are dropped on
    // close.
    if (IsSavePromptSkipped())
        return TRUE;
    return theLoginDialog.CanSaveDocument() ? CCommonDoc::SaveModified() : TRUE;
}

template <class Config>
void CDeviceDoc<Config>::Serialize(CArchive& ar)
{
    CCommonDoc::Serialize(ar);
    // Only the own configuration is stored, and a missing one aborts the save with an archive
    // exception. Loading drops any temporary configuration, takes the loaded one as the own one,
    // and then checks the selections against it.
    if (ar.IsStoring()) {
        if (m_pConfig == nullptr)
            AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName.c_str());
        StoreDocumentLevel(ar, m_state.GetOwnFileState(IsDeviceConfigurationShown()), *m_pConfig);
        return;
    }
    DocumentFileState loaded;
    std::unique_ptr<Config> config;
    LoadDocumentLevel(ar, loaded, config);
    m_pDeviceConfig.reset();
    m_pConfig = std::move(config);
    m_state.TakeFileState(loaded);
    CheckSelections();
}

// ------------------------------------------------------------ print of the device's configuration

template <class Config>
int CDeviceDoc<Config>::PreparePrint(int nKind)
{
    // Other print kinds need no preparation and succeed. The device report reads the device's
    // configuration and shows it instead of the own one.
    if (nKind != kPrintDeviceReport)
        return TRUE;
    using Family = DeviceFamily<Config>;
    return ShowConfigurationOfDevice(*this, Family::ReadIdentification, Family::ReadConfiguration);
}

template <class Config>
void CDeviceDoc<Config>::EndPrint(int nKind)
{
    // Pairs with PreparePrint: after a device report, the own configuration is shown again.
    if (nKind == kPrintDeviceReport)
        RestoreOwnConfiguration(*this, FALSE);
}

// ------------------------------------------------------------ commands

template <class Config>
void CDeviceDoc<Config>::ConfigurationReplaced()
{
    // Common follow-up once the own configuration has been replaced: the selections are checked,
    // the default identity is reloaded, and views and frame combos are refreshed.
    CheckSelections();
    LoadDefaultIdentity();
    SetModifiedFlag();
    UpdateAllViews(nullptr, 0);
    NotifyFrames(kNotifyRefillCombos);
}

template <class Config>
void CDeviceDoc<Config>::OnEditConfiguration()
{
    // A null result means nothing was edited, and the own configuration stays as it was.
    std::unique_ptr<Config> edited = EditConfiguration(m_pConfig.get());
    if (edited == nullptr)
        return;
    m_pConfig = std::move(edited);
    ConfigurationReplaced();
}

template <class Config>
void CDeviceDoc<Config>::OnReadConfiguration()
{
    // The configuration read replaces the own one: unsaved changes are asked about first.
    if (!SaveModified())
        return;
    // The read runs only after unsaved changes have been handled. A null result leaves the
    // document unchanged.
    std::unique_ptr<Config> config = ReadConfigurationFromDevice(DeviceFamily<Config>::ReadConfiguration);
    if (config == nullptr)
        return;
    SetConfiguration(std::move(config), FALSE);
    ConfigurationReplaced();
}

template <class Config>
void CDeviceDoc<Config>::OnTestConnection()
{
    using Sensor = typename DeviceFamily<Config>::Sensor;
    // The family's sensor type is tested inside an identified session.
    RunIdentifiedSession<Sensor>([](Sensor& sensor) { return TestConnection(sensor, TRUE); });
}

template <class Config>
void CDeviceDoc<Config>::OnReadField()
{
    // Reading needs a current field, and unsaved changes are handled first. The field is read for
    // the current selection and becomes the current object.
    if (!SaveModified() || GetCurrentObject() == nullptr)
        return;
    std::unique_ptr<CShelter> field = ReadDeviceField(m_state.m_current);
    if (field == nullptr)
        return;
    SetCurrentObject(field.get());
    LoadDefaultIdentity();
    SetModifiedFlag();
    UpdateAllViews(nullptr, kHintCurrentObjectChanged);
}

template <class Config>
void CDeviceDoc<Config>::OnUpdateEditConfiguration(CCmdUI* pCmdUI)
{
    EnableIdleCommand(pCmdUI, *this, theLoginDialog.CanEditConfiguration());
}

template <class Config>
void CDeviceDoc<Config>::OnUpdateReadConfiguration(CCmdUI* pCmdUI)
{
    EnableIdleCommand(pCmdUI, *this, theLoginDialog.CanReadConfiguration());
}

template <class Config>
void CDeviceDoc<Config>::OnUpdateTestConnection(CCmdUI* pCmdUI)
{
    EnableIdleCommand(pCmdUI, *this, theLoginDialog.CanTestConnection());
}

template <class Config>
void CDeviceDoc<Config>::OnProtocolResults()
{
    RunDeviceDialog<typename DeviceFamily<Config>::ProtocolResultsDialog>();
}

template <class Config>
void CDeviceDoc<Config>::OnDiagnosisResults()
{
    RunDeviceDialog<typename DeviceFamily<Config>::DiagnosisResultsDialog>();
}

template <class Config>
void CDeviceDoc<Config>::OnUpdateProtocolResults(CCmdUI* pCmdUI)
{
    EnableIdleCommand(pCmdUI, *this, theLoginDialog.CanRecordProtocol());
}

template <class Config>
void CDeviceDoc<Config>::OnUpdateDiagnosisResults(CCmdUI* pCmdUI)
{
    EnableIdleCommand(pCmdUI, *this, theLoginDialog.CanShowDiagnosisResults());
}

template <class Config>
void CDeviceDoc<Config>::OnFileSave()
{
    if (theLoginDialog.CanSaveDocument())
        CCommonDoc::OnFileSave();
}

template <class Config>
void CDeviceDoc<Config>::OnFileSaveAs()
{
    if (theLoginDialog.CanSaveDocument())
        CCommonDoc::OnFileSaveAs();
}

template <class Config>
void CDeviceDoc<Config>::OnUpdateFileSave(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(theLoginDialog.CanSaveDocument());
}

template <class Config>
void CDeviceDoc<Config>::OnUpdateReadField(CCmdUI* pCmdUI)
{
    EnableIdleCommand(pCmdUI, *this, theLoginDialog.CanReadField(), GetCurrentObject() != nullptr);
}

template <class Config>
void CDeviceDoc<Config>::OnFieldTransfer()
{
    // The device-work guard lasts for both the save prompt and the transfer; a refused save skips
    // the transfer.
    const CDeviceWork work(*this);
    if (SaveModified())
        RunFieldTransfer();
}

template <class Config>
void CDeviceDoc<Config>::OnUpdateFieldTransfer(CCmdUI* pCmdUI)
{
    EnableIdleCommand(pCmdUI, *this, theLoginDialog.CanRunFieldSession(), GetCurrentObject() != nullptr);
}

// ------------------------------------------------------------ modes

TeachClock SystemTeachClock()
{
    // Supplies the now and sleep functions from steady_clock and sleep_for, the pair that
    // WaitForTeachEnd calls through m_teachClock.
    return {[] { return std::chrono::steady_clock::now(); },
            [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }};
}

template <class Config>
void CDeviceDoc<Config>::OnModeEdit()
{
    // Entering edit mode reloads the default identity.
    SetMode(kModeEdit);
    LoadDefaultIdentity();
}

template <class Config>
void CDeviceDoc<Config>::OnModeMonitor()
{
    SetMode(kModeMonitor);
}

template <class Config>
void CDeviceDoc<Config>::OnModeTeachIn()
{
    // A teach-in command given during verify keeps verify mode.
    SetMode(GetMode() == kModeVerify ? kModeVerify : kModeTeachIn);
    LoadDefaultIdentity();
}

template <class Config>
void CDeviceDoc<Config>::OnModeVerify()
{
    SetMode(kModeVerify);
}

template <class Config>
void CDeviceDoc<Config>::OnModeReplay()
{
    SetMode(kModeReplay);
}

template <class Config>
void CDeviceDoc<Config>::OnUpdateModeEdit(CCmdUI* pCmdUI)
{
    const BOOL enabled = theLoginDialog.CanUseMode1() && GetMode() != kModeTeachIn;
    // The warning is skipped only by the mode-1 start that follows a teach-in; a refused
    // follow-up must not leave it skipped for a later start.
    if (!enabled)
        m_state.m_nLockedFieldWarning = 1;
    pCmdUI->Enable(enabled);
    pCmdUI->SetCheck(GetMode() == kModeEdit);
}

template <class Config>
void CDeviceDoc<Config>::OnUpdateModeMonitor(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(theLoginDialog.CanUseMode2() && GetMode() != kModeTeachIn);
    pCmdUI->SetCheck(GetMode() == kModeMonitor);
}

template <class Config>
void CDeviceDoc<Config>::OnUpdateModeTeachIn(CCmdUI* pCmdUI)
{
    // Teach-in needs a protective current field. It shows as checked during both teach-in and
    // verify.
    pCmdUI->Enable(theLoginDialog.CanUseMode3() && IsProtectiveCurrent());
    pCmdUI->SetCheck(GetMode() == kModeTeachIn || GetMode() == kModeVerify);
}

template <class Config>
void CDeviceDoc<Config>::OnUpdateModeVerify(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(theLoginDialog.CanUseMode4() && GetCurrentObject() != nullptr && GetMode() != kModeTeachIn);
    pCmdUI->SetCheck(GetMode() == kModeVerify);
}

template <class Config>
void CDeviceDoc<Config>::OnUpdateModeReplay(CCmdUI* pCmdUI)
{
    // Replay is refused while a recording is running.
    pCmdUI->Enable(theLoginDialog.CanReplayProtocol() && !IsRecording());
    pCmdUI->SetCheck(GetMode() == kModeReplay);
}

template <class Config>
BOOL CDeviceDoc<Config>::IsProtectiveCurrent()
{
    // FALSE without a current field.
    const CShelter* field = GetCurrentObject();
    return field != nullptr && field->GetFieldKind() == kProtectiveField;
}

template <class Config>
int CDeviceDoc<Config>::RunEditMode(int nAction, BOOL scannerSelected)
{
    // The locked-field question is asked only for a locked protective field while the warning flag
    // is 1. The flag is reset to 1 before asking, so a skip set by TakeTaughtContour applies to
    // one start only. Answering anything but Yes refuses the start with 0.
    if (nAction == kModeActionStart) {
        const CShelter* field = GetCurrentObject();
        const BOOL lockedProtective = field != nullptr && field->GetFieldKind() == kProtectiveField && field->IsLocked();
        const BOOL ask = lockedProtective && m_state.m_nLockedFieldWarning == 1;
        m_state.m_nLockedFieldWarning = 1;
        if (ask && AfxMessageBox(IDP_LOCKED_FIELD, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return 0;
    }
    // A tick with no scanner selected only re-arms the cycle, using at least one second. For
    // example, an interval of 0 gives 1000 ms, and 5 gives 5000 ms.
    if (nAction == kModeActionTick && !scannerSelected) {
        SetCycle(DWORD(std::max(GetTalisoSetup().m_nEditScanInterval, 1)) * 1000);
        return 1;
    }
    return CCommonDoc::RunMode1(nAction);
}

template <class Config>
int CDeviceDoc<Config>::AskTeachInChoice()
{
    // The dialog's result is the choice that TakeTaughtContour compares with the edit and verify
    // answers.
    CQuestionDialog question(AfxGetMainWnd());
    return int(question.DoModal());
}

template <class Config>
BOOL CDeviceDoc<Config>::IsVerifiedFieldWanted()
{
    return AfxMessageBox(IDP_ACCEPT_VERIFIED_FIELD, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

template <class Config>
BOOL CDeviceDoc<Config>::ShowVerification(std::unique_ptr<CScan> scan, const CPolyShelter& contour)
{
    // Flag 1 is set on each scan beam whose contour beam is not marked, up to the shorter of the
    // two beam counts.
    if (scan != nullptr) {
        scan->ClearFlags();
        const int beams = std::min(scan->GetBeamCount(), contour.GetBeamCount());
        for (int beam = 0; beam < beams; ++beam)
            scan->SetFlag1(beam, !contour.IsBeamMarked(beam));
        SetResult(scan.get());
    }
    // TRUE only when the contour has beams and all of them are marked. For example, 12 of 12 gives
    // TRUE, 11 of 12 gives FALSE, and 0 beams gives FALSE.
    const int count = contour.GetBeamCount();
    return count > 0 && contour.GetMarkedBeamCount() == count;
}

template <class Config>
void CDeviceDoc<Config>::StampTeachStart()
{
    m_teachStart = m_teachClock.now();
}

template <class Config>
void CDeviceDoc<Config>::WaitForTeachEnd()
{
    // Waits until kTeachInMinimum has passed, or until the pump reports that it must stop, while
    // keeping messages flowing. Each sleep is the time left plus 1 ms, clamped to 1..50 ms; for
    // example, 120 ms left sleeps 50, and 7 ms left sleeps 8.
    constexpr std::chrono::milliseconds kStep{50};
    CWaitCursor wait;
    CMessagePump pump;
    for (;;) {
        const auto waited = m_teachClock.now() - m_teachStart;
        if (waited > kTeachInMinimum || !pump.Pump())
            return;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(kTeachInMinimum - waited);
        m_teachClock.sleep(std::clamp(left + std::chrono::milliseconds(1), std::chrono::milliseconds(1), kStep));
    }
}

template <class Config>
void CDeviceDoc<Config>::TakeTaughtContour(const CPolyShelter& contour, int choice)
{
    // Any other answer leaves the document unchanged. Edit clears the warning flag so the
    // following mode-1 start does not ask about a locked field, and verify requests verify mode
    // instead.
    if (choice != CQuestionDialog::IDC_ANSWER_EDIT && choice != CQuestionDialog::IDC_ANSWER_VERIFY)
        return;
    SetCurrentObject(const_cast<CPolyShelter*>(&contour));
    SetModifiedFlag();
    if (choice == CQuestionDialog::IDC_ANSWER_EDIT) {
        m_state.m_nLockedFieldWarning = 0;
        RequestFollowUp(ID_MODE_EDIT, FALSE);
    } else {
        RequestFollowUp(ID_MODE_VERIFY, TRUE);
    }
}

template <class Config>
void CDeviceDoc<Config>::TakeVerifiedContour(CPolyShelter& contour)
{
    // The contour is stored as protective in the device and shown before the message. Its marks
    // are then reset, and it is set as current again so the document takes the unmarked state.
    contour.SetProtectiveInDevice(1);
    SetCurrentObject(&contour);
    SetModifiedFlag();
    UpdateAllViews(nullptr, kHintCurrentObjectChanged);
    AfxMessageBox(IDP_VERIFIED_FIELD_STORED, MB_OK | MB_ICONINFORMATION);
    contour.SetBeamMarks(-1, FALSE);
    SetCurrentObject(&contour);
}

template <class Config>
void CDeviceDoc<Config>::OnWriteSystem()
{
    // The system write and the scanner session are run entirely by the family.
    DeviceFamily<Config>::WriteSystem();
}

template <class Config>
void CDeviceDoc<Config>::OnScannerSession()
{
    DeviceFamily<Config>::RunScannerSession();
}

template <class Config>
void CDeviceDoc<Config>::OnUpdateWriteSystem(CCmdUI* pCmdUI)
{
    EnableIdleCommand(pCmdUI, *this, theLoginDialog.CanWriteSystem());
}

template <class Config>
void CDeviceDoc<Config>::OnUpdateScannerSession(CCmdUI* pCmdUI)
{
    EnableIdleCommand(pCmdUI, *this, theLoginDialog.CanRunDeviceSession());
}

// Both families are instantiated here, because the template's member definitions live only in this
// file.
template class CDeviceDoc<CKVRConfig>;
template class CDeviceDoc<CZOKConfig>;

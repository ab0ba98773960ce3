/*
 * Implements the KVR sheet's inputs page, which edits a KVRInputsChoice copied out of the wizard
 * configuration. On activation the choice is taken from the configuration and shown. Every item is
 * then enabled before the ones the configuration already uses are switched off. The two speed
 * checks are kept in step through SetSpeed. On leaving, the controls are read back and the choice
 * must pass Accept before it is stored into the configuration.
 */
#include "dialogs/CKVRInputsPage.h"

#include "framework/ui/CDataExchange.h"
#include "framework/ui/DDX.h"
#include "model/CKVRConfig.h"

#include <array>

IMPLEMENT_DYNAMIC(CKVRInputsPage, CKVRConfigPage)

namespace {

constexpr UINT IDD_KVR_INPUTS = 135;
constexpr std::array<int, 4> IDC_INPUT = KVRInputsChoice::IDC_INPUTS;
constexpr int IDC_SPEED = 2176;
constexpr int IDC_SPEED_SECOND = 2102;
constexpr int IDC_OPTION_A = KVRInputsChoice::IDC_OPTION_A;
constexpr int IDC_OPTION_B = KVRInputsChoice::IDC_OPTION_B;
constexpr int IDC_PICTURE = 2066;
constexpr UINT IDB_INPUTS_PICTURE = 82;

} // namespace

BEGIN_MESSAGE_MAP(CKVRInputsPage, CKVRConfigPage)
    ON_BN_CLICKED(IDC_SPEED, OnSpeedClicked)
    ON_BN_CLICKED(IDC_SPEED_SECOND, OnSecondSpeedClicked)
    ON_BN_CLICKED(IDC_OPTION_A, OnOptionClicked)
    ON_BN_CLICKED(IDC_OPTION_B, OnOptionClicked)
END_MESSAGE_MAP()

CKVRInputsPage::CKVRInputsPage() : CKVRConfigPage(IDD_KVR_INPUTS) {}

void CKVRInputsPage::DoDataExchange(CDataExchange* pDX)
{
    CKVRConfigPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PICTURE, m_picture);
    m_choice.Exchange(pDX, IDC_SPEED);
    // The second speed check only mirrors the first.
    if (!pDX->m_bSaveAndValidate) CheckDlgButton(IDC_SPEED_SECOND, m_choice.speed ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CKVRInputsPage::OnInitDialog()
{
    CKVRConfigPage::OnInitDialog();
    if (m_picture.LoadBitmap(IDB_INPUTS_PICTURE)) m_picture.SizeToContent();
    return TRUE;
}

void CKVRInputsPage::DisableUsedItems(const CKVRConfig& config)
{
    const KVRInputsInUse inUse = KVRInputsInUse::Of(config);
    for (std::size_t i = 0; i < IDC_INPUT.size(); ++i) {
        if (inUse.input[i]) EnableControl(IDC_INPUT[i], FALSE);
    }
    if (inUse.speed) {
        EnableControl(IDC_SPEED, FALSE);
        EnableControl(IDC_SPEED_SECOND, FALSE);
    }
    if (inUse.optionB) EnableControl(IDC_OPTION_B, FALSE);
}

BOOL CKVRInputsPage::OnSetActive()
{
    m_bFirstSetActive = FALSE;
    CKVRConfig* config = GetConfig();
    // Without a configuration the page refuses to become active.
    if (!config) return FALSE;
    m_choice = KVRInputsChoice::TakeFrom(*config);
    UpdateData(FALSE);
    // Enabling everything first brings back items freed since the last visit; DisableUsedItems
    // must run after this or its disabling would be undone.
    for (const int id : IDC_INPUT) EnableControl(id, TRUE);
    EnableControl(IDC_SPEED, TRUE);
    EnableControl(IDC_SPEED_SECOND, TRUE);
    // Option A's check is always disabled on this page, while option B is disabled only when in
    // use.
    EnableControl(IDC_OPTION_A, FALSE);
    EnableControl(IDC_OPTION_B, TRUE);
    DisableUsedItems(*config);
    ShowSpeedDependents();
    KVRInputsChoice::EnableExtras(*this);
    return TRUE;
}

void CKVRInputsPage::SetSpeed(BOOL on)
{
    CheckDlgButton(IDC_SPEED, on ? BST_CHECKED : BST_UNCHECKED);
    // Both checks get the same state, so clicking the second check off also clears the first.
    CheckDlgButton(IDC_SPEED_SECOND, on ? BST_CHECKED : BST_UNCHECKED);
    KVRInputsChoice::SpeedClicked(*this, on);
    // The second speed check is visible only while speed is on.
    ShowControl(IDC_SPEED_SECOND, on);
}

void CKVRInputsPage::ShowSpeedDependents()
{
    const BOOL speed = IsDlgButtonChecked(IDC_SPEED) == BST_CHECKED;
    ShowControl(IDC_SPEED_SECOND, speed);
    KVRInputsChoice::ShowInputsFreeOfSpeed(*this, speed);
}

void CKVRInputsPage::OnSpeedClicked()
{
    SetSpeed(IsDlgButtonChecked(IDC_SPEED) == BST_CHECKED);
}

void CKVRInputsPage::OnSecondSpeedClicked()
{
    SetSpeed(IsDlgButtonChecked(IDC_SPEED_SECOND) == BST_CHECKED);
}

void CKVRInputsPage::OnOptionClicked()
{
    KVRInputsChoice::OptionClicked(*this);
}

BOOL CKVRInputsPage::OnKillActive()
{
    // UpdateData(TRUE) refills m_choice from the controls; a failed exchange or a rejected choice
    // keeps the page active, and nothing is stored.
    if (!UpdateData(TRUE)) return FALSE;
    if (!m_choice.Accept()) return FALSE;
    // With no configuration the page can still be left, but nothing is stored.
    if (CKVRConfig* config = GetConfig()) m_choice.StoreInto(*config);
    return TRUE;
}

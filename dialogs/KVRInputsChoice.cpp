/*
 * Converts the KVR inputs page between a configuration's used-flag byte and two extras and a
 * choice of check boxes held as ints. TakeFrom reads a configuration into a choice, Exchange moves
 * the choice to and from the controls, Refusal and Accept check it, and StoreInto writes it back,
 * keeping the flag bits the page does not own. The static click handlers keep the boxes consistent
 * while the user edits: speed hides inputs 3 and 4, and each extra follows its option.
 * KVRInputsInUse reads which inputs the monitoring cases need.
 */
#include "dialogs/KVRInputsChoice.h"

#include "framework/ui/CDataExchange.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/DDX.h"
#include "framework/ui/MessageBox.h"
#include "model/CKVRConfig.h"

namespace {

constexpr BYTE kInputBits = 0x0F;
constexpr BYTE kSpeedInputBits = 0x0C; // inputs 3 and 4
// Every flag bit the page owns; StoreInto clears exactly these and keeps all other bits of the
// byte.
constexpr BYTE kPageBits = kInputBits | kUsesSpeed | kUsesOssdA | kUsesOssdB;

// Index 0 to 3 shifts the input-1 flag; index 2, for example, gives the flag of input 3.
BYTE InputBit(std::size_t index) { return BYTE(kUsesInput1 << index); }

bool Has(BYTE flags, BYTE bits) { return (flags & bits) != 0; }

// The boxes of inputs 3 and 4, which SpeedClicked clears and ShowInputsFreeOfSpeed hides.
constexpr std::array<int, 2> kSpeedInputBoxes = {KVRInputsChoice::IDC_INPUTS[2], KVRInputsChoice::IDC_INPUTS[3]};

struct OptionAndExtra {
    int option;
    int extra;
};
constexpr OptionAndExtra kOptionExtras[] = {
    {.option = KVRInputsChoice::IDC_OPTION_A, .extra = KVRInputsChoice::IDC_EXTRA_A},
    {.option = KVRInputsChoice::IDC_OPTION_B, .extra = KVRInputsChoice::IDC_EXTRA_B},
};

bool IsChecked(const CDialog& page, int id) { return page.IsDlgButtonChecked(id) == BST_CHECKED; }

} // namespace

// Sets the option-A flag in the configuration before reading it, so the configuration is changed
// even if the page is then cancelled. An extra counts as on for any non-zero value.
KVRInputsChoice KVRInputsChoice::TakeFrom(CKVRConfig& config)
{
    config.SetUsedFlags(BYTE(config.GetUsedFlags() | kUsesOssdA));
    const BYTE flags = config.GetUsedFlags();
    KVRInputsChoice choice{
        .speed = Has(flags, kUsesSpeed),
        .optionA = 1,
        .optionB = Has(flags, kUsesOssdB),
        .extraA = config.GetOssdA() != 0,
        .extraB = config.GetOssdB() != 0,
    };
    for (std::size_t i = 0; i < choice.input.size(); ++i)
        choice.input[i] = Has(flags, InputBit(i));
    return choice;
}

UINT KVRInputsChoice::Refusal() const
{
    // Speed measurement alone counts as something to evaluate.
    const bool anyInput = input[0] || input[1] || input[2] || input[3] || speed;
    if (!anyInput)
        return IDP_NOTHING_TO_EVALUATE;
    // The rules are checked in order and the first failure wins: with no input and no option, only
    // 462 is returned.
    if (!optionA && !optionB)
        return IDP_NO_OPTION;
    if ((extraA && !optionA) || (extraB && !optionB))
        return IDP_EXTRA_WITHOUT_OPTION;
    return 0;
}

bool KVRInputsChoice::Accept() const
{
    const UINT refusal = Refusal();
    if (refusal != 0)
        AfxMessageBox(refusal, MB_OK);
    return refusal == 0;
}

// Any non-zero field counts as checked. The extras are written as exactly 0 or 1.
void KVRInputsChoice::StoreInto(CKVRConfig& config) const
{
    BYTE flags = BYTE(config.GetUsedFlags() & ~kPageBits);
    for (std::size_t i = 0; i < input.size(); ++i)
        if (input[i])
            flags |= InputBit(i);
    if (speed)
        flags |= kUsesSpeed;
    if (optionA)
        flags |= kUsesOssdA;
    if (optionB)
        flags |= kUsesOssdB;
    config.SetUsedFlags(flags);
    config.SetOssdA(BYTE(extraA ? 1 : 0));
    config.SetOssdB(BYTE(extraB ? 1 : 0));
}

// Speed counts as in use when the speed bit or the bit of input 3 or 4 is set. For example, a used
// byte with only input 3's bit gives input[2] and speed both true.
KVRInputsInUse KVRInputsInUse::Of(const CKVRConfig& config)
{
    const BYTE used = config.GetUsedInputs().bits;
    KVRInputsInUse inUse{
        .speed = Has(used, BYTE(kUsesSpeed | kSpeedInputBits)),
        .optionB = Has(used, kUsesOssdB),
    };
    for (std::size_t i = 0; i < inUse.input.size(); ++i)
        inUse.input[i] = Has(used, InputBit(i));
    return inUse;
}

void KVRInputsChoice::Exchange(CDataExchange* pDX, int speedId)
{
    for (std::size_t i = 0; i < IDC_INPUTS.size(); ++i)
        DDX_Check(pDX, IDC_INPUTS[i], input[i]);
    DDX_Check(pDX, speedId, speed);
    DDX_Check(pDX, IDC_OPTION_A, optionA);
    DDX_Check(pDX, IDC_OPTION_B, optionB);
    DDX_Check(pDX, IDC_EXTRA_A, extraA);
    DDX_Check(pDX, IDC_EXTRA_B, extraB);
}

// Only switching speed on clears inputs 3 and 4; switching it off leaves them unchecked and only
// shows them again.
void KVRInputsChoice::SpeedClicked(CDialog& page, bool speed)
{
    if (speed) {
        for (const int id : kSpeedInputBoxes)
            page.CheckDlgButton(id, BST_UNCHECKED);
    }
    ShowInputsFreeOfSpeed(page, speed);
}

void KVRInputsChoice::ShowInputsFreeOfSpeed(CDialog& page, bool speed)
{
    for (const int id : kSpeedInputBoxes) {
        if (CWnd* box = page.GetDlgItem(id))
            box->ShowWindow(speed ? SW_HIDE : SW_SHOW);
    }
}

void KVRInputsChoice::OptionClicked(CDialog& page)
{
    // Reads the boxes' current state, not the fields, since a click has not yet been exchanged.
    for (const auto& [option, extra] : kOptionExtras) {
        if (!IsChecked(page, option))
            page.CheckDlgButton(extra, BST_UNCHECKED);
    }
    EnableExtras(page);
}

void KVRInputsChoice::EnableExtras(CDialog& page)
{
    // An option's state decides its extra's enabled state on every call, so this also sets the
    // boxes up when a page is first shown.
    for (const auto& [option, extra] : kOptionExtras) {
        if (CWnd* box = page.GetDlgItem(extra))
            box->EnableWindow(IsChecked(page, option));
    }
}

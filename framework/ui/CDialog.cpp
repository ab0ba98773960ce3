/*
 * CDialog builds a dialog window from a template, the indirect one when set and otherwise the id's
 * in the current resource module, through CreateAndInit, which creates the window and its controls
 * and runs initialisation. The modeless Create and CreateIndirect then place the dialog and show
 * it when the template is WS_VISIBLE; DoModal picks the owning window, runs the modal loop and
 * destroys the window however it is left. OK and Cancel arrive as commands; OnOK transfers and
 * validates through UpdateData before ending. UpdateData runs DoDataExchange with control
 * notifications held back and turns exceptions into FALSE.
 */
#include "framework/ui/CDialog.h"

#include "framework/core/CException.h"
#include "framework/core/Resources.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/DialogWindow.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/OwnedWindow.h"
#include "framework/ui/WindowHandle.h"

#include <QApplication>
#include <QWidget>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

namespace {

// Destroys a modal dialog's window however DoModal is left.
class ModalWindowGuard {
public:
    explicit ModalWindowGuard(CWnd& dialog) : m_dialog(dialog) {}
    ~ModalWindowGuard()
    {
        // After a failed creation there is no window, and nothing is destroyed.
        if (m_dialog.GetSafeHwnd()) m_dialog.DestroyWindow();
    }
    ModalWindowGuard(const ModalWindowGuard&) = delete;
    ModalWindowGuard& operator=(const ModalWindowGuard&) = delete;

private:
    CWnd& m_dialog;
};

// The window a modal dialog belongs to: its parent (the main window without one), or the
// modal window of ours in front of it that blocks it, as for every modal window.
CWnd* ModalParent(CWnd* parent)
{
    if (parent == nullptr) parent = AfxGetMainWnd();
    QWidget* widget = parent != nullptr ? AfxWidgetFromHandle(parent->GetSafeHwnd()) : nullptr;
    QWidget* window = widget != nullptr ? widget->window() : nullptr;
    QWidget* modal = QApplication::activeModalWidget();
    // Without a parent window, the visible active modal widget is taken; with one, the window in
    // front of it that blocks it.
    QWidget* front = window != nullptr ? AfxFrontWindowFor(window) : modal != nullptr && modal->isVisible() ? modal : nullptr;
    // When nothing stands in front of the parent's own window, the parent itself is kept.
    HWND hWndFront = front != window ? AfxHandleFromWidget(front) : nullptr;
    return hWndFront != nullptr ? CWnd::FromHandle(hWndFront) : parent;
}

} // namespace

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
    // The help id starts as the template id.
    m_nIDHelp = nIDTemplate;
}

CDialog::~CDialog()
{
    if (GetSafeHwnd()) DestroyWindow();
}

const DialogTemplate* CDialog::FindTemplate() const
{
    if (m_lpDialogTemplate) return m_lpDialogTemplate;
    return FindDialogTemplate(AfxGetResourceHandle(), m_nIDTemplate);
}

BOOL CDialog::CreateAndInit(CWnd* pParentWnd, bool asChild)
{
    const DialogTemplate* dialogTemplate = FindTemplate();
    // Fails without a template, and when the window already exists, so a dialog is never created
    // twice.
    if (!dialogTemplate || GetSafeHwnd()) return FALSE;
    if (!AfxCreateDialogWindow(*this, *dialogTemplate, pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, asChild))
        return FALSE;
    AfxInitDialog(m_hWnd, 0);
    // Success only when the window still exists after initialisation.
    return GetSafeHwnd() != nullptr;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    // A help id set earlier is kept.
    if (m_nIDHelp == 0) m_nIDHelp = nIDTemplate;
    // Dropping an earlier indirect template makes FindTemplate use the id.
    m_lpDialogTemplate = nullptr;
    m_pParentWnd = pParentWnd;
    const DialogTemplate* dialogTemplate = FindTemplate();
    if (!CreateAndInit(pParentWnd, false)) return FALSE;
    AfxPlaceDialog(*this);
    // Not null here, since CreateAndInit found the same template.
    if (dialogTemplate->style & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CDialog::CreateIndirect(const DialogTemplate* pTemplate, CWnd* pParentWnd)
{
    if (!pTemplate) return FALSE;
    m_lpDialogTemplate = pTemplate;
    m_nIDTemplate = pTemplate->id;
    m_pParentWnd = pParentWnd;
    if (!CreateAndInit(pParentWnd, false)) return FALSE;
    AfxPlaceDialog(*this);
    if (pTemplate->style & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CDialog::InitModalIndirect(const DialogTemplate* pTemplate, CWnd* pParentWnd)
{
    if (!pTemplate) return FALSE;
    m_lpDialogTemplate = pTemplate;
    m_nIDTemplate = pTemplate->id;
    m_pParentWnd = pParentWnd;
    // Only records the template; nothing is created until DoModal.
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    CWnd* parent = ModalParent(m_pParentWnd);
    // The guard exists before creation, so every return, including an exception out of the modal
    // loop, destroys the window.
    ModalWindowGuard guard(*this);
    if (!CreateAndInit(parent, false)) return -1;
    return AfxRunModalDialog(m_hWnd, *this, m_nIDTemplate);
}

void CDialog::EndDialog(int nResult)
{
    // Does nothing without a window.
    if (GetSafeHwnd()) AfxEndDialog(m_hWnd, nResult);
}

BOOL CDialog::IsEnded() const
{
    const DialogWidget* widget = AfxDialogWidget(m_hWnd);
    return widget && widget->ended;
}

INT_PTR CDialog::GetResult() const
{
    const DialogWidget* widget = AfxDialogWidget(m_hWnd);
    return widget ? widget->result : -1;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog()
{
    // A failed transfer of members into controls ends the dialog with -1.
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK()
{
    // On a failed validation the dialog stays open.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    // The outer value is saved so a nested UpdateData keeps notifications held back until the
    // outermost one ends.
    const BOOL outerLockout = m_bLockoutNotify;
    m_bLockoutNotify = TRUE;
    BOOL ok = FALSE;
    try {
        DoDataExchange(&dx);
        ok = TRUE;
    } catch (CUserException&) {
        // A user exception stands for a failed value: stored values are put back and FALSE is
        // returned.
        dx.RestoreStoredValues();
    } catch (CException& e) {
        // A template without a control the class exchanges, or another fault of the program.
        dx.RestoreStoredValues();
        CString text;
        // The resource message is preferred; without it, the exception's own text is shown.
        if (!text.LoadString(AFX_IDP_INTERNAL_FAILURE)) text = e.GetErrorText();
        // Notifications are let through again before the message box runs.
        m_bLockoutNotify = outerLockout;
        AfxMessageBox(text, MB_ICONSTOP, AFX_IDP_INTERNAL_FAILURE);
        return FALSE;
    }
    m_bLockoutNotify = outerLockout;
    return ok;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Texts set while members go into the controls must not look like the user's edits.
    if (lParam != 0 && m_bLockoutNotify) return TRUE;
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // A child dialog (a property page) leaves the keyboard to the window around it.
    if (!GetSafeHwnd() || (GetStyle() & WS_CHILD)) return FALSE;
    // Keyboard messages are translated by the dialog keyboard (Tab, arrows, Enter, Escape, access
    // keys).
    return ::IsDialogMessage(m_hWnd, pMsg);
}

void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

DialogBaseUnits CDialog::GetBaseUnits() const
{
    const DialogWidget* widget = AfxDialogWidget(m_hWnd);
    return widget ? widget->units : DialogBaseUnits{};
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl) ::SendMessage(m_hWnd, WM_NEXTDLGCTL, WPARAM(pWndCtrl->GetSafeHwnd()), 1);
}

void CDialog::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }

UINT CDialog::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

void CDialog::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }

UINT CDialog::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }

void CDialog::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

int CDialog::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const
{
    // Ids are tried in order over the inclusive range, and the first checked one wins; ids without
    // a control are skipped.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        if (HWND item = ::GetDlgItem(m_hWnd, id); item && ::SendMessage(item, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return id;
    }
    return 0;
}

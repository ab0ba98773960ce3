/*
 * Runs the print and print-setup dialogs, which send output to a print queue or to a PDF file;
 * setup also picks paper and orientation, and printing picks the page range and copies. Both
 * dialogs read one process-wide PrinterSetup when constructed and write it back on OK. The queue
 * list comes either from a blocking lookup in Queues() or from an asynchronous GdiPrintQueueLookup
 * started in OnInitDialog, whose answer arrives in OnQueuesFound. The printer combo always lists
 * the shown queues followed by the PDF entry, so any index outside the shown queues means the
 * file. m_userActed decides whether a list that arrives late may change the selection.
 */
#include "framework/ui/CPrintDialog.h"

#include "framework/gdi/GdiPrintQueue.h"
#include "framework/gdi/GdiPrintQueueLookup.h"
#include "framework/ui/CComboBox.h"
#include "framework/ui/CFileDialog.h"
#include "framework/ui/CPrintInfo.h"
#include "framework/ui/CPrintingDialog.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/DDX.h"
#include "framework/ui/MessageBox.h"

#include <QDir>

#include <algorithm>
#include <utility>

namespace {

// Sizes are in hundredths of a millimetre, with width as the shorter side.
struct Paper {
    const char* name;
    int width;  // 0.01 mm, portrait
    int height;
};
constexpr Paper kPapers[] = {{"A4", 21000, 29700}, {"Letter", 21590, 27940}, {"A5", 14800, 21000}};
constexpr int kPaperCount = int(sizeof(kPapers) / sizeof(kPapers[0]));
constexpr UINT kMaxCopies = 99;

// Sorting the two sides makes the match independent of orientation: a 29700 by 21000 page gives
// shorter 21000 and longer 29700, which matches A4 at index 0. A size not in the table also gives
// 0.
int PaperIndexOf(const GdiPageSetup& page)
{
    const int shorter = std::min(page.paperWidth, page.paperHeight);
    const int longer = std::max(page.paperWidth, page.paperHeight);
    for (int i = 0; i < kPaperCount; ++i)
        if (kPapers[i].width == shorter && kPapers[i].height == longer) return i;
    return 0;
}

// Builds the application name plus ".pdf" in the home directory, or "print.pdf" when the name is
// null or empty.
CString DefaultPrintFile()
{
    const char* app = AfxGetAppName();
    const QString name = QString::fromUtf8(app != nullptr && *app != '\0' ? app : "print") + QStringLiteral(".pdf");
    return CString(QDir(QDir::homePath()).filePath(name).toStdString());
}

// Takes the text by value, so Trim does not change the caller's string.
bool IsBlank(CString text)
{
    text.Trim();
    return text.IsEmpty();
}

CString FromQt(const QString& text) { return CString(text.toStdString()); }
QString ToQt(const CString& text) { return QString::fromUtf8(text.c_str()); }

// The box has no combo object of its own: lend it one while working on it.
template <class Work>
void WithCombo(CWnd& control, Work work)
{
    CComboBox box;
    box.Attach(control.GetSafeHwnd());
    work(box);
    box.Detach();
}

} // namespace

// Built once, on the first call, with only the path set to the default file. Every dialog reads
// and writes this same object.
PrinterSetup& AfxGetPrinterSetup()
{
    static PrinterSetup setup = [] {
        PrinterSetup initial;
        initial.path = DefaultPrintFile();
        return initial;
    }();
    return setup;
}

// Preview and direct printing skip the dialog and succeed. Otherwise the range is reset to the
// full min..max before the dialog shows, and the result is TRUE only on OK.
BOOL AfxDoPreparePrinting(CPrintInfo* pInfo)
{
    if (pInfo == nullptr) return FALSE;
    if (pInfo->m_bPreview || pInfo->m_bDirect) return TRUE;
    PRINTDLG& pd = pInfo->m_pPD->m_pd;
    pd.nFromPage = pd.nMinPage;
    pd.nToPage = pd.nMaxPage;
    return pInfo->m_pPD->DoModal() == IDOK;
}

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

BEGIN_MESSAGE_MAP(CPrintDialog, CDialog)
    ON_COMMAND(CPrintDialog::IDC_BROWSE, OnBrowse)
    ON_CBN_SELCHANGE(CPrintDialog::IDC_PRINTER, OnPrinterChanged)
    ON_EN_CHANGE(CPrintDialog::IDC_FILE, OnFileChanged)
END_MESSAGE_MAP()

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CDialog(bPrintSetupOnly ? AFX_IDD_PRINTSETUPDLG : AFX_IDD_PRINTFILEDLG, pParentWnd), m_bSetupOnly(bPrintSetupOnly)
{
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : 0);
    const PrinterSetup& setup = AfxGetPrinterSetup();
    m_strPath = setup.path;
    m_nPaper = PaperIndexOf(setup.page);
    m_nOrientation = setup.landscape ? 1 : 0;
    if (setup.queue) m_queue = *setup.queue;
}

CPrintDialog::~CPrintDialog() = default;

void CPrintDialog::SetPathName(const CString& path)
{
    m_strPath = path;
    m_queue = CString();
}

std::vector<CPrintDialog::Queue> CPrintDialog::QueuesOf(const std::vector<GdiPrintQueueInfo>& found)
{
    std::vector<CPrintDialog::Queue> queues;
    for (const GdiPrintQueueInfo& info : found)
        queues.push_back({.name = FromQt(info.name), .location = FromQt(info.location), .isDefault = info.isDefault});
    return queues;
}

// On the first call this blocks on a lookup and caches the answer in m_queueList. A failure is
// remembered and never retried. While no list exists, the shared empty vector is returned.
const std::vector<CPrintDialog::Queue>& CPrintDialog::Queues() const
{
    static const std::vector<Queue> none;
    if (!m_queueList && !m_lookupFailed) {
        const std::optional<std::vector<GdiPrintQueueInfo>> found = GdiLookUpPrintQueues(GdiBeginPrintLookup());
        if (found) m_queueList = QueuesOf(*found);
        else m_lookupFailed = true;
    }
    return m_queueList ? *m_queueList : none;
}

BOOL CPrintDialog::LookupPending() const { return m_lookup != nullptr && m_lookup->Pending() ? TRUE : FALSE; }

BOOL CPrintDialog::LookupEnded() const { return m_lookup != nullptr && m_lookup->Ended() ? TRUE : FALSE; }

// An unset m_queue means nothing has been chosen yet, so it becomes the default queue, or empty
// (the file) when there is none. The answer is cached. This may run the blocking lookup.
CString CPrintDialog::GetQueueName() const
{
    if (!m_queue) {
        const std::vector<Queue>& queues = Queues();
        const auto found = std::find_if(queues.begin(), queues.end(), [](const Queue& q) { return q.isDefault; });
        m_queue = found != queues.end() ? found->name : CString();
    }
    return *m_queue;
}

// Gives the queue's name, or the PDF-printer string from the resources, with a literal fallback.
CString CPrintDialog::GetPrinterName() const
{
    const CString queue = GetQueueName();
    if (!queue.IsEmpty()) return queue;
    CString name;
    if (!name.LoadString(AFX_IDS_PDF_PRINTER)) name = "PDF file";
    return name;
}

// For the file this is the path. For a queue it is that queue's location.
CString CPrintDialog::GetPortName() const
{
    const CString queue = GetQueueName();
    if (queue.IsEmpty()) return m_strPath;
    // Only a list the print system already gave: the "Printing" window shows at once.
    if (!m_queueList) return CString();
    for (const Queue& known : *m_queueList)
        if (known.name == queue) return known.location;
    return CString();
}

// Swaps the sides so that width exceeds height exactly when landscape is set: A4 at 21000 by 29700
// in landscape becomes 29700 by 21000.
GdiPageSetup CPrintDialog::CurrentPage()
{
    const PrinterSetup& setup = AfxGetPrinterSetup();
    GdiPageSetup page = setup.page;
    const bool wide = page.paperWidth > page.paperHeight;
    if (bool(setup.landscape) != wide) std::swap(page.paperWidth, page.paperHeight);
    return page;
}

// The caller owns the returned handle. The result is nullptr when the file destination has no path
// or when building the device fails.
HDC CPrintDialog::CreatePrinterDC() const
{
    CDC dc;
    GdiPageSetup page = CurrentPage();
    const CString queue = GetQueueName();
    if (queue.IsEmpty()) {
        if (m_strPath.IsEmpty() || !dc.CreatePrinterDC(m_strPath, page)) return nullptr;
    } else {
        // The print server answers the job on a thread of the job's own; meanwhile the
        // print loop's abort procedure runs, and the user's Cancel ends the wait.
        auto job = std::make_unique<GdiPrintJob>(ToQt(queue), m_pd.nCopies,
                                                 [] { return AfxPrintAbortProc(nullptr, 0) != FALSE; });
        // The queue's margins are applied to the page before the device is built from it.
        if (!job->ApplyQueueMargins(page) || !dc.CreateQueuePrinterDC(std::move(job), page)) return nullptr;
    }
    return dc.Detach();
}

// After the list's names comes the PDF entry, so selected indexes that combined list. The file
// controls are then enabled to match the new selection.
void CPrintDialog::ShowPrinters(std::vector<Queue> queues, int selected)
{
    m_shown = std::move(queues);
    m_nPrinter = selected;
    CString pdfName;
    if (!pdfName.LoadString(AFX_IDS_PDF_PRINTER)) pdfName = "PDF file";
    if (CWnd* control = GetDlgItem(IDC_PRINTER)) {
        WithCombo(*control, [&](CComboBox& box) {
            box.ResetContent();
            for (const Queue& queue : m_shown) box.AddString(queue.name);
            box.AddString(pdfName);
            box.SetCurSel(m_nPrinter);
        });
    }
    EnableFileChoice();
}

// An empty choice means the file. A missing or vanished name falls back to the default queue, and
// with no default, first returns the list size, which is the file. For example, with found {A, B
// default} and chosen "C", named is 2, which equals pdf, so the result is 1.
int CPrintDialog::IndexToChoose(const std::vector<Queue>& found, const std::optional<CString>& chosen)
{
    const int pdf = int(found.size());
    const auto first = [&](auto matches) { return int(std::find_if(found.begin(), found.end(), matches) - found.begin()); };
    if (chosen && chosen->IsEmpty()) return pdf;
    // A destination gone since it was chosen gives way to the default one, and that to
    // the file.
    const int named = chosen ? first([&](const Queue& q) { return q.name == *chosen; }) : pdf;
    return named < pdf ? named : first([](const Queue& q) { return q.isDefault; });
}

void CPrintDialog::OnQueuesFound(std::optional<std::vector<Queue>> queues)
{
    if (!queues) {
        // A server out of reach or too slow takes nothing away from what is shown.
        m_lookupFailed = true;
        return;
    }
    m_queueList = std::move(queues);
    // With no window yet, the list is only stored, and OnInitDialog shows it.
    if (GetSafeHwnd() == nullptr) return;
    // Before the user has acted, the remembered queue and the defaults decide what is selected.
    if (!m_userActed) {
        ShowPrinters(*m_queueList, IndexToChoose(*m_queueList, m_queue));
        return;
    }
    // What the user saw when acting stays, even a destination the answer no longer has.
    const CString chosen = DestinationAt(SelectedPrinter());
    std::vector<Queue> shown = *m_queueList;
    const auto named = [&](const Queue& q) { return q.name == chosen; };
    if (!chosen.IsEmpty() && std::none_of(shown.begin(), shown.end(), named)) {
        // The destination goes in before the first greater name, so a sorted list stays sorted:
        // {A, C} with B gives {A, B, C}.
        const auto place = std::find_if(shown.begin(), shown.end(), [&](const Queue& q) { return chosen < q.name; });
        shown.insert(place, {.name = chosen, .location = CString(), .isDefault = false});
    }
    const int selected = IndexToChoose(shown, chosen);
    ShowPrinters(std::move(shown), selected);
}

// Any index outside the shown queues, including -1 for no selection, means the file.
bool CPrintDialog::PdfChosen(int printer) const { return printer < 0 || printer >= int(m_shown.size()); }

CString CPrintDialog::DestinationAt(int printer) const
{
    return PdfChosen(printer) ? CString() : m_shown[std::size_t(printer)].name;
}

// Reads the combo's live selection. Without the control it falls back to m_nPrinter.
int CPrintDialog::SelectedPrinter()
{
    int printer = m_nPrinter;
    if (CWnd* control = GetDlgItem(IDC_PRINTER)) WithCombo(*control, [&](CComboBox& box) { printer = box.GetCurSel(); });
    return printer;
}

void CPrintDialog::EnableFileChoice()
{
    const bool pdf = PdfChosen(SelectedPrinter());
    for (const int id : {IDC_FILE, IDC_BROWSE})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(pdf);
}

void CPrintDialog::OnPrinterChanged()
{
    m_userActed = true;
    EnableFileChoice();
}

void CPrintDialog::OnFileChanged() { m_userActed = true; }

void CPrintDialog::OnDestroy()
{
    m_lookup.reset(); // an answer still to come finds no dialog to fill
    CDialog::OnDestroy();
}

BOOL CPrintDialog::OnInitDialog()
{
    if (!m_bSetupOnly) {
        m_nFrom = m_pd.nFromPage;
        m_nTo = m_pd.nToPage;
        m_nCopies = std::max<UINT>(1, m_pd.nCopies);
        // 0 is all, 1 is the selection and 2 is page numbers, following the radio order that
        // starts at IDC_ALL.
        m_nRange = (m_pd.Flags & PD_PAGENUMS) ? 2 : (m_pd.Flags & PD_SELECTION) ? 1 : 0;
    }
    if (CWnd* control = GetDlgItem(IDC_PAPER)) {
        WithCombo(*control, [](CComboBox& paper) {
            for (const Paper& p : kPapers) paper.AddString(p.name);
        });
    }
    // Cleared so that a replace agreement from an earlier showing does not skip the question now.
    m_replaceAgreed.Empty();
    const BOOL result = CDialog::OnInitDialog();
    m_userActed = false; // filling the file box was not the user's doing
    // A list that Queues() already fetched is shown at once, without a new lookup.
    if (m_queueList) {
        OnQueuesFound(*m_queueList);
    } else {
        // Until the print system answers: the printer chosen before, and the file.
        std::vector<Queue> known;
        if (m_queue && !m_queue->IsEmpty()) known.push_back({.name = *m_queue, .location = CString(), .isDefault = false});
        // Index 0 is the remembered queue when there is one, otherwise the PDF entry.
        ShowPrinters(std::move(known), 0);
        m_lookup = std::make_unique<GdiPrintQueueLookup>(
            [this](std::optional<std::vector<GdiPrintQueueInfo>> found) {
                OnQueuesFound(found ? std::optional(QueuesOf(*found)) : std::nullopt);
            });
    }
    if (m_pd.Flags & PD_NOPAGENUMS) {
        for (const int id : {IDC_PAGES, IDC_FROM, IDC_TO})
            if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
    }
    if (m_pd.Flags & PD_NOSELECTION) {
        if (CWnd* control = GetDlgItem(IDC_SELECTION)) control->EnableWindow(FALSE);
    }
    return result;
}

void CPrintDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_PRINTER, m_nPrinter);
    DDX_Text(pDX, IDC_FILE, m_strPath);
    // Refuses OK when the file destination has a blank path.
    if (pDX->m_bSaveAndValidate && PdfChosen(m_nPrinter) && IsBlank(m_strPath)) {
        AfxMessageBox(AFX_IDP_PRINT_FILE_MISSING, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    if (m_bSetupOnly) {
        DDX_CBIndex(pDX, IDC_PAPER, m_nPaper);
        DDX_Radio(pDX, IDC_PORTRAIT, m_nOrientation);
        return;
    }
    DDX_Radio(pDX, IDC_ALL, m_nRange);
    DDX_Text(pDX, IDC_COPIES, m_nCopies);
    DDV_MinMaxUInt(pDX, m_nCopies, 1, kMaxCopies);
    // The page fields are always loaded into the dialog, but they are saved and validated only
    // when the range is page numbers. With All or Selection, edits to them are ignored.
    if (m_nRange == 2 || !pDX->m_bSaveAndValidate) {
        DDX_Text(pDX, IDC_FROM, m_nFrom);
        if (m_nRange == 2) DDV_MinMaxUInt(pDX, m_nFrom, m_pd.nMinPage, m_pd.nMaxPage);
        DDX_Text(pDX, IDC_TO, m_nTo);
        if (m_nRange == 2) DDV_MinMaxUInt(pDX, m_nTo, m_pd.nMinPage, m_pd.nMaxPage);
    }
}

bool CPrintDialog::MayPrintOver(const CString& path) const
{
    // A path already agreed to in the browse dialog skips the replace question.
    return path == m_replaceAgreed || AfxConfirmReplaceFile(path);
}

void CPrintDialog::OnOK()
{
    // A list that comes while the checks or the question wait keeps the printer shown.
    m_userActed = true;
    if (!UpdateData(TRUE)) return;
    // The job goes where the dialog showed when the user confirmed.
    const CString destination = DestinationAt(m_nPrinter);
    // Only printing asks before it replaces a file; setup does not ask.
    if (!m_bSetupOnly && destination.IsEmpty() && !MayPrintOver(m_strPath)) {
        GotoDlgCtrl(GetDlgItem(IDC_FILE));
        return;
    }
    PrinterSetup& setup = AfxGetPrinterSetup();
    // An empty destination is stored and means the file. It is not the unset state that
    // GetQueueName resolves.
    m_queue = destination;
    setup.queue = m_queue;
    setup.path = m_strPath;
    if (m_bSetupOnly) {
        // The clamp keeps a combo index of -1 or one past the end inside the table.
        const Paper& paper = kPapers[std::clamp(m_nPaper, 0, kPaperCount - 1)];
        setup.page.paperWidth = paper.width;
        setup.page.paperHeight = paper.height;
        setup.landscape = m_nOrientation == 1;
    } else {
        // The old range flags are cleared first, so at most one of PD_PAGENUMS and PD_SELECTION is
        // left set.
        m_pd.Flags &= ~(PD_PAGENUMS | PD_SELECTION);
        if (m_nRange == 2) {
            m_pd.Flags |= PD_PAGENUMS;
            m_pd.nFromPage = WORD(m_nFrom);
            m_pd.nToPage = WORD(m_nTo);
        } else {
            if (m_nRange == 1) m_pd.Flags |= PD_SELECTION;
            // Without page numbers, the range covers every page from min to max.
            m_pd.nFromPage = m_pd.nMinPage;
            m_pd.nToPage = m_pd.nMaxPage;
        }
        m_pd.nCopies = WORD(m_nCopies);
    }
    EndDialog(IDOK);
}

void CPrintDialog::OnBrowse()
{
    // Browsing counts as the user's choice, so a late list does not override it.
    m_userActed = true;
    CString path;
    GetDlgItemText(IDC_FILE, path);
    // Setting up replaces nothing: the print dialog asks when it prints.
    const DWORD flags = OFN_HIDEREADONLY | (m_bSetupOnly ? 0 : OFN_OVERWRITEPROMPT);
    CFileDialog dialog(FALSE, "pdf", path, flags, "PDF Files (*.pdf)|*.pdf||", this);
    if (dialog.DoModal() != IDOK) return;
    // The file dialog asked before it chose a file to replace.
    if (!m_bSetupOnly) m_replaceAgreed = dialog.GetPathName();
    SetDlgItemText(IDC_FILE, dialog.GetPathName());
}

#include "framework/gdi/GdiPrintQueue.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <sys/socket.h>

#include <cups/cups.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

namespace {

const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// libcups keeps the server it found first; printing follows the one named now. Its
// default password prompt reads the terminal, which a desktop program has not: a queue
// that wants a password refuses the job instead.
void FollowCurrentServer()
{
    cupsSetServer(nullptr);
    cupsSetPasswordCB2(NoPassword, nullptr);
}

QByteArray Utf8(const QString& text) { return text.toUtf8(); }

GdiPrintLookupObserver s_lookupObserver;

int GiveUp(http_t*, void*) { return 0; }

using BoundedConnection = std::unique_ptr<http_t, decltype(&httpClose)>;

// A connection of the look-up's own, so that its waits are the short ones it chooses
// rather than the library's, which suit a print job but freeze a dialog.
BoundedConnection ConnectBounded(const GdiPrintServer& server)
{
    cupsSetPasswordCB2(NoPassword, nullptr);
    BoundedConnection http(httpConnect2(server.host.constData(), server.port, nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                        kGdiPrintConnectTimeoutMs, nullptr),
                           httpClose);
    if (http) httpSetTimeout(http.get(), kGdiPrintAnswerTimeoutMs / 1000.0, GiveUp, nullptr);
    return http;
}

QString DestinationName(const cups_dest_t& dest)
{
    QString name = QString::fromUtf8(dest.name);
    if (dest.instance != nullptr) name += QLatin1Char('/') + QString::fromUtf8(dest.instance);
    return name;
}

GdiPrintQueueInfo InfoOf(const cups_dest_t& dest)
{
    return {.name = DestinationName(dest),
            .location = QString::fromUtf8(cupsGetOption("printer-location", dest.num_options, dest.options))};
}

// The page's paper by the print system's name for it (A4, Letter, A5), turned upright.
QByteArray MediaName(const GdiPageSetup& page)
{
    const pwg_media_t* media = pwgMediaForSize(std::min(page.paperWidth, page.paperHeight),
                                               std::max(page.paperWidth, page.paperHeight));
    if (media == nullptr) return {};
    return QByteArray(media->ppd != nullptr ? media->ppd : media->pwg);
}

// What `lp -o media=A5 -o landscape -n 2` asks of a queue; copies of several pages stay
// in page order, as the pages of a copy belong together.
int JobOptions(const GdiPageSetup& page, int copies, cups_option_t** options)
{
    int count = 0;
    const QByteArray media = MediaName(page);
    if (!media.isEmpty()) count = cupsAddOption("media", media.constData(), count, options);
    if (page.paperWidth > page.paperHeight) count = cupsAddOption("landscape", "true", count, options);
    if (copies > 1) {
        count = cupsAddOption("copies", QByteArray::number(copies).constData(), count, options);
        count = cupsAddOption("collate", "true", count, options);
    }
    return count;
}

QString LastFailure() { return QString::fromUtf8(cupsLastErrorString()).trimmed(); }

GdiPrintServer CurrentServer()
{
    FollowCurrentServer();
    const QByteArray host(cupsServer()); // before the port, which the server's name may give
    return {.host = host, .port = ippPort()};
}

// The last request failed because the server takes no connection at all (its scheduler
// stopped, its socket missing, its port refusing). The library says so for most requests,
// but a job's creation turns it into an internal error with a stray errno text: a
// connection of our own tells.
bool LastFailureWasUnreachable()
{
    return cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || !ConnectBounded(CurrentServer());
}

// What the destination keeps for its jobs (an instance's options, the user's defaults),
// as `lp -d queue/instance` adds them: each one the job does not ask for itself. A queue
// unknown here is the server's to refuse.
void AddDestinationOptions(const QString& destination, int& count, cups_option_t** options)
{
    const QByteArray queue = Utf8(GdiQueueOfDestination(destination));
    const QByteArray instance = Utf8(destination.section(QLatin1Char('/'), 1));
    cups_dest_t* dest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), instance.isEmpty() ? nullptr : instance.constData());
    if (dest == nullptr) return;
    for (int i = 0; i < dest->num_options; ++i) {
        const cups_option_t& option = dest->options[i];
        if (cupsGetOption(option.name, count, *options) == nullptr)
            count = cupsAddOption(option.name, option.value, count, options);
    }
    cupsFreeDests(1, dest);
}

// The enumeration found nothing because the server said so, not because the request
// failed or ran out of time (which the library gives as none, too).
bool AnsweredNone()
{
    const ipp_status_t status = cupsLastError();
    return status < IPP_STATUS_REDIRECTION_OTHER_SITE || status == IPP_STATUS_ERROR_NOT_FOUND;
}

int HundredthsMm(double mm) { return std::max(0, int(std::lround(mm * 100.0))); }

} // namespace

GdiPrintServer GdiBeginPrintLookup()
{
    if (s_lookupObserver) s_lookupObserver(kGdiPrintConnectTimeoutMs);
    return CurrentServer();
}

std::optional<std::vector<GdiPrintQueueInfo>> GdiLookUpPrintQueues(const GdiPrintServer& server)
{
    const BoundedConnection http = ConnectBounded(server);
    if (!http) return std::nullopt;
    // The library merges the server's queues, the option files' instances and, asked
    // through a local server, what the network announces.
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    if (count == 0 && !AnsweredNone()) return std::nullopt;
    std::vector<GdiPrintQueueInfo> queues;
    QString chosen; // the user's own choice of default (lpoptions, LPDEST) before the server's
    for (int i = 0; i < count; ++i) {
        queues.push_back(InfoOf(dests[i]));
        if (dests[i].is_default) chosen = queues.back().name;
    }
    cupsFreeDests(count, dests);
    if (queues.empty()) return queues;
    if (chosen.isEmpty()) chosen = QString::fromUtf8(cupsGetDefault2(http.get())); // "queue/instance" from LPDEST
    for (GdiPrintQueueInfo& queue : queues) queue.isDefault = queue.name == chosen;
    std::sort(queues.begin(), queues.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return queues;
}

GdiPrintLookupObserver GdiSetPrintLookupObserver(GdiPrintLookupObserver observer)
{
    return std::exchange(s_lookupObserver, std::move(observer));
}

QString GdiQueueOfDestination(const QString& destination) { return destination.section(QLatin1Char('/'), 0, 0); }

void GdiApplyQueueMargins(const QString& destination, GdiPageSetup& page)
{
    FollowCurrentServer();
    const QPrinterInfo info = QPrinterInfo::printerInfo(GdiQueueOfDestination(destination));
    if (info.isNull()) return;
    QPrinter printer(info, QPrinter::HighResolution);
    const bool landscape = page.paperWidth > page.paperHeight;
    const QSizeF portrait(std::min(page.paperWidth, page.paperHeight) / 100.0,
                          std::max(page.paperWidth, page.paperHeight) / 100.0);
    printer.setPageSize(QPageSize(portrait, QPageSize::Millimeter));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF margins = layout.minimumMargins();
    page.unprintableLeft = HundredthsMm(margins.left());
    page.unprintableTop = HundredthsMm(margins.top());
    page.unprintableRight = HundredthsMm(margins.right());
    page.unprintableBottom = HundredthsMm(margins.bottom());
}

GdiPrintJob::GdiPrintJob(QString destination, const GdiPageSetup& page, int copies)
    : m_destination(std::move(destination)), m_queue(Utf8(GdiQueueOfDestination(m_destination))), m_page(page),
      m_copies(std::max(1, copies))
{
}

GdiPrintJob::~GdiPrintJob()
{
    if (m_open) Cancel();
}

bool GdiPrintJob::Create(const QString& title)
{
    if (m_open || m_queue.isEmpty()) return false;
    FollowCurrentServer();
    cups_option_t* options = nullptr;
    int count = JobOptions(m_page, m_copies, &options);
    AddDestinationOptions(m_destination, count, &options);
    m_id = cupsCreateJob(CUPS_HTTP_DEFAULT, m_queue.constData(), title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    m_open = m_id > 0;
    if (m_open) ForgetFailure();
    else NoteLastFailure();
    return m_open;
}

bool GdiPrintJob::Waiting()
{
    if (!m_open) return false;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", m_id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (response == nullptr) {
        NoteLastFailure();
        return false;
    }
    int state = 0;
    if (ipp_attribute_t* attribute = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
        state = ippGetInteger(attribute, 0);
    ippDelete(response);
    return state == IPP_JSTATE_PENDING || state == IPP_JSTATE_HELD || state == IPP_JSTATE_PROCESSING;
}

bool GdiPrintJob::Send(const QString& pdfPath)
{
    if (!m_open) return false;
    QFile file(pdfPath);
    const QByteArray& queue = m_queue;
    const QByteArray name = Utf8(QFileInfo(pdfPath).fileName());
    if (!file.open(QIODevice::ReadOnly)) {
        m_failure = file.errorString();
        m_unreachable = false;
        Cancel();
        return false;
    }
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), m_id, name.constData(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE) {
        NoteLastFailure();
        Cancel();
        return false;
    }
    bool sent = true;
    while (sent && !file.atEnd()) {
        const QByteArray chunk = file.read(64 * 1024);
        sent = !chunk.isEmpty() &&
               cupsWriteRequestData(CUPS_HTTP_DEFAULT, chunk.constData(), std::size_t(chunk.size())) == HTTP_STATUS_CONTINUE;
    }
    // The document is ended in any case, so the connection is ready for the next request.
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (!sent || !finished) {
        NoteLastFailure();
        Cancel();
        return false;
    }
    m_open = false;
    return true;
}

void GdiPrintJob::NoteLastFailure()
{
    m_failure = LastFailure();
    m_unreachable = LastFailureWasUnreachable();
}

void GdiPrintJob::ForgetFailure()
{
    m_failure.clear();
    m_unreachable = false;
}

void GdiPrintJob::Cancel()
{
    if (!m_open) return;
    m_open = false;
    cupsCancelJob2(CUPS_HTTP_DEFAULT, m_queue.constData(), m_id, 0);
}

#include "framework/gdi/GdiPrintQueue.h"

#include <QFile>
#include <QFileInfo>

#include <sys/socket.h>

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>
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
bool LastFailureWasUnreachable(const GdiPrintServer& server)
{
    return cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || !ConnectBounded(server);
}

// What the destination keeps for its jobs (an instance's options, the user's defaults),
// as `lp -d queue/instance` adds them: each one the job does not ask for itself.
void AddDestinationOptions(const cups_dest_t& dest, int& count, cups_option_t** options)
{
    for (int i = 0; i < dest.num_options; ++i) {
        const cups_option_t& option = dest.options[i];
        if (cupsGetOption(option.name, count, *options) == nullptr)
            count = cupsAddOption(option.name, option.value, count, options);
    }
}

// The enumeration found nothing because the server said so, not because the request
// failed or ran out of time (which the library gives as none, too).
bool AnsweredNone()
{
    const ipp_status_t status = cupsLastError();
    return status < IPP_STATUS_REDIRECTION_OTHER_SITE || status == IPP_STATUS_ERROR_NOT_FOUND;
}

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

namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting job runs its keepWaiting.
constexpr auto kPumpInterval = std::chrono::milliseconds(10);
// How long a job waits for its thread when that thread has not been heard of, whatever
// the library does meanwhile: the connection's own waits, and a little more.
constexpr auto kSilenceLimit =
    std::chrono::milliseconds(kGdiPrintJobConnectTimeoutMs + kGdiPrintJobAnswerTimeoutMs + 5000);

} // namespace

struct GdiPrintJob::Answer {
    bool ok = false;
    QString failure;
    bool unreachable = false;

    static Answer Yes(bool yes = true) { return {yes, {}, false}; }
    static Answer Unreached() { return {false, {}, true}; }
};

// What the job and its thread share: the requests in the order asked, and what the job
// needs to know about the thread while it waits.
struct GdiPrintJob::Line {
    std::mutex lock;
    std::condition_variable changed; // a request or an answer came, or the job is gone
    std::deque<std::function<void(Worker&)>> requests;
    bool ended = false;           // the job is gone: the thread ends after what is queued
    bool silent = false;          // the server let a wait run out
    Clock::time_point heard = Clock::now(); // a request was asked or started, or data moved
};

// The job's thread: its connection and what it knows of the job in the queue. Only that
// thread touches it.
class GdiPrintJob::Worker {
public:
    Worker(std::shared_ptr<Line> line, GdiPrintServer server, QByteArray queue, QByteArray instance, int copies)
        : m_line(std::move(line)), m_server(std::move(server)), m_queue(std::move(queue)),
          m_instance(std::move(instance)), m_copies(copies)
    {
    }
    ~Worker()
    {
        if (m_info != nullptr) cupsFreeDestInfo(m_info);
        if (m_dest != nullptr) cupsFreeDests(1, m_dest);
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Hands an answer to the job waiting for it.
    void Answered(std::optional<Answer>& slot, Answer given)
    {
        {
            const std::lock_guard guard(m_line->lock);
            slot = std::move(given);
        }
        m_line->changed.notify_all();
    }

    // Runs the requests in order until the job is gone and none is left.
    void Serve()
    {
        for (;;) {
            std::function<void(Worker&)> request;
            {
                std::unique_lock guard(m_line->lock);
                m_line->changed.wait(guard, [&] { return !m_line->requests.empty() || m_line->ended; });
                if (m_line->requests.empty()) return;
                request = std::move(m_line->requests.front());
                m_line->requests.pop_front();
                m_line->heard = Clock::now();
            }
            request(*this);
        }
    }

    Answer Margins(GdiPageSetup& page)
    {
        if (!LookUpDestination()) return Refused();
        if (m_info == nullptr) return {};
        cups_size_t size{};
        if (!cupsGetDestMediaBySize(Connection(), m_dest, m_info, std::min(page.paperWidth, page.paperHeight),
                                    std::max(page.paperWidth, page.paperHeight), CUPS_MEDIA_FLAGS_DEFAULT, &size))
            return {};
        page.unprintableLeft = size.left;
        page.unprintableTop = size.top;
        page.unprintableRight = size.right;
        page.unprintableBottom = size.bottom;
        return Answer::Yes();
    }

    Answer Create(const QByteArray& title, const GdiPageSetup& page)
    {
        if (!LookUpDestination() || m_info == nullptr) return Refused();
        cups_option_t* options = nullptr;
        int count = JobOptions(page, m_copies, &options);
        AddDestinationOptions(*m_dest, count, &options);
        int id = 0;
        const ipp_status_t status =
            cupsCreateDestJob(Connection(), m_dest, m_info, &id, title.constData(), count, options);
        cupsFreeOptions(count, options);
        if (status > IPP_STATUS_OK_EVENTS_COMPLETE || id <= 0) return Refused();
        m_id = id;
        return Answer::Yes();
    }

    Answer Waiting()
    {
        http_t* http = Connection();
        if (http == nullptr || m_id <= 0) return Refused();
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", m_id);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
        ipp_t* response = cupsDoRequest(http, request, "/");
        if (response == nullptr) return Refused();
        int state = 0;
        if (ipp_attribute_t* attribute = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
            state = ippGetInteger(attribute, 0);
        ippDelete(response);
        return Answer::Yes(state == IPP_JSTATE_PENDING || state == IPP_JSTATE_HELD || state == IPP_JSTATE_PROCESSING);
    }

    // A document the queue does not take whole cancels the job.
    Answer Send(const QString& pdfPath)
    {
        Answer answer = SendDocument(pdfPath);
        if (!answer.ok) Cancel();
        return answer;
    }

    // Cancels the job created, even one whose document went out, once: a connection the
    // server let run out is made again for it.
    void Cancel()
    {
        if (m_id <= 0) return;
        const int id = std::exchange(m_id, 0);
        if (m_silent) Connect();
        if (http_t* http = Connection()) cupsCancelJob2(http, m_queue.constData(), id, 0);
    }

private:
    static int GiveUp(http_t*, void* worker)
    {
        static_cast<Worker*>(worker)->FellSilent();
        return 0;
    }

    void FellSilent()
    {
        m_silent = true;
        {
            const std::lock_guard guard(m_line->lock);
            m_line->silent = true;
        }
        m_line->changed.notify_all();
    }

    void Heard()
    {
        const std::lock_guard guard(m_line->lock);
        m_line->heard = Clock::now();
    }

    // A connection of the job's own, so that its waits are the ones above rather than the
    // library's, which end only after minutes.
    void Connect()
    {
        m_tried = true;
        m_silent = false;
        cupsSetPasswordCB2(NoPassword, nullptr);
        m_http.reset(httpConnect2(m_server.host.constData(), m_server.port, nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                  kGdiPrintJobConnectTimeoutMs, nullptr));
        if (m_http) httpSetTimeout(m_http.get(), kGdiPrintJobAnswerTimeoutMs / 1000.0, GiveUp, this);
    }

    // None when the server cannot be reached or let a wait run out.
    http_t* Connection()
    {
        if (!m_tried) Connect();
        return m_silent ? nullptr : m_http.get();
    }

    // The destination as the print system gives it (the instance's options among its
    // own) and what its queue can do, asked once.
    bool LookUpDestination()
    {
        if (m_dest != nullptr) return true;
        http_t* http = Connection();
        if (http == nullptr) return false;
        m_dest = cupsGetNamedDest(http, m_queue.constData(), m_instance.isEmpty() ? nullptr : m_instance.constData());
        if (m_dest == nullptr || m_silent) return false;
        Heard();
        m_info = cupsCopyDestInfo(http, m_dest);
        Heard();
        return !m_silent;
    }

    Answer Refused() const
    {
        if (m_silent || !m_http) return Answer::Unreached();
        return {false, LastFailure(), LastFailureWasUnreachable(m_server)};
    }

    Answer SendDocument(const QString& pdfPath)
    {
        QFile file(pdfPath);
        if (!file.open(QIODevice::ReadOnly)) return {false, file.errorString(), false};
        http_t* http = Connection();
        if (http == nullptr || m_id <= 0) return Refused();
        const QByteArray name = Utf8(QFileInfo(pdfPath).fileName());
        if (cupsStartDocument(http, m_queue.constData(), m_id, name.constData(), CUPS_FORMAT_PDF, 1) !=
            HTTP_STATUS_CONTINUE)
            return Refused();
        bool sent = true;
        while (sent && !file.atEnd()) {
            const QByteArray chunk = file.read(64 * 1024);
            sent = !chunk.isEmpty() &&
                   cupsWriteRequestData(http, chunk.constData(), std::size_t(chunk.size())) == HTTP_STATUS_CONTINUE;
            Heard();
        }
        // The document is ended in any case, so the connection is ready for the next request.
        const bool finished = cupsFinishDocument(http, m_queue.constData()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
        return sent && finished ? Answer::Yes() : Refused();
    }

    std::shared_ptr<Line> m_line;
    GdiPrintServer m_server;
    QByteArray m_queue;
    QByteArray m_instance;
    int m_copies;
    BoundedConnection m_http{nullptr, httpClose};
    bool m_tried = false;  // connected once
    bool m_silent = false; // the server let a wait run out: asked nothing more
    cups_dest_t* m_dest = nullptr;
    cups_dinfo_t* m_info = nullptr;
    int m_id = 0; // the job created in the queue, until cancelled
};

GdiPrintJob::GdiPrintJob(QString destination, int copies, KeepWaiting keepWaiting)
    : m_line(std::make_shared<Line>()), m_keepWaiting(std::move(keepWaiting)),
      m_queue(Utf8(GdiQueueOfDestination(destination)))
{
    // The server named now, read here: the library keeps its settings per thread.
    std::thread([line = m_line, server = CurrentServer(), queue = m_queue,
                 instance = Utf8(destination.section(QLatin1Char('/'), 1)), copies = std::max(1, copies)] {
        Worker(line, server, queue, instance, copies).Serve();
    }).detach();
}

GdiPrintJob::~GdiPrintJob()
{
    Cancel();
    {
        const std::lock_guard guard(m_line->lock);
        m_line->ended = true;
    }
    m_line->changed.notify_all();
}

bool GdiPrintJob::ApplyQueueMargins(GdiPageSetup& page)
{
    if (m_queue.isEmpty()) return true;
    auto margins = std::make_shared<GdiPageSetup>(page);
    if (Ask([margins](Worker& worker) { return worker.Margins(*margins); })) page = *margins;
    return !m_gaveUp;
}

bool GdiPrintJob::Create(const QString& title, const GdiPageSetup& page)
{
    if (m_open || m_queue.isEmpty()) return false;
    // From here a job may exist in the queue, even when the wait for it ends first.
    m_open = true;
    const bool created = Ask([title = title.toUtf8(), page](Worker& worker) { return worker.Create(title, page); });
    if (!created && !m_gaveUp && !m_silent) m_open = false; // refused: there is none
    return created;
}

bool GdiPrintJob::Waiting()
{
    return m_open && Ask([](Worker& worker) { return worker.Waiting(); });
}

bool GdiPrintJob::Send(const QString& pdfPath)
{
    if (!m_open) return false;
    if (!Ask([pdfPath](Worker& worker) { return worker.Send(pdfPath); })) {
        Cancel();
        return false;
    }
    m_open = false;
    return true;
}

void GdiPrintJob::Cancel()
{
    if (!std::exchange(m_open, false)) return;
    Post([](Worker& worker) { worker.Cancel(); });
}

void GdiPrintJob::Post(std::function<void(Worker&)> work)
{
    {
        const std::lock_guard guard(m_line->lock);
        m_line->requests.push_back(std::move(work));
        // An idle thread is not a silent one: the silence of this request counts from now.
        m_line->heard = Clock::now();
    }
    m_line->changed.notify_all();
}

bool GdiPrintJob::Ask(Request request)
{
    m_gaveUp = false;
    if (m_silent) {
        Take(Answer::Unreached());
        return false;
    }
    auto answer = std::make_shared<std::optional<Answer>>();
    Post([answer, request = std::move(request)](Worker& worker) {
        Answer given = request(worker);
        worker.Answered(*answer, std::move(given));
    });
    return Await(answer);
}

bool GdiPrintJob::Await(const std::shared_ptr<std::optional<Answer>>& answer)
{
    std::unique_lock guard(m_line->lock);
    for (;;) {
        if (answer->has_value()) {
            const Answer given = **answer;
            guard.unlock();
            Take(given);
            return given.ok;
        }
        if (m_line->silent || Clock::now() - m_line->heard > kSilenceLimit) {
            guard.unlock();
            m_silent = true;
            Take(Answer::Unreached());
            return false;
        }
        m_line->changed.wait_for(guard, m_keepWaiting ? Clock::duration(kPumpInterval) : Clock::duration(kSilenceLimit));
        if (m_keepWaiting && !answer->has_value()) {
            guard.unlock();
            const bool keep = m_keepWaiting();
            guard.lock();
            if (!keep) {
                m_gaveUp = true;
                guard.unlock();
                Take(Answer::Yes(false));
                return false;
            }
        }
    }
}

void GdiPrintJob::Take(const Answer& answer)
{
    m_failure = answer.failure;
    m_unreachable = answer.unreachable;
}

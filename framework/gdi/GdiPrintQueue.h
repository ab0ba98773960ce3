#pragma once
// The print system's destinations (the printers a user has installed, their instances
// and the printers it finds on the network) and one job handed to one of them. A job is created in the queue when printing starts, so the queue shows it at
// once and cancelling it there, or here, ends it on both sides; its pages go to the
// queue as one PDF document when the last one is done.
#include "framework/gdi/CDC.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct GdiPrintQueueInfo {
    QString name;     // the destination's name, which printing asks for: "queue" or "queue/instance"
    QString location; // where the printer stands, as its administrator wrote it
    bool isDefault = false;
};

// How long a look-up waits for the print server to take the connection and to answer: a
// server named but out of reach must not hold up a dialog.
constexpr int kGdiPrintConnectTimeoutMs = 1000;
constexpr int kGdiPrintAnswerTimeoutMs = 2000;

// The print server a look-up asks: the one named now (CUPS_SERVER, the client
// configuration), read where the look-up starts so that a look-up on another thread
// asks the same one.
struct GdiPrintServer {
    QByteArray host;
    int port = 0;
};
// Starts a look-up on the calling thread: tells the observer and names the server.
GdiPrintServer GdiBeginPrintLookup();

// The destinations as the print system's own enumeration gives them (the server's queues,
// the instances of the user's and the system's option files, the printers found on the
// network), sorted by name, the default one marked; empty when the server answers that it
// has none, nothing when it cannot be reached or does not answer within the timeouts
// above. Safe on any thread.
std::optional<std::vector<GdiPrintQueueInfo>> GdiLookUpPrintQueues(const GdiPrintServer& server);
// Tests see each look-up and the connection timeout it waits at most. Returns the
// previous observer.
using GdiPrintLookupObserver = std::function<void(int connectTimeoutMs)>;
GdiPrintLookupObserver GdiSetPrintLookupObserver(GdiPrintLookupObserver observer);

// The queue of a destination: "Office" of "Office/Draft".
QString GdiQueueOfDestination(const QString& destination);

// How long a print job waits for the print server to take its connection, and then for
// its next word after each request, before the server counts as out of reach. Longer
// than a look-up's: only the "Printing" window waits for a job, its Cancel at hand.
constexpr int kGdiPrintJobConnectTimeoutMs = 5000;
constexpr int kGdiPrintJobAnswerTimeoutMs = 15000;

// One job of one destination. Everything it asks of the print server (the queue's
// margins, creating the job, the checks after each page, the document, cancelling) goes,
// in order, to a thread of the job's own on a connection of its own with the waits
// above, while the asking thread waits by running keepWaiting: a silent server freezes
// nothing, and a wait the user gives up ends at once. What was asked still ends on that
// thread when the server lets it go (a job created meanwhile is cancelled there), and it
// touches nothing of the program's after the job is gone.
class GdiPrintJob {
public:
    // Runs on the asking thread while it waits (pumping its events); false gives the
    // wait up.
    using KeepWaiting = std::function<bool()>;

    // The job asks the destination's queue for the paper, the orientation and the copies,
    // as the print system's own job options, and for the options the destination keeps
    // (an instance's among them); the document holds each page once.
    GdiPrintJob(QString destination, int copies, KeepWaiting keepWaiting = {});
    // A job never finished is cancelled in its queue.
    ~GdiPrintJob();
    GdiPrintJob(const GdiPrintJob&) = delete;
    GdiPrintJob& operator=(const GdiPrintJob&) = delete;

    // Fills the unprintable margins of the page from what the destination's printer
    // reports for that paper; the page keeps its margins when the queue tells none.
    // False only when the wait was given up.
    bool ApplyQueueMargins(GdiPageSetup& page);
    // Creates the job in the queue, waiting there for its document; false when the queue
    // refuses it or cannot be reached (Failure says why) or the wait was given up.
    bool Create(const QString& title, const GdiPageSetup& page);
    // The queue still waits for the document: nobody cancelled or aborted the job there.
    // False, with Failure saying why, when the queue cannot be asked.
    bool Waiting();
    // Sends the PDF file as the job's only document; false (the job cancelled) when the
    // queue does not take it whole (Failure says why).
    bool Send(const QString& pdfPath);
    void Cancel();
    // The print system's reason for the last refusal; empty when it gave none.
    const QString& Failure() const { return m_failure; }
    // The last refusal came from not reaching the print system at all (its scheduler
    // stopped, its socket missing, its port refusing, or no answer within the waits).
    bool Unreachable() const { return m_unreachable; }

private:
    struct Answer;
    class Worker;
    using Request = std::function<Answer(Worker&)>;

    // Hands the request to the job's thread and waits for its answer.
    bool Ask(Request request);
    void Post(std::function<void(Worker&)> work);
    bool Await(const std::shared_ptr<std::optional<Answer>>& answer);
    void Take(const Answer& answer);

    struct Line;
    std::shared_ptr<Line> m_line; // shared with the job's thread
    KeepWaiting m_keepWaiting;
    QByteArray m_queue; // of the destination
    bool m_open = false; // creation asked, neither sent nor cancelled
    bool m_silent = false; // the server said nothing within the waits: nothing more is asked
    bool m_gaveUp = false; // keepWaiting ended the last wait
    QString m_failure;
    bool m_unreachable = false;
};

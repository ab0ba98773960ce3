#pragma once
// The print system's destinations (the printers a user has installed, their instances
// and the printers it finds on the network) and one job handed to one of them. A job is created in the queue when printing starts, so the queue shows it at
// once and cancelling it there, or here, ends it on both sides; its pages go to the
// queue as one PDF document when the last one is done.
#include "framework/gdi/CDC.h"

#include <QString>

#include <functional>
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

// Fills the unprintable margins of the page from what the destination's printer reports
// for that paper; the page keeps its margins when the queue tells none.
void GdiApplyQueueMargins(const QString& destination, GdiPageSetup& page);

class GdiPrintJob {
public:
    // The job asks the destination's queue for the page's paper and orientation and for
    // the copies, as the print system's own job options, and for the options the
    // destination keeps (an instance's among them); the document holds each page once.
    GdiPrintJob(QString destination, const GdiPageSetup& page, int copies);
    // A job never finished is cancelled in its queue.
    ~GdiPrintJob();
    GdiPrintJob(const GdiPrintJob&) = delete;
    GdiPrintJob& operator=(const GdiPrintJob&) = delete;

    // Creates the job in the queue, waiting there for its document; false when the queue
    // refuses it or cannot be reached (Failure says why).
    bool Create(const QString& title);
    // The queue still waits for the document: nobody cancelled or aborted the job there.
    // False, with Failure saying why, when the queue cannot be asked.
    bool Waiting();
    // Sends the PDF file as the job's only document; false (the job cancelled) when the
    // queue does not take it whole (Failure says why).
    bool Send(const QString& pdfPath);
    void Cancel();
    int Id() const { return m_id; }
    // The print system's reason for the last refusal; empty when it gave none.
    const QString& Failure() const { return m_failure; }
    // The last refusal came from not reaching the print system at all (its scheduler
    // stopped, its socket missing, its port refusing).
    bool Unreachable() const { return m_unreachable; }

private:
    QString m_destination;
    QByteArray m_queue; // of the destination
    GdiPageSetup m_page;
    int m_copies = 1;
    int m_id = 0;
    bool m_open = false; // created, neither sent nor cancelled
    QString m_failure;
    bool m_unreachable = false;

    void NoteLastFailure();
    void ForgetFailure();
};

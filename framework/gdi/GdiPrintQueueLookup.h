#pragma once
// One look-up of the print system's destinations on a thread of its own, so that a print
// server which is slow or never answers holds up nothing on the thread that asked. The
// answer comes back through that thread's event loop; destroying the look-up first drops
// it, and the thread, once the server lets it go, ends by itself. A server that cannot be
// reached or does not answer in time gives no list, which is not a list of none.
#include "framework/gdi/GdiPrintQueue.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

class GdiPrintQueueLookup {
public:
    // The destinations, or nothing when the print system did not answer.
    using Answer = std::function<void(std::optional<std::vector<GdiPrintQueueInfo>>)>;

    // Starts at once; the answer runs on the calling thread, at most once.
    explicit GdiPrintQueueLookup(Answer answer);
    ~GdiPrintQueueLookup();
    GdiPrintQueueLookup(const GdiPrintQueueLookup&) = delete;
    GdiPrintQueueLookup& operator=(const GdiPrintQueueLookup&) = delete;

    // The answer has not been handed on yet.
    bool Pending() const;
    // The look-up has ended: its answer waits in the asking thread's event loop, or has
    // been handed on.
    bool Ended() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<QObject> m_receiver; // lives on the asking thread, where answers land
};

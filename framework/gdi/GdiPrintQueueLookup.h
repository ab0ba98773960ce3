#pragma once
// One look-up of the print system's destinations on a thread of its own, so that a print
// server which is slow or never answers holds up nothing on the thread that asked. The
// answer comes back through that thread's event loop; destroying the look-up first drops
// it, and the thread, once the server lets it go, ends by itself.
#include "framework/gdi/GdiPrintQueue.h"

#include <functional>
#include <memory>
#include <vector>

class QObject;

class GdiPrintQueueLookup {
public:
    using Answer = std::function<void(std::vector<GdiPrintQueueInfo>)>;

    // Starts at once; the answer runs on the calling thread, at most once.
    explicit GdiPrintQueueLookup(Answer answer);
    ~GdiPrintQueueLookup();
    GdiPrintQueueLookup(const GdiPrintQueueLookup&) = delete;
    GdiPrintQueueLookup& operator=(const GdiPrintQueueLookup&) = delete;

    // The answer has not come yet.
    bool Pending() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<QObject> m_receiver; // lives on the asking thread, where answers land
};

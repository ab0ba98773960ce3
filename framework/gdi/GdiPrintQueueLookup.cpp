#include "framework/gdi/GdiPrintQueueLookup.h"

#include <QObject>

#include <mutex>
#include <thread>
#include <utility>

// What the asking side and the look-up's thread share. The thread hands its answer on
// only while the asking side still waits, under the lock that the asking side takes to
// stop waiting: after that the thread touches nothing of the program's.
struct GdiPrintQueueLookup::Shared {
    std::mutex lock;
    QObject* receiver = nullptr; // none once the asking side stopped waiting
    Answer answer;
    bool pending = true;
    bool ended = false;
};

GdiPrintQueueLookup::GdiPrintQueueLookup(Answer answer)
    : m_shared(std::make_shared<Shared>()), m_receiver(std::make_unique<QObject>())
{
    m_shared->receiver = m_receiver.get();
    m_shared->answer = std::move(answer);
    const GdiPrintServer server = GdiBeginPrintLookup();
    std::thread([shared = m_shared, server] {
        std::optional<std::vector<GdiPrintQueueInfo>> found = GdiLookUpPrintQueues(server);
        const std::lock_guard guard(shared->lock);
        shared->ended = true;
        if (shared->receiver == nullptr) return;
        QMetaObject::invokeMethod(
            shared->receiver,
            [shared, found = std::move(found)]() mutable {
                Answer answer;
                {
                    const std::lock_guard guard(shared->lock);
                    if (shared->receiver == nullptr || !shared->pending) return;
                    shared->pending = false;
                    answer = std::move(shared->answer);
                }
                answer(std::move(found));
            },
            Qt::QueuedConnection);
    }).detach();
}

GdiPrintQueueLookup::~GdiPrintQueueLookup()
{
    {
        const std::lock_guard guard(m_shared->lock);
        m_shared->receiver = nullptr;
        m_shared->answer = nullptr;
    }
    m_receiver.reset(); // drops an answer already posted
}

bool GdiPrintQueueLookup::Pending() const
{
    const std::lock_guard guard(m_shared->lock);
    return m_shared->pending;
}

bool GdiPrintQueueLookup::Ended() const
{
    const std::lock_guard guard(m_shared->lock);
    return m_shared->ended;
}

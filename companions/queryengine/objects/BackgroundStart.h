// BackgroundStart brings a cursor to its first row on a thread of its own. Destroying it cancels the work and waits.
#pragma once

#include "companions/queryengine/drivers/Cancellation.h"
#include "companions/queryengine/drivers/Database.h"

#include <condition_variable>
#include <thread>

namespace zentyr::qe {

class BackgroundStart
{
public:
    using Work = std::function<std::unique_ptr<Cursor>()>;

    explicit BackgroundStart(Work work) : m_thread([this, work = std::move(work)] { run(work); }) {}

    ~BackgroundStart()
    {
        while (!endsWithin(std::chrono::milliseconds(0))) {
            m_cancellation.request();
            endsWithin(aMoment);
        }
        m_thread.join();
    }

    /// Waits for long enough that a quick query needs no polling, and too briefly for the user to notice.
    bool endsInAMoment() { return endsWithin(aMoment); }

    /// Once it has ended: the work's result, or its exception.
    std::unique_ptr<Cursor> take()
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
        return std::move(m_cursor);
    }

private:
    static constexpr std::chrono::milliseconds aMoment{100};

    bool endsWithin(std::chrono::milliseconds time)
    {
        std::unique_lock lock(m_mutex);
        return m_endSignal.wait_for(lock, time, [this] { return m_hasEnded; });
    }

    void run(const Work& work) noexcept
    {
        m_cancellation.adoptThisThread();
        try {
            m_cursor = work();
        } catch (...) {
            m_failure = std::current_exception();
        }
        const std::scoped_lock lock(m_mutex);
        m_hasEnded = true;
        m_endSignal.notify_one();
    }

    Cancellation m_cancellation;
    std::unique_ptr<Cursor> m_cursor;
    std::exception_ptr m_failure;
    std::mutex m_mutex;
    std::condition_variable m_endSignal;
    bool m_hasEnded = false;

    /// Last, so that it starts when the rest is ready.
    std::thread m_thread;
};

} // namespace zentyr::qe

#include "records/saved/SRBatchWriter.h"

#include "support/errors/ErrorChain.h"

#include <new>

namespace zentyr {

SRBatchWriter::~SRBatchWriter()
{
    stop();
}

Status SRBatchWriter::start()
{
    if (m_thread)
        return Status::ok;

    m_workEvent.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    m_stopEvent.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    m_writtenEvent.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!m_workEvent || !m_stopEvent || !m_writtenEvent)
        return reportError(Status::memoryFull);
    m_priorityRaised = false;
    {
        const std::scoped_lock lock(m_queueLock);
        m_workSignalled = false;
    }

    m_thread.reset(CreateThread(nullptr, 0, &SRBatchWriter::threadProc, this, 0, nullptr));
    if (!m_thread) {
        m_workEvent.reset();
        m_stopEvent.reset();
        m_writtenEvent.reset();
        return reportError(Status::memoryFull);
    }
    return Status::ok;
}

void SRBatchWriter::stop()
{
    if (!m_thread)
        return;
    m_stopping = true;
    SetEvent(m_stopEvent.get());
    WaitForSingleObject(m_thread.get(), INFINITE);
    m_stopping = false;
    m_thread.reset();
    m_workEvent.reset();
    m_stopEvent.reset();
    m_writtenEvent.reset();
    m_producerWaiting = false;
    m_priorityRaised = false;
}

void SRBatchWriter::clear()
{
    stop();
    {
        const std::scoped_lock lock(m_queueLock);
        m_queue.clear();
        m_queuedCount = 0;
    }
    {
        const std::scoped_lock lock(m_doneLock);
        m_done.clear();
        m_doneCount = 0;
    }
    m_writeFailure.store(Status::ok);
}

Status SRBatchWriter::queue(BatchEntry entry)
{
    RETURN_IF_ERROR(takeWriteFailure());
    RETURN_IF_ERROR(start());
    {
        const std::scoped_lock lock(m_queueLock);
        m_queue.push_back(entry);
        ++m_queuedCount;
        // Set under the lock that the writer holds while it decides to reset the event, so no entry is missed. Once
        // set, the event stays so until the writer has found the queue empty, under this lock too.
        if (!m_workSignalled) {
            SetEvent(m_workEvent.get());
            m_workSignalled = true;
            ++m_workSignals;
        }
    }
    return throttle();
}

bool SRBatchWriter::isWorkSignalled() const
{
    const std::scoped_lock lock(m_queueLock);
    return m_workSignalled;
}

bool SRBatchWriter::popQueued(BatchEntry& entry)
{
    entry = {};
    if (m_queuedCount == 0)
        return false;
    const std::scoped_lock lock(m_queueLock);
    if (m_queue.empty())
        return false;
    entry = m_queue.front();
    m_queue.pop_front();
    --m_queuedCount;
    return true;
}

void SRBatchWriter::markWritten(BatchEntry entry)
{
    const std::scoped_lock lock(m_doneLock);
    m_done.push_back(entry);
    ++m_doneCount;
}

bool SRBatchWriter::popWritten(BatchEntry& entry)
{
    entry = {};
    if (m_doneCount == 0)
        return false;
    const std::scoped_lock lock(m_doneLock);
    if (m_done.empty())
        return false;
    entry = m_done.front();
    m_done.pop_front();
    --m_doneCount;
    return true;
}

Status SRBatchWriter::takeWriteFailure()
{
    const Status failure = m_writeFailure.exchange(Status::ok);
    // The writer's own error chain stays on its thread: the producer's starts here.
    return failed(failure) ? reportError(failure) : Status::ok;
}

Status SRBatchWriter::drain()
{
    for (BatchEntry entry; popWritten(entry);)
        RETURN_IF_ERROR(m_client.finishWrittenBatch(entry));
    return takeWriteFailure();
}

std::size_t SRBatchWriter::getPendingBytes() const
{
    const std::scoped_lock lock(m_queueLock);
    std::size_t bytes = 0;
    for (const BatchEntry entry : m_queue)
        bytes += m_client.getBatchBytes(entry);
    return bytes;
}

Status SRBatchWriter::waitOnThread()
{
    // A step ends as soon as the writer has written a batch: a producer held up for the whole step each time would
    // wait far longer than the writer takes for a batch, whenever the writer falls a few batches behind.
    bool ended = !m_thread;
    if (!ended) {
        m_producerWaiting = true;
        if (m_doneCount == 0) {
            const HANDLE handles[] = {m_thread.get(), m_writtenEvent.get()};
            ended = WaitForMultipleObjects(2, handles, FALSE, m_producerWait) == WAIT_OBJECT_0;
        }
        m_producerWaiting = false;
    }
    if (ended) {
        // The writer has gone with batches still queued; a failure it kept tells more than the bare fact.
        RETURN_IF_ERROR(takeWriteFailure());
        return reportError(Status::notSupported);
    }
    return Status::ok;
}

Status SRBatchWriter::throttle()
{
    while (m_queuedCount >= throttleBatchCount && getPendingBytes() > throttleBytes) {
        if (!m_priorityRaised && m_thread) {
            SetThreadPriority(m_thread.get(), THREAD_PRIORITY_ABOVE_NORMAL);
            m_priorityRaised = true;
        }
        if (BatchEntry entry; popWritten(entry))
            RETURN_IF_ERROR(m_client.finishWrittenBatch(entry));
        else
            RETURN_IF_ERROR(waitOnThread());
    }
    return takeWriteFailure();
}

Status SRBatchWriter::flush()
{
    while (m_queuedCount != 0) {
        if (BatchEntry entry; popWritten(entry))
            RETURN_IF_ERROR(m_client.finishWrittenBatch(entry));
        else
            RETURN_IF_ERROR(waitOnThread());
    }
    stop();
    return drain();
}

DWORD WINAPI SRBatchWriter::threadProc(void* writer)
{
    try {
        return static_cast<SRBatchWriter*>(writer)->loop();
    } catch (const std::bad_alloc&) {
        static_cast<SRBatchWriter*>(writer)->m_writeFailure.store(Status::memoryFull);
    } catch (...) {
        static_cast<SRBatchWriter*>(writer)->m_writeFailure.store(Status::notSupported);
    }
    return 1;
}

DWORD SRBatchWriter::loop()
{
    const HANDLE events[] = {m_stopEvent.get(), m_workEvent.get()};
    for (;;) {
        const DWORD woken = WaitForMultipleObjects(2, events, FALSE, idleWaitMilliseconds);
        if (woken == WAIT_OBJECT_0)
            return 0;
        if (woken != WAIT_OBJECT_0 + 1 && woken != WAIT_TIMEOUT)
            continue;

        // The queued batches one after another. A wait is a call into the system's server, which the writer makes
        // only once it has nothing to write: between two batches it looks at the stop request where stop left it.
        for (BatchEntry entry; !m_stopping && popQueued(entry);) {
            const Status status = m_client.writeBatch(entry);
            if (succeeded(status)) {
                markWritten(entry);
            } else {
                Status none = Status::ok;
                m_writeFailure.compare_exchange_strong(none, status);
            }
            // A batch less is queued: the producer, if it waits, looks again.
            if (m_producerWaiting.exchange(false))
                SetEvent(m_writtenEvent.get());
        }
        if (m_stopping)
            return 0;

        // Nothing queued: the event goes, and the next wait sleeps until a batch comes or the time is up.
        const std::scoped_lock lock(m_queueLock);
        if (m_queuedCount == 0) {
            ResetEvent(m_workEvent.get());
            m_workSignalled = false;
            if (m_priorityRaised) {
                SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
                m_priorityRaised = false;
            }
        }
    }
}

} // namespace zentyr

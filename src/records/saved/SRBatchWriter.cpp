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

    m_priorityRaised = false;
    {
        const std::scoped_lock lock(m_queueLock);
        m_workSignalled = false;
        m_writerAsleep = false;
        m_stopRequested = false;
    }
    {
        const std::scoped_lock lock(m_doneLock);
        m_writerEnded = false;
        m_producerAsleep = false;
    }

    m_thread.reset(CreateThread(nullptr, 0, &SRBatchWriter::threadProc, this, 0, nullptr));
    if (!m_thread)
        return reportError(Status::memoryFull);
    return Status::ok;
}

void SRBatchWriter::stop()
{
    if (!m_thread)
        return;
    m_stopping = true;
    {
        const std::scoped_lock lock(m_queueLock);
        m_stopRequested = true;
    }
    WakeAllConditionVariable(&m_workCondition);
    WaitForSingleObject(m_thread.get(), INFINITE);
    m_stopping = false;
    {
        const std::scoped_lock lock(m_queueLock);
        m_stopRequested = false;
    }
    m_thread.reset();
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
    bool wake = false;
    {
        const std::scoped_lock lock(m_queueLock);
        m_queue.push_back(entry);
        ++m_queuedCount;
        // Signalled under the lock that the writer holds while it decides to sleep or to let the signal go, so no
        // entry is missed. Once signalled, work stays so until the writer has found the queue empty, under this lock
        // too; a writer that is awake finds the batch without being woken.
        if (!m_workSignalled) {
            m_workSignalled = true;
            ++m_workSignals;
            wake = m_writerAsleep;
        }
    }
    // Outside the lock, so that the writer does not wake only to find it held. A writer that has not yet gone to
    // sleep sees the signal before it does.
    if (wake) {
        ++m_writerWakes;
        WakeConditionVariable(&m_workCondition);
    }
    return throttle();
}

bool SRBatchWriter::isWorkSignalled() const
{
    const std::scoped_lock lock(m_queueLock);
    return m_workSignalled;
}

bool SRBatchWriter::isWriterAsleep() const
{
    const std::scoped_lock lock(m_queueLock);
    return m_writerAsleep;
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
    bool wake = false;
    {
        const std::scoped_lock lock(m_doneLock);
        m_done.push_back(entry);
        ++m_doneCount;
        wake = m_producerAsleep;
    }
    if (wake)
        WakeConditionVariable(&m_writtenCondition);
}

void SRBatchWriter::markEnded()
{
    {
        const std::scoped_lock lock(m_doneLock);
        m_writerEnded = true;
    }
    WakeAllConditionVariable(&m_writtenCondition);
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
    if (!ended && m_doneCount == 0) {
        const std::scoped_lock lock(m_doneLock);
        // Looked at under the lock that the writer takes to add a written batch or to say that it has ended, and
        // released by the sleep itself: neither can come between the look and the sleep unseen.
        if (m_done.empty() && !m_writerEnded) {
            m_producerAsleep = true;
            SleepConditionVariableSRW(&m_writtenCondition, m_doneLock.get(), m_producerWait, 0);
            m_producerAsleep = false;
        }
        // A written batch comes first: it is finished before the writer's end is told.
        ended = m_writerEnded && m_done.empty();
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

DWORD WINAPI SRBatchWriter::threadProc(void* argument)
{
    auto* writer = static_cast<SRBatchWriter*>(argument);
    DWORD code = 1;
    try {
        code = writer->loop();
    } catch (const std::bad_alloc&) {
        writer->m_writeFailure.store(Status::memoryFull);
    } catch (...) {
        writer->m_writeFailure.store(Status::notSupported);
    }
    writer->markEnded();
    return code;
}

bool SRBatchWriter::waitForWork()
{
    const std::scoped_lock lock(m_queueLock);
    if (!m_workSignalled && !m_stopRequested) {
        m_writerAsleep = true;
        // A wake that comes for nothing, or the time up, only makes the writer look at the queue once more.
        SleepConditionVariableSRW(&m_workCondition, m_queueLock.get(), m_idleWait, 0);
        m_writerAsleep = false;
    }
    return !m_stopRequested;
}

DWORD SRBatchWriter::loop()
{
    for (;;) {
        if (!waitForWork())
            return 0;

        // The queued batches one after another. The writer sleeps only once it has nothing to write: between two
        // batches it looks at the stop request where stop left it.
        for (BatchEntry entry; !m_stopping && popQueued(entry);) {
            const Status status = m_client.writeBatch(entry);
            if (succeeded(status)) {
                markWritten(entry);
            } else {
                Status none = Status::ok;
                m_writeFailure.compare_exchange_strong(none, status);
                // A batch less is queued: a producer that waits for one looks again.
                const std::scoped_lock lock(m_doneLock);
                if (m_producerAsleep)
                    WakeConditionVariable(&m_writtenCondition);
            }
        }
        if (m_stopping)
            return 0;

        // Nothing queued: the signal goes, and the next wait sleeps until a batch comes or the time is up.
        const std::scoped_lock lock(m_queueLock);
        if (m_queuedCount == 0) {
            m_workSignalled = false;
            if (m_priorityRaised) {
                SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
                m_priorityRaised = false;
            }
        }
    }
}

} // namespace zentyr

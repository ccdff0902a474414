// SRBatchWriter is the system's only worker thread: it writes the full batches of a store of saved records to their
// spill files while the reading thread goes on filling the next ones. The store owns it.
//
// A batch passes through three hands. The producer (the thread that adds records) closes it and queues it; the writer
// takes it off the queue, hands it to the bursting indexes and writes it, and puts it on the done list; the producer
// then finishes it, which lets its memory go. The producer never writes a batch and the writer never frees one, so a
// batch's memory is released only where the producer is not using it.
//
//     RETURN_IF_ERROR(writer.queue(entry));   // after each closed batch; may wait while too much is pending
//     RETURN_IF_ERROR(writer.drain());        // at each append: finishes what has been written
//     RETURN_IF_ERROR(writer.flush());        // at the end: waits for the queue, stops the thread, finishes the rest
//
// A batch whose write fails is not finished, and its failure is kept: the next `drain`, `queue` or `flush` gives it, so
// a run whose saved records are incomplete never ends in success.
#pragma once

#include "framework/Handles.h"
#include "support/Status.h"
#include "support/buffers/RegionKind.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

#include <windows.h>

namespace zentyr {

/// One batch of one stream file: the kind in the high 16 bits, the batch number in the low.
struct BatchEntry
{
    RegionKind kind = RegionKind::none;
    std::uint16_t batch = 0;

    constexpr std::uint32_t packed() const { return std::uint32_t{static_cast<std::uint16_t>(kind)} << 16 | batch; }
    static constexpr BatchEntry unpack(std::uint32_t value)
    {
        return {static_cast<RegionKind>(value >> 16), static_cast<std::uint16_t>(value)};
    }
    friend constexpr bool operator==(BatchEntry, BatchEntry) = default;
};

/// What the writer does with a batch. The store implements it.
class BatchWriterClient
{
public:
    /// On the writer thread: updates the bursting indexes from the batch and writes it to its spill file.
    virtual Status writeBatch(BatchEntry entry) = 0;

    /// On the producer's thread: completes a written batch and lets its memory go.
    virtual Status finishWrittenBatch(BatchEntry entry) = 0;

    /// The bytes that a queued batch holds in memory. Called under the queue's lock, on the producer's thread.
    virtual std::size_t getBatchBytes(BatchEntry entry) const = 0;

protected:
    ~BatchWriterClient() = default;
};

class SRBatchWriter
{
public:
    /// Above this backlog, and with at least `throttleBatchCount` batches waiting, the producer waits.
    static constexpr std::size_t throttleBytes = 1'048'576;
    static constexpr std::size_t throttleBatchCount = 3;
    /// The writer looks at its stop event at least this often, even without work.
    static constexpr DWORD idleWaitMilliseconds = 200;
    /// The producer's longest step while it waits for the writer: a step ends sooner when the writer has written a
    /// batch, or has ended.
    static constexpr DWORD producerWaitMilliseconds = 20;

    /// The client must outlive the writer. `producerWait` is the producer's step; a test gives INFINITE, so that only
    /// a batch written or the writer's end lets a waiting producer go on. `idleWait` is the writer's longest sleep
    /// without work; a test gives INFINITE, so that only a batch queued or a stop wakes it.
    explicit SRBatchWriter(BatchWriterClient& client, DWORD producerWait = producerWaitMilliseconds,
                           DWORD idleWait = idleWaitMilliseconds)
        : m_client(client), m_producerWait(producerWait), m_idleWait(idleWait)
    {}
    /// Stops the thread; what is still queued stays unwritten.
    ~SRBatchWriter();

    SRBatchWriter(const SRBatchWriter&) = delete;
    SRBatchWriter& operator=(const SRBatchWriter&) = delete;

    /// Starts the thread if none runs, queues the batch, then throttles. Status::memoryFull when the thread cannot be
    /// made; a failure kept from an earlier write comes first.
    Status queue(BatchEntry entry);

    /// Finishes every written batch; the first failure, or a kept write failure, ends it.
    Status drain();

    /// Waits until every queued batch is written, stops the thread and finishes the written batches.
    /// Status::notSupported when the thread ended with batches still queued, which stay queued.
    Status flush();

    /// Signals the thread to stop and waits for it. Batches still queued stay queued.
    void stop();

    /// Stops, and forgets every queued and written batch and any kept failure. For a store that is reset.
    void clear();

    bool isRunning() const { return static_cast<bool>(m_thread); }
    bool isPriorityRaised() const { return m_priorityRaised.load(); }
    std::size_t queuedCount() const { return m_queuedCount.load(); }
    std::size_t doneCount() const { return m_doneCount.load(); }
    /// How many times work has been signalled since the writer was made: once each time that the queue stops being
    /// empty, and not again for each batch queued while it holds some. A signal wakes the writer only where it sleeps.
    std::size_t workSignalCount() const { return m_workSignals.load(); }
    /// Whether work is signalled: from the first batch queued until the writer finds the queue empty.
    bool isWorkSignalled() const;
    /// How many times a batch queued has woken the writer from its sleep.
    std::size_t writerWakeCount() const { return m_writerWakes.load(); }
    /// Whether the writer sleeps until work comes.
    bool isWriterAsleep() const;
    /// Under the queue's lock, the bytes of the queued batches.
    std::size_t getPendingBytes() const;

private:
    Status start();
    Status throttle();
    /// Waits a step on the thread; Status::notSupported if it has ended.
    Status waitOnThread();
    Status takeWriteFailure();

    bool popQueued(BatchEntry& entry);
    bool popWritten(BatchEntry& entry);
    void markWritten(BatchEntry entry);

    static DWORD WINAPI threadProc(void* writer);
    DWORD loop();
    /// On the writer thread: sleeps until work is signalled, a stop is asked for or the idle time is up. False when
    /// the writer is to stop.
    bool waitForWork();
    void markEnded();

    /// A lock of the system's own that sleeps on the address where it is found held: taken, found held or let go, it
    /// makes no call into the system's server, where each wait on an event, each event set or reset and each wait on a
    /// thread's handle makes one (a round trip of some 40 us, with a wake-up of the server and of the caller). The
    /// writer's hand-over is therefore made of these locks and of condition variables that sleep on them.
    class SlimLock
    {
    public:
        void lock() { AcquireSRWLockExclusive(&m_lock); }
        bool try_lock() { return TryAcquireSRWLockExclusive(&m_lock) != FALSE; }
        void unlock() { ReleaseSRWLockExclusive(&m_lock); }
        SRWLOCK* get() { return &m_lock; }

    private:
        SRWLOCK m_lock = SRWLOCK_INIT;
    };

    BatchWriterClient& m_client;
    const DWORD m_producerWait;
    const DWORD m_idleWait;

    KernelHandle m_thread;
    /// Set by stop before it wakes the writer, for a writer that goes from one batch to the next without a wait.
    std::atomic<bool> m_stopping = false;

    /// Guards the queue, the work signal, the stop request and whether the writer sleeps.
    mutable SlimLock m_queueLock;
    std::deque<BatchEntry> m_queue;
    std::atomic<std::size_t> m_queuedCount = 0;
    /// The writer sleeps on it, under the queue's lock, while no work is signalled and no stop is asked for.
    CONDITION_VARIABLE m_workCondition = CONDITION_VARIABLE_INIT;
    /// Whether work is signalled: from the first batch queued until the writer finds the queue empty. It plays the
    /// part of a manual-reset event, set and reset under the queue's lock, so that no batch queued is missed.
    bool m_workSignalled = false;
    std::atomic<std::size_t> m_workSignals = 0;
    /// Whether the writer sleeps on the work condition: only then does a batch queued wake it.
    bool m_writerAsleep = false;
    std::atomic<std::size_t> m_writerWakes = 0;
    /// Asked for by stop, under the queue's lock: the writer leaves at its next look.
    bool m_stopRequested = false;

    /// Guards the done list, the writer's end and whether the producer waits. Never held together with the queue's
    /// lock.
    SlimLock m_doneLock;
    std::deque<BatchEntry> m_done;
    std::atomic<std::size_t> m_doneCount = 0;
    /// A waiting producer sleeps on it, under the done list's lock, until a batch is written or the writer has ended.
    CONDITION_VARIABLE m_writtenCondition = CONDITION_VARIABLE_INIT;
    /// Whether the producer sleeps on the written condition: only then does a batch written wake it.
    bool m_producerAsleep = false;
    /// Set as the writer thread leaves, for any reason: a producer that waits for a batch sees it as it would see the
    /// thread's handle signalled.
    bool m_writerEnded = false;

    /// Only a hint: raised by the producer, dropped by the writer.
    std::atomic<bool> m_priorityRaised = false;

    /// The first failure of the writer thread, until a producer's call hands it on.
    std::atomic<Status> m_writeFailure = Status::ok;
};

} // namespace zentyr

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

#include "framework/CriticalSection.h"
#include "framework/Handles.h"
#include "support/Status.h"
#include "support/buffers/RegionKind.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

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
    /// a batch written or the writer's end lets a waiting producer go on.
    explicit SRBatchWriter(BatchWriterClient& client, DWORD producerWait = producerWaitMilliseconds)
        : m_client(client), m_producerWait(producerWait)
    {}
    /// Stops the thread; what is still queued stays unwritten.
    ~SRBatchWriter();

    SRBatchWriter(const SRBatchWriter&) = delete;
    SRBatchWriter& operator=(const SRBatchWriter&) = delete;

    /// Starts the thread if none runs, queues the batch, then throttles. Status::memoryFull when the thread or its
    /// events cannot be made; a failure kept from an earlier write comes first.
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
    /// How many times the work event has been set since the writer was made: once each time that the queue stops
    /// being empty, and not again for each batch queued while it holds some.
    std::size_t workSignalCount() const { return m_workSignals.load(); }
    /// Whether the work event is set: from the first batch queued until the writer finds the queue empty.
    bool isWorkSignalled() const;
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

    BatchWriterClient& m_client;
    const DWORD m_producerWait;

    KernelHandle m_thread;
    KernelHandle m_workEvent;
    KernelHandle m_stopEvent;
    /// Set by the writer, after a batch, for a producer that waits on it; it lets go of one waiter at a time.
    KernelHandle m_writtenEvent;
    /// Set by stop before its event, for a writer that goes from one batch to the next without a wait.
    std::atomic<bool> m_stopping = false;
    /// Whether the producer waits, or is about to, for a batch to be written. The producer sets it and then looks at
    /// the done count; the writer adds to the done count and then looks at it: one of the two sees the other.
    std::atomic<bool> m_producerWaiting = false;

    /// Guards the queue, the setting and resetting of the work event and what it is.
    mutable CriticalSection m_queueLock;
    std::deque<BatchEntry> m_queue;
    std::atomic<std::size_t> m_queuedCount = 0;
    /// Whether the work event is set, as the producer set it and the writer reset it. Setting an event is a call
    /// into the system's server and a wake-up of the writer, which then waits on the queue's lock; setting it again
    /// while it is set changes nothing.
    bool m_workSignalled = false;
    std::atomic<std::size_t> m_workSignals = 0;

    /// Guards the done list. Never held together with the queue's lock.
    CriticalSection m_doneLock;
    std::deque<BatchEntry> m_done;
    std::atomic<std::size_t> m_doneCount = 0;

    /// Only a hint: raised by the producer, dropped by the writer.
    std::atomic<bool> m_priorityRaised = false;

    /// The first failure of the writer thread, until a producer's call hands it on.
    std::atomic<Status> m_writeFailure = Status::ok;
};

} // namespace zentyr

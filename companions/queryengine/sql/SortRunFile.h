// SortRunFile holds one run of the engine's sort that did not fit in its memory: its records, in order, each with its
// size and code, written once through a large buffer and then read back once, in large pieces, while the runs are
// merged. It is a temporary file that the system deletes when it is closed, whatever becomes of the sort. While it
// waits for the merge it holds no buffer; its buffer of reading is taken at the first read and given back at the end.
// A file let go is closed on a thread of the system's pool and not by the thread that lets it go: the last close of a
// deleted file frees its blocks, which may wait for the disk, and the sort's reader has rows to hand on meanwhile. The
// pool's thread keeps the module loaded until it has closed every file handed to it; a file still waiting when the
// process ends is closed, and so deleted, by the system.
#pragma once

#include "framework/Handles.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zentyr::qe {

class SortRunFile
{
public:
    /// The memory that the buffers of reading of some files hold, now and at most; safe to ask from any thread.
    class ReadMemory
    {
    public:
        void add(std::size_t bytes)
        {
            const std::size_t now = m_now.fetch_add(bytes) + bytes;
            std::size_t most = m_most.load();
            while (now > most && !m_most.compare_exchange_weak(most, now)) {
            }
        }
        void remove(std::size_t bytes) { m_now.fetch_sub(bytes); }
        std::size_t most() const { return m_most.load(); }

    private:
        std::atomic<std::size_t> m_now = 0;
        std::atomic<std::size_t> m_most = 0;
    };

    /// Creates the file in the system's temporary folder; throws if it cannot. It is read in pieces of
    /// `readPieceBytes`, or of a record where one is larger, and its buffer of reading is counted in `memory`, which
    /// outlives it.
    SortRunFile(std::size_t readPieceBytes, ReadMemory& memory);
    /// Hands the file to be closed off this thread.
    ~SortRunFile();
    SortRunFile(const SortRunFile&) = delete;
    SortRunFile& operator=(const SortRunFile&) = delete;

    void append(std::uint64_t code, const std::byte* record, std::size_t size);
    /// Ends the writing; the first record is read next.
    void rewind();

    /// Reads the next record; false at the end. The record lasts until the next call.
    bool next(std::uint64_t& code, const std::byte*& record, std::size_t& size);

    /// Waits until every file let go so far, by any sort, has been closed.
    static void awaitClosed();

private:
    /// Before each record: its size and its code, and room that keeps the records as aligned as in memory.
    static constexpr std::size_t frameBytes = 2 * sizeof(std::uint64_t);
    /// Writes go out a mebibyte at a time.
    static constexpr std::size_t writeBufferBytes = 1024 * 1024;

    void flush();
    void writeOut(const std::byte* bytes, std::size_t size);
    /// Makes `bytes` more bytes readable at the reading place; false at the end of the file.
    bool ensure(std::size_t bytes);
    /// Gives back the buffer of reading.
    void releaseBuffer();

    KernelHandle m_file;
    std::size_t m_readPieceBytes;
    ReadMemory& m_readMemory;
    /// The records appended and not yet written, up to m_end; given back at the rewind.
    std::unique_ptr<std::byte[]> m_writing;
    /// The records read and not yet handed on, from m_start to m_end.
    std::vector<std::byte> m_buffer;
    std::size_t m_start = 0;
    std::size_t m_end = 0;
};

} // namespace zentyr::qe

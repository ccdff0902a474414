// CSCompressStream copies a range of one file into another while compressing and enciphering it, or the reverse. The
// packed form is one zlib stream, enciphered as one CFB stream, with no framing: the caller stores its size.
//
// One object serves one copy at a time. Packed data that is damaged, cut short or read with a wrong key shows as
// StreamError::invalidData; a failure to get memory as Status::memoryFull. After a failure the destination keeps what
// was written, for the caller to discard.
#pragma once

#include "support/files/CSFileBase.h"
#include "support/streams/CSStatusSink.h"
#include "support/streams/CipherSettings.h"

#include <span>

namespace zentyr {

/// What is known of the expanded data beforehand, so that the destination can be extended ahead of it.
struct ExpansionHint
{
    bool preExtend = false;
    std::uint32_t expectedSize = 0;
};

class CSCompressStream
{
public:
    explicit CSCompressStream(CSStatusSink* sink = nullptr, std::uint32_t cookie = 0) : m_sink(sink), m_cookie(cookie)
    {}
    CSCompressStream(const CSCompressStream&) = delete;
    CSCompressStream& operator=(const CSCompressStream&) = delete;
    virtual ~CSCompressStream() = default;

    /// Writes at the destination's position. Without a source file, a derived class supplies the bytes and their count.
    Status compress(CSFileBase* source, std::uint32_t position, std::uint32_t count, CSFileBase& destination,
                    std::uint32_t& compressedSize, const Encipherment& cipher);

    /// Appends at the destination's end.
    Status decompress(CSFileBase& source, std::uint32_t position, std::uint32_t compressedSize, CSFileBase& destination,
                      std::uint32_t& decompressedSize, const Encipherment& cipher, const ExpansionHint& hint = {});

    /// No zlib stream of this size expands to more.
    static constexpr std::uint64_t mostExpandedSize(std::uint32_t compressedSize)
    {
        constexpr std::uint64_t bestRatio = 1032;
        return compressedSize * bestRatio;
    }

    /// The bytes that the current or last copy has to consume, and has consumed.
    virtual std::uint32_t getTotal() const { return m_total; }
    virtual std::uint32_t getDone() const { return m_done; }

    // These describe the copy that is running.
    virtual std::uint32_t getSourceLength() const { return m_source ? m_source->getLength() : 0; }
    virtual bool hasSource() const { return m_source != nullptr; }
    bool hasDestination() const { return m_destination != nullptr; }

protected:
    /// The next bytes of the source. Fewer than asked for ends the copy with a failure.
    virtual Status readChunk(std::span<std::byte> chunk, std::size_t& actual);

    /// Asked before each step of a decompression.
    virtual bool isCancelled() { return false; }

private:
    void beginCopy(CSFileBase* source, CSFileBase& destination);
    /// A chunk shorter than what remains of the total fails with `shortChunk`.
    Status refillInput(std::span<std::byte> window, std::span<std::byte>& input, Status shortChunk);
    void reportProgress();

    CSStatusSink* m_sink;
    std::uint32_t m_cookie;
    CSFileBase* m_source = nullptr;
    CSFileBase* m_destination = nullptr;
    std::uint32_t m_total = 0;
    std::uint32_t m_done = 0;
    std::uint32_t m_lastReportTime = 0;
};

} // namespace zentyr

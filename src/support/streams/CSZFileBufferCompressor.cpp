#include "support/streams/CSZFileBufferCompressor.h"

#include "support/errors/ErrorChain.h"
#include "support/files/CSFileBuffer.h"
#include "support/streams/CSCompressStream.h"
#include "support/streams/PackedData.h"

#include <algorithm>
#include <cstring>

namespace zentyr {

namespace {

constexpr std::uint32_t windowSize = CSFileBuffer::defaultCapacity;

/// Kept of the last window at each refill, so that a look at the next record header never starts a new pass.
constexpr std::uint32_t keptBytes = 100;

} // namespace

/// One run through the packed data from its start.
struct CSZFileBufferCompressor::Pass
{
    Pass(const Encipherment& cipher, std::uint32_t start) : decipherer(cipher), inputPosition(start) {}

    ZlibStream zlib{ZlibStream::Direction::inflate};
    OptionalCipher decipherer;
    std::uint32_t inputPosition;
    std::span<std::byte> input;
    std::byte inputWindow[windowSize];
    std::byte window[windowSize];
};

Status CSZFileBufferCompressor::compressAll(CSFileBase& source, CSFileBase& output, std::uint32_t& compressedSize,
                                            const Encipherment& cipher)
{
    RETURN_IF_ERROR(output.seekToEnd());
    return CSCompressStream().compress(&source, 0, source.getLength(), output, compressedSize, cipher);
}

CSZFileBufferCompressor::CSZFileBufferCompressor(CSFileBase& target, std::uint32_t compressedStart)
    : m_target(target), m_compressedStart(compressedStart)
{}

CSZFileBufferCompressor::~CSZFileBufferCompressor() = default;

void CSZFileBufferCompressor::beginRead()
{
    endRead();
    m_pass = std::make_unique<Pass>(m_cipher, m_compressedStart);
}

void CSZFileBufferCompressor::setKeyAndIV(const CipherKey& key, const CipherIV& iv)
{
    m_cipher = CipherSetup{key, iv};
    if (m_pass)
        beginRead();
}

void CSZFileBufferCompressor::endRead()
{
    m_pass.reset();
    m_windowStart = 0;
    m_offset = 0;
    m_validLength = 0;
}

Status CSZFileBufferCompressor::read(void* buffer, std::uint32_t count, std::uint32_t& actual)
{
    return advance(static_cast<std::byte*>(buffer), count, actual);
}

Status CSZFileBufferCompressor::seek(std::int64_t offset, SeekOrigin origin, std::uint32_t& newPosition)
{
    if (!m_pass || origin == SeekOrigin::end)
        return Status::notImplemented;
    std::uint32_t position = 0;
    RETURN_IF_ERROR(resolveSeek(offset, origin, position));

    if (position < m_windowStart)
        beginRead();
    m_offset = std::min(position - m_windowStart, m_validLength);
    RETURN_IF_ERROR(skip(position - getPosition()));
    newPosition = position;
    return Status::ok;
}

Status CSZFileBufferCompressor::skip(std::uint32_t count)
{
    std::uint32_t skipped = 0;
    RETURN_IF_ERROR(advance(nullptr, count, skipped));
    return skipped == count ? Status::ok : reportError(FileError::endOfFile);
}

Status CSZFileBufferCompressor::close()
{
    endRead();
    return Status::ok;
}

/// Moves forwards, copying the bytes that it passes if there is a buffer.
Status CSZFileBufferCompressor::advance(std::byte* buffer, std::uint32_t count, std::uint32_t& actual)
{
    actual = 0;
    if (!m_pass)
        return reportError(FileError::invalidFile);
    while (actual < count) {
        if (m_offset == m_validLength) {
            if (m_pass->zlib.hasEnded())
                break;
            RETURN_IF_ERROR(refillWindow());
        }
        const std::uint32_t size = std::min(count - actual, m_validLength - m_offset);
        if (buffer)
            std::memcpy(buffer + actual, m_pass->window + m_offset, size);
        m_offset += size;
        actual += size;
    }
    return Status::ok;
}

Status CSZFileBufferCompressor::refillWindow()
{
    if (getPosition() > maximumLength - windowSize)
        return reportError(Status::memoryFull);
    const std::uint32_t kept = std::min(keptBytes, m_validLength);
    std::memmove(m_pass->window, m_pass->window + m_validLength - kept, kept);
    m_windowStart += m_validLength - kept;
    m_offset = kept;
    m_validLength = kept;

    std::span<std::byte> room = std::span(m_pass->window).subspan(kept);
    while (!room.empty() && !m_pass->zlib.hasEnded()) {
        if (m_pass->input.empty())
            RETURN_IF_ERROR(refillInput());
        RETURN_IF_ERROR(m_pass->zlib.run(m_pass->input, room));
    }
    m_validLength = windowSize - static_cast<std::uint32_t>(room.size());
    return Status::ok;
}

/// At the end of the target the input stays empty; zlib knows whether that is too early.
Status CSZFileBufferCompressor::refillInput()
{
    if (m_pass->inputPosition >= m_target.getLength())
        return Status::ok;
    std::uint32_t actual = 0;
    RETURN_IF_ERROR(m_target.seekTo(m_pass->inputPosition));
    RETURN_IF_ERROR(m_target.read(m_pass->inputWindow, windowSize, actual));
    m_pass->inputPosition += actual;
    m_pass->input = std::span(m_pass->inputWindow).first(actual);
    return m_pass->decipherer.decrypt(m_pass->input);
}

} // namespace zentyr

#include "support/streams/CSCompressStream.h"

#include "support/errors/ErrorChain.h"
#include "support/files/CSExtendingFileWriter.h"
#include "support/files/CSFileBuffer.h"
#include "support/streams/PackedData.h"
#include "support/streams/StreamMessages.h"

#include <algorithm>
#include <vector>

namespace zentyr {

namespace {

constexpr std::size_t windowSize = CSFileBuffer::defaultCapacity;
constexpr std::uint32_t millisecondsBetweenReports = 500;

ExtensionPolicy extensionFor(const ExpansionHint& hint, std::uint32_t compressedSize)
{
    constexpr std::uint32_t firstStep = 0x20000;
    constexpr std::uint32_t maximumStep = 0xA00000;
    if (!hint.preExtend)
        return {};
    // The hint comes from a file, and must not claim the disk for data that cannot be there.
    const auto expected =
        std::min<std::uint64_t>(hint.expectedSize, CSCompressStream::mostExpandedSize(compressedSize));
    return {.initialExtension = static_cast<std::uint32_t>(expected),
            .step = firstStep,
            .geometric = true,
            .maximumStep = maximumStep};
}

} // namespace

Status CSCompressStream::compress(CSFileBase* source, std::uint32_t position, std::uint32_t count,
                                  CSFileBase& destination, std::uint32_t& compressedSize, const Encipherment& cipher)
{
    beginCopy(source, destination);
    const ScopeExit forgetFiles([this] { m_source = m_destination = nullptr; });
    if (source)
        RETURN_IF_ERROR(source->seekTo(position));
    m_total = source ? count : getSourceLength();

    ZlibStream zlib(ZlibStream::Direction::deflate);
    OptionalCipher encipherer(cipher);
    std::vector<std::byte> inputWindow(windowSize);
    std::vector<std::byte> outputWindow(windowSize);
    std::span<std::byte> input;
    std::span<std::byte> room = outputWindow;
    while (!zlib.hasEnded()) {
        RETURN_IF_ERROR(refillInput(inputWindow, input, Status::memoryFull));
        RETURN_IF_ERROR(zlib.run(input, room, m_done == m_total));
        if (room.empty() || zlib.hasEnded()) {
            const std::span output = std::span(outputWindow).first(windowSize - room.size());
            RETURN_IF_ERROR(encipherer.encrypt(output));
            RETURN_IF_ERROR(destination.write(output.data(), output.size()));
            room = outputWindow;
        }
    }
    compressedSize = zlib.totalOutput();
    return Status::ok;
}

Status CSCompressStream::decompress(CSFileBase& source, std::uint32_t position, std::uint32_t compressedSize,
                                    CSFileBase& destination, std::uint32_t& decompressedSize,
                                    const Encipherment& cipher, const ExpansionHint& hint)
{
    beginCopy(&source, destination);
    const ScopeExit forgetFiles([this] { m_source = m_destination = nullptr; });
    RETURN_IF_ERROR(destination.seekToEnd());
    RETURN_IF_ERROR(source.seekTo(position));
    m_total = compressedSize;

    CSExtendingFileWriter writer(destination, extensionFor(hint, compressedSize));
    ZlibStream zlib(ZlibStream::Direction::inflate);
    OptionalCipher decipherer(cipher);
    std::vector<std::byte> inputWindow(windowSize);
    std::vector<std::byte> outputWindow(windowSize);
    std::span<std::byte> input;
    std::span<std::byte> room = outputWindow;
    while (!zlib.hasEnded()) {
        if (isCancelled())
            return reportError(Status::userCancelled);
        if (input.empty()) {
            // Packed data that ends before the size that was stored for it was cut short.
            RETURN_IF_ERROR(refillInput(inputWindow, input, StreamError::invalidData));
            RETURN_IF_ERROR(decipherer.decrypt(input));
        }
        RETURN_IF_ERROR(zlib.run(input, room));
        if (room.empty() || zlib.hasEnded()) {
            RETURN_IF_ERROR(writer.write(outputWindow.data(), static_cast<std::uint32_t>(windowSize - room.size())));
            room = outputWindow;
        }
    }
    decompressedSize = zlib.totalOutput();
    return writer.finish();
}

Status CSCompressStream::readChunk(std::span<std::byte> chunk, std::size_t& actual)
{
    std::uint32_t bytesRead = 0;
    const Status status =
        m_source ? m_source->read(chunk.data(), static_cast<std::uint32_t>(chunk.size()), bytesRead) : Status::ok;
    actual = bytesRead;
    return status == FileError::endOfFile ? Status::ok : status;
}

void CSCompressStream::beginCopy(CSFileBase* source, CSFileBase& destination)
{
    m_source = source;
    m_destination = &destination;
    m_total = 0;
    m_done = 0;
}

/// Reads the next chunk into the window if the input is used up and the source has more.
Status CSCompressStream::refillInput(std::span<std::byte> window, std::span<std::byte>& input, Status shortChunk)
{
    if (!input.empty() || m_done == m_total)
        return Status::ok;
    input = window.first(std::min<std::size_t>(window.size(), m_total - m_done));
    std::size_t actual = 0;
    RETURN_IF_ERROR(readChunk(input, actual));
    if (actual != input.size())
        return reportError(shortChunk);
    m_done += static_cast<std::uint32_t>(actual);
    reportProgress();
    return Status::ok;
}

void CSCompressStream::reportProgress()
{
    const std::uint32_t now = GetTickCount();
    if (!m_sink || getTotal() == 0 || now - m_lastReportTime <= millisecondsBetweenReports)
        return;
    m_lastReportTime = now;
    m_sink->onProgress(getDone(), getTotal(), m_cookie);
}

} // namespace zentyr

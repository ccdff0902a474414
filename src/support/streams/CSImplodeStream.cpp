#include "support/streams/CSImplodeStream.h"

#include "support/files/CSExtendingFileWriter.h"
#include "support/files/CSFileBase.h"
#include "support/streams/CSStatusSink.h"
#include "support/system/ImplodeLibrary.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

namespace zentyr {

namespace {

/// Binary data (not text), with the largest dictionary.
constexpr ImplodeType packingType = ImplodeType::binary;
constexpr unsigned packingDictionarySize = 4096;

constexpr std::uint32_t millisecondsBetweenReports = 500;

/// How the destination of an unpacking grows.
constexpr std::uint32_t writerBufferSize = 65536;
constexpr std::uint32_t preExtensionStep = 0x20000;
constexpr std::uint32_t maximumExtensionStep = 0xA00000;

/// No implode data expands to more than this for each byte: the cheapest token, a match of the longest length, takes
/// well over 8 bits for its 518 bytes.
constexpr std::uint64_t mostExpandedPerByte = 518;

struct SharedBlocks
{
    std::unique_ptr<char[]> explodeWork;
    std::unique_ptr<char[]> implodeWork;
    std::unique_ptr<char[]> input;
    std::unique_ptr<char[]> output;
};

SharedBlocks sharedBlocks;
ImplodeBuffers sharedBuffers;
/// The shared buffers serve one operation at a time, which makes those that are missing as it starts.
std::recursive_mutex operationLock;

void makeBlock(std::unique_ptr<char[]>& block, char*& view, std::size_t size)
{
    if (!block)
        block.reset(new (std::nothrow) char[size]);
    view = block.get();
}

} // namespace

ImplodeBuffers& ImplodeBuffers::get()
{
    const std::lock_guard lock(operationLock);
    makeBlock(sharedBlocks.explodeWork, sharedBuffers.explodeWork, explodeWorkSize);
    makeBlock(sharedBlocks.implodeWork, sharedBuffers.implodeWork, implodeWorkSize);
    makeBlock(sharedBlocks.input, sharedBuffers.input, blockSize);
    makeBlock(sharedBlocks.output, sharedBuffers.output, blockSize);
    return sharedBuffers;
}

void ImplodeBuffers::release()
{
    const std::lock_guard lock(operationLock);
    sharedBlocks = {};
    sharedBuffers = {};
}

CSImplodeStream::CSImplodeStream(CSFileBase* source, CSFileBase* destination, CSStatusSink* sink, std::uint32_t cookie)
    : m_source(source), m_destination(destination), m_sink(sink), m_cookie(cookie), m_buffers(ImplodeBuffers::get())
{}

CSImplodeStream::~CSImplodeStream() = default;

void CSImplodeStream::useFiles(CSFileBase* source, CSFileBase* destination)
{
    if (source)
        m_source = source;
    if (destination)
        m_destination = destination;
}

bool CSImplodeStream::start(CSFileBase* source, CSFileBase* destination, char* work)
{
    useFiles(source, destination);
    if (!loadImplodeLibrary() || !work || !m_buffers.input || !m_buffers.output || !hasSource() || !hasDestination())
        return false;
    reset();
    m_total = getSourceLength();
    m_done = 0;
    return true;
}

bool CSImplodeStream::implode(CSFileBase* source, CSFileBase* destination)
{
    const std::lock_guard lock(operationLock);
    char* const work = ImplodeBuffers::get().implodeWork;
    if (!start(source, destination, work))
        return false;
    unsigned type = static_cast<unsigned>(packingType);
    unsigned dictionarySize = packingDictionarySize;
    const bool packed = callImplode(readCallback, writeCallback, work, this, &type, &dictionarySize) == 0;
    const bool written = flushOutput();
    return packed && written && !m_readFailed;
}

std::uint64_t CSImplodeStream::mostExpandedSize(std::uint64_t packedSize)
{
    return mostExpandedPerByte * packedSize;
}

bool CSImplodeStream::explode(CSFileBase* source, CSFileBase* destination, bool preExtend, std::uint32_t expectedSize)
{
    const std::lock_guard lock(operationLock);
    char* const work = ImplodeBuffers::get().explodeWork;
    if (!start(source, destination, work))
        return false;
    // The expected size comes from a file: it must not claim the disk for more than the data can hold.
    const auto claimed = std::min<std::uint64_t>(expectedSize, mostExpandedSize(m_total));
    CSExtendingFileWriter writer(*m_destination, {.bufferSize = writerBufferSize,
                                                  .initialExtension = static_cast<std::uint32_t>(claimed),
                                                  .step = preExtend ? preExtensionStep : 0,
                                                  .geometric = true,
                                                  .maximumStep = maximumExtensionStep});
    m_writer = &writer;
    const bool unpacked = callExplode(readCallback, writeCallback, work, this) == 0;
    m_writer = nullptr;
    // The rest of the buffer is written and the destination cut to the bytes written.
    const bool finished = succeeded(writer.finish());
    return unpacked && finished && !m_readFailed;
}

std::uint32_t CSImplodeStream::getSourceLength() const
{
    return m_source ? m_source->getLength() : 0;
}

void CSImplodeStream::reset()
{
    m_inputPosition = 0;
    m_inputAvailable = 0;
    m_outputFill = 0;
    m_outputCount = 0;
    m_readFailed = false;
}

void CSImplodeStream::putOutput(const char* bytes, std::uint32_t count)
{
    std::memcpy(m_buffers.output + m_outputFill, bytes, count);
    m_outputFill += count;
}

std::uint32_t CSImplodeStream::getInput(char* buffer, std::uint32_t count)
{
    const std::uint32_t taken = std::min(count, m_inputAvailable - m_inputPosition);
    std::memcpy(buffer, m_buffers.input + m_inputPosition, taken);
    m_inputPosition += taken;
    return taken;
}

bool CSImplodeStream::flushOutput()
{
    if (m_outputFill == 0)
        return true;
    const Status status = m_destination->write(m_buffers.output, m_outputFill);
    m_outputCount += m_outputFill;
    m_outputFill = 0;
    return succeeded(status);
}

void CSImplodeStream::fillInput()
{
    if (m_inputPosition < m_inputAvailable || m_readFailed)
        return;
    m_inputPosition = 0;
    m_inputAvailable = 0;
    // An unbuffered file takes a read at its end for an error: here it is the end of the data.
    const std::uint32_t position = m_source->getPosition();
    const std::uint32_t length = m_source->getLength();
    if (position != CSFileBase::unknown && length != CSFileBase::unknown && position >= length)
        return;
    std::uint32_t actual = 0;
    if (failed(m_source->read(m_buffers.input, ImplodeBuffers::blockSize, actual))) {
        // The module would take the missing rest for the end of the data, and pack a part as though it were all.
        m_readFailed = true;
        return;
    }
    m_inputAvailable = std::min(actual, ImplodeBuffers::blockSize);
}

unsigned CSImplodeStream::deliverInput(char* buffer, unsigned wanted)
{
    unsigned delivered = getInput(buffer, wanted);
    if (delivered < wanted) {
        fillInput();
        delivered += getInput(buffer + delivered, wanted - delivered);
    }
    m_done += delivered;
    reportProgress();
    return delivered;
}

unsigned CSImplodeStream::takeOutput(const char* bytes, unsigned count)
{
    if (m_writer)
        return succeeded(m_writer->write(bytes, count)) ? count : 0;
    // A module may hand over more than the buffer holds: it is filled and written as often as needed.
    for (unsigned placed = 0; placed < count;) {
        if (m_outputFill == ImplodeBuffers::blockSize && !flushOutput())
            return 0;
        const std::uint32_t piece = std::min(count - placed, ImplodeBuffers::blockSize - m_outputFill);
        putOutput(bytes + placed, piece);
        placed += piece;
    }
    return count;
}

void CSImplodeStream::reportProgress()
{
    const std::uint32_t now = GetTickCount();
    if (!m_sink || m_total == 0 || now - m_lastReportTime <= millisecondsBetweenReports)
        return;
    m_lastReportTime = now;
    m_sink->onProgress(m_done, m_total, m_cookie);
}

unsigned __cdecl CSImplodeStream::readCallback(char* buffer, unsigned* size, void* parameter)
{
    return static_cast<CSImplodeStream*>(parameter)->deliverInput(buffer, *size);
}

void __cdecl CSImplodeStream::writeCallback(char* buffer, unsigned* size, void* parameter)
{
    *size = static_cast<CSImplodeStream*>(parameter)->takeOutput(buffer, *size);
}

} // namespace zentyr

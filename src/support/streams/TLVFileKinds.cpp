#include "support/streams/TLVFileKinds.h"

#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/files/Storage.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace zentyr {
namespace {

SeekOrigin fileOrigin(TLVSeekOrigin origin)
{
    return static_cast<SeekOrigin>(origin);
}

} // namespace

// Disk

Status DiskTLVFile::readRaw(std::uint32_t count, std::uint32_t& actual, void* buffer)
{
    return m_source->read(buffer, count, actual);
}

Status DiskTLVFile::seek(TLVSeekOrigin origin, std::int32_t offset, std::uint32_t& position)
{
    return m_source->seek(offset, fileOrigin(origin), position);
}

Status DiskTLVFile::writeRaw(std::uint32_t count, std::uint32_t& actual, const void* data)
{
    RETURN_IF_ERROR(m_source->write(data, count));
    actual = count;
    return Status::ok;
}

// Stream

Status StreamTLVFile::close()
{
    m_stream = nullptr;
    return Status::ok;
}

Status StreamTLVFile::readRaw(std::uint32_t count, std::uint32_t& actual, void* buffer)
{
    actual = 0;
    if (!m_stream)
        return reportError(FileError::invalidFile);
    ULONG read = 0;
    if (const HRESULT result = m_stream->Read(buffer, count, &read); FAILED(result))
        return reportError(storageErrorToStatus(result));
    actual = read;
    return read < count ? reportError(FileError::endOfFile) : Status::ok;
}

Status StreamTLVFile::seek(TLVSeekOrigin origin, std::int32_t offset, std::uint32_t& position)
{
    if (!m_stream)
        return reportError(FileError::invalidFile);
    LARGE_INTEGER move{};
    move.QuadPart = offset;
    ULARGE_INTEGER reached{};
    if (const HRESULT result = m_stream->Seek(move, static_cast<DWORD>(origin), &reached); FAILED(result))
        return reportError(storageErrorToStatus(result));
    position = static_cast<std::uint32_t>(reached.QuadPart);
    return Status::ok;
}

Status StreamTLVFile::writeRaw(std::uint32_t count, std::uint32_t& actual, const void* data)
{
    actual = 0;
    if (!m_stream)
        return reportError(FileError::invalidFile);
    ULONG written = 0;
    if (const HRESULT result = m_stream->Write(data, count, &written); FAILED(result))
        return reportError(storageErrorToStatus(result));
    actual = written;
    return written < count ? reportError(FileError::diskFull) : Status::ok;
}

// Memory

Status MemoryTLVFile::close()
{
    m_buffer = nullptr;
    return Status::ok;
}

Status MemoryTLVFile::readHeader(std::uint16_t& tag, std::uint16_t& length)
{
    if (!m_buffer)
        return reportError(FileError::invalidTlvRecord);
    const std::uint32_t size = m_buffer->size();
    if (m_position == size)
        return reportError(FileError::endOfFile);
    if (size - m_position < tlvHeaderSize)
        return reportError(FileError::invalidTlvRecord);
    const std::uint8_t* header = m_buffer->bytes().data() + m_position;
    tag = static_cast<std::uint16_t>(header[0] | (header[1] << 8));
    length = static_cast<std::uint16_t>(header[2] | (header[3] << 8));
    if (!isValidTLVHeader(tag, length) || size - m_position - tlvHeaderSize < length)
        return reportError(FileError::invalidTlvRecord);
    m_position += tlvHeaderSize;
    return Status::ok;
}

Status MemoryTLVFile::readRaw(std::uint32_t count, std::uint32_t& actual, void* buffer)
{
    actual = 0;
    if (!m_buffer)
        return reportError(FileError::invalidTlvRecord);
    actual = std::min(count, m_buffer->size() - m_position);
    if (actual != 0)
        std::memcpy(buffer, m_buffer->bytes().data() + m_position, actual);
    m_position += actual;
    return Status::ok;
}

Status MemoryTLVFile::seek(TLVSeekOrigin origin, std::int32_t offset, std::uint32_t& position)
{
    if (origin != TLVSeekOrigin::begin && origin != TLVSeekOrigin::current)
        return reportError(Status::notSupported);
    if (!m_buffer)
        return reportError(FileError::invalidTlvRecord);
    const std::int64_t target = (origin == TLVSeekOrigin::begin ? 0 : std::int64_t{m_position}) + offset;
    if (target < 0 || target > m_buffer->size())
        return reportError(FileError::invalidTlvRecord);
    m_position = static_cast<std::uint32_t>(target);
    position = m_position;
    return Status::ok;
}

Status MemoryTLVFile::remainingBytes(std::uint32_t& count)
{
    if (!m_buffer)
        return reportError(FileError::invalidTlvRecord);
    count = m_buffer->size() > m_position ? static_cast<std::uint32_t>(m_buffer->size() - m_position) : 0;
    return Status::ok;
}

Status MemoryTLVFile::writeRecord(std::uint16_t, std::uint16_t, const void*)
{
    return reportError(Status::notImplemented);
}

Status MemoryTLVFile::writeRaw(std::uint32_t, std::uint32_t& actual, const void*)
{
    actual = 0;
    return reportError(Status::notImplemented);
}

// Making and closing

Status createTLVFile(const std::wstring& path, OpenFlags flags, std::unique_ptr<CSTLVFile>& file)
{
    auto disk = std::unique_ptr<DiskTLVFile>(new (std::nothrow) DiskTLVFile);
    if (!disk)
        return reportError(Status::memoryFull);
    RETURN_IF_ERROR(disk->open(path, flags));
    file = std::move(disk);
    return Status::ok;
}

Status createMemoryTLVReader(const TLVRecordBuffer& buffer, std::unique_ptr<CSTLVFile>& reader)
{
    reader.reset(new (std::nothrow) MemoryTLVFile(buffer));
    return reader ? Status::ok : reportError(Status::memoryFull);
}

Status tlvFileClose(std::unique_ptr<CSTLVFile>& file)
{
    const Status status = file ? file->close() : Status::ok;
    file.reset();
    return status;
}

} // namespace zentyr

#include "support/streams/CSTLVFile.h"

#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace zentyr {
namespace {

std::uint16_t wordAt(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

} // namespace

Status CSTLVFile::position(std::uint32_t& at)
{
    return seek(TLVSeekOrigin::current, 0, at);
}

Status CSTLVFile::moveTo(std::uint32_t at)
{
    std::uint32_t ignored = 0;
    return seek(TLVSeekOrigin::begin, static_cast<std::int32_t>(at), ignored);
}

Status CSTLVFile::remainingBytes(std::uint32_t& count)
{
    std::uint32_t at = 0;
    std::uint32_t end = 0;
    RETURN_IF_ERROR(position(at));
    RETURN_IF_ERROR(seek(TLVSeekOrigin::end, 0, end));
    RETURN_IF_ERROR(moveTo(at));
    count = end > at ? end - at : 0;
    return Status::ok;
}

Status CSTLVFile::readHeader(std::uint16_t& tag, std::uint16_t& length)
{
    std::uint8_t header[tlvHeaderSize] = {};
    std::uint32_t actual = 0;
    // A stream says that it met its end; a file only gives fewer bytes. The count tells either apart.
    if (const Status status = readRaw(tlvHeaderSize, actual, header); failed(status)) {
        if (status != FileError::endOfFile)
            return status;
        clearCurrentError();
    }
    if (actual == 0)
        return reportError(FileError::endOfFile);
    if (actual < tlvHeaderSize)
        return reportError(FileError::invalidTlvRecord);
    tag = wordAt(header);
    length = wordAt(header + 2);
    if (!isValidTLVHeader(tag, length))
        return reportError(FileError::invalidTlvRecord);
    return Status::ok;
}

Status CSTLVFile::peekRecord(std::uint16_t& tag, std::uint16_t& length)
{
    std::uint32_t start = 0;
    RETURN_IF_ERROR(position(start));
    const Status status = readHeader(tag, length);
    RETURN_IF_ERROR(moveTo(start));
    return status;
}

Status CSTLVFile::readRecord(std::uint16_t& tag, std::uint16_t& length, std::vector<std::uint8_t>& data)
{
    std::uint32_t start = 0;
    RETURN_IF_ERROR(position(start));
    const auto restore = [&](Status status) {
        ignoreStatus(moveTo(start)); // The failure that made us go back is the one to report.
        return status;
    };
    data.clear();
    if (const Status status = readHeader(tag, length); failed(status))
        return restore(status);
    if (length == 0)
        return Status::ok;
    try {
        data.resize(length);
    } catch (const std::bad_alloc&) {
        return restore(reportError(Status::memoryFull));
    }
    std::uint32_t actual = 0;
    if (const Status status = readRaw(length, actual, data.data()); failed(status)) {
        if (status != FileError::endOfFile)
            return restore(status);
        clearCurrentError();
    }
    if (actual < length)
        return restore(reportError(FileError::invalidTlvRecord));
    return Status::ok;
}

Status CSTLVFile::readRecordToBuffer(std::uint16_t& tag, std::uint16_t& length, TLVRecordBuffer& buffer)
{
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(readRecord(tag, length, data));
    buffer = TLVRecordBuffer(std::move(data));
    return Status::ok;
}

Status CSTLVFile::writeRecord(std::uint16_t tag, std::uint16_t length, const void* data)
{
    const std::uint8_t header[tlvHeaderSize] = {static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(tag >> 8),
                                                static_cast<std::uint8_t>(length),
                                                static_cast<std::uint8_t>(length >> 8)};
    std::uint32_t actual = 0;
    RETURN_IF_ERROR(writeRaw(tlvHeaderSize, actual, header));
    if (length != 0)
        RETURN_IF_ERROR(writeRaw(length, actual, data));
    return Status::ok;
}

Status CSTLVFile::writeRecordFromBuffer(std::uint16_t tag, std::uint16_t length, const void* data)
{
    if (!data)
        return reportError(Status::memoryFull);
    return writeRecord(tag, length, data);
}

Status CSTLVFile::skipRecord()
{
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    RETURN_IF_ERROR(peekRecord(tag, length));
    std::uint32_t ignored = 0;
    return seek(TLVSeekOrigin::current, static_cast<std::int32_t>(tlvHeaderSize + length), ignored);
}

Status CSTLVFile::findRecord(std::uint16_t wanted)
{
    for (;;) {
        std::uint16_t tag = 0;
        std::uint16_t length = 0;
        RETURN_IF_ERROR(peekRecord(tag, length));
        if (tag == wanted)
            return Status::ok;
        RETURN_IF_ERROR(skipRecord());
    }
}

Status CSTLVFile::readExpectedRecord(std::uint16_t wanted, void* buffer, std::uint16_t length)
{
    std::uint16_t tag = 0;
    std::uint16_t stored = 0;
    RETURN_IF_ERROR(peekRecord(tag, stored));
    if (tag != wanted || stored < length)
        return reportError(FileError::invalidTlvRecord);
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(readRecord(tag, stored, data));
    if (length != 0)
        std::memcpy(buffer, data.data(), length);
    return Status::ok;
}

Status CSTLVFile::readRecordUpTo(std::uint16_t wanted, void* buffer, std::uint16_t& length)
{
    std::uint16_t tag = 0;
    std::uint16_t stored = 0;
    RETURN_IF_ERROR(peekRecord(tag, stored));
    if (tag != wanted)
        return reportError(FileError::invalidTlvRecord);
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(readRecord(tag, stored, data));
    const std::uint16_t copied = std::min(stored, length);
    if (copied != 0)
        std::memcpy(buffer, data.data(), copied);
    length = stored;
    return Status::ok;
}

Status CSTLVFile::readRecordOfTag(std::uint16_t wanted, std::vector<std::uint8_t>& data)
{
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    RETURN_IF_ERROR(peekRecord(tag, length));
    if (tag != wanted)
        return reportError(FileError::invalidTlvRecord);
    return readRecord(tag, length, data);
}

bool CSTLVFile::tryReadRecord(std::uint16_t wanted, void* buffer, std::uint16_t maximum, std::uint16_t& length)
{
    std::uint16_t tag = 0;
    std::uint16_t stored = 0;
    if (failed(peekRecord(tag, stored))) {
        clearCurrentError(); // Only an answer is asked for: nothing was consumed.
        return false;
    }
    if (tag != wanted || stored > maximum)
        return false;
    std::vector<std::uint8_t> data;
    if (failed(readRecord(tag, stored, data))) {
        clearCurrentError();
        return false;
    }
    if (stored != 0)
        std::memcpy(buffer, data.data(), stored);
    length = stored;
    return true;
}

} // namespace zentyr

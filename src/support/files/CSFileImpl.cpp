/*
 * Checks each call and then hands the work to the private virtual methods, which supply the actual
 * transfer. Positions and lengths come back from those as 64-bit numbers and are narrowed here for
 * the 32-bit interface. The transfers do not take the lock themselves, so threads that share a
 * file must hold it around a whole sequence, such as a seek and the read after it.
 */
#include "support/files/CSFileImpl.h"

#include "support/errors/ErrorChain.h"

#include <algorithm>

namespace zentyr {

namespace {

std::uint32_t narrowOrUnknown(std::uint64_t value)
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, CSFileBase::unknown));
}

} // namespace

Status CSFileImpl::read(void* buffer, std::uint32_t count, std::uint32_t& actual)
{
    actual = 0;
    if (!isOpen())
        return reportError(FileError::invalidFile);
    if (count == 0)
        return Status::ok;
    RETURN_IF_ERROR(readData(buffer, count, actual));
    // A short read still succeeds: with 10 bytes left, a request for 16 gives 10, and only the
    // next one reports endOfFile.
    return actual != 0 ? Status::ok : reportError(FileError::endOfFile);
}

Status CSFileImpl::write(const void* bytes, std::size_t count)
{
    if (!isOpen())
        return reportError(FileError::invalidFile);
    if (count == 0)
        return Status::ok;
    // Bytes beyond the reach of a 32-bit position could never be found again.
    const std::uint32_t position = getPosition();
    if (position == unknown || count > maximumLength - position)
        return reportError(FileError::diskFull);
    return writeData(bytes, static_cast<std::uint32_t>(count));
}

Status CSFileImpl::seek(std::int64_t offset, SeekOrigin origin, std::uint32_t& newPosition)
{
    if (!isOpen())
        return reportError(FileError::invalidFile);
    std::uint32_t position = 0;
    RETURN_IF_ERROR(resolveSeek(offset, origin, position));
    RETURN_IF_ERROR(moveTo(position));
    newPosition = position;
    return Status::ok;
}

std::uint32_t CSFileImpl::getPosition() const
{
    return isOpen() ? narrowOrUnknown(currentPosition()) : unknown;
}

std::uint32_t CSFileImpl::getLength() const
{
    return isOpen() ? narrowOrUnknown(currentLength()) : unknown;
}

Status CSFileImpl::setLength(std::uint32_t length)
{
    return isOpen() ? changeLength(length) : reportError(FileError::invalidFile);
}

bool CSFileImpl::lock()
{
    m_lock.lock();
    return true;
}

bool CSFileImpl::unlock()
{
    m_lock.unlock();
    return true;
}

} // namespace zentyr

#include "support/files/CSFileBase.h"

#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <vector>

namespace zentyr {

Status CSFileBase::readExactly(void* buffer, std::size_t count)
{
    std::uint32_t actual = 0;
    if (count <= maximumLength)
        RETURN_IF_ERROR(read(buffer, static_cast<std::uint32_t>(count), actual));
    return actual == count ? Status::ok : reportError(FileError::endOfFile);
}

Status CSFileBase::copyTo(CSFileBase& other, std::uint32_t count)
{
    std::vector<std::byte> piece(std::min(count, copyPiece));
    while (count != 0) {
        const std::uint32_t size = std::min(count, copyPiece);
        RETURN_IF_ERROR(readExactly(piece.data(), size));
        RETURN_IF_ERROR(other.write(piece.data(), size));
        count -= size;
    }
    return Status::ok;
}

Status CSFileBase::seekTo(std::uint32_t position)
{
    std::uint32_t newPosition = 0;
    return seek(position, SeekOrigin::begin, newPosition);
}

Status CSFileBase::seekToEnd()
{
    std::uint32_t newPosition = 0;
    return seekToEnd(newPosition);
}

Status CSFileBase::duplicate(std::unique_ptr<CSFileBase>& copy, OpenFlags /*flags*/)
{
    copy.reset();
    return Status::notImplemented;
}

Status CSFileBase::resolveSeek(std::int64_t offset, SeekOrigin origin, std::uint32_t& position) const
{
    std::int64_t base = 0;
    if (origin != SeekOrigin::begin)
        base = origin == SeekOrigin::current ? getPosition() : getLength();
    if (base == unknown || offset < -base || offset > maximumLength - base)
        return reportError(FileError::badSeek);
    position = static_cast<std::uint32_t>(base + offset);
    return Status::ok;
}

} // namespace zentyr

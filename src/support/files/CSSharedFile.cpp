/*
 * Keeps the file in a global memory block that may be larger than the contents, so m_length, not
 * the block's size, marks the end. Writing past the end goes through changeLength to reserve,
 * which may move the block; the data is therefore locked only afterwards, and for that one
 * transfer. On detach the spare room is cut off.
 */
#include "support/files/CSSharedFile.h"

#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <cstring>

namespace zentyr {

void CSSharedFile::setHandle(GlobalMemory memory, bool growable)
{
    m_memory = std::move(memory);
    // GlobalSize may be more than was asked for when the block was allocated, so the length can
    // include padding.
    m_length = m_memory ? static_cast<std::uint32_t>(std::min<SIZE_T>(GlobalSize(m_memory.get()), maximumLength)) : 0;
    m_position = 0;
    m_growable = growable;
}

GlobalMemory CSSharedFile::detach()
{
    GlobalMemory memory = std::move(m_memory);
    if (memory && (GlobalFlags(memory.get()) & GMEM_LOCKCOUNT) != 0)
        GlobalUnlock(memory.get());
    // A receiver has only the size of the block to go by.
    if (memory && m_growable && m_length != 0)
        GlobalReAlloc(memory.get(), m_length, 0);
    // Clears the length and position too, and makes the file growable again.
    setHandle({});
    return memory;
}

Status CSSharedFile::close()
{
    abort();
    return Status::ok;
}

Status CSSharedFile::readData(void* buffer, std::uint32_t count, std::uint32_t& actual)
{
    if (m_position >= m_length)
        return Status::ok;
    const LockedGlobal data(m_memory.get());
    if (!data)
        return reportError(FileError::invalidFile);
    actual = std::min(count, m_length - m_position);
    std::memcpy(buffer, data.get() + m_position, actual);
    m_position += actual;
    return Status::ok;
}

Status CSSharedFile::writeData(const void* bytes, std::uint32_t count)
{
    if (m_position + count > m_length)
        RETURN_IF_ERROR(changeLength(m_position + count));
    const LockedGlobal data(m_memory.get());
    if (!data)
        return reportError(FileError::invalidFile);
    std::memcpy(data.get() + m_position, bytes, count);
    m_position += count;
    return Status::ok;
}

Status CSSharedFile::moveTo(std::uint32_t position)
{
    m_position = position;
    return Status::ok;
}

Status CSSharedFile::changeLength(std::uint32_t length)
{
    if (length > m_length) {
        RETURN_IF_ERROR(reserve(length));
        const LockedGlobal data(m_memory.get());
        if (!data)
            return reportError(FileError::invalidFile);
        // GMEM_ZEROINIT clears only what an allocation adds. Bytes left in the block by an
        // earlier, longer length would otherwise reappear here.
        std::memset(data.get() + m_length, 0, length - m_length);
    }
    m_length = length;
    m_position = std::min(m_position, length);
    return Status::ok;
}

Status CSSharedFile::reserve(std::uint32_t length)
{
    constexpr std::uint64_t smallestStep = 4096;
    constexpr UINT flags = GMEM_MOVEABLE | GMEM_ZEROINIT;

    const std::uint64_t capacity = m_memory ? GlobalSize(m_memory.get()) : 0;
    if (length <= capacity)
        return Status::ok;
    if (!m_growable)
        return reportError(Status::memoryFull);

    // Grows by half, but by at least 4096 bytes, so that many small writes cause few
    // reallocations. A capacity of 20000 becomes 30000; a capacity of 4096 would become 8192, but
    // a length of 10000 raises that to 10000.
    const std::uint64_t nextCapacity = capacity + std::max(smallestStep, capacity / 2);
    const auto size = static_cast<SIZE_T>(std::clamp<std::uint64_t>(nextCapacity, length, unknown));
    const HGLOBAL grown = m_memory ? GlobalReAlloc(m_memory.get(), size, flags) : GlobalAlloc(flags | GMEM_SHARE, size);
    // On failure the old block still belongs to m_memory, with its contents intact.
    if (!grown)
        return reportError(Status::memoryFull);
    // The earlier handle has become this one.
    static_cast<void>(m_memory.detach());
    m_memory.reset(grown);
    return Status::ok;
}

} // namespace zentyr

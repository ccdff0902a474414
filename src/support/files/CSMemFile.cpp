/*
 * Keeps the contents in a vector, whose size is the file's length, beside a position that may lie
 * beyond the end. Reading there gives nothing, which the base class turns into endOfFile. Writing
 * there first lengthens the vector, so the gap is filled with zeros.
 */
#include "support/files/CSMemFile.h"

#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zentyr {

void CSMemFile::attach(std::vector<std::byte> block, bool growable)
{
    m_bytes = std::move(block);
    m_position = 0;
    m_growable = growable;
}

std::vector<std::byte> CSMemFile::detach()
{
    m_position = 0;
    m_growable = true;
    return std::exchange(m_bytes, {});
}

Status CSMemFile::close()
{
    abort();
    return Status::ok;
}

Status CSMemFile::readData(void* buffer, std::uint32_t count, std::uint32_t& actual)
{
    if (m_position < m_bytes.size()) {
        actual = static_cast<std::uint32_t>(std::min<std::size_t>(count, m_bytes.size() - m_position));
        std::memcpy(buffer, m_bytes.data() + m_position, actual);
        m_position += actual;
    }
    return Status::ok;
}

Status CSMemFile::writeData(const void* bytes, std::uint32_t count)
{
    if (m_position + count > m_bytes.size())
        RETURN_IF_ERROR(changeLength(m_position + count));
    std::memcpy(m_bytes.data() + m_position, bytes, count);
    m_position += count;
    return Status::ok;
}

Status CSMemFile::moveTo(std::uint32_t position)
{
    m_position = position;
    return Status::ok;
}

Status CSMemFile::changeLength(std::uint32_t length)
{
    // A file that may not grow can still use its block's spare capacity: with 10 bytes in a
    // capacity of 16, length 16 passes and 17 fails.
    if (length > (m_growable ? m_bytes.max_size() : m_bytes.capacity()))
        return reportError(Status::memoryFull);
    m_bytes.resize(length);
    m_position = std::min(m_position, length);
    return Status::ok;
}

} // namespace zentyr

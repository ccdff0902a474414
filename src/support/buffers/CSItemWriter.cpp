/*
 * Gathers items in a buffer and writes it out each time it fills: write copies an item into the
 * room and calls advance, which flushes a full buffer. Without a buffer, write goes straight to
 * the file.
 */
#include "support/buffers/CSItemWriter.h"

#include "support/files/CSFileBase.h"

#include <algorithm>
#include <cstring>

namespace zentyr {

namespace {

constexpr std::uint32_t maxBufferSize = 0x40000;

} // namespace

// The buffer holds whole items, so it fills exactly: for many items of 100 bytes it takes 2621, or
// 262100 bytes.
CSItemWriter::CSItemWriter(CSFileBase& file, std::uint32_t itemSize, std::uint32_t count)
    : m_file(file),
      m_itemSize(itemSize),
      m_bufferSize(std::min(count, maxBufferSize / std::max(itemSize, 1u)) * itemSize)
{
    // A buffer of one item would only add a copy.
    if (m_bufferSize <= itemSize)
        m_bufferSize = 0;
    if (m_bufferSize != 0)
        m_buffer = std::make_unique_for_overwrite<std::byte[]>(m_bufferSize);
}

Status CSItemWriter::write(const std::byte* item)
{
    if (m_bufferSize == 0)
        return m_file.write(item, m_itemSize);
    std::memcpy(room(), item, m_itemSize);
    return advance();
}

Status CSItemWriter::advance()
{
    m_used += m_itemSize;
    return m_used >= m_bufferSize ? flush() : Status::ok;
}

Status CSItemWriter::flush()
{
    if (m_used != 0)
        RETURN_IF_ERROR(m_file.write(m_buffer.get(), m_used));
    m_used = 0;
    return Status::ok;
}

} // namespace zentyr

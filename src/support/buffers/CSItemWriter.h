// Writes items of one size at a file's current position, many at a time. Call `flush` after the last one.
#pragma once

#include "support/Status.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zentyr {

class CSFileBase;

class CSItemWriter
{
public:
    /// `count` is the number of items to come; it only sizes the buffer.
    CSItemWriter(CSFileBase& file, std::uint32_t itemSize, std::uint32_t count);

    Status write(const std::byte* item);
    Status flush();

    /// Room for the next item in the buffer, to be filled and then taken by `advance`; null when there is no buffer.
    std::byte* room() { return m_bufferSize == 0 ? nullptr : m_buffer.get() + m_used; }
    Status advance();

private:
    CSFileBase& m_file;
    std::uint32_t m_itemSize;
    std::size_t m_bufferSize;
    std::unique_ptr<std::byte[]> m_buffer;
    std::size_t m_used = 0;
};

} // namespace zentyr

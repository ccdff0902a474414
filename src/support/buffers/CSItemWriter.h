// Writes items of one size at a file's current position, many at a time. Call `flush` after the last one.
#pragma once

#include "support/Status.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zentyr {

class CSFileBase;

class CSItemWriter
{
public:
    /// `count` is the number of items to come; it only sizes the buffer.
    CSItemWriter(CSFileBase& file, std::uint32_t itemSize, std::uint32_t count);

    Status write(const std::byte* item);
    Status flush();

private:
    CSFileBase& m_file;
    std::uint32_t m_itemSize;
    std::size_t m_bufferSize;
    std::vector<std::byte> m_buffer;
};

} // namespace zentyr

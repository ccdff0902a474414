#include "support/streams/TLVRecordBuffer.h"

#include <cstring>
#include <new>

namespace zentyr {

bool TLVRecordBuffer::allocate(std::uint32_t size)
{
    try {
        m_bytes.assign(size, 0);
        return true;
    } catch (const std::bad_alloc&) {
        free();
        return false;
    }
}

void TLVRecordBuffer::assignText(std::wstring_view text)
{
    m_bytes.assign((text.size() + 1) * sizeof(wchar_t), 0);
    std::memcpy(m_bytes.data(), text.data(), text.size() * sizeof(wchar_t));
}

} // namespace zentyr

/*
 * Keeps one value's bytes either in the inline buffer or in a heap block, with a size of 0 as the
 * null value. Copies and new texts end in store, which picks the buffer, while a move takes over
 * the other object's block or copies its inline bytes.
 */
#include "fields/values/ValueBytes.h"

#include "fields/values/TypedValue.h"
#include "support/buffers/RecordBytes.h"

#include <cstring>
#include <utility>

namespace zentyr {

ValueBytes& ValueBytes::operator=(const ValueBytes& other)
{
    assign(other.get(), other.size());
    return *this;
}

ValueBytes& ValueBytes::operator=(ValueBytes&& other) noexcept
{
    if (this == &other)
        return *this;
    // The source is left null with the inline capacity, which matches the heap pointer it loses
    // two lines on.
    m_size = std::exchange(other.m_size, 0);
    m_capacity = std::exchange(other.m_capacity, inlineCapacity);
    m_heap = std::move(other.m_heap);
    if (!m_heap)
        std::memcpy(m_inline, other.m_inline, m_size);
    return *this;
}

void ValueBytes::assign(const void* bytes, std::size_t size)
{
    if (bytes)
        store(bytes, size, size);
    else
        setNull();
}

void ValueBytes::assign(ValueType type, const void* bytes)
{
    assign(bytes, valueSize(type, bytes));
}

void ValueBytes::setText(std::wstring_view text)
{
    // Even an empty text takes one wchar_t for its terminator, so it has a size above 0 and is not
    // null.
    const std::size_t size = text.size() * sizeof(wchar_t);
    std::memset(store(text.empty() ? L"" : text.data(), size, size + sizeof(wchar_t)) + size, 0, sizeof(wchar_t));
}

bool ValueBytes::operator==(const ValueBytes& other) const
{
    return m_size == other.m_size && (isNull() || std::memcmp(get(), other.get(), m_size) == 0);
}

// The source may lie within the present value, so that is given up only after the copy.
std::byte* ValueBytes::store(const void* bytes, std::size_t size, std::size_t room)
{
    // Room may exceed size, as in setText, whose caller fills the rest. A block once allocated is
    // kept for later, smaller values.
    if (room > m_capacity) {
        auto larger = std::make_unique_for_overwrite<std::byte[]>(room);
        copyRecordBytes(larger.get(), bytes, size);
        m_heap = std::move(larger);
        m_capacity = room;
    } else {
        moveRecordBytes(m_heap ? m_heap.get() : m_inline, bytes, size);
    }
    m_size = room;
    return m_heap ? m_heap.get() : m_inline;
}

} // namespace zentyr

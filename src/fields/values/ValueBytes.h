// An owned copy of one value's bytes, or the null value.
//
// Numbers, dates and short texts live inside the object, and a longer text reuses the memory of the one before, so
// overwriting a value for each record allocates nothing. The address of the bytes changes when the object is moved or
// given a new value.
#pragma once

#include "fields/ValueType.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>

namespace zentyr {

class ValueBytes
{
public:
    ValueBytes() = default;
    ValueBytes(ValueType type, const void* bytes) { assign(type, bytes); }
    ValueBytes(const ValueBytes& other) { assign(other.get(), other.size()); }
    ValueBytes(ValueBytes&& other) noexcept { *this = std::move(other); }
    ValueBytes& operator=(const ValueBytes& other);
    ValueBytes& operator=(ValueBytes&& other) noexcept;

    /// Null for the null value.
    const void* get() const { return isNull() ? nullptr : m_heap ? m_heap.get() : m_inline; }
    std::size_t size() const { return m_size; }
    bool isNull() const { return m_size == 0; }

    void setNull() { m_size = 0; }
    /// A null pointer or a size of 0 gives the null value.
    void assign(const void* bytes, std::size_t size);
    /// Copies as many bytes as `valueSize` finds.
    void assign(ValueType type, const void* bytes);
    /// Adds the terminator.
    void setText(std::wstring_view text);

    /// `scalar` is a double, a 16-bit boolean, a DateTime and so on.
    template <typename Scalar>
        requires std::is_trivially_copyable_v<Scalar>
    void set(const Scalar& scalar)
    {
        assign(&scalar, sizeof scalar);
    }

    /// The same bytes.
    bool operator==(const ValueBytes& other) const;

private:
    static constexpr std::size_t inlineCapacity = 24;

    std::byte* store(const void* bytes, std::size_t size, std::size_t room);

    alignas(double) std::byte m_inline[inlineCapacity];
    std::size_t m_size = 0;
    std::size_t m_capacity = inlineCapacity;
    std::unique_ptr<std::byte[]> m_heap;
};

} // namespace zentyr

// SafeArray owns an automation array; SafeArrayData lends the elements of anyone's array as a span.
#pragma once

#include "framework/Variant.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace zentyr {

/// The number of elements over all dimensions; 0 for a null array.
std::size_t elementCount(const SAFEARRAY* array);

/// Locks an array while it lives. The first dimension varies fastest. The span is empty when the array is null or its
/// elements are not the size of `T`.
template <class T>
class SafeArrayData
{
public:
    explicit SafeArrayData(SAFEARRAY* array)
    {
        void* data = nullptr;
        if (array && array->cbElements == sizeof(T) && SUCCEEDED(SafeArrayAccessData(array, &data))) {
            m_array = array;
            m_elements = {static_cast<T*>(data), elementCount(array)};
        }
    }

    SafeArrayData(const SafeArrayData&) = delete;
    SafeArrayData& operator=(const SafeArrayData&) = delete;

    ~SafeArrayData()
    {
        if (m_array)
            SafeArrayUnaccessData(m_array);
    }

    std::span<T> span() const { return m_elements; }
    std::size_t size() const { return m_elements.size(); }
    T& operator[](std::size_t index) const { return m_elements[index]; }
    auto begin() const { return m_elements.begin(); }
    auto end() const { return m_elements.end(); }

private:
    SAFEARRAY* m_array = nullptr;
    std::span<T> m_elements;
};

/// Whatever makes an array throws std::bad_alloc if it cannot.
class SafeArray
{
public:
    SafeArray() = default;
    /// One dimension of zeroed elements.
    SafeArray(VARTYPE elementType, std::size_t count, LONG lowerBound = 0);
    /// Several dimensions, the first given first.
    SafeArray(VARTYPE elementType, std::span<const SAFEARRAYBOUND> bounds);

    SafeArray(SafeArray&& other) noexcept : m_array(other.detach()) {}
    ~SafeArray() { reset(); }

    SafeArray& operator=(SafeArray other) noexcept
    {
        std::swap(m_array, other.m_array);
        return *this;
    }

    /// Takes over an array that the caller owns.
    static SafeArray adopt(SAFEARRAY* array);
    static SafeArray copyOf(SAFEARRAY* array);
    static SafeArray ofBytes(std::span<const std::uint8_t> bytes);
    static SafeArray ofVariants(std::vector<Variant> values, LONG lowerBound = 0);

    SAFEARRAY* get() const { return m_array; }
    explicit operator bool() const { return m_array != nullptr; }
    std::size_t size() const { return elementCount(m_array); }
    VARTYPE elementType() const;

    /// Use `data<Variant>()` for an array of variants.
    template <class T>
    SafeArrayData<T> data() const
    {
        return SafeArrayData<T>(m_array);
    }

    void reset();

    /// Gives the array away, as to an out-argument.
    [[nodiscard]] SAFEARRAY* detach() { return std::exchange(m_array, nullptr); }

    /// Empties the owner and lends its address to an out-argument.
    SAFEARRAY** put();

    /// Moves the array into a variant; no array gives an empty one.
    Variant toVariant() &&;

private:
    SAFEARRAY* m_array = nullptr;
};

/// Copies the elements of an array of any automation type but records into variants.
HRESULT readElements(SAFEARRAY* array, std::vector<Variant>& values);

/// The same where the element type is known from a variant: a script host's arrays need not record theirs.
HRESULT readElements(SAFEARRAY* array, VARTYPE elementType, std::vector<Variant>& values);

} // namespace zentyr

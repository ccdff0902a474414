// One typed value of an OLE property set. Its section owns it.
//
// The value is kept in its "held form": numbers as their bytes; texts and blobs as a 32-bit count followed by that
// many characters (terminator included) or bytes; a vector as a 32-bit count followed by its elements, unpadded.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zentyr {

class PropertyReader;
class PropertyWriter;

class CSProperty
{
public:
    using Id = std::uint32_t;
    using Type = std::uint32_t; ///< A VT_ code, with VT_VECTOR for a vector.
    using Bytes = std::span<const std::uint8_t>;

    explicit CSProperty(Id id) : m_id(id) {}

    Id id() const { return m_id; }
    Type type() const { return m_type; }
    bool hasValue() const { return !m_value.empty(); }

    /// Sets any type from its held form. False, leaving no value, for a type that is not supported or for bytes that
    /// are not exactly one value of it.
    bool setValue(Type type, Bytes heldForm);

    bool setValue(std::int16_t value) { return setValue(VT_I2, bytesOf(value)); }
    bool setValue(std::int32_t value) { return setValue(VT_I4, bytesOf(value)); }
    bool setValue(const FILETIME& value) { return setValue(VT_FILETIME, bytesOf(value)); }
    bool setValue(std::wstring_view text, Type type = VT_LPWSTR);
    bool setValue(std::string_view narrowText);

    /// For VT_BLOB, VT_BLOB_OBJECT and VT_CF; `data` is what follows the count.
    bool setBytes(Type type, Bytes data);

    void freeValue() { m_value.clear(); }

    /// The data of a single value, without its count; empty for a vector.
    Bytes getValue() const;
    Bytes heldForm() const { return m_value; }

    /// Each gives nothing unless the property holds that type.
    std::optional<std::int16_t> asInt16() const { return as<std::int16_t>(VT_I2); }
    std::optional<std::int32_t> asInt32() const { return as<std::int32_t>(VT_I4); }
    std::optional<FILETIME> asFileTime() const { return as<FILETIME>(VT_FILETIME); }
    std::optional<std::wstring> wideText() const;
    std::optional<std::string> narrowText() const;

    bool writeToStream(PropertyWriter& writer) const;

    /// On failure the property keeps the type that was read and has no value.
    bool readFromStream(PropertyReader& reader);

private:
    template <class Value>
    static Bytes bytesOf(const Value& value)
    {
        return {reinterpret_cast<const std::uint8_t*>(&value), sizeof value};
    }

    template <class Value>
    std::optional<Value> as(Type type) const
    {
        if (m_type != type || m_value.size() != sizeof(Value))
            return std::nullopt;
        Value value;
        std::memcpy(&value, m_value.data(), sizeof value);
        return value;
    }

    Id m_id;
    Type m_type = VT_EMPTY;
    std::vector<std::uint8_t> m_value;
};

} // namespace zentyr

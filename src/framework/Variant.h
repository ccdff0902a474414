// Variant owns a VARIANT; the functions beside it read the VARIANT arguments that hosts pass.
#pragma once

#include "framework/Bstr.h"
#include "framework/ComPtr.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentyr {

constexpr VARIANT_BOOL toVariantBool(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

/// Is a VARIANT and adds no member, so an array of these is an array of VARIANTs. Copying may throw std::bad_alloc.
class Variant : public VARIANT
{
public:
    Variant() noexcept : VARIANT{} {}
    explicit Variant(bool value);
    explicit Variant(short value);
    explicit Variant(int value);
    explicit Variant(long value);
    explicit Variant(double value);
    explicit Variant(CY value);
    explicit Variant(std::wstring_view text);
    explicit Variant(const wchar_t* text) : Variant(std::wstring_view(text)) {}
    explicit Variant(Bstr text);
    explicit Variant(IDispatch* object);
    explicit Variant(IUnknown* object);
    /// Any other pointer would silently become a boolean.
    explicit Variant(const void*) = delete;

    /// A copy of the value itself: references are followed.
    explicit Variant(const VARIANT& value);

    Variant(const Variant& other);
    Variant(Variant&& other) noexcept : VARIANT(other.detach()) {}
    ~Variant() { reset(); }
    Variant& operator=(Variant other) noexcept;

    static Variant null();
    static Variant fromDate(DATE value);
    /// What a host passes for an optional argument that was left out.
    static Variant missing();
    /// Takes over a value that the caller owns.
    static Variant adopt(const VARIANT& value);
    /// Takes over an array that the caller owns.
    static Variant adoptArray(SAFEARRAY* array, VARTYPE elementType);

    VARTYPE type() const { return vt; }
    bool isEmpty() const { return vt == VT_EMPTY; }
    bool isNull() const { return vt == VT_NULL; }

    /// Converts in place by the automation rules of the user's locale; the value is kept on failure.
    HRESULT changeType(VARTYPE newType);

    void reset();

    /// Gives the value away, as to an out-argument.
    [[nodiscard]] VARIANT detach() noexcept;

    /// Empties the owner and lends its address to an out-argument.
    VARIANT* put();

    /// Hands a copy to an out-argument, whose old content is taken to be undefined. Does not throw.
    HRESULT copyTo(VARIANT* result) const;
};

static_assert(sizeof(Variant) == sizeof(VARIANT));

/// The variant that an argument stands for: a script's variable arrives as a reference to a variant.
const VARIANT& dereference(const VARIANT& argument);

/// Whether an optional argument was left out.
bool isMissing(const VARIANT& argument);

/// The argument converted by the automation rules, references followed; nothing if it cannot be.
std::optional<bool> variantToBool(const VARIANT& argument);
std::optional<std::int32_t> variantToInt(const VARIANT& argument);
std::optional<double> variantToDouble(const VARIANT& argument);
std::optional<DATE> variantToDate(const VARIANT& argument);
std::optional<std::wstring> variantToString(const VARIANT& argument);

/// The object that an argument holds or refers to; null if it is anything else. No reference is added.
IUnknown* variantObject(const VARIANT& argument);

/// The array that an argument holds or refers to; null if it is anything else. The argument still owns it.
SAFEARRAY* variantArray(const VARIANT& argument);

} // namespace zentyr

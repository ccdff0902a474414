// Bstr owns an automation string. Such strings live at the module's boundary only; inside, text is std::wstring.
#pragma once

#include <windows.h>

#include <ole2.h>

#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace zentyr {

/// The characters of an automation string, embedded nulls included. A null string is an empty one.
inline std::wstring_view bstrView(BSTR text)
{
    return text ? std::wstring_view(text, SysStringLen(text)) : std::wstring_view(L"");
}

class Bstr
{
public:
    Bstr() = default;

    /// Throws std::bad_alloc. An empty text still makes a string, not a null.
    explicit Bstr(std::wstring_view text) : m_text(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())))
    {
        if (!m_text)
            throw std::bad_alloc();
    }

    Bstr(const Bstr& other)
    {
        if (other.m_text)
            *this = Bstr(other.view());
    }

    Bstr(Bstr&& other) noexcept : m_text(other.detach()) {}
    ~Bstr() { reset(); }

    Bstr& operator=(Bstr other) noexcept
    {
        std::swap(m_text, other.m_text);
        return *this;
    }

    /// Takes over a string that the caller owns.
    static Bstr adopt(BSTR text)
    {
        Bstr owner;
        owner.m_text = text;
        return owner;
    }

    BSTR get() const { return m_text; }
    std::wstring_view view() const { return bstrView(m_text); }
    std::wstring str() const { return std::wstring(view()); }
    bool empty() const { return view().empty(); }

    void reset() { SysFreeString(detach()); }

    /// Gives the string away, as to an out-argument.
    [[nodiscard]] BSTR detach() { return std::exchange(m_text, nullptr); }

    /// Empties the owner and lends its address to an out-argument.
    BSTR* put()
    {
        reset();
        return &m_text;
    }

private:
    BSTR m_text = nullptr;
};

/// Hands a copy of the text to an out-argument. Does not throw.
inline HRESULT returnBstr(std::wstring_view text, BSTR* result)
{
    if (!result)
        return E_POINTER;
    *result = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *result ? S_OK : E_OUTOFMEMORY;
}

} // namespace zentyr

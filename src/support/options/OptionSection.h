// One registry section of options, opened for a run of reads or writes, and the forms in which values are kept there.
//
// A value is read from the user's settings, else from the machine's; when it is in neither, or has an unexpected form,
// the field keeps what it holds. Writing goes to the user's settings. Nothing here reports a failure.
#pragma once

#include "support/system/SettingsKey.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace zentyr {

/// Marks a colour that is kept as text ("0xff00") and not as an integer.
struct ColourAsText
{
    COLORREF* colour;
};

/// The field that a value serves. Its type selects the stored form: "Yes" or "No", a 32-bit integer, colour text,
/// plain text, or "left,top,right,bottom".
using OptionField =
    std::variant<bool*, std::int16_t*, std::int32_t*, std::uint32_t*, COLORREF*, ColourAsText, std::wstring*, RECT*>;

class OptionSection
{
public:
    explicit OptionSection(std::wstring_view name);

    void read(const std::wstring& valueName, OptionField field) const;
    void write(const std::wstring& valueName, OptionField field) const;

    /// For a value kept as one of `names`: the index of the stored text, compared exactly.
    std::optional<std::size_t> readChoice(const std::wstring& valueName, std::span<const wchar_t* const> names) const;

    std::optional<std::wstring> readText(const std::wstring& valueName) const;
    std::optional<std::uint32_t> readInteger(const std::wstring& valueName) const;
    void writeText(const std::wstring& valueName, const std::wstring& text) const;
    void writeInteger(const std::wstring& valueName, std::uint32_t value) const;

private:
    SettingsKey m_user;
    SettingsKey m_machine;
};

} // namespace zentyr

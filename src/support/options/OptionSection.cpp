/*
 * Moves option values between typed fields and the registry. The variant held by an OptionField
 * selects a readField or writeField overload, which converts the value and calls back into the
 * section's text, integer or choice methods. Those look in the user's key first and then in the
 * machine's, while writes touch the user's key alone.
 */
#include "support/options/OptionSection.h"

#include "support/system/Profile.h"

#include <algorithm>
#include <concepts>
#include <cwchar>
#include <iterator>

namespace zentyr {

namespace {

// Each kind of field has one `readField` and one `writeField`.

constexpr const wchar_t* noYes[] = {L"No", L"Yes"};

// "No" has index 0 and gives false, "Yes" has index 1 and gives true. Other text, such as "yes" or
// "1", leaves the flag alone.
void readField(const OptionSection& section, const std::wstring& name, bool* flag)
{
    if (const auto index = section.readChoice(name, noYes))
        *flag = *index != 0;
}

void writeField(const OptionSection& section, const std::wstring& name, bool* flag)
{
    section.writeText(name, noYes[*flag]);
}

// Serves the integer fields, COLORREF included; bool has its own overload, which wins over the
// template. The cast keeps the low bits: a stored 0xFFFFFFFF becomes -1 in a signed field, and
// 70000 becomes 4464 in a 16-bit one.
template <std::integral Integer>
void readField(const OptionSection& section, const std::wstring& name, Integer* number)
{
    if (const auto stored = section.readInteger(name))
        *number = static_cast<Integer>(*stored);
}

// Negative numbers are stored in two's complement: -1 goes out as 0xFFFFFFFF, which readField
// turns back into -1.
template <std::integral Integer>
void writeField(const OptionSection& section, const std::wstring& name, Integer* number)
{
    section.writeInteger(name, static_cast<std::uint32_t>(*number));
}

void readField(const OptionSection& section, const std::wstring& name, ColourAsText field)
{
    // Base 0 lets the prefix decide: "0xff00" is hexadecimal, "255" decimal and "010" octal,
    // giving 8.
    constexpr int baseFromPrefix = 0;
    const std::wstring text = section.readText(name).value_or(L"");
    wchar_t* end = nullptr;
    const COLORREF colour = std::wcstoul(text.c_str(), &end, baseFromPrefix);
    // The end pointer stays at the start when no number was found, as with missing or empty text,
    // so the colour is then kept.
    if (end != text.c_str())
        *field.colour = colour;
}

void writeField(const OptionSection& section, const std::wstring& name, ColourAsText field)
{
    // The size of the narrow literal counts its terminator, so there is room for the longest
    // 32-bit value.
    wchar_t text[sizeof "0xffffffff"] = {};
    std::swprintf(text, std::size(text), L"0x%lx", *field.colour);
    section.writeText(name, text);
}

void readField(const OptionSection& section, const std::wstring& name, std::wstring* text)
{
    if (auto stored = section.readText(name))
        *text = std::move(*stored);
}

void writeField(const OptionSection& section, const std::wstring& name, std::wstring* text)
{
    section.writeText(name, *text);
}

void readField(const OptionSection& section, const std::wstring& name, RECT* rect)
{
    // The sides that the text lacks keep their values.
    if (const auto text = section.readText(name))
        std::swscanf(text->c_str(), L"%ld,%ld,%ld,%ld", &rect->left, &rect->top, &rect->right, &rect->bottom);
}

void writeField(const OptionSection& section, const std::wstring& name, RECT* rect)
{
    section.writeText(name, std::to_wstring(rect->left) + L',' + std::to_wstring(rect->top) + L',' +
                                std::to_wstring(rect->right) + L',' + std::to_wstring(rect->bottom));
}

} // namespace

OptionSection::OptionSection(std::wstring_view name)
    : m_user(openUserProfileSection(name)), m_machine(openMachineProfileSection(name))
{}

void OptionSection::read(const std::wstring& valueName, OptionField field) const
{
    std::visit([&](auto target) { readField(*this, valueName, target); }, field);
}

void OptionSection::write(const std::wstring& valueName, OptionField field) const
{
    std::visit([&](auto source) { writeField(*this, valueName, source); }, field);
}

std::optional<std::size_t> OptionSection::readChoice(const std::wstring& valueName,
                                                     std::span<const wchar_t* const> names) const
{
    const auto text = readText(valueName);
    // A missing value equals none of the names, so it ends as no choice, like unknown text.
    const auto found = std::ranges::find_if(names, [&](const wchar_t* name) { return text == name; });
    return found == names.end() ? std::nullopt : std::optional<std::size_t>(found - names.begin());
}

std::optional<std::wstring> OptionSection::readText(const std::wstring& valueName) const
{
    if (auto text = m_user.readText(valueName))
        return text;
    // Reached only when the user's key yields no text.
    const auto value = m_machine.readValue(valueName);
    return value ? std::optional(value->asText()) : std::nullopt;
}

std::optional<std::uint32_t> OptionSection::readInteger(const std::wstring& valueName) const
{
    if (const auto number = m_user.readInteger(valueName))
        return number;
    const auto value = m_machine.readValue(valueName);
    return value ? value->asInteger() : std::nullopt;
}

void OptionSection::writeText(const std::wstring& valueName, const std::wstring& text) const
{
    m_user.writeText(valueName, text);
}

void OptionSection::writeInteger(const std::wstring& valueName, std::uint32_t value) const
{
    m_user.writeInteger(valueName, value);
}

} // namespace zentyr

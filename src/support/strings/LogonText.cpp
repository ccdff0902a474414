#include "support/strings/LogonText.h"

#include "support/strings/Strings.h"
#include "support/system/Profile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace zentyr {
namespace {

using MaskTable = std::array<std::uint8_t, 128>;

constexpr wchar_t maskTableSetting[] = L"LogonTextTable";

// clang-format off
constexpr MaskTable defaultMaskTable = {
    0x70, 0xB4, 0xF9, 0x50, 0x41, 0x80, 0x0E, 0xCD, 0x5B, 0x4E, 0x44, 0x57, 0x19, 0x91, 0x6B, 0x8E,
    0x81, 0x7E, 0xA1, 0xBD, 0x6B, 0x85, 0x4C, 0xEE, 0x31, 0x62, 0x98, 0x70, 0xA7, 0x79, 0x04, 0x0C,
    0xD9, 0x55, 0xA9, 0xCC, 0x08, 0xFC, 0xA1, 0x6B, 0x9A, 0xEF, 0x28, 0xC7, 0xB8, 0xE5, 0x6C, 0xA3,
    0x32, 0x31, 0x9B, 0x2B, 0xCA, 0xE4, 0x55, 0x3C, 0x6B, 0x5E, 0xE8, 0xBB, 0x5F, 0xB4, 0xBF, 0x20,
    0xF5, 0xAE, 0x74, 0x42, 0x7F, 0x8C, 0xFF, 0x39, 0xEA, 0x54, 0x81, 0xCC, 0xD7, 0x1B, 0x05, 0x62,
    0x28, 0x31, 0x09, 0xAA, 0x25, 0xCA, 0x9F, 0x6A, 0xFE, 0x83, 0x8A, 0xA0, 0x01, 0x97, 0xFE, 0xB4,
    0x21, 0x8D, 0xF0, 0x0E, 0x2C, 0x30, 0xDF, 0x61, 0x3C, 0x47, 0xF7, 0x4F, 0x8C, 0xE6, 0xB0, 0x2D,
    0x2E, 0x65, 0xCB, 0xCB, 0xDF, 0x9E, 0xB8, 0xD8, 0x77, 0x63, 0xE8, 0x6A, 0x79, 0x67, 0x15, 0xEC};
// clang-format on

// The table is walked in strides, from one place further on in each period.
constexpr std::size_t maskPeriod = 23;
constexpr std::size_t maskStride = 5;

/// Each is the place in the table from which the form masks.
enum class Form : std::size_t { older = 0, current = 41 };

constexpr char currentFormMark = 'z';
constexpr unsigned firstDigit = '0';
constexpr unsigned lowSixBits = 0x3F;
constexpr unsigned lowFourBits = 0x0F;
constexpr std::size_t groupBytes = 3;
constexpr std::size_t groupDigits = 4;
constexpr std::size_t largestCount = 0xFFFFFF;

MaskTable readMaskTable()
{
    MaskTable table = defaultMaskTable;
    const auto setting = SettingsKey::open(HKEY_LOCAL_MACHINE, installationKey).readValue(maskTableSetting);
    if (setting && setting->type == REG_BINARY && setting->bytes.size() == table.size())
        std::ranges::copy(setting->bytes, table.begin());
    return table;
}

/// Undoes itself.
std::string mask(std::string bytes, Form form)
{
    const MaskTable table = readMaskTable();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::size_t place = i % maskPeriod * maskStride + i / maskPeriod + static_cast<std::size_t>(form);
        bytes[i] = static_cast<char>(bytes[i] ^ table[place % table.size()]);
    }
    return bytes;
}

constexpr std::size_t groupsFor(std::size_t byteCount)
{
    return (byteCount + groupBytes - 1) / groupBytes;
}

void appendGroup(std::wstring& digits, std::uint8_t first, std::uint8_t second, std::uint8_t third)
{
    const unsigned values[groupDigits] = {first & lowSixBits, (first >> 6u << 4u) | (second & lowFourBits),
                                          static_cast<unsigned>((third >> 6 << 4) | (second >> 4)), third & lowSixBits};
    for (const unsigned value : values)
        digits += static_cast<wchar_t>(firstDigit + value);
}

/// The count and the bytes.
std::wstring toDigits(std::string bytes)
{
    const std::size_t count = bytes.size();
    std::wstring digits;
    appendGroup(digits, static_cast<std::uint8_t>(count >> 16), static_cast<std::uint8_t>(count >> 8),
                static_cast<std::uint8_t>(count));
    bytes.resize(groupsFor(count) * groupBytes);
    for (std::size_t i = 0; i < bytes.size(); i += groupBytes)
        appendGroup(digits, bytes[i], bytes[i + 1], bytes[i + 2]);
    return digits;
}

/// Nothing unless every character is a digit and their number agrees with the count.
std::optional<std::string> fromDigits(std::string_view digits)
{
    const auto valueOf = [](char digit) { return static_cast<std::uint8_t>(digit) - firstDigit; };
    if (digits.empty() || digits.size() % groupDigits != 0 ||
        std::ranges::any_of(digits, [&](char digit) { return valueOf(digit) > lowSixBits; }))
        return std::nullopt;

    std::string bytes;
    for (std::size_t i = 0; i < digits.size(); i += groupDigits) {
        const unsigned second = valueOf(digits[i + 1]);
        const unsigned third = valueOf(digits[i + 2]);
        bytes += static_cast<char>(valueOf(digits[i]) | (second >> 4 << 6));
        bytes += static_cast<char>((second & lowFourBits) | ((third & lowFourBits) << 4));
        bytes += static_cast<char>(valueOf(digits[i + 3]) | (third >> 4 << 6));
    }

    std::size_t count = 0;
    for (std::size_t i = 0; i < groupBytes; ++i)
        count = count << 8 | static_cast<std::uint8_t>(bytes[i]);
    if (digits.size() != (1 + groupsFor(count)) * groupDigits)
        return std::nullopt;
    return bytes.substr(groupBytes, count);
}

} // namespace

std::wstring encodeLogonText(std::wstring_view text)
{
    if (text.empty())
        return {};
    const std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    if (bytes.size() > largestCount)
        throw std::length_error("logon text");
    return wchar_t{currentFormMark} + toDigits(mask(bytes, Form::current));
}

std::wstring decodeLogonText(std::wstring_view logonText)
{
    const std::string bytes = decodeLogonTextAnsi(logonText);
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    return text;
}

std::string decodeLogonTextAnsi(std::wstring_view logonText)
{
    const std::string stored = toMultiByte(logonText);
    if (stored.starts_with(currentFormMark)) {
        if (const auto bytes = fromDigits(std::string_view(stored).substr(1)))
            return mask(*bytes, Form::current);
    }
    return mask(fromDigits(stored).value_or(stored), Form::older);
}

} // namespace zentyr

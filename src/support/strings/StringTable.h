// Messages made from the templates of the string table. Plain texts come from loadString.
//
// A template has up to ten numbered inserts, each used once, in any order: "%1s" a text, "%2l" a 32-bit number, "%3d" a
// 16-bit number, "%4c" a character. "%%" is a percent sign.
#pragma once

#include "framework/ResourceStrings.h"
#include "support/Status.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace zentyr {

/// Longer templates and messages are cut.
constexpr std::size_t maxMessageLength = 511;

/// The value of one insert. It only refers to a text, so it lives no longer than the call that it is made for.
class MessageInsert
{
public:
    MessageInsert(std::wstring_view text) : m_value(text) {}
    MessageInsert(const std::wstring& text) : m_value(std::wstring_view(text)) {}
    MessageInsert(const wchar_t* text) : m_value(std::wstring_view(text ? text : L"")) {}
    MessageInsert(std::integral auto number) : m_value(static_cast<std::int32_t>(number)) {}

    /// The value as an insert of that type letter shows it. A text stays a text whatever the letter.
    std::wstring toText(wchar_t type) const;

private:
    std::variant<std::wstring_view, std::int32_t> m_value;
};

using MessageInserts = std::span<const MessageInsert>;

/// None for a malformed template. An insert without a value is left empty; one that does not fit ends in "...".
std::optional<std::wstring> fillTemplate(std::wstring_view messageTemplate, MessageInserts inserts);

/// None when the id has no text or its template is malformed.
std::optional<std::wstring> fillTemplate(StringId id, MessageInserts inserts);

/// The filled template; empty when the id has no text or its template is malformed.
template <typename... Inserts>
std::wstring formatMessageText(StringId id, const Inserts&... inserts)
{
    return fillTemplate(id, std::array<MessageInsert, sizeof...(Inserts)>{inserts...}).value_or(std::wstring());
}

template <typename... Inserts>
std::wstring formatMessageText(Status status, const Inserts&... inserts)
{
    return formatMessageText(messageId(status), inserts...);
}

} // namespace zentyr

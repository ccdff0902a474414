/*
 * Fills a message template in one pass from left to right, copying plain characters and swapping
 * each marker for its value's text. Markers are parsed by takeMarker, values are written by
 * MessageInsert and fitted in by appendInsert. The numbers used are tracked as bits, which serve
 * to refuse repeats at once and gaps at the end.
 */
#include "support/strings/StringTable.h"

#include "support/strings/Strings.h"

#include <bitset>

namespace zentyr {
namespace {

constexpr std::size_t maxInserts = 10;
constexpr std::wstring_view insertTypes = L"cdls";
constexpr std::wstring_view ellipsis = L"...";
constexpr wchar_t fullStop = L'.';

struct InsertMarker
{
    std::size_t index;
    wchar_t type;
};

/// Takes the number and letter that follow a percent sign off the front of `rest`.
std::optional<InsertMarker> takeMarker(std::wstring_view& rest)
{
    std::size_t number = 0;
    // Stops once the number passes the limit, so a long run of digits cannot overflow: "%123s"
    // ends at 12 and is refused.
    for (; !rest.empty() && isDigit(rest.front()) && number <= maxInserts; rest.remove_prefix(1))
        number = number * 10 + (rest.front() - L'0');
    if (number == 0 || number > maxInserts || rest.empty() || insertTypes.find(rest.front()) == insertTypes.npos)
        return std::nullopt;

    const InsertMarker marker{number - 1, rest.front()};
    rest.remove_prefix(1);
    return marker;
}

void appendInsert(std::wstring& message, std::wstring_view value)
{
    // The message never exceeds the limit, so this cannot wrap. With room for 10, a value of 20
    // characters gives 7 and the dots; with room for 3 it gives nothing.
    const std::size_t room = maxMessageLength - message.size();
    if (value.size() <= room)
        message += value;
    else if (room > ellipsis.size())
        message.append(value.substr(0, room - ellipsis.size())).append(ellipsis);
}

} // namespace

std::wstring MessageInsert::toText(wchar_t type) const
{
    if (const auto* text = std::get_if<std::wstring_view>(&m_value))
        return std::wstring(*text);

    const std::int32_t number = std::get<std::int32_t>(m_value);
    switch (type) {
    case L'c': return std::wstring(1, static_cast<wchar_t>(number));
    // Keeps the low 16 bits as a signed number: 70000 shows as 4464.
    case L'd': return std::to_wstring(static_cast<std::int16_t>(number));
    default: return std::to_wstring(number);
    }
}

std::optional<std::wstring> fillTemplate(std::wstring_view messageTemplate, MessageInserts inserts)
{
    std::wstring message;
    std::bitset<maxInserts> used;
    for (std::wstring_view rest = left(messageTemplate, maxMessageLength); !rest.empty();) {
        const wchar_t character = rest.front();
        const bool isEscapedPercent = rest.starts_with(L"%%");
        rest.remove_prefix(isEscapedPercent ? 2 : 1);
        if (character != L'%' || isEscapedPercent) {
            if (message.size() < maxMessageLength)
                message += character;
            continue;
        }

        const std::optional<InsertMarker> marker = takeMarker(rest);
        if (!marker || used[marker->index])
            return std::nullopt;
        used.set(marker->index);
        // A marker without a value adds nothing but still counts as used in the gap check.
        if (marker->index < inserts.size()) {
            const std::wstring text = inserts[marker->index].toText(marker->type);
            appendInsert(message, text);
            // A template that closes an insert with a full stop would double the one that a sentence brings.
            if (text.ends_with(fullStop) && rest.starts_with(fullStop))
                rest.remove_prefix(1);
        }
    }

    // Without gaps the used bits are the lowest ones, and shifting by their count clears them.
    // Inserts 1 and 3 give 101, which shifted by 2 leaves 1.
    const bool numbersHaveGap = (used >> used.count()).any();
    return numbersHaveGap ? std::nullopt : std::optional(std::move(message));
}

std::optional<std::wstring> fillTemplate(StringId id, MessageInserts inserts)
{
    const std::wstring_view messageTemplate = resourceString(id);
    return messageTemplate.empty() ? std::nullopt : fillTemplate(messageTemplate, inserts);
}

} // namespace zentyr

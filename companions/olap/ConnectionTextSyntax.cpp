#include "companions/olap/Names.h"
#include "companions/olap/ConnectionTextSyntax.h"

#include "interfaces/olap/OlapEngine.h"

#include <algorithm>
#include <cwctype>

namespace zentyr::olap {
namespace {

bool startsWithIgnoringCase(std::wstring_view text, std::wstring_view head)
{
    return text.size() >= head.size() && sameName(text.substr(0, head.size()), head);
}

/// Reads one value at the start of `rest`, leaving `rest` after it; nothing for an unclosed quote.
std::optional<std::wstring> readValue(std::wstring_view& rest)
{
    std::wstring value;
    if (rest.empty() || rest.front() != L'"') {
        const std::size_t end = std::min(rest.find(L';'), rest.size());
        value = rest.substr(0, end);
        rest.remove_prefix(end);
        return value;
    }
    for (std::size_t at = 1; at < rest.size(); ++at) {
        if (rest[at] != L'"') {
            value += rest[at];
        } else if (at + 1 < rest.size() && rest[at + 1] == L'"') {
            value += L'"';
            ++at;
        } else {
            rest.remove_prefix(at + 1);
            return value;
        }
    }
    return std::nullopt;
}

std::wstring_view trimmed(std::wstring_view text)
{
    while (!text.empty() && std::iswspace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && std::iswspace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

ConnectionItem* ParsedConnectionText::find(std::wstring_view name)
{
    const auto found =
        std::ranges::find_if(items, [&](const ConnectionItem& item) { return sameName(item.name, name); });
    return found == items.end() ? nullptr : &*found;
}

const ConnectionItem* ParsedConnectionText::find(std::wstring_view name) const
{
    return const_cast<ParsedConnectionText*>(this)->find(name);
}

std::optional<std::wstring> ParsedConnectionText::value(std::wstring_view name) const
{
    const ConnectionItem* item = find(name);
    return item ? std::optional<std::wstring>(item->value) : std::nullopt;
}

void ParsedConnectionText::set(std::wstring_view name, std::wstring_view value)
{
    if (ConnectionItem* item = find(name))
        item->value = value;
    else
        items.push_back({std::wstring(name), std::wstring(value)});
}

std::optional<ParsedConnectionText> parseConnectionText(std::wstring_view text)
{
    const std::wstring_view prefix = olapConnectionTextPrefix;
    if (!startsWithIgnoringCase(text, prefix))
        return std::nullopt;
    std::wstring_view rest = text.substr(prefix.size());
    const std::size_t colon = rest.find(L':');
    if (colon == 0 || colon == std::wstring_view::npos)
        return std::nullopt;
    ParsedConnectionText parsed;
    parsed.provider = rest.substr(0, colon);
    rest.remove_prefix(colon + 1);
    while (!trimmed(rest).empty()) {
        const std::size_t equals = rest.find(L'=');
        if (equals == std::wstring_view::npos)
            return std::nullopt;
        const std::wstring_view name = trimmed(rest.substr(0, equals));
        if (name.empty() || name.find(L';') != std::wstring_view::npos || parsed.find(name))
            return std::nullopt;
        rest.remove_prefix(equals + 1);
        std::optional<std::wstring> value = readValue(rest);
        if (!value)
            return std::nullopt;
        rest = trimmed(rest);
        if (!rest.empty() && rest.front() != L';')
            return std::nullopt;
        if (!rest.empty())
            rest.remove_prefix(1);
        parsed.items.push_back({std::wstring(name), std::move(*value)});
    }
    return parsed;
}

std::wstring writeConnectionText(const ParsedConnectionText& text)
{
    std::wstring written = olapConnectionTextPrefix + text.provider + L':';
    for (std::size_t index = 0; index < text.items.size(); ++index) {
        if (index > 0)
            written += L';';
        written += text.items[index].name + L"=\"";
        for (const wchar_t character : text.items[index].value)
            written += character == L'"' ? std::wstring(L"\"\"") : std::wstring(1, character);
        written += L'"';
    }
    return written;
}

} // namespace zentyr::olap

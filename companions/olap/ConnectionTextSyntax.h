// The syntax of the engine's connection texts: "olap:" PROVIDER ":" followed by NAME="VALUE" items separated by ";".
// A value stands in double quotes, with a double quote doubled inside, or bare up to the next ";". Names are found
// without regard to case and keep the order in which they came; writing a text back quotes every value, so that a
// value is only ever data.
//
//     ParsedConnectionText text;
//     if (parseConnectionText(L"olap:sqlite:DATASOURCE=\"C:\\d.db\"", text)) text.find(L"datasource");
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr::olap {

struct ConnectionItem
{
    std::wstring name;
    std::wstring value;
};

struct ParsedConnectionText
{
    std::wstring provider;
    std::vector<ConnectionItem> items;

    /// The item of that name, without regard to case; null when there is none.
    ConnectionItem* find(std::wstring_view name);
    const ConnectionItem* find(std::wstring_view name) const;
    /// The value of that name, or nothing.
    std::optional<std::wstring> value(std::wstring_view name) const;
    /// Sets the item of that name, adding it at the end when there is none.
    void set(std::wstring_view name, std::wstring_view value);
};

/// Nothing when the text is not a connection text: another head, an empty provider, an item without a name or "=",
/// a quoted value without its closing quote, or a name given twice.
std::optional<ParsedConnectionText> parseConnectionText(std::wstring_view text);

std::wstring writeConnectionText(const ParsedConnectionText& text);

} // namespace zentyr::olap

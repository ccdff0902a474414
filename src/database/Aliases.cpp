/*
 * Checks and mends table aliases against one set of forbidden characters, and cuts qualified names
 * into table and field. The set is built anew from the options at each call, so checking and
 * mending agree as long as the setting stays the same.
 */
#include "database/Aliases.h"

#include "support/options/OptionSection.h"

#include <algorithm>

namespace zentyr {
namespace {

constexpr std::size_t longestSettingLength = 99;

std::wstring forbiddenCharacters()
{
    std::wstring list = OptionSection(L"Database").readText(L"InvalidAliasCharList").value_or(L"");
    // A setting of 100 characters or more is dropped whole, not cut.
    if (list.empty() || list.size() > longestSettingLength)
        list = L" !\"#$%&()*+,-./:<>@\\^`{|}~";
    // Tabs and line breaks stay forbidden whatever the setting says.
    return list + L"\t\n\r";
}

} // namespace

bool isValidAliasChar(wchar_t character)
{
    return isValidAlias({&character, 1});
}

bool isValidAlias(std::wstring_view alias)
{
    return !alias.empty() && alias.find_first_of(forbiddenCharacters()) == alias.npos;
}

std::wstring makeValidAlias(std::wstring_view alias)
{
    const std::wstring forbidden = forbiddenCharacters();
    // An empty alias comes back empty, and so still fails isValidAlias.
    std::wstring valid(alias);
    std::ranges::replace_if(valid, [&](wchar_t each) { return forbidden.find(each) != forbidden.npos; }, L'_');
    return valid;
}

bool splitQualifiedName(std::wstring_view text, std::wstring_view& table, std::wstring_view& field)
{
    // A point wins even behind a colon: "a:b.c" gives "a:b" and "c". Both results are views into
    // `text`, which must outlive them.
    std::size_t separator = text.find(L'.');
    if (separator == text.npos)
        separator = text.find(L':');
    if (separator == text.npos)
        return false;
    table = text.substr(0, separator);
    field = text.substr(separator + 1);
    return true;
}

} // namespace zentyr

/*
 * Checks names against the rules and the word tables of both syntaxes, and looks up the names of
 * functions.
 */
#include "formula/syntax/ReservedWords.h"

#include "formula/syntax/NameTable.h"
#include "formula/userfunctions/UserFunctions.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {

bool isNameStart(wchar_t character)
{
    return character == L'_' || isLetter(character);
}

bool isNamePart(wchar_t character)
{
    return character == L'_' || isLetterOrDigit(character);
}

bool isValidFormulaName(std::wstring_view name)
{
    // The test for an empty name comes first because front() needs a character.
    return !name.empty() && name != L"_" && name.size() <= maxNameLength && isNameStart(name.front()) &&
           std::ranges::all_of(name, isNamePart);
}

bool isReservedWord(std::wstring_view name)
{
    std::uint16_t libraryIndex = 0;
    return findWord(name, FormulaSyntax::zentyrScript) || findWord(name, FormulaSyntax::dedudOvovoz) ||
           isSameName(name, formulaResultName) || findUserFunction(name, libraryIndex);
}

std::wstring getReservedWordList(FormulaSyntax syntax)
{
    std::wstring list;
    for (const NameEntry& word : wordsOf(syntax))
        list.append(list.empty() ? L"" : L" ").append(word.name);
    if (syntax == FormulaSyntax::dedudOvovoz)
        list += L" formula";
    return list;
}

bool isAllowedInCustomFunction(FunctionId id)
{
    using enum FunctionId;
    // The ranges follow the order of the enumerators, so a FunctionId inserted between two bounds
    // becomes allowed without a change here.
    return isBetween(id, remainder, log) || isBetween(id, roman, distinctCount) || isBetween(id, cDate, boldItalic) ||
           isBetween(id, customFunction, rightToLeftTextReadingOrder);
}

std::wstring_view getFunctionName(FunctionId id)
{
    const auto names = functionNames();
    // The search relies on the names being sorted by function. For an id without a name it lands
    // on the next larger entry or on the end, hence both tests below.
    const auto found = std::ranges::lower_bound(names, id, {}, &NameEntry::function);
    return found != names.end() && found->function == id ? found->name : std::wstring_view();
}

} // namespace zentyr

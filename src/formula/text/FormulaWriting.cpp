/*
 * Builds formula text from pieces: string literals, comma-separated lists, and a whole call whose
 * arguments go through the list joiner.
 */
#include "formula/text/FormulaWriting.h"

#include "support/strings/Strings.h"

#include <utility>

namespace zentyr {

std::wstring toStringLiteral(std::wstring text)
{
    replaceAll(text, L"\"", L"\"\"");
    return L'"' + std::move(text) + L'"';
}

std::wstring joinWithCommas(std::span<const std::wstring> items)
{
    std::wstring text;
    // The first item is recognised by its address, not its text, so a later item equal to it still
    // gets its comma.
    for (const std::wstring& item : items)
        text.append(&item == items.data() ? L"" : L", ").append(item);
    return text;
}

std::wstring makeCallFormula(std::wstring_view function, std::span<const std::wstring> arguments, FormulaSyntax syntax)
{
    const std::wstring call = std::wstring(function) + L" (" + joinWithCommas(arguments) + L")";
    return syntax == FormulaSyntax::dedudOvovoz ? L"formula = " + call : call;
}

} // namespace zentyr

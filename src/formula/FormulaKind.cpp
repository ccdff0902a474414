/*
 * Gives the fixed name and the title of a formula's kind from one constant table, searched by
 * kind. A formatting formula takes another path for its title: its stored name is resolved to a
 * format property, whose title is returned. Kinds without a row give empty strings.
 */
#include "formula/FormulaKind.h"

#include "fields/RDFormulaFieldDefinitionBase.h"
#include "formula/FormatPropertyId.h"
#include "formula/FormulaMessages.h"
#include "support/strings/StringTable.h"

#include <algorithm>

namespace zentyr {
namespace {

struct KindNames
{
    FormulaKind kind;
    std::wstring_view name;
    StringId title;
};

// The empty names are deliberate entries: such a kind has a title but no fixed name. Kinds such as
// named and order have no row at all and give neither.
constexpr KindNames kindNames[] = {
    {FormulaKind::recordSelection, L"Record Selection", FormulaText::recordSelection},
    {FormulaKind::groupSelection, L"Group Selection", FormulaText::groupSelection},
    {FormulaKind::recordSearch, L"Record Search", FormulaText::recordSearch},
    {FormulaKind::groupSearch, L"Group Search", FormulaText::groupSearch},
    {FormulaKind::runningTotalCondition, L"Running Total Condition Formula", FormulaText::runningTotalCondition},
    {FormulaKind::viewTimeSelection, {}, FormulaText::viewTimeSelection},
    {FormulaKind::alertCondition, {}, FormulaText::alertCondition},
    {FormulaKind::alertMessage, {}, FormulaText::alertMessage},
};

const KindNames* findNames(FormulaKind kind)
{
    const auto found = std::ranges::find(kindNames, kind, &KindNames::kind);
    return found != std::end(kindNames) ? found : nullptr;
}

} // namespace

std::wstring getFormulaKindName(FormulaKind kind)
{
    const KindNames* names = findNames(kind);
    return names ? std::wstring(names->name) : std::wstring();
}

std::wstring getFormulaKindDisplayName(const RDFormulaFieldDefinitionBase& formula)
{
    // Formatting has no row in kindNames, so without this branch its title would be empty. An
    // unknown stored name becomes none, which also ends as an empty title.
    if (formula.getKind() == FormulaKind::formatting)
        return getFormatPropertyDisplayName(findFormatPropertyIndex(formula.getStoredName()));
    const KindNames* names = findNames(formula.getKind());
    return names ? loadString(names->title) : std::wstring();
}

} // namespace zentyr

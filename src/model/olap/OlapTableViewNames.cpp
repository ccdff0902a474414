/*
 * Matches database fields to slice dimensions by comparing table names with dimension or hierarchy
 * names, raw and sanitized, and reads levels out of column names. It also puts a member's
 * condition into a list of named groups. The matching tries the cheap tests on the field and the
 * dimension name first and asks the engine for the hierarchy only when those leave the question
 * open.
 */
#include "model/olap/OlapTableViewNames.h"

#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/VDBOlapTableItem.h"
#include "formula/text/FormulaWriting.h"
#include "framework/Bstr.h"
#include "model/groups/RDValueRangeList.h"
#include "model/olap/RDOlapGridQualifyDimCondition.h"

#include <algorithm>
#include <cwctype>
#include "support/strings/Strings.h"

namespace zentyr {

namespace {

// Only the formula's characters are lowered before comparing, so the marker itself has to stay in
// lower case or nothing would match.
bool namesLevel(std::wstring_view formula)
{
    constexpr std::wstring_view marker = L", level ";
    const auto found = std::ranges::search(formula, marker, [](wchar_t a, wchar_t b) {
        return std::towlower(static_cast<wint_t>(a)) == static_cast<wint_t>(b);
    });
    return !found.empty();
}

// Both spellings are accepted: for the name "Sales Region (All)" the table may be called that or
// "Sales_Region__All_".
bool isNamedAfter(const std::wstring& table, const std::wstring& name)
{
    return table == name || table == sanitizeOlapName(name);
}

// `has` tells a hierarchy with an empty name from a lookup that failed, which also returns an
// empty text.
std::wstring hierarchyNameOf(const RDOlapGridQualifyDimCondition& slice, bool& has)
{
    has = false;
    ComPtr<IOlapDimension> dimension;
    slice.getEngineDimension(dimension);
    ComPtr<IOlapHierarchy> hierarchy;
    Bstr name;
    if (!dimension || FAILED(dimension->hierarchy(hierarchy.put())) || !hierarchy ||
        FAILED(hierarchy->name(name.put())))
        return {};
    has = true;
    return name.str();
}

} // namespace

std::wstring sanitizeOlapName(std::wstring_view name)
{
    std::wstring text(name);
    std::ranges::replace_if(
        text, [](wchar_t c) { return std::wstring_view(L" !().").find(c) != std::wstring_view::npos; }, L'_');
    return text;
}

bool fieldMatchesSliceDimension(const RDOlapGridQualifyDimCondition* slice, const RDFieldDefinition* field)
{
    if (!slice || !field || !field->isDatabaseField())
        return false;
    if (!namesLevel(field->getFormulaForm()))
        return false;
    // The cast relies on the isDatabaseField test above; without that test it would be undefined
    // for other kinds of field.
    const std::wstring& table = static_cast<const RDDatabaseFieldDefinition*>(field)->getTableName();
    if (isNamedAfter(table, slice->getDimensionName()))
        return true;
    bool hasHierarchy = false;
    const std::wstring hierarchy = hierarchyNameOf(*slice, hasHierarchy);
    return hasHierarchy && isNamedAfter(table, hierarchy);
}

Status findGenerationDatabaseField(RDFieldManager& fields, const RDDatabaseFieldDefinition& level,
                                   RDDatabaseFieldDefinition*& longField)
{
    longField = nullptr;
    // The level's column name is taken apart and put together again with the long flag set, and
    // the table name stays the level's own.
    const GenerationName parts = parseGenerationName(level.getColumn().name);
    return fields.getDatabaseField(buildGenerationName(parts.dimension, parts.level, true), level.getTableName(),
                                   longField);
}

std::int32_t getGenerationLevel(const RDFieldDefinition& field)
{
    const std::wstring name = field.isDatabaseField()
                                  ? static_cast<const RDDatabaseFieldDefinition&>(field).getColumn().name
                                  : field.getStoredName();
    // Walks back over the digits at the end: "Customer, Level 12" stops before "12" and gives 12,
    // while "Customer, Level 1 (long)" ends in ")" and gives 0.
    std::size_t start = name.size();
    while (start > 0 && std::iswdigit(static_cast<wint_t>(name[start - 1])))
        --start;
    return start == name.size() ? 0 : static_cast<std::int32_t>(std::wcstol(name.c_str() + start, nullptr, 10));
}

Status addNamedGroupValue(std::wstring_view memberName, const std::wstring& conditionText, RDValueRangeList& groups)
{
    // Searching for the quoted literal and not the bare name keeps a member from matching inside a
    // longer one: "East" in quotes is not found in a condition on "North East".
    const std::wstring quoted = toStringLiteral(std::wstring(memberName));
    bool isFound = false;
    // The loop does not stop at a match, so every group that names the member gets the new
    // condition. Each keeps its group name.
    for (RDValueRange& group : groups.ranges) {
        const std::size_t at = group.conditionText.find(quoted);
        if (at != std::wstring::npos && at > 0) {
            group = RDValueRange(group.groupName, conditionText);
            isFound = true;
        } else if (compareStrings(group.conditionText, conditionText) == 0) {
            isFound = true;
        }
    }
    if (!isFound)
        groups.ranges.insert(groups.ranges.begin(), RDValueRange(std::wstring(memberName), conditionText));
    return Status::ok;
}

} // namespace zentyr

#include "model/olap/OlapTableViewNames.h"

#include "fields/RDDatabaseFieldDefinition.h"
#include "framework/Bstr.h"
#include "model/olap/RDOlapGridQualifyDimCondition.h"

#include <algorithm>
#include <cwctype>

namespace zentyr {

namespace {

bool namesLevel(std::wstring_view formula)
{
    constexpr std::wstring_view marker = L", level ";
    const auto found = std::ranges::search(formula, marker, [](wchar_t a, wchar_t b) {
        return std::towlower(static_cast<wint_t>(a)) == static_cast<wint_t>(b);
    });
    return !found.empty();
}

bool isNamedAfter(const std::wstring& table, const std::wstring& name)
{
    return table == name || table == sanitizeOlapName(name);
}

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
    const std::wstring& table = static_cast<const RDDatabaseFieldDefinition*>(field)->getTableName();
    if (isNamedAfter(table, slice->getDimensionName()))
        return true;
    bool hasHierarchy = false;
    const std::wstring hierarchy = hierarchyNameOf(*slice, hasHierarchy);
    return hasHierarchy && isNamedAfter(table, hierarchy);
}

} // namespace zentyr

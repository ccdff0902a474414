#include "parameters/CPickList.h"

#include "fields/values/TypedValue.h"
#include "parameters/PickListFile.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <optional>

namespace zentyr {
namespace {

/// Negative, zero or positive; none unless both are values of one type.
std::optional<int> compareValues(const CPromptValueData& a, const CPromptValueData& b, bool ofDescriptions)
{
    const ValueType type = a.valueType;
    const ValueBytes first = ofDescriptions ? parseValueText(type, a.description) : a.value;
    const ValueBytes second = ofDescriptions ? parseValueText(type, b.description) : b.value;
    if (b.valueType != type || first.isNull() || second.isNull())
        return std::nullopt;
    // No text is later than another.
    if (type == ValueType::string)
        return 0;
    return compareTypedValues(first.get(), second.get(), type, {.condition = exactCondition(type)});
}

bool showFailure(Status status)
{
    if (failed(status))
        ignoreStatus(showError(status));
    return succeeded(status);
}

} // namespace

CPickList::CPickList(const ParameterOptions& parameter, bool ignoreCase)
    : m_valueType(parameter.valueType),
      m_showsDescriptionOnly(parameter.showsDescriptionOnly),
      m_sortsOnDescription(parameter.sortsOnDescription),
      m_ignoresCase(ignoreCase)
{
    setSortOrder(parameter.sortOrder);
    for (const ParameterDefault& entry : parameter.defaultValues)
        addValue(entry.value.get(), entry.description);
}

std::vector<ParameterDefault> CPickList::toDefaultValues() const
{
    std::vector<ParameterDefault> values;
    for (const CPromptValueData& entry : m_entries)
        values.push_back({entry.value, entry.description});
    return values;
}

void CPickList::setSortOrder(PickListOrder order)
{
    m_order = order >= PickListOrder::none && order <= PickListOrder::dimensionHierarchy ? order : PickListOrder::none;
}

// Entries

bool CPickList::goesBefore(const CPromptValueData& entry, const CPromptValueData& listed) const
{
    const auto byText = [&] {
        const auto key = m_sortsOnDescription ? &CPromptValueData::description : &CPromptValueData::text;
        return compareStrings(entry.*key, listed.*key, m_ignoresCase ? Case::ignore : Case::match);
    };
    const auto byValue = [&](bool suitsType) {
        return suitsType ? compareValues(entry, listed, m_sortsOnDescription) : std::nullopt;
    };
    const bool isAmount = entry.valueType == ValueType::number || entry.valueType == ValueType::currency;
    const bool isMoment = isDateOrTimeType(entry.valueType) || entry.valueType == ValueType::string;

    switch (m_order) {
    case PickListOrder::alphabeticalAscending: return byText() <= 0;
    case PickListOrder::alphabeticalDescending: return byText() >= 0;
    case PickListOrder::numericalAscending: return byValue(isAmount).value_or(0) < 0;
    case PickListOrder::numericalDescending: return byValue(isAmount).value_or(0) > 0;
    case PickListOrder::dateTimeAscending: return byValue(isMoment).value_or(0) < 0;
    case PickListOrder::dateTimeDescending: return byValue(isMoment).value_or(-1) >= 0;
    default: return false;
    }
}

const CPromptValueData* CPickList::find(std::wstring_view text) const
{
    const auto entry = std::ranges::find(m_entries, text, &CPromptValueData::text);
    return entry == m_entries.end() ? nullptr : &*entry;
}

void CPickList::addValue(const void* value, std::wstring description)
{
    addEntry(CPromptValueData::fromValue(m_valueType, value, std::move(description)));
}

void CPickList::addEntry(CPromptValueData entry)
{
    remove(entry.text);
    // A walk and not a binary search: the entries that are there may be in an earlier order.
    const auto place = std::ranges::find_if(m_entries, [&](const auto& listed) { return goesBefore(entry, listed); });
    m_entries.insert(place, std::move(entry));
}

bool CPickList::remove(std::wstring_view text)
{
    const CPromptValueData* entry = find(text);
    if (entry)
        m_entries.erase(m_entries.begin() + (entry - m_entries.data()));
    return entry != nullptr;
}

void CPickList::removeAll()
{
    m_valueType = ValueType::unknown;
    m_showsDescriptionOnly = m_sortsOnDescription = m_ignoresCase = false;
    m_entries.clear();
}

// Files

bool CPickList::loadFromFile(std::wstring fileName)
{
    if (fileName.empty())
        return true;
    m_fileName = std::move(fileName);
    return showFailure(readPickListFile(m_fileName, *this));
}

bool CPickList::saveToFile(std::wstring fileName)
{
    if (fileName.empty())
        return true;
    m_fileName = std::move(fileName);
    return showFailure(writePickListFile(m_fileName, *this));
}

} // namespace zentyr

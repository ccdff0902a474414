/*
 * Answers questions about a field list entry from its kind and from the field or column it points
 * to. canBrowseData builds on valueTypeOfEntry, so an entry whose pointer is null counts as
 * ValueType::unknown there.
 */
#include "ui/controls/lists/FieldListEntries.h"

#include "fields/RDFieldDefinition.h"

namespace zentyr::ui {
namespace {

using Kind = FieldListItem::Kind;

/// The last plain type (a string) whose values can be listed; past it only the date-time can.
constexpr ValueType lastBrowsablePlainType = ValueType::string;

// The test is on the enumerators' order: one placed after string is left out unless it is named
// here, as dateTime is.
bool hasBrowsableType(ValueType type)
{
    return static_cast<std::int32_t>(type) <= static_cast<std::int32_t>(lastBrowsablePlainType) ||
           type == ValueType::dateTime;
}

} // namespace

bool isSelectableEntry(const FieldListItem& item)
{
    return (item.kind == Kind::field || item.kind == Kind::column) && !item.text.empty();
}

ValueType valueTypeOfEntry(const FieldListItem& item)
{
    if (item.kind == Kind::field && item.field)
        return item.field->getValueType();
    if (item.kind == Kind::column && item.column)
        return item.column->valueType;
    return ValueType::unknown;
}

bool canBrowseData(const FieldListItem& item)
{
    if (!hasBrowsableType(valueTypeOfEntry(item)))
        return false;
    if (item.kind == Kind::field && item.field) {
        const RDFieldDefinition& field = *item.field;
        if (field.isDatabaseField())
            return true;
        // A formula or SQL expression with a use count of 0 falls through to the last return,
        // which is false for a field.
        if ((field.isFormulaField() || field.isSQLExpressionField()) && field.getUseCount() > 0)
            return true;
    }
    return item.kind == Kind::column;
}

std::wstring displayTextOfEntry(const FieldListItem& item, bool qualified)
{
    if (item.kind == Kind::column && item.column)
        return item.column->describedName(qualified);
    if (item.kind != Kind::field || !item.field)
        return {};
    if (item.field->isDatabaseField())
        return item.field->getDescribedName(qualified, false);
    return qualified ? item.field->getName() : item.field->getStoredName();
}

} // namespace zentyr::ui

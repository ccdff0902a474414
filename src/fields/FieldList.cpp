#include "fields/FieldList.h"

#include "fields/FieldMessages.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/VDBOlapTableItem.h"
#include "framework/ResourceStrings.h"
#include "support/errors/ErrorChain.h"
#include "support/options/DatabaseOptions.h"

#include <algorithm>

namespace zentyr {
namespace {

using Kind = FieldListItem::Kind;

/// With this many tables, their columns would bury the rest of the list.
constexpr std::size_t collapsedFromTableCount = 5;

bool inLocaleOrder(const FieldListItem& a, const FieldListItem& b)
{
    return compareStrings(a.text, b.text) < 0;
}

bool inCodeOrder(const FieldListItem& a, const FieldListItem& b)
{
    return a.text < b.text;
}

/// Inserts among the items from `first` on, after all equal ones.
void insertSorted(FieldList& list, std::size_t first, FieldListItem item, auto order)
{
    list.insert(std::upper_bound(list.begin() + first, list.end(), item, order), std::move(item));
}

/// Sorted only if the user's options say so.
void addDatabaseItem(FieldList& list, std::size_t first, FieldListItem item)
{
    insertSorted(list, getDatabaseOptions().sortFieldNames ? first : list.size(), std::move(item), inCodeOrder);
}

FieldListItem namedItem(RDFieldDefinition& field, const FieldListOptions& options)
{
    return {Kind::field, options.plainNames ? field.getStoredName() : field.getFullName(), &field};
}

bool isListed(ValueType type, bool isReadWithRecords, const FieldListOptions& options)
{
    return (isReadWithRecords || !options.recordTimeOnly) &&
           (options.includeMemoAndBlob || !(isMemoType(type) || isBlobOrGraphicType(type)));
}

bool isListed(const RDFormulaFieldDefinition& formula, const FieldListOptions& options)
{
    if (formula.getKind() != FormulaKind::named || (!formula.isUsed() && !options.includeUnusedFormulas))
        return false;
    if (formula.isEvaluatedWhileReadingRecords())
        return true;
    if (options.excludeNonRecordTimeFormulas)
        return false;
    if (formula.isEvaluatedWhilePrintingRecords())
        return !options.excludePrintTimeFormulas && !options.recordTimeOnly;
    return !options.recordTimeOnly || options.includeBeforeReadingFormulas;
}

template <typename Fields>
void addSortedByName(FieldList& list, Fields&& fields, const FieldListOptions& options)
{
    const std::size_t first = list.size();
    for (RDFieldDefinition* field : fields)
        insertSorted(list, first, namedItem(*field, options), inLocaleOrder);
}

void addGroupNameItems(const RDFieldManager& manager, FieldList& list)
{
    if (!manager.fieldsOfKind(FieldKind::groupName).empty())
        list.emplace_back();

    const std::size_t first = list.size();
    for (RDFieldDefinition* field : manager.fieldsOfKind(FieldKind::groupName)) {
        // Only the groups of the report have a label.
        if (std::wstring label = field->getPlainDisplayName(); !label.empty())
            insertSorted(list, first, {Kind::field, std::move(label), field}, inLocaleOrder);
    }
}

void addSummaryItems(const RDFieldManager& manager, FieldList& list)
{
    if (!manager.getHost())
        return;

    for (const SummaryScope& scope : manager.getHost()->getSummaryScopes()) {
        const std::vector<RDFieldDefinition*> summaries = manager.getSummariesOf(*scope.areaPair);
        if (summaries.empty())
            continue;

        const std::wstring heading = scope.name.empty() ? std::wstring() : scope.name + L':';
        list.emplace_back();
        if (!heading.empty())
            list.push_back({Kind::heading, heading});
        for (RDFieldDefinition* summary : summaries) {
            if (const std::wstring name = summary->getFullName(); !name.empty())
                list.push_back({Kind::field, heading + name, summary});
        }
    }
}

void addParameterItems(RDFieldManager& manager, FieldList& list, const FieldListOptions& options)
{
    if (manager.fieldsOfKind(FieldKind::parameter).empty())
        return;

    manager.sortParameters();
    insertHeading(list, FieldText::parameterFields, true);
    for (RDFieldDefinition* parameter : manager.fieldsOfKind(FieldKind::parameter))
        list.push_back(namedItem(*parameter, options));
}

} // namespace

void insertHeading(FieldList& list, StringId text, bool afterBlankLine, std::optional<std::size_t> position)
{
    auto place = list.begin() + std::min(position.value_or(list.size()), list.size());
    if (afterBlankLine)
        place = list.emplace(place) + 1;
    if (std::wstring heading = loadString(text); !heading.empty())
        list.insert(place, {Kind::heading, std::move(heading)});
}

void addReportFieldItems(const RDFieldManager& manager, FieldList& list, const FieldListOptions& options)
{
    insertHeading(list, FieldText::reportFields, false);

    const std::size_t first = list.size();
    for (RDFieldDefinition* field : manager.fieldsOfKind(FieldKind::database)) {
        if (field->isUsed() && isListed(field->getValueType(), field->isEvaluatedWhileReadingRecords(), options))
            addDatabaseItem(list, first, {Kind::field, field->getDisplayName(), field});
    }

    const auto isListedFormula = [&](const auto* formula) { return isListed(*formula, options); };
    addSortedByName(list, manager.fields<RDFormulaFieldDefinition>() | std::views::filter(isListedFormula), options);
    if (!options.recordTimeOnly && !options.excludePrintTimeFormulas && !options.excludeRunningTotals)
        addSortedByName(list, manager.fieldsOfKind(FieldKind::runningTotal), options);
    if (options.includeSQLExpressions)
        addSortedByName(list, manager.fieldsOfKind(FieldKind::sqlExpression), options);
}

void addReportFieldItemsWithSummaries(const RDFieldManager& manager, FieldList& list, bool includeMemoAndBlob)
{
    addReportFieldItems(manager, list,
                        {.includeMemoAndBlob = includeMemoAndBlob,
                         .includeUnusedFormulas = false,
                         .excludeNonRecordTimeFormulas = true,
                         .excludeRunningTotals = true});
    addSummaryItems(manager, list);
}

void addColumnItems(const DatabaseTable& table, FieldList& list, const FieldListOptions& options)
{
    const std::size_t first = list.size();
    for (const DatabaseColumn& column : table.columns) {
        // A column that has no type has no value that a report could show.
        if (column.valueType != ValueType::unknown && isListed(column.valueType, !column.isKnownBeforeReading, options))
            addDatabaseItem(list, first, {.kind = Kind::column, .text = column.describedName(false), .column = column});
    }
}

Status addDatabaseFieldItems(const RDFieldManager& manager, FieldList& list, const FieldListOptions& options,
                             bool expandAll, std::wstring_view olapTableName)
{
    std::vector<DatabaseTable> tables;
    FieldDatabase* database = manager.getDatabase();
    if (const Status status = database ? database->listTables(tables) : Status::ok; failed(status))
        return reportError(FieldError::listingTables, status);

    const bool expands = expandAll || tables.size() < collapsedFromTableCount;
    for (const DatabaseTable& table : tables) {
        if (!olapTableName.empty() && table.name == olapTableName) {
            auto cube = std::make_shared<VDBOlapTableItem>(std::make_shared<DatabaseCubeTable>(table.columns),
                                                           options.includeMemoAndBlob);
            list.push_back({.kind = Kind::olapTable, .text = table.displayName, .table = table, .olapTable = cube});
            std::ptrdiff_t added = 0;
            if (expands)
                RETURN_IF_ERROR(cube->expand(list, added, list.size() - 1));
            continue;
        }
        list.push_back({.kind = Kind::table, .text = table.displayName, .table = table});
        if (expands)
            addColumnItems(table, list, options);
    }
    return Status::ok;
}

Status getFieldsUsedList(RDFieldManager& manager, FieldList& list, const FieldListOptions& options)
{
    addReportFieldItems(manager, list, options);
    if (options.includeGroupNames)
        addGroupNameItems(manager, list);
    if (!options.recordTimeOnly)
        addSummaryItems(manager, list);
    if (options.includeParameters)
        addParameterItems(manager, list, options);

    const std::size_t firstTable = list.size();
    if (const Status status = addDatabaseFieldItems(manager, list, options); failed(status)) {
        list.clear();
        return reportError(FieldError::listingFields, status);
    }
    if (list.size() > firstTable)
        insertHeading(list, FieldText::databaseFields, true, firstTable);
    return Status::ok;
}

Status getFieldDefinition(RDFieldManager& manager, const FieldListItem& item, RDFieldDefinition*& field)
{
    field = item.field;
    if (field || !item.column)
        return Status::ok;
    RDDatabaseFieldDefinition* column = nullptr;
    RETURN_IF_ERROR(manager.findDatabaseField(item.column->qualifiedName(), column));
    field = column;
    return Status::ok;
}

} // namespace zentyr

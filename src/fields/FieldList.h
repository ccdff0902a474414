// The fields of a report as the flat list, with headings, from which the designer's dialogs let the user choose.
//
// The items take no uses of their fields: a list is good until the report is changed.
#pragma once

#include "fields/FieldDatabase.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

class RDFieldDefinition;
class RDFieldManager;
class VDBOlapTableItem;

struct FieldListItem
{
    enum class Kind { blank, heading, field, table, olapTable, column };

    Kind kind = Kind::blank;
    std::wstring text = L" ";
    RDFieldDefinition* field = nullptr;
    std::optional<DatabaseTable> table = {};
    /// Its field is made when the user chooses it.
    std::optional<DatabaseColumn> column = {};
    /// A cube's entry, which expands into its level fields (fields/VDBOlapTableItem.h).
    std::shared_ptr<VDBOlapTableItem> olapTable = {};
};

using FieldList = std::vector<FieldListItem>;

struct FieldListOptions
{
    bool includeMemoAndBlob = false;
    bool includeUnusedFormulas = true;
    bool includeSQLExpressions = true;
    bool includeBeforeReadingFormulas = false; ///< in spite of `recordTimeOnly`
    bool includeGroupNames = false;
    bool includeParameters = false;
    bool recordTimeOnly = false; ///< only fields that are evaluated while records are read
    bool excludeNonRecordTimeFormulas = false;
    bool excludeRunningTotals = false;
    bool excludePrintTimeFormulas = false; ///< and running totals
    bool plainNames = true;                ///< without their prefixes
};

/// Appends a heading, after a blank line if asked; `position` puts them before that item instead.
void insertHeading(FieldList& list, StringId text, bool afterBlankLine, std::optional<std::size_t> position = {});

/// The database fields in use, the formulas, the running totals and the SQL expressions, under one heading.
void addReportFieldItems(const RDFieldManager& manager, FieldList& list, const FieldListOptions& options);

/// The report fields in use that have a value for each record, and then the summaries.
void addReportFieldItemsWithSummaries(const RDFieldManager& manager, FieldList& list, bool includeMemoAndBlob);

/// An item for each table, followed by its columns when there are few tables or `expandAll` is set. The table named
/// `olapTableName` is a cube's, whose item expands as a cube's does.
Status addDatabaseFieldItems(const RDFieldManager& manager, FieldList& list, const FieldListOptions& options,
                             bool expandAll = false, std::wstring_view olapTableName = {});

/// The items that stand under a table when it is expanded.
void addColumnItems(const DatabaseTable& table, FieldList& list, const FieldListOptions& options);

/// The field that an item stands for: its own, or the report's field of its column, made when the report has none yet.
/// Null for a heading, a table or a blank line.
Status getFieldDefinition(RDFieldManager& manager, const FieldListItem& item, RDFieldDefinition*& field);

/// Report fields, group names, summaries, parameters and tables. Listing the parameters sorts the manager's own list,
/// if it is set to. After a failure the list is empty.
Status getFieldsUsedList(RDFieldManager& manager, FieldList& list, const FieldListOptions& options);

} // namespace zentyr

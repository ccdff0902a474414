/*
 * Gives each kind of report change its text for the log and its place in the log's order, and
 * answers two questions about a set of changes: whether anything really changed, and whether grids
 * are affected. The texts are found by the numeric value of the change, while the log order is a
 * separate list, so a new kind of change needs an entry in both.
 */
#include "records/state/ReportChange.h"

namespace zentyr {

namespace {

// The order must be that of the enumerators. A missing entry at the end would still compile and
// give an empty text.
constexpr std::array<std::wstring_view, reportChangeCount> logTexts = {
    L"Database fields changed",
    L"Constant DB fields changed",
    L"Summary fields changed",
    L"Running total fields changed",
    L"Record Selection",
    L"Group Selection",
    L"View Time Record Selection",
    L"Grouping",
    L"Grouping requires refilter",
    L"Grouping requires refresh",
    L"CrossTabGrouping",
    L"Constant Formula fields changed",
    L"Recurring Formula fields changed",
    L"Recurring Formula fields size changed",
    L"Print Time Formula fields changed",
    L"Print Time Formula order",
    L"Linking",
    L"Sorting",
    L"GroupSorting",
    L"TopN",
    L"Dict View Row Restriction Formula",
    L"Group Name Formula",
    L"First Pass Analysis Object",
};

} // namespace

// The change must be a real enumerator, since its value is used directly as the index.
std::wstring_view logTextOf(ReportChange change)
{
    return logTexts[static_cast<std::size_t>(change)];
}

// This order is not that of the texts: the view time selection comes after the dictionary's
// restriction here.
const std::array<ReportChange, reportChangeCount> reportChangeLogOrder = {
    ReportChange::databaseFields,
    ReportChange::constantDatabaseFields,
    ReportChange::summaryFields,
    ReportChange::runningTotalFields,
    ReportChange::recordSelection,
    ReportChange::groupSelection,
    ReportChange::grouping,
    ReportChange::groupingRequiresRefilter,
    ReportChange::groupingRequiresRefresh,
    ReportChange::crossTabGrouping,
    ReportChange::constantFormulaFields,
    ReportChange::recurringFormulaFields,
    ReportChange::recurringFormulaFieldsSize,
    ReportChange::printTimeFormulaFields,
    ReportChange::printTimeFormulaOrder,
    ReportChange::linking,
    ReportChange::sorting,
    ReportChange::groupSorting,
    ReportChange::topN,
    ReportChange::dictionaryViewRestriction,
    ReportChange::viewTimeRecordSelection,
    ReportChange::groupNameFormula,
    ReportChange::firstPassAnalysisObject,
};

bool DSReportChangeSet::anythingChanged() const
{
    // Filtering or refreshing the groups again is work on records that are kept, not a change of them.
    ReportChanges others = m_changes;
    // Only the copy is cleared, so the set keeps both marks. With these two alone the answer is
    // false; with sorting as well it is true.
    others.clear(ReportChange::groupingRequiresRefilter);
    others.clear(ReportChange::groupingRequiresRefresh);
    return others.any();
}

bool DSReportChangeSet::gridsAffected() const
{
    // One of these is enough. Changes of selection or of plain record sorting are not among them.
    return m_changes.hasAny(ReportChange::summaryFields, ReportChange::grouping, ReportChange::crossTabGrouping,
                            ReportChange::groupSorting, ReportChange::topN, ReportChange::groupNameFormula,
                            ReportChange::firstPassAnalysisObject);
}

} // namespace zentyr

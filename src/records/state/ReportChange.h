// The kinds of difference that the report state finds between a report and what it derived from it last time, and the
// set of them that a data node hands to its data sources. From the set each data source decides whether its saved
// records can be kept, filtered again, sorted again, or must be read again.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

namespace zentyr {

/// In the order of the analysis's log.
enum class ReportChange : std::uint8_t {
    databaseFields,
    constantDatabaseFields,
    summaryFields,
    runningTotalFields,
    recordSelection,
    groupSelection,
    viewTimeRecordSelection,
    grouping,
    groupingRequiresRefilter,
    groupingRequiresRefresh,
    crossTabGrouping,
    constantFormulaFields,
    recurringFormulaFields,
    recurringFormulaFieldsSize,
    printTimeFormulaFields,
    printTimeFormulaOrder,
    linking,
    sorting,
    groupSorting,
    topN,
    dictionaryViewRestriction, ///< never raised: its check always clears it
    groupNameFormula,
    firstPassAnalysisObject,
};

inline constexpr std::size_t reportChangeCount = 23;

/// The text under which the analysis logs a raised change.
std::wstring_view logTextOf(ReportChange change);

/// The order of the log: as declared, but the view-time selection after the dictionary view's restriction.
extern const std::array<ReportChange, reportChangeCount> reportChangeLogOrder;

class ReportChanges
{
public:
    bool has(ReportChange change) const { return m_bits.test(index(change)); }
    void raise(ReportChange change) { m_bits.set(index(change)); }
    void clear(ReportChange change) { m_bits.reset(index(change)); }
    void set(ReportChange change, bool raised) { m_bits.set(index(change), raised); }
    void clearAll() { m_bits.reset(); }
    bool any() const { return m_bits.any(); }
    template <typename... Changes>
    bool hasAny(Changes... changes) const
    {
        return (has(changes) || ...);
    }
    bool operator==(const ReportChanges&) const = default;

private:
    static std::size_t index(ReportChange change) { return static_cast<std::size_t>(change); }

    std::bitset<reportChangeCount> m_bits;
};

/// What the data node tells its data sources after an analysis.
class DSReportChangeSet
{
public:
    DSReportChangeSet() = default;
    explicit DSReportChangeSet(const ReportChanges& changes) : m_changes(changes) {}

    const ReportChanges& changes() const { return m_changes; }
    bool has(ReportChange change) const { return m_changes.has(change); }
    void raise(ReportChange change) { m_changes.raise(change); }
    void reset() { m_changes.clearAll(); }

    /// Any change at all; a need to filter or refresh the groups again alone is none.
    bool anythingChanged() const;
    /// Whether the grids must be built again: summaries, grouping, cross-tab grouping, group sorting, Top N, group
    /// name formulas or first-pass analysis objects changed.
    bool gridsAffected() const;

private:
    ReportChanges m_changes;
};

} // namespace zentyr

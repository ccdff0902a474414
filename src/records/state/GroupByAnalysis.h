// Whether, and at which group level, the database server may group a report's records, and which report features
// force records of a deeper level: in the end the details.
//
// Level 0 is the report, levels 1 to n the groups from the outermost in, level n + 1 the details. Grouping at level L
// means that the server groups by groups 1 to L and sends one row a group, with the summaries it computed; L = n + 1
// means that the details are read. The analysis only ever raises L. It runs twice: once for reading (what the data
// sources read) and once for formatting (which levels formatting needs). Each gives a list of level pairs, one a data
// source level: (0, L) with rising L, the last always (0, n + 1).
//
// A grouping goes to the server only where the result is the same as grouping here: the rules below refuse every
// summary, field and formula that the server could give differently, and DataSourceManager::canServerGroup asks the
// database whether it can group at all. The data source manager owns one DSGroupByAnalysis.
#pragma once

#include "support/Status.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zentyr {

class FLFormulaVariable;
class RDFieldDefinition;
class RDReportDefinition;

/// (first level, last level) of one data-source level. The first is always 0.
struct LevelPair
{
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    bool operator==(const LevelPair&) const = default;
};
using LevelPairs = std::vector<LevelPair>;

/// What the analysis asks of the data source manager that runs it.
class GroupByHost
{
public:
    virtual Status compileReportFormulas() = 0;
    virtual Status checkSqlExpressionFields() = 0;
    /// Those of the subreports' managers too, for a main report.
    virtual bool areDataSourcesChecked() const = 0;
    virtual bool isDatabaseDeferred() const = 0;
    /// Whether the database's first table is ready to be read.
    virtual Status isFirstTableReady(bool& ready) = 0;
    /// Deletes every data source whose level + 1 is not below `level`; 0 deletes all.
    virtual void discardDataSourcesFromLevel(std::uint16_t level) = 0;
    /// With one data node and one pair in both lists, the node takes the new pair.
    virtual void setLevelsOfOnlyDataNode(LevelPair pair) = 0;

protected:
    ~GroupByHost() = default;
};

/// Where a rule sends the reason for forcing a level. It records nothing unless someone listens.
using GroupByReasonHook = void (*)(std::wstring_view reason, std::uint16_t level);

class DSGroupByAnalysis
{
public:
    explicit DSGroupByAnalysis(RDReportDefinition& report) : m_report(report) {}

    /// Runs the analysis when it is needed (or when a main report that groups on the server has a selection that
    /// depends on parameters), and updates the reading and formatting levels.
    Status analyze(GroupByHost& host);
    /// The analysis alone, into `levels`.
    void decide(LevelPairs& levels, bool forFormatting, bool databaseDeferred) const;

    const LevelPairs& readingLevels() const { return m_readingLevels; }
    const LevelPairs& formattingLevels() const { return m_formattingLevels; }
    /// Discards the data sources that a change of the reading levels invalidates, and takes the new list.
    void applyReadingLevels(const LevelPairs& levels, GroupByHost& host);

    /// The analysis must run again.
    void requestAnalysis() { m_analysisNeeded = true; }
    bool isAnalysisNeeded() const { return m_analysisNeeded; }
    /// The database turned out unable to group: reading then takes the details.
    void setOverride(bool override) { m_override = override; }
    bool isOverridden() const { return m_override; }

    /// The previous pair's last level + 1, when the pair is found in the reading levels after the first; else 0.
    std::uint16_t getLevelAfterPrevious(LevelPair pair) const;
    /// The innermost group that is not hidden; 0 when every group is hidden or there is none.
    std::uint16_t getFirstVisibleLevel() const;

    static void setReasonHook(GroupByReasonHook hook);

private:
    class Walk;

    RDReportDefinition& m_report;
    LevelPairs m_readingLevels;
    LevelPairs m_formattingLevels;
    bool m_analysisNeeded = true;
    bool m_override = false;
};

} // namespace zentyr

// Whether, and at which group level, the database server may group a report's records, and which report features
// force records of a deeper level: in the end the details. The data source manager runs it (its analyzeGroupBy and
// the members beside it are defined with this file); the rules themselves are the functions below.
//
// Level 0 is the report, levels 1 to n the groups from the outermost in, level n + 1 the details. Grouping at level L
// means that the server groups by groups 1 to L and sends one row a group, with the summaries it computed; L = n + 1
// means that the details are read. The analysis only ever raises L. It runs twice: once for reading (what the data
// sources read) and once for formatting (which levels formatting needs). Each gives a list of level pairs, one a data
// source level: (0, L) with rising L, the last always (0, n + 1).
//
// A grouping goes to the server only where the result is the same as grouping here: the rules refuse every summary,
// field and formula that the server could give differently, and DataSourceManager::canServerGroup asks the database
// whether it can group at all.
#pragma once

#include "records/manager/DataSourceManager.h"

#include <string_view>

namespace zentyr {

struct GroupByOptions
{
    bool forFormatting = false;
    /// The database turned out unable to group: reading takes the details.
    bool overridden = false;
    bool databaseDeferred = false;
};

/// Where a rule sends the reason for raising the level. Nothing listens unless a test or a trace installs a hook.
using GroupByReasonHook = void (*)(std::wstring_view reason, std::uint16_t level);
void setGroupByReasonHook(GroupByReasonHook hook);

/// The analysis of one report, into `levels`.
void decideGroupByOnServer(const RDReportDefinition& report, const GroupByOptions& options, LevelPairs& levels);

/// The group level below which formatting needs no record but the first and the last of each group: the first level
/// that the formatting analysis gives, or 0 when formatting needs every record (the details show, or something
/// printed depends on each record).
std::uint16_t getFormattingGroupLevel(const RDReportDefinition& report, bool databaseDeferred);

/// The innermost group that is not hidden; 0 when every group is hidden or there is none.
std::uint16_t getFirstVisibleGroupLevel(const RDReportDefinition& report);

/// Which data sources a change from `current` to `next` reading levels invalidates: nothing (false), or all those
/// whose level + 1 is not below `fromLevel`.
bool findInvalidatedLevel(const LevelPairs& current, const LevelPairs& next, std::uint16_t& fromLevel);

} // namespace zentyr

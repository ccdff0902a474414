#include "designer/commands/groups/RDGroupSortCommand.h"

#include "designer/commands/groups/GroupCommands.h"
#include "designer/commands/report/ReportOptionCommands.h"
#include "designer/commands/sections/SectionCommandMessages.h"
#include "document/RDReportDocument.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"

#include <algorithm>
#include <memory>

namespace zentyr {
namespace {

/// Whether one of the report's group sort fields is a summary of the group.
bool sortsItsGroups(const RDReportDefinition& report, const RDGroupAreaPair& pair)
{
    return std::ranges::any_of(report.groupSortFields(), [&](const auto& sort) {
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(sort->getField());
        return summary && summary->getKey().areaPair == &pair;
    });
}

} // namespace

RDGroupSortCommand::RDGroupSortCommand(RDReportDocument& document, std::span<const GroupSortRecord> records)
    : CSCommandGroup(&document, SectionCommandText::changeGroupOptions)
{
    const RDReportDefinition& report = *document.getReportDefinition();
    std::vector<std::unique_ptr<RDSortField>> sorts;
    auto record = records.begin();
    for (const RDGroupAreaPair* pair : report.getGroupAreaPairs()) {
        if (!sortsItsGroups(report, *pair))
            continue;
        if (record == records.end() || !record->options) {
            m_status = Status::notSupported;
            return;
        }
        add(std::make_unique<RDChangeGroupOptionsCommand>(document, *pair, *record->options, GroupValues::of(*pair)));
        for (const GroupSortRecord::Entry& entry : record->entries) {
            if (entry.direction != SortDirection::original)
                sorts.push_back(std::make_unique<RDSortField>(entry.field, entry.direction));
        }
        ++record;
    }
    std::vector<const RDSortField*> list;
    for (const auto& sort : sorts)
        list.push_back(sort.get());
    add(std::make_unique<RDSortRecordsCommand>(document, list, SortListKind::groups));
}

Status RDGroupSortCommand::prepare()
{
    RETURN_IF_ERROR(m_status);
    return CSCommandGroup::prepare();
}

} // namespace zentyr

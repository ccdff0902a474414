/*
 * Builds its child commands in the constructor: one options change for each group that has
 * summaries, then one command with the sort fields collected from all of them. A constructor
 * cannot return a status, so a mismatch is kept in m_status, and prepare() returns it before the
 * base class gets to the children.
 */
#include "designer/commands/groups/RDGroupSortCommand.h"

#include "designer/commands/groups/GroupCommands.h"
#include "designer/commands/report/ReportOptionCommands.h"
#include "designer/commands/sections/SectionCommandMessages.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"

#include <memory>

namespace zentyr {
namespace {

/// Whether the group has summaries that may sort its groups: those that the expert lists, whether they sort it already
/// or are to sort it first now.
bool canSortItsGroups(const RDReportDefinition& report, const RDGroupAreaPair& pair)
{
    const RDFieldManager* fields = report.getFieldManager();
    return fields && !fields->getSummariesOf(pair).empty();
}

} // namespace

RDGroupSortCommand::RDGroupSortCommand(RDReportDocument& document, std::span<const GroupSortRecord> records)
    : CSCommandGroup(&document, SectionCommandText::changeGroupOptions)
{
    const RDReportDefinition& report = *document.getReportDefinition();
    std::vector<std::unique_ptr<RDSortField>> sorts;
    auto record = records.begin();
    for (const RDGroupAreaPair* pair : report.getGroupAreaPairs()) {
        // A group without summaries is passed over without using up a record. With groups A, B and
        // C, of which only B lacks summaries, the first record goes to A and the second to C.
        if (!canSortItsGroups(report, *pair))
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
    // The sorts vector owns the fields and the list only points at them, in group order and then
    // entry order.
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

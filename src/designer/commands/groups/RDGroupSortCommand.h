// The Group Sort Expert's one command: the groups that sort their groups by summaries take their new options, and the
// report's group sorting becomes the expert's list, in one step that undoes as one.
//
//     const GroupSortRecord records[] = {{.options = &options, .entries = {{&sumOfAmount,
//     SortDirection::descending}}}}; RETURN_IF_ERROR(document.doCommand(std::make_unique<RDGroupSortCommand>(document,
//     records)));
#pragma once

#include "model/groups/SortDirection.h"
#include "support/commands/CSCommandGroup.h"

#include <span>
#include <vector>

namespace zentyr {

class RDFieldDefinition;
class RDGroupOptions;
class RDReportDocument;

/// What the expert leaves for one group that has summaries: the group's new options, and the sorting by its
/// summaries. An entry of direction `original` sorts nothing.
struct GroupSortRecord
{
    struct Entry
    {
        RDFieldDefinition* field = nullptr;
        SortDirection direction = SortDirection::ascending;
    };

    const RDGroupOptions* options = nullptr;
    std::vector<Entry> entries;
};

/// "Change Group Options".
class RDGroupSortCommand final : public CSCommandGroup
{
    DECLARE_CLASS(RDGroupSortCommand, CSCommandGroup)

public:
    /// One record for each group that has summaries, in the order of the groups: those that sort their groups now and
    /// those that are to start.
    RDGroupSortCommand(RDReportDocument& document, std::span<const GroupSortRecord> records);

    /// Fails when the records do not match the groups that have summaries.
    Status prepare() override;

private:
    Status m_status = Status::ok;
};

} // namespace zentyr

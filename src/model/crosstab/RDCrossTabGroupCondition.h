// What a cross-tab's row or column group groups on: the group options of a report group (field, grouping interval,
// sort direction, named groups, group name field) with the two flags that hide the group's subtotal and its label.
//
// The group owns its condition. Once the group belongs to a cross-tab in a report, the options are attached there, so
// that they keep their group name field, whose owner index names the grid and the group:
//
//     condition.attach(row);   // owner kind "row group", index (grid id << 8) | group number
#pragma once

#include "model/grid/RDGridGroupCondition.h"
#include "model/groups/RDGroupOptions.h"

namespace zentyr {

class RDGridGroup;
class RDFieldManager;

class RDCrossTabGroupCondition final : public RDGridGroupCondition
{
    DECLARE_PERSISTENT_CLASS(RDCrossTabGroupCondition, RDGridGroupCondition)

public:
    RDCrossTabGroupCondition() = default;

    const RDGroupOptions& getGroupOptions() const { return m_options; }
    RDGroupOptions& groupOptions() { return m_options; }
    /// Takes a copy, and attaches it again to the group that the condition belongs to.
    void setGroupOptions(const RDGroupOptions& options);

    RDFieldDefinition* getConditionField() const override { return m_options.getConditionField(); }
    void setConditionField(RDFieldDefinition* field) override { m_options.setConditionField(field); }
    RDGroupNameFieldDefinition* getGroupNameField() const { return m_options.getGroupNameField(); }

    bool getSuppressSubtotal() const override { return m_options.suppressesSubtotalInGrid(); }
    bool getSuppressLabel() const override { return m_options.suppressesLabelInGrid(); }
    const RDGroupOptions* reportGroupOptions() const override { return &m_options; }
    bool isSpecifiedOrder() const override { return m_options.getSortDirection() == SortDirection::specified; }

    /// Attaches the options to the group's cross-tab, as a row or a column group; a group of no report detaches them.
    void attach(const RDGridGroup& group);
    void onGroupChanged(RDGridGroup& group) override { attach(group); }
    /// Makes the label show the group name field, unless it already shows a group name.
    void takeLabel(RDReportObject& label) override;

    // Stored forms

    /// Records 223, the options' records, 224.
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream) override;
    /// A word 1 and the options' copy, or a word 0 without a condition field.
    Status store(CSArchive& archive) const override;
    /// Reads the options with the fields of the group's report.
    Status load(CSArchive& archive) override;
    /// Older files keep the options in the group itself.
    Status serialize(CSArchive& archive) override;

private:
    const RDGridGroup* m_group = nullptr;
    RDGroupOptions m_options;
};

} // namespace zentyr

// A row group of a cross-tab: the grid's row with a cross-tab condition (group options and the two suppress
// flags) and, while the cross-tab shows labels for stacked summaries, one summary label a summarized field.
//
// The cross-tab definition owns it. Entry 0 of the definition's rows is the grand total, whose condition has no
// field; user group i is entry i + 1.
#pragma once

#include "model/crosstab/CrossTabGroupForms.h"
#include "model/grid/RDGridRow.h"

namespace zentyr {

class RDCrossTabRow final : public RDGridRow
{
    DECLARE_PERSISTENT_CLASS(RDCrossTabRow, RDGridRow)

public:
    /// For a reader.
    RDCrossTabRow();
    RDCrossTabRow(RDGridObjectDefinition* definition, std::uint8_t position);

    RDCrossTabGroupCondition& crossTabCondition() const { return m_parts.condition(); }
    const RDGroupOptions& getGroupOptions() const { return crossTabCondition().getGroupOptions(); }
    void setGroupOptions(const RDGroupOptions& options) { crossTabCondition().setGroupOptions(options); }
    SummaryLabels& labels() { return m_parts.labels(); }
    const SummaryLabels& labels() const { return m_parts.labels(); }

    void setPosition(std::uint8_t position) override;
    bool ownsObject(const RDReportObject& object) const override;
    bool getObjectRef(const RDReportObject& object, std::uint16_t& selector) const override;
    RDReportObject* getObjectByRef(std::uint16_t selector) const override;
    Status setSection(RDSection* section) override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream) override;
    Status store(CSArchive& archive) const override;
    Status load(CSArchive& archive) override;
    /// The form of older report files, in which the options stand where the condition does.
    Status serialize(CSArchive& archive) override;

private:
    CrossTabGroupParts m_parts{*this, LabelAxis::rows};
};

} // namespace zentyr

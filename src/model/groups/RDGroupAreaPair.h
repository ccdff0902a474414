// One group of a report: its header, its footer and its options. The report definition owns it.
//
//     auto group = std::make_unique<RDGroupAreaPair>(report.getGroupCount(), report);
//     group->setGroupOptions(RDGroupOptions(&regionField));
//     report.insertGroupAreaPair(std::move(group));
#pragma once

#include "model/areas/RDAreaPair.h"
#include "model/groups/RDGroupOptions.h"

namespace zentyr {

class RDGroupAreaPair final : public RDAreaPair
{
    DECLARE_PERSISTENT_CLASS(RDGroupAreaPair, RDAreaPair)

public:
    RDGroupAreaPair() : RDAreaPair(AreaPairKind::group) {}
    RDGroupAreaPair(std::uint16_t groupNumber, RDReportDefinition& report)
        : RDAreaPair({AreaPairKind::group, groupNumber}, report)
    {}
    ~RDGroupAreaPair() override;

    int getGroupLevel() const override { return getGroupNumber() + 1; }
    /// The areas, their sections and the generated fields follow.
    void setGroupNumber(std::uint16_t number);

    // Options

    RDGroupOptions& getGroupOptions() { return m_groupOptions; }
    const RDGroupOptions& getGroupOptions() const { return m_groupOptions; }
    /// Takes a copy, attaches it and sends Notice::groupOptionsChanged.
    void setGroupOptions(const RDGroupOptions& options);
    /// By field, condition and direction, or by fewer of them.
    bool matchesGroupOptions(const RDGroupOptions& options, bool ignoreSortDirection, bool fieldOnly) const;

    bool getRepeatGroupHeader() const { return m_repeatsHeader; }
    void setRepeatGroupHeader(bool repeat) { m_repeatsHeader = repeat; }
    bool getKeepGroupTogether() const { return m_keepsTogether; }
    void setKeepGroupTogether(bool keep) { m_keepsTogether = keep; }
    /// For each step down a hierarchy.
    Twips getGroupIndent() const { return m_indent; }
    void setGroupIndent(Twips indent) { m_indent = indent; }

    bool allowsDrillDown() const override;
    bool isMultiColumn() const override;
    bool isHierarchical() const override { return m_groupOptions.isHierarchical(); }

    // Fields

    void collectFieldReferences(FieldCollector& collector, bool includeSections = true) const override;
    /// Appends the group's summaries, or with `fromAreas` the fields that its header and footer show.
    void collectGroupFieldDefinitions(std::vector<RDFieldDefinition*>& fields, bool fromAreas) const;
    /// Visits the order formula if whether it takes part in grouping is as wanted, and gives the visitor's answer.
    /// Otherwise gives whether it takes part.
    bool visitOrderFormula(const std::function<bool(RDFormulaFieldDefinition&)>& visit, bool wanted) const;

    // Names

    std::wstring getShortName() const override;
    std::wstring getLongName() const override;
    std::wstring getDisplayName() const override;
    std::wstring getLongNameWithGrouping() const override;
    /// "Group #1".
    std::wstring getGroupTitle() const;
    /// "Group #1: Orders.Region - A".
    std::wstring getGroupCaption() const;
    /// The name, then the field and the letter of the order. Empty if either of those is.
    std::wstring appendGroupingDescription(std::wstring_view name, GroupingForm form) const;

    // Snapshots for undo. The sections and the group options have snapshots of their own.

    Status writeToArchive(CSArchive& archive) const;
    /// Reads what follows the class.
    Status readFromArchive(CSArchive& archive);
    Status writeCopy(CSFileBase& file) const;
    /// The areas come back without sections.
    static Status readCopy(CSFileBase& file, RDReportDefinition& report, std::unique_ptr<RDGroupAreaPair>& pair);

private:
    Status writeKindItems(CSRecordStream& stream) const override;
    Status readKindItems(CSRecordStream& stream) override;
    Status writeKindRecords(CSRecordStream& stream) const override;
    Status readKindRecords(CSRecordStream& stream) override;
    Status loadLegacyKindPart(CSArchive& archive) override;

    RDGroupOptions m_groupOptions;
    bool m_repeatsHeader = false;
    bool m_keepsTogether = false;
    Twips m_indent = 0;
};

} // namespace zentyr

// The name of the current group of a report, or of the current row or column of a cross-tab.
//
// Made by RDFieldManager::getGroupNameField, one for each group; removes itself once nothing uses or holds it. It knows
// its group only by position, so whoever reorders groups gives it its new index.
#pragma once

#include "fields/RDFieldDefinition.h"

namespace zentyr {

class GroupAxis;
class RDAreaPair;
class RDFormulaFieldDefinition;

/// The group index of a cross-tab's row or column group.
constexpr std::uint16_t crossTabGroupIndex(std::uint8_t gridId, std::uint8_t position)
{
    return static_cast<std::uint16_t>(gridId << 8 | position);
}

class RDGroupNameFieldDefinition final : public RDFieldDefinition
{
    DECLARE_PERSISTENT_CLASS(RDGroupNameFieldDefinition, RDFieldDefinition)

public:
    static constexpr FieldKind fieldKind = FieldKind::groupName;

    explicit RDGroupNameFieldDefinition(RDFieldManager* owner = nullptr, GroupNameKind kind = GroupNameKind::none,
                                        std::uint16_t groupIndex = 0);

    GroupNameKind getGroupKind() const { return m_groupKind; }
    bool isReportGroupName() const { return m_groupKind == GroupNameKind::reportGroup; }
    bool isColumnGroupName() const { return m_groupKind == GroupNameKind::columnGroup; }
    bool isRowGroupName() const { return m_groupKind == GroupNameKind::rowGroup; }
    /// Whether the report's group at its index has this very field for its names. The field of a deleted group, held
    /// while the deletion can be undone, keeps an index that another group's field has too.
    bool isNamingItsGroup() const;
    void setGroupKind(GroupNameKind kind);

    /// 0 for the report's outermost group; in a cross-tab, a crossTabGroupIndex.
    std::uint16_t getGroupIndex() const { return m_groupIndex; }
    void setGroupIndex(std::uint16_t groupIndex);
    std::uint8_t getGridId() const { return HIBYTE(m_groupIndex); }
    std::uint8_t getPositionInGrid() const { return LOBYTE(m_groupIndex); }

    /// The formula that gives the group's name, or null. The group has the use of it, and stores it.
    RDFormulaFieldDefinition* getGroupNameFormula() const;
    void setGroupNameFormula(RDFormulaFieldDefinition* formula);

    /// The field that the group is on; null when there is no such group.
    RDFieldDefinition* getGroupConditionField() const;
    /// The name of the cross-tab's row or column that is being formatted; empty when there is no such group.
    std::wstring getGroupValueText() const;

    ValueType getValueType() const override;
    EvaluationTime getEvaluationTime() const override { return EvaluationTime::whilePrintingRecords; }
    void collectReferencedFields(FieldCollector& collector) const override;
    bool isTemplateField() const override;
    bool isEqual(const CSObject& other) const override;

    /// "Group #1 Name".
    std::wstring getFullName() const override;
    void getNameAndValueType(std::wstring& name, ValueType& type) const override;

    // These are empty but for a group of the report.

    /// "GroupName ({Orders.Date}, "monthly")".
    std::wstring getFormulaForm() const override;
    /// The same with the field's full name.
    std::wstring getGroupNameFormulaText() const;
    /// "Group #1 Name: Orders.Date".
    std::wstring getGroupLabel() const;
    std::wstring getPlainDisplayName() const override { return getGroupLabel(); }

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, PendingFieldRefs& pending) override;
    Status writeExportRecord(CSRecordStream& stream) const override;
    Status store(CSArchive& archive) const override;
    Status serialize(CSArchive& archive) override;

protected:
    std::wstring buildFullName() const override { return getFullName(); }
    void onLastUse() override { removeIfUnwanted(); }
    void onLastHold() override { removeIfUnwanted(); }

private:
    RDAreaPair* findGroup() const;
    /// Null unless the axis has the group.
    /// The index of a cross-tab group along its axis, which findAxis has found.
    std::size_t getAxisIndex() const;
    const GroupAxis* findAxis() const;
    void removeIfUnwanted();

    GroupNameKind m_groupKind;
    std::uint16_t m_groupIndex;
    FieldWatch m_nameFormula;
    std::wstring m_storedText; ///< Only carried from the report file to the encapsulated pages.
};

} // namespace zentyr

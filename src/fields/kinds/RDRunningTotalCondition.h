// When a running total takes in a record, or when it starts again. Held by reference count, by its running total and by
// the commands that edit one.
//
// A condition whose field, group or formula is deleted becomes no condition.
#pragma once

#include "fields/FieldRef.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "support/objects/RefPtr.h"

namespace zentyr {

class RDAreaPair;

/// Report files store the codes.
enum class RunningTotalConditionKind : std::int32_t {
    none = 0,
    onChangeOfField = 1,
    onChangeOfGroup = 2,
    onFormula = 3
};

class RDRunningTotalCondition final : public CSObjectWithDependencies, public RefCounted
{
    DECLARE_CLASS(RDRunningTotalCondition, CSObjectWithDependencies)

public:
    using Kind = RunningTotalConditionKind;

    /// Keeps only what the kind needs.
    explicit RDRunningTotalCondition(Kind kind = Kind::none, RDFieldDefinition* field = nullptr,
                                     RDAreaPair* group = nullptr, RDFormulaFieldDefinition* formula = nullptr);
    RDRunningTotalCondition(const RDRunningTotalCondition&) = delete;
    RDRunningTotalCondition& operator=(const RDRunningTotalCondition&) = delete;
    ~RDRunningTotalCondition() override;

    Kind getKind() const { return m_kind; }
    RDFieldDefinition* getField() const { return m_field.get(); }
    RDAreaPair* getAreaPair() const { return m_areaPair; }
    /// 1 for the outermost group; 0 without a group.
    std::uint16_t getGroupNumber() const;
    RDFormulaFieldDefinition* getFormula() const { return m_formula.get(); }

    /// Lets go of what the new kind does not need. False when the kind is unchanged or unknown.
    bool setKind(Kind kind);
    /// False when it is the condition's field already.
    bool setField(RDFieldDefinition* field);
    void setAreaPair(RDAreaPair* group);
    void setFormula(RDFormulaFieldDefinition* formula);

    /// A held condition only holds its field and formula, so that they do not count as part of the report.
    void hold() { setCount(FieldCount::hold); }
    void use() { setCount(FieldCount::use); }

    /// Formulas are compared by their texts.
    bool isEqual(const CSObject& other) const override;
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    // Stored forms

    /// Items of the running total's record.
    Status writeItems(CSRecordStream& stream, RDFieldManager& manager) const;
    /// Into a new condition. Its field comes back to `total` as a pending reference, and its group with resolveGroup.
    Status readItems(CSRecordStream& stream, PendingFieldRefs& pending, RDFieldDefinition& total);
    /// Becomes no condition in a report that lacks the group.
    void resolveGroup(const RDReportDefinition* report);

    Status store(CSArchive& archive) const;
    static Status load(CSArchive& archive, RDFieldManager& manager, RefPtr<RDRunningTotalCondition>& condition);

private:
    void setCount(FieldCount count);

    Kind m_kind;
    FieldRef<> m_field{this};
    FieldRef<RDFormulaFieldDefinition> m_formula{this};
    RDAreaPair* m_areaPair = nullptr;
    std::uint16_t m_storedGroupNumber = 0; ///< until the group is found
};

} // namespace zentyr

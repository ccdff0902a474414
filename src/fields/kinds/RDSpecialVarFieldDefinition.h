// A fact about the report or its printing, such as the page number or the title. The field manager has one of each
// type, for as long as it lives.
#pragma once

#include "fields/RDFieldDefinition.h"
#include "fields/SpecialVarType.h"

#include <array>

namespace zentyr {

class RDSpecialVarFieldDefinition final : public RDFieldDefinition
{
    DECLARE_PERSISTENT_CLASS(RDSpecialVarFieldDefinition, RDFieldDefinition)

public:
    static constexpr FieldKind fieldKind = FieldKind::specialVar;

    explicit RDSpecialVarFieldDefinition(RDFieldManager* owner = nullptr,
                                         SpecialVarType type = SpecialVarType::printDate);

    SpecialVarType getType() const { return m_type; }

    EvaluationTime getEvaluationTime() const override;
    /// "Page Number", in the user's language.
    std::wstring getFullName() const override;
    /// "PageNumber".
    std::wstring getFormulaForm() const override;
    bool isEqual(const CSObject& other) const override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, PendingFieldRefs& pending) override;
    Status writeExportRecord(CSRecordStream& stream) const override;
    Status store(CSArchive& archive) const override;
    Status serialize(CSArchive& archive) override;

protected:
    std::wstring buildFullName() const override { return getFullName(); }
    void onFirstUse() override;
    void onLastUse() override { m_partUses = {}; }
    void onFirstHold() override;
    void onLastHold() override { m_partHolds = {}; }

private:
    /// "Page N of M" is made of the page number and the page count, and passes its counts on to them.
    template <typename Handle>
    std::array<Handle, 2> takeParts() const;

    SpecialVarType m_type;
    std::array<FieldUse, 2> m_partUses;
    std::array<FieldHold, 2> m_partHolds;
};

} // namespace zentyr

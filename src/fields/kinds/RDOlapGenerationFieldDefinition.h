// One level (generation) of a cube's dimension, as a field: every row and column of an OLAP grid shows one, and
// report groups on the levels of a slice use them. Its name is made, never typed: "Time, Level 2" for the third
// generation of Time (generations count from 1, the names' levels from 0).
//
// Made by RDFieldManager::getOlapGenerationField, one a dimension and generation; removes itself once nothing uses or
// holds it, and holds a use of its dimension field while it lives.
#pragma once

#include "fields/FieldUse.h"
#include "fields/kinds/OlapSelfRemovingField.h"

namespace zentyr {

class RDOlapDimensionFieldDefinition;

class RDOlapGenerationFieldDefinition final : public OlapSelfRemovingField
{
    DECLARE_PERSISTENT_CLASS(RDOlapGenerationFieldDefinition, OlapSelfRemovingField)

public:
    static constexpr FieldKind fieldKind = FieldKind::olapGeneration;
    static constexpr std::int16_t unsetGeneration = -1;

    explicit RDOlapGenerationFieldDefinition(RDFieldManager* owner = nullptr,
                                             RDOlapDimensionFieldDefinition* dimension = nullptr,
                                             std::int16_t generation = unsetGeneration);

    RDOlapDimensionFieldDefinition* getDimensionField() const;
    std::int16_t getGeneration() const { return m_generation; }
    /// "Budget.Time, Level 2".
    std::wstring getQualifiedName() const;

    /// Record 124: the common record, the generation and the dimension's index among the dimension fields.
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, PendingFieldRefs& pending) override;
    /// The kind, the generation and the dimension field's own reference.
    Status store(CSArchive& archive) const override;
    /// The form of older report files: the generation, then the dimension field as an archived object.
    Status serialize(CSArchive& archive) override;
    /// The field that a reference of `store` names, found or made in this report.
    static Status load(CSArchive& archive, RDFieldManager& manager, RDFieldDefinition*& field);

private:
    void setDimension(RDOlapDimensionFieldDefinition* dimension);
    /// The name that the dimension and the generation give.
    void rebuildName();

    FieldUse m_dimension;
    std::int16_t m_generation = unsetGeneration;
};

} // namespace zentyr

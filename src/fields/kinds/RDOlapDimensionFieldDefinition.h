// One dimension of one cube, as a field: what the levels of an OLAP grid's rows and columns and its slices belong to.
//
// Made by RDFieldManager::getOlapDimensionField, one a cube and dimension; removes itself once nothing uses or holds
// it. It holds a use of its cube in the report's list of cubes for as long as it lives.
#pragma once

#include "fields/kinds/OlapSelfRemovingField.h"
#include "model/olap/OlapTexts.h"

namespace zentyr {

class RDOlapCubeInfo;

class RDOlapDimensionFieldDefinition final : public OlapSelfRemovingField
{
    DECLARE_PERSISTENT_CLASS(RDOlapDimensionFieldDefinition, OlapSelfRemovingField)

public:
    static constexpr FieldKind fieldKind = FieldKind::olapDimension;

    explicit RDOlapDimensionFieldDefinition(RDFieldManager* owner = nullptr, RDOlapCubeInfo* cube = nullptr,
                                            std::wstring dimensionName = {}, OptionalText uniqueName = {});
    ~RDOlapDimensionFieldDefinition() override;

    RDOlapCubeInfo* getCubeInfo() const { return m_cube; }
    const std::wstring& getDimensionName() const { return m_dimensionName; }
    /// Missing in the files of older versions.
    const OptionalText& getDimensionUniqueName() const { return m_uniqueName; }
    /// The unique name when there is one, else the name: what the engine is asked by.
    const std::wstring& getDimensionKey() const { return m_uniqueName ? *m_uniqueName : m_dimensionName; }
    /// The engine's names of the dimension, for a field of an older file that had no unique name.
    void setDimensionNames(std::wstring name, std::wstring uniqueName);
    /// "Budget.Time" where the cube has a name, else "Time".
    std::wstring getQualifiedName() const;

    /// Record 123: the common record, the name, the cube's index in the report's list of cubes, the unique name.
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, PendingFieldRefs& pending) override;
    /// The kind, the name, the cube's snapshot and the unique name.
    Status store(CSArchive& archive) const override;
    /// The form of older report files: the name, then the cube as an archived object.
    Status serialize(CSArchive& archive) override;
    /// The field that a reference of `store` names, found or made in this report.
    static Status load(CSArchive& archive, RDFieldManager& manager, RDFieldDefinition*& field);

private:
    void setCube(RDOlapCubeInfo* cube);

    RDOlapCubeInfo* m_cube = nullptr;
    std::wstring m_dimensionName;
    OptionalText m_uniqueName;
};

} // namespace zentyr

// What a row or column group of an OLAP grid shows: one level of a cube's dimension (its generation field), with the
// member selection and the level range that the groups of its dimension share, and, while the grid's viewpoint is
// open, the engine's dimension. Only the level field is stored with the group; the grid stores the selections and
// ranges once each and gives them back to the groups by index.
#pragma once

#include "fields/FieldRef.h"
#include "framework/ComPtr.h"
#include "interfaces/olap/OlapEngine.h"
#include "model/grid/RDGridGroupCondition.h"
#include "model/olap/OlapHeld.h"
#include "model/olap/RDOlapDimensionSelection.h"
#include "model/olap/RDOlapLevelRange.h"

namespace zentyr {

class RDOlapDimensionFieldDefinition;
class RDOlapGenerationFieldDefinition;

class RDOlapGridGroupCondition final : public RDGridGroupCondition
{
    DECLARE_PERSISTENT_CLASS(RDOlapGridGroupCondition, RDGridGroupCondition)

public:
    RDOlapGridGroupCondition() = default;

    /// The level field.
    RDFieldDefinition* getConditionField() const override { return m_levelField.get(); }
    void setConditionField(RDFieldDefinition* field) override { m_levelField.set(field); }
    RDOlapGenerationFieldDefinition* getLevelField() const;
    void setLevelField(RDOlapGenerationFieldDefinition* field);
    /// The dimension of the level field, or null.
    RDOlapDimensionFieldDefinition* getDimensionField() const;

    RDOlapDimensionSelection* getSelection() const { return m_selection.get(); }
    void setSelection(RDOlapDimensionSelection* selection) { m_selection.reset(selection); }
    RDOlapLevelRange* getLevelRange() const { return m_levelRange.get(); }
    void setLevelRange(RDOlapLevelRange* range) { m_levelRange.reset(range); }
    /// Leaves `dimension` as it is while the group is bound to none.
    void getEngineDimension(ComPtr<IOlapDimension>& dimension) const;
    IOlapDimension* engineDimension() const { return m_engineDimension.get(); }
    void setEngineDimension(IOlapDimension* dimension) { m_engineDimension = dimension; }

    /// The level field that goes leaves the condition without one.
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    /// Record 221 with the level field's reference, and the empty record 222.
    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream) override;
    /// The form of older report files, loaded only: the selection and the level field as archived objects.
    Status serialize(CSArchive& archive) override;

private:
    OlapHeld<RDOlapDimensionSelection> m_selection;
    FieldRef<> m_levelField{this};
    ComPtr<IOlapDimension> m_engineDimension;
    OlapHeld<RDOlapLevelRange> m_levelRange;
};

} // namespace zentyr

// One slice dimension of an OLAP grid: a dimension that lies on neither its rows nor its columns, fixed to one member,
// or restricted to a selection of members through report fields that stand for its levels. The member may come from a
// report parameter. The grid's definition owns its conditions, in the order of the engine's slice axis.
//
//     condition.setDimensionField(&fields.getOlapDimensionField(cube, L"Customer", L"[Customer]"));
//     condition.setMemberName(L"[Customer]@North");     // the cells show North's figures
//
// While the grid's viewpoint is open the condition is bound to the engine's dimension (never stored).
#pragma once

#include "fields/FieldRef.h"
#include "fields/kinds/RDOlapDimensionFieldDefinition.h"
#include "framework/ComPtr.h"
#include "interfaces/olap/OlapEngine.h"
#include "model/olap/OlapHeld.h"
#include "model/olap/OlapTexts.h"
#include "model/olap/RDOlapDimensionSelection.h"
#include "support/objects/CSObjectWithDependencies.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class RDFieldDefinition;
class RDFieldManager;
class RDOlapCubeInfo;

class RDOlapGridQualifyDimCondition final : public CSObjectWithDependencies
{
    DECLARE_PERSISTENT_CLASS(RDOlapGridQualifyDimCondition, CSObjectWithDependencies)

public:
    RDOlapGridQualifyDimCondition() = default;
    RDOlapGridQualifyDimCondition(const RDOlapGridQualifyDimCondition&) = delete;
    RDOlapGridQualifyDimCondition& operator=(const RDOlapGridQualifyDimCondition&) = delete;
    ~RDOlapGridQualifyDimCondition() override;

    /// A condition of the engine's dimension, on the member that the dimension slices by now.
    static Status createForEngineDimension(IOlapDimension& dimension, RDFieldManager& fields, RDOlapCubeInfo* cube,
                                           std::unique_ptr<RDOlapGridQualifyDimCondition>& condition);
    Status clone(std::unique_ptr<RDOlapGridQualifyDimCondition>& copy) const;

    RDOlapDimensionFieldDefinition* getDimensionField() const { return m_dimensionField.get(); }
    void setDimensionField(RDOlapDimensionFieldDefinition* field) { m_dimensionField.set(field); }
    /// The dimension's name, and what the engine is asked by: its unique name where it has one, else its name.
    std::wstring getDimensionName() const;
    std::wstring getDimensionKey() const;

    // The member that the slice shows, or the levels and selection through which it shows several.

    const OptionalText& getMemberName() const { return m_memberName; }
    std::uint32_t getMemberValue() const { return m_memberValue; }
    /// Drops the levels and the selection.
    void setMemberName(std::wstring name, std::uint32_t value = 0);
    /// Keeps the selection; without a name the member name is missing.
    void setMember(OptionalText name, std::uint32_t value = 0);
    bool usesLevels() const { return m_usesLevels != 0; }
    /// The report fields that stand for levels of this dimension; the condition hears of their deletion.
    std::vector<RDFieldDefinition*> getLevelFields() const;
    /// Drops the member's name, and the parameter when there are levels.
    void setLevelFields(std::span<RDFieldDefinition* const> fields);
    RDOlapDimensionSelection* getSelection() const { return m_selection.get(); }
    void setSelection(RDOlapDimensionSelection* selection) { m_selection.reset(selection); }

    // A parameter of the report that gives the member.

    const std::wstring& getParameterName() const { return m_parameterName; }
    /// A new name forgets the member that the old parameter gave.
    void setParameterName(std::wstring name);
    /// The report's parameter was renamed: a condition that named it names it anew and keeps the member it gave.
    void renameParameter(std::wstring_view oldName, std::wstring_view newName);
    const std::wstring& getParameterValue() const { return m_parameterValue; }
    void setParameterValue(std::wstring value) { m_parameterValue = std::move(value); }
    RDFieldDefinition* getParameterField() const { return m_parameterField.get(); }
    void setParameterField(RDFieldDefinition* field) { m_parameterField.set(field); }

    /// Leaves `dimension` as it is while the condition is bound to none.
    void getEngineDimension(ComPtr<IOlapDimension>& dimension) const;
    IOlapDimension* engineDimension() const { return m_engineDimension.get(); }
    void setEngineDimension(IOlapDimension* dimension) { m_engineDimension = dimension; }

    /// A level field that goes is taken out of the list.
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    // Stored forms

    /// Record 228, then the selection's records when there is one.
    Status writeRecords(CSRecordStream& stream) const override;
    /// Fields are named by the report's field manager.
    Status readRecords(CSRecordStream& stream, RDFieldManager& fields);
    static Status createFromRecords(CSRecordStream& stream, RDFieldManager& fields,
                                    std::unique_ptr<RDOlapGridQualifyDimCondition>& condition);
    Status storeToArchive(CSArchive& archive) const;
    Status loadFromArchive(CSArchive& archive, RDFieldManager& fields);
    /// The form of older report files, loaded only.
    Status serialize(CSArchive& archive) override;

private:
    void clearLevelFields();
    void addLevelField(RDFieldDefinition* field);
    RDFieldManager* fieldManager() const;

    FieldRef<RDOlapDimensionFieldDefinition> m_dimensionField;
    std::vector<std::unique_ptr<FieldRef<>>> m_levelFields;
    std::uint32_t m_memberValue = 0;
    OptionalText m_memberName;
    OlapHeld<RDOlapDimensionSelection> m_selection;
    std::uint32_t m_usesLevels = 0;
    ComPtr<IOlapDimension> m_engineDimension;
    std::wstring m_parameterName;
    std::wstring m_parameterValue;
    FieldRef<> m_parameterField;
};

} // namespace zentyr

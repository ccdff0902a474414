// The formula engine's host for a report: it answers from the report's definition, its field manager, and the formula
// context of the data source that is reading records. Each report document owns one, which outlives the definition.
#pragma once

#include "formula/FLFormulaInterface.h"
#include "model/FormulaContext.h"
#include "support/objects/RefPtr.h"

namespace zentyr {

class RDFieldManager;
class RDReportDefinition;

class RDReportFormulaInterface final : public FLFormulaInterface
{
    DECLARE_PERSISTENT_CLASS(RDReportFormulaInterface, FLFormulaInterface)

public:
    explicit RDReportFormulaInterface(RDReportDefinition* definition = nullptr);
    ~RDReportFormulaInterface() override;

    /// A data source installs its context while it works on records, and null afterwards.
    void setFormulaContext(FormulaContext* context) { m_context.reset(context); }
    FormulaContext* getFormulaContext() const { return m_context.get(); }
    void setUserFunctionJob(std::uint32_t job) { m_userFunctionJob = job; }

    Status writeRecords(CSRecordStream& stream) const override;
    /// Stands for `initialise`. The document should give this interface as its own by then.
    Status readRecords(CSRecordStream& stream);
    Status serialize(CSArchive& archive) override;

    FLFormulaVariableManager* getMainReportVariables() override;
    FLUserFunctionLibraries* getMainReportUserFunctionLibraries() override;
    FLFormulaVariableValues* getVariableManager() override;
    std::uint32_t getUserFunctionJob() override { return m_userFunctionJob; }
    bool isCaseSensitiveComparison() override;

    void forEachField(const std::function<void(RDFieldDefinition&)>& visit) override;
    Status findFieldByName(std::wstring_view name, RDFieldDefinition*& field) override;
    RDReportAlert* findAlert(std::wstring_view name) override;
    Status findOrCreateSummaryField(const SummaryRequest& request, RDFieldDefinition*& field) override;
    Status findOrCreateSpecialField(SpecialVarType type, RDFieldDefinition*& field) override;
    Status findOrCreateGroupNameField(RDAreaPair& group, RDFieldDefinition*& field) override;
    Status validateCustomFunctionName(std::wstring_view name) override;

    RDAreaPair* getReportAreaPair() override;
    RDAreaPair* findGroupAreaPair(RDFieldDefinition& field, std::int32_t condition) override;
    std::optional<std::int32_t> findGroupCondition(ValueType fieldType, std::wstring_view text) override;
    Status getGroupLevel(RDAreaPair& group, std::uint16_t& level) override;
    bool isFieldConstantOverGroupOf(RDFieldDefinition& field,
                                    const std::vector<RDFieldDefinition*>& earlierFields) override;
    bool isGroupLevelUsableBy(RDFieldDefinition& field, RDFormulaFieldDefinitionBase& formula) override;

    DSRecordWindow* exchangeEvaluationContext(DSRecordWindow* records) override;
    bool hasEvaluationContext(bool foldsRunValues) override;
    bool isRecordContext(bool foldsRunValues) override;
    Status getFieldValueAt(RecordPosition position, RDFieldDefinition& field, FieldValue& value) override;
    Status getFieldValueAtHinted(RecordPosition position, RDFieldDefinition& field, FieldValue& value,
                                 FieldPlaceHint& hint) override;
    bool readFixedFieldValueAt(RecordPosition position, RDFieldDefinition& field, FieldPlaceHint& hint,
                               const void*& bytes) override;
    bool holdsFieldValueAt(RecordPosition position, RDFieldDefinition& field, FieldPlaceHint& hint) override;
    Status getFieldValuesAt(RecordPosition position, RDFieldDefinition& field, std::vector<FieldValue>& values,
                            std::vector<RangeBounds>& bounds) override;
    bool isInRepeatedGroupHeader() override;
    bool isOnFirstRecord() override;
    bool isOnLastRecord() override;
    Status getDrillDownGroupLevel(std::uint16_t& level) override;
    bool pollForCancel() override;

    std::optional<ValueType> findGridGroupValueType(CSObject* formattedObject, std::wstring_view name) override;
    FieldValue getGridValue(CSObject* grid, std::wstring_view name) override;
    FieldValue getGridValue(CSObject* grid, RDFieldDefinition& groupName) override;

private:
    RDFieldManager& fieldManager() const;
    FormulaContext* context() const;
    FLFormulaInterface* mainReportInterface() const;

    RDReportDefinition* m_definition;
    RefPtr<FormulaContext> m_context;
    DSRecordWindow* m_records = nullptr; ///< Lent for one evaluation, and asked before the context.
    /// What variables hold while no context is installed.
    RefPtr<FLFormulaVariableValues> m_ownValues;
    std::uint32_t m_userFunctionJob = 0;
};

} // namespace zentyr

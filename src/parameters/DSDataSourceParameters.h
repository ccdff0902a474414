// All that decides which records one document's data source has: the values of its parameters, what was drilled down
// into, the shared variables that it starts with, and the alerts that its records must have triggered.
//
// A DSReportParameters owns one for each document, and a data source keeps a copy of the one that it was read with. The
// record engine compares them to find the records that it has already.
#pragma once

#include "parameters/DSDrillDownParameters.h"
#include "parameters/DSPromptingVarValue.h"

#include <memory>
#include <vector>

namespace zentyr {

class DSReportParameters;
class FLFormulaVariableValues;
class RDReportAlert;
class RDReportDocument;

/// Which value sets count. One that has lost its parameter always does.
enum class ValueFilter { all, used, usedOrOfDatabase };

/// What a comparison leaves out. The other set must then have none of it.
struct IgnoredParameters
{
    bool drillDown = false;
    bool alerts = false;
};

class DSDataSourceParameters final : public CSObjectWithDependencies
{
    DECLARE_PERSISTENT_CLASS(DSDataSourceParameters, CSObjectWithDependencies)

public:
    using ValueSets = std::vector<std::unique_ptr<DSPromptingVarValue>>;

    explicit DSDataSourceParameters(RDReportDocument* document = nullptr,
                                    std::unique_ptr<DSDrillDownParameters> drillDown = nullptr);
    DSDataSourceParameters(const DSDataSourceParameters& other);
    DSDataSourceParameters& operator=(const DSDataSourceParameters&) = delete;
    ~DSDataSourceParameters() override;

    void copyFrom(const DSDataSourceParameters& other);

    /// The set may outlive a subreport's document: compare this with the report's documents before following it.
    RDReportDocument* getDocument() const { return m_document; }

    bool isEqual(const CSObject& other) const override;
    /// The values of unused parameters make no difference.
    bool isEqual(const DSDataSourceParameters& other, IgnoredParameters ignored) const;

    // The values

    ValueSets& valueSets() { return m_valueSets; }
    const ValueSets& valueSets() const { return m_valueSets; }
    DSPromptingVarValue* findPromptingVarValue(std::uint16_t parameterNumber) const;
    /// Adds an empty set if the parameter has none.
    DSPromptingVarValue& valuesOf(RDPromptingVarFieldDefinition& parameter);
    std::size_t countValues(ValueFilter filter = ValueFilter::all) const;
    DSPromptingVarValue* nthValue(std::size_t position, ValueFilter filter = ValueFilter::all) const;
    DSCachedDataValue* firstDiscreteValue(std::uint16_t parameterNumber) const;
    /// Gives each set its parameter's first default value, or else the null value.
    void setFromDefaults();

    // Prompting (ParameterPrompting.cpp)

    /// Brings the value sets in line with the parameters that the document asks for, and adds to `prompts` (if
    /// given) those that still need an answer. `source` fills new sets first. `skipLinked` leaves out the parameters
    /// of a subreport that its link fills.
    Status collectPromptingVarValues(bool requireValue, bool skipLinked, std::vector<DSPromptingVarValue*>* prompts,
                                     const DSReportParameters* source);
    bool isComplete(bool requireValue, bool skipLinked) const;
    /// The values of this subreport's linked stored-procedure parameters, from the main report's set, or else from
    /// the link's default. The caller owns what is appended.
    Status linkedStoredProcedureValues(ValueSets& values, const DSReportParameters& reportParameters,
                                       bool useDefaults) const;

    // Drilling down

    const DSDrillDownParameters* getDrillDown() const { return m_drillDown.get(); }
    /// The group path follows.
    void setDrillDown(std::unique_ptr<DSDrillDownParameters> drillDown);
    const GroupPath& getGroupPath() const { return m_groupPath; }
    void setGroupPath(const GroupPath& path) { m_groupPath = path; }

    // Shared variables

    FLFormulaVariableValues* getFormulaVariables() const { return m_variables.get(); }
    /// Keeps a snapshot of the shared ones; null keeps none.
    void setFormulaVariables(const FLFormulaVariableValues* variables);
    /// If either of two sets is, their variables are not compared.
    bool isIndependentOfVariables() const { return m_isIndependentOfVariables; }
    void setIndependentOfVariables(bool independent) { m_isIndependentOfVariables = independent; }

    // Alerts, which are told apart by their names, ignoring case

    /// Whether the set is for a view of triggered alerts, which may all be those of subreports.
    bool hasAlerts() const { return !m_alerts.empty() || m_isForAlerts; }
    void markForAlerts() { m_isForAlerts = true; }
    std::size_t getAlertCount() const { return m_alerts.size(); }
    RDReportAlert* nthAlert(std::size_t position) const;
    RDReportAlert* findAlert(std::wstring_view name) const;
    void addAlert(RDReportAlert& alert);
    void clearAlerts();

    // Stored forms. The set's document is the stream's, or a subreport of that. Read only into a new set.

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream);
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;

private:
    bool hasSameDrillDown(const DSDataSourceParameters& other) const;
    bool hasSameValues(const DSDataSourceParameters& other) const;
    bool hasSameVariables(const DSDataSourceParameters& other) const;
    bool hasSameAlerts(const DSDataSourceParameters& other) const;

    Status readVariables(CSRecordStream& stream);
    Status readAlerts(CSRecordStream& stream);
    Status loadLegacy(CSArchive& archive, std::uint16_t version);

    RDReportDocument* m_document;
    ValueSets m_valueSets;
    std::unique_ptr<DSDrillDownParameters> m_drillDown;
    GroupPath m_groupPath;
    RefPtr<FLFormulaVariableValues> m_variables;
    bool m_isIndependentOfVariables = false;
    std::vector<RefPtr<RDReportAlert>> m_alerts;
    bool m_isForAlerts = false;
};

} // namespace zentyr

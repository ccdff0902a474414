// A parameter, {?Name}: a value that the report asks for before it runs, for its formulas or for a stored procedure or
// a command. Made by RDFieldManager::addPromptingVarField, and by the manager's following of the database.
//
// The values that the user enters are not here but in the report's parameter values (parameters/), under the
// parameter's number. Those are dropped on FieldNotice::parameterOptionsChanged.
#pragma once

#include "fields/RDFieldDefinition.h"
#include "fields/kinds/ParameterOptions.h"

namespace zentyr {

struct DatabaseParameter;
struct IQEParameter;
struct IQETable;

class RDPromptingVarFieldDefinition final : public RDFieldDefinition
{
    DECLARE_PERSISTENT_CLASS(RDPromptingVarFieldDefinition, RDFieldDefinition)

public:
    static constexpr FieldKind fieldKind = FieldKind::parameter;

    /// With a value type that no parameter can have, it is a string parameter without default values.
    explicit RDPromptingVarFieldDefinition(RDFieldManager* owner = nullptr, std::wstring name = {},
                                           ParameterOptions options = {});
    /// For a parameter of a stored procedure.
    RDPromptingVarFieldDefinition(RDFieldManager* owner, const DatabaseParameter& source);

    /// No other parameter of the report has it.
    std::uint16_t getNumber() const { return m_number; }
    /// Gives a parameter that was made again from a copy the number that it had before, under which the values
    /// entered for it are kept. Nothing changes where another parameter of the report has that number.
    void takeBackNumber(std::uint16_t number);
    /// The name that the database knows the parameter by, whatever the user renames it to.
    const std::wstring& getCreationName() const { return m_creationName; }
    void setCreationName(std::wstring name) { m_creationName = std::move(name); }

    const ParameterOptions& options() const { return m_options; }
    /// As the single setters would. FieldError::badParameterType changes nothing.
    Status setOptions(ParameterOptions options);
    /// Takes all but the name and the value type from a parameter that the database has described anew. An empty prompt
    /// or linked field is not taken.
    void copyFrom(const RDPromptingVarFieldDefinition& other);

    ParameterType getParameterType() const { return m_options.type; }
    bool isDatabaseParameter() const { return m_options.type != ParameterType::report; }
    const std::wstring& getPrompt() const { return m_options.prompt; }
    const std::wstring& getLinkedFieldName() const { return m_options.linkedFieldName; }
    bool allowsNull() const { return m_options.allowsNull; }
    DiscreteOrRangeKind getDiscreteOrRangeKind() const { return m_options.kind; }
    bool isPassword() const;
    bool isMadeForLink() const { return m_options.madeForLink != 0; }
    bool allowsMultipleValues() const override { return m_options.allowsMultipleValues; }
    /// A parameter that takes both keeps its discrete values as ranges, and so answers false here.
    bool allowsDiscreteValues() const override { return m_options.kind == DiscreteOrRangeKind::discrete; }
    bool allowsRangeValues() const override { return !allowsDiscreteValues(); }
    EvaluationTime getEvaluationTime() const override { return EvaluationTime::beforeReadingRecords; }

    // Setters that send FieldNotice::parameterOptionsChanged for a change

    void setEnableMultipleValues(bool enable);
    void setDiscreteOrRangeKind(DiscreteOrRangeKind kind);
    void setPlaceInGroup(bool place);
    void setGroupNumber(std::uint16_t groupNumber);
    void setExclusiveGroup(bool exclusive);
    void setLinkedFieldName(std::wstring name);
    /// A mask ends the limits, and a password takes a single value. False for a mask on anything but a string.
    bool setEditMask(std::wstring mask);
    void setPickListSortMethod(PickListOrder order, bool sortOnDescription, bool resort);

    /// Drops the default values and the linked field, and sends Notice::valueTypeChanged.
    /// FieldError::badParameterType for a memo, a BLOB or a picture.
    Status setValueType(ValueType type);

    // Setters that send nothing

    void setParameterType(ParameterType type) { m_options.type = type; }
    void setPrompt(std::wstring prompt) { m_options.prompt = std::move(prompt); }
    void setNullAllowed(bool allowed) { m_options.allowsNull = allowed; }
    void setLimits(const ParameterLimits& limits) { m_options.limits = limits; }
    void setDisallowEditing(bool disallow) { m_options.disallowsEditing = disallow; }
    void setShowDescriptionOnly(bool show) { m_options.showsDescriptionOnly = show; }

    // Two codes that the database layer keeps with the parameter: its vendor's, and the mode that the database gives
    // it (0: the user is asked for its value).
    std::int32_t getVendorType() const { return m_vendorType; }
    void setVendorType(std::int32_t type) { m_vendorType = type; }
    std::int32_t getCommandOption() const { return m_commandOption; }
    void setCommandOption(std::int32_t option) { m_commandOption = option; }

    // The default values, which are of the parameter's type. An index beyond the last gives null or false.

    std::size_t getNumberOfDefaultValues() const { return m_options.defaultValues.size(); }
    const void* getNthDefaultValue(std::size_t index) const;
    bool getNthDescription(std::size_t index, std::wstring& description) const;
    void addDefaultValue(const void* value, std::wstring description = {}, bool skipDuplicates = false);
    /// Null removes the entry.
    bool setNthDefaultValue(std::size_t index, const void* value);
    bool setNthDescription(std::size_t index, std::wstring description);
    bool removeNthDefaultValue(std::size_t index);
    void removeAllDefaultValues() { m_options.defaultValues.clear(); }

    // The uses that come from the dimension conditions of OLAP grids

    std::uint32_t getOlapUseCount() const { return m_olapUseCount; }
    void incrementOlapUse();
    void decrementOlapUse();

    // The query engine's parameters have a name, a prompt, a type and one default, and may allow null or several
    // values.

    /// Defines the command's parameter of this creation name.
    Status exportToQueryEngine(IQETable& command) const;
    Status importFromQueryEngine(IQEParameter& parameter);

    // Stored forms (StoredParameters.cpp)

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, PendingFieldRefs& pending) override;
    Status resolvePendingReferences(std::span<RDFieldDefinition* const> fields) override;
    Status writeExportRecord(CSRecordStream& stream) const override;
    Status store(CSArchive& archive) const override;
    /// Reads what `store` wrote after the kind into the parameter of that name, which is made if need be.
    static Status load(CSArchive& archive, RDFieldManager& manager, RDFieldDefinition*& field);
    Status serialize(CSArchive& archive) override;

    /// Starts the numbers of new parameters at 0 again, so that a test that makes its reports again in one process
    /// gets the same numbers, and so the same files, whatever it made before. Only once its reports are gone.
    static void restartNumbers();

private:
    template <typename Option>
    void change(Option ParameterOptions::* option, Option value);
    /// Sends the notices that the differences call for.
    void replaceOptions(ParameterOptions options);
    void assignOptions(ParameterOptions options);
    /// Keeps a number that was read from being given to a new parameter.
    void assignNumber(std::uint16_t number);
    /// Puts the default values in the order that the options name.
    static void sortDefaultValues(ParameterOptions& options, const RDReportDefinition* report);

    Status writeRecordItems(CSRecordStream& stream) const;
    Status readRecordItems(CSRecordStream& stream, PendingFieldRefs& pending);
    Status readLegacyItems(CSArchive& archive, std::uint16_t version);

    std::uint16_t m_number;
    std::wstring m_creationName;
    ParameterOptions m_options;
    std::int32_t m_vendorType = 0;
    std::int32_t m_commandOption = 0;
    std::uint32_t m_olapUseCount = 0;
};

} // namespace zentyr

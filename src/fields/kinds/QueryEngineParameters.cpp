// RDPromptingVarFieldDefinition: describing a parameter to the query engine, and taking its description.
#include "fields/kinds/RDPromptingVarFieldDefinition.h"

#include "fields/FieldDatabase.h"
#include "fields/values/VariantValues.h"
#include "interfaces/QueryEngineSchema.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

ValueType parameterTypeFor(QEValueType type)
{
    if (type == QEValueType::decimal || type == QEValueType::int64 || type == QEValueType::uint64)
        return ValueType::number;
    const auto valueType = static_cast<ValueType>(type);
    return fixedValueSize(valueType) == 0 ? ValueType::string : valueType;
}

} // namespace

void applyDatabasePrompting(RDPromptingVarFieldDefinition& field, const DatabasePrompting& prompting)
{
    field.setDiscreteOrRangeKind(prompting.kind);
    field.setPlaceInGroup(prompting.isPlacedInGroup);
    field.setGroupNumber(prompting.groupNumber);
    field.setExclusiveGroup(prompting.isGroupExclusive);
    if (prompting.mode)
        field.setCommandOption(*prompting.mode);
    field.setLimits(prompting.limits);
    // A mask that the type cannot take is not the field's.
    static_cast<void>(field.setEditMask(prompting.editMask));
    field.setDisallowEditing(prompting.disallowsEditing);
    field.setPickListSortMethod(prompting.sortOrder, prompting.sortsOnDescription,
                                prompting.sortOrder != PickListOrder::none);
    field.setShowDescriptionOnly(prompting.showsDescriptionOnly);
}

Status RDPromptingVarFieldDefinition::exportToQueryEngine(IQETable& command) const
{
    const void* firstDefault = getNthDefaultValue(0);
    const Variant defaultValue = storedValueToVariant(getValueType(), firstDefault, queryEngineForm);
    const HRESULT result = command.defineParameter({.name = m_creationName,
                                                    .prompt = getPrompt(),
                                                    .type = static_cast<QEValueType>(getValueType()),
                                                    .allowsNull = allowsNull(),
                                                    .allowsMultipleValues = allowsMultipleValues(),
                                                    .defaultValue = firstDefault ? &defaultValue : nullptr});
    return SUCCEEDED(result) ? Status::ok : reportOleError(result);
}

Status RDPromptingVarFieldDefinition::importFromQueryEngine(IQEParameter& parameter)
{
    Variant defaultValue;
    if (const HRESULT result = parameter.getDefaultValue(defaultValue); FAILED(result))
        return reportOleError(result);

    ParameterOptions options = m_options;
    options.valueType = parameterTypeFor(parameter.valueType());
    options.prompt = parameter.description();
    options.allowsNull = parameter.allowsNull();
    options.allowsMultipleValues = parameter.allowsMultipleValues();
    options.kind = DiscreteOrRangeKind::discrete;
    const bool isOfCommand = parameter.table() && parameter.table()->kind() == QETableKind::command;
    options.type = isOfCommand ? ParameterType::command : ParameterType::storedProcedure;
    if (options.valueType != getValueType())
        options.defaultValues.clear();
    if (ValueBytes value = variantToTypedValue(options.valueType, defaultValue); !value.isNull())
        options.defaultValues.push_back({std::move(value)});

    m_creationName = parameter.name();
    setName(m_creationName);
    return setOptions(std::move(options));
}

} // namespace zentyr

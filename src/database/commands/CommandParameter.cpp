/*
 * Carries the parameters of a command between the query engine, an editable list and the fields of
 * a report. buildParametersFromEngine fills the list, addParametersToCommand defines its entries
 * on a command table, and updateParameterField brings one entry to a report field. Marking and
 * removing both look names up through findCommandParameter, so they agree on which entry a name
 * means. The shared state is isUsed: building and marking set it, and an entry without it is not
 * defined on the command, so marking has to come first.
 */
#include "database/commands/CommandParameter.h"

#include "database/engine/EngineErrors.h"
#include "database/engine/ParameterPrompting.h"
#include "database/engine/QEObjectRef.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/values/VariantValues.h"
#include "formats/valuetext/PlainValueText.h"
#include "support/strings/Strings.h"

namespace zentyr {

bool hasParameterMarker(std::wstring_view text)
{
    // Only the opening marker is looked for, so a marker whose brace is never closed counts too.
    return text.find(parameterMarker) != std::wstring_view::npos;
}

std::wstring extractParameterName(std::wstring_view text)
{
    // The text must begin with the marker, because the name is cut by the marker's length. Without
    // a closing brace the name is empty.
    const std::size_t end = text.find(L'}');
    if (text.size() < parameterMarker.size() || end == std::wstring_view::npos)
        return {};
    return std::wstring(text.substr(parameterMarker.size(), end - parameterMarker.size()));
}

std::ptrdiff_t findCommandParameter(std::wstring_view name, const CommandParameterList& parameters)
{
    for (std::size_t index = 0; index < parameters.size(); ++index) {
        const std::wstring& candidate = parameters[index]->name;
        // The first match wins: with "Region" before "REGION", both names give the index of
        // "Region".
        if (compareStrings(candidate, name) == 0 || compareStringsNoCase(candidate, name) == 0)
            return static_cast<std::ptrdiff_t>(index);
    }
    return -1;
}

std::unique_ptr<CommandParameter> removeCommandParameter(std::wstring_view name, CommandParameterList& parameters)
{
    const std::ptrdiff_t index = findCommandParameter(name, parameters);
    if (index < 0)
        return nullptr;
    // Ownership moves out before the erase, which would otherwise destroy the parameter. Later
    // entries move down by one, so indexes found earlier no longer hold.
    std::unique_ptr<CommandParameter> removed = std::move(parameters[static_cast<std::size_t>(index)]);
    parameters.erase(parameters.begin() + index);
    return removed;
}

void markUsedParameters(std::wstring_view text, CommandParameterList& parameters)
{
    // Flags are only set here, never cleared, so an entry marked earlier stays marked even if this
    // text no longer names it.
    for (std::size_t position = text.find(parameterMarker); position != std::wstring_view::npos;) {
        // An unclosed marker gives an empty name, yet the position still moves past the marker, so
        // the loop comes to an end.
        const std::wstring name = extractParameterName(text.substr(position));
        if (const std::ptrdiff_t index = findCommandParameter(name, parameters); index >= 0)
            parameters[static_cast<std::size_t>(index)]->isUsed = true;
        // Past the marker, the name and its brace.
        position += name.size() + parameterMarker.size() + 1;
        if (position >= text.size())
            break;
        position = text.find(parameterMarker, position);
    }
}

void copyCommandParameters(const CommandParameterList& source, CommandParameterList& target)
{
    for (const auto& parameter : source) {
        // Entries are appended, and each copy is an object of its own; what the target already
        // held stays.
        auto& copy = *target.emplace_back(std::make_unique<CommandParameter>(*parameter));
        copy.defaultDescription.clear();
    }
}

Status buildParametersFromEngine(std::span<IQEParameter* const> engineParameters, CommandParameterList& parameters)
{
    for (IQEParameter* engineParameter : engineParameters) {
        DatabaseParameter description;
        // A failure returns at once and leaves the parameters already appended in the list.
        RETURN_IF_ERROR(describeParameter(*engineParameter, description));
        auto parameter = std::make_unique<CommandParameter>(CommandParameter{
            .valueType = description.valueType,
            .name = std::move(description.name),
            .prompt = std::move(description.prompt),
            .defaultValue = std::move(description.defaultValue),
            .isUsed = true,
            .allowsNull = description.allowsNull,
            .prompting = std::move(description.prompting),
        });
        if (parameter->hasDefault())
            formatValueAsText(parameter->valueType, parameter->defaultValue.get(), parameter->defaultText);
        parameters.push_back(std::move(parameter));
    }
    return Status::ok;
}

Status addParametersToCommand(IQETable& command, const CommandParameterList& parameters)
{
    for (const auto& parameter : parameters) {
        // Skipping names that the command already has lets this run on a partly defined command
        // without defining a parameter twice.
        if (!parameter->isUsed || command.findParameter(parameter->name))
            continue;
        // Kept in a local because defineParameter receives its address; a null pointer there says
        // that the parameter has no default.
        const Variant defaultValue =
            storedValueToVariant(parameter->valueType, parameter->defaultValue.get(), queryEngineForm);
        const EnginePrompting prompting(parameter->prompting, parameter->valueType);
        RETURN_IF_ERROR(getComErrorDescription(
            command.defineParameter({.name = parameter->name,
                                     .prompt = parameter->prompt,
                                     .type = static_cast<QEValueType>(parameter->valueType),
                                     .allowsNull = parameter->allowsNull,
                                     .defaultValue = parameter->hasDefault() ? &defaultValue : nullptr,
                                     .prompting = &prompting.view()})));
    }
    return Status::ok;
}

void updateParameterField(RDPromptingVarFieldDefinition* field, const CommandParameter* parameter)
{
    if (!field || !parameter)
        return;
    ignoreStatus(field->setValueType(parameter->valueType)); // A type that no parameter can have keeps the old one.
    // A prompt that merely repeats the field's name does not replace an existing one. For a field
    // named "Region" with a prompt, "region" changes nothing, while "Pick a region" is taken over.
    if ((!parameter->prompt.empty() && !equalsNoCase(parameter->prompt, field->getStoredName())) ||
        field->getPrompt().empty())
        field->setPrompt(parameter->prompt);
    field->setNullAllowed(parameter->allowsNull);
    if (parameter->hasDefault())
        field->addDefaultValue(parameter->defaultValue.get(), parameter->defaultDescription);
}

} // namespace zentyr

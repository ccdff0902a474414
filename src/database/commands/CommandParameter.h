// The parameters of an SQL command, as the report keeps them while a command is made or edited. A command names a
// parameter by a marker in its text, "{?Region}"; the query engine binds the value, which never becomes SQL.
//
//     CommandParameterList parameters;
//     RETURN_IF_ERROR(buildParametersFromEngine(table.getParameters(true), parameters));
//     markUsedParameters(commandText, parameters);
//     RETURN_IF_ERROR(addParametersToCommand(*newTable, parameters));
//
// A list owns its parameters.
#pragma once

#include "fields/FieldDatabase.h"
#include "fields/values/ValueBytes.h"
#include "support/Status.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zentyr {

class RDPromptingVarFieldDefinition;
struct IQEParameter;
struct IQETable;

struct CommandParameter
{
    /// Number, currency, Boolean, date, time, string or date-time.
    ValueType valueType = ValueType::string;
    std::wstring name = {}; ///< as it stands between "{?" and "}"
    std::wstring prompt = {};
    std::wstring defaultDescription = {};
    ValueBytes defaultValue = {}; ///< null for none
    ValueBytes currentValue = {}; ///< null for none
    /// The command's text names it.
    bool isUsed = false;
    /// What the engine says of the parameter and is told again: whether it takes the null value.
    bool allowsNull = true;
    /// The default value as the default format of its type writes it.
    std::wstring defaultText = {};
    /// How the engine would have its value asked for, and is told again.
    DatabasePrompting prompting = {};

    bool hasDefault() const { return !defaultValue.isNull(); }
    bool hasCurrent() const { return !currentValue.isNull(); }
};

using CommandParameterList = std::vector<std::unique_ptr<CommandParameter>>;

inline constexpr std::wstring_view parameterMarker = L"{?";

bool hasParameterMarker(std::wstring_view text);
/// Of a text that starts with a marker: what stands up to the first "}", or nothing without one.
std::wstring extractParameterName(std::wstring_view text);

/// The first whose name is equal, exactly or else whatever the case; -1 for none.
std::ptrdiff_t findCommandParameter(std::wstring_view name, const CommandParameterList& parameters);
/// Takes that one out of the list, and hands it over; null for none.
std::unique_ptr<CommandParameter> removeCommandParameter(std::wstring_view name, CommandParameterList& parameters);
/// Marks those that a marker of the text names. The others keep their mark.
void markUsedParameters(std::wstring_view text, CommandParameterList& parameters);
/// Appends copies; a copy has no default description.
void copyCommandParameters(const CommandParameterList& source, CommandParameterList& target);

/// One for each, in order, all marked as used. The parameters made so far stay after a failure.
Status buildParametersFromEngine(std::span<IQEParameter* const> engineParameters, CommandParameterList& parameters);
/// Describes the used ones to the command, which keeps those that it has already. Those described before a failure
/// stay.
Status addParametersToCommand(IQETable& command, const CommandParameterList& parameters);

/// Gives a report's parameter field what the command says of it. Either may be null.
void updateParameterField(RDPromptingVarFieldDefinition* field, const CommandParameter* parameter);

} // namespace zentyr

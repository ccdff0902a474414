// What an older query file comes to in the query engine: a query definition (interfaces/QueryEngineDefinition.h)
// filled from what LegacyQueryReader read, and the parameter fields of commands.
//
//     ComPtr<IQEDefinitionObject> definition;
//     definitions.create(QEDefinitionKind::queryDefinition, definition.put());
//     bool hasParameters = false;
//     RETURN_IF_ERROR(getComErrorDescription(reader.convertToQueryDefinition(definitions, *definition, true,
//                                                                             hasParameters)));
#pragma once

#include "database/legacy/LegacyQueryFile.h"
#include "interfaces/QueryEngineDefinition.h"

#include <optional>
#include <span>

namespace zentyr {

// The codes of older query files in the engine's terms.

/// 0-15 and 20-24 stay, 250 becomes 25, and every other code 255.
std::int32_t mapLegacyValueType(std::int32_t type);

struct LegacyJoin
{
    std::int32_t joinKind;
    std::int32_t comparison; ///< of each field pair
};
LegacyJoin mapLegacyJoinType(std::uint16_t joinType);

/// None for an operation that has no summary; count with a parameter is a distinct count.
std::optional<std::int32_t> mapLegacySummaryOperation(std::uint16_t operation, std::uint16_t parameter);
std::optional<std::int32_t> mapLegacyConditionOperator(std::uint16_t legacyOperator);

/// Whether the native type code marks a date-time column of the old database module.
bool isNativeDateTimeType(std::wstring_view moduleName, std::uint16_t nativeType);

/// The driver module that the connection of a query file's logon names: "ztdb_" + its base name + ".dll", or empty.
std::wstring legacyQueryDriverModule(std::wstring_view serverType, std::wstring_view tableModuleName);

/// Hands the parameters to the query specification as parameter fields, each linked to the field of the first of
/// `conditions` that compares a value with its marker (and then marked as used). Fields added before a failure stay.
HRESULT addCommandParameters(IQEDefinitions& definitions, IQEDefinitionObject& specification,
                             std::span<LegacyQueryParameter> parameters,
                             const std::map<std::int32_t, LegacyCondition*>& conditions);
/// The same for the parameters of a command, with no conditions.
HRESULT addCommandParameters(IQEDefinitions& definitions, IQEDefinitionObject& specification,
                             const CommandParameterList& parameters);

/// The condition whose values hold the parameter's marker, or null; a hit marks the parameter as used.
const LegacyCondition* findConditionForParameter(CommandParameter& parameter,
                                                 const std::map<std::int32_t, LegacyCondition*>& conditions);

} // namespace zentyr

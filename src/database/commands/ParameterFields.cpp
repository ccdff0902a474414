// DBDatabaseDefinition: the report's parameter fields of commands and stored procedures, made from what the engine says
// of the parameters.
#include "database/DBDatabaseDefinition.h"

#include "database/commands/CommandParameter.h"
#include "database/engine/EngineErrors.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <optional>

namespace zentyr {
namespace {

/// What the user made of a parameter's pick list, kept when the command is made again.
struct PickListSettings
{
    std::vector<ParameterDefault> defaultValues = {};
    bool disallowsEditing = false;
    bool showsDescriptionOnly = false;
    PickListOrder sortOrder = PickListOrder::none;
    bool sortsOnDescription = false;
};

RDPromptingVarFieldDefinition* findParameterField(const RDFieldManager& fields, std::wstring_view name)
{
    for (RDPromptingVarFieldDefinition* field : fields.fields<RDPromptingVarFieldDefinition>()) {
        if (field->isDatabaseParameter() && equalsNoCase(field->getCreationName(), name))
            return field;
    }
    return nullptr;
}

} // namespace

void DBDatabaseDefinition::makeCommandParameterFields(const CommandParameterList& parameters, bool keepSettings)
{
    RDFieldManager& fields = *m_report.getFieldManager();
    for (const auto& parameter : parameters) {
        std::optional<PickListSettings> kept;
        if (const RDPromptingVarFieldDefinition* existing = findParameterField(fields, parameter->name)) {
            if (!keepSettings)
                continue;
            const ParameterOptions& options = existing->options();
            kept = {options.defaultValues, options.disallowsEditing, options.showsDescriptionOnly, options.sortOrder,
                    options.sortsOnDescription};
        }

        auto field =
            std::make_unique<RDPromptingVarFieldDefinition>(&fields, parameter->name,
                                                            ParameterOptions{.valueType = parameter->valueType,
                                                                             .prompt = parameter->prompt,
                                                                             .type = ParameterType::command,
                                                                             .allowsNull = parameter->allowsNull});
        field->setCreationName(parameter->name);
        // The engine's way of asking first; what the user made of the pick list wins over it.
        applyDatabasePrompting(*field, parameter->prompting);
        for (const ParameterDefault& entry : kept ? kept->defaultValues : std::vector<ParameterDefault>())
            field->addDefaultValue(entry.value.get(), entry.description, true);
        if (parameter->hasDefault())
            field->addDefaultValue(parameter->defaultValue.get(), parameter->defaultDescription, true);
        if (kept) {
            field->setDisallowEditing(kept->disallowsEditing);
            field->setShowDescriptionOnly(kept->showsDescriptionOnly);
            field->setPickListSortMethod(kept->sortOrder, kept->sortsOnDescription,
                                         kept->sortOrder != PickListOrder::none);
        }
        m_commandParameters.push_back(std::move(field));
    }
}

void DBDatabaseDefinition::clearCommandParameters()
{
    // Remembered values that refer to them let go while the fields are whole.
    for (const auto& field : m_commandParameters)
        field->announceRemoval();
    m_commandParameters.clear();
}

bool DBDatabaseDefinition::hasVendorParameters(const QEObjectRef& table) const
{
    // Only the vendors that the field manager treats apart: their parameters are not asked for when a table is added.
    constexpr std::wstring_view vendors[] = {L"PeopleSoft ODBC"};
    const QEPropertyBagRef connection = table.getPropertyBag();
    std::wstring vendor = connection ? connection.getStringProperty(L"VendorType") : std::wstring();
    if (vendor.empty() && connection)
        vendor = connection.getStringProperty(L"ServerType");
    const bool isSpecial = std::ranges::any_of(vendors, [&](auto name) { return equalsNoCase(name, vendor); });
    return isSpecial && !table.getParameters(true).empty();
}

Status DBDatabaseDefinition::checkChangedProcedures(bool check, bool& changed)
{
    if (!check)
        return Status::ok;
    for (const QEObjectRef& table : std::vector<QEObjectRef>(m_tables)) {
        // A closed connection cannot tell; verifying its tables does.
        if (!table.isStoredProcedure() || !table.getPropertyBag().isConnected(true))
            continue;
        QETableChanges changes;
        RETURN_IF_ERROR(getComErrorDescription(table->verify(QEVerify::update, changes)));
        if (changes == QETableChanges{})
            continue;
        RETURN_IF_ERROR(m_report.getFieldManager()->remapDatabaseFields());
        changed = true;
    }
    return Status::ok;
}

Status DBDatabaseDefinition::refreshConnectionParameters(bool check, bool& changed)
{
    if (!check)
        return Status::ok;
    // The parameters of a query connection are those of its query, which its table holds; those that the report has
    // no field for yet get one, as a command's do. The fields that wait stay: an older report's commands may have
    // made some that no remapping has taken yet.
    for (const QEObjectRef& table : m_tables) {
        if (!equalsNoCase(table.getPropertyBag().getDatabaseDll(), QEDriver::query))
            continue;
        const std::vector<IQEParameter*> inputs = table.getParameters(true);
        if (inputs.empty())
            continue;
        CommandParameterList parameters;
        RETURN_IF_ERROR(buildParametersFromEngine(inputs, parameters));
        makeCommandParameterFields(parameters, false);
        RETURN_IF_ERROR(m_report.getFieldManager()->remapDatabaseFields());
        changed = true;
    }
    return Status::ok;
}

Status DBDatabaseDefinition::refreshParametersAfterLoad()
{
    bool changed = false;
    RETURN_IF_ERROR(refreshConnectionParameters(true, changed));
    return checkChangedProcedures(true, changed);
}

Status DBDatabaseDefinition::openAndRefreshParameters(bool& connectionsChanged, bool& parametersChanged)
{
    parametersChanged = false;
    connectionsChanged = false;
    RETURN_IF_ERROR(openConnections({.partialOk = true, .suppressPrompt = false}, &connectionsChanged));
    RETURN_IF_ERROR(refreshConnectionParameters(true, parametersChanged));
    return checkChangedProcedures(true, parametersChanged);
}

} // namespace zentyr

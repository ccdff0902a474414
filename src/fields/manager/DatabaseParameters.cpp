// RDFieldManager: keeping the parameters of stored procedures and commands in line with the database, and the database
// fields that parameters are linked to.
#include "fields/RDFieldManager.h"

#include "fields/FieldDatabase.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"

namespace zentyr {
namespace {

using Parameter = RDPromptingVarFieldDefinition;

std::int32_t vendorTypeOf(const DatabaseParameter& source)
{
    constexpr std::wstring_view vendors[] = {L"Unknown Vendor", L"PeopleSoft ODBC"};
    const auto vendor = std::ranges::find_if(vendors, [&](auto name) { return equalsNoCase(name, source.vendor); });
    return vendor == std::end(vendors) ? 0 : static_cast<std::int32_t>(vendor - vendors);
}

/// One pass of bringing the manager's parameters in line. Each parameter of the database has a use on its behalf.
class ParameterRemapping
{
public:
    ParameterRemapping(RDFieldManager& manager, FieldDatabase& database) : m_manager(manager), m_database(database) {}

    Status run()
    {
        RETURN_IF_ERROR(m_database.listProcedureParameters(m_ofProcedures));
        RETURN_IF_ERROR(m_database.listCommandParameters(m_ofCommands));
        m_manager.forEachField(FieldKind::parameter, [this](RDFieldDefinition& field) {
            refresh(static_cast<Parameter&>(field));
            return true;
        });
        while (std::unique_ptr<Parameter> pending = objectCast<Parameter>(m_database.takePendingParameter()))
            merge(std::move(pending));
        for (const DatabaseParameter& source : m_ofProcedures) {
            if (!findCurrent(source.name, ParameterType::storedProcedure))
                create(source);
        }
        if (m_hasAdded)
            m_manager.sendHint(FieldHint::databaseParametersAdded);
        return Status::ok;
    }

private:
    void refresh(Parameter& parameter)
    {
        if (!parameter.isDatabaseParameter())
            return;

        const bool isOfProcedure = parameter.getParameterType() == ParameterType::storedProcedure;
        const std::vector<DatabaseParameter>& sources = isOfProcedure ? m_ofProcedures : m_ofCommands;
        const auto source = std::ranges::find_if(
            sources, [&](const auto& candidate) { return equalsNoCase(candidate.name, parameter.getCreationName()); });
        if (source == sources.end()) {
            m_manager.removeField(parameter);
            m_manager.sendHint(FieldHint::databaseParameterRemoved);
            return;
        }

        ignoreStatus(
            parameter.setValueType(source->valueType)); // A type that no parameter can have leaves the old one.
        parameter.setNullAllowed(source->allowsNull);
        parameter.setVendorType(vendorTypeOf(*source));
        if (isOfProcedure && parameter.getPrompt().empty())
            parameter.setPrompt(source->prompt);
        if (!parameter.isUsed())
            parameter.incrementUseCount();
        m_current.push_back(&parameter);
    }

    void merge(std::unique_ptr<Parameter> pending)
    {
        Parameter* existing = findCurrent(pending->getCreationName(), ParameterType::storedProcedure);
        if (!existing)
            existing = findCurrent(pending->getCreationName(), ParameterType::command);
        if (!existing)
            return add(std::move(pending));

        existing->copyFrom(*pending);
        m_database.replacePendingParameter(*pending, *existing);
    }

    void create(const DatabaseParameter& source)
    {
        auto parameter = std::make_unique<Parameter>(&m_manager, source);
        if (!source.defaultValue.isNull())
            parameter->addDefaultValue(source.defaultValue.get(), {}, false);
        parameter->setVendorType(vendorTypeOf(source));

        const std::wstring name = parameter->getStoredName();
        if (std::ranges::count(m_current, name, &Parameter::getStoredName) > 0)
            parameter->setName(name + std::to_wstring(parameter->getNumber()));
        add(std::move(parameter));
    }

    void add(std::unique_ptr<Parameter> parameter)
    {
        m_current.push_back(&m_manager.adoptField(std::move(parameter)));
        m_current.back()->incrementUseCount();
        m_hasAdded = true;
    }

    Parameter* findCurrent(std::wstring_view databaseName, ParameterType type) const
    {
        const auto found = std::ranges::find_if(m_current, [&](const Parameter* parameter) {
            return parameter->getParameterType() == type && equalsNoCase(parameter->getCreationName(), databaseName);
        });
        return found == m_current.end() ? nullptr : *found;
    }

    RDFieldManager& m_manager;
    FieldDatabase& m_database;
    std::vector<DatabaseParameter> m_ofProcedures;
    std::vector<DatabaseParameter> m_ofCommands;
    std::vector<Parameter*> m_current; ///< those that the database has now
    bool m_hasAdded = false;
};

} // namespace

Status RDFieldManager::remapDatabaseFields(bool verifyLinksFirst)
{
    FieldDatabase* database = getDatabase();
    if (!database)
        return Status::ok;
    if (verifyLinksFirst)
        verifyLinkedFields();

    const bool hadDeferredObjects = getHost()->hasDeferredObjects();
    RETURN_IF_ERROR(ParameterRemapping(*this, *database).run());
    return hadDeferredObjects ? getHost()->refreshDeferredObjects() : Status::ok;
}

void RDFieldManager::verifyLinkedFields()
{
    for (Parameter* parameter : fields<Parameter>()) {
        if (parameter->getLinkedFieldName().empty())
            continue;

        RDDatabaseFieldDefinition* field = nullptr;
        if (failed(findDatabaseField(parameter->getLinkedFieldName(), field))) {
            clearCurrentError();
            parameter->setLinkedFieldName({});
        }
        const FieldUse showsInViews(field);
    }
}

void RDFieldManager::useLinkedFields(bool use)
{
    std::vector<FieldUse> uses;
    for (const Parameter* parameter : fields<Parameter>()) {
        if (use && !parameter->getLinkedFieldName().empty())
            uses.emplace_back(findDatabaseFieldByName(parameter->getLinkedFieldName()));
    }
    m_linkedFieldUses.swap(uses);
}

} // namespace zentyr

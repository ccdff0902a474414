// DBDatabaseDefinition: the values of the parameters of tables, which the user gives or a caller hands over, and which
// are remembered by table so that later reading needs no asking.
#include "database/DBDatabaseDefinition.h"

#include "database/DatabaseMessages.h"
#include "database/commands/CommandParameter.h"
#include "database/engine/EngineErrors.h"
#include "database/query/QueryBuilder.h"
#include "fields/RDFieldManager.h"
#include "fields/values/TypedValue.h"
#include "fields/values/VariantValues.h"
#include "model/RDReportDefinition.h"
#include "parameters/DSPromptingVarValue.h"
#include "parameters/ParameterValuesPrompt.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {
namespace {

using PromptingValues = std::vector<std::unique_ptr<DSPromptingVarValue>>;

/// The mode of a command's parameter whose value the user gives; the engine has the others' in ways of its own.
constexpr std::int32_t askedForParameterMode = 0;

bool isTableParameter(const RDPromptingVarFieldDefinition& field)
{
    return field.getParameterType() == ParameterType::storedProcedure ||
           field.getParameterType() == ParameterType::command;
}

/// The discrete values of a set; a set of ranges gives those of its ranges that stand for one value each, as a
/// parameter that takes both keeps its discrete values. A range of several values is refused.
Status discreteValuesOf(const DSPromptingVarValue& value, std::vector<const void*>& values)
{
    if (!value.isRange()) {
        for (std::size_t index = 0; index < value.getNumberOfDiscreteValues(); ++index)
            values.push_back(value.getDiscreteValue(index));
        return Status::ok;
    }
    const ValueType type = value.getPromptingVarField()->getValueType();
    for (std::size_t index = 0; index < value.getNumberOfRanges(); ++index) {
        const ParameterRange range = value.getRange(index);
        const void* start = nullptr;
        const void* end = nullptr;
        if (range.start)
            RETURN_IF_ERROR(range.start->getValue(start));
        if (range.end)
            RETURN_IF_ERROR(range.end->getValue(end));
        const bool isOneValue = (range.flags & RangeFlag::includesBothBounds) == RangeFlag::includesBothBounds &&
                                start && end && compareTypedValues(start, end, type) == 0;
        if (!isOneValue)
            return reportError(Status::notSupported);
        values.push_back(start);
    }
    return Status::ok;
}

/// The engine takes discrete values only: one, a list as an array, or the null value. Without an answer the
/// parameter falls back to its default.
Status promptingValueToVariant(const DSPromptingVarValue& value, Variant& variant)
{
    const RDPromptingVarFieldDefinition& field = *value.getPromptingVarField();
    variant = Variant();
    if (!value.areValuesSet())
        return Status::ok;
    std::vector<const void*> values;
    RETURN_IF_ERROR(discreteValuesOf(value, values));

    const std::size_t count = values.size();
    if (count == 0) {
        variant = Variant::null();
        return Status::ok;
    }
    if (count == 1 && !field.allowsMultipleValues()) {
        variant = storedValueToVariant(field.getValueType(), values[0], queryEngineForm);
        return Status::ok;
    }
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(count));
    if (!array)
        throw std::bad_alloc();
    variant = Variant::adoptArray(array, VT_VARIANT);
    for (LONG index = 0; index < static_cast<LONG>(count); ++index) {
        Variant element =
            storedValueToVariant(field.getValueType(), values[static_cast<std::size_t>(index)], queryEngineForm);
        RETURN_IF_ERROR(getComErrorDescription(SafeArrayPutElement(array, &index, &element)));
    }
    return Status::ok;
}

DSPromptingVarValue* findValueOfParameter(const PromptingValues& values, std::wstring_view name)
{
    const auto found = std::ranges::find_if(values, [name](const auto& value) {
        return equalsNoCase(value->getPromptingVarField()->getCreationName(), name);
    });
    return found == values.end() ? nullptr : found->get();
}

void removeValue(PromptingValues& values, const DSPromptingVarValue* value)
{
    std::erase_if(values, [value](const auto& candidate) { return candidate.get() == value; });
}

/// A value that is given and yet does not become one of the parameter's type is refused, not taken as null.
Status toParameterType(ValueType type, const Variant& given, ValueBytes& value)
{
    value = variantToTypedValue(type, given);
    if (value.isNull() && !given.isEmpty() && !given.isNull())
        return reportError(DatabaseError::invalidArgument);
    return Status::ok;
}

Status takeGivenValue(DSPromptingVarValue& value, const GivenParameterValue& given)
{
    const ValueType type = value.getPromptingVarField()->getValueType();
    value.clearValues();
    for (const GivenParameterValue::Entry& entry : given.values) {
        ValueBytes start;
        RETURN_IF_ERROR(toParameterType(type, entry.start, start));
        if (!entry.isRange) {
            value.addDiscreteValue(start.get());
            continue;
        }
        ValueBytes end;
        RETURN_IF_ERROR(toParameterType(type, entry.end, end));
        RETURN_IF_ERROR(value.addRange(start.get(), end.get(), entry.flags));
    }
    return Status::ok;
}

} // namespace

// Gathering values

PromptingValues DBDatabaseDefinition::makeValuesForTable(const QEObjectRef& table, bool askedForOnly) const
{
    PromptingValues values;
    if (!m_commandParameters.empty()) {
        for (const auto& field : m_commandParameters) {
            const bool isAskedFor = field->getParameterType() != ParameterType::command ||
                                    field->getCommandOption() == askedForParameterMode;
            if (isAskedFor || !askedForOnly)
                values.push_back(std::make_unique<DSPromptingVarValue>(field.get()));
        }
        return values;
    }
    for (RDPromptingVarFieldDefinition* field : m_report.getFieldManager()->fields<RDPromptingVarFieldDefinition>()) {
        IQEParameter* parameter = nullptr;
        if (isTableParameter(*field) && succeeded(table.getParameterByName(field->getCreationName(), parameter)))
            values.push_back(std::make_unique<DSPromptingVarValue>(field));
    }
    clearCurrentError(); // Parameters of other tables are not errors.
    return values;
}

Status DBDatabaseDefinition::askForValues(PromptingValues& values) const
{
    std::vector<DSPromptingVarValue*> asked;
    for (const auto& value : values) {
        if (value->getPromptingVarField()->allowsNull() && !value->areValuesSet())
            value->setDiscreteValue(nullptr);
        asked.push_back(value.get());
    }
    ParameterValuesPrompt prompt(m_report.getReportDocument(), asked);
    return promptUser(prompt);
}

Status DBDatabaseDefinition::collectTableParameterValues(const QEObjectRef& table, bool prompt,
                                                         std::span<const GivenParameterValue> given)
{
    if (!table)
        return reportError(Status::notSupported);
    PromptingValues values = makeValuesForTable(table);
    if (!values.empty()) {
        if (prompt) {
            RETURN_IF_ERROR(askForValues(values));
        } else if (!given.empty()) {
            for (const GivenParameterValue& entry : given) {
                DSPromptingVarValue* value = findValueOfParameter(values, entry.name);
                if (!value)
                    return reportError(DatabaseError::parameterNotFound, entry.name);
                if (!entry.hasValues())
                    removeValue(values, value);
                else
                    RETURN_IF_ERROR(takeGivenValue(*value, entry));
            }
        } else {
            values.clear();
        }
    }
    RETURN_IF_ERROR(passParameterValues(values, table));
    rememberParameterValues(table.getName(), std::move(values));
    return Status::ok;
}

Status DBDatabaseDefinition::collectCommandParameterValues(const QEObjectRef& table, const CommandParameterList& given,
                                                           bool prompt)
{
    if (!table)
        return reportError(Status::notSupported);
    PromptingValues values = makeValuesForTable(table, true);
    if (prompt) {
        if (!values.empty())
            RETURN_IF_ERROR(askForValues(values));
    } else {
        for (const auto& entry : given) {
            DSPromptingVarValue* value = findValueOfParameter(values, entry->name);
            if (!value)
                continue;
            if (entry->hasCurrent())
                value->setDiscreteValue(entry->currentValue.get());
            else if (table->kind() == QETableKind::command && entry->hasDefault())
                value->setDiscreteValue(entry->defaultValue.get());
            else
                removeValue(values, value);
        }
    }
    RETURN_IF_ERROR(passParameterValues(values, table));
    rememberParameterValues(table.getName(), std::move(values));
    return Status::ok;
}

// Handing values over

Status DBDatabaseDefinition::passParameterValues(std::span<DSPromptingVarValue* const> values,
                                                 const QEObjectRef& table) const
{
    if (values.empty() || !table)
        return Status::ok;
    for (const DSPromptingVarValue* value : values) {
        const RDPromptingVarFieldDefinition* field = value->getPromptingVarField();
        IQEParameter* parameter = nullptr;
        if (!field || !isTableParameter(*field))
            continue;
        // A parameter that the table lacks is left out; any other failure is the caller's.
        const Status found = table.getParameterByName(field->getCreationName(), parameter);
        if (found == DatabaseError::parameterNotFound) {
            clearCurrentError();
            continue;
        }
        RETURN_IF_ERROR(found);
        Variant variant;
        RETURN_IF_ERROR(promptingValueToVariant(*value, variant));
        // What is typed behind a password mask is not shown with the query's text.
        parameter->setSecret(field->isPassword());
        RETURN_IF_ERROR(getComErrorDescription(parameter->setValue(variant)));
    }
    return Status::ok;
}

Status DBDatabaseDefinition::passParameterValues(const PromptingValues& values, const QEObjectRef& table) const
{
    std::vector<DSPromptingVarValue*> passed;
    for (const auto& value : values)
        passed.push_back(value.get());
    return passParameterValues(passed, table);
}

Status DBDatabaseDefinition::makeQueryParameters(std::span<DSPromptingVarValue* const> values,
                                                 std::vector<QueryParameter>& parameters) const
{
    for (const DSPromptingVarValue* value : values) {
        const RDPromptingVarFieldDefinition* field = value ? value->getPromptingVarField() : nullptr;
        if (!field || !isTableParameter(*field) || !value->areValuesSet())
            continue;
        Variant variant;
        RETURN_IF_ERROR(promptingValueToVariant(*value, variant));
        for (IQEParameter* parameter : findParametersByName(field->getCreationName()))
            parameter->setSecret(field->isPassword());
        parameters.push_back({field->getCreationName(), std::move(variant)});
    }
    return Status::ok;
}

Status DBDatabaseDefinition::passRememberedValues() const
{
    for (const RememberedValues& group : m_rememberedValues) {
        if (const QEObjectRef table = findTableByAlias(group.name))
            RETURN_IF_ERROR(passParameterValues(group.values, table));
    }
    return Status::ok;
}

// Remembering

void DBDatabaseDefinition::rememberParameterValues(std::wstring_view name, PromptingValues values)
{
    if (values.empty())
        return;
    if (name.empty())
        std::erase_if(m_rememberedValues, [](const auto& group) { return group.name.empty(); });
    else
        forgetParameterValues(name);
    m_rememberedValues.push_back({std::wstring(name), std::move(values)});
}

void DBDatabaseDefinition::forgetParameterValues(std::wstring_view name)
{
    if (name.empty()) {
        m_rememberedValues.clear();
        return;
    }
    const auto last = std::ranges::find_if(m_rememberedValues.rbegin(), m_rememberedValues.rend(),
                                           [name](const auto& group) { return equalsNoCase(group.name, name); });
    if (last != m_rememberedValues.rend())
        m_rememberedValues.erase(std::next(last).base());
}

const PromptingValues* DBDatabaseDefinition::findRememberedValues(std::wstring_view name) const
{
    const auto found = std::ranges::find(m_rememberedValues, name, &RememberedValues::name);
    return found == m_rememberedValues.end() ? nullptr : &found->values;
}

void DBDatabaseDefinition::renameRememberedValues(std::wstring_view oldName, std::wstring_view newName)
{
    if (const auto found = std::ranges::find(m_rememberedValues, oldName, &RememberedValues::name);
        found != m_rememberedValues.end())
        found->name = newName;
}

std::size_t DBDatabaseDefinition::setRememberedFieldValue(const RDPromptingVarFieldDefinition& field,
                                                          const DSPromptingVarValue& value)
{
    std::size_t changed = 0;
    for (RememberedValues& group : m_rememberedValues) {
        for (const auto& remembered : group.values) {
            if (remembered->getPromptingVarField() == &field && remembered.get() != &value) {
                remembered->copyFrom(value);
                ++changed;
            }
        }
    }
    return changed;
}

DSPromptingVarValue* DBDatabaseDefinition::findRememberedValueByFieldId(std::uint16_t fieldNumber) const
{
    for (const RememberedValues& group : m_rememberedValues) {
        for (const auto& value : group.values) {
            if (value->getPromptingVarField() && value->getPromptingVarField()->getNumber() == fieldNumber)
                return value.get();
        }
    }
    return nullptr;
}

void DBDatabaseDefinition::recordSavedLegacyValue(std::wstring name, ValueBytes value)
{
    m_savedLegacyValues.insert_or_assign(std::move(name), std::move(value));
}

bool DBDatabaseDefinition::lookupSavedLegacyValue(std::wstring_view name, ValueBytes& value) const
{
    value = {};
    const auto found = m_savedLegacyValues.find(name);
    if (found == m_savedLegacyValues.end())
        return false;
    value = found->second;
    return true;
}

// The parameter fields of commands, until the field manager takes them

std::unique_ptr<RDFieldDefinition> DBDatabaseDefinition::takePendingParameter()
{
    if (m_commandParameters.empty())
        return nullptr;
    std::unique_ptr<RDFieldDefinition> taken = std::move(m_commandParameters.front());
    m_commandParameters.erase(m_commandParameters.begin());
    return taken;
}

void DBDatabaseDefinition::replacePendingParameter(const RDPromptingVarFieldDefinition& pending,
                                                   RDPromptingVarFieldDefinition& existing)
{
    for (RememberedValues& group : m_rememberedValues) {
        for (const auto& value : group.values) {
            if (value->getPromptingVarField() == &pending)
                value->setPromptingVarField(&existing);
        }
    }
}

} // namespace zentyr

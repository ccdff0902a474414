/*
 * Answers questions about an engine table in the report's terms and turns its fields and
 * parameters into the descriptions that the report keeps. Lists and lookups hand out plain
 * pointers to the engine's objects, without a counted reference. The user's options are read at
 * each call, so a changed option shows in the next name or field list. describeParameter() settles
 * the value type first, because the prompting and the default value are both converted to it.
 */
#include "database/engine/QEObjectRef.h"

#include "database/DatabaseMessages.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/EngineValues.h"
#include "database/engine/ParameterPrompting.h"
#include "support/errors/ErrorChain.h"
#include "support/options/DatabaseOptions.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {

Status QEObjectRef::setName(std::wstring_view alias) const
{
    return getComErrorDescription(m_table->setAlias(alias));
}

std::wstring QEObjectRef::getDisplayName() const
{
    const std::wstring description = m_table->description();
    // A table without a description shows its name whatever the option says, which avoids empty
    // brackets. With both shown, the alias Orders and the description Sales give "Orders [Sales]".
    switch (description.empty() ? DisplayFieldBy::name : getDatabaseOptions().displayFieldBy) {
    case DisplayFieldBy::description: return description;
    case DisplayFieldBy::nameAndDescription: return getName() + L" [" + description + L']';
    default: return getName();
    }
}

std::vector<IQEField*> QEObjectRef::getChildren() const
{
    std::vector<IQEField*> fields;
    for (std::size_t i = 0; i < m_table->fieldCount(); ++i)
        fields.push_back(m_table->fieldAt(i));
    // The sort is stable, so names that compareStrings() finds equal stay in the engine's order.
    if (getDatabaseOptions().sortFieldNames)
        std::ranges::stable_sort(fields,
                                 [](IQEField* a, IQEField* b) { return compareStrings(a->name(), b->name()) < 0; });
    return fields;
}

Status QEObjectRef::getChildByName(std::wstring_view name, IQEField*& field) const
{
    // A column's own name may end in a blank.
    field = m_table->findField(name);
    // Trimming is only the second try: for "Total " a column of exactly that name wins over
    // "Total".
    if (!field)
        field = m_table->findField(trim(name));
    return field ? Status::ok : reportError(FieldError::columnNotFound, name);
}

bool QEObjectRef::hasMemoOrBlobField() const
{
    for (std::size_t i = 0; i < m_table->fieldCount(); ++i) {
        if (m_table->fieldAt(i)->isLong())
            return true;
    }
    return false;
}

std::vector<IQEParameter*> QEObjectRef::getParameters(bool inputsOnly) const
{
    using enum QEParameterDirection;
    std::vector<IQEParameter*> parameters;
    for (std::size_t i = 0; i < m_table->parameterCount(); ++i) {
        IQEParameter* parameter = m_table->parameterAt(i);
        // Parameters that only hand a value back are left out when the caller wants those it has
        // to fill.
        if (!inputsOnly || parameter->direction() == input || parameter->direction() == inputOutput)
            parameters.push_back(parameter);
    }
    return parameters;
}

Status QEObjectRef::getParameterByName(std::wstring_view name, IQEParameter*& parameter) const
{
    parameter = m_table->findParameter(trim(name));
    return parameter ? Status::ok : reportError(DatabaseError::parameterNotFound, name);
}

DatabaseColumn describeColumn(IQEField& field, DateTimeConversion conversion)
{
    const QEObjectRef table(field.table());
    const auto [type, length] = getReportType(field, conversion);
    // Whether a column can be selected on the server depends on its whole table: one long field
    // rules out each column of that table. The fields are scanned anew for each column described.
    return {.tableName = table.getName(),
            .name = field.name(),
            .valueType = type,
            .length = length,
            .description = field.description(),
            .canBeSelectedOnServer = !table.hasMemoOrBlobField(),
            .object = &field};
}

Status describeParameter(IQEParameter& parameter, DatabaseParameter& description)
{
    const ValueType type = getReportType(parameter).type;
    const QEPropertyBagRef connection(parameter.table()->connection());
    // Replaces the whole description, so the vendor, the prompting and the default value have to
    // be filled in after it.
    description = {.name = parameter.name(),
                   .prompt = parameter.description(),
                   .valueType = isIntegerType(type) ? ValueType::number : type,
                   .allowsNull = parameter.allowsNull(),
                   .allowsMultipleValues = parameter.allowsMultipleValues(),
                   .vendor = connection.getStringProperty(L"VendorType")};
    if (description.vendor.empty())
        description.vendor = connection.getStringProperty(L"ServerType");
    description.prompting = promptingFromEngine(parameter.prompting(), description.valueType);

    Variant defaultValue;
    // On failure here or in the conversion below, the rest of the description is already filled
    // in, so the caller must go by the status.
    RETURN_IF_ERROR(getComErrorDescription(parameter.getDefaultValue(defaultValue)));
    return valueFromVariant(defaultValue, description.valueType, description.defaultValue);
}

} // namespace zentyr

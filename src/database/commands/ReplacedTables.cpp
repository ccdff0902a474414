// DBDatabaseDefinition: preparing a table that takes the place of another, and moving the report's fields over to it.
#include "database/DBDatabaseDefinition.h"

#include "database/commands/CommandParameter.h"
#include "database/engine/EngineErrors.h"
#include "fields/RDFieldManager.h"
#include "support/errors/ErrorChain.h"
#include "model/RDReportDefinition.h"

namespace zentyr {
namespace {

bool isMemo(ValueType type)
{
    return type == ValueType::transientMemo || type == ValueType::persistentMemo;
}

bool isNumeric(ValueType type)
{
    return static_cast<std::int32_t>(type) <= static_cast<std::int32_t>(ValueType::currency);
}

/// Whether a field of the old type may stand in the new field's place without the report noticing.
bool canTakeType(ValueType oldType, ValueType newType)
{
    return oldType == newType || (isMemo(oldType) && (isMemo(newType) || newType == ValueType::string)) ||
           (isNumeric(oldType) && isNumeric(newType));
}

} // namespace

Status DBDatabaseDefinition::refreshReplacedCommand(const QEObjectRef& table, std::wstring_view name, bool prompt,
                                                    const CommandParameterList* parameters)
{
    if (!table)
        return Status::ok;
    CommandParameterList own;
    if (!parameters) {
        RETURN_IF_ERROR(buildParametersFromEngine(table.getParameters(true), own));
        if (!own.empty())
            parameters = &own;
    }
    return setUpCommandTable(table, parameters, prompt, name);
}

Status DBDatabaseDefinition::carryFieldsOver(const QEObjectRef& oldTable, const QEObjectRef& newTable)
{
    if (!oldTable || !newTable)
        return Status::ok;
    const bool describesAll = newTable->fieldCount() == 0;
    for (std::size_t index = 0; index < oldTable->fieldCount(); ++index) {
        IQEField& field = *oldTable->fieldAt(index);
        if (!describesAll && !newTable->findField(field.name()))
            continue;
        RETURN_IF_ERROR(getComErrorDescription(
            newTable->defineField(field.name(), field.description(), field.valueType(), field.length(), nullptr)));
    }
    return Status::ok;
}

Status DBDatabaseDefinition::mapFieldsByPosition(const QEObjectRef& oldTable, const QEObjectRef& newTable)
{
    if (!oldTable || !newTable)
        return reportError(Status::notSupported);
    // By the tables' own order, whatever order the user's options show fields in.
    RDFieldManager& fields = *m_report.getFieldManager();
    const std::size_t newCount = newTable->fieldCount();
    for (std::size_t index = 0; index < oldTable->fieldCount(); ++index) {
        IQEField& oldField = *oldTable->fieldAt(index);
        IQEField* newField = index < newCount ? newTable->fieldAt(index) : nullptr;
        const DatabaseColumn oldColumn = describe(oldField);
        if (newField && canTakeType(oldColumn.valueType, describe(*newField).valueType)) {
            if (fields.remapDatabaseField(oldColumn, describe(*newField)))
                replaceLinkField(oldField, newField);
            continue;
        }
        replaceLinkField(oldField, nullptr);
        fields.removeDatabaseFieldForColumn(oldColumn);
    }
    return Status::ok;
}

void DBDatabaseDefinition::replaceLinkField(IQEField& field, IQEField* replacement)
{
    std::erase_if(m_links, [&](const QELinkRef& link) {
        const bool isFrom = link.getFirstField() == &field;
        const bool isTo = link.getSecondField() == &field;
        if (!isFrom && !isTo)
            return false;
        if (!replacement)
            return true;
        const HRESULT result = isFrom ? link.get()->setFromField(replacement) : link.get()->setToField(replacement);
        return FAILED(result); // A link that cannot take the field would join nothing.
    });
}

} // namespace zentyr

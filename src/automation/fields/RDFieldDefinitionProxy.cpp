/*
 * Does the work of the field proxies that does not depend on a kind's interface: finding the
 * report's automation object, sorting a field into a kind, and fetching a field's value from the
 * record window. The members for the current, previous and next value all end in getFieldValue,
 * which treats having no value to show as a success with an empty VARIANT.
 */
#include "automation/fields/RDFieldDefinitionProxy.h"

#include "automation/report/CMReport.h"
#include "document/RDReportDocument.h"
#include "fields/values/DSFieldDataValue.h"
#include "records/window/DSRecordWindow.h"
#include "support/com/ComErrors.h"

namespace zentyr {

// QueryInterface adds the reference that the caller has to release. A document of another class,
// or a report without an automation object, gives E_POINTER.
HRESULT queryReportOf(ObjectDocument* document, IReport** report) noexcept
{
    auto* reportDocument = dynamic_cast<RDReportDocument*>(document);
    CMReport* owner = reportDocument ? CMReport::of(*reportDocument) : nullptr;
    return owner ? owner->QueryInterface(__uuidof(IReport), reinterpret_cast<void**>(report)) : E_POINTER;
}

ZTFieldKind automationKindOf(const RDFieldDefinition& field)
{
    // In this order: a kind that is also another answers as the first.
    if (field.isDatabaseField())
        return ztDatabaseField;
    if (field.isFormulaField())
        return ztFormulaField;
    if (field.isSpecialVarField())
        return ztSpecialVarField;
    if (field.isGroupNameField())
        return ztGroupNameField;
    if (field.isParameterField())
        return ztParameterField;
    if (field.isSummaryField())
        return ztSummaryField;
    if (field.isRunningTotalField())
        return ztRunningTotalField;
    if (field.isSQLExpressionField())
        return ztSQLExpressionField;
    return ZTFieldKind{};
}

AutomationResult getFieldValue(const RDFieldDefinition* field, RecordPosition position, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    // Emptied before the field is tested, so that a failure on any later line still leaves the
    // host a valid, empty VARIANT.
    VariantInit(value);
    if (!field)
        return E_POINTER;
    // Unused, memo and blob or graphic fields have no value for a host, which is not an error.
    if (!field->isUsed() || field->isMemoType() || field->isBlobOrGraphicType())
        return S_OK;
    auto* document = dynamic_cast<RDReportDocument*>(field->getDocument());
    DSRecordWindow* window = document ? document->getEventSink() : nullptr;
    if (!window)
        return S_OK;

    // A position other than previous or next counts as the current record.
    const DSRecordWindow::Which which = position == RecordPosition::previous ? DSRecordWindow::Which::previous
                                        : position == RecordPosition::next   ? DSRecordWindow::Which::next
                                                                             : DSRecordWindow::Which::current;
    FieldValueRef holder;
    // The window takes the field as non-const, hence the cast.
    RETURN_IF_ERROR(window->getFieldValue(const_cast<RDFieldDefinition&>(*field), holder, which));
    if (!holder)
        return S_OK;
    const void* bytes = nullptr;
    RETURN_IF_ERROR(holder->getValue(bytes));
    *value = storedValueToVariant(field->getValueType(), bytes, automationValueForm).detach();
    return S_OK;
}

HRESULT RDFieldDefinitionProxy::get_UseCount(long* count)
{
    return read(count, [](const RDFieldDefinition& field) { return static_cast<long>(field.getUseCount()); });
}

HRESULT RDFieldDefinitionProxy::getName(BSTR* name)
{
    return read(name, &RDFieldDefinition::getName);
}

} // namespace zentyr

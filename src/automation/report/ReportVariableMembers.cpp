/*
 * Gives a host access to formula variables, the format style, hidden-object data and subreports.
 * Variable values can be read or set only while formattingVariables finds a running job with an
 * event window; both accessors then look the variable up through findFormattingVariable and
 * convert between VARIANT and FLValue. Binding walks tables and columns through the report's own
 * automation objects and repeats itself on subreports when asked. The members that change the
 * report first check that it may be changed or at least has a definition.
 */
#include "automation/AutomationMessages.h"
#include "support/com/EnumArgument.h"
#include "automation/report/CMReport.h"
#include "designer/commands/report/RDReportFormatStyleCommand.h"
#include "document/RDReportDocument.h"
#include "formula/FLFormulaInterface.h"
#include "formula/runtime/FLValue.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "framework/Bstr.h"
#include "model/RDReportDefinition.h"
#include "model/objects/RDReportObject.h"
#include "fields/RDFieldDefinition.h"
#include "support/com/CSProxy.h"
#include "records/window/DSRecordWindow.h"
#include "support/com/ComErrors.h"
#include "support/com/VariantArguments.h"

// The report's variables, which formulas share, and which a host reads and sets while pages are formatted; the
// report's format style; the report's subreports and the binding of their unbound fields; and the data of hidden
// objects.

namespace zentyr {
namespace {

/// The longest text that a variable holds.
constexpr std::size_t longestVariableText = 65534;

/// A report variable's type is one step along the formula types.
FormulaType variableTypeOf(std::int32_t automationType)
{
    // The cast checks nothing, so the caller must have tested the range first, as
    // AddReportVariable does. An automation value of n becomes the formula type numbered n + 1.
    return static_cast<FormulaType>(automationType + 1);
}

FLFormulaVariable* findReportVariable(RDReportDefinition& report, BSTR name)
{
    // A report without a formula interface gives null, the same answer as an unknown name. Only
    // global variables are searched, so one that is local to a formula is not found.
    FLFormulaInterface* formulas = report.getFormulaInterface();
    return formulas ? formulas->variables().findVariable(name, VariableScope::global, nullptr) : nullptr;
}

/// The variable of that name while pages are formatted, or the error that refuses a host's call.
AutomationResult findFormattingVariable(RDReportDefinition* report, const FLFormulaVariableValues* values, BSTR name,
                                        FLFormulaVariable*& variable)
{
    if (!report)
        return E_POINTER;
    // Null values mean that no pages are being formatted for the host. This is tested before the
    // name, so a call at the wrong time gets E_ACCESSDENIED whatever name it passes.
    if (!values)
        return E_ACCESSDENIED;
    if (!name)
        return E_POINTER;
    variable = findReportVariable(*report, name);
    return variable ? AutomationResult(S_OK) : AutomationResult(AutomationText::reportVariableMissing);
}

Variant variantFromVariable(const FLValue& value)
{
    switch (value.type()) {
    case FormulaType::number:
    case FormulaType::currency: return Variant(value.number());
    case FormulaType::boolean: return Variant(value.flag());
    case FormulaType::date: return variantFromDate(value.day());
    case FormulaType::time: return variantFromTime(value.seconds());
    case FormulaType::dateTime: return variantFromDateTime(value.day(), value.seconds());
    case FormulaType::string: return Variant(value.text());
    default: break;
    }
    // A type with no counterpart above gives an empty variant and not an error.
    return Variant();
}

/// E_INVALIDARG for a value that does not suit the variable's type.
HRESULT storeInVariable(FLValue& stored, FormulaType type, const VARIANT& given)
{
    // The type is read behind a by-reference variant, since script hosts often pass variables that
    // way. Testing given.vt directly would refuse them for the VT_BYREF bit.
    const VARTYPE kind = dereference(given).vt;
    switch (type) {
    case FormulaType::number:
    case FormulaType::currency:
        if (kind != VT_R8 && kind != VT_I2 && kind != VT_I4)
            return E_INVALIDARG;
        // FLValue keeps numbers multiplied by numberScale, so the host's value is scaled on the
        // way in. Only VT_R8, VT_I2 and VT_I4 get this far; a VT_R4 or VT_CY, for example, is
        // refused even for a currency variable.
        stored.setScaled(getDoubleFromVariant(given) * numberScale, type);
        return S_OK;
    case FormulaType::boolean:
        if (kind != VT_BOOL)
            return E_INVALIDARG;
        stored.setBoolean(getBooleanFromVariant(given));
        return S_OK;
    case FormulaType::date:
    case FormulaType::time:
    case FormulaType::dateTime: {
        if (kind != VT_DATE)
            return E_INVALIDARG;
        const DateTime moment = getDateTimeFromVariant(given);
        // Only the part that the variable's type holds is kept: a date variable given a day with a
        // time drops the time, and a time variable drops the day.
        if (type == FormulaType::date)
            stored.setDate(moment.day);
        else if (type == FormulaType::time)
            stored.setTime(moment.second);
        else
            stored.setDateTime(moment);
        return S_OK;
    }
    case FormulaType::string: {
        if (kind != VT_BSTR)
            return E_INVALIDARG;
        const std::wstring text = getStringFromVariant(given);
        // Longer text is cut without an error: of 70000 characters the first 65534 are stored. The
        // view avoids a second copy, and substr at position 0 is valid for an empty text too.
        stored.setString(std::wstring_view(text).substr(0, longestVariableText));
        return S_OK;
    }
    default: break;
    }
    return E_INVALIDARG;
}

/// The unbound field object that a column of that name binds to, or null: an object of the document by the name, which
/// shows a formula of the kind that an unbound field has.
RDReportObject* findUnboundObject(RDReportDocument& document, std::wstring_view name)
{
    // The document must have a definition, as it is used here without a test.
    RDReportObject* object = document.getReportDefinition()->findObjectByName(name);
    const RDFieldDefinition* field = object ? object->getFieldDefinition() : nullptr;
    return field && field->isFormulaField() && field->isSortableField() ? object : nullptr;
}

/// An unbound number takes a column of any kind of number; any other unbound field only its own type.
bool valueTypesMatch(ValueType unbound, ValueType column)
{
    // The widening goes one way: an unbound number accepts an integer column, but an unbound field
    // of an integer type does not accept a number column.
    if (unbound == ValueType::number)
        return column == ValueType::number || isIntegerType(column);
    return unbound == column;
}

/// Gives each unbound field that a column of the table names the column as its source.
HRESULT bindTableColumns(RDReportDocument& document, IDatabaseTable& table, std::int32_t matchType)
{
    Bstr tableName;
    RETURN_IF_FAILED(table.get_Name(tableName.put()));
    ComPtr<IDatabaseFieldDefinitions> columns;
    RETURN_IF_FAILED(table.get_Fields(columns.put()));
    LONG count = 0;
    RETURN_IF_FAILED(columns->get_Count(&count));
    // Automation collections count from 1, so the last index is count itself.
    for (LONG index = 1; index <= count; ++index) {
        ComPtr<IDatabaseFieldDefinition> column;
        RETURN_IF_FAILED(columns->get_Item(index, column.put()));
        Bstr columnName;
        RETURN_IF_FAILED(column->get_DatabaseFieldName(columnName.put()));
        std::wstring name;
        // Object names are matched against the column name with everything but letters and digits
        // removed: the column "Order ID" or "Order_ID" looks for an object called "OrderID". Two
        // columns that shrink to the same name reach the same object, and the later one is applied
        // last.
        std::ranges::copy_if(columnName.view(), std::back_inserter(name),
                             [](wchar_t each) { return IsCharAlphaNumericW(each); });
        RDReportObject* unbound = findUnboundObject(document, name);
        const auto* columnField = getProxiedObject<RDFieldDefinition>(column.get());
        // A column without a matching object is the normal case and is passed over, not reported.
        if (!unbound || !columnField)
            continue;
        const RDFieldDefinition& formula = *unbound->getFieldDefinition();
        // Value types are compared only for ztBMTNameAndValue; with another match type the name
        // alone decides.
        if (matchType == ztBMTNameAndValue && !valueTypesMatch(formula.getValueType(), columnField->getValueType()))
            continue;
        RDReportObject* shown = document.getReportDefinition()->findObjectShowingField(formula);
        if (!shown)
            continue;
        ComPtr<IFieldObject> object;
        RETURN_IF_FAILED(shown->queryProxyInterface(__uuidof(IFieldObject), object.putVoid()));
        // The source is built from the full names, not the shortened one used for the search:
        // table Orders and column "Order ID" give {Orders.Order ID}.
        const std::wstring source =
            L"{" + std::wstring(tableName.view()) + L"." + std::wstring(columnName.view()) + L"}";
        // An error ends the walk at once, and nothing here takes back the columns bound before it.
        RETURN_IF_FAILED(object->SetUnboundFieldSource(Bstr(source).get()));
    }
    return S_OK;
}

} // namespace

HRESULT CMReport::AutoSetUnboundFieldSource(ZTBindingMatchType given, VARIANT bindSubreports)
{
    const std::int32_t matchType = enumArgument(given);
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(checkEditable());
        ComPtr<IDatabase> database;
        RETURN_IF_FAILED(get_Database(database.put()));
        ComPtr<IDatabaseTables> tables;
        RETURN_IF_FAILED(database->get_Tables(tables.put()));
        LONG count = 0;
        RETURN_IF_FAILED(tables->get_Count(&count));
        for (LONG index = 1; index <= count; ++index) {
            ComPtr<IDatabaseTable> table;
            RETURN_IF_FAILED(tables->get_Item(index, table.put()));
            RETURN_IF_FAILED(bindTableColumns(m_document, *table, matchType));
        }

        // This report's own tables are bound by now; the argument decides only about the
        // subreports. Absent or false ends the call with success, and a variant that is not a
        // boolean is an invalid argument.
        if (isAbsentVariant(bindSubreports))
            return S_OK;
        if (!isBooleanVariant(bindSubreports))
            return E_INVALIDARG;
        if (!getBooleanFromVariant(bindSubreports))
            return S_OK;
        // Each subreport runs this same method with the same arguments, so it binds its own tables
        // to its own objects and passes the request on to subreports of its own. The first failure
        // stops the rest.
        for (RDReportDocument* subreport : m_document.getSubreportDocuments())
            RETURN_IF_FAILED(attachTo(*subreport).AutoSetUnboundFieldSource(given, bindSubreports));
        return S_OK;
    });
}

HRESULT CMReport::AddReportVariable(ZTReportVariableValueType given, BSTR name, LONG, VARIANT)
{
    // The array size and the last argument are taken and not used.
    const std::int32_t type = enumArgument(given);
    return call([&]() -> AutomationResult {
        RDReportDefinition* report = nullptr;
        RETURN_IF_FAILED(editableDefinition(report));
        if (!name)
            return E_POINTER;
        // Tested on the integer, before variableTypeOf turns it into a formula type, because a
        // host can pass a number that is not in the enumeration.
        if (type < ztRVNumber || type > ztRVString)
            return E_INVALIDARG;
        FLFormulaInterface* formulas = report->getFormulaInterface();
        if (!formulas)
            return E_POINTER;
        // Looked up in the same global scope in which the variable is then created, so a second
        // call with the same name is answered with an error and the first variable stays as it is.
        if (formulas->variables().findVariable(name, VariableScope::global, nullptr))
            return AutomationText::reportVariableExists;
        // The report holds it from now on, whether or not a formula uses it.
        formulas->variables().createVariable(name, variableTypeOf(type), VariableScope::global, nullptr).addUse();
        return S_OK;
    });
}

HRESULT CMReport::GetReportVariableValue(BSTR name, VARIANT* value)
{
    return call(value, [&]() -> AutomationResult {
        FLFormulaVariableValues* values = formattingVariables();
        FLFormulaVariable* variable = nullptr;
        RETURN_IF_FAILED(findFormattingVariable(definition(), values, name, variable).toHResult(__uuidof(IReport)));
        // A variable that holds no value yet, or a null one, is returned as an empty variant with
        // success; only an unknown name is an error. Otherwise detach hands the variant's contents
        // to the host, which has to clear them.
        const FLValue* held = values->findValue(*variable);
        *value = held && !held->isNull() ? variantFromVariable(*held).detach() : VARIANT{};
        return S_OK;
    });
}

HRESULT CMReport::SetReportVariableValue(BSTR name, VARIANT value)
{
    return call([&]() -> AutomationResult {
        FLFormulaVariableValues* values = formattingVariables();
        FLFormulaVariable* variable = nullptr;
        RETURN_IF_FAILED(findFormattingVariable(definition(), values, name, variable).toHResult(__uuidof(IReport)));
        // Converted into a separate value first. If the host gives a string for a number variable,
        // storeInVariable fails, the call returns, and the variable keeps what it held;
        // getValueForWriting is reached only with a value of the right type.
        FLValue converted(variable->valueType());
        RETURN_IF_FAILED(storeInVariable(converted, variable->valueType(), value));
        values->getValueForWriting(*variable) = std::move(converted);
        return S_OK;
    });
}

FLFormulaVariableValues* CMReport::formattingVariables() const
{
    // Only while a job formats pages and a formatting event gives the host its records.
    DSRecordWindow* window = m_document.getEventSink();
    // Null if the job is not running, no event window is set or the window has no manager.
    // GetReportVariableValue and SetReportVariableValue turn that null into E_ACCESSDENIED.
    return m_document.isBusy() && window ? window->getVariableManager() : nullptr;
}

HRESULT CMReport::get_ReportFormatStyle(ZTReportFormatStyle* value)
{
    return call(value, [&]() -> HRESULT {
        RDReportDefinition* report = nullptr;
        // Reading goes through editableDefinition too, so it is refused in the same states as a
        // change.
        RETURN_IF_FAILED(editableDefinition(report));
        return returnValue(report->settings().reportFormatStyle, value);
    });
}

HRESULT CMReport::put_ReportFormatStyle(ZTReportFormatStyle given)
{
    const std::int32_t style = enumArgument(given);
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkEditable());
        if (style < ztRFStandardStyle || style > ztRFMartoonTealBoxStyle)
            return E_INVALIDARG;
        // The style is changed by a command and not written into the settings directly. Views and
        // the modified flag follow only if the command succeeds.
        RETURN_IF_FAILED(
            comErrorFromStatus(__uuidof(IReport), m_document.doCommand(std::make_unique<RDReportFormatStyleCommand>(
                                                      m_document, static_cast<ReportFormatStyle>(style)))));
        m_document.updateViews(ViewHint::reportChanged);
        m_document.setModified(true);
        return S_OK;
    });
}

HRESULT CMReport::get_EnableGeneratingDataForHiddenObject(VARIANT_BOOL* value)
{
    return call(value, [&]() -> HRESULT {
        if (!definition())
            return E_POINTER;
        // The setting belongs to the main document, so a subreport answers with its main report's
        // value. If the main document is not a report document, the answer is false.
        const auto* main = dynamic_cast<const RDReportDocument*>(&m_document.getMainDocument());
        return returnValue(main && main->generatesHiddenObjectData(), value);
    });
}

HRESULT CMReport::put_EnableGeneratingDataForHiddenObject(VARIANT_BOOL value)
{
    return call([&]() -> AutomationResult {
        if (!definition())
            return E_POINTER;
        auto* main = dynamic_cast<RDReportDocument*>(&m_document.getMainDocument());
        const bool wanted = value != VARIANT_FALSE;
        // Setting the value that is already there ends here, so it adds no history entry and does
        // not mark the report as modified.
        if (!main || main->generatesHiddenObjectData() == wanted)
            return S_OK;
        main->setGeneratesHiddenObjectData(wanted);
        RETURN_IF_FAILED(recordChangeInHistory(m_document, __uuidof(IReport)));
        m_document.updateViews(ViewHint::reportChanged);
        m_document.setModified(true);
        return S_OK;
    });
}

HRESULT CMReport::OpenSubreport(BSTR name, IReport** subreport)
{
    return call(subreport, [&]() -> AutomationResult {
        if (!definition())
            return E_POINTER;
        // A null name is treated as an empty one. The comparison is exact, including case, and the
        // first subreport that matches is taken.
        const std::wstring_view wanted = name ? std::wstring_view(name) : std::wstring_view();
        for (RDReportDocument* each : m_document.getSubreportDocuments()) {
            if (each->getReportName() != wanted)
                continue;
            CMReport& found = attachTo(*each);
            // A subreport opened for the first time takes over this report's application; one that
            // already has an application keeps it.
            if (!found.getApplication() && m_application)
                found.setApplication(*m_application);
            // QueryInterface adds the reference that the host receives and must release.
            return found.QueryInterface(__uuidof(IReport), reinterpret_cast<void**>(subreport));
        }
        return AutomationText::invalidSubreportName;
    });
}

} // namespace zentyr

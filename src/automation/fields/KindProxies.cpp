/*
 * Answers a host's calls on database fields, formulas, SQL expressions, group names and special
 * fields from the field definitions behind the proxies. Simple reads go through the base's read,
 * or through call where the document is needed too. A change of text runs through changeField,
 * which first asks checkAcceptsChanges whether the document may be changed, then hands the report
 * document, its definition and the field to the change. The two Check members share reportCheck,
 * which turns a compile status into a flag and a message.
 */
#include "automation/fields/KindProxies.h"

#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

RDReportDocument* reportDocumentOf(ObjectDocument* document)
{
    return dynamic_cast<RDReportDocument*>(document);
}

// SysStringLen, not the first null character, ends the text, so a BSTR with embedded nulls keeps
// its full length. A null BSTR, which COM treats as an empty string, gives an empty text.
std::wstring textOf(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

/// Hands a formula's text to the host, and tells the document in which syntax it is written.
HRESULT handOutFormulaText(ObjectDocument* document, const RDFormulaFieldDefinitionBase& formula, BSTR* text)
{
    // With a null document or one of another class the text still goes out; only no syntax is
    // recorded.
    if (RDReportDocument* report = reportDocumentOf(document))
        report->setLastReadFormulaSyntax(formula.getSyntax());
    return copyStringToBstr(text, formula.getText());
}

/// The body of a member that changes its field: the field, a document that accepts changes, and its definition.
template <class Field, class Change>
AutomationResult changeField(ObjectDocument* document, Field* field, Change&& change)
{
    if (!field)
        return E_POINTER;
    // The check succeeds only for an RDReportDocument, so the cast below it can be dereferenced
    // without a test of its own. The two must stay in this order.
    RETURN_IF_FAILED(checkAcceptsChanges(document));
    RDReportDocument& report = *reportDocumentOf(document);
    RDReportDefinition* definition = report.getReportDefinition();
    if (!definition)
        return E_POINTER;
    // The change may return nothing, as in the formula's put_Text, or a result, as in that of the
    // SQL expression; resultOf brings both to one AutomationResult.
    return resultOf(change, report, *definition, *field);
}

} // namespace

HRESULT checkAcceptsChanges(ObjectDocument* document)
{
    const RDReportDocument* report = reportDocumentOf(document);
    if (!report)
        return E_POINTER;
    return report->isBusy() ? E_ACCESSDENIED : S_OK;
}

// Both outputs start as a pass, true and a null message, so Status::ok needs no more work. For a
// failing status the result of getErrorText is dropped: the host gets its false even if no text is
// found.
HRESULT reportCheck(Status status, VARIANT_BOOL* ok, BSTR* errorText)
{
    if (!ok || !errorText)
        return E_POINTER;
    *ok = VARIANT_TRUE;
    *errorText = nullptr;
    if (status == Status::ok)
        return S_OK;
    *ok = VARIANT_FALSE;
    std::wstring message;
    static_cast<void>(getErrorText(setCurrentErrorCode(status), message));
    return copyStringToBstr(errorText, message);
}

// Database fields

HRESULT RDDatabaseFieldDefinitionProxy::get_DatabaseFieldName(BSTR* name)
{
    return read(name, [](const RDDatabaseFieldDefinition& field) { return field.getColumn().name; });
}

HRESULT RDDatabaseFieldDefinitionProxy::get_TableAliasName(BSTR* name)
{
    return read(name, &RDDatabaseFieldDefinition::getTableName);
}

HRESULT RDDatabaseFieldDefinitionProxy::get_DatabaseFieldDisplayName(BSTR* name)
{
    return read(name, [](const RDDatabaseFieldDefinition& field) { return field.getDisplayName(); });
}

// Formulas

HRESULT RDFormulaFieldDefinitionProxy::get_FormulaFieldName(BSTR* name)
{
    return read(name, &RDFormulaFieldDefinition::getStoredName);
}

HRESULT RDFormulaFieldDefinitionProxy::get_Text(BSTR* text)
{
    // The syntax is recorded on the document, which read does not hand to its reader, so this goes
    // through call and tests the target itself.
    return call(text, [&] { return target() ? handOutFormulaText(getDocument(), *target(), text) : E_POINTER; });
}

// The text is taken to be in the syntax that the document has for automation at the time of the
// call. get_Text reports the formula's own syntax instead, and the two can differ.
HRESULT RDFormulaFieldDefinitionProxy::put_Text(BSTR text)
{
    return call([&] {
        return changeField(
            getDocument(), target(),
            [&](RDReportDocument& document, RDReportDefinition& definition, RDFormulaFieldDefinition& formula) {
                // A text that does not compile is kept: Check tells the host why.
                definition.setFormulaText(formula, textOf(text), document.getAutomationFormulaSyntax());
            });
    });
}

HRESULT RDFormulaFieldDefinitionProxy::Check(VARIANT_BOOL* ok, BSTR* errorText)
{
    return call([&]() -> HRESULT {
        if (!target())
            return E_POINTER;
        return reportCheck(target()->compile(), ok, errorText);
    });
}

// SQL expressions

HRESULT RDSQLExpressionFieldDefinitionProxy::get_SQLExpressionFieldName(BSTR* name)
{
    return read(name, &RDSQLExpressionFieldDefinition::getStoredName);
}

HRESULT RDSQLExpressionFieldDefinitionProxy::get_Text(BSTR* text)
{
    return read(text, &RDSQLExpressionFieldDefinition::getExpressionText);
}

HRESULT RDSQLExpressionFieldDefinitionProxy::put_Text(BSTR text)
{
    return call([&] {
        return changeField(
            getDocument(), target(),
            [&](RDReportDocument&, RDReportDefinition& definition, RDSQLExpressionFieldDefinition& field) {
                // Unlike the formula's change, this one returns what the definition answers, so a
                // failure there fails the put.
                return definition.setSqlExpressionText(field, textOf(text));
            });
    });
}

HRESULT RDSQLExpressionFieldDefinitionProxy::Check(VARIANT_BOOL* ok, BSTR* errorText)
{
    return call([&]() -> HRESULT {
        if (!target())
            return E_POINTER;
        return reportCheck(target()->verify(), ok, errorText);
    });
}

// Group names

HRESULT RDGroupNameFieldDefinitionProxy::get_Kind(ZTFieldKind* kind)
{
    return answer(kind, [] { return ztGroupNameField; });
}

HRESULT RDGroupNameFieldDefinitionProxy::get_GroupNameFieldName(BSTR* name)
{
    return read(name, &RDGroupNameFieldDefinition::getName);
}

HRESULT RDGroupNameFieldDefinitionProxy::get_GroupNumber(short* number)
{
    // The index counts from 0 and the host's number from 1: group index 0 answers 1, index 2
    // answers 3.
    return read(number,
                [](const RDGroupNameFieldDefinition& field) { return static_cast<short>(field.getGroupIndex() + 1); });
}

// A group without a formula for its name answers an empty text with success; E_POINTER is kept for
// a field that has gone.
HRESULT RDGroupNameFieldDefinitionProxy::get_GroupNameConditionFormula(BSTR* text)
{
    return call(text, [&]() -> HRESULT {
        if (!target())
            return E_POINTER;
        const RDFormulaFieldDefinition* formula = target()->getGroupNameFormula();
        return formula ? handOutFormulaText(getDocument(), *formula, text) : copyStringToBstr(text, {});
    });
}

namespace {

/// The options of the group that the field names: a group of the report, or a row or column group of a cross-tab
/// (its place in the grid counts the grand total as 0). Null when there is no such group.
RDGroupOptions* groupOptionsNamedBy(RDReportDefinition& definition, const RDGroupNameFieldDefinition& field)
{
    if (field.isReportGroupName()) {
        RDGroupAreaPair* group = definition.getGroupAreaPair(field.getGroupIndex());
        return group ? &group->getGroupOptions() : nullptr;
    }
    CrossTabRole* role = definition.gridObjects().findCrossTabById(field.getGridId());
    auto* crossTab = role ? objectCast<RDCrossTabObject>(&role->asReportObject()) : nullptr;
    // Position 0 has no options to give. The counts below include it, so with a row count of 3 the
    // positions 1 and 2 can be asked for and 3 is out of range.
    const std::size_t position = field.getPositionInGrid();
    if (!crossTab || position == 0)
        return nullptr;
    const RDCrossTabDefinition& grid = crossTab->crossTabDefinition();
    if (field.isRowGroupName()) {
        RDCrossTabRow* row = position < grid.getRowCount() ? objectCast<RDCrossTabRow>(grid.getRow(position)) : nullptr;
        return row ? &row->crossTabCondition().groupOptions() : nullptr;
    }
    RDCrossTabColumn* column =
        position < grid.getColumnCount() ? objectCast<RDCrossTabColumn>(grid.getColumn(position)) : nullptr;
    return column ? &column->crossTabCondition().groupOptions() : nullptr;
}

} // namespace

HRESULT RDGroupNameFieldDefinitionProxy::put_GroupNameConditionFormula(BSTR text)
{
    return call([&] {
        return changeField(getDocument(), target(),
                           [&](RDReportDocument& document, RDReportDefinition& definition,
                               RDGroupNameFieldDefinition& field) -> AutomationResult {
                               RDFormulaFieldDefinition* formula = field.getGroupNameFormula();
                               if (!formula) {
                                   // The group's options hold the formula, which lives as long as they use it.
                                   RDGroupOptions* options = groupOptionsNamedBy(definition, field);
                                   // Tested before the formula is added, so a name without a group
                                   // fails and leaves no unused formula in the field manager.
                                   if (!options)
                                       return E_FAIL;
                                   formula = &definition.getFieldManager()->addFormulaField(
                                       L"Group Name Formula", FormulaRole{.kind = FormulaKind::groupName});
                                   options->setGroupNameFormula(formula);
                               }
                               formula->setText(textOf(text), document.getAutomationFormulaSyntax());
                               // The text was set on the formula itself, not through the
                               // definition as in the formula's put_Text, so the saved data and
                               // the modified mark are seen to here.
                               document.discardSavedData(Subreports::exclude);
                               document.setModified();
                               return S_OK;
                           });
    });
}

// Special fields

HRESULT RDSpecialVarFieldDefinitionProxy::get_specialVarType(ZTSpecialVarType* type)
{
    // Carried over by number, so both enumerations have to number their types alike.
    return read(
        type, [](const RDSpecialVarFieldDefinition& field) { return static_cast<ZTSpecialVarType>(field.getType()); });
}

} // namespace zentyr

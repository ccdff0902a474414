#include "automation/fields/FieldCollections.h"

#include "model/groups/RDGroupAreaPair.h"

namespace zentyr {
namespace {

std::wstring textOf(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

} // namespace

// Named formulas

std::size_t CMFormulaFieldDefinitions::countIn(const RDReportDefinition& report)
{
    return report.getFieldManager()->getNumberOfFormulaFields(FormulaFilter::named);
}

RDFormulaFieldDefinition* CMFormulaFieldDefinitions::fieldAt(const RDReportDefinition& report, std::size_t index)
{
    return report.getFieldManager()->getNthFormulaField(index, FormulaFilter::named);
}

RDFormulaFieldDefinition* CMFormulaFieldDefinitions::findIn(const RDFieldManager& fields, std::wstring_view name)
{
    return fields.findFormulaField(name);
}

HRESULT CMFormulaFieldDefinitions::Add(BSTR name, BSTR text, IFormulaFieldDefinition** field)
{
    return call(field, [&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        const std::wstring formulaName = textOf(name);
        std::wstring formulaText = textOf(text);
        if (formulaName.empty() || formulaText.empty())
            return E_INVALIDARG;
        if (findIn(fieldManager(), formulaName))
            return comErrorFromStringId(__uuidof(IFormulaFieldDefinition), AutomationText::invalidName);
        RDFormulaFieldDefinition& formula = fieldManager().addFormulaField(formulaName);
        // A text that does not compile is kept: the host finds out through the formula's Check.
        formula.setText(std::move(formulaText), document().getAutomationFormulaSyntax());
        ignoreStatus(formula.compile());
        announce(ViewHint::formulaAdded);
        return returnValue(formula, field);
    });
}

HRESULT CMFormulaFieldDefinitions::Delete(VARIANT index)
{
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        RDFormulaFieldDefinition* formula = nullptr;
        const IID& errors = __uuidof(IFormulaFieldDefinitions);
        RETURN_IF_FAILED(findForDelete(index, errors, formula));
        return removeUnused(*formula, errors, {ViewHint::formulaAdded, ViewHint::formulaRemoved});
    });
}

HRESULT CMFormulaFieldDefinitions::GetItemByName(BSTR name, IFormulaFieldDefinition** field)
{
    return call(field, [&] { return findByName(name, __uuidof(IFormulaFieldDefinitions), field); });
}

// SQL expressions

std::size_t CMSQLExpressionFieldDefinitions::countIn(const RDReportDefinition& report)
{
    return report.getFieldManager()->fieldsOfKind(FieldKind::sqlExpression).size();
}

RDSQLExpressionFieldDefinition* CMSQLExpressionFieldDefinitions::fieldAt(const RDReportDefinition& report,
                                                                         std::size_t index)
{
    return report.getFieldManager()->fieldAt<RDSQLExpressionFieldDefinition>(index);
}

RDSQLExpressionFieldDefinition* CMSQLExpressionFieldDefinitions::findIn(const RDFieldManager& fields,
                                                                        std::wstring_view name)
{
    return fields.findSQLExpressionField(name);
}

HRESULT CMSQLExpressionFieldDefinitions::Add(BSTR name, BSTR text, ISQLExpressionFieldDefinition** field)
{
    return call(field, [&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        const std::wstring expressionName = textOf(name);
        std::wstring expressionText = textOf(text);
        if (expressionName.empty() || expressionText.empty())
            return E_INVALIDARG;
        if (findIn(fieldManager(), expressionName))
            return comErrorFromStringId(__uuidof(ISQLExpressionFieldDefinition), AutomationText::invalidName);
        RDSQLExpressionFieldDefinition& expression = fieldManager().addSQLExpressionField(expressionName);
        expression.setExpressionText(std::move(expressionText));
        announce(ViewHint::sqlExpressionAdded);
        return returnValue(expression, field);
    });
}

HRESULT CMSQLExpressionFieldDefinitions::Delete(VARIANT index)
{
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        RDSQLExpressionFieldDefinition* expression = nullptr;
        const IID& errors = __uuidof(ISQLExpressionFieldDefinition);
        RETURN_IF_FAILED(findForDelete(index, errors, expression));
        return removeUnused(*expression, errors, {ViewHint::sqlExpressionAdded, ViewHint::sqlExpressionRemoved});
    });
}

HRESULT CMSQLExpressionFieldDefinitions::GetItemByName(BSTR name, ISQLExpressionFieldDefinition** field)
{
    return call(field, [&] { return findByName(name, __uuidof(ISQLExpressionFieldDefinition), field); });
}

// Running totals

std::size_t CMRunningTotalFieldDefinitions::countIn(const RDReportDefinition& report)
{
    return report.getFieldManager()->fieldsOfKind(FieldKind::runningTotal).size();
}

RDRunningTotalFieldDefinition* CMRunningTotalFieldDefinitions::fieldAt(const RDReportDefinition& report,
                                                                       std::size_t index)
{
    return report.getFieldManager()->fieldAt<RDRunningTotalFieldDefinition>(index);
}

RDRunningTotalFieldDefinition* CMRunningTotalFieldDefinitions::findIn(const RDFieldManager& fields,
                                                                      std::wstring_view name)
{
    return fields.findRunningTotalField(name);
}

HRESULT CMRunningTotalFieldDefinitions::Add(BSTR name, IRunningTotalFieldDefinition** field)
{
    return call(field, [&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        const std::wstring totalName = textOf(name);
        if (totalName.empty())
            return E_INVALIDARG;
        for (const RDRunningTotalFieldDefinition* each : fieldManager().fields<RDRunningTotalFieldDefinition>()) {
            if (each->getStoredName() == totalName)
                return comErrorFromStringId(__uuidof(IRunningTotalFieldDefinition), AutomationText::invalidName);
        }
        // Nothing summarised yet, and two empty conditions.
        RDRunningTotalFieldDefinition* total = nullptr;
        RETURN_IF_ERROR(fieldManager().addRunningTotalField(totalName, SummaryKey{}, nullptr, nullptr, total));
        announce(ViewHint::runningTotalAdded);
        return returnValue(*total, field);
    });
}

HRESULT CMRunningTotalFieldDefinitions::Delete(VARIANT index)
{
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        RDRunningTotalFieldDefinition* total = nullptr;
        const IID& errors = __uuidof(IRunningTotalFieldDefinition);
        RETURN_IF_FAILED(findForDelete(index, errors, total));
        return removeUnused(*total, errors, {ViewHint::runningTotalAdded, ViewHint::runningTotalRemoved});
    });
}

HRESULT CMRunningTotalFieldDefinitions::GetItemByName(BSTR name, IRunningTotalFieldDefinition** field)
{
    return call(field, [&] { return findByName(name, __uuidof(IRunningTotalFieldDefinition), field); });
}

// Group names

std::size_t CMGroupNameFieldDefinitions::countIn(const RDReportDefinition& report)
{
    return report.getGroupCount();
}

RDGroupNameFieldDefinition* CMGroupNameFieldDefinitions::fieldAt(const RDReportDefinition& report, std::size_t index)
{
    const RDGroupAreaPair* group = report.getGroupAreaPair(index);
    return group ? group->getGroupOptions().getGroupNameField() : nullptr;
}

} // namespace zentyr

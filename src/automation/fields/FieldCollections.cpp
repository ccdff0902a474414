/*
 * Supplies what differs between the lists: how each counts its fields, reaches one by index and,
 * where deletion by name is shared, finds one. The base template calls these static functions back
 * for positions, name lookup and removal, and holds the document they work on. An Add checks the
 * document first, then its arguments, and only then has the field manager make the field,
 * announces the change and returns the field's proxy. Summaries go their own way: they are found
 * or made from a key, and a change to their list also goes to the document's history. Group names
 * are only read.
 */
#include "automation/fields/FieldCollections.h"

#include "automation/arguments/FieldArgument.h"
#include "automation/proxies/PropertySetter.h"
#include "formula/syntax/ReservedWords.h"
#include "model/groups/RDGroupAreaPair.h"

namespace zentyr {
namespace {

// A null BSTR is COM's other spelling of an empty string, so it becomes empty text here, and the
// empty-name tests in the Add methods catch both. The length comes from SysStringLen, which keeps
// characters after an embedded null.
std::wstring textOf(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

/// A formula refers to a field by a name of at most this length, and the pages print no longer one.
bool isTooLong(const std::wstring& name)
{
    return name.size() > maxNameLength;
}

} // namespace

// Named formulas

std::size_t CMFormulaFieldDefinitions::countIn(const RDReportDefinition& report)
{
    // The filter must be the same as in fieldAt. The base walks indexes from 0 up to this count,
    // so a wider filter in one of the two would make positions and fields disagree.
    return report.getFieldManager()->getNumberOfFormulaFields(FormulaFilter::named);
}

RDFormulaFieldDefinition* CMFormulaFieldDefinitions::fieldAt(const RDReportDefinition& report, std::size_t index)
{
    return report.getFieldManager()->getNthFormulaField(index, FormulaFilter::named);
}

// Serves Add's duplicate test and Delete by name. GetItemByName does not come here: it walks the
// list through findByName.
RDFormulaFieldDefinition* CMFormulaFieldDefinitions::findIn(const RDFieldManager& fields, std::wstring_view name)
{
    return fields.findFormulaField(name);
}

// The refusals come before addFormulaField, so a call with a bad name or an empty text leaves the
// report as it was. An empty argument gives E_INVALIDARG, while a name that is too long or already
// taken gives the "invalid name" error.
HRESULT CMFormulaFieldDefinitions::Add(BSTR name, BSTR text, IFormulaFieldDefinition** field)
{
    return call(field, [&]() -> AutomationResult {
        // Must come first: fieldManager() goes through the definition without testing it, and this
        // check returns when there is none.
        RETURN_IF_FAILED(checkChangeable());
        const std::wstring formulaName = textOf(name);
        // Not const, because setText takes the text over by move; it must not be read after that.
        std::wstring formulaText = textOf(text);
        if (formulaName.empty() || formulaText.empty())
            return E_INVALIDARG;
        if (isTooLong(formulaName) || findIn(fieldManager(), formulaName))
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
        // The errors of this Delete carry the interface of the list; the other lists' Delete
        // methods pass that of the item.
        const IID& errors = __uuidof(IFormulaFieldDefinitions);
        RETURN_IF_FAILED(findForDelete(index, errors, formula));
        // The pair is in the order added, removed; removeUnused announces only the second.
        return removeUnused(*formula, errors, {ViewHint::formulaAdded, ViewHint::formulaRemoved});
    });
}

// Reading does not ask whether the document accepts changes. findByName tests for a missing
// definition itself.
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
    // The kind is chosen by the template argument here and by FieldKind in countIn; the two must
    // name the same fields for an index below the count to reach one.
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
        if (isTooLong(expressionName) || findIn(fieldManager(), expressionName))
            return comErrorFromStringId(__uuidof(ISQLExpressionFieldDefinition), AutomationText::invalidName);
        // Tested before the field is made, so a text refused here leaves no new field behind.
        // Formulas differ: theirs is stored even when it does not compile.
        RETURN_IF_ERROR(RDSQLExpressionFieldDefinition::checkText(expressionText));
        RDSQLExpressionFieldDefinition& expression = fieldManager().addSQLExpressionField(expressionName);
        RETURN_IF_ERROR(expression.setExpressionText(std::move(expressionText)));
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

// The duplicate test is a loop of its own and does not use findIn, which serves only Delete here.
HRESULT CMRunningTotalFieldDefinitions::Add(BSTR name, IRunningTotalFieldDefinition** field)
{
    return call(field, [&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        const std::wstring totalName = textOf(name);
        if (totalName.empty())
            return E_INVALIDARG;
        if (isTooLong(totalName))
            return comErrorFromStringId(__uuidof(IRunningTotalFieldDefinition), AutomationText::invalidName);
        for (const RDRunningTotalFieldDefinition* each : fieldManager().fields<RDRunningTotalFieldDefinition>()) {
            // Exact comparison, whereas GetItemByName ignores letter case. With "Total" listed
            // before "total", asking for "total" by name gives "Total", the first match; the other
            // one can be reached by its position.
            if (each->getStoredName() == totalName)
                return comErrorFromStringId(__uuidof(IRunningTotalFieldDefinition), AutomationText::invalidName);
        }
        // Nothing summarised yet, and two empty conditions.
        RDRunningTotalFieldDefinition* total = nullptr;
        // The manager hands the new field back through `total`, which is null until then; a
        // failure returns before it is dereferenced below.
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

// Summaries

std::size_t CMSummaryFieldDefinitions::countIn(const RDReportDefinition& report)
{
    // Positions run over this filtered list, so count and index both have to leave cross-tab
    // summaries out. There is no findIn for this list: the base's findForDelete, which would need
    // it, is never called, as Delete does its own search.
    return report.getFieldManager()->getNumberOfNonCrossTabSummaries();
}

RDSummaryFieldDefinition* CMSummaryFieldDefinitions::fieldAt(const RDReportDefinition& report, std::size_t index)
{
    return report.getFieldManager()->getNthNonCrossTabSummary(index);
}

// A percentage is judged by the operation of the summary it divides, not by a value type, so that
// case has to come before the numeric test. A percentage of a sum passes; one of an nth largest
// does not, nor does one of a field that is no summary.
bool CMSummaryFieldDefinitions::isValidSummaryType(std::int32_t operation, const RDFieldDefinition& field)
{
    if (operation == ztSTDPercentage) {
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(&field);
        if (!summary)
            return false;
        switch (summary->getOperation()) {
        case SummaryOperation::sum:
        case SummaryOperation::average:
        case SummaryOperation::maximum:
        case SummaryOperation::minimum:
        case SummaryOperation::count:
        case SummaryOperation::distinctCount: return true;
        default: return false;
        }
    }
    // A numeric field passes with whatever number is given as the operation, so the range has to
    // be checked elsewhere; Add does so before it asks.
    if (field.isNumericType())
        return true;
    // What remains are operations that count values or put them in order, without arithmetic on
    // them. For a text field a maximum passes and a sum is refused.
    switch (static_cast<SummaryOperation>(operation)) {
    case SummaryOperation::count:
    case SummaryOperation::maximum:
    case SummaryOperation::minimum:
    case SummaryOperation::distinctCount:
    case SummaryOperation::nthLargest:
    case SummaryOperation::nthSmallest:
    case SummaryOperation::mode:
    case SummaryOperation::nthMostFrequent: return true;
    default: return false;
    }
}

// To be called after the list has changed. It announces the change like the other lists, then also
// tells the history, whose result becomes that of Add or Delete.
HRESULT CMSummaryFieldDefinitions::recordChange() const
{
    // An undo of an earlier step could bring back a summary that has gone, or lose one that came: the history ends.
    announce(ViewHint::areas);
    return recordChangeInHistory(document(), __uuidof(ISummaryFieldDefinitions));
}

// Turns the arguments into a SummaryKey and asks the field manager for the summary that matches
// it. A summary that is already there is returned as it is, and the call then counts as no change.
HRESULT CMSummaryFieldDefinitions::Add(long groupLevel, VARIANT field, ZTSummaryType type, VARIANT secondFieldOrFactor,
                                       ISummaryFieldDefinition** summary)
{
    return call(summary, [&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        const IID& errors = __uuidof(ISummaryFieldDefinition);
        const auto operation = static_cast<std::int32_t>(type);
        // Relies on ztSTSum being the lowest and ztSTDPercentage the highest of the type library's
        // summary types; a type added outside them would be refused.
        if (operation < ztSTSum || operation > ztSTDPercentage)
            return comErrorFromStringId(errors, AutomationText::invalidSummaryType);
        std::uint16_t parameter = 0;
        // For these operations the last argument is a number. Three others read it as a second
        // field, and the rest ignore it and keep a parameter of 0.
        const bool takesNumber = operation == ztSTDPercentile || operation == ztSTDNthLargest ||
                                 operation == ztSTDNthSmallest || operation == ztSTDNthMostFrequent ||
                                 operation == ztSTDPercentage;
        if (takesNumber) {
            if (!isIntegerVariant(secondFieldOrFactor))
                return E_INVALIDARG;
            parameter = static_cast<std::uint16_t>(getIntegerFromVariant(secondFieldOrFactor));
        }
        FLFormulaInterface* formulas = definition()->getFormulaInterface();
        if (!formulas)
            return E_POINTER;
        // Uses that a name took are given back on every way out.
        // A field of another report is none of this one's.
        const auto resolve = [&](const VARIANT& given, FieldArgument& argument) {
            // The order matters: argument.field is read only once the lookup has succeeded.
            return getFieldFromVariant(*formulas, given, argument) &&
                   argument.field->getReportDefinition() == definition();
        };
        // Declared outside the test below because the key refers to its field. Both arguments live
        // until the lambda ends, so a use taken by name lasts through the call to getSummaryField.
        FieldArgument second;
        const bool takesSecondField =
            operation == ztSTDCorrelation || operation == ztSTDCovariance || operation == ztSTDWeightedAvg;
        if (takesSecondField && (!resolve(secondFieldOrFactor, second) || second.field->isSummaryField()))
            return E_INVALIDARG;
        FieldArgument summarized;
        if (!resolve(field, summarized))
            return E_INVALIDARG;
        if (!isValidSummaryType(operation, *summarized.field))
            return comErrorFromStringId(errors, AutomationText::invalidSummaryType);
        // Both sides are truth values: a percentage needs a summary, and the other operations
        // refuse one. A percentage of a plain field has already failed the test above with the
        // "invalid summary type" error, so what stops here is, for example, a sum of a numeric
        // summary.
        if (summarized.field->isSummaryField() != (operation == ztSTDPercentage))
            return E_INVALIDARG;

        RDAreaPair* pair = definition()->getAreaPairAtLevel(static_cast<std::uint16_t>(groupLevel));
        SummaryKey key{
            .areaPair = pair, .field = summarized.field, .secondField = second.field, .parameter = parameter};
        if (operation == ztSTDPercentage) {
            // The level divided by must be a lower number than the group's own. With groupLevel 2
            // a factor of 1 passes and 2 is refused; with groupLevel 0 no factor passes.
            if (parameter >= static_cast<std::uint16_t>(groupLevel))
                return E_INVALIDARG;
            // The cast holds because isValidSummaryType found the field to be a summary by
            // dynamic_cast.
            const auto& divided = static_cast<const RDSummaryFieldDefinition&>(*summarized.field);
            // The key describes the divided summary's own field and operation and marks them as a
            // percentage; it does not name that summary. For a percentage of the sum of a field,
            // .field is that field and .operation is sum. The number moves from .parameter to
            // .percentageLevel.
            key = {.areaPair = pair,
                   .field = divided.getSummarizedField(),
                   .operation = divided.getOperation(),
                   .isPercentage = true,
                   .percentageLevel = static_cast<std::int16_t>(parameter)};
        } else {
            key.operation = static_cast<SummaryOperation>(operation);
        }
        // getSummaryField does not say whether it found or made the summary, so the counts tell.
        // From 12 to 12 it was found, and the undo history stays; from 12 to 13 it was made, and
        // the change is recorded.
        const std::size_t before = countIn(*definition());
        RDSummaryFieldDefinition* made = nullptr;
        if (const Status status = fieldManager().getSummaryField(key, made); failed(status))
            return comErrorFromStatus(errors, status);
        if (countIn(*definition()) != before)
            RETURN_IF_FAILED(recordChange());
        return returnValue(*made, summary);
    });
}

// A position and a name take separate paths, because looking up a name can itself count as a use
// of the field. An index that is neither an integer nor a string leaves `summary` null and ends as
// an invalid name.
HRESULT CMSummaryFieldDefinitions::Delete(VARIANT index)
{
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        const IID& errors = __uuidof(ISummaryFieldDefinition);
        RDSummaryFieldDefinition* summary = nullptr;
        if (isIntegerVariant(index)) {
            std::int32_t position = 0;
            RETURN_IF_FAILED(readPosition(index, position));
            // Positions count from 1 for the host and from 0 in fieldAt.
            summary = fieldAt(*definition(), static_cast<std::size_t>(position) - 1);
        } else if (isStringVariant(index)) {
            // The use that the name took goes with `named`, which lets go of a field that is removed; only a listed
            // summary counts.
            FLFormulaInterface* formulas = definition()->getFormulaInterface();
            FieldArgument named;
            if (!formulas || !getFieldFromVariant(*formulas, index, named))
                return comErrorFromStringId(errors, AutomationText::invalidName);
            // Compares pointers, not names: the name may resolve to a formula or another field
            // outside this list, and then `summary` stays null.
            for (std::size_t each = 0; each < countIn(*definition()) && !summary; ++each) {
                if (fieldAt(*definition(), each) == named.field)
                    summary = fieldAt(*definition(), each);
            }
            // One use is this call's own when the field was found by name. A count of 1 then means
            // that nothing else uses the summary, and 2 means that something does. isUsed() would
            // count our own use and refuse.
            if (summary && summary->getUseCount() > (named.byName() ? 1u : 0u))
                return comErrorFromStringId(errors, AutomationText::fieldInUse);
            if (summary) {
                fieldManager().removeField(*summary);
                return recordChange();
            }
        }
        if (!summary)
            return comErrorFromStringId(errors, AutomationText::invalidName);
        // Reached with a summary only when a position was given. That path took no use, so the
        // plain test is enough.
        if (summary->isUsed())
            return comErrorFromStringId(errors, AutomationText::fieldInUse);
        fieldManager().removeField(*summary);
        return recordChange();
    });
}

// Group names

std::size_t CMGroupNameFieldDefinitions::countIn(const RDReportDefinition& report)
{
    // Counts groups, not names, so a position within the count can still have no field. For such a
    // position the base's get_Item returns E_FAIL.
    return report.getGroupCount();
}

RDGroupNameFieldDefinition* CMGroupNameFieldDefinitions::fieldAt(const RDReportDefinition& report, std::size_t index)
{
    const RDGroupAreaPair* group = report.getGroupAreaPair(index);
    return group ? group->getGroupOptions().getGroupNameField() : nullptr;
}

// Parameters

std::size_t CMParameterFieldDefinitions::countIn(const RDReportDefinition& report)
{
    return report.getFieldManager()->fieldsOfKind(FieldKind::parameter).size();
}

RDPromptingVarFieldDefinition* CMParameterFieldDefinitions::fieldAt(const RDReportDefinition& report, std::size_t index)
{
    return report.getFieldManager()->fieldAt<RDPromptingVarFieldDefinition>(index);
}

// Ignores letter case, so Add refuses "region" when "Region" exists, and Delete accepts either
// spelling. The cast relies on fields of the parameter kind being of this class.
RDPromptingVarFieldDefinition* CMParameterFieldDefinitions::findIn(const RDFieldManager& fields, std::wstring_view name)
{
    for (RDFieldDefinition* field : fields.fieldsOfKind(FieldKind::parameter))
        if (compareStringsEx(NORM_IGNORECASE, field->getStoredName(), name) == CSTR_EQUAL)
            return static_cast<RDPromptingVarFieldDefinition*>(field);
    return nullptr;
}

HRESULT CMParameterFieldDefinitions::Add(BSTR name, ZTFieldValueType type, IParameterFieldDefinition** field)
{
    return call(field, [&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        const std::wstring parameterName = textOf(name);
        // Only the types whose values have a fixed size.
        const bool fixedSize = (type >= ztInt8sField && type <= ztStringField) || type == ztDateTimeField;
        if (parameterName.empty() || !fixedSize)
            return E_INVALIDARG;
        if (isTooLong(parameterName) || findIn(fieldManager(), parameterName))
            return comErrorFromStringId(__uuidof(IParameterFieldDefinition), AutomationText::invalidName);
        ParameterOptions options;
        options.valueType = fromAutomationValueType(type);
        options.allowsNull = false;
        RDPromptingVarFieldDefinition* parameter = nullptr;
        // `parameter` is set by the manager; a failure leaves here, before it is dereferenced.
        RETURN_IF_FAILED(AutomationResult(fieldManager().addPromptingVarField(parameterName, options, parameter))
                             .toHResult(__uuidof(IParameterFieldDefinitions)));
        announce(ViewHint::parameterField);
        return returnValue(*parameter, field);
    });
}

HRESULT CMParameterFieldDefinitions::Delete(VARIANT index)
{
    return call([&]() -> AutomationResult {
        RETURN_IF_FAILED(checkChangeable());
        RDPromptingVarFieldDefinition* parameter = nullptr;
        const IID& errors = __uuidof(IParameterFieldDefinition);
        RETURN_IF_FAILED(findForDelete(index, errors, parameter));
        // Adding and removing a parameter share one hint, so views cannot tell the two apart by
        // it.
        return removeUnused(*parameter, errors, {ViewHint::parameterField, ViewHint::parameterField});
    });
}

HRESULT CMParameterFieldDefinitions::GetItemByName(BSTR name, VARIANT, IParameterFieldDefinition** field)
{
    return call(field, [&] { return findByName(name, __uuidof(IParameterFieldDefinition), field); });
}

} // namespace zentyr

// The evaluator's dealings with the report's formulas, fields and alerts.
#include "fields/RDFormulaFieldDefinition.h"
#include "formula/FLFormulaInterface.h"
#include "formula/runtime/FLEvaluator.h"
#include "formula/runtime/RuntimeMessages.h"
#include "model/alerts/RDReportAlert.h"

#include <algorithm>

namespace zentyr {
namespace {

/// A string is cut to the formula's length, which is the room that records keep for it.
Status storeResult(const FLValue& value, RDFormulaFieldDefinitionBase& formula)
{
    // The length is in bytes. Where wchar_t has 2 bytes, a length of 22 gives room for 11
    // characters, of which 10 are used. The two uses of std::max turn a negative length into 0 and
    // keep the subtraction from going below 0, so a length of 0 stores an empty string.
    if (value.type() == FormulaType::string) {
        const std::size_t room = static_cast<std::size_t>(std::max(formula.getLength(), 0)) / sizeof(wchar_t);
        formula.resultBuffer().setText(left(value.text(), std::max<std::size_t>(room, 1) - 1));
        return Status::ok;
    }
    // An array is no result, but a formula may end in one when its work is to set variables.
    const bool isIdle = value.isArray() && (!isRangeType(value.type()) || value.items().empty());
    // An idle array counts as success without a write to the result buffer. An array of ranges
    // that has items is not idle, and goes through getFieldValue like a single value.
    return isIdle || value.getFieldValue(formula.resultBuffer()) ? Status::ok : EvaluatorError::badCode;
}

/// Leaves `value` of type `none` for a null.
Status readDataValue(const FieldValueRef& data, ValueType type, FLValue& value)
{
    // There are two ways to be null: no value object at all, or one that hands back no bytes. Both
    // leave `bytes` null, which skips setFieldValue and returns ok with `value` cleared.
    const void* bytes = nullptr;
    value.clear();
    if (data)
        RETURN_IF_ERROR(data->getValue(bytes));
    return !bytes || value.setFieldValue(type, bytes) ? Status::ok : EvaluatorError::badCode;
}

/// A parameter with several values, or with ranges.
bool hasCompoundValue(const RDFieldDefinition& field)
{
    return field.allowsMultipleValues() || field.allowsRangeValues();
}

FormulaType itemTypeOf(const RDFieldDefinition& field)
{
    // For a parameter with several values this is the type of one of them; callers add toArrayType
    // themselves.
    const FormulaType simple = toFormulaType(field.getDataValueType());
    return field.allowsRangeValues() ? toRangeType(simple) : simple;
}

} // namespace

// Formulas

Status FLEvaluator::evaluateFormula(RDFormulaFieldDefinitionBase& formula, bool caseSensitive,
                                    const FLFormatContext& context)
{
    const FLCode* code = formula.getCode();
    // Code with straight steps is tried without setting up an Evaluation. If that gives no result,
    // or one that cannot be stored, no error is raised here: the formula is run again in full
    // below, and that run decides the outcome and reports any failure.
    if (const auto* steps = code ? code->straightSteps() : nullptr) {
        const std::size_t base = m_stack.size();
        const FLValue* result = runStraight(*code, *steps, caseSensitive ? Case::match : Case::ignore);
        // Stored before the stack is cut back, since the result may lie in the part that is cut
        // off.
        const bool isStored = result && succeeded(storeResult(*result, formula));
        m_stack.truncate(base);
        if (isStored)
            return Status::ok;
    }
    Evaluation evaluation(*this, &formula, caseSensitive, context);
    if (code)
        RETURN_IF_ERROR(evaluation.run(*code));
    const std::span<FLValue> results = evaluation.results();
    // No code, or code that leaves no value, gives a null result and not an error.
    if (results.empty()) {
        formula.resultBuffer().setNull();
        return Status::ok;
    }
    // A failure to store is raised here, whereas an error from run is passed on as it came.
    const Status status = storeResult(results.front(), formula);
    return failed(status) ? raiseError(status) : status;
}

Status FLEvaluator::evaluateCondition(RDFormulaFieldDefinitionBase& formula, bool caseSensitive, bool& result)
{
    const FLCode* code = formula.getCode();
    // A condition without code holds. One with code starts out as false, so an error on the way
    // leaves `result` false.
    result = !code;
    if (!code)
        return Status::ok;
    if (const auto* steps = code->straightSteps()) {
        const std::size_t base = m_stack.size();
        if (const FLValue* value = runStraight(*code, *steps, caseSensitive ? Case::match : Case::ignore)) {
            // A value that is not a boolean counts as false and not as an error.
            result = value->type() == FormulaType::boolean && value->flag();
            m_stack.truncate(base);
            return Status::ok;
        }
    }
    Evaluation evaluation(*this, &formula, caseSensitive, {});
    RETURN_IF_ERROR(evaluation.run(*code));
    const std::span<const FLValue> results = evaluation.results();
    result = !results.empty() && results.front().type() == FormulaType::boolean && results.front().flag();
    return Status::ok;
}

Status FLEvaluator::callCustomFunction(RDFieldDefinition& function, std::size_t argumentCount)
{
    // A field that is not a formula, or a formula without code, cannot be called.
    auto* body = objectCast<RDFormulaFieldDefinitionBase>(&function);
    if (!body || !body->getCode())
        return EvaluatorError::badCode;
    // The arguments are already on top of the stack, and the function's frame starts at the first
    // of them: with 7 values and 2 arguments it starts at 5. Whatever went wrong inside, the
    // caller gets customFunctionFailed with the function's name.
    if (failed(runCustomFunction({body, body->getCode(), m_stack.size() - argumentCount, argumentCount})))
        return raiseError(EvaluatorError::customFunctionFailed, body->getName());
    // A function that ran without error may still have come out null, which its caller cannot use.
    return m_run.nullResult ? EvaluatorError::badCode : Status::ok;
}

std::wstring_view FLEvaluator::formulaText() const
{
    // Needs a frame that has a formula, unlike readsNullAsDefault, which answers false without
    // one.
    return m_run.frame.formula->getText();
}

bool FLEvaluator::readsNullAsDefault() const
{
    return m_run.frame.formula && m_run.frame.formula->getNullHandling() == NullHandling::defaultValues;
}

// Fields

Status FLEvaluator::loadField(RecordPosition position, RDFieldDefinition& field, FLValue& value, FieldPlaceHint* hint)
{
    // There are three ways to a value: the list of a compound parameter, a direct read through the
    // hint, and a lookup through the host. Without a hint, or when the direct read does not
    // succeed, the lookup is used. A null comes out of them as type `none`, which the end of the
    // method handles.
    if (hasCompoundValue(field)) {
        RETURN_IF_ERROR(loadParameterValues(position, field, value));
    } else if (const void* bytes = nullptr; hint && m_host.readFixedFieldValueAt(position, field, *hint, bytes)) {
        // Most fields that a formula reads at every record: a value of a fixed size, read straight from the record.
        value.clear();
        if (!value.setFieldValue(field.getDataValueType(), bytes))
            return EvaluatorError::badCode;
    } else {
        FieldValueRef data;
        RETURN_IF_ERROR(hint ? m_host.getFieldValueAtHinted(position, field, data, *hint)
                             : m_host.getFieldValueAt(position, field, data));
        RETURN_IF_ERROR(readDataValue(data, field.getDataValueType(), value));
    }
    if (value.type() != FormulaType::none || !readsNullAsDefault())
        return Status::ok;
    // The default must have the shape the formula expects, so a parameter with several values gets
    // one of array type. A type that has no default is an error.
    value.setDefault(field.allowsMultipleValues() ? toArrayType(itemTypeOf(field)) : itemTypeOf(field));
    return value.type() == FormulaType::none ? EvaluatorError::badCode : Status::ok;
}

namespace {

/// Works out again what a step keeps of its field where the records have told of a layout other than the one that
/// it was worked out for: a field's type and kind may change only with the layout of the records that hold it.
void bindField(const RDFieldDefinition& field, const FieldPlaceHint& hint, FLBoundField& bound)
{
    // A layout of 0 marks a binding that has not been worked out yet, so it does not count as a
    // match even if the hint's layout is 0 too.
    if (bound.layout != 0 && bound.layout == hint.layout)
        return;
    bound = {hint.layout, field.getDataValueType(), hasCompoundValue(field)};
}

} // namespace

// False is not an error: it means that the value could not be had this way, because it is not held
// in place, is compound, is null or does not convert. No default is put in for a null here, and
// `value` may have been cleared, so it must not be used after false.
bool FLEvaluator::readBoundField(RDFieldDefinition& field, FieldPlaceHint& hint, FLBoundField& bound, FLValue& value)
{
    // The place of the value is checked first, as the records keep it: what is kept of the field follows it.
    const void* bytes = nullptr;
    if (!m_host.readFixedFieldValueAt(RecordPosition::current, field, hint, bytes))
        return false;
    bindField(field, hint, bound);
    if (bound.isCompound)
        return false;
    value.clear();
    return value.setFieldValue(bound.valueType, bytes) && value.type() != FormulaType::none;
}

Status FLEvaluator::testBoundNull(RDFieldDefinition& field, FieldPlaceHint& hint, FLBoundField& bound, FLValue& result)
{
    // The host is asked before bindField, which compares the hint's layout with the one kept. For
    // a compound field the answer is dropped, and testNull looks at its list of values.
    const bool isHeld = m_host.holdsFieldValueAt(RecordPosition::current, field, hint);
    bindField(field, hint, bound);
    if (bound.isCompound)
        return testNull(RecordPosition::current, field, result, &hint);
    if (isHeld) {
        result.setBoolean(false);
        return Status::ok;
    }
    // Goes straight to the lookup, as testNull would ask the host a second time whether the record
    // holds the value.
    return testNullByLookup(RecordPosition::current, field, result, &hint);
}

Status FLEvaluator::loadParameterValues(RecordPosition position, RDFieldDefinition& field, FLValue& value)
{
    std::vector<FieldValueRef> data;
    std::vector<RangeBounds> bounds;
    RETURN_IF_ERROR(m_host.getFieldValuesAt(position, field, data, bounds));
    value.clear();
    // No values at all is a null, left as type `none` for loadField to replace with a default if
    // the formula wants one.
    if (data.empty())
        return Status::ok;
    const FormulaType itemType = itemTypeOf(field);
    const bool areRanges = field.allowsRangeValues();
    // Ranges come as pairs of ends with one entry in `bounds` for each pair: 6 entries are 3
    // ranges and need 3 bounds. A lone entry gives a count of 0, which is refused below.
    const std::size_t count = areRanges ? data.size() / 2 : data.size();
    if (itemType == FormulaType::none || count == 0 || (areRanges && bounds.size() < count))
        return EvaluatorError::badCode;

    bool hasNull = false;
    // A null is noted and filled with the default of the base type, so that the range or array
    // around it stays well formed. Whether the default may stand is decided once everything has
    // been read.
    const auto read = [&](const FieldValueRef& source, FLValue& target) {
        RETURN_IF_ERROR(readDataValue(source, field.getDataValueType(), target));
        if (target.type() == FormulaType::none) {
            hasNull = true;
            target.setDefault(baseType(itemType));
        }
        return Status::ok;
    };
    const auto readItem = [&](std::size_t index, FLValue& item) {
        if (!areRanges)
            return read(data[index], item);
        // The range is set up before its ends are read, as they are read into it. An open end is
        // skipped, but keeps its place in `data`: range 2 has its ends at 4 and 5 whether or not
        // both are used.
        item.setRange(itemType, bounds[index]);
        if (hasLowerBound(bounds[index]))
            RETURN_IF_ERROR(read(data[2 * index], item.lower()));
        if (hasUpperBound(bounds[index]))
            RETURN_IF_ERROR(read(data[2 * index + 1], item.upper()));
        item.normalizeRange();
        return Status::ok;
    };

    if (field.allowsMultipleValues()) {
        value.setArray(toArrayType(itemType), count);
        for (std::size_t i = 0; i < count; ++i)
            RETURN_IF_ERROR(readItem(i, value.items()[i]));
    } else {
        // A field with a single value uses the first entry or pair and passes over any others.
        RETURN_IF_ERROR(readItem(0, value));
    }
    // One null makes the whole parameter null unless the formula reads nulls as defaults: 1, null,
    // 3 becomes either null or 1, the default, 3.
    if (hasNull && !readsNullAsDefault())
        value.clear();
    return Status::ok;
}

Status FLEvaluator::testNull(RecordPosition position, RDFieldDefinition& field, FLValue& result, FieldPlaceHint* hint)
{
    if (hasCompoundValue(field)) {
        std::vector<FieldValueRef> data;
        std::vector<RangeBounds> bounds;
        RETURN_IF_ERROR(m_host.getFieldValuesAt(position, field, data, bounds));
        // A compound parameter is null when it has no values; the values themselves are not looked
        // at.
        result.setBoolean(data.empty());
        return Status::ok;
    }
    // A value that the record holds where it lies is there: no value object need be made to learn it.
    if (hint && m_host.holdsFieldValueAt(position, field, *hint)) {
        result.setBoolean(false);
        return Status::ok;
    }
    return testNullByLookup(position, field, result, hint);
}

Status FLEvaluator::testNullByLookup(RecordPosition position, RDFieldDefinition& field, FLValue& result,
                                     FieldPlaceHint* hint)
{
    FieldValueRef data;
    const void* bytes = nullptr;
    RETURN_IF_ERROR(hint ? m_host.getFieldValueAtHinted(position, field, data, *hint)
                         : m_host.getFieldValueAt(position, field, data));
    // Null if there is no value object, or if the object has no bytes. An error from either call
    // is returned and leaves `result` unset.
    if (data)
        RETURN_IF_ERROR(data->getValue(bytes));
    result.setBoolean(!bytes);
    return Status::ok;
}

void FLEvaluator::listFields(std::vector<FLErrorDetail>& details)
{
    // Lists the fields of the current formula with their present values. An error in loading a
    // field is not passed on: the field is shown with the text for null, so that one bad field
    // does not stop the list.
    for (const auto& field : m_run.frame.formula->referencedFields()) {
        if (!field || field->isCustomFunctionField())
            continue;
        FLValue value;
        const bool hasValue =
            succeeded(loadField(RecordPosition::current, *field, value)) && value.type() != FormulaType::none;
        details.push_back(
            {field->getFormulaForm(), hasValue ? value.displayText() : nullValueText, FLErrorDetail::Kind::field});
    }
}

// Alerts

Status FLEvaluator::evaluateNested(RDFormulaFieldDefinitionBase& formula, const FLFormatContext& context)
{
    // A failure has been reported in that formula's own text, and is not to be reported again.
    const Status status = evaluateFormula(formula, m_run.letterCase == Case::match, context);
    // The status is also kept in the run's state. Letter case is handed down from the formula that
    // is running.
    return m_run.status = status;
}

Status FLEvaluator::isAlertTriggered(RDReportAlert& alert, bool& triggered)
{
    triggered = false;
    RDFormulaFieldDefinition* condition = alert.getConditionFormula();
    // An alert that is disabled or has no condition is not triggered, and no formula is run for
    // it.
    if (!alert.isEnabled() || !condition)
        return Status::ok;
    RETURN_IF_ERROR(evaluateNested(*condition, {}));
    // The answer is read back from the condition's result buffer, where evaluateNested has left
    // it.
    triggered = valueAsBoolean(condition->resultBuffer().get());
    return Status::ok;
}

Status FLEvaluator::loadAlertState(FLOpcode opcode, RDReportAlert& alert, FLValue& result)
{
    // Asking whether an alert is enabled runs no formula. For the other opcodes isAlertTriggered
    // replaces this first answer.
    bool answer = alert.isEnabled();
    if (opcode != FLOpcode::isAlertEnabled)
        RETURN_IF_ERROR(isAlertTriggered(alert, answer));
    if (opcode != FLOpcode::alertMessage) {
        result.setBoolean(answer);
        return Status::ok;
    }

    // The default message is set first and stands unless the message formula gives a string that
    // is not null. An alert that is not triggered has an empty message, and its message formula is
    // not run.
    result.setString(answer ? alert.getDefaultMessage() : std::wstring_view());
    RDFormulaFieldDefinition* message = alert.getMessageFormula();
    if (!answer || !message)
        return Status::ok;
    // The context holds a pointer to this, so it must live until evaluateNested returns.
    const DSFieldDataValue defaultMessage(message, alert.getDefaultMessage().c_str());
    RETURN_IF_ERROR(evaluateNested(*message, {.defaultAttribute = &defaultMessage}));
    if (!message->resultBuffer().isNull() && message->getValueType() == ValueType::string)
        result.setString(valueAsText(message->resultBuffer().get()));
    return Status::ok;
}

} // namespace zentyr

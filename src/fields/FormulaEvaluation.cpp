// RDFormulaFieldDefinitionBase: evaluating.
#include "fields/RDFormulaFieldDefinitionBase.h"

#include "fields/values/DSFieldDataValue.h"
#include "formula/FLFormulaInterface.h"
#include "formula/FormulaMessages.h"
#include "support/errors/ErrorChain.h"

#include <cmath>
#include <limits>

namespace zentyr {
namespace {

/// Lends the host a record for one evaluation, which may run inside another.
class EvaluationContextScope
{
public:
    // exchangeEvaluationContext puts the new record in place and returns the one it replaces,
    // which the destructor puts back. Nested evaluations thus unwind in reverse order, and an
    // early return restores the outer record too.
    EvaluationContextScope(FLFormulaInterface& host, DSRecordWindow* record)
        : m_host(host), m_outer(host.exchangeEvaluationContext(record))
    {}
    EvaluationContextScope(const EvaluationContextScope&) = delete;
    EvaluationContextScope& operator=(const EvaluationContextScope&) = delete;
    ~EvaluationContextScope() { m_host.exchangeEvaluationContext(m_outer); }

private:
    FLFormulaInterface& m_host;
    DSRecordWindow* m_outer;
};

// The limits as doubles, so that a number can be checked before it is cast. A double holds 16-bit
// and 32-bit integers exactly.
template <typename Integer>
constexpr double lowestOf = std::numeric_limits<Integer>::min();
template <typename Integer>
constexpr double highestOf = std::numeric_limits<Integer>::max();

} // namespace

// The value isn't handed back here: evaluateOrDefault picks it up from m_result afterwards.
Status RDFormulaFieldDefinitionBase::evaluate(DSRecordWindow* record, const FLFormatContext& format)
{
    FLFormulaInterface* host = m_canBeEvaluated ? formulaInterface() : nullptr;
    if (!host)
        return reportError(FormulaError::badCode);

    // The scope needs a name: an unnamed temporary would end with this statement, and the outer
    // record would be back before the formula runs.
    const EvaluationContextScope context(*host, record);
    return host->evaluator().evaluateFormula(*this, host->isCaseSensitiveComparison(), format);
}

Status RDFormulaFieldDefinitionBase::evaluateCondition(DSRecordWindow* record, bool& result)
{
    // A formula that can be evaluated but has no code counts as a true condition, which is settled
    // before a host is asked for. When badCode is returned below, `result` is already false.
    result = m_canBeEvaluated && !m_code;
    if (result)
        return Status::ok;
    FLFormulaInterface* host = m_canBeEvaluated ? formulaInterface() : nullptr;
    if (!host)
        return reportError(FormulaError::badCode);

    const EvaluationContextScope context(*host, record);
    return host->evaluator().evaluateCondition(*this, host->isCaseSensitiveComparison(), result);
}

/// `wanted` guards against a file that gives a format a formula of the wrong type.
Status RDFormulaFieldDefinitionBase::evaluateOrDefault(DSRecordWindow* record, const FLFormatContext& format,
                                                       ValueType wanted, const void*& value)
{
    RETURN_IF_ERROR(evaluate(record, format));
    value = m_result.get();
    // Without a result the format's default attribute supplies the value. If there is none either,
    // `value` stays null with Status::ok, so callers must expect null. The type check below
    // applies to the formula's own result.
    if (!value)
        return format.defaultAttribute ? format.defaultAttribute->getValue(value) : Status::ok;

    // A currency result is accepted where a number is wanted, and both are then read as a double.
    // Where a string is wanted, currency gives badResult.
    const ValueType type = getValueType() == ValueType::currency ? ValueType::number : getValueType();
    return type == wanted ? Status::ok : reportFormulaError(FormulaError::badResult, {this});
}

Status RDFormulaFieldDefinitionBase::evaluateNumber(DSRecordWindow* record, double& hundredths,
                                                    const FLFormatContext& format)
{
    const void* value = nullptr;
    // Set first, so that a failure and a missing value both leave 0. The number is passed on in
    // its scaled form, whereas evaluateWholeNumber divides it by numberScale.
    hundredths = 0;
    RETURN_IF_ERROR(evaluateOrDefault(record, format, ValueType::number, value));
    if (value)
        hundredths = valueAs<double>(value);
    return Status::ok;
}

Status RDFormulaFieldDefinitionBase::evaluateBoolean(DSRecordWindow* record, bool& result,
                                                     const FLFormatContext& format)
{
    const void* value = nullptr;
    result = false;
    RETURN_IF_ERROR(evaluateOrDefault(record, format, ValueType::boolean, value));
    result = valueAsBoolean(value);
    return Status::ok;
}

Status RDFormulaFieldDefinitionBase::evaluateString(DSRecordWindow* record, std::wstring& result,
                                                    const FLFormatContext& format)
{
    // The default attribute may point into `result`, which is therefore emptied only after a failure.
    const void* value = nullptr;
    const Status status = evaluateOrDefault(record, format, ValueType::string, value);
    result = succeeded(status) ? valueAsText(value) : std::wstring_view();
    return status;
}

// Both bounds are inclusive. `result` stays 0 after a failure and also when there is no value,
// even if 0 lies outside the bounds.
template <typename Integer>
Status RDFormulaFieldDefinitionBase::evaluateWholeNumber(DSRecordWindow* record, const FLFormatContext& format,
                                                         double lowest, double highest, Integer& result)
{
    const void* value = nullptr;
    result = 0;
    RETURN_IF_ERROR(evaluateOrDefault(record, format, ValueType::number, value));
    if (!value)
        return Status::ok;

    const double number = valueAs<double>(value) / numberScale;
    // A number of 2.5 differs from its floor, 2, and is refused; 3 goes on to the bounds. The test
    // must come before the cast, because casting a double that doesn't fit the integer type is
    // undefined.
    if (number != std::floor(number) || number < lowest || number > highest)
        return reportFormulaError(FormulaError::badResult, {this});
    result = static_cast<Integer>(number);
    return Status::ok;
}

Status RDFormulaFieldDefinitionBase::evaluateWholeNumberInRange(DSRecordWindow* record, std::int32_t count,
                                                                std::int32_t minimum, std::int32_t& result,
                                                                const FLFormatContext& format)
{
    // With a minimum of 1 and a count of 4 the highest value is 1 + 4 - 1 = 4. The sum is done in
    // double, so it can't overflow 32 bits. A count of 0 leaves an empty range, in which each
    // number is refused.
    return evaluateWholeNumber(record, format, minimum, static_cast<double>(minimum) + count - 1, result);
}

Status RDFormulaFieldDefinitionBase::evaluateIndex(DSRecordWindow* record, std::int32_t count, std::int32_t& result,
                                                   const FLFormatContext& format)
{
    // A count of 3 accepts 0, 1 and 2.
    return evaluateWholeNumberInRange(record, count, 0, result, format);
}

Status RDFormulaFieldDefinitionBase::evaluateUnsigned16(DSRecordWindow* record, std::uint16_t& result,
                                                        const FLFormatContext& format)
{
    // 65535 passes, while 65536 and -1 give badResult.
    return evaluateWholeNumber(record, format, 0, highestOf<std::uint16_t>, result);
}

Status RDFormulaFieldDefinitionBase::evaluateSigned32(DSRecordWindow* record, std::int32_t& result,
                                                      const FLFormatContext& format)
{
    // Negative numbers pass here, down to -2147483648, unlike in the unsigned forms.
    return evaluateWholeNumber(record, format, lowestOf<std::int32_t>, highestOf<std::int32_t>, result);
}

Status RDFormulaFieldDefinitionBase::evaluateUnsigned32(DSRecordWindow* record, std::uint32_t& result,
                                                        const FLFormatContext& format)
{
    return evaluateWholeNumber(record, format, 0, highestOf<std::uint32_t>, result);
}

} // namespace zentyr

#include "grids/DSGridCell.h"

#include "fields/kinds/RDSummaryFieldDefinitionBase.h"
#include "fields/values/TypedValue.h"
#include "grids/DSGridHeading.h"
#include "support/errors/ErrorChain.h"

#include <cmath>

namespace zentyr {

namespace {

/// The value of a numeric summary in a cell that has none: zero of any numeric type.
alignas(double) constexpr std::byte zeroValue[sizeof(double)] = {};

constexpr double wholePercent = 100.0;

bool isFloatingType(ValueType type)
{
    return type == ValueType::number || type == ValueType::currency;
}

/// A whole number in the integer type given.
ValueBytes wholeNumberOf(ValueType type, double number)
{
    ValueBytes bytes;
    switch (type) {
    case ValueType::int8: bytes.set(static_cast<std::int8_t>(number)); break;
    case ValueType::uint8: bytes.set(static_cast<std::uint8_t>(std::max(number, 0.0))); break;
    case ValueType::int16: bytes.set(static_cast<std::int16_t>(number)); break;
    case ValueType::uint16: bytes.set(static_cast<std::uint16_t>(std::max(number, 0.0))); break;
    case ValueType::int32: bytes.set(static_cast<std::int32_t>(number)); break;
    default: bytes.set(static_cast<std::uint32_t>(std::max(number, 0.0))); break;
    }
    return bytes;
}

} // namespace

Status DSGridCell::getValue(const RDFieldDefinition& /*summary*/, const void*& bytes) const
{
    bytes = nullptr;
    return Status::ok;
}

Status DSGridCell::getNumber(const RDFieldDefinition& /*summary*/, std::optional<double>& number) const
{
    number.reset();
    return Status::ok;
}

Status DSCrossTabGridCell::merge(const DSGridCell& other)
{
    const DSSummaryValues* values = other.getValues();
    if (values == nullptr || !values->isAttached())
        return Status::ok;
    if (!m_values.isAttached())
        m_values.attach(RefPtr<DSSummaryInfoList>(values->getList()));
    return m_values.mergeAll(*values);
}

Status DSCrossTabGridCell::finish()
{
    if (m_values.isAttached() && !m_values.isFinished())
        m_values.finish();
    return Status::ok;
}

// A cell without values is an empty one: a numeric summary shows zero there, any other nothing.
Status DSCrossTabGridCell::getValue(const RDFieldDefinition& summary, const void*& bytes) const
{
    bytes = nullptr;
    if (!m_values.isAttached()) {
        if (isNumericType(summary.getValueType()))
            bytes = zeroValue;
        return Status::ok;
    }
    return m_values.getResultPointer(summary, bytes);
}

Status DSCrossTabGridCell::getNumber(const RDFieldDefinition& summary, std::optional<double>& number) const
{
    number.reset();
    if (!m_values.isAttached())
        return Status::ok;
    if (!m_values.isFinished())
        return m_values.getNumericValue(summary, number);
    const void* bytes = nullptr;
    RETURN_IF_ERROR(m_values.getResultPointer(summary, bytes));
    if (bytes != nullptr)
        number = valueToNumber(summary.getValueType(), bytes);
    return Status::ok;
}

// A share in hundredths of a per cent for numbers and money, in whole per cents for the rest. Totals come after the
// headings that they total, and the walk goes backwards, so the base is met before every cell that it is the base of;
// a cell above the base level is all of itself.
Status DSCrossTabGridCell::computePercentage(std::uint16_t level, std::size_t index, double& base)
{
    if (!m_values.isAttached() || index >= m_values.size())
        return Status::ok;
    auto* summary = m_values.getSummaryField(index);
    if (summary == nullptr)
        return Status::ok;
    const auto* percentage = dynamic_cast<const RDSummaryFieldDefinitionBase*>(summary);
    const auto baseLevel =
        static_cast<std::uint16_t>(percentage ? std::max<std::int16_t>(percentage->getPercentageLevel(), 0) : 0);
    const void* bytes = m_values.getResultInfo(index).bytes;
    const ValueType type = summary->getValueType();
    const double value = bytes ? valueToNumber(type, bytes) : 0.0;
    if (level == baseLevel)
        base = value;
    const bool isInside = level >= baseLevel;
    if (isFloatingType(type)) {
        const double share = !isInside     ? wholePercent * numberScale
                             : base == 0.0 ? 0.0
                                           : value / base * wholePercent * numberScale;
        return m_values.setResult(index, &share, sizeof share, share == 0.0);
    }
    const double share = !isInside ? wholePercent : base == 0.0 ? 0.0 : std::trunc(value / base * wholePercent);
    const ValueBytes whole = wholeNumberOf(type, share);
    return m_values.setResult(index, whole.get(), whole.size(), share == 0.0);
}

} // namespace zentyr

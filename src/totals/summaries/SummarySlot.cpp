/*
 * Reads a slot's content as raw bytes and copies finished results between slots. Both go through
 * the alternatives of the variant in turn, so a new kind of content needs a branch in each.
 */
#include "totals/summaries/SummarySlot.h"

namespace zentyr {

const void* SummarySlot::getBytes() const
{
    // Reads as zero in every numeric type.
    static constexpr double zeroBytes = 0;

    if (isZero())
        return &zeroBytes;
    if (const auto* number = std::get_if<double>(&m_content))
        return number;
    if (const auto* count = std::get_if<Count>(&m_content))
        return count;
    // An accumulator ends here too and gives null.
    const auto* value = std::get_if<std::unique_ptr<ValueBytes>>(&m_content);
    return value ? (*value)->get() : nullptr;
}

void SummarySlot::copyResult(const SummarySlot& other)
{
    // The receiving slot gets a ValueBytes object of its own, and a zero stays a zero instead of
    // becoming the number 0.
    if (const auto* value = std::get_if<std::unique_ptr<ValueBytes>>(&other.m_content))
        setValue(**value);
    else if (std::holds_alternative<double>(other.m_content))
        setNumber(other.getNumber());
    else if (std::holds_alternative<Count>(other.m_content))
        setCount(other.getCount());
    else if (other.isZero())
        setZero();
    else
        setEmpty();
}

} // namespace zentyr

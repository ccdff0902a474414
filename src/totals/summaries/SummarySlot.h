// What a value set holds for one summary: nothing, zero, a number, a count, an accumulator, or a finished value.
#pragma once

#include "totals/summaries/DSSummary.h"

#include <cstdint>
#include <memory>
#include <variant>

namespace zentyr {

class SummarySlot
{
public:
    bool isEmpty() const { return std::holds_alternative<std::monostate>(m_content); }
    /// A sum that has seen only zeros, or a finished result of zero. Saved totals tell it from a number that is 0.
    bool isZero() const { return std::holds_alternative<Zero>(m_content); }

    // Each is 0 or null when the slot holds something else.

    double getNumber() const
    {
        const double* number = std::get_if<double>(&m_content);
        return number ? *number : 0;
    }
    std::uint32_t getCount() const
    {
        const Count* count = std::get_if<Count>(&m_content);
        return count ? count->value : 0;
    }
    DSSummary* getAccumulator() const
    {
        const auto* accumulator = std::get_if<std::unique_ptr<DSSummary>>(&m_content);
        return accumulator ? accumulator->get() : nullptr;
    }

    /// The value's bytes, good until the slot changes. Null for an empty slot and for an accumulator.
    const void* getBytes() const;

    void setEmpty() { m_content = std::monostate(); }
    void setZero() { m_content = Zero(); }
    void setNumber(double number) { m_content = number; }
    void setCount(std::uint32_t count) { m_content = Count{count}; }
    /// The number or the count that the slot holds, for a sum or a count to add to in place; null when it holds
    /// something else.
    double* heldNumber() { return std::get_if<double>(&m_content); }
    std::uint32_t* heldCount()
    {
        Count* count = std::get_if<Count>(&m_content);
        return count ? &count->value : nullptr;
    }
    void setAccumulator(std::unique_ptr<DSSummary> accumulator) { m_content = std::move(accumulator); }
    void setValue(ValueBytes value) { m_content = std::make_unique<ValueBytes>(std::move(value)); }
    /// The other must not hold an accumulator.
    void copyResult(const SummarySlot& other);

private:
    struct Zero
    {};
    /// As wide as a double: a count of 0 that has no base to become a percentage of is still read as a number.
    struct Count
    {
        std::uint32_t value;
        std::uint32_t padding = 0;
    };

    std::variant<std::monostate, Zero, double, Count, std::unique_ptr<DSSummary>, std::unique_ptr<ValueBytes>>
        m_content;
};

} // namespace zentyr

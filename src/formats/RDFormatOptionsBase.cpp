/*
 * Walks the rows of a FormatTable to compare, merge and copy formatting options without naming any
 * of them. An option row reaches its value through an accessor, a condition row reaches its
 * formula through ConditionFormulas, and the row's bit links both to the option mask. The mask
 * comparisons all rest on differsFrom, and the public access to formulas goes through
 * offersConditionFormula first.
 */
#include "formats/RDFormatOptionsBase.h"

#include "formats/ConditionFormulas.h"

#include <algorithm>

namespace zentyr {
namespace {

RDFormulaFieldDefinition* formulaOf(const RDFormatOptionsBase& format, FormatPropertyId property)
{
    const ConditionFormulas* conditions = format.getConditions();
    return conditions ? conditions->get(property) : nullptr;
}

/// The rows whose bits count for this format: none, unless it can have formulas.
std::span<const ConditionRow> conditionRowsOf(const RDFormatOptionsBase& format)
{
    return format.getConditions() ? format.getTable().conditions : std::span<const ConditionRow>();
}

} // namespace

RDFormatOptionsBase::RDFormatOptionsBase(const FormatTable& table) : m_table(&table)
{
    for (const OptionRow& row : table.options)
        m_optionMask |= row.bit;
}

std::int32_t RDFormatOptionsBase::release() const
{
    // The result of the atomic decrement is kept, so just one caller sees zero, and the count can
    // still be returned once the object is gone.
    const std::int32_t count = --m_useCount;
    if (count == 0 && m_deletesOnRelease)
        delete this;
    return count;
}

bool RDFormatOptionsBase::isOptionDifferent(OptionBits bit, const RDFormatOptionsBase& other) const
{
    const auto valueDiffers = [&](const OptionRow& row) {
        return (row.bit & bit) != 0 && row.access.get(*this) != row.access.get(other);
    };
    const auto formulaDiffers = [&](const ConditionRow& row) {
        return (row.bit & bit) != 0 && !formulasEqual(formulaOf(*this, row.property), formulaOf(other, row.property));
    };
    // The condition rows are those of this format. An instance compared with a conditional format
    // therefore looks at values alone, while in the opposite direction the instance counts as
    // having null formulas.
    return std::ranges::any_of(m_table->options, valueDiffers) ||
           std::ranges::any_of(conditionRowsOf(*this), formulaDiffers);
}

bool RDFormatOptionsBase::isChangedBy(OptionBits bit, const RDFormatOptionsBase& other) const
{
    // The roles are swapped: a bit that only the other format has is a change even if the values
    // are equal, and a bit that the other lacks is none.
    return other.differsFrom(bit, *this);
}

bool RDFormatOptionsBase::differsFrom(OptionBits bit, const RDFormatOptionsBase& other) const
{
    return hasOption(bit) && (!other.hasOption(bit) || isOptionDifferent(bit, other));
}

bool RDFormatOptionsBase::isChangedByOther(const RDFormatOptionsBase& other) const
{
    const auto isChanged = [&](const auto& row) { return isChangedBy(row.bit, other); };
    return std::ranges::any_of(m_table->options, isChanged) || std::ranges::any_of(conditionRowsOf(*this), isChanged);
}

void RDFormatOptionsBase::copyChangedFrom(const RDFormatOptionsBase& other)
{
    for (const OptionRow& row : m_table->options) {
        if (other.hasOption(row.bit)) {
            markOption(row.bit);
            // Uses `set` and not `assign`, so a setter can bring dependent options along; rows
            // further down the table are then applied on top.
            row.access.set(*this, row.access.get(other));
        }
    }
    for (const ConditionRow& row : conditionRowsOf(*this)) {
        if (other.hasOption(row.bit)) {
            markOption(row.bit);
            getConditions()->copyFrom(other.getConditions(), row.property);
        }
    }
}

void RDFormatOptionsBase::clearIfDifferent(OptionBits bit, const RDFormatOptionsBase& other)
{
    if (!differsFrom(bit, other))
        return;

    m_optionMask &= ~bit;
    // Several condition rows may share the bit, so the loop goes through all of them.
    for (const ConditionRow& row : conditionRowsOf(*this)) {
        if ((row.bit & bit) != 0)
            getConditions()->set(row.property, nullptr);
    }
}

void RDFormatOptionsBase::keepCommonOptions(const RDFormatOptionsBase& other)
{
    // Can be repeated with one format after another: a cleared bit stays cleared, because
    // differsFrom is false without it.
    for (const OptionRow& row : m_table->options)
        clearIfDifferent(row.bit, other);
    for (const ConditionRow& row : conditionRowsOf(*this))
        clearIfDifferent(row.bit, other);
}

bool RDFormatOptionsBase::hasSameOptions(const RDFormatOptionsBase& other) const
{
    return std::ranges::all_of(m_table->options,
                               [&](const OptionRow& row) { return row.access.get(*this) == row.access.get(other); });
}

bool RDFormatOptionsBase::offersConditionFormula(FormatPropertyId property) const
{
    // Without conditions, or for a row that is not open, setting does nothing and getting yields
    // null.
    const ConditionRow* row = getConditions() ? findConditionRow(*m_table, property) : nullptr;
    return row && row->use == ConditionUse::open;
}

void RDFormatOptionsBase::setConditionFormula(RDFormulaFieldDefinition* formula, FormatPropertyId property)
{
    if (offersConditionFormula(property))
        getConditions()->set(property, formula);
}

RDFormulaFieldDefinition* RDFormatOptionsBase::getConditionFormula(FormatPropertyId property) const
{
    return offersConditionFormula(property) ? formulaOf(*this, property) : nullptr;
}

} // namespace zentyr

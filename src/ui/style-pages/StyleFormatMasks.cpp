/*
 * Works on a format through the rows of its table, where every option and condition has a bit of
 * its own in the option mask. The queries gather the bits of one kind of row and compare them with
 * the mask; the setters change a value and its bit together, so that the mask keeps telling which
 * values are agreed on.
 */
#include "ui/style-pages/StyleFormatMasks.h"

#include "formats/ConditionFormulas.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

OptionBits formulaBits(const RDFormatOptionsBase& format)
{
    OptionBits bits = 0;
    for (const ConditionRow& row : format.getTable().conditions)
        bits |= row.bit;
    return bits;
}

OptionBits optionBits(const RDFormatOptionsBase& format)
{
    OptionBits bits = 0;
    for (const OptionRow& row : format.getTable().options)
        bits |= row.bit;
    return bits;
}

} // namespace

bool hasConditionFormulas(const RDFormatOptionsBase& format)
{
    const ConditionFormulas* conditions = format.getConditions();
    return conditions && !conditions->formulas().empty();
}

bool hasAllFormulaBits(const RDFormatOptionsBase& format)
{
    const OptionBits bits = formulaBits(format);
    // Bits of the other kind of row are ignored, and a table without conditions gives true.
    return (format.getOptionMask() & bits) == bits;
}

bool hasAllOptionBits(const RDFormatOptionsBase& format)
{
    const OptionBits bits = optionBits(format);
    return (format.getOptionMask() & bits) == bits;
}

void dropConditionFormulas(RDFormatOptionsBase& format)
{
    // A format without a ConditionFormulas object is left as it is, its mask included.
    if (ConditionFormulas* conditions = format.getConditions()) {
        conditions->clear();
        format.markOption(formulaBits(format));
    }
}

OptionBits optionBitOf(const RDFormatOptionsBase& format, const OptionAccess& access)
{
    for (const OptionRow& row : format.getTable().options)
        if (row.access.get == access.get)
            return row.bit;
    return 0;
}

void setDeterminedOption(RDFormatOptionsBase& format, const OptionAccess& access, OptionValue value)
{
    access.set(format, value);
    format.markOption(optionBitOf(format, access));
}

void copyDeterminedOptions(RDFormatOptionsBase& target, const RDFormatOptionsBase& source)
{
    // The target's accessors also read the source, so both must be the same kind of format.
    // Options missing from the source's mask keep the target's value and bit.
    for (const OptionRow& row : target.getTable().options) {
        if (source.hasOption(row.bit)) {
            target.markOption(row.bit);
            row.access.set(target, row.access.get(source));
        }
    }
}

} // namespace zentyr::ui

// What the style lists ask of an edited format's mask and its condition formulas, over the rows of its table.
//
// A style stands for plain options: a format with a formula is never one of them, and choosing a style removes the
// formulas.
#pragma once

#include "formats/RDFormatOptionsBase.h"

namespace zentyr::ui {

/// Whether any condition formula is present.
bool hasConditionFormulas(const RDFormatOptionsBase& format);
/// Whether the mask has the bit of every formula, or of every option: the edited objects agree on them all.
bool hasAllFormulaBits(const RDFormatOptionsBase& format);
bool hasAllOptionBits(const RDFormatOptionsBase& format);
/// Removes every condition formula of the format, and marks them all as agreed on.
void dropConditionFormulas(RDFormatOptionsBase& format);
/// The bit of an option in its format's table, or 0.
OptionBits optionBitOf(const RDFormatOptionsBase& format, const OptionAccess& access);
/// Sets the option and marks its bit.
void setDeterminedOption(RDFormatOptionsBase& format, const OptionAccess& access, OptionValue value);
/// Takes each option that the source's mask has, and no formula.
void copyDeterminedOptions(RDFormatOptionsBase& target, const RDFormatOptionsBase& source);

} // namespace zentyr::ui

// Numbers, currency amounts and Booleans as display text.
#pragma once

#include "fields/ValueType.h"
#include "formats/field/RDBooleanFieldFormat.h"
#include "formats/field/RDNumericFieldFormat.h"
#include "formats/valuetext/ValueTextPieces.h"

namespace zentyr {

/// Whether this is the value that carries the symbol, under a format that has one symbol a page.
enum class PageSymbol : bool { alreadyShown, show };

/// Replaces the pieces with those of a value of any numeric type. `bytes` must not be null.
void formatNumericValue(ValueTextPieces& pieces, ValueType type, const void* bytes,
                        const RDNumericFieldFormatInstance& format, PageSymbol symbol = PageSymbol::show);

/// Rounds a number that is held in hundredths, halves away from zero.
double roundValue(double hundredths, RoundingType rounding);

/// "Yes", "F" and so on; empty for an output type that does not exist.
std::wstring_view booleanWord(bool value, BooleanOutputType outputType);

} // namespace zentyr

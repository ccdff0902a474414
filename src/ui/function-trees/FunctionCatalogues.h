// The constant catalogues of the function tree: the built-in functions of each syntax (one table for both, whose
// every name is a function of the compiler's word table), the alert functions, and one list of constants for each
// kind of formatted property. Each row shows a text and inserts a text with "!" where the caret goes.
//
//     for (const CatalogueRow& row : functionCatalogue(FormulaSyntax::dedudOvovoz)) ...
#pragma once

#include "formula/FormulaKind.h"
#include "ui/function-trees/CatalogueRow.h"

#include <cstdint>
#include <span>

namespace zentyr::ui {

/// What kind of value a formatting formula computes, which chooses the constants that its tree offers.
enum class FormattingKind : std::uint32_t {
    none = 0,
    colour = 1,       ///< a colour that must be one: no NoColor
    colourOrNone = 2, ///< a colour, or none
    horizontalAlignment = 3,
    verticalAlignment = 4,
    lineStyle = 5,
    dateOrder = 6,
    year = 7,
    month = 8,
    day = 9,
    dayOfWeek = 10,
    dateType = 11,
    timeBase = 12,
    hour = 13,
    minute = 14,
    second = 15,
    amPm = 16,
    dateTimeOrder = 17,
    negativeSign = 18,
    currencyOrder = 19,
    currencySymbol = 20,
    boolean = 21,
    era = 25,
    calendar = 26,
    dayOfWeekPosition = 27,
    textInterpretation = 28,
    dayOfWeekEnclosure = 29,
    fontStyle = 34,
    fontNames = 35, ///< the faces of the report's printer, which no catalogue holds
    readingOrder = 36,
};

/// Row 0 is the root "Functions"; the categories follow.
Catalogue functionCatalogue(FormulaSyntax syntax);
/// "Alerts" and its three functions.
Catalogue alertCatalogue();
/// A category and its constants; empty for a kind without a list, and for the font names.
Catalogue constantCatalogue(FormattingKind kind, FormulaSyntax syntax);
/// The kinds whose lists a custom function's editor offers, in its order.
std::span<const FormattingKind> customFunctionConstantKinds();

} // namespace zentyr::ui

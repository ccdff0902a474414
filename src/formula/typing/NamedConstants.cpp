/*
 * Maps function ids that stand for constants to their numeric values. The values sit in a
 * compile-time table sorted by id, which namedConstantValue searches by halving; for ztMonday it
 * finds 2. The sorting is verified when the code is compiled, so the lookup can rely on it. There
 * is no state that changes, and an id without an entry gives an empty result.
 */
#include "formula/typing/NamedConstants.h"

#include <algorithm>
#include <numbers>

namespace zentyr {
namespace {

using Id = FunctionId;

// Different ids may share a value, as noDay and noLeadingDay are both 2, so a value cannot be
// traced back to one name.
struct NamedConstant
{
    // The sort key. A new entry has to go where its id falls in the order of FunctionId, not
    // beside entries of similar meaning.
    FunctionId id;
    // A double holds pi as well as the whole numbers; noColor, 0xFFFFFFFF, is too large for a
    // signed 32-bit integer but is exact here.
    double value;
};

/// By id. Colours have red in their low byte.
constexpr NamedConstant constants[] = {
    {Id::pi, std::numbers::pi},
    {Id::useSystem, 0},
    {Id::sunday, 1},
    {Id::monday, 2},
    {Id::tuesday, 3},
    {Id::wednesday, 4},
    {Id::thursday, 5},
    {Id::friday, 6},
    {Id::saturday, 7},
    {Id::firstJan1, 1},
    {Id::firstFourDays, 2},
    {Id::firstFullWeek, 3},
    {Id::black, 0x000000},
    {Id::maroon, 0x000080},
    {Id::green, 0x008000},
    {Id::olive, 0x008080},
    {Id::navy, 0x800000},
    {Id::purple, 0x800080},
    {Id::teal, 0x808000},
    {Id::gray, 0x808080},
    {Id::silver, 0xC0C0C0},
    {Id::red, 0x0000FF},
    {Id::lime, 0x00FF00},
    {Id::yellow, 0x00FFFF},
    {Id::blue, 0xFF0000},
    {Id::fuchsia, 0xFF00FF},
    {Id::aqua, 0xFFFF00},
    {Id::white, 0xFFFFFF},
    {Id::noColor, 0xFFFFFFFF},
    {Id::defaultHorAligned, 0},
    {Id::leftAligned, 1},
    {Id::rightAligned, 3},
    {Id::centeredHorizontally, 2},
    {Id::justified, 4},
    {Id::defaultVerAligned, 6},
    {Id::topAligned, 6},
    {Id::bottomAligned, 8},
    {Id::centeredVertically, 7},
    {Id::noLine, 0},
    {Id::singleLine, 1},
    {Id::doubleLine, 2},
    {Id::dashedLine, 3},
    {Id::dottedLine, 4},
    {Id::dateThenTime, 0},
    {Id::timeThenDate, 1},
    {Id::dateOnly, 2},
    {Id::timeOnly, 3},
    // These three and the currency positions below are not numbered as the format properties number them, but stored
    // formulas compare and compute with them.
    {Id::yearMonthDay, 0},
    {Id::monthDayYear, 1},
    {Id::dayMonthYear, 2},
    {Id::shortYear, 0},
    {Id::longYear, 1},
    {Id::noYear, 2},
    {Id::numericMonth, 0},
    {Id::leadingZeroMonth, 1},
    {Id::shortMonth, 2},
    {Id::longMonth, 3},
    {Id::noMonth, 4},
    {Id::numericDay, 0},
    {Id::leadingZeroDay, 1},
    {Id::noDay, 2},
    {Id::noLeadingDay, 2},
    {Id::shortLeadingDay, 0},
    {Id::longLeadingDay, 1},
    {Id::windowsLong, 0},
    {Id::windowsShort, 1},
    {Id::custom, 2},
    {Id::twelveHour, 0},
    {Id::twentyFourHour, 1},
    {Id::noHour, 2},
    {Id::leadingZeroHour, 0},
    {Id::numericHour, 1},
    {Id::noMinute, 2},
    {Id::leadingZeroMinute, 0},
    {Id::numericMinute, 1},
    {Id::noSecond, 2},
    {Id::leadingZeroSecond, 0},
    {Id::numericSecond, 1},
    {Id::amPmBefore, 0},
    {Id::amPmAfter, 1},
    {Id::trueOrFalse, 0},
    {Id::tOrF, 1},
    {Id::yesOrNo, 2},
    {Id::yOrN, 3},
    {Id::oneOrZero, 4},
    {Id::noNegativeSign, 0},
    {Id::leadingMinus, 1},
    {Id::trailingMinus, 2},
    {Id::bracketedNegatives, 3},
    {Id::leadingCurrencyInsideNegative, 1},
    {Id::leadingCurrencyOutsideNegative, 0},
    {Id::trailingCurrencyInsideNegative, 3},
    {Id::trailingCurrencyOutsideNegative, 2},
    {Id::noCurrencySymbol, 0},
    {Id::fixedCurrencySymbol, 1},
    {Id::floatingCurrencySymbol, 2},
    {Id::uninterpretedText, 0},
    {Id::rtfText, 1},
    {Id::htmlText, 2},
    {Id::shortDayOfWeek, 0},
    {Id::longDayOfWeek, 1},
    {Id::noDayOfWeek, 2},
    {Id::leadingDayOfWeek, 0},
    {Id::trailingDayOfWeek, 1},
    {Id::dayOfWeekNotEnclosed, 0},
    {Id::dayOfWeekInParentheses, 1},
    {Id::dayOfWeekInFWParentheses, 2},
    {Id::dayOfWeekInSquareBrackets, 3},
    {Id::dayOfWeekInFWSquareBrackets, 4},
    {Id::shortEra, 0},
    {Id::longEra, 1},
    {Id::noEra, 2},
    {Id::gregorianCalendar, 1},
    {Id::gregorianEnglishCalendar, 2},
    {Id::japaneseCalendar, 3},
    {Id::regular, 0},
    {Id::bold, 1},
    {Id::italic, 2},
    {Id::boldItalic, 3},
    {Id::leftToRightTextReadingOrder, 0},
    {Id::rightToLeftTextReadingOrder, 1},
};
// The binary search below gives wrong answers on an unsorted table, so a misplaced entry stops the
// build. Two neighbours with the same id would still pass, and the search would then return the
// first.
static_assert(std::ranges::is_sorted(constants, {}, &NamedConstant::id));

} // namespace

std::optional<double> namedConstantValue(FunctionId id)
{
    // Gives the first entry whose id is not less than the one sought, which may be a neighbour or
    // the end of the table.
    const auto found = std::ranges::lower_bound(constants, id, {}, &NamedConstant::id);
    // The end has to be ruled out before the entry is read, and the ids compared because a near
    // hit is no match.
    return found != std::end(constants) && found->id == id ? std::optional(found->value) : std::nullopt;
}

} // namespace zentyr

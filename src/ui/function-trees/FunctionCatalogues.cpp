/*
 * Turns compact tables of functions, alert functions and formatting constants into the rows that
 * the trees show, each leaf with the text it inserts. The functions of both formula syntaxes share
 * one table; each syntax gets a filtered copy, in which insertions left empty are derived from the
 * shown text and help ids left at 0 are numbered over the whole table. Constants come from lists
 * of names, where the insertion and the help id follow from the name and its place. A catalogue is
 * built when it is first asked for and kept in function statics. Callers receive spans, and the
 * rows hold string views, so the objects that own the strings must live as long as the rows are
 * used.
 */
#include "ui/function-trees/FunctionCatalogues.h"

#include "ui/function-trees/FunctionTreeText.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr::ui {
namespace {

/// A row of the shared function table: where its insertion is empty, the row inserts what its text says (the rules
/// of insertionOf), and where its help id is 0, a leaf takes the next free one.
struct FunctionSource
{
    // 1 for a category, 2 or 3 below it. Level 2 serves both for a group and for a leaf directly
    // under a category: which of the two a row is depends on the level of the row after it, as
    // isLeaf reads it, not on a mark in the row.
    std::uint16_t level;
    // Zero means that the row shows `text`. The rows made here set one of the two and leave the
    // other empty, so a leaf, whose insertion may be derived from `text`, has its text in the
    // table and not in the string table.
    StringId stringId;
    std::wstring_view text;
    // A number given here stays with its row and is left out of the automatic numbering, even for
    // rows that come earlier in the table. A category or group with 0 keeps 0. Nothing compares
    // the given numbers with each other, so two rows that name the same one both get it.
    std::uint32_t helpId;
    // Needed where the derived insertion would differ from the wanted one. "CCur (number, currency
    // or string)" has a comma inside the description of a single argument and would give "CCur (!,
    // )", so its row states "CCur (!)". "Pi" inserts "ztPi!", which its text does not contain, and
    // "MakeArray (x, ...)" would otherwise get a second place for the dots.
    std::wstring_view insertion;
    // A group and the rows below it must carry the same value. If the group were dropped for a
    // syntax and its level 3 rows stayed, they would hang below whatever level 2 row came before
    // them.
    CatalogueSyntax syntax;
};

// Short names for the values that the rows repeat. A row without either of them is offered in both
// syntaxes.
constexpr CatalogueSyntax zentyrScriptOnly = CatalogueSyntax::zentyrScript;
constexpr CatalogueSyntax dedudOvovozOnly = CatalogueSyntax::dedudOvovoz;
// The zero id, which makes a row show its own text instead of one from the string table.
constexpr StringId ownText{};

// Starts a category, which reaches to the next level 1 row. It is offered in both syntaxes
// whatever its rows are, and its name comes from the string table.
constexpr FunctionSource category(StringId text, std::uint32_t helpId = 0)
{
    return {1, text, {}, helpId, {}, CatalogueSyntax::both};
}
// Heads the level 3 rows that follow it and inserts nothing itself. This overload takes a literal,
// for names shown as they are written here; the next one takes an id of the string table. A group
// must have at least one level 3 row directly after it, or isLeaf takes it for a leaf and it gets
// an insertion and a help id.
constexpr FunctionSource group(std::wstring_view text, std::uint32_t helpId = 0,
                               CatalogueSyntax syntax = CatalogueSyntax::both)
{
    return {2, ownText, text, helpId, {}, syntax};
}
// The same row with its name from the string table. Its `text` is empty, so if it were ever taken
// for a leaf, the derived insertion would be only the caret mark.
constexpr FunctionSource group(StringId text, std::uint32_t helpId = 0, CatalogueSyntax syntax = CatalogueSyntax::both)
{
    return {2, text, {}, helpId, {}, syntax};
}
// A function directly under its category. The order of the parameters follows how often rows need
// them: most state the text alone, and a row that only sets the syntax still passes 0 and {} to
// have its id and insertion made.
constexpr FunctionSource leaf(std::wstring_view text, std::uint32_t helpId = 0, std::wstring_view insertion = {},
                              CatalogueSyntax syntax = CatalogueSyntax::both)
{
    return {2, ownText, text, helpId, insertion, syntax};
}
// One form of a function, or one constant, below the nearest group before it. Apart from the level
// it is the same as leaf, so moving a row in or out of a group means changing the helper too.
constexpr FunctionSource leaf3(std::wstring_view text, std::uint32_t helpId = 0, std::wstring_view insertion = {},
                               CatalogueSyntax syntax = CatalogueSyntax::both)
{
    return {3, ownText, text, helpId, insertion, syntax};
}

// clang-format off
constexpr FunctionSource functionRows[] = {
    category(FunctionText::math),
    leaf(L"Abs (x)"),
    leaf(L"Sgn (x)"),
    leaf(L"Int (x)"),
    group(L"Round"),
    leaf3(L"Round (x)"),
    leaf3(L"Round (x, #places)"),
    group(L"Truncate", 0, zentyrScriptOnly),
    leaf3(L"Truncate (x)", 8, {}, zentyrScriptOnly),
    leaf3(L"Truncate (x, #places)", 10, {}, zentyrScriptOnly),
    group(FunctionText::fix, 0, dedudOvovozOnly),
    leaf3(L"Fix (x)", 9, {}, dedudOvovozOnly),
    leaf3(L"Fix (x, #places)", 11, {}, dedudOvovozOnly),
    leaf(L"Remainder (num, denom)", 580),
    leaf(L"Sin (x)"),
    leaf(L"Cos (x)"),
    leaf(L"Tan (x)"),
    leaf(L"Atn (x)"),
    leaf(L"Pi", 0, L"ztPi!"),
    leaf(L"Sqr (x)"),
    leaf(L"Exp (x)"),
    leaf(L"Log (x)"),
    group(FunctionText::rnd),
    leaf3(L"Rnd"),
    leaf3(L"Rnd (seed)"),
    category(FunctionText::summary),
    group(L"Sum", 28),
    leaf3(L"Sum (fld)"),
    leaf3(L"Sum (fld, condFld)"),
    leaf3(L"Sum (fld, condFld, cond)"),
    group(L"Average"),
    leaf3(L"Average (fld)"),
    leaf3(L"Average (fld, condFld)"),
    leaf3(L"Average (fld, condFld, cond)"),
    group(L"StdDev"),
    leaf3(L"StdDev (fld)"),
    leaf3(L"StdDev (fld, condFld)"),
    leaf3(L"StdDev (fld, condFld, cond)"),
    group(L"PopulationStdDev"),
    leaf3(L"PopulationStdDev (fld)"),
    leaf3(L"PopulationStdDev (fld, condFld)"),
    leaf3(L"PopulationStdDev (fld, condFld, cond)"),
    group(L"Variance"),
    leaf3(L"Variance (fld)"),
    leaf3(L"Variance (fld, condFld)"),
    leaf3(L"Variance (fld, condFld, cond)"),
    group(L"Population Variance"),
    leaf3(L"PopulationVariance (fld)"),
    leaf3(L"PopulationVariance (fld, condFld)"),
    leaf3(L"PopulationVariance (fld, condFld, cond)"),
    group(L"Maximum"),
    leaf3(L"Maximum (fld)"),
    leaf3(L"Maximum (fld, condFld)"),
    leaf3(L"Maximum (fld, condFld, cond)"),
    group(L"Minimum"),
    leaf3(L"Minimum (fld)"),
    leaf3(L"Minimum (fld, condFld)"),
    leaf3(L"Minimum (fld, condFld, cond)"),
    group(L"Count"),
    leaf3(L"Count (fld)"),
    leaf3(L"Count (fld, condFld)"),
    leaf3(L"Count (fld, condFld, cond)"),
    group(L"DistinctCount"),
    leaf3(L"DistinctCount (fld)"),
    leaf3(L"DistinctCount (fld, condFld)"),
    leaf3(L"DistinctCount (fld, condFld, cond)"),
    group(L"Correlation"),
    leaf3(L"Correlation (fld, fld)"),
    leaf3(L"Correlation (fld, fld, condFld)"),
    leaf3(L"Correlation (fld, fld, condFld, cond)"),
    group(L"Covariance"),
    leaf3(L"Covariance (fld, fld)"),
    leaf3(L"Covariance (fld, fld, condFld)"),
    leaf3(L"Covariance (fld, fld, condFld, cond)"),
    group(L"WeightedAverage"),
    leaf3(L"WeightedAverage (fld, fld)"),
    leaf3(L"WeightedAverage (fld, fld, condFld)"),
    leaf3(L"WeightedAverage (fld, fld, condFld, cond)"),
    group(L"Median"),
    leaf3(L"Median (fld)"),
    leaf3(L"Median (fld, condFld)"),
    leaf3(L"Median (fld, condFld, cond)"),
    group(L"PthPercentile"),
    leaf3(L"PthPercentile (P, fld)"),
    leaf3(L"PthPercentile (P, fld, condFld)"),
    leaf3(L"PthPercentile (P, fld, condFld, cond)"),
    group(L"NthLargest"),
    leaf3(L"NthLargest (N, fld)"),
    leaf3(L"NthLargest (N, fld, condFld)"),
    leaf3(L"NthLargest (N, fld, condFld, cond)"),
    group(L"NthSmallest"),
    leaf3(L"NthSmallest (N, fld)"),
    leaf3(L"NthSmallest (N, fld, condFld)"),
    leaf3(L"NthSmallest (N, fld, condFld, cond)"),
    group(L"Mode"),
    leaf3(L"Mode (fld)"),
    leaf3(L"Mode (fld, condFld)"),
    leaf3(L"Mode (fld, condFld, cond)"),
    group(L"NthMostFrequent"),
    leaf3(L"NthMostFrequent (N, fld)"),
    leaf3(L"NthMostFrequent (N, fld, condFld)"),
    leaf3(L"NthMostFrequent (N, fld, condFld, cond)"),
    group(L"PercentOfSum"),
    leaf3(L"PercentOfSum (fld, condFld)"),
    leaf3(L"PercentOfSum (fld, condFld, cond)"),
    leaf3(L"PercentOfSum (fld, innerCondFld, outerCondFld)"),
    leaf3(L"PercentOfSum (fld, innerCondFld, innerCond, outerCondFld)"),
    leaf3(L"PercentOfSum (fld, innerCondFld, outerCondFld, outerCond)", 0, L"PercentOfSum (!, , , \"\") "),
    leaf3(L"PercentOfSum (fld, innerCondFld, innerCond, outerCondFld, outerCond)"),
    group(L"PercentOfAverage"),
    leaf3(L"PercentOfAverage (fld, condFld)"),
    leaf3(L"PercentOfAverage (fld, condFld, cond)"),
    leaf3(L"PercentOfAverage (fld, innerCondFld, outerCondFld)"),
    leaf3(L"PercentOfAverage (fld, innerCondFld, innerCond, outerCondFld)"),
    leaf3(L"PercentOfAverage (fld, innerCondFld, outerCondFld, outerCond)"),
    leaf3(L"PercentOfAverage (fld, innerCondFld, innerCond, outerCondFld, outerCond)"),
    group(L"PercentOfMaximum"),
    leaf3(L"PercentOfMaximum (fld, condFld)"),
    leaf3(L"PercentOfMaximum (fld, condFld, cond)"),
    leaf3(L"PercentOfMaximum (fld, innerCondFld, outerCondFld)"),
    leaf3(L"PercentOfMaximum (fld, innerCondFld, innerCond, outerCondFld)"),
    leaf3(L"PercentOfMaximum (fld, innerCondFld, outerCondFld, outerCond)"),
    leaf3(L"PercentOfMaximum (fld, innerCondFld, innerCond, outerCondFld, outerCond)"),
    group(L"PercentOfMinimum"),
    leaf3(L"PercentOfMinimum (fld, condFld)"),
    leaf3(L"PercentOfMinimum (fld, condFld, cond)"),
    leaf3(L"PercentOfMinimum (fld, innerCondFld, outerCondFld)"),
    leaf3(L"PercentOfMinimum (fld, innerCondFld, innerCond, outerCondFld)"),
    leaf3(L"PercentOfMinimum (fld, innerCondFld, outerCondFld, outerCond)"),
    leaf3(L"PercentOfMinimum (fld, innerCondFld, innerCond, outerCondFld, outerCond)"),
    group(L"PercentOfCount"),
    leaf3(L"PercentOfCount (fld, condFld)"),
    leaf3(L"PercentOfCount (fld, condFld, cond)"),
    leaf3(L"PercentOfCount (fld, innerCondFld, outerCondFld)"),
    leaf3(L"PercentOfCount (fld, innerCondFld, innerCond, outerCondFld)"),
    leaf3(L"PercentOfCount (fld, innerCondFld, outerCondFld, outerCond)"),
    leaf3(L"PercentOfCount (fld, innerCondFld, innerCond, outerCondFld, outerCond)"),
    group(L"PercentOfDistinctCount"),
    leaf3(L"PercentOfDistinctCount (fld, condFld)"),
    leaf3(L"PercentOfDistinctCount (fld, condFld, cond)"),
    leaf3(L"PercentOfDistinctCount (fld, innerCondFld, outerCondFld)"),
    leaf3(L"PercentOfDistinctCount (fld, innerCondFld, innerCond, outerCondFld)"),
    leaf3(L"PercentOfDistinctCount (fld, innerCondFld, outerCondFld, outerCond)"),
    leaf3(L"PercentOfDistinctCount (fld, innerCondFld, innerCond, outerCondFld, outerCond)"),
    group(L"Boolean Conditions"),
    leaf3(L"on any change.", 0, L"\"any change\"!"),
    leaf3(L"on change to yes.", 0, L"\"change to Yes\"!"),
    leaf3(L"on change to no.", 0, L"\"change to No\"!"),
    leaf3(L"on every yes.", 0, L"\"every Yes\"!"),
    leaf3(L"on every no.", 0, L"\"every No\"!"),
    leaf3(L"on next is yes.", 0, L"\"next is Yes\"!"),
    leaf3(L"on next is no.", 0, L"\"next is No\"!"),
    group(L"Date Conditions"),
    leaf3(L"for each day.", 0, L"\"daily\"!"),
    leaf3(L"for each week.", 0, L"\"weekly\"!"),
    leaf3(L"for each two weeks.", 0, L"\"biweekly\"!"),
    leaf3(L"for each half month.", 0, L"\"semimonthly\"!"),
    leaf3(L"for each month.", 0, L"\"monthly\"!"),
    leaf3(L"for each quarter.", 0, L"\"quarterly\"!"),
    leaf3(L"for each half year.", 0, L"\"semiannually\"!"),
    leaf3(L"for each year.", 0, L"\"annually\"!"),
    group(L"Time Conditions"),
    leaf3(L"for each second.", 0, L"\"by second\"!"),
    leaf3(L"for each minute.", 0, L"\"by minute\"!"),
    leaf3(L"for each hour.", 0, L"\"by hour\"!"),
    leaf3(L"for AM/PM.", 0, L"\"by AMPM\"!"),
    category(FunctionText::financial),
    group(L"ACCRINT"),
    leaf3(L"ACCRINT (issue, firstInterest, settlement, rate, parValue, frequency)"),
    leaf3(L"ACCRINT (issue, firstInterest, settlement, rate, parValue, frequency, basis)"),
    group(L"ACCRINTM"),
    leaf3(L"ACCRINTM (issue, maturity, rate, parValue)"),
    leaf3(L"ACCRINTM (issue, maturity, rate, parValue, basis)"),
    group(L"AmorDEGRC"),
    leaf3(L"AmorDEGRC (cost, purchaseDate, firstPeriod, salvage, period, rate)"),
    leaf3(L"AmorDEGRC (cost, purchaseDate, firstPeriod, salvage, period, rate, basis)"),
    group(L"AmorLINC"),
    leaf3(L"AmorLINC (cost, purchaseDate, firstPeriod, salvage, period, rate)"),
    leaf3(L"AmorLINC (cost, purchaseDate, firstPeriod, salvage, period, rate, basis)"),
    group(L"CoupDayBS"),
    leaf3(L"CoupDayBS (settlement, maturity, frequency)"),
    leaf3(L"CoupDayBS (settlement, maturity, frequency, basis)"),
    group(L"CoupDays"),
    leaf3(L"CoupDays (settlement, maturity, frequency)"),
    leaf3(L"CoupDays (settlement, maturity, frequency, basis)"),
    group(L"CoupDaysNC"),
    leaf3(L"CoupDaysNC (settlement, maturity, frequency)"),
    leaf3(L"CoupDaysNC (settlement, maturity, frequency, basis)"),
    leaf(L"CoupNCD (settlement, maturity, frequency)"),
    leaf(L"CoupNum (settlement, maturity, frequency)"),
    leaf(L"CoupPCD (settlement, maturity, frequency)"),
    leaf(L"CumIPMT (rate, nPeriods, presentValue, start, end, type)"),
    leaf(L"CumPRINC (rate, nPeriods, presentValue, start, end, type)"),
    group(L"DB"),
    leaf3(L"DB (cost, salvage, life, period)"),
    leaf3(L"DB (cost, salvage, life, period, month)"),
    group(L"DDB"),
    leaf3(L"DDB (cost, salvage, life, period)"),
    leaf3(L"DDB (cost, salvage, life, period, factor)"),
    group(L"Days360"),
    leaf3(L"Days360 (start, end)"),
    leaf3(L"Days360 (start, end, method)"),
    group(L"DISC"),
    leaf3(L"DISC (settlement, maturity, price, redemption)"),
    leaf3(L"DISC (settlement, maturity, price, redemption, basis)"),
    leaf(L"DollarDE (fraction, base)"),
    leaf(L"DollarFR (decimal, base)"),
    group(L"Duration"),
    leaf3(L"Duration (settlement, maturity, rate, yield, frequency)"),
    leaf3(L"Duration (settlement, maturity, rate, yield, frequency, basis)"),
    leaf(L"Effect (rate, periods)"),
    group(L"FV"),
    leaf3(L"FV  (rate, nPeriods, payment)"),
    leaf3(L"FV  (rate, nPeriods, payment, presentValue)"),
    leaf3(L"FV  (rate, nPeriods, payment, presentValue, type)"),
    leaf(L"FVSchedule (value, rates)"),
    group(L"IntRate"),
    leaf3(L"IntRate (settlement, maturity, purchase, redemption)"),
    leaf3(L"IntRate (settlement, maturity, purchase, redemption, basis)"),
    group(L"IPmt"),
    leaf3(L"IPmt (rate, period, nPeriods, presentValue)"),
    leaf3(L"IPmt (rate, period, nPeriods, presentValue, futureValue)"),
    leaf3(L"IPmt (rate, period, nPeriods, presentValue, futureValue, type)"),
    group(L"IRR"),
    leaf3(L"IRR (values)"),
    leaf3(L"IRR (values, guess)"),
    leaf(L"ISPMT (rate, period, nPeriods, value)"),
    group(L"MDuration"),
    leaf3(L"MDuration (settlement, maturity, rate, yield, frequency)"),
    leaf3(L"MDuration (settlement, maturity, rate, yield, frequency, basis)"),
    leaf(L"MIRR (values, financeRate, reinvestRate)"),
    leaf(L"Nominal (rate, periods)"),
    group(L"NPer"),
    leaf3(L"NPer (rate, payment, presentValue)"),
    leaf3(L"NPer (rate, payment, presentValue, futureValue)"),
    leaf3(L"NPer (rate, payment, presentValue, futureValue, type)"),
    leaf(L"NPV (rate, values)"),
    group(L"OddFPrice"),
    leaf3(L"OddFPrice (settlement, maturity, issue, first, rate, yield, value, frequency)"),
    leaf3(L"OddFPrice (settlement, maturity, issue, first, rate, yield, value, frequency, basis)"),
    group(L"OddFYield"),
    leaf3(L"OddFYield (settlement, maturity, issue, first, rate, purchase, redemption, frequency)"),
    leaf3(L"OddFYield (settlement, maturity, issue, first, rate, purchase, redemption, frequency, basis)"),
    group(L"OddLPrice"),
    leaf3(L"OddLPrice (settlement, maturity, last, rate, yield, value, frequency)"),
    leaf3(L"OddLPrice (settlement, maturity, last, rate, yield, value, frequency, basis)"),
    group(L"OddLYield"),
    leaf3(L"OddLYield (settlement, maturity, last, rate, purchase, redemption, frequency)"),
    leaf3(L"OddLYield (settlement, maturity, last, rate, purchase, redemption, frequency, basis)"),
    group(L"Pmt"),
    leaf3(L"Pmt (rate, nPeriods, presentValue)"),
    leaf3(L"Pmt (rate, nPeriods, presentValue, futureValue)"),
    leaf3(L"Pmt (rate, nPeriods, presentValue, futureValue, type)"),
    group(L"PPmt"),
    leaf3(L"PPmt (rate, period, nPeriods, presentValue)"),
    leaf3(L"PPmt (rate, period, nPeriods, presentValue, futureValue)"),
    leaf3(L"PPmt (rate, period, nPeriods, presentValue, futureValue, type)"),
    group(L"Price"),
    leaf3(L"Price (settlement, maturity, rate, yield, value, frequency)"),
    leaf3(L"Price (settlement, maturity, rate, yield, value, frequency, basis)"),
    group(L"PriceDisc"),
    leaf3(L"PriceDisc (settlement, maturity, rate, value)"),
    leaf3(L"PriceDisc (settlement, maturity, rate, value, basis)"),
    group(L"PriceMat"),
    leaf3(L"PriceMat (settlement, maturity, issue, rate, yield)"),
    leaf3(L"PriceMat (settlement, maturity, issue, rate, yield, basis)"),
    group(L"PV"),
    leaf3(L"PV  (rate, nPeriods, payment)"),
    leaf3(L"PV  (rate, nPeriods, payment, futureValue)"),
    leaf3(L"PV  (rate, nPeriods, payment, futureValue, type)"),
    group(L"Rate"),
    leaf3(L"Rate (nPeriods, payment, presentValue)"),
    leaf3(L"Rate (nPeriods, payment, presentValue, futureValue)"),
    leaf3(L"Rate (nPeriods, payment, presentValue, futureValue, type)"),
    leaf3(L"Rate (nPeriods, payment, presentValue, futureValue, type, guess)"),
    group(L"Received"),
    leaf3(L"Received (settlement, maturity, value, rate)"),
    leaf3(L"Received (settlement, maturity, value, rate, basis)"),
    leaf(L"SLN (cost, salvage, life)"),
    leaf(L"SYD (cost, salvage, life, period)"),
    leaf(L"TBillEq (settlement, maturity, rate)"),
    leaf(L"TBillPrice (settlement, maturity, rate)"),
    leaf(L"TBillYield (settlement, maturity, price)"),
    group(L"VDB"),
    leaf3(L"VDB (cost, salvage, lifetime, start, end)"),
    leaf3(L"VDB (cost, salvage, lifetime, start, end, factor)"),
    leaf3(L"VDB (cost, salvage, lifetime, start, end, noSwitch)"),
    leaf3(L"VDB (cost, salvage, lifetime, start, end, factor, noSwitch)"),
    group(L"XIRR"),
    leaf3(L"XIRR (values, dates)"),
    leaf3(L"XIRR (values, dates, guess)"),
    leaf(L"XNPV (rate, values, dates)"),
    group(L"YearFrac"),
    leaf3(L"YearFrac (start, end)"),
    leaf3(L"YearFrac (start, end, basis)"),
    group(L"Yield"),
    leaf3(L"Yield (settlement, maturity, rate, purchase, redemption, frequency)"),
    leaf3(L"Yield (settlement, maturity, rate, purchase, redemption, frequency, basis)"),
    group(L"YieldDisc"),
    leaf3(L"YieldDisc (settlement, maturity, purchase, redemption)"),
    leaf3(L"YieldDisc (settlement, maturity, purchase, redemption, basis)"),
    group(L"YieldMat"),
    leaf3(L"YieldMat (settlement, maturity, issue, rate, price)"),
    leaf3(L"YieldMat (settlement, maturity, issue, rate, price, basis)"),
    category(FunctionText::strings),
    leaf(L"Length (str)", 0, {}, zentyrScriptOnly),
    leaf(L"Len (str)", 243, {}, dedudOvovozOnly),
    leaf(L"Trim (str)"),
    leaf(L"TrimLeft (str)", 0, {}, zentyrScriptOnly),
    leaf(L"LTrim (str)", 246, {}, dedudOvovozOnly),
    leaf(L"TrimRight (str)", 0, {}, zentyrScriptOnly),
    leaf(L"RTrim (str)", 248, {}, dedudOvovozOnly),
    leaf(L"UpperCase (str)", 0, {}, zentyrScriptOnly),
    leaf(L"UCase (str)", 250, {}, dedudOvovozOnly),
    leaf(L"LowerCase (str)", 0, {}, zentyrScriptOnly),
    leaf(L"LCase (str)", 252, {}, dedudOvovozOnly),
    leaf(L"ProperCase (str)"),
    leaf(L"StrReverse (str)"),
    leaf(L"NumericText (str)", 0, {}, zentyrScriptOnly),
    leaf(L"IsNumeric (str)", 256, {}, dedudOvovozOnly),
    leaf(L"ToNumber (x)"),
    group(L"ToText"),
    leaf3(L"ToText (x)"),
    leaf3(L"ToText (x, y)"),
    leaf3(L"ToText (x, y, z)"),
    leaf3(L"ToText (x, y, z, w)"),
    leaf3(L"ToText (x, y, z, w, q)"),
    group(L"ToWords"),
    leaf3(L"ToWords (x)"),
    leaf3(L"ToWords (x, #places)"),
    leaf3(L"ToWords (x, #places, formtype)", 0, L"ToWords (!, ,)"),
    leaf(L"ReplicateString (str, #copies)"),
    leaf(L"Space (x)"),
    group(L"InStr"),
    leaf3(L"InStr (str1, str2)"),
    leaf3(L"InStr (start, str1, str2)"),
    leaf3(L"InStr (str1, str2, compare)"),
    leaf3(L"InStr (start, str1, str2, compare)"),
    group(L"InStrRev"),
    leaf3(L"InStrRev (inputString, findString)"),
    leaf3(L"InStrRev (inputString, findString, startPosition)"),
    leaf3(L"InStrRev (inputString, findString, startPosition, compare)"),
    group(L"StrCmp"),
    leaf3(L"StrCmp (str1, str2)"),
    leaf3(L"StrCmp (str1, str2, compare)"),
    group(L"Mid"),
    leaf3(L"Mid (str, start)"),
    leaf3(L"Mid (str, start, length)"),
    leaf(L"Left (str, length)"),
    leaf(L"Right (str, length)"),
    leaf(L"Val (str)"),
    leaf(L"ChrW (x)"),
    leaf(L"AscW (str)"),
    group(L"Filter"),
    leaf3(L"Filter (inputStrings, searchString)"),
    leaf3(L"Filter (inputStrings, searchString, include)"),
    leaf3(L"Filter (inputStrings, searchString, include, compare)"),
    group(L"Replace"),
    leaf3(L"Replace (inputString, findString, replaceString)"),
    leaf3(L"Replace (inputString, findString, replaceString, startPosition)"),
    leaf3(L"Replace (inputString, findString, replaceString, startPosition, count)"),
    leaf3(L"Replace (inputString, findString, replaceString, startPosition, count, compare)"),
    group(L"Join"),
    leaf3(L"Join (list)"),
    leaf3(L"Join (list, delimiter)"),
    group(L"Split"),
    leaf3(L"Split (inputString)"),
    leaf3(L"Split (inputString, delimiter)"),
    leaf3(L"Split (inputString, delimiter, count)"),
    leaf3(L"Split (inputString, delimiter, count, compare)"),
    group(L"Roman"),
    leaf3(L"Roman (value)"),
    leaf3(L"Roman (value, form)"),
    category(FunctionText::dateAndTime),
    leaf(L"CurrentDate"),
    leaf(L"CurrentTime"),
    leaf(L"CurrentDateTime"),
    group(L"Date", 0, zentyrScriptOnly),
    leaf3(L"Date (dateTime)", 0, L"Date(!)", zentyrScriptOnly),
    leaf3(L"Date (YYYY, MM, DD)", 0, {}, zentyrScriptOnly),
    group(L"Time", 0, zentyrScriptOnly),
    leaf3(L"Time (dateTime)", 0, L"Time(!)", zentyrScriptOnly),
    leaf3(L"Time (HH, MM, SS)", 0, {}, zentyrScriptOnly),
    group(L"DateTime", 0, zentyrScriptOnly),
    leaf3(L"DateTime (date, time)", 0, {}, zentyrScriptOnly),
    leaf3(L"DateTime (YYYY, MM, DD)", 0, {}, zentyrScriptOnly),
    leaf3(L"DateTime (YYYY, MM, DD, HH, MM, SS)", 0, {}, zentyrScriptOnly),
    group(L"DateValue"),
    leaf3(L"DateValue (number or string)"),
    leaf3(L"DateValue (dateTime)"),
    leaf3(L"DateValue (YYYY, MM, DD)"),
    group(L"TimeValue"),
    leaf3(L"TimeValue (number or string)"),
    leaf3(L"TimeValue (dateTime)"),
    leaf3(L"TimeValue (HH, MM, SS)"),
    group(L"DateTimeValue"),
    leaf3(L"DateTimeValue (number or string)"),
    leaf3(L"DateTimeValue (date, time)"),
    leaf3(L"DateTimeValue (date)"),
    leaf3(L"DateTimeValue (YYYY, MM, DD)"),
    leaf3(L"DateTimeValue (YYYY, MM, DD, HH, MM, SS)"),
    leaf(L"DateSerial (year, month, day)"),
    leaf(L"TimeSerial (hour, minute, second)"),
    leaf(L"IsDate (string or number)"),
    leaf(L"IsTime (string or number)"),
    leaf(L"IsDateTime (string or number)"),
    leaf(L"Year (x)"),
    leaf(L"Month (x)"),
    leaf(L"Day (x)"),
    group(L"DayOfWeek", 0, zentyrScriptOnly),
    leaf3(L"DayOfWeek (date)", 0, {}, zentyrScriptOnly),
    leaf3(L"DayOfWeek (date, firstDayOfWeek)", 0, {}, zentyrScriptOnly),
    group(FunctionText::weekDay, 0, dedudOvovozOnly),
    leaf3(L"WeekDay (date)", 331, L"Weekday (!)", dedudOvovozOnly),
    leaf3(L"WeekDay (date, firstDayOfWeek)", 332, L"Weekday (!, )", dedudOvovozOnly),
    leaf(L"Hour (x)"),
    leaf(L"Minute (x)"),
    leaf(L"Second (x)"),
    group(L"MonthName"),
    leaf3(L"MonthName (month)"),
    leaf3(L"MonthName (month, abbreviate)"),
    group(L"WeekdayName"),
    leaf3(L"WeekdayName (weekday)"),
    leaf3(L"WeekdayName (weekday, abbreviate)"),
    leaf3(L"WeekdayName (weekday, abbreviate, firstDayOfWeek)"),
    leaf(L"Timer"),
    leaf(L"DateAdd (intervalType, nIntervals, startDateTime)"),
    group(L"DateDiff"),
    leaf3(L"DateDiff (intervalType, startDateTime, endDateTime)"),
    leaf3(L"DateDiff (intervalType, startDateTime, endDateTime, firstDayOfWeek)"),
    group(L"DatePart"),
    leaf3(L"DatePart (intervalType, inputDateTime)"),
    leaf3(L"DatePart (intervalType, inputDateTime, firstDayOfWeek)"),
    leaf3(L"DatePart (intervalType, inputDateTime, firstDayOfWeek, firstWeekOfYear)"),
    group(L"First Day of Week Constants"),
    leaf3(L"UseSystem", 0, L"ztUseSystem!"),
    leaf3(L"Sunday", 0, L"ztSunday!"),
    leaf3(L"Monday", 0, L"ztMonday!"),
    leaf3(L"Tuesday", 0, L"ztTuesday!"),
    leaf3(L"Wednesday", 0, L"ztWednesday!"),
    leaf3(L"Thursday", 0, L"ztThursday!"),
    leaf3(L"Friday", 0, L"ztFriday!"),
    leaf3(L"Saturday", 0, L"ztSaturday!"),
    group(L"First Week of Year Constants"),
    leaf3(L"UseSystem", 0, L"ztUseSystem!"),
    leaf3(L"FirstJan1", 0, L"ztFirstJan1!"),
    leaf3(L"FirstFourDays", 0, L"ztFirstFourDays!"),
    leaf3(L"FirstFullWeek", 0, L"ztFirstFullWeek!"),
    category(FunctionText::dateRanges),
    leaf(L"WeekToDateFromSun"),
    leaf(L"MonthToDate"),
    leaf(L"YearToDate"),
    leaf(L"Last7Days"),
    leaf(L"Last4WeeksToSun"),
    leaf(L"LastFullWeek"),
    leaf(L"LastFullMonth"),
    leaf(L"AllDatesToToday"),
    leaf(L"AllDatesToYesterday"),
    leaf(L"AllDatesFromToday"),
    leaf(L"AllDatesFromTomorrow"),
    leaf(L"Aged0To30Days"),
    leaf(L"Aged31To60Days"),
    leaf(L"Aged61To90Days"),
    leaf(L"Over90Days"),
    leaf(L"Next30Days"),
    leaf(L"Next31To60Days"),
    leaf(L"Next61To90Days"),
    leaf(L"Next91To365Days"),
    leaf(L"Calendar1stQtr"),
    leaf(L"Calendar2ndQtr"),
    leaf(L"Calendar3rdQtr"),
    leaf(L"Calendar4thQtr"),
    leaf(L"Calendar1stHalf"),
    leaf(L"Calendar2ndHalf"),
    leaf(L"LastYearMTD"),
    leaf(L"LastYearYTD"),
    category(FunctionText::arrays),
    leaf(L"MakeArray (x, ...)", 0, L"MakeArray (!)", zentyrScriptOnly),
    leaf(L"Array (x, ...)", 389, L"Array (!)", dedudOvovozOnly),
    leaf(L"UBound (array)"),
    leaf(L"Sum (x)"),
    leaf(L"Average (x)"),
    leaf(L"StdDev (x)"),
    leaf(L"PopulationStdDev (x)"),
    leaf(L"Variance (x)"),
    leaf(L"PopulationVariance (x)"),
    leaf(L"Maximum (x)"),
    leaf(L"Minimum (x)"),
    leaf(L"Count (x)"),
    leaf(L"DistinctCount (x)"),
    category(FunctionText::ranges),
    leaf(L"HasLowerBound (x)"),
    leaf(L"HasUpperBound (x)"),
    leaf(L"IncludesLowerBound (x)"),
    leaf(L"IncludesUpperBound (x)"),
    category(FunctionText::typeConversion, 405),
    leaf(L"CBool (number or currency)"),
    leaf(L"CCur (number, currency or string)", 0, L"CCur (!)"),
    leaf(L"CDbl (number, currency, string or boolean)", 0, L"CDbl (!)"),
    group(L"CStr"),
    leaf3(L"CStr (x)"),
    leaf3(L"CStr (x, y)"),
    leaf3(L"CStr (x, y, z)"),
    leaf3(L"CStr (x, y, z, w)"),
    leaf3(L"CStr (x, y, z, w, q)"),
    group(L"CDate"),
    leaf3(L"CDate (number or string)"),
    leaf3(L"CDate (dateTime)"),
    leaf3(L"CDate (YYYY, MM, DD)"),
    group(L"CTime"),
    leaf3(L"CTime (number or string)"),
    leaf3(L"CTime (dateTime)"),
    leaf3(L"CTime (HH, MM, SS)"),
    group(L"CDateTime"),
    leaf3(L"CDateTime (number or string)"),
    leaf3(L"CDateTime (date, time)"),
    leaf3(L"CDateTime (date)"),
    leaf3(L"CDateTime (YYYY, MM, DD)"),
    leaf3(L"CDateTime (YYYY, MM, DD, HH, MM, SS)"),
    category(FunctionText::programmingShortcuts),
    leaf(L"Choose (index, choice1,  ...)", 0, L"Choose (!, )"),
    leaf(L"IIF (expression, truePart, falsePart)"),
    leaf(L"Switch (expr1, value1, expr2, value2, ...)", 0, L"Switch (!, )"),
    category(FunctionText::evaluationTime),
    leaf(L"BeforeReadingRecords"),
    leaf(L"WhileReadingRecords"),
    leaf(L"WhilePrintingRecords"),
    leaf(L"EvaluateAfter (x)"),
    category(FunctionText::printState),
    leaf(L"Previous (fld)", 0, {}, zentyrScriptOnly),
    leaf(L"PreviousValue (fld)", 433, {}, dedudOvovozOnly),
    leaf(L"Next (fld)", 0, {}, zentyrScriptOnly),
    leaf(L"NextValue (fld)", 435, {}, dedudOvovozOnly),
    leaf(L"IsNull (fld)"),
    leaf(L"PreviousIsNull (fld)"),
    leaf(L"NextIsNull (fld)"),
    leaf(L"PageNumber"),
    leaf(L"TotalPageCount"),
    leaf(L"PageNofM"),
    leaf(L"RecordNumber"),
    leaf(L"GroupNumber"),
    leaf(L"RecordSelection"),
    leaf(L"GroupSelection"),
    leaf(L"InRepeatedGroupHeader"),
    leaf(L"OnFirstRecord"),
    leaf(L"OnLastRecord"),
    leaf(L"DrillDownGroupLevel"),
    category(FunctionText::documentProperties),
    leaf(L"PrintDate"),
    leaf(L"PrintTime"),
    leaf(L"ModificationDate"),
    leaf(L"ModificationTime"),
    leaf(L"DataDate"),
    leaf(L"DataTime"),
    leaf(L"ReportTitle"),
    leaf(L"ReportComments"),
    leaf(L"Filename"),
    leaf(L"FileAuthor"),
    leaf(L"FileCreationDate", 460),
};
// clang-format on

/// A function's text, a name and its arguments in parentheses, inserts the name and one place an argument: the
/// first holds the caret, a condition starts as an empty text, and the rest are empty. A text without arguments is
/// inserted as it stands.
std::wstring insertionOf(std::wstring_view text)
{
    // The first "(" splits name from arguments. Texts without one, such as "CurrentDate" or "Rnd",
    // take the short way and come out as "CurrentDate!" and "Rnd!", with the caret behind the
    // name.
    const std::size_t open = text.find(L'(');
    if (open == std::wstring_view::npos)
        return std::wstring(text) + L'!';
    // The blanks before the parenthesis are dropped and exactly one is put back, so "FV  (rate,
    // nPeriods, payment)" with its two blanks still inserts "FV (!, , )".
    std::wstring_view name = text.substr(0, open);
    while (!name.empty() && name.back() == L' ')
        name.remove_suffix(1);
    std::wstring insertion = std::wstring(name) + L" (";
    // What lies between the first "(" and the last ")". Without a closing parenthesis the length
    // wraps to a huge number, which substr cuts to the end of the text, so the rest of the text
    // counts as arguments.
    const std::wstring_view arguments = text.substr(open + 1, text.rfind(L')') - open - 1);
    std::size_t start = 0;
    // One pass for each argument. For "Round (x, #places)" the arguments are "x, #places", 10
    // characters: the first pass ends at the comma at 1 and adds "!", the second starts at 2,
    // finds no comma and adds ", ", giving "Round (!, )". The test is <= so that empty parentheses
    // still get one pass, and with it the caret mark.
    for (int index = 0; start <= arguments.size(); ++index) {
        // Where no comma is left, find returns npos; the smaller of the two is then the length, so
        // the last argument ends there and the next start, one beyond it, ends the loop.
        const std::size_t comma = std::min(arguments.find(L',', start), arguments.size());
        std::wstring_view argument = arguments.substr(start, comma - start);
        // The blank after a comma has to go before the comparison with the condition names, which
        // must match exactly. Trailing blanks are not removed, so "cond " would not be recognised.
        while (!argument.empty() && argument.front() == L' ')
            argument.remove_prefix(1);
        if (index > 0)
            insertion += L", ";
        // The caret test comes first, so an argument in first place gets the mark even if it were
        // named like a condition. "Sum (fld, condFld, cond)" becomes "Sum (!, , "")": condFld is
        // not one of the three names and stays empty, while cond gets the pair of quotes.
        if (index == 0)
            insertion += L'!';
        else if (argument == L"cond" || argument == L"innerCond" || argument == L"outerCond")
            insertion += L"\"\"";
        start = comma + 1;
    }
    return insertion + L')';
}

// True for a row below category level that has no deeper row directly after it; the last row of
// the table counts as having none. "Abs (x)" is a leaf because the next row has level 2 as well,
// while "Round" is none because a level 3 row follows. The rows passed must be the whole table,
// since the index and the neighbour are taken from it.
bool isLeaf(std::span<const FunctionSource> rows, std::size_t index)
{
    return rows[index].level >= 2 && (index + 1 == rows.size() || rows[index + 1].level <= rows[index].level);
}

/// The rows of one syntax, with their insertions and help ids made.
class BuiltCatalogue
{
public:
    // Makes one pass over the shared table, copying the rows that fit the syntax and adding the
    // derived parts. The rows keep the table's order, which is the order of the tree.
    explicit BuiltCatalogue(FormulaSyntax syntax)
    {
        // Numbered before any row is filtered out, so that a row offered in both syntaxes has the
        // same help id in both catalogues, and a row of one syntax uses up its number in the other
        // as well.
        const std::vector<std::uint32_t> helpIds = assignHelpIds();
        // Comparing with the syntax to leave out lets the rows of this syntax and the rows marked
        // as shared pass with a single test.
        const CatalogueSyntax other =
            syntax == FormulaSyntax::dedudOvovoz ? CatalogueSyntax::zentyrScript : CatalogueSyntax::dedudOvovoz;
        // The rows hold views into these strings, and a short string keeps its characters inside
        // the string object. If the vector grew and moved its elements, those views would dangle.
        // The table's size is an upper bound on the number of leaves, so the vector stays where it
        // is during the loop.
        m_insertions.reserve(std::size(functionRows));
        // The root, the one row of level 0. It must come first, as the categories of level 1 that
        // follow hang below it.
        m_rows.push_back({0, static_cast<std::uint32_t>(FunctionText::functions), {}, {}, categoryImage, 0, {}});
        for (std::size_t index = 0; index < std::size(functionRows); ++index) {
            const FunctionSource& source = functionRows[index];
            if (source.syntax == other)
                continue;
            // Stays empty for categories and groups, which marks them as rows that insert nothing.
            std::wstring_view insertion;
            // Asked of the unfiltered table, because `index` counts its rows. This agrees with the
            // filtered catalogue as long as a group and its rows share one syntax. An insertion
            // stated in the table is also copied into m_insertions, so that the views of all
            // leaves point into the same store.
            if (isLeaf(functionRows, index))
                insertion = m_insertions.emplace_back(source.insertion.empty() ? insertionOf(source.text)
                                                                               : std::wstring(source.insertion));
            // Level and texts are taken over as they are; `source.text` views a literal and needs
            // no copy. Only categories get a picture. The last member, the aliases, is left empty.
            m_rows.push_back({source.level,
                              static_cast<std::uint32_t>(source.stringId),
                              source.text,
                              insertion,
                              source.level == 1 ? categoryImage : noImage,
                              helpIds[index],
                              {}});
        }
    }

    // The span points into this object, so it is good only while the object lives.
    // functionCatalogue keeps its two objects in statics for that reason.
    Catalogue rows() const { return m_rows; }

private:
    /// The named ids stay; every other leaf takes, in row order, the next id that no row names.
    static std::vector<std::uint32_t> assignHelpIds()
    {
        // One entry for each row of the table, at the same index, so the constructor can look an
        // id up by the row's position. Rows that get no id keep 0.
        std::vector<std::uint32_t> ids(std::size(functionRows));
        // Tells by number whether some row states it. The first loop has to see the whole table
        // before the second gives out anything, since a number may be stated further down than the
        // leaf that would otherwise take it. Help ids of alerts and constants are not entered
        // here.
        std::vector<bool> named;
        for (const FunctionSource& source : functionRows) {
            // Grown to hold the largest stated id so far, with the gaps false. Rows without an id
            // mark entry 0, which does no harm because counting starts at 1.
            if (source.helpId >= named.size())
                named.resize(source.helpId + 1);
            named[source.helpId] = true;
        }
        // Counts through the free numbers. A new leaf without an id takes the number at its place
        // and shifts those of the unnumbered leaves after it, so where the later ids must not
        // change, the new row needs a stated id.
        std::uint32_t next = 1;
        for (std::size_t index = 0; index < std::size(functionRows); ++index) {
            ids[index] = functionRows[index].helpId;
            // Stated ids are kept, and categories and groups without one are passed over, so they
            // use up no number.
            if (ids[index] != 0 || !isLeaf(functionRows, index))
                continue;
            // Steps over the stated ids. "Cos (x)" gets 7; 8 to 11 are stated by the Truncate and
            // Fix rows, so "Tan (x)" gets 12. The size is tested first, because numbers beyond the
            // largest stated id have no entry and are free.
            while (next < named.size() && named[next])
                ++next;
            ids[index] = next++;
        }
        return ids;
    }

    // Owns the text that the insertions in m_rows point to. It must not grow or change once the
    // rows are made, and a copy of the object would have rows that still view the strings of the
    // object it was copied from.
    std::vector<std::wstring> m_insertions;
    std::vector<CatalogueRow> m_rows;
};

// The constant lists. A row inserts "zt", its name and the caret mark; help ids rise from the first row's.

struct ConstantList
{
    // The key by which constantCatalogue finds the list.
    FormattingKind kind;
    StringId category;
    // The help id of the first name; the others follow in order, so the names' order and number
    // are part of the numbering. The line styles take 491 to 495 and the next list begins at 496:
    // a name added in the middle moves the ids after it, and one more at the end runs into the
    // next list's.
    std::uint32_t firstHelpId;
    // Names without the prefix, just as the tree shows them. The views outlive the list only
    // because they point to literals; BuiltConstants puts them into its rows uncopied.
    std::vector<std::wstring_view> names;
};

// A category row followed by its constants, as a catalogue without a root. It either generates the
// rows from a list of names or takes finished rows.
class BuiltConstants
{
public:
    // For the list of years this gives the category and then ShortYear, LongYear and NoYear with
    // the insertions "ztShortYear!", "ztLongYear!" and "ztNoYear!" and the help ids 506, 507 and
    // 508. The suffix is a parameter for the one list whose insertions carry no caret mark.
    BuiltConstants(const ConstantList& list, std::wstring_view suffix = L"!")
    {
        m_rows.push_back({1, static_cast<std::uint32_t>(list.category), {}, {}, categoryImage, 0, {}});
        // As in BuiltCatalogue, the rows view these strings, so there must be room for all of them
        // before the first is added.
        m_insertions.reserve(list.names.size());
        std::uint32_t helpId = list.firstHelpId;
        for (const std::wstring_view name : list.names) {
            // A reference to the stored string and not to a temporary, because the row made from
            // it keeps only a view.
            const std::wstring& insertion =
                m_insertions.emplace_back(L"zt" + std::wstring(name) + std::wstring(suffix));
            m_rows.push_back({2, 0, name, insertion, noImage, helpId++, {}});
        }
    }
    // For rows whose shown text and insertion do not follow from one name. They are copied as they
    // are, so the texts they view must outlive this object; the callers here pass literals.
    BuiltConstants(StringId category, std::initializer_list<CatalogueRow> rows)
    {
        m_rows.push_back({1, static_cast<std::uint32_t>(category), {}, {}, categoryImage, 0, {}});
        m_rows.insert(m_rows.end(), rows);
    }

    Catalogue rows() const { return m_rows; }
    Catalogue withoutLast() const { return Catalogue(m_rows).first(m_rows.size() - 1); }

private:
    // Empty for objects made from finished rows. Moving the object keeps the views good, since a
    // moved vector hands over its storage with the strings in place; copying it would leave the
    // new rows viewing the old object's strings.
    std::vector<std::wstring> m_insertions;
    std::vector<CatalogueRow> m_rows;
};

// NoColor must stay last: constantCatalogue leaves it out for a plain colour by cutting the final
// row. The order also fixes the help ids, from 465 for Black to 481 for NoColor. The vector is
// filled when this file's globals are initialised, so constantCatalogue must not be called before
// that.
const std::vector<std::wstring_view> colourNames = {
    L"Black", L"Maroon", L"Green",  L"Olive", L"Navy",    L"Purple", L"Teal",  L"Gray",    L"Silver",
    L"Red",   L"Lime",   L"Yellow", L"Blue",  L"Fuchsia", L"Aqua",   L"White", L"NoColor",
};
constexpr std::uint32_t firstColourHelpId = 465;

// The lists that need nothing but the common rules. Their order here has no effect, as they are
// looked up by kind, and the blocks of help ids are not in ascending order. Most blocks touch, for
// instance vertical alignment with 482 to 485 and horizontal alignment from 486, so the ids have
// to be compared with the other lists before one is lengthened.
const ConstantList constantLists[] = {
    {FormattingKind::horizontalAlignment,
     FunctionText::horizontalAlignmentConstants,
     486,
     {L"DefaultHorAligned", L"LeftAligned", L"CenteredHorizontally", L"RightAligned", L"Justified"}},
    {FormattingKind::verticalAlignment,
     FunctionText::verticalAlignmentConstants,
     482,
     {L"DefaultVerAligned", L"TopAligned", L"CenteredVertically", L"BottomAligned"}},
    {FormattingKind::lineStyle,
     FunctionText::lineStyleConstants,
     491,
     {L"NoLine", L"SingleLine", L"DoubleLine", L"DashedLine", L"DottedLine"}},
    {FormattingKind::dateOrder,
     FunctionText::dateOrderConstants,
     500,
     {L"YearMonthDay", L"DayMonthYear", L"MonthDayYear"}},
    {FormattingKind::year, FunctionText::yearConstants, 506, {L"ShortYear", L"LongYear", L"NoYear"}},
    {FormattingKind::month,
     FunctionText::monthConstants,
     509,
     {L"NumericMonth", L"LeadingZeroMonth", L"ShortMonth", L"LongMonth", L"NoMonth"}},
    {FormattingKind::day, FunctionText::dayConstants, 514, {L"NumericDay", L"LeadingZeroDay", L"NoDay"}},
    {FormattingKind::dayOfWeek,
     FunctionText::dayOfWeekConstants,
     520,
     {L"ShortDayOfWeek", L"LongDayOfWeek", L"NoDayOfWeek"}},
    {FormattingKind::dateType, FunctionText::dateTypeConstants, 503, {L"WindowsLong", L"WindowsShort", L"Custom"}},
    {FormattingKind::timeBase, FunctionText::timeBaseConstants, 530, {L"TwelveHour", L"TwentyFourHour"}},
    {FormattingKind::hour, FunctionText::hourConstants, 532, {L"NoHour", L"NumericHour", L"LeadingZeroHour"}},
    {FormattingKind::minute, FunctionText::minuteConstants, 535, {L"NoMinute", L"NumericMinute", L"LeadingZeroMinute"}},
    {FormattingKind::second, FunctionText::secondConstants, 538, {L"NoSecond", L"NumericSecond", L"LeadingZeroSecond"}},
    {FormattingKind::amPm, FunctionText::amPmOrderConstants, 541, {L"AMPMBefore", L"AMPMAfter"}},
    {FormattingKind::dateTimeOrder,
     FunctionText::dateTimeOrderConstants,
     496,
     {L"DateThenTime", L"TimeThenDate", L"DateOnly", L"TimeOnly"}},
    {FormattingKind::negativeSign,
     FunctionText::negativeSignConstants,
     543,
     {L"NoNegativeSign", L"LeadingMinus", L"TrailingMinus", L"BracketedNegatives"}},
    {FormattingKind::currencyOrder,
     FunctionText::currencyOrderConstants,
     547,
     {L"LeadingCurrencyInsideNegative", L"LeadingCurrencyOutsideNegative", L"TrailingCurrencyInsideNegative",
      L"TrailingCurrencyOutsideNegative"}},
    {FormattingKind::currencySymbol,
     FunctionText::currencySymbolConstants,
     551,
     {L"NoCurrencySymbol", L"FixedCurrencySymbol", L"FloatingCurrencySymbol"}},
    {FormattingKind::boolean,
     FunctionText::booleanConstants,
     554,
     {L"TrueOrFalse", L"TOrF", L"YesOrNo", L"YOrN", L"OneOrZero"}},
    {FormattingKind::era, FunctionText::eraConstants, 559, {L"ShortEra", L"LongEra", L"NoEra"}},
    {FormattingKind::calendar,
     FunctionText::calendarConstants,
     562,
     {L"GregorianCalendar", L"GregorianEnglishCalendar", L"JapaneseCalendar"}},
    {FormattingKind::dayOfWeekPosition,
     FunctionText::dayOfWeekPositionConstants,
     523,
     {L"LeadingDayOfWeek", L"TrailingDayOfWeek"}},
    {FormattingKind::textInterpretation,
     FunctionText::textInterpretationConstants,
     565,
     {L"UninterpretedText", L"RTFText", L"HTMLText"}},
    {FormattingKind::dayOfWeekEnclosure,
     FunctionText::dayOfWeekEnclosureConstants,
     525,
     {L"DayOfWeekNotEnclosed", L"DayOfWeekInParentheses", L"DayOfWeekInFWParentheses", L"DayOfWeekInSquareBrackets",
      L"DayOfWeekInFWSquareBrackets"}},
};

} // namespace

// The first call builds the catalogues of both syntaxes, whichever is asked for; later calls only
// choose one. The spans returned stay good until the statics are destroyed at the program's end.
Catalogue functionCatalogue(FormulaSyntax syntax)
{
    static const BuiltCatalogue zentyrScript(FormulaSyntax::zentyrScript);
    static const BuiltCatalogue dedudOvovoz(FormulaSyntax::dedudOvovoz);
    return (syntax == FormulaSyntax::dedudOvovoz ? dedudOvovoz : zentyrScript).rows();
}

Catalogue alertCatalogue()
{
    // Given as finished rows, because the shown text names the argument while the insertion has
    // only the caret in its place. Their help ids, 572 to 574, are stated and take no part in the
    // numbering of the function table.
    static const BuiltConstants alerts(
        FunctionText::alerts, {
                                  {2, 0, L"IsAlertEnabled (alertName)", L"IsAlertEnabled (!)", noImage, 572, {}},
                                  {2, 0, L"IsAlertTriggered (alertName)", L"IsAlertTriggered (!)", noImage, 573, {}},
                                  {2, 0, L"AlertMessage (alertName)", L"AlertMessage (!)", noImage, 574, {}},
                              });
    return alerts.rows();
}

// Finds the rows of one kind of constant. Only the two colour kinds depend on the syntax; the
// other kinds give the same rows for both. The statics are made in the order written, and the
// joined colour lists need the two before them.
Catalogue constantCatalogue(FormattingKind kind, FormulaSyntax syntax)
{
    // The colour function of each syntax comes first, and a colour that must be one leaves out NoColor.
    static const std::array colours = {
        BuiltConstants(FunctionText::colorConstants,
                       {{2, 0, L"Color (red, green, blue)", L"Color (!, , )", noImage, 463, {}}}),
        BuiltConstants(FunctionText::colorConstants,
                       {{2, 0, L"RGB (red, green, blue)", L"RGB (!, , )", noImage, 464, {}}}),
    };
    // Its own category row is there only because the constructor adds one; it is skipped when the
    // lists are joined. The object has to stay, since the joined rows view the insertions it owns.
    static const BuiltConstants colourRows(
        {FormattingKind::colourOrNone, FunctionText::colorConstants, firstColourHelpId, colourNames});
    // One list for each syntax: the category, the syntax's own colour function and the 17 names,
    // 19 rows in all. They are joined here because a span can only cover rows that lie next to
    // each other.
    static const auto joined = [] {
        std::array<std::vector<CatalogueRow>, 2> lists;
        for (std::size_t index = 0; index < lists.size(); ++index) {
            lists[index].assign(colours[index].rows().begin(), colours[index].rows().end());
            // The + 1 leaves out the second category row, which would otherwise split the colours
            // into two categories. Copying the rows copies only views, while the strings remain
            // with colourRows.
            lists[index].insert(lists[index].end(), colourRows.rows().begin() + 1, colourRows.rows().end());
        }
        return lists;
    }();
    // Made with an empty suffix, so "Bold" inserts "ztBold" without a caret mark, unlike the other
    // constants. This is why it is kept apart from constantLists, whose lists get the default
    // suffix.
    static const BuiltConstants fontStyles({FormattingKind::fontStyle,
                                            FunctionText::fontStyleConstants,
                                            568,
                                            {L"Regular", L"Bold", L"Italic", L"BoldItalic"}},
                                           L"");
    // The insertions are not the shown names with a prefix, so the rows are written out.
    static const BuiltConstants readingOrders(
        FunctionText::readingOrder, {{2, 0, L"Left To Right", L"ztLeftToRightTextReadingOrder!", noImage, 578, {}},
                                     {2, 0, L"Right To Left", L"ztRightToLeftTextReadingOrder!", noImage, 579, {}}});
    static const auto lists = [] {
        // The kind is stored next to its rows because a catalogue does not tell which kind it was
        // made from. When this vector grows, its elements are moved and not copied, which keeps
        // the rows' views into m_insertions good.
        std::vector<std::pair<FormattingKind, BuiltConstants>> built;
        for (const ConstantList& list : constantLists)
            built.emplace_back(list.kind, BuiltConstants(list));
        return built;
    }();

    // The index matches the order of `colours`: 0 holds Color, 1 holds RGB.
    const std::vector<CatalogueRow>& colourList = joined[syntax == FormulaSyntax::dedudOvovoz ? 1 : 0];
    switch (kind) {
    // Drops the last of the 19 rows, which is NoColor, and leaves the category, the function and
    // 16 colours. The span starts at the same row as the full list, so no second list is needed.
    case FormattingKind::colour: return Catalogue(colourList).first(colourList.size() - 1);
    case FormattingKind::colourOrNone: return colourList;
    case FormattingKind::fontStyle: return fontStyles.rows();
    case FormattingKind::readingOrder: return readingOrders.rows();
    default: break;
    }
    // The kinds handled by the switch are not in this list, so no kind is answered twice. Two
    // entries of the same kind in constantLists would hide the second.
    for (const auto& [listKind, list] : lists) {
        if (listKind == kind)
            return list.rows();
    }
    // A kind without a list, such as fontNames, gives an empty span without even a category row,
    // so callers have to allow for a catalogue of no rows.
    return {};
}

std::span<const FormattingKind> customFunctionConstantKinds()
{
    using Kind = FormattingKind;
    // Static, because the returned span points to the array and would dangle if it were local. It
    // holds colourOrNone and not colour, as the former already includes every colour, and it
    // leaves out verticalAlignment, which has a list above. fontNames is among the kinds although
    // constantCatalogue has no rows for it, so a caller that goes through them gets an empty
    // catalogue there.
    static constexpr Kind kinds[] = {
        Kind::colourOrNone,
        Kind::horizontalAlignment,
        Kind::lineStyle,
        Kind::fontStyle,
        Kind::fontNames,
        Kind::dateOrder,
        Kind::dateTimeOrder,
        Kind::year,
        Kind::month,
        Kind::day,
        Kind::dayOfWeekPosition,
        Kind::dayOfWeek,
        Kind::dayOfWeekEnclosure,
        Kind::dateType,
        Kind::timeBase,
        Kind::hour,
        Kind::minute,
        Kind::second,
        Kind::amPm,
        Kind::era,
        Kind::calendar,
        Kind::boolean,
        Kind::negativeSign,
        Kind::currencyOrder,
        Kind::currencySymbol,
        Kind::textInterpretation,
        Kind::readingOrder,
    };
    return kinds;
}

} // namespace zentyr::ui

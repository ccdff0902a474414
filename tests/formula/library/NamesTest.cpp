// The names that stand for a number, and those that stand for another name.
#include "formula/syntax/NameTable.h"
#include "formula/typing/NamedConstants.h"
#include "tests/formula/FormulaTables.h"

#include <set>
#include <sstream>

namespace zentyr::test {
namespace {

// Formulas in saved reports compare and compute with these, so none may ever change.
TEST(Names, EveryConstantHasItsValue)
{
    // A row is a list of name=value items parted by spaces, with no space around the equals sign,
    // because the loop below splits on exactly these. Values are the printed form, which is why
    // ztPi has ten decimals. Different names may share a value, as ztDefaultVerAligned and
    // ztTopAligned do.
    const wchar_t* rows[] = {
        L"ztPi=3.1415926536",
        L"ztUseSystem=0 ztSunday=1 ztMonday=2 ztTuesday=3 ztWednesday=4 ztThursday=5 ztFriday=6 ztSaturday=7",
        L"ztFirstJan1=1 ztFirstFourDays=2 ztFirstFullWeek=3",
        L"ztBlack=0 ztMaroon=128 ztGreen=32768 ztOlive=32896 ztNavy=8388608 ztPurple=8388736 ztTeal=8421376",
        L"ztGray=8421504 ztSilver=12632256 ztRed=255 ztLime=65280 ztYellow=65535 ztBlue=16711680",
        L"ztFuchsia=16711935 ztAqua=16776960 ztWhite=16777215 ztNoColor=4294967295",
        L"ztDefaultHorAligned=0 ztLeftAligned=1 ztRightAligned=3 ztCenteredHorizontally=2 ztJustified=4",
        L"ztDefaultVerAligned=6 ztTopAligned=6 ztBottomAligned=8 ztCenteredVertically=7",
        L"ztNoLine=0 ztSingleLine=1 ztDoubleLine=2 ztDashedLine=3 ztDottedLine=4",
        L"ztDateThenTime=0 ztTimeThenDate=1 ztDateOnly=2 ztTimeOnly=3",
        L"ztYearMonthDay=0 ztMonthDayYear=1 ztDayMonthYear=2 ztWindowsLong=0 ztWindowsShort=1 ztCustom=2",
        L"ztShortYear=0 ztLongYear=1 ztNoYear=2",
        L"ztNumericMonth=0 ztLeadingZeroMonth=1 ztShortMonth=2 ztLongMonth=3 ztNoMonth=4",
        L"ztNumericDay=0 ztLeadingZeroDay=1 ztNoDay=2",
        L"ztNoLeadingDay=2 ztShortLeadingDay=0 ztLongLeadingDay=1",
        L"ztShortDayOfWeek=0 ztLongDayOfWeek=1 ztNoDayOfWeek=2",
        L"ztLeadingDayOfWeek=0 ztTrailingDayOfWeek=1",
        L"ztDayOfWeekNotEnclosed=0 ztDayOfWeekInParentheses=1 ztDayOfWeekInFWParentheses=2",
        L"ztDayOfWeekInSquareBrackets=3 ztDayOfWeekInFWSquareBrackets=4",
        L"ztShortEra=0 ztLongEra=1 ztNoEra=2",
        L"ztGregorianCalendar=1 ztGregorianEnglishCalendar=2 ztJapaneseCalendar=3",
        L"ztTwelveHour=0 ztTwentyFourHour=1 ztAMPMBefore=0 ztAMPMAfter=1",
        L"ztNoHour=2 ztLeadingZeroHour=0 ztNumericHour=1 ztNoMinute=2 ztLeadingZeroMinute=0 ztNumericMinute=1",
        L"ztNoSecond=2 ztLeadingZeroSecond=0 ztNumericSecond=1",
        L"ztTrueOrFalse=0 ztTOrF=1 ztYesOrNo=2 ztYOrN=3 ztOneOrZero=4",
        L"ztNoNegativeSign=0 ztLeadingMinus=1 ztTrailingMinus=2 ztBracketedNegatives=3",
        L"ztLeadingCurrencyInsideNegative=1 ztLeadingCurrencyOutsideNegative=0 ztTrailingCurrencyInsideNegative=3",
        L"ztTrailingCurrencyOutsideNegative=2",
        L"ztNoCurrencySymbol=0 ztFixedCurrencySymbol=1 ztFloatingCurrencySymbol=2",
        L"ztUninterpretedText=0 ztRTFText=1 ztHTMLText=2",
        L"ztRegular=0 ztBold=1 ztItalic=2 ztBoldItalic=3",
        L"ztLeftToRightTextReadingOrder=0 ztRightToLeftTextReadingOrder=1",
    };

    // Holds function ids and not spellings, so that the check at the end can go through the whole
    // name table, whatever name a function is listed under.
    std::set<FunctionId> seen;
    for (const wchar_t* row : rows) {
        std::wistringstream items(row);
        // Reads up to the equals sign into name, then up to the next space into value. After the
        // last item one of the reads fails, which ends the loop.
        for (std::wstring name, value; std::getline(items >> std::ws, name, L'=') >> value;) {
            expectValues({{name.c_str(), value.c_str()}});
            seen.insert(findWord(name, FormulaSyntax::zentyrScript)->function);
        }
    }
    // Works in both directions: a constant in the table that no row lists fails, and so does a
    // listed name whose function has no constant value. Adding a constant therefore means adding
    // it to the rows too.
    for (const NameEntry& word : functionNames())
        EXPECT_EQ(seen.contains(word.function), namedConstantValue(word.function).has_value()) << word.name.data();
}

TEST(Names, ZentyrScriptKnowsAHundredNamesMoreAndMostAreConstantsWithoutThePrefix)
{
    std::size_t count = 0;
    for (const NameEntry& word : wordsOf(FormulaSyntax::zentyrScript)) {
        const std::wstring name(word.name);
        // Words that are functions in the other syntax as well are passed over. One that exists
        // there as another kind of word still counts as a name of this syntax only.
        const NameEntry* shared = findWord(name, FormulaSyntax::dedudOvovoz);
        if (word.kind != NodeKind::functionName || (shared && shared->kind == NodeKind::functionName))
            continue;
        ++count;
        // A constant without the prefix must be the same function as its prefixed twin, not merely
        // have an equal value. Names that are no constants are just counted.
        if (namedConstantValue(word.function))
            EXPECT_EQ(word.function, findWord(L"zt" + name, FormulaSyntax::zentyrScript)->function) << name;
    }
    // The exact total makes a name added or dropped by accident show up here.
    EXPECT_EQ(count, 100u);
}

TEST(Names, SynonymsGiveTheSame)
{
    // The date row relies on the test host's fixed clock, 2005-06-15 13:45:30. Array subscripts
    // start at 1, so MakeArray(4, 5)[2] is the second element, 5.
    expectTrue({
        L"TrimLeft(' a ') + TrimRight(' b ') + '.' = 'a  b.' and NumericText('1')",
        L"Asc(UpperCase('a')) = 65 and Asc(LowerCase('A')) = 97",
        L"DateTimeValue(2005, 6, 15, 13, 45, 30) = PrintDate + PrintTime",
        L"MakeArray(4, 5)[2] = 5",
    });
}

} // namespace
} // namespace zentyr::test

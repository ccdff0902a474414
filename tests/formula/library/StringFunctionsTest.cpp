/*
 * Evaluates string and conversion formulas and compares the printed results and error statuses.
 * The first half covers pieces, searches, arrays and character codes along with their size limits;
 * the second half covers reading numbers from text and writing values with default formats or
 * pictures. Expected strings are shown in quotes, so leading and trailing blanks count.
 */
#include "tests/formula/FormulaTables.h"

namespace zentyr::test {
namespace {

using namespace EvaluatorError;

TEST(StringFunctions, CaseAndPieces)
{
    // Trim removes a tab but keeps a line feed. StrCmp minds case unless its third argument is 1.
    expectTrue({
        L"Len('abc') = 3 and Length(Trim(' a' + ChrW(9))) = 1 and Length(Trim('a' + ChrW(10))) = 2",
        L"StrCmp('a', 'B') = -1 and StrCmp('a', 'A') <> 0 and StrCmp('a', 'A', 1) = 0",
    });
    // StrReverse must keep the two halves of a surrogate pair in order where wide characters have
    // 16 bits. In ProperCase a letter after a digit starts a new word, hence 2Nd. Mid beyond the
    // end gives an empty string, not an error.
    expectValues({
        {L"LTrim(' a ') + RTrim(' b ') + '.'", L"\"a  b.\""},
        {L"UCase('\u00e9a') + LCase('\u00c9A')", L"\"\u00c9A\u00e9a\""},
        {L"ProperCase('hello WORLD 2nd')", L"\"Hello World 2Nd\""},
        {L"StrReverse('ab\U0001F600')", L"\"\U0001F600ba\""},
        {L"Left('abc', 0) + Left('abc', 5) + Right('abc', 2)", L"\"abcbc\""},
        {L"Mid('abcdef', 3) + Mid('abcdef', 2, 2) + Mid('abc', 5, 1)", L"\"cdefbc\""},
        {L"ReplicateString('ab', 2) + Space(2)", L"\"abab  \""},
        {L"Length(ReplicateString('ab', 32767))", L"65534"},
    });
    // Left accepts a length of 0, but Mid refuses it.
    expectFailures({
        {L"Left('abc', -1)", badStringLength},
        {L"Right('abc', 1.5)", badStringLength},
        {L"Mid('abc', 0)", badStartPosition},
        {L"Mid('abc', 1, 0)", badStringLength},
        {L"Space(65535)", badCopyCount},
        {L"ReplicateString('ab', 32768)", badCopyCount},
        {L"StrCmp('a', 'b', 2)", badCompareMode},
    });
}

TEST(StringFunctions, Searching)
{
    // InStrRev needs the whole match to end by the start position: from 5, the match at 5 to 6
    // does not fit, so 2 is found. Replace returns the text only from its start position on, so
    // starting at 2 drops the first letter. An empty search string or a count of 0 changes
    // nothing.
    expectValues({
        {L"InStr('abcabc', 'bc')", L"2"},
        {L"InStr(3, 'abcabc', 'bc')", L"5"},
        {L"InStr('ABC', 'b')", L"0"},
        {L"InStr('ABC', 'b', 0.7)", L"2"},
        {L"InStr(2, 'abc', '')", L"2"},
        {L"InStr(4, 'abc', '')", L"0"},
        {L"InStrRev('abcabc', 'bc')", L"5"},
        {L"InStrRev('abcabc', 'BC', 5, 1)", L"2"},
        {L"InStrRev('abc', '')", L"3"},
        {L"InStrRev('abc', 'a', 4)", L"0"},
        {L"Replace('aaaa', 'a', 'b', 2)", L"\"bbb\""},
        {L"Replace('aaaa', 'a', 'b', 1, 2)", L"\"bbaa\""},
        {L"Replace('AbAb', 'B', 'xy', 1, -1, 1)", L"\"AxyAxy\""},
        {L"Replace('ab', '', 'x') + Replace('ab', 'a', 'x', 1, 0)", L"\"abab\""},
    });
    // Each of the 40000 blanks would become two characters, and 80000 is over the length limit.
    expectFailures({
        {L"InStr(0, 'a', 'a')", badStartPosition},
        {L"InStrRev('a', 'a', 0)", badArgument, L"0"},
        {L"Replace('a', 'a', 'b', 1, -2)", badArgument, L"-2"},
        {L"Replace(Space(40000), ' ', 'ab')", stringTooLong},
    });
}

TEST(StringFunctions, Arrays)
{
    // With a count of 2 the last piece keeps the rest unsplit, b,c. Split('') has no elements,
    // while a count of 0 still gives one: 0 * 10 + 1. 999 blanks part 1000 empty pieces, the
    // largest array allowed.
    expectValues({
        {L"Join(Split('a,b,,c', ','), '|')", L"\"a|b||c\""},
        {L"Join(Split('a,b,c', ',', 2), '|')", L"\"a|b,c\""},
        {L"Join(Split('aXb c', 'x', -1, 1))", L"\"a b c\""},
        {L"UBound(Split('')) * 10 + UBound(Split('a b', ' ', 0))", L"1"},
        {L"Join(Filter(['ab', 'B', 'c'], 'b'))", L"\"ab\""},
        {L"Join(Filter(['ab', 'B', 'c'], 'b', false, 1))", L"\"c\""},
        {L"UBound(Split(Space(999)))", L"1000"},
    });
    // The default separator counts too: 65534 characters plus one blank is one too many.
    expectFailures({{L"UBound(Split(Space(1000)))", badArraySize}, {L"Join([Space(65534), ''])", stringTooLong}});
}

TEST(StringFunctions, CodesAndNumbers)
{
    // Val skips blanks between digits and lets a minus anywhere negate the whole, so '12-3' is
    // -123, but a leading plus stops it at 0. Chr(0) adds nothing. Code 128 is the euro sign for
    // Chr and Asc, while AscW gives its Unicode value, 8364.
    expectValues({
        {L"Val('  12.5abc')", L"12.5"},
        {L"Val('1 2 3')", L"123"},
        {L"Val('12-3')", L"-123"},
        {L"Val('1.2.3')", L"1.2"},
        {L"Val('+5')", L"0"},
        {L"Chr(65) + Chr(0) + Chr(128) + ChrW(937)", L"\"A\u20ac\u03a9\""},
        {L"Asc('') + Asc('\u20acx')", L"128"},
        {L"AscW('\u20acx') + AscW('')", L"8364"},
    });
    expectFailures({{L"Chr(65536)", numericOverflow}});
}

TEST(ConversionFunctions, ReadNumbersAsTheyAreWritten)
{
    // Thousands commas may stand anywhere before the decimal point but not after it. Parentheses
    // and a minus at either end mean negative.
    expectTrue({
        L"IsNumeric('1,,234.50') and IsNumeric(',5') and IsNumeric('.5') and IsNumeric(' 5. ')",
        L"not (IsNumeric('-') or IsNumeric('') or IsNumeric('1e5') or IsNumeric('1.2,3') or IsNumeric('()'))",
        L"ToNumber('(12)') = -12 and ToNumber('12-') = -12 and CDbl('$ 1,007.25') = 1007.25",
        L"ToNumber('-$5') = -5 and ToNumber('$-5') = -5 and ToNumber(true) = 1 and CCur('2') = $2",
        L"CBool(0.001) and not CBool(0)",
    });
    expectFailures({{L"ToNumber('abc')", notNumeric}});
}

TEST(ConversionFunctions, WriteValuesInTheDefaultFormats)
{
    // With two separators given, the thousands separator comes first and the decimal one second.
    expectValues({
        {L"ToText(1234.5)", L"\"1,234.50\""},
        {L"ToText($1234.5)", L"\"$1,234.50\""},
        {L"ToText(1234.56, 1, '')", L"\"1234.6\""},
        {L"ToText(1234.5678, 3, '.', ',')", L"\"1.234,568\""},
        {L"CStr(true) + CStr('a')", L"\"Truea\""},
        {L"1 & ' ' & Date(2005, 3, 5)", L"\"1.00 3/5/2005\""},
    });
    expectFailures({{L"ToText(1.5, 11)", badDecimalPlaces}});
}

TEST(ConversionFunctions, NumberPictures)
{
    // A 0 pads with zeros and a # with blanks, so -5 gives -005 or ' -5'. Commas stand only where
    // the picture has them: 1234567 in '#,###' becomes 1234,567. A decimals argument rounds first
    // and the picture then shows its own places: 2 turns 1.23456 into 1.23 and then 1.230.
    expectValues({
        {L"ToText(-1234.5, '#,##0.00')", L"\"-1,234.50\""},
        {L"ToText(-123, '#,##0')", L"\"-123\""},
        {L"ToText(-5, '000')", L"\"-005\""},
        {L"ToText(-5, '###')", L"\" -5\""},
        {L"ToText(1234567, '#,###')", L"\"1234,567\""},
        {L"ToText(1.23456, '0.000', 5)", L"\"1.234\""},
        // Without decimals the picture's own places count, and it cuts what is beyond them.
        {L"ToText(1.23456, '0.000')", L"\"1.234\""},
        {L"ToText(-0.98765, '0.00')", L"\"-0.98\""},
        {L"ToText(1234.5678, '#,##0.000#')", L"\"1,234.5678\""},
        {L"ToText(2.999, '0')", L"\"2\""},
        {L"ToText(1.23456, '0.000', 2)", L"\"1.230\""},
        {L"ToText(1.5, '0.00#', 1)", L"\"1.50 \""},
        {L"ToText(1234.5, '#,###.00', 2, '.', ',')", L"\"1.234,50\""},
    });
    expectFailures({{L"ToText(1, '0.0.0')", badNumberFormat},
                    {L"ToText(1, ',0')", badNumberFormat},
                    {L"ToText(1, '')", badNumberFormat}});
}

TEST(ConversionFunctions, DateAndTimePictures)
{
    // Single d, s and H pad to two places with a blank, but M does not. Time letters in the
    // picture of a plain date stay as text, and quoted text is copied as it is. The last two
    // arguments replace the AM and PM marks.
    expectValues({
        {L"ToText(Date(2005, 3, 5), 'yyyy-MM-dd d/M/yy')", L"\"2005-03-05  5/3/05\""},
        {L"ToText(Date(2005, 3, 6), 'dddd ddd MMMM MMM hh')", L"\"Sunday Sun March Mar hh\""},
        {L"ToText(Time(0, 30, 0), 'h:m:s t H')", L"\"12:30: 0 A  0\""},
        {L"ToText(CurrentDateTime, 'dd \"at the stroke of yesterday\" hh:mm:ss tt HH', 'am', 'pm')",
         L"\"15 at the stroke of yesterday 01:45:30 pm 13\""},
        {L"ToText(Date(0, 0, 0), 'yyyy-MM')", L"\"\""},
    });
    // The status depends on the type of the value, so dates, times and date-times each need a row.
    expectFailures({{L"ToText(CurrentDate, 'yyy')", badDateFormat},
                    {L"ToText(CurrentTime, '')", badTimeFormat},
                    {L"ToText(CurrentDateTime, 'd \"open')", badDateTimeFormat}});
}

} // namespace
} // namespace zentyr::test

#include "formula/runtime/RuntimeMessages.h"
#include "formula/syntax/LiteralRecognition.h"
#include "formula/syntax/Parsing.h"
#include "formula/userfunctions/FLUserFunctionLibraries.h"
#include "tests/formula/ErrorCases.h"
#include "tests/harness/StatusChecks.h"

#include <gmock/gmock.h>

#include <map>

namespace zentyr::test {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;
using testing::Not;

constexpr FormulaSyntax basic = FormulaSyntax::dedudOvovoz;

/// Leaves as their values or names, and other nodes as label(first, second).
std::wstring shapeOf(const FLParseNode* node)
{
    using enum NodeKind;
    static const std::map<NodeKind, std::wstring> labels = {
        {sequence, L";"},
        {list, L","},
        {assignment, L":="},
        {add, L"+"},
        {subtract, L"-"},
        {multiply, L"*"},
        {power, L"^"},
        {unaryMinus, L"neg"},
        {logicalNot, L"not"},
        {equal, L"="},
        {less, L"<"},
        {logicalAnd, L"and"},
        {logicalOr, L"or"},
        {to, L"to"},
        {in, L"in"},
        {upFromExcluding, L"above"},
        {ifThen, L"if"},
        {thenElse, L"?"},
        {arrayLiteral, L"[]"},
        {call, L"call"},
        {concatenate, L"&"},
        {modulo, L"mod"},
        {integerDivide, L"div"},
        {redimPreserve, L"size"},
    };
    if (!node)
        return {};
    if (isLeaf(node->kind))
        return isLiteral(node->kind) ? node->value.displayText() : node->name;
    return labels.at(node->kind) + L"(" + shapeOf(node->first.get()) + (node->second ? L" " : L"") +
           shapeOf(node->second.get()) + L")";
}

NodePtr parse(std::wstring text, FormulaSyntax syntax = FormulaSyntax::zentyrScript)
{
    TestFormulaHost host;
    NodePtr tree;
    EXPECT_OK(parseFormula(host, {std::move(text), syntax}, tree));
    return tree;
}

TEST(ParserTest, BuildsTheTreesOfZentyrScript)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"1; 2; 3", L";(;(1 2) 3)"},
        {L";;1;; // one\r\n", L"1"},
        {L"// nothing", L""},
        {L"1.5 + .5 - 1.", L"-(+(1.5 0.5) 1)"},
        {L"'It''s' & \"a\"\"b\"", L"&(\"It's\" \"a\"b\")"},
        {L"not 1 = 1", L"=(not(1) 1)"},
        {L"-2 ^ 3 ^ 2", L"neg(^(^(2 3) 2))"},
        {L"2 ^ -1 * 3", L"*(^(2 neg(1)) 3)"},
        {L"1 + 2 mod 3 \\ 4 * 5", L"+(1 mod(2 div(3 *(4 5))))"},
        {L"1 to 5 + 1 & 2", L"&(to(1 +(5 1)) 2)"},
        {L"yes or 1 >= 2 = no and True", L"or(true and(=(not(<(1 2)) false) true))"},
        {L"is > 5", L"above(5)"},
        {L"sum + Mid(1, 2, 3)", L"+(call(sum) call(Mid ,(1 ,(2 3))))"},
        {L"numberVar Sum := 1; SUM", L";(:=(Sum 1) Sum)"},
        {L"if 1 then 2 else if 3 then 4 else 5", L"if(1 ?(2 if(3 ?(4 5))))"},
        {L"select 9 case 1, 2: 'a' case 3 to 5: 'b' default: 'c'",
         L"if(in(:=(__selectExprVar1 9) [](,(1 2))) ?(\"a\" if(in(__selectExprVar1 [](to(3 5))) ?(\"b\" \"c\"))))"},
        {L"(select 1); select 2 case 3: 4", L";(;(1 true) if(in(:=(__selectExprVar2 2) [](3)) ?(4)))"},
        {L"#10:30#", L"#10:30:00#"},
        {L"#1899-12-30 10:30#", L"#1899-12-30 10:30:00#"},
        {L"#2/3/2004#", L"#2004-02-03 00:00:00#"},
    };
    for (const auto& [text, shape] : cases)
        EXPECT_EQ(shapeOf(parse(text).get()), shape) << text;
}

TEST(ParserTest, BuildsTheTreesOfDedudOvovoz)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"' note _\r\n still the note\r\nRem another\r\nLet formula = 1 + _\r\n 2", L";(:=(Formula +(1 2)) Formula)"},
        {L"Dim a, b(2) As Number : a = 1", L";(;(;(a size(b 2)) :=(a 1)) Formula)"},
        {L"If 1 Then Rnd : Rnd Else", L";(if(1 ?(;(;(call(Rnd) call(Rnd)) true) true)) Formula)"},
        {L"If 1 Then\nElseIf 2 Then\nEnd If", L";(if(1 ?(true if(2 ?(true)))) Formula)"},
        {L"Select Case 9\n\nCase Is > 5\nCase Else\nEnd Select",
         L";(if(in(:=(__selectExprVar1 9) [](above(5))) ?(true true)) Formula)"},
        {L"\r\n : Rem only this", L""},
    };
    for (const auto& [text, shape] : cases)
        EXPECT_EQ(shapeOf(parse(text, basic).get()), shape) << text;
}

TEST(ParserTest, ScannerErrorsPointAtTheStoredText)
{
    const std::wstring longName(maxNameLength + 1, L'n');
    const std::wstring longestString(maxStringLength, L's');
    const std::wstring manyDigits(400, L'9');
    expectErrors({
        {L"1 +\r\n\r\n'abc\r\n'", ParseError::missingSingleQuote, L"'abc"},
        {L"\"abc", ParseError::missingDoubleQuote, L"\"abc"},
        {L"'" + longestString + L"s'", ParseError::stringTooLong, L"'" + longestString},
        {L"{a.b", ParseError::missingBrace, L"{a.b"},
        {L"1 + {a.b}", ParseError::unknownField, L"{a.b}"},
        {L"{" + std::wstring(257, L'f') + L"}", ParseError::fieldNameTooLong, L"{" + std::wstring(256, L'f')},
        {longName, ParseError::nameTooLong, longName.substr(1)},
        {L"#1/2", ParseError::missingHash, L"#1/2"},
        {L"#soon#", ParseError::badDateTime, L"#soon#"},
        {manyDigits, ParseError::numberTooLong, manyDigits},
    });
    EXPECT_EQ(parse(L"'" + longestString + L"'")->maxSize, 131070u);
    EXPECT_EQ(shapeOf(parse(L"1." + std::wstring(400, L'0')).get()), L"1");
}

TEST(ParserTest, RejectsWrongZentyrScript)
{
    expectErrors({
        {L"1 = 2 = 3 ", ParseError::remainingText, L"= 3 "},
        {L"true and 1 < 2 < 3", ParseError::remainingText, L"< 3"},
        {L"1 ? 2", ParseError::remainingText, L"? 2"},
        {L"1 + then", ParseError::valueExpected, L"then"},
        {L"Abs(1,)", ParseError::valueExpected, L")"},
        {L"[]", ParseError::valueExpected, L"]"},
        {L"(1 2", ParseError::missingRightParenthesis, L"2"},
        {L"[1 2", ParseError::missingRightBracket, L"2"},
        {L"is = 5", ParseError::comparisonExpected, L"="},
        {L"if true 1", ParseError::missingKeyword, L"1", L"'then'"},
        {L"if true then 1 else if true 2", ParseError::missingKeyword, L"2", L"'Then'"},
        {L"while true 1", ParseError::missingKeyword, L"1", L"'do'"},
        {L"exit 1", ParseError::missingKeyword, L"1", L"'while'"},
        {L"for i := 1 to 2 do 1", ParseError::variableNameExpected, L"i"},
        {L"numberVar i; for i = 1", ParseError::assignmentExpected, L"="},
        {L"select 1 case 1 2", ParseError::colonExpected, L"2"},
        {L"numberVar array a; redim a(1)", ParseError::leftBracketExpected, L"("},
        {L"numberVar x; stringVar X", ParseError::redeclaredWithOtherType, L"X"},
        {L"numberVar if", ParseError::variableNameExpected, L"if"},
        {L"local x", ParseError::missingVariableType, L"x", L"'numberVar'"},
        {L"booleanVar range b", ParseError::booleanRange, L"range"},
        {L"option loop -1", ParseError::positiveIntegerExpected, L"-"},
        {L"option loop 5 6", ParseError::remainingText, L"6"},
    });
    expectErrors(
        {
            {L"1", ParseError::missingKeyword, L"1", L"'function'"},
            {L"function 1", ParseError::leftParenthesisExpected, L"1"},
            {L"function () global numberVar x", ParseError::onlyLocalVariables, L"global"},
            {L"function (optional numberVar a := 1, numberVar b) a", ParseError::missingKeyword, L"numberVar"},
            {L"function (optional numberVar a) a", ParseError::assignmentExpected, L")"},
        },
        {.text = {}, .kind = FormulaKind::customFunction});
}

TEST(ParserTest, RejectsWrongDedudOvovoz)
{
    expectErrors(
        {
            {L"1 + 2", ParseError::statementExpected, L"1"},
            {L"Call 1", ParseError::functionNameExpected, L"1"},
            {L"formula 1", ParseError::equalsSignExpected, L"1"},
            {L"formula = 1 Rem no", ParseError::remainingText, L"Rem no"},
            {L"formula = 'a'", ParseError::valueExpected, L""},
            {L"Dim a, A", ParseError::redeclared, L"A"},
            {L"Dim a(5) : a = 1", ParseError::asClauseRequired, L":"},
            {L"Dim a As Text", ParseError::missingVariableType, L"Text", L"'String'"},
            {L"If True Then\nRnd\nWend", ParseError::wordsExpected, L"Wend", L"'End If'"},
            {L"If True Then\nElse Rnd", ParseError::newLineExpected, L"Rnd"},
            {L"Select Case 1\nEnd If", ParseError::missingKeyword, L"If", L"'Select'"},
            {L"Do\nLoop : Rnd", ParseError::missingKeyword, L":", L"'While'"},
            {L"Dim i, j\nFor i = 1 To 3\nNext j", ParseError::counterMismatch, L"j"},
            {L"Exit Function", ParseError::missingKeyword, L"Function", L"'Do'"},
        },
        {.text = {}, .syntax = basic});
    expectErrors(
        {
            {L"Function g\nEnd Function", ParseError::customFunctionNameExpected, L"g", L"'f'"},
            {L"Function f(x)\nEnd Function", ParseError::missingKeyword, L")", L"'As'"},
            {L"Function f\nf = 1\nLoop", ParseError::wordsExpected, L"Loop", L"'End Function'"},
        },
        {.text = {}, .syntax = basic, .kind = FormulaKind::customFunction, .name = L"f"});
}

TEST(ParserTest, NamesTheMissingLibraryOfAnUnknownFunction)
{
    TestFormulaHost host;
    host.userFunctionLibraries().setUsedLibraries({{L"taxes", {L"Vat"}}, {L"VBFunc", {L"Hello"}}});
    EXPECT_EQ(host.run(L"1 + vat(2)").message, L"UFL 'taxes.dll' that implements this function is missing.");
    EXPECT_EQ(host.run(L"Hello").status, ParseError::missingComLibrary);
    EXPECT_EQ(host.run(L"Other").status, ParseError::remainingText);
}

TEST(ParserTest, DeepNestingIsAnErrorButLongTextsAreNot)
{
    constexpr std::size_t many = 5000;
    TestFormulaHost host;
    for (const wchar_t* opening : {L"(", L"-", L"Abs(", L"do ", L"2^-", L"[", L"if true then "})
        EXPECT_EQ(host.run(repeated(opening, many)).status, EvaluatorError::tooComplex) << opening;
    EXPECT_EQ(host.run(repeated(L"If True Then\n", many), basic).status, EvaluatorError::tooComplex);

    const std::wstring x = L"local numberVar x := 1; ";
    EXPECT_EQ(host.run(x + repeated(L"x := x + 1;", many)).text(), L"5001");
    EXPECT_EQ(host.run(x + L"x" + repeated(L" + x", many)).text(), L"5001");
    EXPECT_EQ(host.run(x + repeated(L"x = 2 or ", many) + L"x = 1").text(), L"true");
    EXPECT_EQ(host.run(x + repeated(L"if x = 2 then 1 else ", many) + L"7").text(), L"7");
    EXPECT_EQ(host.run(x + L"'a'" + repeated(L"[x]", many)).text(), L"\"a\"");
    EXPECT_EQ(host.run(x + repeated(L"Abs((", 115) + L"x" + repeated(L"))", 115)).text(), L"1");
    EXPECT_EQ(host.run(x + repeated(L"for x := 1 to 1 do ", 590) + L"1").text(), L"true");
    const std::wstring deepest = repeated(L"If Rnd < 2 Then\n", 290) + L"formula = 1" + repeated(L"\nEnd If", 290);
    EXPECT_EQ(host.run(deepest, basic).text(), L"1");
}

TEST(ParserTest, RecognisesConstantDatesAndTimes)
{
    const auto recognised = [](const wchar_t* text, bool (*recognise)(NodePtr&)) {
        NodePtr tree = parse(text);
        return recognise(tree) ? tree->value.displayText() : L"no"s;
    };
    EXPECT_EQ(recognised(L"Date(2000, 2, 29)", recognizeDateCallOfThree), L"#2000-02-29#");
    EXPECT_EQ(recognised(L"Date(0, 0, 0)", recognizeDateCall), L"<null>");
    EXPECT_EQ(recognised(L"Date(36526.5)", recognizeDateCall), L"#2000-01-01#");
    EXPECT_EQ(recognised(L"Time('1:02:03 PM')", recognizeTimeCall), L"#13:02:03#");
    EXPECT_EQ(recognised(L"DateTime(2000, 1, 2, 3, 4, 5)", recognizeDateTimeCall), L"#2000-01-02 03:04:05#");
    for (const wchar_t* text : {L"Date(2000, 2, 30)", L"Date(10000, 1, 1)", L"Date(2000, 1, 1.5)", L"Time(1, 2, 3)"})
        EXPECT_EQ(recognised(text, recognizeDateCall), L"no") << text;
    EXPECT_EQ(recognised(L"Time(24, 0, 0)", recognizeTimeCall), L"no");
    EXPECT_EQ(recognised(L"Time(0.5)", recognizeTimeCallOfThree), L"no");
    EXPECT_EQ(recognised(L"DateTime(2000, 1, 2, 3)", recognizeDateTimeCall), L"no");
}

TEST(ReservedWordsTest, KnowsTheWordsOfEachSyntax)
{
    for (const wchar_t* word : {L"IF", L"sum", L"ztRed", L"Black", L"formula", L"Wend", L"yes"})
        EXPECT_TRUE(isReservedWord(word)) << word;
    EXPECT_FALSE(isReservedWord(L"Total"));

    EXPECT_TRUE(isValidFormulaName(L"_\u00e9t\u00e92"));
    for (const std::wstring& name : {L""s, L"_"s, L"2a"s, L"a b"s, std::wstring(255, L'a')})
        EXPECT_FALSE(isValidFormulaName(name)) << name;

    EXPECT_THAT(getReservedWordList(basic), AllOf(HasSubstr(L" dim "), Not(HasSubstr(L"numberVar"))));
    EXPECT_THAT(getReservedWordList(FormulaSyntax::zentyrScript),
                AllOf(HasSubstr(L" Date "), Not(HasSubstr(L" dim "))));
    EXPECT_EQ(getFunctionName(FunctionId::currentDate), L"CurrentDate");
    EXPECT_EQ(getFunctionName(FunctionId::customFunction), L"");
}

} // namespace
} // namespace zentyr::test

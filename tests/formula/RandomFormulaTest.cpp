// Whatever the text, compiling and running it gives a value or an error that points into the text.

#include "formula/FormulaMessages.h"
#include "formula/runtime/RuntimeMessages.h"
#include "formula/syntax/NameTable.h"
#include "tests/formula/TestFormulaHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <span>

namespace zentyr::test {
namespace {

constexpr unsigned roundCount = 4;
constexpr int textCount = 25'000; ///< in each round

// A low loop limit keeps the endless loops that mutations make short.
constexpr std::wstring_view zentyrScriptPrelude =
    L"option loop 40; local numberVar n := 3; local stringVar s := 'a,b'; local dateVar d := Today; ";
constexpr std::wstring_view dedudOvovozPrelude = L"Option Loop 40\nDim n, s, d, u\nn = 3 : s = \"a,b\" : d = Today\n";

constexpr std::wstring_view zentyrScriptSeeds[] = {
    L"local numberVar t ; for n := 1 to 9 step 2 do ( if n > 5 then exit for ; t := t + n ) ; t",
    L"while n < 9 do ( n := n * 2 ; s := s + ToText ( n , 0 ) ; if n = 6 then exit while ) ; s",
    L"select n case 1 , 2 : 'low' case 3 to 5 , is > 9 : s [ 1 to 2 ] default : Left ( s , n )",
    L"local stringVar array a := Split ( s , ',' ) ; redim preserve a [ 4 ] ; a [ -1 ] := 'z' ; Join ( a , '' )",
    L"local dateTimeVar range r := d to #2005-07-01# ; if d + 1 in r then Maximum ( r ) else d",
    L"currencyVar range array g := [ 1 , 2 _to_ $ 5 ] + upFrom n ; do n := n - 1 while n in g ; Minimum ( g )",
};
constexpr std::wstring_view dedudOvovozSeeds[] = {
    L"For u = 1 To n \n If u = 2 Then Exit For Else s = s & u \n Next u \n formula = s",
    L"Do Until n > 9 \n n = n + 1 \n While n < 5 \n n = n * 2 \n Wend \n Loop \n formula = n",
    L"Select Case s \n Case \"a\" To \"b\" \n formula = d \n Case Else \n formula = CDate ( 2000 , 1 , n ) \n End "
    L"Select",
    L"Dim a ( 2 ) As Number , b ( ) \n a ( 1 ) = n : b = a \n ReDim b ( 3 ) \n formula = Sum ( a + b )",
    L"If n > 1 Then \n u = 1 To n \n ElseIf s Like \"a*\" Then \n u = Is < 2 \n End If \n formula = 2 In u",
};

constexpr std::wstring_view numbers[] = {L"n", L"n",  L"0",   L"1",    L"2",          L"-1",
                                         L"4", L"12", L"0.5", L"2005", L"2147483648", L"10 ^ 300"};
constexpr std::wstring_view texts[] = {L"s", L"s", L"\"\"", L"\"d\"", L"\"yyyy\"", L"\"#,##0.00\"", L"\"12\""};
constexpr std::wstring_view dates[] = {L"d",           L"d + 400", L"d - 90", L"CurrentDateTime", L"CDate(0, 0, 0)",
                                       L"#9999-12-31#"};
constexpr std::wstring_view others[] = {
    L"CurrentTime",          L"True",     L"CCur(n)", L"MakeArray(n, -20)", L"Split(s, \",\")",
    L"MakeArray(d, d + 99)", L"(1 to n)", L"upTo d",  L"(s to \"z\")"};
constexpr std::span<const std::wstring_view> operandPools[] = {numbers, numbers, texts, dates, others};
constexpr std::wstring_view operators[] = {L"+", L"-",  L"*",  L"/",  L"\\",  L"^",   L"&",    L"mod", L"=",
                                           L"<", L">=", L"in", L"to", L"_to", L"and", L"like", L"xor"};
constexpr std::wstring_view marks[] = {L"(", L")", L"[",  L"]", L",", L";", L":", L":=",      L"\n", L"$",
                                       L"%", L"'", L"\"", L"#", L"{", L"_", L"u", L"formula", L"//", L"\u00df"};

class TextMaker
{
public:
    /// Each round of texts starts its own sequence; round 0 is the sequence the texts always began with.
    TextMaker(FormulaSyntax syntax, unsigned round)
        : m_syntax(syntax), m_random(static_cast<unsigned>(syntax) + 1 + 2 * round)
    {}

    FormulaSource next()
    {
        const bool isBasic = m_syntax == FormulaSyntax::dedudOvovoz;
        std::wstring text(isBasic ? dedudOvovozPrelude : zentyrScriptPrelude);
        m_lastCall = nullptr;
        switch (below(6)) {
        case 0: text += soup(); break;
        case 1:
        case 2: text += mutated(isBasic ? pick(dedudOvovozSeeds) : pick(zentyrScriptSeeds)); break;
        case 3: text += (isBasic ? L"formula = " : L"") + expression(2); break;
        default: appendEvolvingCall(text.append(isBasic ? L"formula = " : L""));
        }
        return {text, m_syntax};
    }

    /// Blind luck hardly ever types a call of six arguments, so each function's call is mended where the error points.
    void learn(Status status, std::uint32_t errorStart)
    {
        if (!m_lastCall)
            return;
        std::vector<std::wstring>& arguments = *m_lastCall;
        const auto before = std::ranges::upper_bound(m_argumentStarts, errorStart) - m_argumentStarts.begin();
        const bool wasRun = succeeded(status) || status > EncoderError::badTree;
        if (status == CompileError::tooManyArguments) {
            arguments.pop_back();
        } else if (status == CompileError::tooFewArguments || arguments.empty() || (wasRun && below(16) == 0)) {
            arguments.push_back(operand());
        } else {
            std::wstring& argument = arguments[before > 0 ? before - 1 : below(arguments.size())];
            argument = wasRun && below(16) ? operandLike(argument) : operand();
        }
    }

private:
    std::size_t below(std::size_t limit) { return m_random() % limit; }

    template <class Items>
    std::ranges::range_value_t<Items> pick(const Items& items)
    {
        return items[below(std::size(items))];
    }

    std::wstring operand() { return std::wstring(pick(pick(operandPools))); }

    std::wstring operandLike(std::wstring_view old)
    {
        const auto pool =
            std::ranges::find_if(operandPools, [&](auto items) { return std::ranges::count(items, old); });
        return pool != std::end(operandPools) ? std::wstring(pick(*pool)) : operand();
    }

    std::wstring word()
    {
        constexpr std::size_t sharedKeywords = 38;
        switch (below(6)) {
        case 0: return std::wstring(pick(wordsOf(m_syntax)).name);
        case 1: return std::wstring(wordsOf(m_syntax)[below(sharedKeywords)].name);
        case 2: return std::wstring(pick(marks));
        case 3: return std::wstring(pick(operators));
        default: return operand();
        }
    }

    std::wstring_view functionName()
    {
        // Most of the later names are constants.
        constexpr std::size_t namesOfFunctions = 200;
        return functionNames()[below(namesOfFunctions)].name;
    }

    void appendEvolvingCall(std::wstring& text)
    {
        const std::wstring_view name = functionName();
        m_lastCall = &m_calls[name];
        m_argumentStarts.clear();
        text.append(name).append(L"(");
        for (const std::wstring& argument : *m_lastCall) {
            text += m_argumentStarts.empty() ? L"" : L", ";
            m_argumentStarts.push_back(text.size());
            text += argument;
        }
        text += L")";
    }

    std::wstring expression(int depth)
    {
        if (depth == 0)
            return operand();
        if (below(4) == 0) {
            const std::wstring name(functionName());
            return name + L"(" + expression(depth - 1) + L")";
        }
        std::wstring text = L"(" + expression(static_cast<int>(below(depth)));
        text.append(L" ").append(pick(operators)).append(L" ");
        return text + expression(static_cast<int>(below(depth))) + L")";
    }

    std::wstring soup()
    {
        std::wstring text;
        for (std::size_t count = below(8); count > 0; --count)
            text += word() + L" ";
        return text;
    }

    /// Replaces, drops or precedes a word or two, and now and then cuts the text short.
    std::wstring mutated(std::wstring_view seed)
    {
        std::wstring text(seed);
        for (std::size_t count = 1 + below(2); count > 0; --count) {
            const std::size_t start = text.rfind(L' ', below(text.size() + 1)) + 1;
            const std::size_t length = below(4) ? text.find(L' ', start) - start : 0;
            text.replace(start, length, below(6) ? word() + L" " : L"");
        }
        return below(10) ? text : text.substr(0, below(text.size() + 1));
    }

    FormulaSyntax m_syntax;
    std::minstd_rand m_random;
    std::map<std::wstring_view, std::vector<std::wstring>> m_calls; ///< the arguments that each function gets next
    std::vector<std::wstring>* m_lastCall = nullptr;
    std::vector<std::size_t> m_argumentStarts;
};

// The texts come in rounds, each a test of its own, so that a slow machine gives each round the whole time a test has.
class RandomFormulaTest : public testing::TestWithParam<unsigned>
{};

TEST_P(RandomFormulaTest, EveryTextGivesAValueOrAnError)
{
    TextMaker makers[] = {TextMaker(FormulaSyntax::zentyrScript, GetParam()),
                          TextMaker(FormulaSyntax::dedudOvovoz, GetParam())};
    TestFormulaHost host;
    int values = 0;
    for (int index = 0; index < textCount; ++index) {
        TextMaker& maker = makers[index % 2];
        const FormulaSource source = maker.next();
        clearCurrentError();
        const FormulaOutcome outcome = host.run(source);
        const FormulaErrorRef error = findFormulaError(getCurrentError());
        maker.learn(outcome.status, error ? error->span().start : 0);
        if (failed(outcome.status)) {
            ASSERT_TRUE(error && error->span().start <= error->span().end && error->span().end <= source.text.size())
                << source.text;
            // These say that a pass has left the next one something that it cannot handle.
            ASSERT_NE(outcome.status, CompileError::badTree) << source.text;
            ASSERT_NE(outcome.status, EncoderError::badTree) << source.text;
            ASSERT_NE(outcome.status, EvaluatorError::badCode) << source.text;
            continue;
        }
        ++values;
        ASSERT_TRUE(isSimpleType(outcome.value.type())) << source.text;
        ASSERT_TRUE(!outcome.value.isNumeric() || std::isfinite(outcome.value.scaled())) << source.text;
        if (outcome.value.type() == FormulaType::string)
            ASSERT_LE(stringSizeOf(outcome.value.text().size()), outcome.resultSize) << source.text;
    }
    EXPECT_GT(values, textCount / 10) << "Too few of the texts get as far as the evaluator.";
}

INSTANTIATE_TEST_SUITE_P(Rounds, RandomFormulaTest, testing::Range(0u, roundCount));

} // namespace
} // namespace zentyr::test

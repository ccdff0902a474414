// Runs tables of formula texts, each on a host of its own, against what they should give.
//
// A ZentyrScript case that is one plain expression is run in DedudOvovoz as well, and must give the same there.
#pragma once

#include "formula/runtime/RuntimeMessages.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "tests/formula/TestFormulaHost.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <regex>

namespace zentyr::test {

/// None for a text with statements, or with an operator that only ZentyrScript has.
inline std::optional<std::wstring> inDedudOvovoz(std::wstring expression)
{
    static const std::wregex untranslatable(LR"([;%"]|:=|\bif\b)");
    static const std::pair<std::wregex, const wchar_t*> spellings[] = {
        {std::wregex(L"'"), L"\""},
        {std::wregex(LR"(([")\]])\[)"), L"$1("},
        {std::wregex(LR"(\[)"), L"Array("},
        {std::wregex(LR"(\])"), L")"},
        {std::wregex(LR"(([ (]|^)\$([\d.]+))"), L"$1CCur($2)"},
        {std::wregex(LR"(\b(Date|Time|DateTime)\()"), L"C$1("},
    };
    if (std::regex_search(expression, untranslatable))
        return std::nullopt;
    for (const auto& [pattern, replacement] : spellings)
        expression = std::regex_replace(expression, pattern, replacement);
    return L"formula = " + expression;
}

template <typename Host = TestFormulaHost>
void expectSyntaxesAgree(const wchar_t* expression)
{
    const std::optional<std::wstring> translated = inDedudOvovoz(expression);
    if (translated)
        EXPECT_EQ(Host().run(*translated, FormulaSyntax::dedudOvovoz).text(), Host().run(expression).text())
            << *translated;
}

struct ValueCase
{
    const wchar_t* formula;
    const wchar_t* displayText; ///< or the message of the error
};

/// A formula cannot end in a range or an array. So one that declares a global variable `r` is judged by the value that
/// it leaves there.
inline std::wstring resultText(TestFormulaHost& host, const std::wstring& formula,
                               FormulaSyntax syntax = FormulaSyntax::zentyrScript)
{
    const FormulaOutcome outcome = host.run(formula, syntax);
    FLFormulaVariable* r = host.variables().findVariable(L"r", VariableScope::global, nullptr);
    return r && succeeded(outcome.status) ? host.getVariableManager()->getValue(*r).displayText() : outcome.text();
}

template <typename Host = TestFormulaHost>
void expectValues(std::initializer_list<ValueCase> cases, FormulaSyntax syntax = FormulaSyntax::zentyrScript)
{
    for (const ValueCase& each : cases) {
        Host host;
        EXPECT_EQ(resultText(host, each.formula, syntax), each.displayText) << each.formula;
        if (syntax == FormulaSyntax::zentyrScript)
            expectSyntaxesAgree<Host>(each.formula);
    }
}

inline void expectTrue(std::initializer_list<const wchar_t*> formulas)
{
    for (const wchar_t* formula : formulas)
        expectValues({{formula, L"true"}});
}

struct NumberCase
{
    const wchar_t* formula;
    double number;
    double tolerance = 1e-6;
};

inline void expectNumbers(std::initializer_list<NumberCase> cases)
{
    for (const NumberCase& each : cases) {
        const FormulaOutcome outcome = TestFormulaHost().run(each.formula);
        EXPECT_EQ(outcome.message, L"") << each.formula;
        EXPECT_NEAR(outcome.value.number(), each.number, each.tolerance) << each.formula;
        expectSyntaxesAgree(each.formula);
    }
}

struct FailureCase
{
    const wchar_t* formula;
    Status status;
    const wchar_t* culprit = nullptr; ///< the text that the error points at, where that matters
};

template <typename Host = TestFormulaHost>
void expectFailures(std::initializer_list<FailureCase> cases)
{
    for (const FailureCase& each : cases) {
        const FormulaOutcome outcome = Host().run(each.formula);
        EXPECT_EQ(outcome.status, each.status) << each.formula << " gave " << outcome.text().c_str();
        if (each.culprit)
            EXPECT_EQ(outcome.culprit, each.culprit) << each.formula;
        expectSyntaxesAgree<Host>(each.formula);
    }
}

} // namespace zentyr::test

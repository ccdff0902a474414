// Tables of wrong formulas, each with its error and the text that the error must point at.
#pragma once

#include "formula/FormulaMessages.h"
#include "tests/formula/TestFormulaHost.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace zentyr::test {

struct ErrorCase
{
    std::wstring text;
    Status status;
    std::wstring culprit;
    std::wstring insert = {}; ///< must occur in the message
};

/// Each is compiled as `model` with the case's text.
inline void expectErrors(std::initializer_list<ErrorCase> cases, FormulaSource model = {})
{
    for (const ErrorCase& expected : cases) {
        SCOPED_TRACE(testing::PrintToString(expected.text.substr(0, 100)));
        model.text = expected.text;
        const FormulaOutcome outcome = TestFormulaHost().run(model);
        EXPECT_EQ(outcome.status, expected.status) << outcome.text();
        EXPECT_EQ(outcome.culprit, expected.culprit);
        EXPECT_NE(outcome.message.find(expected.insert), std::wstring::npos) << outcome.message;
    }
}

inline std::wstring repeated(std::wstring_view text, std::size_t count)
{
    std::wstring result;
    for (; count > 0; --count)
        result += text;
    return result;
}

} // namespace zentyr::test

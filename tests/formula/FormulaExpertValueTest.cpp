#include "formula/text/FormulaExpertValue.h"
#include "tests/formula/TestFormulaHost.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

FormulaExpertValue valueOf(const wchar_t* formula)
{
    return FormulaExpertValue(TestFormulaHost().run(formula).value);
}

TEST(FormulaExpertValueTest, WritesFormulaTextThatGivesTheValueBack)
{
    for (const wchar_t* formula : {L"-12", L"12.5", L"3000000000", L"$-1234.5", L"true", L"Today", L"CDate(0, 0, 0)",
                                   L"CurrentTime", L"CurrentDateTime", L"'say \"hi\"'", L"''"}) {
        SCOPED_TRACE(testing::PrintToString(formula));
        const FormulaExpertValue value = valueOf(formula);
        TestFormulaHost host;
        EXPECT_EQ(host.run(value.getFormulaText(FormulaSyntax::zentyrScript)).value, value.value());
        const std::wstring basic = L"formula = " + value.getFormulaText(FormulaSyntax::dedudOvovoz);
        EXPECT_EQ(host.run(basic, FormulaSyntax::dedudOvovoz).value, value.value());
        const auto stored = parseFormulaValueText(value.getDefaultValueText(), value.getFormulaType());
        EXPECT_TRUE(stored && stored->isEqual(value)) << value.getDefaultValueText();
    }
}

TEST(FormulaExpertValueTest, ShowsAndOrdersRanges)
{
    const FormulaExpertValue one = *parseUserValueText(L"1", FormulaType::number);
    const FormulaExpertValue ten = valueOf(L"10");
    FormulaExpertValue range = FormulaExpertValue::range(&ten, &one, RangeBounds::includesLower);
    range.normalise(Case::ignore);
    EXPECT_EQ(range.getDisplayText(), L"1 < value <= 10");
    EXPECT_EQ(range.getFormulaText(FormulaSyntax::zentyrScript), L"1 _To 10");
    EXPECT_EQ(FormulaExpertValue::range(&one, &one, RangeBounds::bothIncluded).getDisplayText(), L"1");
    EXPECT_EQ(FormulaExpertValue::range(&one, nullptr, RangeBounds::bothIncluded).getDisplayText(), L"value >= 1");
    EXPECT_EQ(FormulaExpertValue::range(nullptr, &one, RangeBounds::bothExcluded).getDisplayText(), L"value < 1");

    EXPECT_FALSE(valueOf(L"$20").isGreaterThan(ten, Case::ignore));
    EXPECT_FALSE(parseUserValueText(L"1", FormulaType::numberRange));
    EXPECT_EQ(getFormulaTypeName(FormulaType::dateTimeRangeArray), L"DateTime Range Array");
}

TEST(FormulaExpertValueTest, ATypedTextThatIsNoValueOfTheTypeGivesNone)
{
    const struct
    {
        const wchar_t* text;
        FormulaType type;
    } refused[] = {
        {L"", FormulaType::number},       {L"many", FormulaType::number}, {L"12abc", FormulaType::currency},
        {L"maybe", FormulaType::boolean}, {L"", FormulaType::date},       {L"soon", FormulaType::dateTime},
    };
    for (const auto& each : refused)
        EXPECT_FALSE(parseUserValueText(each.text, each.type)) << each.text;
    EXPECT_EQ(parseUserValueText(L"12.5", FormulaType::number)->value().number(), 12.5);
    EXPECT_TRUE(parseUserValueText(L"True", FormulaType::boolean)->value().flag());
    EXPECT_EQ(parseUserValueText(L"", FormulaType::string)->value().text(), L"") << "an empty text is a text";
}

} // namespace
} // namespace zentyr::test

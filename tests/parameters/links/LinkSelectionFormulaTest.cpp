/*
 * Tests how a subreport's links become conditions in its selection formulas, and how those
 * conditions are taken out again. createLinkParameter supplies the parameter, appendLinkCondition
 * adds a single condition behind the present selection, buildSubreportLinkFormula puts the
 * conditions of all links in front of it, and withoutLinkCondition returns the text with one
 * removed. Results are checked as exact text and by compiling, since a formula can look right and
 * still not be readable.
 */
#include "fields/RDFieldManager.h"
#include "parameters/links/LinkParameters.h"
#include "parameters/links/LinkSelectionFormula.h"
#include "tests/model/objects/SubreportFixture.h"

namespace zentyr::test {
namespace {

// Holds one link's two ends in the subreport: the parameter that carries the main report's value
// and the column compared with it.
class LinkSelectionFormulaTest : public SubreportFixture
{
protected:
    RDPromptingVarFieldDefinition& parameter = addParameter(L"Pm-Orders.Customer", ValueType::string);
    RDFieldDefinition& select = subColumn(L"Orders.Customer");
};

TEST_F(LinkSelectionFormulaTest, AnAppendedConditionLeavesTheOldSelectionWhole)
{
    // Each case gives the old selection, its syntax and the exact text expected after the
    // condition was appended. Brackets appear where the old text would otherwise bind differently
    // with the "and", and are left out where it would not.
    const struct
    {
        const wchar_t* old;
        FormulaSyntax syntax;
        const wchar_t* expected;
    } cases[] = {
        {L"", FormulaSyntax::zentyrScript, L"{Orders.Customer}={?Pm-Orders.Customer}"},
        {L"// all orders", FormulaSyntax::zentyrScript, L"// all orders\r\n{Orders.Customer}={?Pm-Orders.Customer}"},
        {L"{Orders.Amount} > 5", FormulaSyntax::zentyrScript,
         L"{Orders.Amount} > 5\r\nand\r\n{Orders.Customer}={?Pm-Orders.Customer}"},
        // "and" binds more tightly than "or": unbracketed, the condition would narrow the second alternative alone.
        {L"{Orders.Amount} > 5 or {Orders.Amount} < 1", FormulaSyntax::zentyrScript,
         L"({Orders.Amount} > 5 or {Orders.Amount} < 1)\r\nand\r\n{Orders.Customer}={?Pm-Orders.Customer}"},
        // An "if" takes everything after its "else" into the else part, an assignment all to its right.
        {L"if {Orders.Amount} > 5 then true else {Orders.Amount} < 1", FormulaSyntax::zentyrScript,
         L"(if {Orders.Amount} > 5 then true else {Orders.Amount} < 1)\r\nand\r\n"
         L"{Orders.Customer}={?Pm-Orders.Customer}"},
        {L"local booleanVar wanted;\r\nwanted := {Orders.Amount} > 5", FormulaSyntax::zentyrScript,
         L"local booleanVar wanted;\r\n(wanted := {Orders.Amount} > 5)\r\nand\r\n"
         L"{Orders.Customer}={?Pm-Orders.Customer}"},
        // The statement syntax keeps its own statements, which the other syntax could not read.
        {L"Formula = {Orders.Amount} > 5", FormulaSyntax::dedudOvovoz,
         L"Formula = {Orders.Amount} > 5\r\nFormula = Formula And ({Orders.Customer}={?Pm-Orders.Customer})"},
    };
    for (const auto& [old, syntax, expected] : cases) {
        // Sets the selection anew, so a case does not build on the condition appended by the one
        // before.
        setSubreportSelection(old, syntax);
        EXPECT_OK(appendLinkCondition(subreport, select, parameter));
        EXPECT_EQ(subreportSelection(), expected);
        EXPECT_EQ(subreport.getRecordSelection()->getSyntax(), syntax);
        EXPECT_NE(subreport.getRecordSelection()->getCode(), nullptr) << "it compiles";

        // Takes the condition just appended out again. The result is a new text; the selection
        // itself is not changed by the assertions that follow.
        const std::optional<std::wstring> without =
            withoutLinkCondition(*subreport.getRecordSelection(), parameter, select);
        ASSERT_TRUE(without.has_value()) << testing::PrintToString(std::wstring(old));
        EXPECT_EQ(without->find(L"{?Pm-"), std::wstring::npos) << testing::PrintToString(*without);
        // Compares the text up to and including the first semicolon. Without a semicolon, find
        // gives npos, and adding 1 wraps to 0, so both sides are empty and the check passes. With
        // one, "local booleanVar wanted;" has to be there unchanged.
        EXPECT_EQ(without->substr(0, without->find(L';') + 1),
                  std::wstring(old).substr(0, std::wstring(old).find(L';') + 1))
            << "statements in front of the result stay";
    }
}

TEST_F(LinkSelectionFormulaTest, SettingUpPutsEveryConditionInFrontOfItsFormula)
{
    RDPromptingVarFieldDefinition& byAmount = addParameter(L"Pm-Orders.Amount", ValueType::number);
    RDPromptingVarFieldDefinition& passed = addParameter(L"Other", ValueType::number, false);
    // Makes a summary of Amount over the whole subreport. The lambda lets the out-parameter end up
    // as a reference in one initialiser.
    RDFieldDefinition& sum = [&]() -> RDFieldDefinition& {
        RDSummaryFieldDefinition* total = nullptr;
        EXPECT_OK(subFields().getSummaryField(
            {.areaPair = subreport.getReportAreaPair(), .field = &subColumn(L"Orders.Amount")}, total));
        return *total;
    }();
    RDPromptingVarFieldDefinition& bySum = addParameter(L"Pm-Total", ValueType::number);
    RDPromptingVarLinkObject links;
    ASSERT_TRUE(links.addLink(&parameter, &report.column(L"Orders.Customer"), &select));
    // This link has no field in the subreport, so its parameter is merely passed on and no
    // condition appears for it below.
    ASSERT_TRUE(links.addLink(&passed, &report.column(L"Orders.Amount"), nullptr));
    ASSERT_TRUE(links.addLink(&byAmount, &report.column(L"Orders.Amount"), &subColumn(L"Orders.Amount")));
    // A summary has no value for a single record, so this condition goes into the group selection
    // and the others into the record selection.
    ASSERT_TRUE(links.addLink(&bySum, &report.column(L"Orders.Amount"), &sum));
    setSubreportSelection(L"{Orders.Amount} > 5 or {Orders.Amount} < 1");

    EXPECT_OK(buildSubreportLinkFormula(subreport, links));
    // The conditions follow the order of the links, each in its own brackets. The old selection is
    // bracketed as a whole because of its "or", and its closing bracket stands on a new line,
    // where a "//" comment at the end of the old text cannot swallow it.
    EXPECT_EQ(subreportSelection(), L"({Orders.Customer} = {?Pm-Orders.Customer})\r\nand\r\n"
                                    L"({Orders.Amount} = {?Pm-Orders.Amount})\r\nand"
                                    L"({Orders.Amount} > 5 or {Orders.Amount} < 1\r\n)");
    EXPECT_EQ(subreport.getGroupSelection()->getText(), L"(" + sum.getFormulaForm() + L" = {?Pm-Total})")
        << "a summary is known per group";

    // Conditions on several lines narrow a formula of statements, which keeps its syntax and still compiles.
    setSubreportSelection(L"Formula = {Orders.Amount} > 5 Or {Orders.Amount} < 1", FormulaSyntax::dedudOvovoz);
    // The same links are applied again, now to a selection in the statement syntax, which has to
    // stay in that syntax.
    EXPECT_OK(buildSubreportLinkFormula(subreport, links));
    EXPECT_EQ(subreport.getRecordSelection()->getSyntax(), FormulaSyntax::dedudOvovoz);
    EXPECT_NE(subreport.getRecordSelection()->getCode(), nullptr) << testing::PrintToString(subreportSelection());
}

TEST_F(LinkSelectionFormulaTest, OnlyTheDeletingVariantFindsAnInCondition)
{
    setSubreportSelection(L"{Orders.Amount} > 5 and {Orders.Customer} in {?Pm-Orders.Customer}");
    RDFormulaFieldDefinition& selection = *subreport.getRecordSelection();
    // The selection uses "in", so looking for an equality finds nothing, and the empty optional
    // says so.
    EXPECT_FALSE(withoutLinkCondition(selection, parameter, select, LinkComparison::equal).has_value());
    // The wider comparison finds the condition and removes the "and" that joined it as well,
    // leaving a formula that still stands by itself.
    EXPECT_EQ(withoutLinkCondition(selection, parameter, select, LinkComparison::equalOrIn),
              std::optional<std::wstring>(L"{Orders.Amount} > 5"));
}

TEST_F(LinkSelectionFormulaTest, ALinkParameterTakesTheFirstFreeNameAndAFittingType)
{
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    // The plain name and the one numbered 01 are both taken, so the next parameter has to get 02.
    addParameter(L"Pm-Orders.Amount", ValueType::number);
    addParameter(L"Pm-Orders.Amount??01", ValueType::number);
    RDPromptingVarFieldDefinition* made = nullptr;
    ASSERT_OK(createLinkParameter(subFields(), amount, &subColumn(L"Orders.Amount"), nullptr, made));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getName(), L"?Pm-Orders.Amount??02");
    EXPECT_TRUE(made->isMadeForLink());
    EXPECT_EQ(made->getValueType(), ValueType::number);

    // One that a link of the same main field uses already is taken again.
    RDPromptingVarLinkObject links;
    // Passing the links is what allows the reuse: without them the function would have to find a
    // new name, as above.
    ASSERT_TRUE(links.addLink(&parameter, &report.column(L"Orders.Customer"), &select));
    RDPromptingVarFieldDefinition* again = nullptr;
    ASSERT_OK(createLinkParameter(subFields(), report.column(L"Orders.Customer"), &select, &links, again));
    EXPECT_EQ(again, &parameter);

    // A parameter of the main report, passed as it is, needs none.
    RDPromptingVarFieldDefinition* mainParameter = nullptr;
    ASSERT_OK(report.fields().addPromptingVarField(L"Year", {.valueType = ValueType::currency}, mainParameter));
    // Starts out pointing at a parameter, so that the null found afterwards proves that the
    // function set it.
    RDPromptingVarFieldDefinition* none = &parameter;
    ASSERT_OK(createLinkParameter(subFields(), *mainParameter, nullptr, nullptr, none));
    EXPECT_EQ(none, nullptr);
    // With a field in the subreport to compare, the same main parameter does need a link
    // parameter.
    ASSERT_OK(createLinkParameter(subFields(), *mainParameter, &select, nullptr, made));
    EXPECT_EQ(made->getValueType(), ValueType::currency) << "currency stays currency";
}

// A main parameter's name begins with a mark of its kind, and the link parameter's name is built
// from such a name. Compiling the condition shows that the formula's parser can still read it
// between the braces.
TEST_F(LinkSelectionFormulaTest, AParameterNamedAfterAFormulaOrAParameterIsReadInTheCondition)
{
    RDFormulaFieldDefinition& tax = report.addFormula(L"Tax", L"{Orders.Amount} * 0.2");
    RDPromptingVarFieldDefinition* mainParameter = nullptr;
    ASSERT_OK(report.fields().addPromptingVarField(L"Year", {.valueType = ValueType::number}, mainParameter));
    // The casts give both elements the same pointer type, without which the list's type could not
    // be deduced.
    for (RDFieldDefinition* main :
         {static_cast<RDFieldDefinition*>(&tax), static_cast<RDFieldDefinition*>(mainParameter)}) {
        RDPromptingVarFieldDefinition* made = nullptr;
        ASSERT_OK(createLinkParameter(subFields(), *main, &subColumn(L"Orders.Amount"), nullptr, made));
        // Starts each round afresh, so the second condition is not joined to the first.
        setSubreportSelection(L"");
        EXPECT_OK(appendLinkCondition(subreport, subColumn(L"Orders.Amount"), *made));
        EXPECT_NE(subreport.getRecordSelection()->getCode(), nullptr) << testing::PrintToString(subreportSelection());
        // The removal has to recognise the same name in the text that appendLinkCondition wrote.
        EXPECT_TRUE(withoutLinkCondition(*subreport.getRecordSelection(), *made, subColumn(L"Orders.Amount")));
    }
}

} // namespace
} // namespace zentyr::test

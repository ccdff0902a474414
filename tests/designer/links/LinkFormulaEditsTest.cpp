/*
 * Checks how the selection formulas of a subreport follow its parameter links.
 * buildLinkFormulaEdits turns a link's new select field into edits that the tests execute and undo
 * themselves, while removeLinkConditions has changed the formula by the time it returns and leaves
 * what it did in a command group. The expectations compare whole texts, so the brackets, spaces
 * and line breaks of the expected strings count as much as the conditions.
 */
#include "designer/links/LinkFormulaEdits.h"
#include "fields/RDFieldManager.h"
#include "tests/model/objects/SubreportFixture.h"

namespace zentyr::test {
namespace {

class LinkFormulaEditsTest : public SubreportFixture
{
protected:
    RDPromptingVarFieldDefinition& parameter = addParameter(L"Pm-Orders.Amount", ValueType::number);
    // The two columns share a name but belong to different reports: `main` supplies the
    // parameter's value, `amount` is what the subreport's formula compares with it.
    RDFieldDefinition& main = report.column(L"Orders.Amount");
    RDFieldDefinition& amount = subColumn(L"Orders.Amount");

    RDFieldDefinition& total()
    {
        // The area pair is that of the whole report, so this is the grand total of the column and
        // not the sum of a group.
        RDSummaryFieldDefinition* sum = nullptr;
        EXPECT_OK(subFields().getSummaryField({.areaPair = subreport.getReportAreaPair(), .field = &amount}, sum));
        return *sum;
    }
};

TEST_F(LinkFormulaEditsTest, MovingTheSelectFieldToASummaryMovesItsConditionToTheGroupSelection)
{
    RDPromptingVarLinkObject links;
    ASSERT_TRUE(links.addLink(&parameter, &main, &amount));
    // Only the second condition belongs to the link; the one on the customer must outlive the
    // move.
    setSubreportSelection(L"{Orders.Customer} = 'x' and {Orders.Amount} = {?Pm-Orders.Amount}");
    RDFieldDefinition& sum = total();

    std::vector<std::unique_ptr<RDEditFormulaCommand>> edits;
    ASSERT_OK(buildLinkFormulaEdits(sub, &links, main, parameter, &sum, edits));
    ASSERT_EQ(edits.size(), 2u);
    // The order of the edits matters to the caller: the record selection loses the condition
    // first, then the group selection gains it. The `and` that joined the two conditions goes as
    // well.
    EXPECT_EQ(edits[0]->getFormula(), subreport.getRecordSelection());
    EXPECT_EQ(edits[0]->getText(), L"{Orders.Customer} = 'x'");
    EXPECT_EQ(edits[1]->getFormula(), subreport.getGroupSelection());
    EXPECT_EQ(edits[1]->getText(), sum.getFormulaForm() + L" = {?Pm-Orders.Amount}");

    // Run and undone, each formula has its text back.
    for (const auto& edit : edits)
        EXPECT_OK(edit->execute());
    EXPECT_EQ(subreportSelection(), L"{Orders.Customer} = 'x'");
    // Undone last to first, the reverse of how they ran.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
        EXPECT_OK((*edit)->undo());
    EXPECT_EQ(subreportSelection(), L"{Orders.Customer} = 'x' and {Orders.Amount} = {?Pm-Orders.Amount}");
    EXPECT_EQ(subreport.getGroupSelection()->getText(), L"");
}

TEST_F(LinkFormulaEditsTest, ANewConditionFollowsTheOldTextWholeAndATakenAwayOneLeavesIt)
{
    RDPromptingVarLinkObject links;
    // An `or` at the top level is the hard case: `and` binds tighter, so without brackets the new
    // condition would narrow only the 'y' half.
    setSubreportSelection(L"{Orders.Customer} = 'x' or {Orders.Customer} = 'y'");
    std::vector<std::unique_ptr<RDEditFormulaCommand>> edits;
    // Null links stand for an object that has no link yet, so there is no old condition to take
    // out and one edit is enough.
    ASSERT_OK(buildLinkFormulaEdits(sub, nullptr, main, parameter, &amount, edits));
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0]->getText(), L"({Orders.Customer} = 'x' or {Orders.Customer} = 'y')\r\nand\r\n"
                                   L"{Orders.Amount} = {?Pm-Orders.Amount}");
    ASSERT_OK(edits[0]->execute());

    ASSERT_TRUE(links.addLink(&parameter, &main, &amount));
    // The vector still holds the edit done above; a size of one here, and of none further down,
    // shows that each call replaces what it finds there. A null select field asks for the
    // condition to go without a new one.
    ASSERT_OK(buildLinkFormulaEdits(sub, &links, main, parameter, nullptr, edits));
    ASSERT_EQ(edits.size(), 1u);
    // The brackets put round the old text stay, since just the condition and its `and` are taken
    // out.
    EXPECT_EQ(edits[0]->getText(), L"({Orders.Customer} = 'x' or {Orders.Customer} = 'y')");
    ASSERT_OK(buildLinkFormulaEdits(sub, &links, report.column(L"Orders.Customer"), parameter, nullptr, edits));
    EXPECT_TRUE(edits.empty()) << "the link is of another main field";
}

TEST_F(LinkFormulaEditsTest, DeletingALinkTakesOutItsConditionAndTellsWhetherTheParameterIsStillUsed)
{
    // An equality or an `in` between the field and the parameter is taken for the link's
    // condition. A comparison such as `>` is somebody's own use of the parameter, and that text
    // stays as it is.
    const struct
    {
        const wchar_t* text;
        const wchar_t* after; ///< null: unchanged
        // Tells whether the formula is free of the parameter afterwards, not whether something was
        // taken out: the row that keeps `{?Pm-Orders.Amount} > 5` loses a condition and still
        // expects false, and the empty formula expects true with nothing to remove.
        bool allRemoved;
        FormulaSyntax syntax = FormulaSyntax::zentyrScript;
    } cases[] = {
        {L"{Orders.Customer} = 'x' and {Orders.Amount} in {?Pm-Orders.Amount}", L"{Orders.Customer} = 'x'", true},
        {L"{Orders.Amount} = {?Pm-Orders.Amount} and {Orders.Date} > Date (2024, 1, 1)",
         L"{Orders.Date} > Date (2024, 1, 1)", true},
        {L"{Orders.Amount} = {?Pm-Orders.Amount} and {?Pm-Orders.Amount} > 5", L"{?Pm-Orders.Amount} > 5", false},
        {L"{Orders.Amount} > {?Pm-Orders.Amount}", nullptr, false},
        {L"", nullptr, true},
        // Declarations in front of the result stay; one that names the parameter keeps it in use.
        {L"local numberVar least := 5;\r\n{Orders.Amount} > least and {Orders.Amount} = {?Pm-Orders.Amount}",
         L"local numberVar least := 5;\r\n{Orders.Amount} > least", true},
        {L"local numberVar least := {?Pm-Orders.Amount};\r\n{Orders.Amount} > least and "
         L"{Orders.Amount} = {?Pm-Orders.Amount}",
         L"local numberVar least := {?Pm-Orders.Amount};\r\n{Orders.Amount} > least", false},
        // Conditions that were set up together narrow the result of a formula of statements at once.
        {L"Formula = {Orders.Customer} = \"x\"\r\nFormula = Formula And (({Orders.Date} = {?Pm-Orders.Date}) and "
         L"({Orders.Amount} = {?Pm-Orders.Amount}))",
         L"Formula = {Orders.Customer} = \"x\" and _\r\n({Orders.Date} = {?Pm-Orders.Date})", true,
         FormulaSyntax::dedudOvovoz},
        {L"Dim least As Number\r\nleast = {?Pm-Orders.Amount}\r\nFormula = {Orders.Amount} > least", nullptr, false,
         FormulaSyntax::dedudOvovoz},
    };
    // One row names this second parameter. Its condition must stay, and it does not keep
    // `parameter` in use, so that row expects true.
    addParameter(L"Pm-Orders.Date", ValueType::date);
    for (const auto& [text, after, allRemoved, syntax] : cases) {
        setSubreportSelection(text, syntax);
        // A new group for each row, so that the count of children below is of this row alone: one
        // command for a changed text, none for an unchanged one.
        CSCommandGroup group(&sub);
        bool removed = false;
        ASSERT_OK(removeLinkConditions(sub, subreport.getRecordSelection(), parameter, &amount, group, removed));
        EXPECT_EQ(removed, allRemoved) << testing::PrintToString(std::wstring(text));
        EXPECT_EQ(subreportSelection(), after ? after : text);
        EXPECT_EQ(group.children().size(), after ? 1u : 0u);
    }
}

} // namespace
} // namespace zentyr::test

/*
 * Checks the commands that set or remove a condition formula on a report object or section. Each
 * test hands a command to performAndCheck, which leaves it done, then looks at which formula sits
 * on which owner, undoes through the shared history and looks again. The fixture supplies the
 * document, the report and its sections.
 */
#include "designer/commands/format/FormattingFormulaCommands.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/ConditionFormulas.h"
#include "formats/GeneratedFormulaText.h"
#include "model/areas/RDAreaPair.h"
#include "tests/designer/commands/CommandFixture.h"

namespace zentyr::test {
namespace {

using FormattingFormulaCommands = CommandFixture;

TEST_F(FormattingFormulaCommands, AnObjectsFormulaIsReplacedOrRemovedAndUndoPutsBackAnEqualOne)
{
    constexpr auto visibility = FormatPropertyId::objectVisibility;
    RDFieldObject& amount = placeAmount(detail);
    amount.setConditionFormula(&formattingFormula(visibility, L"{Orders.Amount} > 10"), visibility);
    // Held by reference so that its address can later be compared with that of the formula the
    // object ends up with.
    const RDFormulaFieldDefinition& replacement = formattingFormula(visibility, L"{Orders.Amount} > 99");

    performAndCheck(std::make_unique<RDObjectFormattingFormulaCommand>(document, &replacement, visibility, amount));
    // The object was found again by its place: the redo of the check put a formula read from the kept form into it.
    ASSERT_NE(amount.getConditionFormula(visibility), nullptr);
    EXPECT_EQ(amount.getConditionFormula(visibility)->getText(), L"{Orders.Amount} > 99");
    EXPECT_NE(amount.getConditionFormula(visibility), &replacement) << "the command keeps no formula";
    // This undo leaves "> 10" on the object, which is the state the removal below starts from and
    // has to restore.
    ASSERT_OK(history().undo());
    EXPECT_EQ(amount.getConditionFormula(visibility)->getText(), L"{Orders.Amount} > 10");

    // A null formula asks for removal: the object then has no formula for the property, not an
    // empty one.
    performAndCheck(std::make_unique<RDObjectFormattingFormulaCommand>(document, nullptr, visibility, amount));
    EXPECT_EQ(amount.getConditionFormula(visibility), nullptr);
    ASSERT_OK(history().undo());
    ASSERT_NE(amount.getConditionFormula(visibility), nullptr);
    EXPECT_EQ(amount.getConditionFormula(visibility)->getText(), L"{Orders.Amount} > 10");
    EXPECT_EQ(report.hints.back(), ViewHint::objectContent);
}

TEST_F(FormattingFormulaCommands, APageBreakGivenThroughTheOnlySectionOfAnAreaIsTheAreas)
{
    constexpr auto newPage = FormatPropertyId::newPageBefore;
    RDArea& area = *detail.getArea();
    // The command is given the section, yet the formula lands on the area; the case holds only
    // while the area has this one section.
    ASSERT_EQ(area.getSectionCount(), 1u);
    const RDFormulaFieldDefinition& formula = formattingFormula(newPage, L"{Orders.Amount} > 10");
    performAndCheck(std::make_unique<RDSectionFormattingFormulaCommand>(document, &formula, newPage, detail));
    ASSERT_NE(area.getConditionFormula(newPage), nullptr);
    EXPECT_EQ(area.getConditionFormula(newPage)->getText(), L"{Orders.Amount} > 10");
    // The section must not keep a second copy beside the area's.
    EXPECT_EQ(detail.getConditionFormula(newPage), nullptr);
    EXPECT_EQ(report.hints.back(), ViewHint::sections);

    // A section's own property stays the section's.
    constexpr auto suppress = FormatPropertyId::suppressBlankSection;
    performAndCheck(std::make_unique<RDSectionFormattingFormulaCommand>(
        document, &formattingFormula(suppress, L"PageNumber > 1"), suppress, pageHeader));
    ASSERT_NE(pageHeader.getConditionFormula(suppress), nullptr);
    EXPECT_EQ(pageHeader.getArea()->getConditionFormula(suppress), nullptr);
    ASSERT_OK(history().undo());
    EXPECT_EQ(pageHeader.getConditionFormula(suppress), nullptr);
}

} // namespace
} // namespace zentyr::test

// The group commands, judged by the report's saved form before, after, after undo and after redo, and by the groups
// that the report then has.
#include "designer/commands/groups/GroupCommands.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/groups/RDChangeSummaryCommand.h"
#include "designer/commands/objects/RDClearObjectCommand.h"
#include "designer/commands/groups/RDDeleteGroupAreaCommand.h"
#include "designer/commands/groups/RDGroupSortCommand.h"
#include "designer/commands/groups/SummaryInsertCommands.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/NewObjectOptions.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/areas/RDSectionOptions.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "model/groups/RDSortField.h"
#include "model/grid/RDGridCell.h"
#include "formats/field/RDFieldFormat.h"
#include "model/objects/RDLineObject.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "tests/designer/commands/CommandFixture.h"

#include <cstdlib>
#include <functional>

namespace zentyr::test {
namespace {

class GroupCommands : public CommandFixture
{
protected:
    RDFieldDefinition* groupFieldOf(std::size_t groupNumber) const
    {
        const RDGroupAreaPair* pair = report->getGroupAreaPair(groupNumber);
        return pair ? pair->getGroupOptions().getConditionField() : nullptr;
    }

    /// A grand total of the amounts as the "Insert Summary" dialog inserts it, and as the report wizard does.
    std::vector<std::unique_ptr<CSCommand>> grandTotalInsertions()
    {
        const SummaryInsertion summary{.summarizedField = &report.column(L"Orders.Amount")};
        const WizardSummaryInsertion wizard{.summary = summary, .rect = {2000, 0, 3000, 220}};
        std::vector<std::unique_ptr<CSCommand>> commands;
        commands.push_back(
            std::make_unique<RDInsertSummaryGroupCommand>(document, summary, std::span<const RDGroupOptions* const>{}));
        commands.push_back(
            std::make_unique<RDInsertWizardSummaryCommand>(document, ObjectCommandText::insertSummary, wizard));
        return commands;
    }
};

TEST_F(GroupCommands, InsertGroupAddsTheInnermostGroupWithItsNameFieldAndRedoesWithTheSameField)
{
    report.addGroup(report.column(L"Orders.Customer"));
    ASSERT_TRUE(getNewObjectOptions().insertGroupName);
    auto command = std::make_unique<RDInsertGroupCommand>(document, RDGroupOptions(&report.column(L"Orders.Date")),
                                                          GroupValues{.repeatHeader = true, .indent = 120}, true);
    RDInsertGroupCommand& insert = *command;
    const std::vector<std::byte> after = performAndCheck(std::move(command));
    EXPECT_EQ(history().getUndoName(), L"Insert Group");
    ASSERT_EQ(report->getGroupCount(), 2u);
    EXPECT_EQ(groupFieldOf(1), &report.column(L"Orders.Date"));
    const RDGroupAreaPair& pair = *report->getGroupAreaPair(1);
    EXPECT_TRUE(pair.getRepeatGroupHeader());
    EXPECT_EQ(pair.getGroupIndent(), 120);
    ASSERT_TRUE(insert.hasNameField());
    const RDSection& header = *pair.getArea(true)->getSection(0);
    ASSERT_EQ(header.getObjectCount(), 1u);
    const auto* field = dynamic_cast<const RDFieldObject*>(header.getObjectAt(0));
    ASSERT_NE(field, nullptr);
    EXPECT_NE(dynamic_cast<const RDGroupNameFieldDefinition*>(field->getFieldDefinition()), nullptr);
    // The font of new group names, at the size chosen for them.
    EXPECT_EQ(field->getFont(), getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::groupNameField));
    ASSERT_OK(history().undo());
    EXPECT_EQ(report->getGroupCount(), 1u);
    ASSERT_OK(history().redo());
    EXPECT_TRUE(insert.hasNameField());
    EXPECT_EQ(saved(), after);
}

TEST_F(GroupCommands, UndoingAnInsertedGroupKeepsAFieldOfItsNameThatWasThereBefore)
{
    // A field of the first group's name, in a report with no groups yet (pasted from another report, say).
    RDFieldObject& earlier =
        report.placeField(report.detail(), report.fields().getGroupNameField(GroupNameKind::reportGroup, 0));
    const std::wstring earlierName = earlier.getName();
    performAndCheck(std::make_unique<RDInsertGroupCommand>(document, RDGroupOptions(&report.column(L"Orders.Date")),
                                                           GroupValues{}, true));
    ASSERT_OK(history().undo());
    EXPECT_NE(report->findObjectByName(earlierName), nullptr);

    // An insertion whose name field cannot have its font fails, and leaves that field too.
    LOGFONTW& nameFont = getNewObjectOptions().getFont(NewObjectFontKind::groupNameField);
    const LOGFONTW usualFont = nameFont;
    nameFont.lfHeight = -37;
    const std::vector<std::byte> before = saved();
    FontManager& fonts = *report->getFontManager();
    std::size_t failures = 0;
    for (const std::size_t given : {0u, 1u, 2u}) {
        SCOPED_TRACE(testing::Message() << given << " fonts");
        fonts.limitFontsGiven(given);
        const Status status = document.doCommand(std::make_unique<RDInsertGroupCommand>(
            document, RDGroupOptions(&report.column(L"Orders.Customer")), GroupValues{}, true));
        fonts.limitFontsGiven(std::nullopt);
        if (succeeded(status)) {
            ASSERT_OK(history().undo());
            continue;
        }
        ++failures;
        EXPECT_TRUE(saved() == before) << difference(saved(), before);
    }
    nameFont = usualFont;
    EXPECT_GT(failures, 0u);
}

TEST_F(GroupCommands, InsertGroupWithTheGroupNameOptionOffPlacesNoField)
{
    NewObjectOptions& options = getNewObjectOptions();
    options.insertGroupName = false;
    auto command = std::make_unique<RDInsertGroupCommand>(document, RDGroupOptions(&report.column(L"Orders.Date")),
                                                          GroupValues{}, true);
    RDInsertGroupCommand& insert = *command;
    performAndCheck(std::move(command));
    options.insertGroupName = true;
    EXPECT_FALSE(insert.hasNameField());
    ASSERT_EQ(report->getGroupCount(), 1u);
    EXPECT_EQ(report->getGroupAreaPair(0)->getArea(true)->getSection(0)->getObjectCount(), 0u);
}

TEST_F(GroupCommands, SwappingTwoGroupsUndoesToTheOldOrder)
{
    RDGroupAreaPair& first = report.addGroup(report.column(L"Orders.Customer"));
    RDGroupAreaPair& second = report.addGroup(report.column(L"Orders.Date"));
    placeText(*first.getArea(true)->getSection(0), L"Customer", {0, 0, 900, 200});
    performAndCheck(
        std::make_unique<RDReorderGroupCommand>(document, std::vector<const RDGroupAreaPair*>{&second, &first}));
    EXPECT_EQ(history().getUndoName(), L"Reorder Group");
    EXPECT_EQ(groupFieldOf(0), &report.column(L"Orders.Date"));
    EXPECT_EQ(groupFieldOf(1), &report.column(L"Orders.Customer"));
    ASSERT_OK(history().undo());
    EXPECT_EQ(groupFieldOf(0), &report.column(L"Orders.Customer"));

    // An order that leaves a group out, or names one twice, is refused.
    EXPECT_FALSE(succeeded(document.doCommand(
        std::make_unique<RDReorderGroupCommand>(document, std::vector<const RDGroupAreaPair*>{&first, &first}))));
    EXPECT_FALSE(succeeded(document.doCommand(
        std::make_unique<RDReorderGroupCommand>(document, std::vector<const RDGroupAreaPair*>{&first}))));
}

TEST_F(GroupCommands, ChangeGroupOptionsSetsTheOptionsAndValuesAndUndoesToTheOldOnes)
{
    RDGroupAreaPair& pair = report.addGroup(report.column(L"Orders.Customer"));
    RDGroupOptions options(pair.getGroupOptions());
    options.setSortDirection(SortDirection::descending);
    options.setConditionField(&report.column(L"Orders.Date"));
    performAndCheck(std::make_unique<RDChangeGroupOptionsCommand>(
        document, pair, options, GroupValues{.repeatHeader = true, .keepTogether = true}));
    EXPECT_EQ(history().getUndoName(), L"Change Group Options");
    EXPECT_EQ(pair.getGroupOptions().getSortDirection(), SortDirection::descending);
    EXPECT_EQ(pair.getGroupOptions().getConditionField(), &report.column(L"Orders.Date"));
    EXPECT_TRUE(pair.getKeepGroupTogether());
    ASSERT_OK(history().undo());
    EXPECT_EQ(pair.getGroupOptions().getSortDirection(), SortDirection::ascending);
    EXPECT_EQ(pair.getGroupOptions().getConditionField(), &report.column(L"Orders.Customer"));
    EXPECT_FALSE(pair.getRepeatGroupHeader());
    EXPECT_FALSE(pair.getKeepGroupTogether());
}

TEST_F(GroupCommands, ASummaryOfAGroupThatTheSameCommandInsertsGoesIntoThatGroupsFooter)
{
    const RDGroupOptions group(&report.column(L"Orders.Customer"));
    const RDGroupOptions* groups[] = {&group};
    const SummaryInsertion summary{.groupNumber = 1, .summarizedField = &report.column(L"Orders.Amount")};
    performAndCheck(std::make_unique<RDInsertSummaryGroupCommand>(document, summary, groups));
    ASSERT_EQ(report->getGroupCount(), 1u);
    const RDSection& footer = *report->getGroupAreaPair(0)->getArea(false)->getSection(0);
    ASSERT_EQ(footer.getObjectCount(), 1u);
    ASSERT_OK(history().undo());
    EXPECT_EQ(report->getGroupCount(), 0u);
}

TEST_F(GroupCommands, ASummaryAcrossTheHierarchyIsASummaryOfItsOwnBesideThePlainOne)
{
    report.addGroup(report.column(L"Orders.Customer"));
    const RDSection& footer = *report->getGroupAreaPair(0)->getArea(false)->getSection(0);
    const auto summaryShownAt = [&](std::size_t index) {
        return dynamic_cast<const RDSummaryFieldDefinition*>(footer.getObjectAt(index)->getFieldDefinition());
    };
    for (const bool acrossHierarchy : {true, false}) {
        SCOPED_TRACE(acrossHierarchy);
        const SummaryInsertion summary{
            .groupNumber = 1, .summarizedField = &report.column(L"Orders.Amount"), .acrossHierarchy = acrossHierarchy};
        performAndCheck(
            std::make_unique<RDInsertSummaryGroupCommand>(document, summary, std::span<const RDGroupOptions* const>{}));
        const std::size_t count = footer.getObjectCount();
        ASSERT_GE(count, 1u);
        const RDSummaryFieldDefinition* shown = summaryShownAt(count - 1);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getHierarchicalType(),
                  acrossHierarchy ? HierarchicalSummaryType::acrossHierarchy : HierarchicalSummaryType::none);
    }
    ASSERT_EQ(footer.getObjectCount(), 2u);
    EXPECT_NE(summaryShownAt(0), summaryShownAt(1));
}

TEST_F(GroupCommands, ASummaryWhoseFootersAreAllReadOnlyGoesIntoANewSectionThatItsUndoTakesAway)
{
    RDArea& footer = *report->getReportAreaPair()->getArea(false);
    RDSectionOptions locked;
    locked.assign(footer.getSection(0)->getSectionOptions());
    locked.readOnly = true;
    footer.getSection(0)->setSectionOptions(locked);
    for (std::unique_ptr<CSCommand>& command : grandTotalInsertions()) {
        SCOPED_TRACE(command->getName());
        performAndCheck(std::move(command));
        ASSERT_EQ(footer.getSectionCount(), 2u);
        EXPECT_EQ(footer.getSection(1)->getObjectCount(), 1u);
        ASSERT_OK(history().undo());
        EXPECT_EQ(footer.getSectionCount(), 1u);
    }
}

// A footer that places its objects on guidelines and has none gets its default ones for the summary's baseline; the
// undo takes them away again, also for the wizard's summary.
TEST_F(GroupCommands, TheGuidelinesMadeForASummarysBaselineGoWithItsUndo)
{
    RDSection& footer = *report->getReportAreaPair()->getArea(false)->getSection(0);
    RDSectionOptions placed;
    placed.assign(footer.getSectionOptions());
    placed.freeFormPlacement = false;
    footer.setSectionOptions(placed);
    ASSERT_EQ(footer.guidelineCount(), 0u);
    for (std::unique_ptr<CSCommand>& command : grandTotalInsertions()) {
        SCOPED_TRACE(command->isKindOf<RDInsertWizardSummaryCommand>() ? "the wizard" : "the dialog");
        performAndCheck(std::move(command));
        EXPECT_GT(footer.guidelineCount(), 0u);
        ASSERT_OK(history().undo());
        EXPECT_EQ(footer.guidelineCount(), 0u);
    }
}

// A summary takes the font that the new-object options describe, at the size chosen there, and the height of that
// font's cells, not its em height.
TEST_F(GroupCommands, ASummaryTakesItsDefaultFontAtItsSizeAndIsAsHighAsItsCells)
{
    FontManager& fonts = *report->getFontManager();
    const LogicalFont* font = getNewObjectDefaultFont(fonts, NewObjectFontKind::summaryField);
    ASSERT_NE(font, nullptr);
    const LOGFONTW& described = getNewObjectOptions().getFont(NewObjectFontKind::summaryField);
    EXPECT_EQ(font->style().size, described.lfHeight);
    // The cells hold the font's internal leading above the em.
    ASSERT_NE(font->metrics().height, std::abs(described.lfHeight));
    auto command = std::make_unique<RDInsertSummaryCommand>(
        document, SummaryInsertion{.groupNumber = 0, .summarizedField = &report.column(L"Orders.Amount")});
    ASSERT_OK(command->prepare());
    EXPECT_EQ(command->getRect().top, 0);
    EXPECT_EQ(command->getRect().bottom, font->metrics().height);
    ASSERT_OK(document.doCommand(std::move(command)));
    const RDSection& footer = report.section(AreaPairKind::report, false);
    ASSERT_EQ(footer.getObjectCount(), 1u);
    EXPECT_EQ(footer.getObjectAt(0)->getFont(), font);
}

// The wizard's summary of a group that the report has gives that group the wizard's options; undo gives it back its
// own.
TEST_F(GroupCommands, TheGroupThatTheWizardsSummaryFindsGetsItsOwnOptionsBackOnUndo)
{
    RDGroupAreaPair& pair = report.addGroup(report.column(L"Orders.Customer"));
    RDGroupOptions own(pair.getGroupOptions());
    own.setSortDirection(SortDirection::descending);
    pair.setGroupOptions(own);
    const RDGroupOptions wizards(&report.column(L"Orders.Customer"));
    ASSERT_EQ(wizards.getSortDirection(), SortDirection::ascending);
    const WizardSummaryInsertion summary{.summary = {.summarizedField = &report.column(L"Orders.Amount")},
                                         .rect = {2000, 0, 3000, 220},
                                         .groupOptions = &wizards};
    performAndCheck(
        std::make_unique<RDInsertWizardSummaryCommand>(document, ObjectCommandText::insertSummary, summary));
    ASSERT_EQ(report->getGroupCount(), 1u);
    ASSERT_OK(history().undo());
    EXPECT_EQ(report->getGroupAreaPair(0)->getGroupOptions().getSortDirection(), SortDirection::descending);
    ASSERT_OK(history().redo());
    EXPECT_EQ(report->getGroupAreaPair(0)->getGroupOptions().getSortDirection(), SortDirection::ascending);
}

// The group that the wizard's summary found is deleted by a later command, whose undo brings it back: the options that
// the summary's undo gives it back are still those it had, fields and all.
TEST_F(GroupCommands, TheWizardsSummaryOfAGroupDeletedAndBroughtBackAfterItUndoesToTheSavedForm)
{
    report.addGroup(report.column(L"Orders.Customer"));
    report.addGroup(report.column(L"Orders.Date"));
    const RDGroupOptions wizards(&report.column(L"Orders.Date"));
    const WizardSummaryInsertion summary{.summary = {.summarizedField = &report.column(L"Orders.Amount")},
                                         .rect = {2000, 0, 3000, 220},
                                         .groupOptions = &wizards};
    const std::vector<std::byte> before = saved();
    ASSERT_OK(document.doCommand(
        std::make_unique<RDInsertWizardSummaryCommand>(document, ObjectCommandText::insertSummary, summary)));
    ASSERT_OK(document.doCommand(std::make_unique<RDDeleteGroupAreaCommand>(document, *report->getGroupAreaPair(1))));
    ASSERT_OK(history().undo());
    ASSERT_OK(history().undo());
    EXPECT_TRUE(saved() == before) << "undo left a difference: " << difference(saved(), before);
}

TEST_F(GroupCommands, TheWizardsSummaryInsertsItsGroupAndUndoesAsOne)
{
    const RDGroupOptions group(&report.column(L"Orders.Customer"));
    WizardSummaryInsertion summary{.summary = {.summarizedField = &report.column(L"Orders.Amount")},
                                   .rect = {2000, 0, 3000, 220},
                                   .groupOptions = &group};
    performAndCheck(
        std::make_unique<RDInsertWizardSummaryCommand>(document, ObjectCommandText::changeSummary, summary));
    ASSERT_EQ(report->getGroupCount(), 1u);
    const RDSection& footer = *report->getGroupAreaPair(0)->getArea(false)->getSection(0);
    ASSERT_EQ(footer.getObjectCount(), 1u);
    EXPECT_EQ(footer.getObjectAt(0)->getPosition().x, 2000);

    // A second summary of the same group finds the group; the same summary again only moves its object, and its undo
    // moves the object back.
    const std::size_t groups = report->getGroupCount();
    summary.moveExisting = true;
    summary.rect = {4000, 0, 5000, 220};
    performAndCheck(
        std::make_unique<RDInsertWizardSummaryCommand>(document, ObjectCommandText::changeSummary, summary));
    EXPECT_EQ(report->getGroupCount(), groups);
    ASSERT_EQ(footer.getObjectCount(), 1u);
    EXPECT_EQ(footer.getObjectAt(0)->getPosition().x, 4000);
    ASSERT_OK(history().undo());
    EXPECT_EQ(footer.getObjectAt(0)->getPosition().x, 2000);
}

// With few fonts to be had, the summary's object cannot have one once the group and its name field are in: the command
// fails and takes the group back. With enough, it is done whole.
TEST_F(GroupCommands, AWizardsSummaryThatCannotHaveItsFontLeavesNoGroupBehind)
{
    FontManager& fonts = *report->getFontManager();
    const RDGroupOptions group(&report.column(L"Orders.Customer"));
    const WizardSummaryInsertion summary{.summary = {.summarizedField = &report.column(L"Orders.Amount")},
                                         .rect = {2000, 0, 3000, 220},
                                         .groupOptions = &group};
    const std::vector<std::byte> before = saved();
    std::size_t failures = 0;
    for (const std::size_t given : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message() << given << " fonts");
        fonts.limitFontsGiven(given);
        const Status status = document.doCommand(
            std::make_unique<RDInsertWizardSummaryCommand>(document, ObjectCommandText::insertSummary, summary));
        fonts.limitFontsGiven(std::nullopt);
        if (succeeded(status)) {
            ASSERT_OK(history().undo());
            continue;
        }
        ++failures;
        EXPECT_EQ(report->getGroupCount(), 0u);
        EXPECT_TRUE(saved() == before) << difference(saved(), before);
    }
    EXPECT_GT(failures, 0u);
    EXPECT_OK(document.doCommand(
        std::make_unique<RDInsertWizardSummaryCommand>(document, ObjectCommandText::insertSummary, summary)));
    EXPECT_EQ(report->getGroupCount(), 1u);
}

// The wizard's options go when the command is made, and the column that they group by is used by nothing else: once
// the group that the summary inserted is undone, waiting to be redone the command keeps no hold on that column, which
// would number the columns after it anew in the saved form.
TEST_F(GroupCommands, AWizardsSummaryUndoneWithTheGroupItInsertedHoldsNoColumnThatTheReportSaves)
{
    report.placeField(detail, report.column(L"Orders.Amount"));
    makePerformAndCheck([&] {
        const RDGroupOptions group(&report.column(L"Orders.Customer"));
        const WizardSummaryInsertion summary{.summary = {.summarizedField = &report.column(L"Orders.Amount")},
                                             .rect = {2000, 0, 3000, 220},
                                             .groupOptions = &group};
        return std::make_unique<RDInsertWizardSummaryCommand>(document, ObjectCommandText::insertSummary, summary);
    });
    ASSERT_EQ(report->getGroupCount(), 1u);
    EXPECT_EQ(groupFieldOf(0), &report.column(L"Orders.Customer"));
}

class ChangeGroups : public GroupCommands
{
protected:
    RDGroupAreaPair& first = report.addGroup(report.column(L"Orders.Customer"));
    RDGroupAreaPair& second = report.addGroup(report.column(L"Orders.Date"));
    RDGroupAreaPair& third = report.addGroup(report.column(L"Orders.Amount"));

    static EditedGroup kept(const RDGroupAreaPair& pair)
    {
        return {&pair, &pair.getGroupOptions(), GroupValues::of(pair)};
    }
};

TEST_F(ChangeGroups, TheSameGroupsMakeNoChildrenAndChangeNothing)
{
    const EditedGroup groups[] = {kept(first), kept(second), kept(third)};
    auto command = std::make_unique<RDChangeGroupsCommand>(document, groups);
    RDChangeGroupsCommand& change = *command;
    const std::vector<std::byte> before = saved();
    ASSERT_OK(document.doCommand(std::move(command)));
    EXPECT_EQ(history().getUndoName(), L"Change groups");
    EXPECT_EQ(change.deleteCount() + change.insertCount() + change.optionChangeCount(), 0u);
    EXPECT_FALSE(change.reorders());
    EXPECT_TRUE(saved() == before);
}

TEST_F(ChangeGroups, RemovingTheFirstOfThreeDeletesItAndUndoBringsItBack)
{
    const EditedGroup groups[] = {kept(second), kept(third)};
    auto command = std::make_unique<RDChangeGroupsCommand>(document, groups);
    RDChangeGroupsCommand& change = *command;
    // Judged by its groups: the undo of Delete Group Area does not yet give back the very bytes (see its own test).
    ASSERT_OK(document.doCommand(std::move(command)));
    EXPECT_EQ(change.deleteCount(), 1u);
    EXPECT_EQ(change.optionChangeCount(), 0u);
    EXPECT_FALSE(change.reorders());
    ASSERT_EQ(report->getGroupCount(), 2u);
    ASSERT_OK(history().undo());
    ASSERT_EQ(report->getGroupCount(), 3u);
    EXPECT_EQ(groupFieldOf(0), &report.column(L"Orders.Customer"));
}

TEST_F(ChangeGroups, SwappingTwoGroupsAndAddingOneReordersAndInserts)
{
    const RDGroupOptions added(&report.column(L"Orders.Customer"));
    const EditedGroup groups[] = {kept(second), kept(first), kept(third), {nullptr, &added, {}}};
    auto command = std::make_unique<RDChangeGroupsCommand>(document, groups);
    RDChangeGroupsCommand& change = *command;
    performAndCheck(std::move(command));
    EXPECT_EQ(change.insertCount(), 1u);
    EXPECT_TRUE(change.reorders());
    ASSERT_EQ(report->getGroupCount(), 4u);
    EXPECT_EQ(groupFieldOf(0), &report.column(L"Orders.Date"));
    EXPECT_EQ(groupFieldOf(1), &report.column(L"Orders.Customer"));
    ASSERT_OK(history().undo());
    ASSERT_EQ(report->getGroupCount(), 3u);
    EXPECT_EQ(groupFieldOf(0), &report.column(L"Orders.Customer"));
    EXPECT_EQ(groupFieldOf(1), &report.column(L"Orders.Date"));
}

// A round of the oracle's (47200337): a line from a group's header down to the page footer goes with the group, and
// comes back with its end there when the group's deletion is undone, alone or in a change of groups that drops the
// group and adds another.
TEST_F(GroupCommands, ALineFromADeletedGroupsHeaderToThePageFooterComesBackWithItsEnd)
{
    RDSection& pageFooter = report.section(AreaPairKind::page, false);
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Date"));
    report.placeLine(*group.getArea(true)->getSection(0)).setEndSection(&pageFooter);
    const RDGroupOptions byCustomer(&report.column(L"Orders.Customer"));
    const EditedGroup newGroup[] = {{nullptr, &byCustomer, {}}};
    const std::pair<const char*, std::function<std::unique_ptr<CSCommand>()>> rows[] = {
        {"delete group",
         [this] { return std::make_unique<RDDeleteGroupAreaCommand>(document, *report->getGroupAreaPair(0)); }},
        {"change groups", [&] { return std::make_unique<RDChangeGroupsCommand>(document, newGroup); }},
    };
    for (const auto& [what, make] : rows) {
        SCOPED_TRACE(what);
        performAndCheck(make());
        ASSERT_OK(history().undo());
        const auto* line = dynamic_cast<const RDLineObject*>(
            report->getGroupAreaPair(0)->getArea(true)->getSection(0)->getObjectAt(0));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->getEndSection(), &pageFooter);
    }
}

// The group selection keeps a summary of the group that nothing else shows: it goes with the group and comes back, at
// its place among the report's summaries (before the grand total's), with the deletion's undo.
TEST_F(GroupCommands, AGroupSummaryThatOnlyTheGroupSelectionUsesComesBackWithTheDeletedGroup)
{
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    report.definition().setFormulaText(*report.definition().getGroupSelection(),
                                       L"Sum ({Orders.Amount}, {Orders.Customer}) > 100", FormulaSyntax::zentyrScript);
    ASSERT_EQ(report.fields().getSummariesOf(group).size(), 1u);
    report.placeField(reportFooter, report.addSum(report.column(L"Orders.Amount")));
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, group));
    ASSERT_OK(history().undo());
    EXPECT_TRUE(report.definition().getGroupSelection()->isCompiled());
}

// A line of the report footer that ends in the third group's header fails that group's deletion once the group's
// footer has gone. Both the deletion, whose sections' clears have taken its fields away, and a change of groups that
// makes it after deleting the first group, fail and leave the report as it was.
TEST_F(ChangeGroups, AChangeWhoseGroupDeletionFailsPartWayLeavesTheReportAsItWas)
{
    RDSection& header = *third.getArea(true)->getSection(0);
    placeAmount(header, {0, 0, 1000, 200});
    placeAmount(*first.getArea(true)->getSection(0), {0, 0, 1000, 200});
    report.placeField(pageHeader, *third.getGroupOptions().getGroupNameField(), {0, 0, 1200, 200});
    report.placeLine(reportFooter).setEndSection(&header);
    const std::vector<std::byte> before = saved();

    EXPECT_FALSE(succeeded(document.doCommand(std::make_unique<RDDeleteGroupAreaCommand>(document, third))));
    EXPECT_TRUE(saved() == before) << "the deletion " << difference(saved(), before);
    const EditedGroup groups[] = {kept(second)};
    EXPECT_FALSE(succeeded(document.doCommand(std::make_unique<RDChangeGroupsCommand>(document, groups))));
    EXPECT_TRUE(saved() == before) << "the change " << difference(saved(), before);
    EXPECT_EQ(report->getGroupCount(), 3u);
    EXPECT_FALSE(history().canUndo());
}

TEST_F(GroupCommands, ChangeSummaryShowsTheSummaryOfTheNewSettingsAndUndoesToTheOldOne)
{
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    RDSummaryFieldDefinition* sum = nullptr;
    ASSERT_OK(report->getFieldManager()->getSummaryField(
        {.areaPair = &group, .field = &report.column(L"Orders.Amount"), .operation = SummaryOperation::sum}, sum));
    RDSection& footer = *group.getArea(false)->getSection(0);
    RDFieldObject& field = report.placeField(footer, *sum, {0, 0, 1000, 200});
    performAndCheck(std::make_unique<RDChangeSummaryCommand>(document, field,
                                                             SummarySettings{.operation = SummaryOperation::count}));
    EXPECT_EQ(history().getUndoName(), L"Change Summary");
    const auto* shown = dynamic_cast<const RDSummaryFieldDefinition*>(field.getFieldDefinition());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getOperation(), SummaryOperation::count);
    EXPECT_EQ(shown->getSummarizedField(), &report.column(L"Orders.Amount"));
    ASSERT_OK(history().undo());
    shown = dynamic_cast<const RDSummaryFieldDefinition*>(field.getFieldDefinition());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getOperation(), SummaryOperation::sum);

    // A percentage of a group is a percentage whatever the flag says.
    ASSERT_OK(document.doCommand(std::make_unique<RDChangeSummaryCommand>(
        document, field, SummarySettings{.operation = SummaryOperation::sum, .percentageLevel = 1})));
    shown = dynamic_cast<const RDSummaryFieldDefinition*>(field.getFieldDefinition());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->getKey().isPercentage);
}

// The object's own field format comes back whole, its condition formula at its place among the report's formulas,
// and the command keeps no copy of that formula that the report would save meanwhile.
TEST_F(GroupCommands, ChangeSummaryUndoesToTheFieldsOwnFormatAndItsFormula)
{
    constexpr auto zeros = FormatPropertyId::suppressIfZero;
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    RDSection& footer = *group.getArea(false)->getSection(0);
    RDFieldObject& field =
        report.placeField(footer, report.addSum(report.column(L"Orders.Amount"), &group), {0, 0, 1000, 200});
    RDNumericFieldFormat& number = field.getFieldFormatOptions()->number();
    number.setDecimalPlaces(0);
    number.setConditionFormula(&formattingFormula(zeros, L"PageNumber > 1"), zeros);
    giveVisibilityFormula(placeAmount(detail), L"{Orders.Amount} > 50");
    for (const bool percent : {false, true}) {
        SCOPED_TRACE(percent ? "to a percentage" : "to a count");
        performAndCheck(std::make_unique<RDChangeSummaryCommand>(
            document, field,
            SummarySettings{.operation = percent ? SummaryOperation::sum : SummaryOperation::count,
                            .percentageLevel = static_cast<std::int16_t>(percent ? 1 : 0)}));
        ASSERT_OK(history().undo());
        EXPECT_EQ(field.getFieldFormatOptions()->number().decimalPlaces, 0u);
        EXPECT_NE(field.getFieldFormatOptions()->number().getConditionFormula(zeros), nullptr);
    }
}

// Every cell of a cross-tab has a number format of its own, one of them with a condition formula: the summary changed
// to a percentage and back, or to another operation, gives each cell its own again on undo.
TEST_F(GroupCommands, ChangeSummaryInACrossTabUndoesToEveryCellsOwnNumberFormat)
{
    constexpr auto zeros = FormatPropertyId::suppressIfZero;
    RDCrossTabObject& crossTab = placeCrossTabIn(report.section(AreaPairKind::report, true));
    const auto cellObjects = [&] {
        std::vector<RDFieldObject*> objects;
        for (const RDGridCell* cell : crossTab.crossTabDefinition().cells())
            objects.push_back(objectCast<RDFieldObject>(cell->getFieldObject(0)));
        return objects;
    };
    ASSERT_GT(cellObjects().size(), 2u);
    std::uint16_t places = 0;
    for (RDFieldObject* object : cellObjects()) {
        RDFieldFormat& format = *object->getFieldFormatOptions();
        format.number().setDecimalPlaces(places++);
        format.number().thousandsSeparators = places % 2 == 0;
        format.common().useSystemDefaults = false;
    }
    cellObjects()[1]->getFieldFormatOptions()->number().setConditionFormula(
        &formattingFormula(zeros, L"PageNumber > 1"), zeros);
    giveVisibilityFormula(placeAmount(detail), L"{Orders.Amount} > 50");

    const SummarySettings changes[] = {{.operation = SummaryOperation::count},
                                       {.operation = SummaryOperation::sum, .isPercentage = true}};
    for (const SummarySettings& change : changes) {
        SCOPED_TRACE(change.isPercentage ? "a percentage" : "a count");
        performAndCheck(std::make_unique<RDChangeSummaryCommand>(document, *cellObjects()[2], change));
        ASSERT_OK(history().undo());
        places = 0;
        for (RDFieldObject* object : cellObjects())
            EXPECT_EQ(object->getFieldFormatOptions()->number().decimalPlaces, places++);
        EXPECT_NE(cellObjects()[1]->getFieldFormatOptions()->number().getConditionFormula(zeros), nullptr);
    }
}

// The summary that a cell showed before its change stays for the change's undo, and names its cross-tab in the saved
// form: cleared, the cross-tab comes back with its grid id and takes that summary back, also where its cells show it
// still (a change to the same operation), so that the report saves as before the clear.
TEST_F(GroupCommands, ASummaryKeptForAnUndoFollowsItsCrossTabThroughAClearAndItsUndo)
{
    for (const auto& [operation, header] : {std::pair{SummaryOperation::count, true}, {SummaryOperation::sum, false}}) {
        SCOPED_TRACE(static_cast<int>(operation));
        RDCrossTabObject& crossTab = placeCrossTabIn(report.section(AreaPairKind::report, header));
        RDReportObject& cell = *crossTab.crossTabDefinition().cells().front()->getFieldObject(0);
        const std::vector<std::byte> initial = saved();
        ASSERT_OK(document.doCommand(
            std::make_unique<RDChangeSummaryCommand>(document, cell, SummarySettings{.operation = operation})));
        performAndCheck(std::make_unique<RDClearGridObjectCommand>(document, crossTab));
        // The change's own undo gives the cells back that summary, in the cross-tab that came back.
        ASSERT_OK(history().undo());
        ASSERT_OK(history().undo());
        EXPECT_TRUE(saved() == initial) << difference(saved(), initial);
        history().clear();
    }
}

TEST_F(GroupCommands, TheGroupSortExpertReOptionsTheGroupsWithSummariesAndReplacesTheGroupSorting)
{
    RDGroupAreaPair& outer = report.addGroup(report.column(L"Orders.Customer"));
    RDGroupAreaPair& inner = report.addGroup(report.column(L"Orders.Date"));
    RDSummaryFieldDefinition& outerSum = report.addSum(report.column(L"Orders.Amount"), &outer);
    RDSummaryFieldDefinition& innerSum = report.addSum(report.column(L"Orders.Amount"), &inner);
    // Only the outer group sorts its groups now.
    ASSERT_TRUE(report->setGroupSortField(0, std::make_unique<RDSortField>(&outerSum, SortDirection::ascending)));

    RDGroupOptions options(outer.getGroupOptions());
    options.setSortDirection(SortDirection::descending);
    const RDGroupOptions innerOptions(inner.getGroupOptions());
    const GroupSortRecord records[] = {
        {.options = &options, .entries = {{&outerSum, SortDirection::descending}}},
        {.options = &innerOptions,
         .entries = {{&innerSum, SortDirection::original}, {&innerSum, SortDirection::ascending}}}};
    auto command = std::make_unique<RDGroupSortCommand>(document, records);
    EXPECT_EQ(command->getName(), L"Change Group Options");
    EXPECT_EQ(command->children().size(), 3u) << "the options of each group with summaries, and the sorting";
    performAndCheck(std::move(command));
    EXPECT_EQ(outer.getGroupOptions().getSortDirection(), SortDirection::descending);
    EXPECT_EQ(inner.getGroupOptions().getSortDirection(), SortDirection::ascending);
    ASSERT_EQ(report->groupSortFields().size(), 2u) << "an entry that sorts nothing is left out";
    EXPECT_EQ(report->getGroupSortField(0)->getDirection(), SortDirection::descending);
    const auto* second = dynamic_cast<const RDSummaryFieldDefinition*>(report->getGroupSortField(1)->getField());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getKey().areaPair, &inner) << "the inner group's sum";

    ASSERT_OK(history().undo());
    EXPECT_EQ(outer.getGroupOptions().getSortDirection(), SortDirection::ascending);
    ASSERT_EQ(report->groupSortFields().size(), 1u);
    EXPECT_EQ(report->getGroupSortField(0)->getDirection(), SortDirection::ascending);

    // Records that do not match the groups with summaries are refused.
    EXPECT_FALSE(succeeded(
        document.doCommand(std::make_unique<RDGroupSortCommand>(document, std::span<const GroupSortRecord>{}))));
}

// Neither group sorts its groups yet: the inner one gets its first Top N (its two largest dates by their sum), the
// outer one keeps its options. The record of each group with summaries is its own, so the inner group's Top N and
// its sorting land on the inner group, and undo gives back the bytes from before.
TEST_F(GroupCommands, TheGroupSortExpertGivesAGroupItsFirstTopN)
{
    RDGroupAreaPair& outer = report.addGroup(report.column(L"Orders.Customer"));
    RDGroupAreaPair& inner = report.addGroup(report.column(L"Orders.Date"));
    RDSummaryFieldDefinition& outerSum = report.addSum(report.column(L"Orders.Amount"), &outer);
    RDSummaryFieldDefinition& innerSum = report.addSum(report.column(L"Orders.Amount"), &inner);
    ASSERT_TRUE(report->groupSortFields().empty());
    document.setModified(false);

    RDGroupOptions outerOptions(outer.getGroupOptions());
    RDGroupOptions innerOptions(inner.getGroupOptions());
    innerOptions.setGroupSortOptions(2, true, false);
    const GroupSortRecord records[] = {
        {.options = &outerOptions, .entries = {{&outerSum, SortDirection::original}}},
        {.options = &innerOptions, .entries = {{&innerSum, SortDirection::descending}}},
    };
    performAndCheck(std::make_unique<RDGroupSortCommand>(document, records));
    EXPECT_EQ(inner.getGroupOptions().getTopN(), 2u);
    EXPECT_TRUE(inner.getGroupOptions().getDiscardOthers());
    EXPECT_EQ(outer.getGroupOptions().getTopN(), 0u);
    ASSERT_EQ(report->groupSortFields().size(), 1u);
    const auto* sorting = dynamic_cast<const RDSummaryFieldDefinition*>(report->getGroupSortField(0)->getField());
    ASSERT_NE(sorting, nullptr);
    EXPECT_EQ(sorting->getKey().areaPair, &inner) << "the inner group's sum";
    EXPECT_EQ(report->getGroupSortField(0)->getDirection(), SortDirection::descending);
}

// The group sorts by its sum, then by its maximum alone: the sum, used by nothing else, goes with the sorting and the
// undo brings it back in its place among the group's summaries, before the maximum.
TEST_F(GroupCommands, TheGroupSortExpertsUndoBringsBackASummaryItLeftOutWhereItWas)
{
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    RDSummaryFieldDefinition* sum = nullptr;
    RDSummaryFieldDefinition* maximum = nullptr;
    ASSERT_OK(report.fields().getSummaryField({.areaPair = &group, .field = &report.column(L"Orders.Amount")}, sum));
    ASSERT_OK(report.fields().getSummaryField(
        {.areaPair = &group, .field = &report.column(L"Orders.Amount"), .operation = SummaryOperation::maximum},
        maximum));
    ASSERT_TRUE(report->setGroupSortField(0, std::make_unique<RDSortField>(sum, SortDirection::ascending)));
    ASSERT_TRUE(report->setGroupSortField(1, std::make_unique<RDSortField>(maximum, SortDirection::ascending)));
    document.setModified(false);

    RDGroupOptions options(group.getGroupOptions());
    const GroupSortRecord records[] = {
        {.options = &options, .entries = {{sum, SortDirection::original}, {maximum, SortDirection::descending}}}};
    performAndCheck(std::make_unique<RDGroupSortCommand>(document, records));
}

} // namespace
} // namespace zentyr::test

#include "designer/commands/objects/RDInsertObjectCommand.h"
#include "designer/commands/objects/RDChangeAdornmentCommand.h"
#include "designer/commands/grids/GridFormatGroups.h"
#include "formats/object/RDFontColour.h"
#include "fields/RDFieldManager.h"
#include "model/crosstab/RDCrossTabDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/crosstab/VCrossTabDescription.h"
#include "model/definition/GridObjects.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridRow.h"
#include "model/objects/text/RDTextObject.h"
#include "model/groups/RDGroupOptions.h"
#include "document/DocumentObserver.h"
#include "support/changes/CSOwnedChangeData.h"
#include "tests/designer/commands/CommandFixture.h"

#include <algorithm>

namespace zentyr::test {
namespace {

class FormatCrossTabCommand : public CommandFixture
{
protected:
    RDCrossTabObject& placeCrossTab() { return placeCrossTabIn(detail); }

    CrossTabDescription describe(const RDCrossTabObject& crossTab)
    {
        CrossTabDescription description;
        EXPECT_OK(crossTab.crossTabDefinition().fillDescription(description));
        return description;
    }

    /// The row group's options as the description holds them.
    RDGroupOptions rowOptions(const CrossTabDescription& description, std::size_t index)
    {
        RDGroupOptions options;
        EXPECT_OK(description.getRowGroups()[index]->restoreGroupOptions(report.fields(), options));
        return options;
    }

    /// Customers down and the sum of the amounts, as the expert describes them: from a view form that is gone once
    /// the description is made, so that nothing holds the fields.
    CrossTabDescription describeFromView()
    {
        CrossTabDescription description;
        VCrossTabDescription view;
        EXPECT_OK(view.appendGroupDescription(RDGroupOptions(&report.column(L"Orders.Customer")), noDescriptionColour,
                                              L"", 0, view.rowGroups()));
        EXPECT_OK(view.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
        EXPECT_OK(view.makeDetached(description));
        return description;
    }

    void rankRowBySummary(CrossTabDescription& description, std::int32_t summary)
    {
        RDGroupOptions options = rowOptions(description, 0);
        options.setSummarySorts({{.direction = SortDirection::descending, .summaryPosition = summary}});
        options.setGroupSortOptions(3, true, false);
        ASSERT_OK(description.getRowGroups()[0]->storeGroupOptions(options));
    }
};

// A second cross-tab like the first goes into the detail: the redo pastes it back under the grid id that it had,
// which names the formulas of its groups.
TEST_F(FormatCrossTabCommand, AnInsertedCrossTabComesBackUnderItsGridIdOnRedo)
{
    const CrossTabDescription description = describe(placeCrossTab());
    performAndCheck(
        std::make_unique<RDInsertCrossTabCommand>(document, description, detail, TwipsRect{0, 0, 2000, 400}));
}

// The expert's description of a report's first cross-tab, from a view form that is gone before the command runs:
// nothing else in the report uses the grid's fields, so the undo lets them go and the redo must find them again.
TEST_F(FormatCrossTabCommand, TheFirstCrossTabOfAReportComesBackOnRedoAfterItsFieldsWentUnused)
{
    const CrossTabDescription description = describeFromView();
    ASSERT_FALSE(report.column(L"Orders.Customer").isUsedOrHeld());
    performAndCheck(std::make_unique<RDInsertCrossTabCommand>(document, description,
                                                              report.section(AreaPairKind::report), TwipsRect{}));
    EXPECT_TRUE(report.column(L"Orders.Customer").isUsed());
}

// The cross-tab that the expert inserts and the one that a script builds on an empty cross-tab, group by group, in a
// twin report: the same records are saved. A grid's id starts at random, so both draw it from the same seed.
TEST_F(FormatCrossTabCommand, AnInsertedCrossTabSavesAsTheTwinThatAScriptBuilds)
{
    constexpr unsigned seed = 7;
    RDSection& header = report.section(AreaPairKind::report);
    const CrossTabDescription description = describeFromView();
    GridObjects::seedGridIds(seed);
    ASSERT_OK(document.doCommand(
        std::make_unique<RDInsertCrossTabCommand>(document, description, header, TwipsRect{100, 50, 100, 50})));

    TestReport twin;
    RDSection& twinHeader = twin.section(AreaPairKind::report);
    GridObjects::seedGridIds(seed);
    auto made = std::make_unique<RDCrossTabObject>(twinHeader);
    made->setSize({twipsPerInch, twipsPerInch});
    RDCrossTabObject& crossTab =
        twin.place(std::move(made), twinHeader, TwipsRect::at({100, 50}, {twipsPerInch, twipsPerInch}));
    ASSERT_OK(crossTab.addRow(twin.column(L"Orders.Customer")));
    ASSERT_OK(crossTab.addSummarizedField({.field = &twin.column(L"Orders.Amount")}));
    twinHeader.setHeight(std::max(twinHeader.getHeight(), twinHeader.getMinimumHeight(true)));
    EXPECT_TRUE(twin.records() == saved()) << difference(twin.records(), saved());
}

TEST_F(FormatCrossTabCommand, ASecondRowGroupGrowsTheGridAndTheSectionAndUndoGivesBothBack)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    // The section fits the grid, and then is lower than the grid, which sticks out below it (as "Section Height" can
    // leave it): the undo gives the section back its height in both.
    for (const bool sticksOut : {false, true}) {
        SCOPED_TRACE(sticksOut ? "the grid sticks out below its section" : "the section fits the grid");
        if (sticksOut)
            report.definition().setSectionHeight(detail, crossTab.getOuterRect().bottom / 2, true);
        const Twips height = detail.getHeight();
        CrossTabDescription description = describe(crossTab);
        ASSERT_OK(
            description.addRowGroup(RDGroupOptions(&report.column(L"Orders.Amount")), noDescriptionColour, L"", 0));

        auto command = std::make_unique<RDFormatCrossTabCommand>(document, crossTab, description);
        EXPECT_EQ(command->getName(), L"Format Cross-Tab");
        performAndCheck(std::move(command));
        EXPECT_EQ(crossTab.getRowGroupCount(), 2);
        EXPECT_GT(detail.getHeight(), height);
        ASSERT_OK(history().undo());
        EXPECT_EQ(crossTab.getRowGroupCount(), 1);
        EXPECT_EQ(detail.getHeight(), height);
    }
}

/// Names the label that each hint of a selection names, as the groups of the cross-tab stand when it is told.
class SelectionListener final : public DocumentObserver
{
public:
    explicit SelectionListener(const RDCrossTabObject& crossTab) : m_crossTab(crossTab) {}

    bool onDocumentChanged(ViewHint hint, CSChangeData* change) override
    {
        const auto* owned = dynamic_cast<CSOwnedChangeData*>(change);
        if (!owned || (hint != ViewHint::objectDeleted && hint != selectedHint))
            return false;
        const auto is = [&](const RDGridGroup* group) { return group && group->getLabel() == &owned->getOwner(); };
        heard.emplace_back(hint, is(m_crossTab.getRowGroup(0))      ? "row 0"
                                 : is(m_crossTab.getColumnGroup(0)) ? "column 0"
                                                                    : "another");
        return false;
    }

    static constexpr auto selectedHint = static_cast<ViewHint>(1045);
    std::vector<std::pair<ViewHint, std::string>> heard;

private:
    const RDCrossTabObject& m_crossTab;
};

// With a group of the grid selected (the expert's first row group), the views hear that its label goes before the
// change and which label is selected after it (the first column group's), the other way round on undo; with none,
// that the grid's content changes.
TEST_F(FormatCrossTabCommand, TheViewsFollowTheSelectedGroupThroughTheChangeAndItsUndo)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    SelectionListener listener(crossTab);
    document.addObserver(listener);
    constexpr ViewHint selected = SelectionListener::selectedHint;
    const std::vector<std::pair<ViewHint, std::string>> doing = {{ViewHint::objectDeleted, "row 0"},
                                                                 {selected, "column 0"}};
    const std::vector<std::pair<ViewHint, std::string>> undoing = {{ViewHint::objectDeleted, "column 0"},
                                                                   {selected, "row 0"}};
    for (const bool withSelection : {true, false}) {
        SCOPED_TRACE(withSelection ? "a group selected" : "none selected");
        CrossTabDescription description = describe(crossTab);
        ASSERT_OK(
            description.addRowGroup(RDGroupOptions(&report.column(L"Orders.Amount")), noDescriptionColour, L"", 0));
        const GridPartSelection selection{.selected = withSelection,
                                          .newKind = GridPartKind::columnGroup,
                                          .newIndex = 0,
                                          .oldKind = GridPartKind::rowGroup,
                                          .oldIndex = 0};
        for (const bool undo : {false, true}) {
            listener.heard.clear();
            report.hints.clear();
            if (undo)
                ASSERT_OK(history().undo());
            else
                ASSERT_OK(document.doCommand(
                    std::make_unique<RDFormatCrossTabCommand>(document, crossTab, description, selection)));
            if (withSelection)
                EXPECT_EQ(listener.heard, undo ? undoing : doing);
            else
                EXPECT_TRUE(listener.heard.empty());
            EXPECT_EQ(std::ranges::count(report.hints, ViewHint::objectContent) > 0, !withSelection);
        }
    }
    document.removeObserver(listener);
}

TEST_F(FormatCrossTabCommand, TheLookGivenToTheGridsObjectsComesBackOnUndoAndRedo)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDReportObject& cellField = *crossTab.getDefinition()->cells().front()->getFieldObject(0);
    BorderValues values = cellField.getAdornment().getValues();
    values.leftLineStyle = values.rightLineStyle = LineStyle::doubleLine;
    ASSERT_OK(document.doCommand(std::make_unique<RDChangeAdornmentCommand>(document, cellField, values)));

    CrossTabDescription description = describe(crossTab);
    ASSERT_OK(
        description.addColumnGroup(RDGroupOptions(&report.column(L"Orders.Amount")), noDescriptionColour, L"", 0));
    performAndCheck(std::make_unique<RDFormatCrossTabCommand>(document, crossTab, description));
    ASSERT_OK(history().undo());
    EXPECT_EQ(crossTab.getDefinition()->cells().front()->getFieldObject(0)->getAdornment().leftLineStyle,
              LineStyle::doubleLine);
}

TEST_F(FormatCrossTabCommand, RankingsFollowSummariesThatMoveAndGoWithSummariesThatGoOrChange)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    ASSERT_OK(
        crossTab.addSummarizedField({.field = &report.column(L"Orders.Date"), .operation = SummaryOperation::count}));
    const CrossTabDescription old = describe(crossTab);
    const auto& summaries = old.getSummarizedFields();
    ASSERT_EQ(summaries.size(), 2u);

    struct Case
    {
        const char* what;
        std::vector<std::size_t> newOrder; // the old summaries that the new description keeps, in its order
        bool changeFirst;
        std::optional<std::int32_t> position; // where the ranking by the old second summary ends, none for reset
    };
    const Case cases[] = {
        {"swapped", {1, 0}, false, 0},
        {"second removed", {0}, false, std::nullopt},
        {"kept", {0, 1}, false, 1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        CrossTabDescription description = old;
        CrossTabDescription::Summaries kept;
        for (const std::size_t index : each.newOrder)
            kept.push_back(std::make_unique<CrossTabSummarizedField>(*summaries[index]));
        description.setSummarizedFields(std::move(kept));
        rankRowBySummary(description, 1);

        RDFormatCrossTabCommand command(document, crossTab, description);
        ASSERT_OK(command.prepare());
        const RDGroupOptions ranked = rowOptions(command.getNewDescription(), 0);
        if (each.position) {
            ASSERT_EQ(ranked.summarySorts().size(), 1u);
            EXPECT_EQ(ranked.summarySorts()[0].summaryPosition, *each.position);
            EXPECT_EQ(ranked.getTopN(), 3);
        } else {
            EXPECT_TRUE(ranked.summarySorts().empty());
            EXPECT_EQ(ranked.getTopN(), 0);
        }
    }
}

TEST_F(FormatCrossTabCommand, ASummaryOfTheSameFieldWithAnotherOperationLosesItsRanking)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    CrossTabDescription description = describe(crossTab);
    CrossTabDescription::Summaries changed;
    changed.push_back(std::make_unique<CrossTabSummarizedField>());
    ASSERT_OK(
        changed.back()->store({.field = &report.column(L"Orders.Amount"), .operation = SummaryOperation::average}));
    description.setSummarizedFields(std::move(changed));
    rankRowBySummary(description, 0);

    RDFormatCrossTabCommand command(document, crossTab, description);
    ASSERT_OK(command.prepare());
    EXPECT_EQ(rowOptions(command.getNewDescription(), 0).getTopN(), 0);
}

// A colour given to the cells changes their font too, and the font's line height (its leading included) makes them
// taller than the grid's layout made them. A later change of the definition rebuilds the grid around those cells: its
// redo must give the grid the heights that its first doing gave it.
// Each object of the grid, a summary's label among them, with a look of its own that lays the grid out otherwise:
// the undo of a later change of groups gives back the grid's layout as it was, not as the objects lay it out again.
TEST_F(FormatCrossTabCommand, AnObjectWithALookOfItsOwnUndoesToTheGridsLayoutBefore)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    ASSERT_OK(crossTab.addSummarizedField(
        {.field = &report.column(L"Orders.Amount"), .operation = SummaryOperation::maximum}));
    crossTab.recalcLayout();
    std::size_t count = 0;
    crossTab.forEachContainedObject([&](RDReportObject&) { ++count; });
    for (std::size_t index = 0; index < count; ++index) {
        SCOPED_TRACE("object " + std::to_string(index) + " of " + std::to_string(count));
        std::vector<RDReportObject*> inside;
        crossTab.forEachContainedObject([&](RDReportObject& object) { inside.push_back(&object); });
        BorderValues values = inside[index]->getAdornment().getValues();
        values.topLineStyle = values.bottomLineStyle = LineStyle::doubleLine;
        values.lineWidth = 40;
        ASSERT_OK(document.doCommand(std::make_unique<RDChangeAdornmentCommand>(document, *inside[index], values)));
        CrossTabDescription description = describe(crossTab);
        ASSERT_OK(
            description.addRowGroup(RDGroupOptions(&report.column(L"Orders.Amount")), noDescriptionColour, L"", 0));
        performAndCheck(std::make_unique<RDFormatCrossTabCommand>(document, crossTab, description));
        ASSERT_OK(history().undo());
        ASSERT_OK(history().undo());
    }
}

TEST_F(FormatCrossTabCommand, ACellMadeTallerByItsFontKeepsItsHeightThroughALaterChangesRedo)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    const Twips laidOut = crossTab.getDefinition()->cells().front()->getFieldObject(0)->getHeight();
    CrossTabDescription coloured = describe(crossTab);
    ObjectInGridFmtOptions red;
    red.setTextColour(RGB(200, 0, 0));
    coloured.options().cellFormats.assign(1, red);
    coloured.options().rowGroupFormats.clear();
    coloured.options().columnGroupFormats.clear();
    ASSERT_OK(document.doCommand(std::make_unique<RDFormatCrossTabGroup>(document, crossTab, coloured)));
    const Twips grown = crossTab.getDefinition()->cells().front()->getFieldObject(0)->getHeight();
    ASSERT_GT(grown, laidOut) << "the font's line is higher than the laid-out cell";

    CrossTabDescription wider = describe(crossTab);
    ASSERT_OK(wider.addColumnGroup(RDGroupOptions(&report.column(L"Orders.Amount")), noDescriptionColour, L"", 0));
    const auto heights = [&] {
        std::vector<Twips> all;
        for (std::size_t row = 0; row < crossTab.getRowCount(); ++row)
            all.push_back(crossTab.getRow(row)->getSize().height);
        for (const auto& cell : crossTab.getDefinition()->cells())
            all.push_back(cell->getFieldObject(0)->getHeight());
        return all;
    };
    performAndCheck(std::make_unique<RDFormatCrossTabCommand>(document, crossTab, wider));
    const std::vector<Twips> redone = heights();
    ASSERT_OK(history().undo());
    ASSERT_OK(history().undo());
    ASSERT_OK(history().redo());
    ASSERT_OK(history().redo());
    EXPECT_EQ(heights(), redone);
    EXPECT_EQ(crossTab.getDefinition()->cells().front()->getFieldObject(0)->getHeight(), grown);
}

TEST_F(FormatCrossTabCommand, TheGroupChangesOnlyTheObjectsThatDifferFromTheFormats)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    CrossTabDescription description = describe(crossTab);
    description.options().cellFormats.clear();
    description.options().rowGroupFormats.clear();
    description.options().columnGroupFormats.clear();
    auto same = std::make_unique<RDFormatCrossTabGroup>(document, crossTab, description);
    const RDFormatCrossTabGroup& unchanged = *same;
    ASSERT_OK(document.doCommand(std::move(same)));
    EXPECT_EQ(unchanged.children().size(), 1u) << "nothing differs from formats that are not given";
    EXPECT_EQ(history().getUndoName(), L"Format Cross-Tab");

    ObjectInGridFmtOptions boxed;
    setGridObjectBorder(boxed, {.left = 1, .right = 1, .top = 1, .bottom = 1});
    description.options().cellFormats.assign(1, boxed);
    auto group = std::make_unique<RDFormatCrossTabGroup>(document, crossTab, description);
    const RDFormatCrossTabGroup& formatted = *group;
    performAndCheck(std::move(group));
    EXPECT_GT(formatted.children().size(), 1u);
    EXPECT_EQ(crossTab.getDefinition()->cells().front()->getFieldObject(0)->getAdornment().leftLineStyle,
              LineStyle::singleLine);
}

// A style that gives a text colour and no font colours the text and leaves the font as it was.
TEST_F(FormatCrossTabCommand, AColourGivenWithoutAFontColoursTheTextAndKeepsItsFont)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDReportObject& figure = *crossTab.getDefinition()->cells().front()->getFieldObject(0);
    ASSERT_NE(figure.getFontColour(), nullptr);
    const CSCharFormat font = figure.getFontColour()->getCharFormat();
    const COLORREF red = RGB(200, 0, 0);
    ASSERT_NE(figure.getFontColour()->colour, red);
    CrossTabDescription description = describe(crossTab);
    ObjectInGridFmtOptions coloured;
    coloured.setTextColour(red);
    ASSERT_TRUE(coloured.getFont().mask == 0);
    description.options().cellFormats.assign(1, coloured);
    description.options().rowGroupFormats.clear();
    description.options().columnGroupFormats.clear();
    performAndCheck(std::make_unique<RDFormatCrossTabGroup>(document, crossTab, description));
    RDReportObject& after = *crossTab.getDefinition()->cells().front()->getFieldObject(0);
    ASSERT_NE(after.getFontColour(), nullptr);
    EXPECT_EQ(after.getFontColour()->colour, red);
    EXPECT_TRUE(after.getFontColour()->getCharFormat() == font);
}

// Each level's entry says by its flags which of its two formats apply: the text of the level's total, the field that
// shows its value. The grand total row has the first entry, the outermost group the second.
TEST_F(FormatCrossTabCommand, ALevelsFormatsApplyOnlyWhereTheirFlagsAreSet)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    ASSERT_EQ(crossTab.getRowCount(), 2u);
    const COLORREF red = RGB(200, 0, 0);
    const auto colourOf = [](const RDReportObject* object) {
        const auto* text = dynamic_cast<const RDTextObject*>(object);
        return text ? text->getCommonCharFormat().colour : std::nullopt;
    };
    const RDGridRow& grandTotal = *crossTab.getRow(0);
    const RDGridRow& customers = *crossTab.getRow(1);
    ASSERT_NE(grandTotal.getTotalLabel(), nullptr);
    ASSERT_NE(customers.getTotalLabel(), nullptr);
    ASSERT_NE(customers.getLabel(), nullptr);
    ASSERT_NE(colourOf(grandTotal.getTotalLabel()), red);
    ASSERT_NE(colourOf(customers.getTotalLabel()), red);
    const LineStyle customerLine = customers.getLabel()->getAdornment().leftLineStyle;
    ASSERT_NE(customerLine, LineStyle::singleLine);

    ObjectInGridFmtOptions redText;
    redText.setTextColour(red);
    ObjectInGridFmtOptions boxed;
    setGridObjectBorder(boxed, {.left = 1, .right = 1, .top = 1, .bottom = 1});
    GroupInGridFmtOptions grandTotalFormats;
    grandTotalFormats.totalLabelSet = true;
    grandTotalFormats.totalLabel = redText;
    grandTotalFormats.heading = boxed; // its flag is clear
    GroupInGridFmtOptions customerFormats;
    customerFormats.totalLabel = redText; // its flag is clear
    customerFormats.headingSet = true;
    customerFormats.heading = boxed;

    CrossTabDescription description = describe(crossTab);
    description.options().cellFormats.clear();
    description.options().rowGroupFormats = {grandTotalFormats, customerFormats};
    description.options().columnGroupFormats.clear();
    // A heading's border changes the row's height, which the redo lays out again as the first doing did.
    auto formatting = std::make_unique<RDFormatCrossTabGroup>(document, crossTab, description);
    const RDFormatCrossTabGroup& group = *formatting;
    performAndCheck(std::move(formatting));
    const std::size_t children = group.children().size();
    EXPECT_GT(children, 1u);
    EXPECT_EQ(colourOf(crossTab.getRow(0)->getTotalLabel()), red);
    EXPECT_NE(colourOf(crossTab.getRow(1)->getTotalLabel()), red);
    EXPECT_EQ(crossTab.getRow(1)->getLabel()->getAdornment().leftLineStyle, LineStyle::singleLine);

    ASSERT_OK(history().undo());
    EXPECT_NE(colourOf(crossTab.getRow(0)->getTotalLabel()), red);
    EXPECT_EQ(crossTab.getRow(1)->getLabel()->getAdornment().leftLineStyle, customerLine);
    ASSERT_OK(history().redo());
    EXPECT_EQ(group.children().size(), children) << "the redo makes no children of its own";
    ASSERT_OK(history().undo());

    // With both flags clear nothing differs from the formats, and the grid keeps its one child.
    grandTotalFormats.totalLabelSet = false;
    customerFormats.headingSet = false;
    description.options().rowGroupFormats = {grandTotalFormats, customerFormats};
    auto same = std::make_unique<RDFormatCrossTabGroup>(document, crossTab, description);
    const RDFormatCrossTabGroup& unchanged = *same;
    ASSERT_OK(document.doCommand(std::move(same)));
    EXPECT_EQ(unchanged.children().size(), 1u);
}

} // namespace
} // namespace zentyr::test

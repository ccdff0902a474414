/*
 * Checks the two descriptions of a cross-tab and the way from a cross-tab into them and back. The
 * view refers to the report's living fields and groups, while the detached description keeps them
 * in blocks that are restored against the report's fields. makeDetached turns the first into the
 * second, and a cross-tab's definition can fill either one. applyDescription then makes a
 * cross-tab match a detached description, and the tests compare pointers, counts and widths before
 * and after to see what was kept, moved or removed.
 */
#include "model/crosstab/VCrossTabDescription.h"

#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "tests/model/objects/ObjectFixture.h"

namespace zentyr::test {
namespace {

// The suite needs nothing beyond the base fixture. The unnamed namespace is opened again further
// down, and as it is the same one within a source file, the tests there still find this class.
class CrossTabDescriptionTest : public ObjectFixture
{};

TEST_F(CrossTabDescriptionTest, AnEmptyViewDetachesIntoTheDefaults)
{
    const VCrossTabDescription view;
    CrossTabDescription detached;
    // Set against the default beforehand, so the check below shows that detaching overwrites the
    // options the target already had.
    detached.options().showGridLines = false;
    ASSERT_OK(view.makeDetached(detached));
    const CrossTabDescriptionOptions& options = detached.options();
    EXPECT_TRUE(detached.getRowGroups().empty());
    EXPECT_TRUE(detached.getSummarizedFields().empty());
    EXPECT_TRUE(options.showGridLines);
    EXPECT_TRUE(options.showCellMargins);
    EXPECT_TRUE(options.keepColumnsTogether);
    EXPECT_FALSE(options.repeatRowLabels);
    EXPECT_EQ(options.rowGrandTotalColour, -1);
    EXPECT_EQ(options.columnGrandTotalColour, -1);
    EXPECT_EQ(options.rowLabelIndent, 720);
    EXPECT_EQ(options.extraValueA, -1);
    EXPECT_EQ(options.orientation, SummaryOrientation::vertical);
}

TEST_F(CrossTabDescriptionTest, GroupsAndSummariesSurviveTheirBlocksAndHoldTheirFields)
{
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    VCrossTabDescription view;
    RDGroupOptions byCustomer(&customer, 0, SortDirection::descending);
    // The last argument is the list to append to; the same call with columnGroups() describes a
    // column.
    ASSERT_OK(view.appendGroupDescription(byCustomer, 0x00FF00, L"Who", 3, view.rowGroups()));
    ASSERT_OK(view.addSummarizedField({.field = &amount, .operation = SummaryOperation::average}));
    // The only summary here with a second field, the weight. The plain average before it has none,
    // so the two show both outcomes of restoring.
    ASSERT_OK(view.addSummarizedField(
        {.field = &amount, .operation = SummaryOperation::weightedAverage, .secondField = &customer}));
    view.options().indentRowLabels = true;

    CrossTabDescription detached;
    // The view's options go along at this moment, which is why indentRowLabels is set before the
    // call.
    ASSERT_OK(view.makeDetached(detached));
    ASSERT_EQ(detached.getRowGroups().size(), 1u);
    const CrossTabGroupDescription& group = *detached.getRowGroups()[0];
    EXPECT_EQ(group.colour, 0x00FF00);
    EXPECT_EQ(group.groupValue, 3);
    EXPECT_EQ(group.alias, L"Who");
    EXPECT_TRUE(detached.options().indentRowLabels);

    // The block keeps the options, and can be restored again and again.
    CrossTabDescription copy;
    // The groups are held by unique_ptr, so assigning has to copy the elements themselves. From
    // here on the blocks are read from the copy, which shows that it carries the fields and
    // options too.
    copy = detached;
    // The second round would fail if restoring used the block up or left it read to its end.
    for (int i = 0; i < 2; ++i) {
        RDGroupOptions restored;
        ASSERT_OK(copy.getRowGroups()[0]->restoreGroupOptions(report.fields(), restored));
        EXPECT_EQ(restored.getConditionField(), &customer);
        EXPECT_EQ(restored.getSortDirection(), SortDirection::descending);
    }
    // An empty block leaves the target as it is.
    RDGroupOptions untouched(&amount);
    // Success and no change: a group description that was never filled is no error, and the target
    // keeps the amount field it was made with.
    ASSERT_OK(CrossTabGroupDescription().restoreGroupOptions(report.fields(), untouched));
    EXPECT_EQ(untouched.getConditionField(), &amount);

    SummarizedFieldValues first;
    ASSERT_OK(copy.getSummarizedFields()[0]->restore(report.fields(), first));
    EXPECT_EQ(first.field, &amount);
    EXPECT_EQ(first.operation, SummaryOperation::average);
    EXPECT_EQ(first.secondField, nullptr) << "none was stored";
    SummarizedFieldValues second;
    ASSERT_OK(copy.getSummarizedFields()[1]->restore(report.fields(), second));
    EXPECT_EQ(second.secondField, &customer);
    // Each field handed out comes with a use of its own, which the caller gives back.
    for (RDFieldDefinition* field : {first.field, second.field, second.secondField})
        field->decrementUseCount();

    // Setting a list replaces the elements that were there.
    CrossTabDescription::Groups replacement;
    // One group is set and then an empty list. If setting added to the list, the group would still
    // be there at the end.
    replacement.push_back(std::make_unique<CrossTabGroupDescription>());
    copy.setColumnGroups(std::move(replacement));
    copy.setColumnGroups({});
    EXPECT_TRUE(copy.getColumnGroups().empty());
}

TEST_F(CrossTabDescriptionTest, ACrossTabDescribesItsGroupsSummariesAndStyle)
{
    RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(detail), detail);
    ASSERT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
    ASSERT_OK(crossTab.addColumn(report.column(L"Orders.Date")));
    ASSERT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
    // Only the column option is switched on, and the row option is checked to be off, so the two
    // cannot be mixed up unnoticed.
    crossTab.setSuppressColumnGrandTotals(true);

    VCrossTabDescription view;
    ASSERT_OK(crossTab.crossTabDefinition().fillViewDescription(view));
    ASSERT_EQ(view.rowGroups().size(), 1u);
    // The same field object as the report's, not an equal one: a view points at the field itself.
    EXPECT_EQ(view.rowGroups()[0]->groupOptions.getConditionField(), &report.column(L"Orders.Customer"));
    ASSERT_EQ(view.columnGroups().size(), 1u);
    ASSERT_EQ(view.summarizedFields().size(), 1u);
    EXPECT_EQ(view.summarizedFields()[0]->values().field, &report.column(L"Orders.Amount"));
    EXPECT_TRUE(view.options().suppressColumnGrandTotals);
    EXPECT_FALSE(view.options().suppressRowGrandTotals);

    CrossTabDescription detached;
    // The direct way to a detached description, without a view in between, gives the same numbers
    // of groups and summaries.
    ASSERT_OK(crossTab.crossTabDefinition().fillDescription(detached));
    EXPECT_EQ(detached.getSummarizedFields().size(), 1u);
    EXPECT_EQ(detached.getColumnGroups().size(), 1u);
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(CrossTabDescriptionTest, ADescriptionRebuildsACrossTabAndReordersOne)
{
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    RDFieldDefinition& date = report.column(L"Orders.Date");
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    RDCrossTabObject& source = report.place(std::make_unique<RDCrossTabObject>(detail), detail);
    ASSERT_OK(source.addRow(customer));
    ASSERT_OK(source.addRow(date));
    ASSERT_OK(source.addColumn(date));
    ASSERT_OK(source.addSummarizedField({.field = &amount}));
    ASSERT_OK(source.addSummarizedField({.field = &customer, .operation = SummaryOperation::count}));
    CrossTabDescription described;
    ASSERT_OK(source.crossTabDefinition().fillDescription(described));
    // Changed in the description alone, so the target can have this value only from there and not
    // from the source cross-tab.
    described.options().suppressRowGrandTotals = true;

    // The target starts with no groups or summaries of its own, so whatever it shows afterwards
    // was built from the description.
    RDCrossTabObject& target = report.place(std::make_unique<RDCrossTabObject>(detail), detail);
    ASSERT_OK(target.crossTabDefinition().applyDescription(described));
    ASSERT_EQ(target.getRowGroupCount(), 2);
    EXPECT_EQ(target.getRowGroup(0)->getGroupOptions().getConditionField(), &customer);
    EXPECT_EQ(target.getRowGroup(1)->getGroupOptions().getConditionField(), &date);
    ASSERT_EQ(target.getColumnGroupCount(), 1);
    ASSERT_EQ(target.getSummaryCount(), 2u);
    // Kept for the end of the test, where the same object must turn up at index 0.
    const RDFieldDefinition* count = target.getSummaryField(1);
    EXPECT_EQ(static_cast<const RDSummaryFieldDefinition&>(*count).getKey().operation, SummaryOperation::count);
    EXPECT_TRUE(target.getSuppressRowGrandTotals());

    // The groups swapped and the sum gone: the groups are kept and moved, the count kept and moved up.
    VCrossTabDescription view;
    // The view lists date before customer, names no column and leaves the sum out. It stands for
    // the whole wanted state, not for a list of changes.
    ASSERT_OK(view.appendGroupDescription(RDGroupOptions(&date), -1, L"", 0, view.rowGroups()));
    ASSERT_OK(view.appendGroupDescription(RDGroupOptions(&customer), -1, L"", 0, view.rowGroups()));
    ASSERT_OK(view.addSummarizedField({.field = &customer, .operation = SummaryOperation::count}));
    CrossTabDescription reordered;
    ASSERT_OK(view.makeDetached(reordered));
    // Taken before applying, since index 0 belongs to the date group afterwards.
    const RDCrossTabRow* customerRow = target.getRowGroup(0);
    ASSERT_OK(target.crossTabDefinition().applyDescription(reordered));
    ASSERT_EQ(target.getRowGroupCount(), 2);
    // Equal pointers show that the row object was moved from index 0 to 1. One made anew for the
    // same field would have another address while this one lived.
    EXPECT_EQ(target.getRowGroup(1), customerRow) << "the same group, moved";
    // The date column was in the target, and a list without it takes it away.
    EXPECT_EQ(target.getColumnGroupCount(), 0);
    ASSERT_EQ(target.getSummaryCount(), 1u);
    // With the sum gone the count moves from index 1 to 0 and is still the same field object, so
    // whatever refers to it stays valid.
    EXPECT_EQ(target.getSummaryField(0), count);
}

// The two style values that no page shows go into the description and come back from it, both of them.
TEST_F(CrossTabDescriptionTest, BothFurtherStyleValuesGoThroughTheDescriptionAndBack)
{
    RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(detail), detail);
    ASSERT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
    ASSERT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
    // Two different values, here and again below, so that an exchange of A and B on either way
    // would show.
    crossTab.crossTabStyle().values().extraValueA = 5;
    crossTab.crossTabStyle().values().extraValueB = 6;
    CrossTabDescription described;
    ASSERT_OK(crossTab.crossTabDefinition().fillDescription(described));
    EXPECT_EQ(described.options().extraValueA, 5);
    EXPECT_EQ(described.options().extraValueB, 6);

    described.options().extraValueA = 7;
    described.options().extraValueB = 8;
    ASSERT_OK(crossTab.crossTabDefinition().applyDescription(described));
    EXPECT_EQ(crossTab.crossTabStyle().values().extraValueA, 7);
    EXPECT_EQ(crossTab.crossTabStyle().values().extraValueB, 8);
}

TEST_F(CrossTabDescriptionTest, LabelsSwitchedOnReachTheGrandTotalAsWellAsTheGroups)
{
    RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(detail), detail);
    ASSERT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
    ASSERT_OK(crossTab.addColumn(report.column(L"Orders.Date")));
    ASSERT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
    ASSERT_OK(crossTab.addSummarizedField(
        {.field = &report.column(L"Orders.Customer"), .operation = SummaryOperation::count}));
    // The width without labels, measured before anything is switched on, for the comparison at the
    // end.
    const Twips plain = crossTab.getWidth();
    CrossTabDescription described;
    ASSERT_OK(crossTab.crossTabDefinition().fillDescription(described));
    described.options().showLabels = true;

    ASSERT_OK(crossTab.crossTabDefinition().applyDescription(described));
    const RDCrossTabDefinition& definition = crossTab.crossTabDefinition();
    // The definition's rows include the grand total, unlike the row groups that the cross-tab
    // counts, so the loop reaches it as well. Each row must have two labels, one for each summary.
    for (std::size_t r = 0; r < definition.getRowCount(); ++r)
        EXPECT_EQ(static_cast<const RDCrossTabRow&>(*definition.getRow(r)).labels().getLabelCount(), 2u) << "row " << r;
    // Checked first because a column of width 0 would let the next comparison pass with nothing
    // laid out.
    EXPECT_GT(crossTab.summaryLabelColumnWidth(), 0);
    // The cross-tab grows by exactly the one column of labels: the groups and the grand total
    // share it.
    EXPECT_EQ(crossTab.getWidth(), plain + crossTab.summaryLabelColumnWidth()) << "the labels' column is laid out";
}

TEST_F(CrossTabDescriptionTest, ASummaryThatBecomesAPercentageShowsItsSignInEveryCellAndLosesItAgain)
{
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(detail), detail);
    ASSERT_OK(crossTab.addRow(customer));
    ASSERT_OK(crossTab.addColumn(report.column(L"Orders.Date")));
    ASSERT_OK(crossTab.addSummarizedField({.field = &amount}));
    // Walks the definition's cells anew at each call, so it sees them as they are after the latest
    // change. The result has one entry for each cell, in the cells' order.
    const auto signs = [&] {
        std::vector<bool> each;
        for (const RDGridCell* cell : crossTab.crossTabDefinition().cells()) {
            const RDFieldFormat* format =
                static_cast<const RDFieldObject&>(*cell->getFieldObject(0)).getFieldFormatOptions();
            // The percent sign is carried in the currency symbol of the number format. A field
            // object without a format of its own counts as showing none.
            each.push_back(format && format->number().currencySymbol == L"%");
        }
        return each;
    };
    // Both descriptions have the same groups and the same summed field and differ in the
    // percentage alone. The checks are EXPECT and not ASSERT because a failed ASSERT returns
    // without a value, which a lambda that returns the description does not allow.
    const auto describe = [&](CrossTabPercentage percentage) {
        VCrossTabDescription view;
        EXPECT_OK(view.appendGroupDescription(RDGroupOptions(&customer), -1, L"", 0, view.rowGroups()));
        EXPECT_OK(view.appendGroupDescription(RDGroupOptions(&report.column(L"Orders.Date")), -1, L"", 0,
                                              view.columnGroups()));
        EXPECT_OK(view.addSummarizedField({.field = &amount, .percentage = percentage}));
        CrossTabDescription detached;
        EXPECT_OK(view.makeDetached(detached));
        return detached;
    };
    // Taken once, before any change: the later comparisons use vectors of this length, so they
    // also require that the number of cells stays the same.
    const std::size_t cells = crossTab.crossTabDefinition().cells().size();
    // The starting point: no cell shows the sign, so the signs found later come from applying the
    // description.
    ASSERT_EQ(signs(), std::vector<bool>(cells, false));

    ASSERT_OK(crossTab.crossTabDefinition().applyDescription(describe(CrossTabPercentage::shareOfColumn)));
    ASSERT_EQ(crossTab.getSummaryCount(), 1u);
    // The summary field itself must know its percentage; the sign in the cells is checked apart
    // from it.
    EXPECT_EQ(objectCast<RDSummaryFieldDefinition>(crossTab.getSummaryField(0))->getCrossTabPercentage(),
              CrossTabPercentage::shareOfColumn);
    EXPECT_EQ(signs(), std::vector<bool>(cells, true));

    // Back to a plain sum: the sign has to leave every cell again, not just the percentage the
    // field.
    ASSERT_OK(crossTab.crossTabDefinition().applyDescription(describe(CrossTabPercentage::none)));
    EXPECT_EQ(objectCast<RDSummaryFieldDefinition>(crossTab.getSummaryField(0))->getCrossTabPercentage(),
              CrossTabPercentage::none);
    EXPECT_EQ(signs(), std::vector<bool>(cells, false));
}

} // namespace
} // namespace zentyr::test

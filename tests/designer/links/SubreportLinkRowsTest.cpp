/*
 * Checks the path from a list of subreport link rows to one undoable command group, and the ways
 * in which such rows come into being. The fixture places one subreport and holds the rows that a
 * test adds; apply() hands them to buildLinksGroup, and the links and the selection formula change
 * only when doCommand runs the returned group. That lets a test look at the state before the run,
 * after it and after an undo. The remaining tests cover the steps before that: offering parameters
 * and select fields for a row, adding rows, and rebuilding them from specs or from existing links.
 */
#include "designer/links/SubreportLinkRows.h"
#include "fields/RDFieldManager.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "support/commands/CommandHistory.h"
#include "tests/model/objects/SubreportFixture.h"

namespace zentyr::test {
namespace {

class SubreportLinkRowsTest : public SubreportFixture
{
protected:
    RDSubreportObject& object = placeSubreport();
    // The two fields share a name but belong to different documents, the main report and the
    // subreport, so the tests tell them apart by address and not by name.
    RDFieldDefinition& main = report.column(L"Orders.Customer");
    RDFieldDefinition& customer = subColumn(L"Orders.Customer");

    // Returns a reference into the row just added. It stays valid while further rows are pushed,
    // because the list holds pointers, but not after rows.clear().
    VLinkListItem& addRow(RDFieldDefinition& mainField, RDFieldDefinition* select,
                          RDPromptingVarFieldDefinition* parameter = nullptr)
    {
        rows.push_back(
            std::make_unique<VLinkListItem>(*report.document->getReportDefinition(), &object, nullptr, mainField));
        rows.back()->setSelectField(select);
        rows.back()->setLinkParameter(parameter);
        return *rows.back();
    }

    // Builds the group for the rows as they stand, without running it. A null result means that
    // the rows ask for no change, so callers check the group before they dereference it.
    std::unique_ptr<CSCommandGroup> apply()
    {
        std::unique_ptr<CSCommandGroup> group;
        // When no rows are left, this array is the only thing in the call that names the
        // subreport, and through it the old links are still found and removed.
        RDSubreportObject* objects[] = {&object};
        EXPECT_OK(buildLinksGroup(*report.document, rows, objects, group));
        return group;
    }

    /// The class and name of each command of the group, nested groups flattened.
    static std::vector<std::wstring> commandsOf(const CSCommand& command)
    {
        std::vector<std::wstring> names;
        // A group adds its children's names in order but not its own, so the expected lists in the
        // tests hold leaf commands only.
        if (const auto* group = dynamic_cast<const CSCommandGroup*>(&command)) {
            for (const auto& child : group->children())
                for (std::wstring& name : commandsOf(*child))
                    names.push_back(std::move(name));
        } else {
            names.push_back(command.getName());
        }
        return names;
    }

    // An object without links may have no link list at all, which counts as zero.
    std::size_t linkCount() const { return object.getLinks() ? object.getLinks()->getCount() : 0; }

    // Destroyed before the base fixture, so the report and the fields that the rows refer to are
    // still there at that moment.
    LinkRows rows;
};

TEST(SubreportLinkTypes, ACurrencyGoesOnlyWithACurrencyAndIntegersWithNumbers)
{
    // Currency with number is listed both ways round, so a check that looked at one side only
    // would fail. Numeric types of different width and sign go together, as uint8 with int32, but
    // a boolean does not count as an integer.
    const struct
    {
        ValueType main, other;
        bool compatible;
    } cases[] = {
        {ValueType::currency, ValueType::currency, true}, {ValueType::currency, ValueType::number, false},
        {ValueType::number, ValueType::currency, false},  {ValueType::int16, ValueType::number, true},
        {ValueType::uint8, ValueType::int32, true},       {ValueType::string, ValueType::string, true},
        {ValueType::date, ValueType::number, false},      {ValueType::boolean, ValueType::int8, false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(areLinkTypesCompatible(each.main, each.other), each.compatible)
            << static_cast<int>(each.main) << " and " << static_cast<int>(each.other);
}

TEST_F(SubreportLinkRowsTest, ANewRowMakesItsParameterAndLinksAndSelectsThroughIt)
{
    // A formula that is already there shows that the link's condition is joined to the old text
    // and does not replace it.
    setSubreportSelection(L"{Orders.Amount} > 5");
    // The row has no parameter, so building the group has to make one.
    addRow(main, &customer);
    std::unique_ptr<CSCommandGroup> group = apply();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->getName(), L"Change Subreport Links");
    // Just one leaf command, with no separate formula edit: adding the condition is part of the
    // link command. Removing a link does need its own formula command, as the next test shows.
    EXPECT_EQ(commandsOf(*group), std::vector<std::wstring>{L"Change Subreport Link"});
    // The parameter exists as soon as the group is built, before it runs. Its name is the main
    // field's name behind "Pm-".
    RDPromptingVarFieldDefinition* made = subFields().findPromptingVarField(L"Pm-Orders.Customer");
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->isMadeForLink());

    ASSERT_OK(report.document->doCommand(std::move(group)));
    ASSERT_EQ(linkCount(), 1u);
    const RDPromptingVarLinkItem& link = *object.getLinks()->getItem(0);
    EXPECT_EQ(link.getMainField(), &main);
    EXPECT_EQ(link.getSelectField(), &customer);
    EXPECT_EQ(link.getLinkParameter(), made);
    EXPECT_EQ(subreportSelection(), L"{Orders.Amount} > 5\r\nand\r\n{Orders.Customer} = {?Pm-Orders.Customer}");

    // The rows of the link as it now is change nothing.
    rows.clear();
    // The parameter made above is passed in, so main field, select field and parameter all equal
    // those of the stored link.
    addRow(main, &customer, made);
    EXPECT_FALSE(apply());

    // One undo takes back the link and its condition together, since both came from the same
    // group.
    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(linkCount(), 0u);
    EXPECT_EQ(subreportSelection(), L"{Orders.Amount} > 5");
}

TEST_F(SubreportLinkRowsTest, RemovingTheOnlyRowTakesAwayTheLinkItsConditionAndItsParameter)
{
    RDPromptingVarFieldDefinition& parameter = addParameter(L"Pm-Orders.Customer", ValueType::string);
    ASSERT_OK(report->setSubreportLink(object, {&parameter, &main, &customer}));
    const std::wstring linked = L"{Orders.Amount} > 5 and {Orders.Customer} = {?Pm-Orders.Customer}";
    // Set after the link, so that the formula is exactly the text that is compared below.
    setSubreportSelection(linked);

    // No row was added: an empty list is what asks for the removal of every link of the object.
    std::unique_ptr<CSCommandGroup> group = apply();
    ASSERT_TRUE(group);
    // The parameter is deleted last, once neither the link nor the formula uses it any more.
    EXPECT_EQ(commandsOf(*group),
              (std::vector<std::wstring>{L"Change Subreport Link", L"Edit Formula", L"Delete Parameter"}));
    EXPECT_EQ(subreportSelection(), linked) << "working out the removal leaves the formula as it was";

    ASSERT_OK(report.document->doCommand(std::move(group)));
    EXPECT_EQ(linkCount(), 0u);
    // The joining "and" goes together with the condition, so the formula that remains is still
    // complete.
    EXPECT_EQ(subreportSelection(), L"{Orders.Amount} > 5");
    EXPECT_FALSE(subFields().findPromptingVarField(L"Pm-Orders.Customer"));

    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(subreportSelection(), linked);
    // Looked up again by name, because the undo need not bring back the same object that was
    // deleted. The link must point to whatever the lookup finds now.
    RDPromptingVarFieldDefinition* back = subFields().findPromptingVarField(L"Pm-Orders.Customer");
    ASSERT_TRUE(back);
    ASSERT_EQ(linkCount(), 1u);
    EXPECT_EQ(object.getLinks()->getItem(0)->getLinkParameter(), back);
    EXPECT_EQ(object.getLinks()->getItem(0)->getMainField(), &main);
}

TEST_F(SubreportLinkRowsTest, AParameterStillUsedByTheFormulaStaysAndOneMadeForNoLinkIsOnlyUnlinked)
{
    RDPromptingVarFieldDefinition& made = addParameter(L"Pm-Orders.Customer", ValueType::string);
    // The last argument marks this parameter as the user's own and not made for a link, which is
    // why it survives losing its link.
    RDPromptingVarFieldDefinition& own = addParameter(L"Region", ValueType::string, false);
    // Made for a link but used by none, so the build removes it although no link of the object
    // mentions it.
    RDPromptingVarFieldDefinition& unused = addParameter(L"Pm-Orders.Amount", ValueType::number);
    ASSERT_OK(report->setSubreportLink(object, {&made, &main, &customer}));
    // Without a select field this link has no condition in the formula, so removing it takes a
    // link command and no formula edit.
    ASSERT_OK(report->setSubreportLink(object, {&own, &report.column(L"Orders.Notes"), nullptr}));
    // The parameter stands here twice: once in the link's condition, which goes, and once in a
    // comparison of the user's, which has to stay and keeps the parameter alive.
    setSubreportSelection(L"{Orders.Customer} = {?Pm-Orders.Customer} and {?Pm-Orders.Customer} <> ''");

    std::unique_ptr<CSCommandGroup> group = apply();
    ASSERT_TRUE(group);
    // The made parameter loses its link and condition but stays; the user's own is unlinked; the unused one goes.
    EXPECT_EQ(commandsOf(*group), (std::vector<std::wstring>{L"Change Subreport Link", L"Edit Formula",
                                                             L"Change Subreport Link", L"Delete Parameter"}));
    ASSERT_OK(report.document->doCommand(std::move(group)));
    EXPECT_EQ(linkCount(), 0u);
    EXPECT_EQ(subreportSelection(), L"{?Pm-Orders.Customer} <> ''");
    EXPECT_TRUE(subFields().findPromptingVarField(L"Pm-Orders.Customer"));
    EXPECT_TRUE(subFields().findPromptingVarField(L"Region"));
    EXPECT_FALSE(subFields().findPromptingVarField(L"Pm-Orders.Amount"));
    (void)unused;
}

TEST_F(SubreportLinkRowsTest, LinkSpecsNameTheRowsAndRebuildThemForTheNewSubreport)
{
    RDPromptingVarFieldDefinition& made = addParameter(L"Pm-Orders.Customer", ValueType::string);
    RDPromptingVarFieldDefinition& own = addParameter(L"Region", ValueType::string, false);
    // A parameter made for a link is written as an empty text, since it follows from the main
    // field. The user's own is named with a leading question mark, as "?Region" in the next check.
    EXPECT_EQ(toLinkSpec(addRow(main, &customer, &made)), (VLinkSpec{L"Orders.Customer", L"Orders.Customer", L""}));
    EXPECT_EQ(toLinkSpec(addRow(report.column(L"Orders.Notes"), nullptr, &own)),
              (VLinkSpec{L"Orders.Notes", L"", L"?Region"}));

    const VLinkSpec specs[] = {
        {L"Orders.Customer", L"Orders.Customer", L""},
        {L"Orders.Notes", L"", L"?Region"},
        {L"Orders.Nothing", L"", L""},
        {L"Orders.Amount", L"Orders.Nothing", L""},
    };
    LinkRows rebuilt;
    rowsFromLinkSpecs(*report.document->getReportDefinition(), sub, specs, rebuilt);
    // Two of the four specs name Orders.Nothing, once as main field and once as select field, and
    // neither gives a row. A spec with an unknown select field is thus dropped whole and not kept
    // without one.
    ASSERT_EQ(rebuilt.size(), 2u);
    EXPECT_EQ(&rebuilt[0]->getMainField(), &main);
    EXPECT_EQ(rebuilt[0]->getSelectField(), &customer);
    // A rebuilt row is tied to the subreport's document, while the rows of addRow() are tied to
    // the placed object.
    EXPECT_EQ(rebuilt[0]->getSubreportDocument(), &sub);
    EXPECT_EQ(rebuilt[1]->getLinkParameter(), &own);
    EXPECT_EQ(rebuilt[1]->getDisplayText(), L"Orders.Notes");
}

TEST_F(SubreportLinkRowsTest, TheParameterChoicesSuitTheMainFieldAndProposeTheParameterToMake)
{
    RDPromptingVarFieldDefinition& price = addParameter(L"Price", ValueType::currency, false);
    RDPromptingVarFieldDefinition& count = addParameter(L"Count", ValueType::int16, false);
    RDPromptingVarFieldDefinition& amount = addParameter(L"Pm-Orders.Amount", ValueType::number);
    RDPromptingVarFieldDefinition& name = addParameter(L"Name", ValueType::string, false);
    RDPromptingVarFieldDefinition& other = addParameter(L"Other", ValueType::string, false);
    // Linking this parameter to Orders.Notes makes it unavailable to a row with another main
    // field.
    ASSERT_OK(report->setSubreportLink(object, {&other, &report.column(L"Orders.Notes"), nullptr}));
    const RDPromptingVarLinkObject* links = object.getLinks();
    // No list here has an index 99, so a call that left the value untouched would show up.
    std::size_t selected = 99;

    // Without a row: every parameter.
    EXPECT_EQ(linkParameterChoices(nullptr, subreport, links, selected).size(), 5u);
    EXPECT_EQ(selected, 0u);

    // A number takes the integer and the number but not the currency; the number made for it stands ready.
    VLinkListItem& byAmount = addRow(report.column(L"Orders.Amount"), nullptr);
    // Of the five parameters the currency Price and the strings Name and Other drop out. Count
    // stays at index 0 and the made one at index 1, which is the one selected.
    EXPECT_EQ(linkParameterChoices(&byAmount, subreport, links, selected),
              (std::vector<LinkChoice>{{L"?Count", &count}, {L"?Pm-Orders.Amount", &amount}}));
    EXPECT_EQ(selected, 1u);
    // The call does more than list: it also stores the selected parameter in the row.
    EXPECT_EQ(byAmount.getLinkParameter(), &amount);

    // A string: a parameter linked to another main field is left out, and the proposal comes first.
    VLinkListItem& byCustomer = addRow(main, nullptr);
    // A null field marks a parameter that does not exist yet. Name is the only string left,
    // because Other is linked to Orders.Notes.
    EXPECT_EQ(linkParameterChoices(&byCustomer, subreport, links, selected),
              (std::vector<LinkChoice>{{L"?Pm-Orders.Customer", nullptr}, {L"?Name", &name}}));
    EXPECT_EQ(selected, 0u);
    // Choosing the proposal leaves the row without a parameter, the state in which building the
    // group makes one.
    EXPECT_FALSE(byCustomer.getLinkParameter());
    byCustomer.setLinkParameter(&name);
    // A row that already has a parameter keeps it, and the selection moves to its index, here 1
    // behind the proposal.
    linkParameterChoices(&byCustomer, subreport, links, selected);
    EXPECT_EQ(selected, 1u);
    (void)price;
}

TEST_F(SubreportLinkRowsTest, AnUnlinkedParameterWithACounterIsTakenOverInsteadOfProposingANewOne)
{
    RDPromptingVarFieldDefinition& numbered = addParameter(L"Pm-Orders.Customer??01", ValueType::string);
    VLinkListItem& row = addRow(main, nullptr);
    std::size_t selected = 99;
    EXPECT_EQ(linkParameterChoices(&row, subreport, object.getLinks(), selected),
              (std::vector<LinkChoice>{{L"?Pm-Orders.Customer??01", &numbered}}));
    EXPECT_EQ(selected, 0u);
    EXPECT_EQ(row.getLinkParameter(), &numbered);
}

TEST_F(SubreportLinkRowsTest, TheSelectFieldChoicesKeepTheirHeadingsAndOnlyFieldsOfASuitingType)
{
    RDFieldDefinition& amount = subColumn(L"Orders.Amount");
    std::vector<LinkChoice> all;
    // Without a row no type restricts the list, so it serves below as the full set to pick from.
    ASSERT_OK(selectFieldChoices(nullptr, subreport, all));
    // Compares field addresses, so it can't find a column without a field yet; such entries are
    // looked up by column name instead.
    const auto has = [](const std::vector<LinkChoice>& choices, const RDFieldDefinition* field) {
        return std::any_of(choices.begin(), choices.end(),
                           [&](const LinkChoice& choice) { return choice.field == field; });
    };
    EXPECT_TRUE(has(all, &amount) && has(all, &customer));
    ASSERT_FALSE(all.empty());
    // A null field alone does not tell a heading from a choice, since an unused column has none
    // either, as the date entry below shows.
    EXPECT_FALSE(all.front().field) << "the first entry is a heading";
    EXPECT_TRUE(all.front().text.starts_with(L"-----") && all.front().text.ends_with(L"-----")) << all.front().text;

    std::vector<LinkChoice> forAmount;
    VLinkListItem& row = addRow(report.column(L"Orders.Amount"), nullptr);
    ASSERT_OK(selectFieldChoices(&row, subreport, forAmount));
    EXPECT_TRUE(has(forAmount, &amount));
    EXPECT_FALSE(has(forAmount, &customer));
    EXPECT_TRUE(std::none_of(forAmount.begin(), forAmount.end(),
                             [](const LinkChoice& choice) { return choice.column == L"Orders.Date"; }));
    // The proposal is made from the unfiltered list, so picking Orders.Amount here is the work of
    // proposeSelectField and not of the filter.
    const LinkChoice* proposed = proposeSelectField(row.getMainField(), all);
    ASSERT_TRUE(proposed);
    RDFieldDefinition* field = nullptr;
    ASSERT_OK(fieldOfChoice(subreport, *proposed, field));
    EXPECT_EQ(field, &amount);
    EXPECT_EQ(proposeSelectField(main, forAmount), nullptr) << "no string among the choices of a number";

    // A column that the subreport does not use yet is offered, and becomes a field once chosen.
    const auto date =
        std::find_if(all.begin(), all.end(), [](const LinkChoice& choice) { return choice.column == L"Orders.Date"; });
    ASSERT_NE(date, all.end());
    EXPECT_FALSE(date->field);
    EXPECT_FALSE(subFields().findDatabaseFieldByName(L"Orders.Date")) << "listing makes no field";
    // Unlike listing, this changes the subreport: the field is made now, and a later lookup by
    // name finds the same object.
    ASSERT_OK(fieldOfChoice(subreport, *date, field));
    ASSERT_TRUE(field);
    EXPECT_EQ(field, subFields().findDatabaseFieldByName(L"Orders.Date"));
}

TEST_F(SubreportLinkRowsTest, AMainFieldIsAddedOncePerSubreportWithTheFirstSuitingSelectField)
{
    // This subreport has a document but no placed object, so its row is added with a null object
    // and the document in its place.
    RDReportDocument& second = *report.document->addSubreportDocument();
    second.getReportDefinition()->setFieldDatabase(&report.database);
    ASSERT_OK(second.getReportDefinition()->initialise());
    RDFieldDefinition& amount = report.column(L"Orders.Amount");

    VLinkListItem* added = nullptr;
    ASSERT_OK(addLinkRow(*report.document->getReportDefinition(), &object, nullptr, amount, rows, added));
    ASSERT_TRUE(added);
    ASSERT_TRUE(added->getSelectField());
    EXPECT_EQ(added->getSelectField()->getName(), L"Orders.Amount");
    EXPECT_FALSE(added->getLinkParameter());
    // A repeated main field is no error: the call succeeds, adds no row and sets the result to
    // null, overwriting the pointer from the call before.
    ASSERT_OK(addLinkRow(*report.document->getReportDefinition(), &object, nullptr, amount, rows, added));
    EXPECT_FALSE(added) << "the same main field twice";
    ASSERT_OK(addLinkRow(*report.document->getReportDefinition(), nullptr, &second, amount, rows, added));
    EXPECT_TRUE(added) << "the same main field for another subreport";
    // The three calls added one row, none and one.
    EXPECT_EQ(rows.size(), 2u);
}

TEST_F(SubreportLinkRowsTest, TheRowsOfTheCompleteLinksFindTheirParametersAgain)
{
    RDPromptingVarFieldDefinition& parameter = addParameter(L"Pm-Orders.Customer", ValueType::string);
    ASSERT_OK(report->setSubreportLink(object, {&parameter, &main, &customer}));
    RDSubreportObject* objects[] = {&object};
    // Goes from stored links to rows; apply() below goes back again, and the round trip must come
    // out as no change.
    rowsFromLinks(*report.document->getReportDefinition(), objects, rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->getLinkParameter(), &parameter);
    EXPECT_EQ(rows[0]->getSelectField(), &customer);
    EXPECT_EQ(&rows[0]->getMainField(), &main);
    EXPECT_FALSE(apply()) << "the links as they are change nothing";
}

} // namespace
} // namespace zentyr::test

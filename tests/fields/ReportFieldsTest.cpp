// Every kind of field in a whole report.
#include "fields/FieldList.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/kinds/GroupAxis.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "tests/fields/FieldsFixture.h"
#include "tests/fields/TotalBuilders.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

using ConditionKind = RunningTotalConditionKind;

/// A formula and an object for each kind, with references that point forwards in the order of the file.
class ReportFields : public testing::Test
{
protected:
    // Builds the report step by step, with each text set only after the fields it names exist. The
    // tests compare whole lists of names, types and uses, so adding or reordering a field here
    // changes what they expect.
    ReportFields()
    {
        report.column(L"Orders.Notes"); // unused, and ahead of the columns that are
        RDFieldDefinition& amount = report.column(L"Orders.Amount");
        RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));

        fields.addCustomFunction(L"Twice").setText(L"Function (numberVar n) 2 * n", FormulaSyntax::zentyrScript);
        EXPECT_OK(fields.addSQLExpressionField(L"Net").setExpressionText(L"Amount - 1"));
        addParameter(L"Rate");
        addParameter(L"Limit");

        RDFormulaFieldDefinition& isLarge = fields.addFormulaField(L"", {FormulaKind::runningTotalCondition});
        isLarge.setText(L"Twice ({%Net}) > {?Limit}", FormulaSyntax::zentyrScript);
        RDFormulaFieldDefinition& tax = report.addFormula(L"Tax", L"Twice ({Orders.Amount}) * {?Rate}");
        // The first condition resets the sum when the group changes; the second adds a record only
        // when isLarge is true. The field gets the name Total1, by which the formula Share refers
        // to it.
        runningSumOf(tax, makeRef<RDRunningTotalCondition>(ConditionKind::onChangeOfGroup, nullptr, &group),
                     makeRef<RDRunningTotalCondition>(ConditionKind::onFormula, nullptr, nullptr, &isLarge));

        show(report.addSum(amount, &group));
        show(fields.getGroupNameField(GroupNameKind::reportGroup, 0));
        show(*fields.findSpecialVarField(SpecialVarType::horizontalPageNumber));
        // Brings in fields that are never placed themselves: the running total, Tax behind it, and
        // a sum of Tax over the whole report.
        show(report.addFormula(L"Share", L"{#Total1} / Sum ({@Tax}) + PageNumber"));
        show(report.addFormula(L"Criteria", L"GroupSelection"));
    }

    void addParameter(std::wstring_view name)
    {
        RDPromptingVarFieldDefinition* parameter = nullptr;
        EXPECT_OK(fields.addPromptingVarField(name, {.valueType = ValueType::number, .allowsNull = false}, parameter));
    }

    // Placing a field puts it in use, and describe lists only fields in use.
    void show(RDFieldDefinition& field) { report.placeField(report.detail(), field); }

    /// What each field in use is called, what it gives and how often it is used.
    static std::vector<std::wstring> describe(const RDFieldManager& manager)
    {
        std::vector<std::wstring> lines;
        for (std::size_t kind = 0; kind < fieldKindCount; ++kind) {
            for (const RDFieldDefinition* field : manager.fieldsOfKind(static_cast<FieldKind>(kind))) {
                // Null for kinds that are not formulas, so only a formula can be marked as broken.
                const auto* formula = objectCast<RDFormulaFieldDefinitionBase>(field);
                if (field->isUsed())
                    lines.push_back(field->getFormulaForm() + L" type " +
                                    std::to_wstring(static_cast<int>(field->getValueType())) + L" uses " +
                                    std::to_wstring(field->getUseCount()) +
                                    (formula && !formula->canBeEvaluated() ? L" broken" : L""));
            }
        }
        return lines;
    }

    TestReport report;
    RDFieldManager& fields = report.fields();
};

TEST_F(ReportFields, ComeBackWithTheirTypesAndUses)
{
    // Checked first, because a formula broken before and after the round trip would still compare
    // as equal.
    ASSERT_THAT(describe(fields), testing::Each(testing::Not(testing::EndsWith(L"broken"))));
    const auto reopened = report.roundTrip();
    EXPECT_EQ(describe(reopened->fields()), describe(fields));

    const auto recordsOf = [](const RDFieldManager& manager) {
        return toHex(storedRecords([&](CSRecordStream& stream) { return manager.writeRecords(stream); }));
    };
    // Goes further than the descriptions: the reopened fields must write the same bytes, which
    // also covers what describe leaves out.
    EXPECT_EQ(recordsOf(reopened->fields()), recordsOf(fields));
}

TEST_F(ReportFields, AreCarriedIntoAnotherReportByTheirArchiveForms)
{
    TestReport other;
    // This report is grouped by date where the source is grouped by customer, so a carried field
    // has to attach to the group it finds here.
    other.addGroup(other.column(L"Orders.Date"));
    const RDSection& footer = other.section(AreaPairKind::group, false);

    // Each form is the one expected after the copy. The sum by customer becomes a sum by date, and
    // the group name asked for with index 5 ends at the only group there is.
    const std::pair<const RDFieldDefinition*, std::wstring> cases[] = {
        {fields.getNthSummaryField(0), L"Sum ({Orders.Amount}, {Orders.Date}, \"daily\")"},
        {&fields.getGroupNameField(GroupNameKind::reportGroup, 5), L"GroupName ({Orders.Date}, \"daily\")"},
        {fields.findSpecialVarField(SpecialVarType::horizontalPageNumber), L"HPageNumber"},
        {fields.findSQLExpressionField(L"Net"), L"{%Net}"},
        {fields.findRunningTotalField(L"Total1"), L"{#Total1}"},
    };
    for (const auto& [field, form] : cases) {
        const RDFieldDefinition* copy = copyInto(other.fields(), *field, &footer);
        // The copy must belong to the other manager; getting the source field back would not do.
        ASSERT_TRUE(copy && copy->getOwner() == &other.fields()) << form;
        EXPECT_EQ(copy->getFormulaForm(), form);
    }
    const RDRunningTotalFieldDefinition& total = *other.fields().findRunningTotalField(L"Total1");
    // The reset condition points at the group of the other report and no longer at that of the
    // source.
    EXPECT_EQ(total.getResetCondition().getAreaPair(), other->getGroupAreaPair(0));
    EXPECT_TRUE(total.getEvaluateCondition().isEqual(fields.findRunningTotalField(L"Total1")->getEvaluateCondition()));
}

TEST_F(ReportFields, AreListedUnderTheirHeadings)
{
    // Rate was added before Limit, so Limit comes first only because of this setting, both in the
    // list and in the numbering of the parameters.
    fields.setSortsParametersByName(true);
    FieldList list;
    ASSERT_OK(getFieldsUsedList(fields, list, {.includeGroupNames = true, .includeParameters = true}));

    // Joins all entries into one text, so a single comparison covers headings, blank separators
    // and order.
    std::wstring texts;
    for (const FieldListItem& item : list)
        texts += item.text + L'|';
    // Asked of the report instead of written out; it appears once as a heading and again in front
    // of the summary below it.
    const std::wstring group = report->getGroupAreaPair(0)->getLongName() + L':';
    EXPECT_EQ(texts, L"Report Fields|Orders.Amount|Orders.Customer|Criteria|Share|Tax|Total1|Net| |"
                     L"Group #1 Name: Orders.Customer| |Report Area:|Report Area:Sum of @Tax| |" +
                         group + L'|' + group +
                         L"Sum of Orders.Amount| |Parameter Fields:|Limit|Rate| |"
                         L"Database Fields:|Orders|Amount|Customer|Date|");
    EXPECT_EQ(fields.getNthPromptingVarField(0)->getStoredName(), L"Limit");
}

TEST_F(ReportFields, AFormulaKnowsWhichSelectionItShows)
{
    // Both flags start as the opposite of what is expected, so the call has to write each of them.
    bool recordSelection = true;
    bool groupSelection = false;
    fields.findFormulaField(L"Criteria")->findSpecialVariableUses(recordSelection, groupSelection);
    EXPECT_FALSE(recordSelection);
    EXPECT_TRUE(groupSelection);
}

TEST_F(ReportFields, AValueGridKeepsItsOwnSummaries)
{
    // Stands in for a grid with two nested groups, customer outside and date inside. Summaries of
    // a grid take their groups from this axis and not from the groups of the report.
    struct TwoConditions final : GroupAxis
    {
        std::size_t getGroupCount() const override { return groups.size(); }
        RDFieldDefinition* getGroupField(std::size_t index) const override { return groups[index]; }
        std::wstring getGroupValueText(std::size_t) const override { return {}; }
        std::array<RDFieldDefinition*, 2> groups;
    } grid;
    // Filled in before the summary is built on the grid.
    grid.groups = {&report.column(L"Orders.Customer"), &report.column(L"Orders.Date")};
    const RDSummaryFieldDefinition share(
        &fields, grid, {.field = &report.column(L"Orders.Amount"), .isPercentage = true, .percentageLevel = 1});

    std::unique_ptr<RDSummaryFieldDefinition> copy;
    ASSERT_OK(roundTripArchive(
        [&](CSArchive& archive) { return share.storeGridSummary(archive); },
        [&](CSArchive& archive) { return RDSummaryFieldDefinition::loadGridSummary(archive, grid, fields, copy); }));
    EXPECT_TRUE(copy->isEqual(share));
    EXPECT_EQ(copy->getFormulaForm(), L"");
    // A percentage has two forms: the sum of the inner group, date, is divided by the sum of the
    // customer group that level 1 selects.
    EXPECT_EQ(copy->getPercentNumeratorForm(), L"Sum ({Orders.Amount}, {Orders.Date})");
    EXPECT_EQ(copy->getPercentDenominatorForm(), L"Sum ({Orders.Amount}, {Orders.Customer})");
}

TEST_F(ReportFields, DamagedRecordsAreRefusedOrReadButNeverCrash)
{
    const auto intact = storedRecords([&](CSRecordStream& stream) { return fields.writeRecords(stream); });
    for (std::size_t position = 0; position < intact.size(); ++position) {
        // Each byte is damaged in two ways: a change of the lowest bit gives a value close by, and
        // a change of all bits gives one far off.
        for (const unsigned flip : {0x01, 0xFF}) {
            std::vector<std::byte> damaged = intact;
            damaged[position] ^= static_cast<std::byte>(flip);
            // A new report for every damaged copy, so nothing half read reaches the next round.
            FieldsReport other;
            // Puts off compiling while records are read, when a formula may name a field that has
            // not been read yet.
            other.isChanging = true;
            // Refusing the records is a good outcome, and the round ends there.
            if (failed(loadRecords(damaged, [&](CSRecordStream& in) { return other.manager->readRecords(in); })))
                continue;
            // Without this the compile below would return ok and do nothing.
            other.isChanging = false;
            other.manager->forEachField(FieldKind::formula, [](RDFieldDefinition& field) {
                const FieldUse use(&field);
                // Damage may have reached the text, so a failed compile is as acceptable as a
                // successful one.
                ignoreStatus(static_cast<RDFormulaFieldDefinition&>(field).compile());
                return true;
            });
            // The lines are thrown away; the call is made to walk the fields in use and read their
            // forms, types and counts.
            describe(*other.manager);
        }
    }
    // Refused records are expected here, and no error of theirs should be left for the tests that
    // follow.
    clearCurrentError();
}

} // namespace
} // namespace zentyr::test

#include "records/layout/DSRecordLayout.h"

#include "fields/FieldUse.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDSortField.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// A layout that the test holds by one reference.
struct HeldLayout
{
    explicit HeldLayout(RDReportDefinition& report) : layout(new DSRecordLayout(report)) { layout->addRef(); }
    ~HeldLayout() { layout->release(); }
    HeldLayout(const HeldLayout&) = delete;
    HeldLayout& operator=(const HeldLayout&) = delete;
    DSRecordLayout* operator->() const { return layout; }
    DSRecordLayout* layout;
};

/// A report with three groups (Customer, Date, Amount) and a sum of Amount in each group footer.
class RecordLayoutTest : public ::testing::Test
{
protected:
    RecordLayoutTest()
    {
        amount = &report.column(L"Orders.Amount");
        for (const wchar_t* name : {L"Orders.Customer", L"Orders.Date", L"Orders.Amount"})
            groups.push_back(&report.addGroup(report.column(name)));
        for (RDGroupAreaPair* group : groups) {
            RDSummaryFieldDefinition& sum = report.addSum(*amount, group);
            report.placeField(*group->getFooterArea()->getSection(0), sum);
            sums.push_back(&sum);
        }
    }

    std::wstring sectionNames(const DSRecordLayout& layout) const
    {
        std::wstring names;
        for (const RDSection* section : layout.sections())
            names += (names.empty() ? L"" : L" ") + section->getShortName();
        return names;
    }

    bool isListed(const DSRecordLayout& layout, const RDFieldDefinition& field) const
    {
        const auto& list = layout.getFieldManager()->fieldsOfKind(field.getFieldKind());
        return std::ranges::find(list, &field) != list.end();
    }

    TestReport report;
    RDFieldDefinition* amount;
    std::vector<RDGroupAreaPair*> groups;
    std::vector<RDSummaryFieldDefinition*> sums;
};

TEST_F(RecordLayoutTest, ASliceOfTheDetailsHoldsEveryPairInReportOrder)
{
    HeldLayout layout(report.definition());
    ASSERT_EQ(layout->build({0, 4, true}, true), Status::ok);
    EXPECT_EQ(sectionNames(*layout.layout), L"PH RH GH1 GH2 GH3 D GF3 GF2 GF1 RF PF");
    EXPECT_EQ(layout->getAreaPairForLevel(0), report->getReportAreaPair());
    EXPECT_EQ(layout->getAreaPairForLevel(4), report->getDetailArea());
    EXPECT_EQ(layout->getAreaPairForLevel(2), groups[1]);
    EXPECT_EQ(layout->getSection(AreaPairKind::group, 0, 3, false), groups[2]->getFooterArea()->getSection(0));
    EXPECT_EQ(layout->getSectionIndex(*groups[0]->getHeaderArea()->getSection(0)), 2);
}

TEST_F(RecordLayoutTest, ASliceOfGroupsLeavesOutTheReportAndTheDetailsOnlyWhenTheyAreHidden)
{
    HeldLayout layout(report.definition());
    ASSERT_EQ(layout->build({1, 2, false}, false), Status::ok);
    EXPECT_EQ(sectionNames(*layout.layout), L"GH1 GH2 D GF2 GF1");
    EXPECT_EQ(layout->getReportAreaPair(), nullptr);

    for (RDArea* area : {report->getDetailArea()->getHeaderArea(), report->getDetailArea()->getFooterArea()})
        area->getOptions().showArea = false;
    ASSERT_EQ(layout->build({1, 2, false}, true), Status::ok);
    EXPECT_EQ(sectionNames(*layout.layout), L"PH GH1 GH2 GF2 GF1 PF");
}

TEST_F(RecordLayoutTest, OnlyASliceOfTheDetailsTakesTheRecordSelectionAndTheRecordSorts)
{
    RDFieldDefinition& date = report.column(L"Orders.Date");
    report->setFormulaText(*report->getRecordSelection(), L"{Orders.Date} > Date (2000, 1, 1)",
                           FormulaSyntax::zentyrScript);
    ASSERT_TRUE(report->setRecordSortField(0, std::make_unique<RDSortField>(&date)));
    // A group sort on the sum of group 3 lies outside a slice of groups 1 and 2.
    ASSERT_TRUE(report->setGroupSortField(0, std::make_unique<RDSortField>(sums[2])));

    HeldLayout layout(report.definition());
    ASSERT_EQ(layout->build({0, 4, true}, false), Status::ok);
    EXPECT_EQ(layout->recordSortFields().size(), 1u);
    EXPECT_EQ(layout->groupSortFields().size(), 1u);
    // The selection itself has no place in the records; the field that it tests has.
    EXPECT_FALSE(layout->getFieldManager()->isRegistered(*report->getRecordSelection()));
    EXPECT_TRUE(isListed(*layout.layout, date));

    ASSERT_EQ(layout->build({1, 2, false}, false), Status::ok);
    EXPECT_TRUE(layout->recordSortFields().empty());
    EXPECT_TRUE(layout->groupSortFields().empty());
}

TEST_F(RecordLayoutTest, ASliceOfOuterGroupsCarriesTheSumsOfInnerOnes)
{
    HeldLayout layout(report.definition());
    ASSERT_EQ(layout->build({0, 1, false}, false), Status::ok);
    EXPECT_FALSE(layout->needsExtraSummaries(0));
    ASSERT_EQ(layout->addExtraSummariesForLevel(0), Status::ok);
    // Groups 2 and 3 sum the same field as group 1, whose sum already stands: nothing new is made.
    EXPECT_TRUE(layout->getFieldManager()->extraSummaries().empty());

    // A count of group 3, shown in group 1's footer, has no counterpart in group 1.
    RDSummaryFieldDefinition* count = nullptr;
    ASSERT_EQ(report.fields().getSummaryField(
                  {.areaPair = groups[2], .field = amount, .operation = SummaryOperation::count}, count),
              Status::ok);
    report.placeField(*groups[0]->getFooterArea()->getSection(0), *count);
    ASSERT_EQ(layout->build({0, 1, false}, false), Status::ok);
    EXPECT_TRUE(layout->needsExtraSummaries(0));
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(layout->addExtraSummariesForLevel(0), Status::ok);
        const auto extras = layout->getFieldManager()->extraSummaries();
        ASSERT_EQ(extras.size(), 1u);
        EXPECT_EQ(extras[0]->getAreaPair(), groups[0]);
        EXPECT_EQ(extras[0]->getOperation(), SummaryOperation::count);
        EXPECT_EQ(extras[0]->getSummarizedField(), amount);
    }
    EXPECT_EQ(layout->getGroupSummariesAtLevel(1, false).size(), 2u);
    EXPECT_EQ(layout->getGroupSummariesAtLevel(1, true).size(), 1u);
    // Nobody needs totals of groups beyond the third.
    EXPECT_FALSE(layout->needsExtraSummaries(4));
}

TEST_F(RecordLayoutTest, TheRegistryFilesUsedFieldsOnceAndTheFieldsThatTheyName)
{
    HeldLayout layout(report.definition());
    ASSERT_EQ(layout->build({0, 4, true}, false), Status::ok);
    DSFieldManagerInterface& registry = *layout->getFieldManager();
    RDFormulaFieldDefinition& twice = report.addFormula(L"Twice", L"{Orders.Customer} & 'x'");
    RDFieldDefinition& customer = report.column(L"Orders.Customer");

    registry.addField(&twice, true, true);
    EXPECT_FALSE(registry.isRegistered(twice));
    const FieldUse use(&twice);
    registry.addField(&twice, true, true);
    registry.addField(&twice, true, true);
    EXPECT_EQ(std::ranges::count(registry.fieldsOfKind(FieldKind::formula), &twice), 1);
    EXPECT_TRUE(registry.hasDatabaseField(customer));

    RDFormulaFieldDefinition& condition =
        report.fields().addFormulaField(L"Condition", {.kind = FormulaKind::runningTotalCondition});
    const FieldUse conditionUse(&condition);
    registry.addField(&condition, false, true);
    EXPECT_TRUE(registry.isRegistered(condition));
    const FieldUse selectionUse(report->getRecordSelection());
    registry.addField(report->getRecordSelection(), false, true);
    EXPECT_FALSE(registry.isRegistered(*report->getRecordSelection()));

    registry.removeField(&twice, false, true);
    EXPECT_FALSE(registry.isRegistered(twice));
    EXPECT_EQ(registry.getNthSummaryFieldEx(registry.getNumberOfSummaryFields(), true), nullptr);
}

} // namespace
} // namespace zentyr::test

// Walking a finished group tree through accessors, in memory and spilled, and the percentages that a tree computes.
#include "support/files/CSMemFile.h"
#include "tests/totals/TotallerFixture.h"
#include "totals/totallers/DSTotaller.h"
#include "totals/totallers/TotallerMessages.h"

namespace zentyr::test {
namespace {

using enum SummaryOperation;

// Groups by region and then by customer, so a path holds up to two indexes counted from 0: {} is
// the whole report, {1} the second region and {1, 0} that region's first customer.
class GroupAccessorTest : public TotallerFixture
{
protected:
    void SetUp() override
    {
        group(region);
        group(customer);
    }

    // A failed lookup is recorded without ending the test and may leave the result null, so
    // callers that go on to use it assert it first.
    static GroupAccessorPtr at(DSTotallerBase& totaller, std::vector<std::int32_t> path)
    {
        GroupAccessorPtr accessor;
        EXPECT_OK(totaller.getGroupAccessorByPath(GroupPath(path), accessor));
        return accessor;
    }

    // A null accessor gives an empty name, so that a failed lookup shows up as a wrong name and
    // not as a crash.
    static std::wstring nameOf(const GroupAccessorPtr& accessor)
    {
        std::wstring name;
        if (accessor)
            EXPECT_OK(accessor->getName(name));
        return name;
    }
};

// The four records are numbered 0 to 3: x and y in east, then x and z in west. The trailing space
// in "y " is deliberate, as the name lookups below depend on it.
TEST_F(GroupAccessorTest, AccessorsWalkTheTreeAliveInMemoryAndSpilled)
{
    std::vector<SalesRecord> records;
    for (const auto& [place, who] : {std::pair{L"east", L"x"}, {L"east", L"y "}, {L"west", L"x"}, {L"west", L"z"}})
        records.push_back(SalesRecord().withText(region, place).withText(customer, who).with(amount, 100.0));
    SalesSource source;
    std::unique_ptr<DSTotallerBase> inMemory = total(records, false, source);
    std::unique_ptr<DSTotallerBase> loaded = saveAndLoad(inMemory, source);
    SalesSource fresh;
    std::unique_ptr<DSTotallerBase> original = total(records, false, fresh);

    // Both forms must answer alike except for the code that a failed lookup returns: groupNotFound
    // in memory, groupLookup when loaded. The more exact cause is then looked for in the current
    // error.
    for (auto [totaller, lookupSite] : {std::pair{original.get(), TotallerError::groupNotFound},
                                        std::pair{loaded.get(), TotallerError::groupLookup}}) {
        SCOPED_TRACE(totaller->isSpilled() ? "spilled" : "in memory");
        GroupAccessorPtr report = at(*totaller, {});
        ASSERT_TRUE(report);
        EXPECT_EQ(report->getRecordCount(), 4u);
        GroupAccessorPtr none;
        // Having no parent or no neighbour is not an error: the call succeeds and gives a null
        // accessor.
        EXPECT_OK(report->getParent(none));
        EXPECT_FALSE(none);
        EXPECT_OK(report->getPreviousGroup(none));
        EXPECT_FALSE(none);
        // Filled beforehand, so that the check shows the call clearing the text for the report,
        // which has no group value.
        std::wstring text = L"x";
        ValueBytes value;
        EXPECT_OK(report->getGroupValue(text, value));
        EXPECT_TRUE(text.empty() && value.isNull());

        // The report has children 0 and 1, so 2 is the first index past the end.
        EXPECT_EQ(report->getChild(2, none), lookupSite);
        EXPECT_TRUE(getCurrentError()->hasCode(TotallerError::levelOutOfRange));

        GroupAccessorPtr lastOfEast = at(*totaller, {0, 1});
        EXPECT_EQ(nameOf(lastOfEast), L"y ");
        GroupAccessorPtr next;
        // Siblings end with the parent, while the next group at the same level may lie under
        // another parent: after {0, 1} comes {1, 0}, whose first record is number 2.
        EXPECT_OK(lastOfEast->getNextSibling(next));
        EXPECT_FALSE(next);
        EXPECT_OK(lastOfEast->getNextGroup(next));
        ASSERT_TRUE(next);
        EXPECT_EQ(next->getFirstRecordNumber(), 2u);
        EXPECT_EQ(next->getPath(), GroupPath(std::vector<std::int32_t>{1, 0}));
        GroupAccessorPtr back;
        EXPECT_OK(next->getPreviousGroup(back));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->getPath(), lastOfEast->getPath());
        GroupAccessorPtr parent;
        EXPECT_OK(next->getParent(parent));
        EXPECT_EQ(nameOf(parent), L"west");
        EXPECT_OK(at(*totaller, {0, 0})->getPreviousGroup(none));
        EXPECT_FALSE(none);

        GroupAccessorPtr east = at(*totaller, {0});
        GroupAccessorPtr found;
        // The last argument decides whether "y" finds the group named "y ". A name that is not
        // found gives success and a null accessor.
        EXPECT_OK(findChildByName(*east, L"y", found, false));
        EXPECT_FALSE(found);
        EXPECT_OK(findChildByName(*east, L"y", found, true));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->getFirstRecordNumber(), 1u);
        // Record 3 belongs to west, so asking east for it is an error, whereas record 1 leads to
        // east's second customer.
        EXPECT_EQ(east->getChildForRecord(3, found), lookupSite);
        EXPECT_OK(east->getChildForRecord(1, found));
        EXPECT_EQ(found->getPath(), GroupPath(std::vector<std::int32_t>{0, 1}));

        GroupDrillDown drill;
        EXPECT_OK(found->createDrillDownParameters(drill));
        EXPECT_EQ(drill.level, 2);
        EXPECT_EQ(drill.conditionField, &customer);
        EXPECT_EQ(valueAsText(drill.conditionValue.get()), L"y ");

        // Levels run from 0, the report, to 2, and records from 0 to 3, so level 3 and record 4
        // are each one too far.
        EXPECT_EQ(totaller->getGroupAccessor(3, 0, none), lookupSite);
        EXPECT_EQ(totaller->getGroupAccessor(1, 4, none), lookupSite);
        EXPECT_TRUE(getCurrentError()->hasCode(TotallerError::recordOutOfRange));
        std::wstring name;
        GroupPath path;
        EXPECT_FALSE(totaller->getGroupName(1, 4, path, &name));
        EXPECT_TRUE(totaller->getGroupName(0, 3, path, &name));
    }
}

// Each level has its own sum, and path {1, 0} meets three groups: the report with 1 + 2 + 4 + 8 =
// 15, west with 4 + 8 = 12, and its customer x with the same 12.
TEST_F(GroupAccessorTest, APathGivesTheSummariesOfTheGroupAndOfEachOfItsAncestors)
{
    RDSummaryFieldDefinition* sums[] = {&summary(0, {.field = &amount}), &summary(1, {.field = &amount}),
                                        &summary(2, {.field = &amount})};
    std::vector<SalesRecord> records;
    for (const auto& [place, who, money] :
         {std::tuple{L"east", L"x", 1.0}, {L"east", L"y", 2.0}, {L"west", L"x", 4.0}, {L"west", L"x", 8.0}})
        records.push_back(SalesRecord().withText(region, place).withText(customer, who).with(amount, money));
    SalesSource source;
    std::unique_ptr<DSTotallerBase> totaller = total(records, false, source);
    // The cast is unchecked and holds only for totals still in memory, which is why no loaded
    // totaller is tried here.
    auto& inMemory = static_cast<DSTotaller&>(*totaller);
    std::vector<std::unique_ptr<DSSummaryValues>> values;
    std::vector<bool> others;
    ASSERT_OK(inMemory.collectPathSummaries(GroupPath(std::vector<std::int32_t>{1, 0}), values, others));
    ASSERT_EQ(values.size(), 3u);
    const double expected[] = {15, 12, 12};
    for (std::size_t k = 0; k < 3; ++k) {
        const void* bytes = nullptr;
        ASSERT_OK(values[k]->getResultPointer(*sums[k], bytes));
        EXPECT_EQ(valueAs<double>(bytes), expected[k]) << k;
        EXPECT_FALSE(others[k]);
    }
    std::wstring name;
    ASSERT_OK(inMemory.getTopGroupName(1, name));
    EXPECT_EQ(name, L"west");
}

// Regions x, y and z do not appear as groups of their own. One Others group holds all three
// records, and below it customer a, who occurs in both x and z, is merged, which leaves two
// children.
TEST_F(GroupAccessorTest, ALevelThatTakesNoRecordsCanGatherThemAllInOneGroup)
{
    summary(2, {.field = &amount});
    RefPtr<DSTotallerInfo> info = describeTotals({.firstTotalledLevel = 2});
    const std::uint16_t flags[] = {0, 1};
    SalesSource source;
    std::unique_ptr<DSTotallerBase> totaller;
    ASSERT_OK(createReportTotaller(totaller, info, {.dataSource = &source, .levelFlags = flags}));
    std::vector<SalesRecord> records;
    for (const auto& [place, who] : {std::pair{L"x", L"a"}, {L"y", L"b"}, {L"z", L"a"}})
        records.push_back(SalesRecord().withText(region, place).withText(customer, who).with(amount, 100.0));
    // The source holds the records in group order, while the totaller is fed them below in the
    // order they were made.
    source.delivered = inGroupOrderOf(records);
    for (SalesRecord& record : records)
        ASSERT_OK(totaller->addRecord(record));
    ASSERT_OK(totaller->finishTotalling(nullptr));
    GroupAccessorPtr report = at(*totaller, {});
    ASSERT_EQ(report->getChildCount(), 1u);
    GroupAccessorPtr all;
    ASSERT_OK(report->getChild(0, all));
    EXPECT_TRUE(all->isOthers());
    EXPECT_EQ(all->getRecordCount(), 3u);
    EXPECT_EQ(all->getChildCount(), 2u);
}

// With no records, record 0 is the end and not an error: the accessor is null and the mapping
// reports atEnd. In a report that has records, a number past the last one fails instead.
TEST_F(GroupAccessorTest, AReportWithoutRecordsHasNoGroups)
{
    summary(1, {.field = &amount});
    SalesSource source;
    for (const bool inOrder : {false, true}) {
        std::unique_ptr<DSTotallerBase> totaller = total({}, inOrder, source);
        EXPECT_EQ(totaller->getRecordCount(), 0u);
        GroupAccessorPtr none;
        EXPECT_OK(totaller->getGroupAccessor(1, 0, none));
        EXPECT_FALSE(none);
        RecordGroupInfo info;
        EXPECT_OK(totaller->mapRecordNumber(0, info));
        EXPECT_TRUE(info.atEnd);
    }
}

// Computes the totals independently in sorted maps and compares shares for unordered, ordered and
// reloaded totals. The maps must sort as the totaller orders its groups, because both are walked
// in step.
TEST_F(GroupAccessorTest, PercentagesAreSharesOfTheirBaseGroupsTotals)
{
    RDSummaryFieldDefinition& ofRegion = summary(2, {.field = &amount, .isPercentage = true, .percentageLevel = 1});
    RDSummaryFieldDefinition& ofAll = summary(1, {.field = &amount, .isPercentage = true, .percentageLevel = 0});
    const std::vector<SalesRecord> records = sales(200, 17);

    std::map<std::wstring, double> byRegion;
    std::map<std::pair<std::wstring, std::wstring>, double> byCustomer;
    double all = 0;
    // Lower case merges texts that differ in case alone, as the groups do. The "+" keeps an empty
    // text apart from a null value, whose key is empty and sorts first: "East" becomes "+east", an
    // empty text "+".
    const auto lower = [](const void* bytes) {
        std::wstring text(valueAsText(bytes));
        for (wchar_t& each : text)
            each = static_cast<wchar_t>(std::towlower(each));
        return bytes ? L"+" + text : std::wstring();
    };
    for (const SalesRecord& record : records) {
        // A record without an amount adds 0 but still creates its region and customer entries, so
        // the group counts agree.
        const double value = record.get(amount) ? valueAs<double>(record.get(amount)) : 0;
        byRegion[lower(record.get(region))] += value;
        byCustomer[{lower(record.get(region)), lower(record.get(customer))}] += value;
        all += value;
    }

    SalesSource unordered;
    SalesSource ordered;
    std::unique_ptr<DSTotallerBase> totallers[3];
    totallers[0] = total(records, false, unordered);
    totallers[1] = total(inGroupOrderOf(records), true, ordered);
    ASSERT_FALSE(totallers[1]->isSpilled()); // percentages need every base first
    totallers[2] = saveAndLoad(totallers[0], unordered);
    for (std::unique_ptr<DSTotallerBase>& totaller : totallers) {
        SCOPED_TRACE(testing::Message() << (totaller->isSpilled() ? "spilled" : "in memory"));
        GroupAccessorPtr report = at(*totaller, {});
        // Equal counts also keep regionTotal from running past the end of the map in the loop.
        ASSERT_EQ(report->getChildCount(), byRegion.size());
        auto regionTotal = byRegion.begin();
        for (std::uint32_t i = 0; i < report->getChildCount(); ++i, ++regionTotal) {
            GroupAccessorPtr place;
            ASSERT_OK(report->getChild(i, place));
            const void* bytes = nullptr;
            ASSERT_OK(place->getSummaryResult(ofAll, bytes));
            ASSERT_TRUE(bytes);
            // The result is a percentage times numberScale. The scale within the amounts cancels
            // out in the division: regions worth 30 and 90 give 25 and 75.
            EXPECT_NEAR(valueAs<double>(bytes) / numberScale, 100 * regionTotal->second / all, 1e-9);
            for (std::uint32_t k = 0; k < place->getChildCount(); ++k) {
                GroupAccessorPtr who;
                ASSERT_OK(place->getChild(k, who));
                ASSERT_OK(who->getSummaryResult(ofRegion, bytes));
                // An empty customer key sorts before all others, so lower_bound lands on the
                // region's first customer, the null one included, and k steps on from there.
                const auto it = std::next(byCustomer.lower_bound({regionTotal->first, L""}), k);
                if (regionTotal->second == 0 || !bytes)
                    continue; // a share of nothing is left as it is
                EXPECT_NEAR(valueAs<double>(bytes) / numberScale, 100 * it->second / regionTotal->second, 1e-9);
            }
        }
    }
}

} // namespace
} // namespace zentyr::test

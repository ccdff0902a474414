// The object instance manager's filing of instances: one instance a key, found again by an equal key, filed by data
// source, and dropped with its object or its data source.
#include "grids/DSObjectInstanceManager.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "tests/grids/SpareDataSources.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

class ObjectInstanceManagerTest : public testing::Test
{
protected:
    DSDataSource* dataSource(std::size_t which) const { return spares[which]; }

    DSObjectInstanceKey keyOf(RDReportObject& object, DSDataSource* source, std::uint32_t group) const
    {
        DSObjectInstanceKey key(&object, source);
        key.setGroupSortValues({group});
        return key;
    }
    DSObjectInstance* find(const DSObjectInstanceKey& key)
    {
        DSObjectInstance* instance = nullptr;
        EXPECT_OK(manager.findInstance(key, instance));
        return instance;
    }

    TestReport report;
    RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(report.detail()), report.detail());
    RDCrossTabObject& other = report.place(std::make_unique<RDCrossTabObject>(report.detail()), report.detail());
    SpareDataSources spares{report.definition(), 3};
    DSObjectInstanceManager manager{*report.document};
};

TEST_F(ObjectInstanceManagerTest, EachKeyHasOneInstanceFiledUnderItsDataSource)
{
    DSObjectInstance* first = find(keyOf(crossTab, dataSource(1), 1));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->hasValueGrid());
    EXPECT_FALSE(first->isStored());
    EXPECT_EQ(find(keyOf(crossTab, dataSource(1), 1)), first);
    EXPECT_NE(find(keyOf(crossTab, dataSource(1), 2)), first);
    EXPECT_NE(find(keyOf(crossTab, dataSource(2), 1)), first);
    EXPECT_NE(find(keyOf(other, dataSource(1), 1)), first);
    EXPECT_EQ(manager.getInstanceCount(), 4u);
    // A key without a data source gets no instance.
    EXPECT_EQ(find(keyOf(crossTab, nullptr, 1)), nullptr);
    EXPECT_EQ(manager.getInstanceCount(), 4u);

    manager.moveInstances(dataSource(2), dataSource(1));
    EXPECT_EQ(manager.getInstanceCount(), 4u);
    manager.removeInstancesOfObject(crossTab);
    EXPECT_EQ(manager.getInstanceCount(), 1u);
    manager.removeInstancesOfDataSource(dataSource(1), false);
    EXPECT_EQ(manager.getInstanceCount(), 0u);
}

TEST_F(ObjectInstanceManagerTest, AKeyIsFoundByItsObjectNumbersAndTextsAmongManyGroupsAndAfterAMove)
{
    const auto keyWith = [&](std::uint32_t group, std::wstring text, std::wstring name, DSDataSource* source) {
        DSObjectInstanceKey key = keyOf(crossTab, source, group);
        key.setGroupValueTexts({std::move(text)});
        key.setGroupNames({std::move(name)});
        return key;
    };
    std::vector<DSObjectInstance*> made;
    for (std::uint32_t group = 0; group < 1000; ++group)
        made.push_back(find(keyWith(group, L"t" + std::to_wstring(group % 7), L"", dataSource(2))));
    EXPECT_EQ(manager.getInstanceCount(), 1000u);
    // The group's name tells no instance apart; its texts and numbers do.
    for (std::uint32_t group = 0; group < 1000; ++group)
        ASSERT_EQ(find(keyWith(group, L"t" + std::to_wstring(group % 7), L"shown", dataSource(2))), made[group]);
    EXPECT_NE(find(keyWith(5, L"other", L"", dataSource(2))), made[5]);
    EXPECT_EQ(manager.getInstanceCount(), 1001u);

    // Moved under another data source, each is found by its key naming that one; one there already stays found.
    DSObjectInstance* there = find(keyWith(3, L"t3", L"", dataSource(1)));
    manager.moveInstances(dataSource(2), dataSource(1));
    EXPECT_EQ(find(keyWith(3, L"t3", L"", dataSource(1))), there);
    EXPECT_EQ(find(keyWith(4, L"t4", L"", dataSource(1))), made[4]);
    EXPECT_EQ(made[4]->getKey().getDataSource(), dataSource(1));
    EXPECT_EQ(manager.getInstanceCount(), 1002u);
    // Dropped with their object, an instance is made afresh for the same key.
    manager.removeInstancesOfObject(crossTab);
    EXPECT_EQ(manager.getInstanceCount(), 0u);
    EXPECT_NE(find(keyWith(4, L"t4", L"", dataSource(1))), nullptr);
    EXPECT_EQ(manager.getInstanceCount(), 1u);
}

// An object that keeps no instance of its own, such as a field, answers none and no failure: it is printed alike in
// every group.
TEST_F(ObjectInstanceManagerTest, AnObjectOfAnotherKindHasNoInstance)
{
    RDReportObject& line = report.placeField(report.detail(), report.column(L"Orders.Customer"));
    DSObjectInstance* instance = nullptr;
    EXPECT_OK(manager.findInstance(keyOf(line, dataSource(1), 1), instance));
    EXPECT_EQ(instance, nullptr);
    EXPECT_EQ(manager.getInstanceCount(), 0u);
    // The data source's filing was not kept for it: its instances are found as before.
    DSObjectInstance* kept = find(keyOf(crossTab, dataSource(1), 1));
    EXPECT_EQ(find(keyOf(crossTab, dataSource(1), 1)), kept);
    EXPECT_EQ(manager.getInstanceCount(), 1u);
}

} // namespace
} // namespace zentyr::test

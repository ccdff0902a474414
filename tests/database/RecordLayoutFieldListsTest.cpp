#include "database/legacy/RecordLayoutFieldLists.h"
#include "records/state/DSStateItem.h"
#include "support/objects/RefPtr.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

using List = RecordLayoutList;

class RecordLayoutFieldListsTest : public ::testing::Test
{
protected:
    RecordLayoutFieldListsTest()
    {
        report.database.columns.push_back({L"Orders", L"Remarks", ValueType::string, 1000});
        report.database.columns.push_back({L"Orders", L"Scan", ValueType::blob, 40});
    }

    /// The widths of the entries of a list, in their order.
    std::vector<std::uint32_t> widths(List list) const
    {
        std::vector<std::uint32_t> found;
        for (const auto& entry : lists->entries(list))
            found.push_back(entry->length());
        return found;
    }

    TestReport report;
    RefPtr<RecordLayoutFieldLists> lists{new RecordLayoutFieldLists};
};

// A text is cut to 512 bytes in the database and recurring formula parts, a memo or a BLOB keeps only its number of
// 4 bytes among the database fields, and every other part takes a field's length as it stands.
TEST_F(RecordLayoutFieldListsTest, GiveEachFieldTheWidthOfItsValueInEachPart)
{
    RDFieldDefinition& remarks = report.column(L"Orders.Remarks");
    RDFieldDefinition& scan = report.column(L"Orders.Scan");
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    ASSERT_EQ(remarks.getLength(), 1000);
    ASSERT_EQ(scan.getLength(), 40);
    ASSERT_EQ(amount.getLength(), 8);
    const DSFieldSlotItem slots[] = {{&remarks, 0, 0}, {&scan, 0, 1}, {&amount, 0, 2}};
    // {list, the widths of Remarks, Scan and Amount}
    const std::pair<List, std::vector<std::uint32_t>> expected[] = {
        {List::constantDatabase, {1000, 40, 8}}, {List::databaseFields, {512, 4, 8}},
        {List::constantFormulas, {1000, 40, 8}}, {List::recurringFormulas, {512, 40, 8}},
        {List::furtherDatabase, {1000, 40, 8}},
    };
    for (const auto& [list, each] : expected) {
        for (const DSFieldSlotItem& slot : slots)
            ASSERT_OK(lists->add(list, slot));
        EXPECT_EQ(widths(list), each) << static_cast<int>(list);
    }
    const RecordLayoutFieldEntry* entry = lists->entry(List::databaseFields, 1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->valueType(), ValueType::blob);
    EXPECT_EQ(&entry->field(), &slots[1]);
    EXPECT_EQ(entry->fieldNumber(), 1u);
    EXPECT_EQ(lists->entry(List::databaseFields, 3), nullptr);

    // A persistent memo is a number among the database fields too.
    const DSFieldSlotItem notes(&report.column(L"Orders.Notes"), 0, 3);
    ASSERT_OK(lists->add(List::databaseFields, notes));
    EXPECT_EQ(widths(List::databaseFields), (std::vector<std::uint32_t>{512, 4, 8, 4}));
}

// Entries go after those whose numbers are not greater; taking a database field out takes its first entry only.
TEST_F(RecordLayoutFieldListsTest, KeepTheOrderOfTheFieldsNumbersAndTakeOutTheFirstEntryOfAField)
{
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    const DSFieldSlotItem seventh(&amount, 0, 7);
    const DSFieldSlotItem third(&amount, 0, 3);
    const DSFieldSlotItem seventhAgain(&amount, 0, 7);
    const DSFieldSlotItem first(&amount, 0, 1);
    for (const DSFieldSlotItem* slot : {&seventh, &third, &seventhAgain, &first})
        ASSERT_OK(lists->add(List::databaseFields, *slot));
    const auto order = [&] {
        std::vector<const DSFieldSlotItem*> found;
        for (const auto& entry : lists->entries(List::databaseFields))
            found.push_back(&entry->field());
        return found;
    };
    EXPECT_EQ(order(), (std::vector<const DSFieldSlotItem*>{&first, &third, &seventh, &seventhAgain}));

    ASSERT_OK(lists->add(List::databaseFields, third));
    lists->removeDatabaseField(third);
    EXPECT_EQ(order(), (std::vector<const DSFieldSlotItem*>{&first, &third, &seventh, &seventhAgain}));
    lists->removeDatabaseField(third);
    EXPECT_EQ(order(), (std::vector<const DSFieldSlotItem*>{&first, &seventh, &seventhAgain}));
    lists->removeDatabaseField(third);
    EXPECT_EQ(order().size(), 3u);
    EXPECT_TRUE(lists->entries(List::constantDatabase).empty());
}

TEST_F(RecordLayoutFieldListsTest, MakeEachWorkBufferOnceAndNeverSmaller)
{
    const std::span<std::uint8_t> made = lists->firstWorkBuffer(64);
    ASSERT_EQ(made.size(), 64u);
    made[63] = 9;
    const std::span<std::uint8_t> again = lists->firstWorkBuffer(16);
    EXPECT_EQ(again.data(), made.data());
    EXPECT_GE(again.size(), 64u);
    EXPECT_EQ(again[63], 9);
    EXPECT_GE(lists->firstWorkBuffer(128).size(), 128u);
    EXPECT_EQ(lists->secondWorkBuffer(8).size(), 8u) << "the second is a buffer of its own";
}

} // namespace
} // namespace zentyr::test

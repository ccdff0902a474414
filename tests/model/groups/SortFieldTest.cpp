/*
 * Checks how a sort field counts its hold on a field and how it survives storage, comparing the
 * loaded object with the stored one by isEqual.
 */
#include "model/groups/RDSortField.h"

#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

TEST(SortField, GivesItsFieldBackTheWayItWasTaken)
{
    TestReport report;
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    const auto counts = [&] { return std::pair(amount.getUseCount(), amount.getHoldCount()); };

    auto holder = std::make_unique<RDSortField>(&amount, SortDirection::descending);
    // The same field is passed again, yet its use must turn into a hold: the counts go from one
    // use to one hold. The copy below takes an ordinary use, which is what remains after the
    // reset.
    holder->setHeldField(&amount);
    EXPECT_EQ(counts(), std::pair(0u, 1u));

    const RDSortField copy(*holder);
    EXPECT_TRUE(copy.isEqual(*holder));
    EXPECT_FALSE(copy.isEqual(RDSortField(&amount)));
    holder.reset();
    EXPECT_EQ(counts(), std::pair(1u, 0u));
}

TEST(SortField, ASnapshotFindsTheSummaryOfTheRightGroup)
{
    TestReport report;
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    report.addGroup(report.column(L"Orders.Customer"));
    RDGroupAreaPair& inner = report.addGroup(report.column(L"Orders.Date"));

    // Two groups exist, so a sum could be matched to the wrong one. The list's type is spelled out
    // because nullptr shares none with the pointers.
    for (RDFieldDefinition* field :
         std::initializer_list<RDFieldDefinition*>{&report.addSum(amount, &inner), &amount, nullptr}) {
        const RDSortField sort(field, SortDirection::descending);
        std::unique_ptr<RDSortField> loaded;
        ASSERT_OK(roundTripArchive(
            [&](CSArchive& archive) { return sort.writeToArchive(archive); },
            [&](CSArchive& archive) { return RDSortField::readFromArchive(archive, report.fields(), loaded); }));
        EXPECT_TRUE(loaded->isEqual(sort));
    }
}

TEST(SortField, ARecordOfALaterVersionIsRefused)
{
    TestReport report;
    std::unique_ptr<RDSortField> loaded;
    const auto read = [&](CSRecordStream& stream) { return RDSortField::readSortField(stream, loaded); };
    EXPECT_EQ(loadRecords(fromHex("6029 0702 00"), read, report.document.get()), StreamError::badVersion);
    // A refused record leaves no half-read sort field behind.
    EXPECT_FALSE(loaded);
}

} // namespace
} // namespace zentyr::test

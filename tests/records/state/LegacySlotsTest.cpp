// The database slots of a report whose saved records come from an older file: the slots keep the places that the
// file's records give them, with the texts widened to 16 bits.
#include "tests/records/state/ReportStateFixture.h"

#include "records/saved/DSLegacySavedRecords.h"

#include <tuple>

namespace zentyr::test {
namespace {

/// A slot as the records of the state hold it: its field, its presence bit and its place.
using Place = std::tuple<const RDFieldDefinition*, std::uint16_t, std::uint32_t>;

std::vector<Place> placesOf(const std::vector<DSFieldSlotItem*>& view)
{
    std::vector<Place> places;
    for (const DSFieldSlotItem* item : view)
        places.emplace_back(item->getField(), item->getIndex(), item->getByteOffset());
    return places;
}

class LegacySlotsTest : public ReportStateTest
{
protected:
    /// The fields placed in the details, then the state analysed over the older records.
    void analyseOver(DSLegacySavedRecords& records, std::initializer_list<RDFieldDefinition*> used)
    {
        for (RDFieldDefinition* field : used)
            report.placeField(report.detail(), *field);
        host.legacySavedRecords = &records;
        makeState();
        analyse();
    }

    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    /// 82 bytes: 41 in the older records.
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    RDFieldDefinition& date = report.column(L"Orders.Date");
    RDFieldDefinition& notes = report.column(L"Orders.Notes");
};

// The older record: presence bits at 0, the customer's 8-bit text at 1 (41 bytes), the amount at 42, the notes' memo
// position at 50, 54 bytes in all; the region, known before reading, first in the record of constant values.
TEST_F(LegacySlotsTest, TheSlotsKeepTheOlderRecordsPlacesAndPresenceBitsWithEachTextWidenedInItsPlace)
{
    report.database.columns.push_back({.tableName = L"Orders",
                                       .name = L"Region",
                                       .valueType = ValueType::string,
                                       .length = 40,
                                       .isKnownBeforeReading = true});
    RDFieldDefinition& region = report.column(L"Orders.Region");
    DSLegacySavedRecords records(0, 54);
    // Listed out of their order in the record, with a slot of a field no longer in use.
    ASSERT_OK(records.addDatabaseFieldSlot(&notes, 2, 50));
    ASSERT_OK(records.addDatabaseFieldSlot(&amount, 1, 42));
    ASSERT_OK(records.addDatabaseFieldSlot(&date, 3, 0));
    ASSERT_OK(records.addDatabaseFieldSlot(&customer, 0, 1));
    ASSERT_OK(records.addDatabaseFieldSlot(&region, 0, 0));
    analyseOver(records, {&amount, &customer, &notes, &region});

    // The customer's text takes 41 bytes more, which move the amount and the notes' reference after it.
    EXPECT_EQ(placesOf(state->recordDatabaseView()),
              (std::vector<Place>{{&customer, 0, 1}, {&amount, 1, 42 + 41}, {&notes, 2, 50 + 41}}));
    EXPECT_EQ(placesOf(state->constantDatabaseView()), (std::vector<Place>{{&region, 0, 2}}));
    const StateCounts& counts = state->getCounts();
    EXPECT_EQ(counts.recordDatabaseFields, 2u);
    EXPECT_EQ(counts.memoAndBlobFields, 1u);
    EXPECT_EQ(counts.constantDatabaseFields, 1u);
    // The older record, the reader's 32-bit value, the texts' growth and a byte.
    EXPECT_EQ(counts.databaseLength, 54u + 4 + 41 + 1);
    // The region's 40 bytes after its place, and a byte.
    EXPECT_EQ(counts.constantDatabaseLength, 2u + 40 + 1);
    FieldSlotPlace place;
    ASSERT_OK(state->getFieldSlot(amount, place));
    EXPECT_EQ(place.byteOffset, 83u);
}

// Fields in use that the older records lack get places after the record's last byte, each past the one before, and
// presence bits after the last; the records leave them empty.
TEST_F(LegacySlotsTest, FieldsInUseThatTheOlderRecordsLackGetSlotsAfterTheirLast)
{
    DSLegacySavedRecords records(0, 10);
    ASSERT_OK(records.addDatabaseFieldSlot(&amount, 0, 1));
    analyseOver(records, {&amount, &customer, &date});

    // The customer at 10 in 82 bytes and a byte; the date after it, moved by the customer's 41.
    EXPECT_EQ(placesOf(state->recordDatabaseView()),
              (std::vector<Place>{{&amount, 0, 1}, {&customer, 1, 10}, {&date, 2, 93 + 41}}));
    EXPECT_EQ(state->getCounts().recordDatabaseFields, 3u);
    // The date's 4 bytes and a byte end at 98, then the reader's value, the growth and a byte.
    EXPECT_EQ(state->getCounts().databaseLength, 98u + 4 + 41 + 1);
}

// However a damaged file places a slot, its value and presence bit lie inside the record.
TEST_F(LegacySlotsTest, ASlotPlacedPastTheOlderRecordStillLiesInsideTheRecord)
{
    DSLegacySavedRecords records(0, 10);
    ASSERT_OK(records.addDatabaseFieldSlot(&amount, 200, 300));
    analyseOver(records, {&amount});
    EXPECT_EQ(placesOf(state->recordDatabaseView()), (std::vector<Place>{{&amount, 200, 300}}));
    EXPECT_EQ(state->getCounts().databaseLength, 300u + 8 + 1 + 4);
}

} // namespace
} // namespace zentyr::test

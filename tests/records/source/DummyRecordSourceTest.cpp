/*
 * Reads the dummy source to its end through one reused record buffer and checks the presence bits
 * and value ranges of each record against a hand-built field layout. The number of fetches that
 * delivered a record must equal the constant the source declares, and a rewind must make records
 * come again.
 */
#include "records/buffers/DSRecordBuffer.h"
#include "records/source/DSDummyRecordSource.h"
#include "support/dates/Dates.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

#include <cstring>

namespace zentyr {
namespace {

template <typename Value>
Value read(std::span<const std::uint8_t> block, std::uint32_t offset)
{
    // Copying the bytes avoids a misaligned or aliasing read, as a field may start at any offset
    // of the byte block.
    Value value{};
    std::memcpy(&value, block.data() + offset, sizeof value);
    return value;
}

bool hasBit(std::span<const std::uint8_t> block, std::uint16_t bit)
{
    return (block[bit / 8] & (1u << (bit % 8))) != 0;
}

TEST(DummyRecordSource, MakesTenRecordsOfPlausibleValues)
{
    test::TestReport report;
    // A record of a presence byte, then the amount, the date, the customer and the note.
    const std::vector<RecordFieldEntry> entries{
        {.field = &report.column(L"Orders.Amount"), .presenceBit = 0, .offset = 8},
        {.field = &report.column(L"Orders.Date"), .presenceBit = 1, .offset = 16},
        {.field = &report.column(L"Orders.Customer"), .presenceBit = 2, .offset = 20},
        {.field = &report.column(L"Orders.Notes"), .presenceBit = 3, .offset = 104},
    };
    constexpr std::uint32_t recordLength = 120;
    DSDummyRecordSource source(entries);
    const RefPtr<DSRecordBuffer> record = makeRef<DSRecordBuffer>();

    const DayNumber today = getTodayDayNumber();
    std::uint32_t records = 0;
    for (;; ++records) {
        record->allocateStoredBlock(StoredBlock::values, recordLength);
        bool taken = false;
        ASSERT_OK(source.fetch(*record, taken));
        if (!taken)
            break;
        const auto block = record->getStoredBlock(StoredBlock::values);
        EXPECT_TRUE(hasBit(block, 0) && hasBit(block, 1) && hasBit(block, 2));
        EXPECT_FALSE(hasBit(block, 3)) << "a memo is no part of the record";
        const double amount = read<double>(block, 8);
        EXPECT_GE(amount, 0);
        // A round trip through int leaves the amount unchanged only if it has no fraction.
        EXPECT_EQ(amount, static_cast<double>(static_cast<int>(amount)));
        const auto date = read<std::int32_t>(block, 16);
        EXPECT_LE(date, today);
        EXPECT_GE(date, today - 255);
        // The text ends within its field.
        const auto* text = reinterpret_cast<const wchar_t*>(block.data() + 20);
        // The customer field spans offsets 20 to 104, which is 84 bytes or 42 two-byte characters,
        // so 40 characters and the terminator fit.
        EXPECT_LT(std::wcslen(text), 41u);
    }
    EXPECT_EQ(records, DSDummyRecordSource::recordCount);

    // The source was just read to its end, so a record after this call shows that the rewind
    // worked.
    ASSERT_OK(source.rewind());
    bool taken = false;
    ASSERT_OK(source.fetch(*record, taken));
    EXPECT_TRUE(taken);
}

} // namespace
} // namespace zentyr

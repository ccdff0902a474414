#include "tests/records/buffers/RecordBufferFixture.h"

#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/RandomSeed.h"

#include <map>
#include <optional>
#include <random>
#include <string>

namespace zentyr::test {
namespace {

class RecordValuesTest : public ::testing::Test
{
protected:
    RecordValuesTest()
    {
        report.database.columns.push_back({L"Orders", L"Remarks", ValueType::string, 1200});
        amount = &report.column(L"Orders.Amount");
        date = &report.column(L"Orders.Date");
        customer = &report.column(L"Orders.Customer");
        remarks = &report.column(L"Orders.Remarks");
        formula = &report.addFormula(L"Twice", L"{Orders.Amount} * 2");
        source.addStored(*amount, 8);
        source.addStored(*date, 16);
        source.addStored(*customer, 20);
        source.addStored(*remarks, 20);
        source.addStored(*formula, 8);
    }

    FieldValueRef get(DSRecordBuffer& buffer, RDFieldDefinition& field, bool copy = false)
    {
        FieldValueRef value;
        EXPECT_EQ(buffer.getFieldValue(field, value, copy), Status::ok);
        return value;
    }

    TestReport report;
    FakeRecordSource source;
    RDFieldDefinition* amount;
    RDFieldDefinition* date;
    RDFieldDefinition* customer;
    RDFieldDefinition* remarks;
    RDFieldDefinition* formula;
};

TEST_F(RecordValuesTest, AFieldIsNullWhereItsBitIsClearUnlessTheReportTurnsNullsIntoDefaults)
{
    struct Case
    {
        NullConversion nulls;
        bool amountHasValue;
        bool dateHasValue;
        bool formulaHasValue;
    };
    const Case cases[] = {
        {{false, false}, false, false, false},
        {{true, false}, true, true, false},
        {{false, true}, false, false, true},
        {{true, true}, true, true, true},
    };
    for (const Case& each : cases) {
        source.nulls = each.nulls;
        HeldBuffer buffer(source);
        const FieldValueRef amountValue = get(*buffer, *amount);
        const FieldValueRef dateValue = get(*buffer, *date);
        const FieldValueRef formulaValue = get(*buffer, *formula);
        EXPECT_EQ(bool(amountValue), each.amountHasValue);
        EXPECT_EQ(bool(dateValue), each.dateHasValue);
        EXPECT_EQ(bool(formulaValue), each.formulaHasValue);
        if (amountValue)
            EXPECT_EQ(numberOf(amountValue), 0.0);
        if (dateValue) {
            const void* bytes = nullptr;
            ASSERT_EQ(dateValue->getValue(bytes), Status::ok);
            EXPECT_EQ(valueAs<std::uint32_t>(bytes), 0xFFFFFFFFu);
        }
    }
}

TEST_F(RecordValuesTest, ValuesAreLentFromTheBlockAndCopiedOnRequest)
{
    const double hundredths = 1234.0;
    FakeRecordSource::put(source.values, source.slots[amount], &hundredths, sizeof hundredths);
    HeldBuffer buffer(source);

    const FieldValueRef first = get(*buffer, *amount);
    ASSERT_TRUE(first);
    EXPECT_EQ(numberOf(first), 1234.0);
    EXPECT_EQ(get(*buffer, *amount), first);
    EXPECT_EQ(source.loads, 1);

    const FieldValueRef copyA = get(*buffer, *amount, true);
    const FieldValueRef copyB = get(*buffer, *amount, true);
    EXPECT_NE(copyA, copyB);
    EXPECT_NE(copyA, first);
    EXPECT_EQ(numberOf(copyB), 1234.0);

    // The parts are read again, but a short value's object points at the same place and is kept.
    buffer->setPartsLoaded(false);
    EXPECT_EQ(get(*buffer, *amount), first);
    EXPECT_EQ(source.loads, 2);
}

// A value object that a caller still holds when the buffer is cleared for the next record is never answered for
// that record: the record's own value is, whether the object was handed out at the record before or earlier, and
// whichever clearing ran.
TEST_F(RecordValuesTest, AValueHeldIntoTheNextRecordIsNotThatRecordsValue)
{
    HeldBuffer buffer(source);
    for (const bool keepingRoom : {false, true}) {
        std::vector<FieldValueRef> held;
        for (int at = 0; at < 6; ++at) {
            SCOPED_TRACE(at);
            const double hundredths = 100.0 * (at + 1) + (keepingRoom ? 7 : 0);
            source.values.assign(64, 0);
            FakeRecordSource::put(source.values, source.slots[amount], &hundredths, sizeof hundredths);
            keepingRoom ? buffer->clearKeepingRoom() : buffer->clearForNextRecord();
            const FieldValueRef value = get(*buffer, *amount);
            ASSERT_TRUE(value);
            EXPECT_EQ(numberOf(value), hundredths);
            for (const FieldValueRef& before : held)
                EXPECT_NE(value, before);
            // Held at every other record only: the records between hand out values that nobody keeps.
            if (at % 2 == 0)
                held.push_back(value);
        }
    }
}

// Saved records pack their values, so a slot may lie anywhere; readers take the bytes that they are given as their
// type, and are given them on its boundary.
TEST(PackedRecordValues, AValueOffItsTypesBoundaryIsAnsweredFromAnAlignedCopyOfTheRecordBeingRead)
{
    TestReport report;
    FakeRecordSource source;
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    RDFieldDefinition& date = report.column(L"Orders.Date");
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    // A bitmap byte, then the number, the date and the text one after another.
    source.addStored(amount, 1);
    source.addStored(date, 9);
    source.addStored(customer, 13);
    const auto fill = [&](double hundredths, std::int32_t day, std::wstring_view name) {
        source.values.assign(64, 0);
        FakeRecordSource::put(source.values, source.slots[&amount], &hundredths, sizeof hundredths);
        FakeRecordSource::put(source.values, source.slots[&date], &day, sizeof day);
        FakeRecordSource::put(source.values, source.slots[&customer], std::wstring(name).c_str(),
                              (name.size() + 1) * sizeof(wchar_t));
    };
    const auto bytesOf = [](const FieldValueRef& value) {
        const void* bytes = nullptr;
        if (value)
            EXPECT_OK(value->getValue(bytes));
        EXPECT_NE(bytes, nullptr);
        return reinterpret_cast<std::uintptr_t>(bytes);
    };
    fill(1234, 45000, L"Ann");
    HeldBuffer buffer(source);
    for (const bool again : {false, true}) {
        FieldValueRef value;
        ASSERT_OK(buffer->getFieldValue(amount, value));
        EXPECT_EQ(numberOf(value), again ? -5.0 : 1234.0);
        EXPECT_EQ(bytesOf(value) % alignof(double), 0u);
        ASSERT_OK(buffer->getFieldValue(date, value));
        const void* day = nullptr;
        ASSERT_OK(value->getValue(day));
        EXPECT_EQ(valueAs<std::int32_t>(day), again ? 1 : 45000);
        EXPECT_EQ(bytesOf(value) % alignof(std::int32_t), 0u);
        ASSERT_OK(buffer->getFieldValue(customer, value));
        EXPECT_EQ(textOf(value), again ? L"Bartholomew" : L"Ann");
        EXPECT_EQ(bytesOf(value) % alignof(wchar_t), 0u);
        // The next record, read into the same block: the copies follow it.
        fill(-5, 1, L"Bartholomew");
        buffer->setPartsLoaded(false);
    }
}

TEST_F(RecordValuesTest, OnlyAFieldDeclaredLongEnoughCanHoldTheMarkerOfALongText)
{
    // The same bytes in a short field and in a long one: two zero bytes and 0xFFFFFFFF.
    std::uint8_t markerBytes[8] = {};
    writeLongValueMarker(markerBytes);
    FakeRecordSource::put(source.values, source.slots[customer], markerBytes, sizeof markerBytes);
    FakeRecordSource::put(source.values, source.slots[remarks], markerBytes, sizeof markerBytes);
    source.longText = std::wstring(300, L'x');
    HeldBuffer buffer(source);

    const FieldValueRef shortValue = get(*buffer, *customer);
    ASSERT_TRUE(shortValue);
    EXPECT_EQ(textOf(shortValue), L"");

    const FieldValueRef longValue = get(*buffer, *remarks);
    ASSERT_TRUE(longValue);
    EXPECT_EQ(textOf(longValue), source.longText);
}

/// A text is read many times a record (the order check, the groups, the formulas, the totals): each read answers the
/// record's own text, short or long, lent or copied, whatever the records before it held.
TEST_F(RecordValuesTest, EachReadOfATextAnswersTheTextOfTheRecordBeingRead)
{
    source.longText = std::wstring(700, L'y');
    std::uint8_t markerBytes[8] = {};
    writeLongValueMarker(markerBytes);
    const std::wstring longMark = L"(long)";
    // What each record holds in the long field; empty is a null.
    const std::vector<std::wstring> records = {L"Short", longMark, L"Again", L"", longMark, longMark, L"x", L"x", L""};
    HeldBuffer buffer(source);
    for (std::size_t at = 0; at < records.size(); ++at) {
        SCOPED_TRACE(at);
        const std::wstring& text = records[at];
        source.values.assign(64, 0);
        if (text == longMark)
            FakeRecordSource::put(source.values, source.slots[remarks], markerBytes, sizeof markerBytes);
        else if (!text.empty())
            FakeRecordSource::put(source.values, source.slots[remarks], text.c_str(),
                                  (text.size() + 1) * sizeof(wchar_t));
        buffer->setPartsLoaded(false);
        const std::wstring expected = text == longMark ? source.longText : text;
        for (const bool copy : {false, false, true, false}) {
            const FieldValueRef value = get(*buffer, *remarks, copy);
            EXPECT_EQ(bool(value), !text.empty());
            if (value)
                EXPECT_EQ(textOf(value), expected);
        }
    }
}

TEST_F(RecordValuesTest, AValueReadFromTheBlocksAloneLoadsNothingAndLeavesTheBlocksAsTheyWere)
{
    const double hundredths = 1234.0;
    FakeRecordSource::put(source.values, source.slots[amount], &hundredths, sizeof hundredths);
    const wchar_t name[] = L"Ann";
    FakeRecordSource::put(source.values, source.slots[customer], name, sizeof name);
    RDFieldDefinition& total = report.addFormula(L"Total", L"{Orders.Amount} + 1");
    source.addComputed(total, 0);

    // Whether each field is read from the blocks alone, with the record's parts loaded or not and its nulls
    // converted or not: a long text may lie beside the record, a computed value is evaluated, and a null that
    // becomes its default is written into the block.
    struct Case
    {
        RDFieldDefinition* field;
        bool loaded;
        NullConversion nulls;
        bool alone;
    };
    const Case cases[] = {
        {amount, true, {}, true},           {customer, true, {}, true}, {date, true, {}, true},
        {remarks, true, {}, false},         {&total, true, {}, false},  {amount, false, {}, false},
        {date, true, {true, false}, false},
    };
    for (const Case& each : cases) {
        source.nulls = each.nulls;
        // What a buffer says of the field before any part is loaded holds for every record of the source.
        const BlocksReading reading = HeldBuffer(source)->blocksReadingOf(*each.field);
        HeldBuffer buffer(source);
        if (each.loaded) {
            get(*buffer, *amount);
            get(*buffer, *formula);
            ASSERT_TRUE(buffer->isDatabasePartLoaded() && buffer->isFormulaPartLoaded());
        }
        const int loads = source.loads;
        const auto block = buffer->getStoredBlock(StoredBlock::values);
        const std::vector<std::uint8_t> before(block.begin(), block.end());
        const bool alone = buffer->readsBlocksAlone(*each.field);
        EXPECT_EQ(alone, each.alone) << each.field->getName();
        EXPECT_EQ(buffer->readsBlocksAlone(reading), each.alone) << each.field->getName();
        get(*buffer, *each.field);
        if (alone) {
            EXPECT_EQ(source.loads, loads) << each.field->getName();
            const auto after = buffer->getStoredBlock(StoredBlock::values);
            EXPECT_TRUE(std::ranges::equal(after, before)) << each.field->getName();
        }
    }
    // Past the last record a stored value is null at once.
    HeldBuffer atEnd(source);
    atEnd->setAtEnd(true);
    const int loads = source.loads;
    EXPECT_TRUE(atEnd->readsBlocksAlone(*remarks));
    EXPECT_TRUE(atEnd->readsBlocksAlone(HeldBuffer(source)->blocksReadingOf(*remarks)));
    EXPECT_FALSE(get(*atEnd, *remarks));
    EXPECT_EQ(source.loads, loads);
}

TEST_F(RecordValuesTest, AValueThatWouldRunPastItsBlockIsNull)
{
    GuardPages guard;
    // The text has no terminator before the block ends, and the number's offset lies at its end.
    source.values.assign(24, 0x41);
    source.values[0] = 0xFF;
    source.slots[amount].recordOffset = 20;
    HeldBuffer buffer(source);
    EXPECT_FALSE(get(*buffer, *customer));
    EXPECT_FALSE(get(*buffer, *amount));
}

// A text's bytes are measured several characters a step: every length and offset, odd ones too (the stored blocks
// pack their values), against a walk of one character at a time.
TEST(PackedRecordValues, ATextIsMeasuredToItsFirstZeroCharacterFromAnyOffsetOrNotAtAllWhenItRunsPastTheBlock)
{
    const auto oneAtATime = [](std::span<const std::uint8_t> block, std::size_t offset) -> std::size_t {
        for (std::size_t at = offset; at + 2 <= block.size(); at += 2)
            if (block[at] == 0 && block[at + 1] == 0)
                return at - offset + 2;
        return 0;
    };
    const unsigned seed = printedSeed(L"ZENTYR_RECORD_VALUES_SEED", "record values");
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Bytes of zero are frequent, so that a character with one zero byte (such as 0x0100) sits beside the terminator.
    std::uniform_int_distribution<int> byte(0, 3);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> block(random() % 40);
        for (std::uint8_t& each : block)
            each = static_cast<std::uint8_t>(byte(random) == 0 ? 0 : random() % 256);
        for (std::size_t offset = 0; offset <= block.size() + 1; ++offset)
            ASSERT_EQ(textBytesIn(block, offset), oneAtATime(block, offset)) << "offset " << offset;
    }
    // A character of 0x8000 or more just before the terminator is not taken for it.
    const std::vector<std::uint8_t> high = {0x00, 0x80, 0x01, 0x00, 0x00, 0x80, 0x00, 0x00, 0x41, 0x00};
    EXPECT_EQ(textBytesIn(high, 0), 8u);
    EXPECT_EQ(textBytesIn(high, 2), 6u);
}

TEST_F(RecordValuesTest, TheLastReleaseDestroysTheValues)
{
    auto* buffer = new DSRecordBuffer(&source);
    buffer->addRef();
    buffer->addRef();
    buffer->release();
    EXPECT_EQ(buffer->getRefCount(), 1);
    buffer->clear();
    EXPECT_EQ(source.freedBlocks, 0);
    buffer->release();
}

} // namespace
// Two fields at one index of the same block, both off their boundaries: each keeps an aligned copy of its own, whose
// place stays the same from one record to the next, so that a value object made for it stays good.
TEST(PackedRecordValues, FieldsAtOneIndexOfTheSameBlockKeepTheirOwnAlignedCopies)
{
    TestReport report;
    FakeRecordSource source;
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    RDFieldDefinition& date = report.column(L"Orders.Date");
    source.addStored(amount, 1);
    source.addStored(date, 9).index = source.slots[&amount].index;
    const auto fill = [&](double hundredths, std::int32_t day) {
        source.values.assign(64, 0);
        FakeRecordSource::put(source.values, source.slots[&amount], &hundredths, sizeof hundredths);
        FakeRecordSource::put(source.values, source.slots[&date], &day, sizeof day);
    };
    const auto bytesOf = [&](DSRecordBuffer& buffer, RDFieldDefinition& field) {
        FieldValueRef value;
        const void* bytes = nullptr;
        EXPECT_OK(buffer.getFieldValue(field, value));
        if (value)
            EXPECT_OK(value->getValue(bytes));
        return bytes;
    };
    fill(1234, 45000);
    HeldBuffer buffer(source);
    const void* firstAmount = bytesOf(*buffer, amount);
    const void* firstDate = bytesOf(*buffer, date);
    ASSERT_NE(firstAmount, nullptr);
    ASSERT_NE(firstDate, nullptr);
    EXPECT_NE(firstAmount, firstDate);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(firstAmount) % alignof(double), 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(firstDate) % alignof(std::int32_t), 0u);
    EXPECT_EQ(valueAs<double>(firstAmount), 1234.0);
    EXPECT_EQ(valueAs<std::int32_t>(firstDate), 45000);

    fill(-5, 1);
    buffer->setPartsLoaded(false);
    EXPECT_EQ(bytesOf(*buffer, date), firstDate);
    EXPECT_EQ(bytesOf(*buffer, amount), firstAmount);
    EXPECT_EQ(valueAs<double>(firstAmount), -5.0);
    EXPECT_EQ(valueAs<std::int32_t>(firstDate), 1);
}

// The totals read a record's values as bytes: the same bytes as the value objects hold, null where the record has no
// value and the report keeps nulls, the default where it turns them into defaults, and nothing past the last record.
TEST_F(RecordValuesTest, TheTotalsReadTheSameBytesAsTheValueObjects)
{
    const double hundredths = 250;
    const double twice = 500;
    FakeRecordSource::put(source.values, source.slots[amount], &hundredths, sizeof hundredths);
    FakeRecordSource::put(source.values, source.slots[customer], L"Ann", sizeof L"Ann");
    FakeRecordSource::put(source.formulaValues, source.slots[formula], &twice, sizeof twice);
    struct Case
    {
        RDFieldDefinition* field;
        bool present;
    };
    const Case cases[] = {{amount, true}, {customer, true}, {formula, true}, {date, false}};
    for (const bool toDefaults : {false, true}) {
        source.nulls = {toDefaults, toDefaults};
        HeldBuffer buffer(source);
        for (const Case& each : cases) {
            RDFieldDefinition& field = *each.field;
            const void* bytes = nullptr;
            ASSERT_OK(buffer->getValueBytes(field, bytes));
            const FieldValueRef value = get(*buffer, field);
            const void* expected = nullptr;
            if (value)
                ASSERT_OK(value->getValue(expected));
            EXPECT_EQ(bytes, expected) << field.getFormulaForm();
            EXPECT_EQ(bytes != nullptr, each.present || toDefaults) << field.getFormulaForm();
        }
        const void* bytes = nullptr;
        ASSERT_OK(buffer->getValueBytes(*amount, bytes));
        EXPECT_EQ(valueAs<double>(bytes), 250.0);
        ASSERT_OK(buffer->getValueBytes(*date, bytes));
        if (toDefaults)
            EXPECT_EQ(valueAs<std::uint32_t>(bytes), 0xFFFFFFFFu);
        buffer->setAtEnd(true);
        ASSERT_OK(buffer->getValueBytes(*amount, bytes));
        EXPECT_EQ(bytes, nullptr);
    }
}

// A caller that asks for a field at every record keeps the slot that the buffer found: it is taken again only while
// the source's layout is the one that it was found in and only for its own field, and a source that numbers no layout
// has the slot looked up every time.
TEST_F(RecordValuesTest, AKeptSlotIsTakenOnlyForItsFieldAndLayout)
{
    const double hundredths = 250;
    FakeRecordSource::put(source.values, source.slots[amount], &hundredths, sizeof hundredths);
    FakeRecordSource::put(source.values, source.slots[customer], L"Ann", sizeof L"Ann");
    const DSFieldSlot& amountSlot = source.slots[amount];
    const DSFieldSlot& customerSlot = source.slots[customer];
    struct Case
    {
        const char* what;
        std::uint32_t layout;
        FieldPlaceHint hint;
        const DSFieldSlot* keptAfter;
    };
    const Case cases[] = {
        {"none kept", 7, {}, &amountSlot},
        {"kept in this layout", 7, {&amountSlot, 7}, &amountSlot},
        {"kept in another layout", 7, {&customerSlot, 6}, &amountSlot},
        {"another field's", 7, {&customerSlot, 7}, &amountSlot},
        {"a source without layouts", 0, {&customerSlot, 0}, nullptr},
    };
    for (const Case& each : cases) {
        source.counts.layout = each.layout;
        HeldBuffer buffer(source);
        FieldPlaceHint hint = each.hint;
        const void* bytes = nullptr;
        ASSERT_OK(buffer->getValueBytesHinted(*amount, bytes, hint));
        ASSERT_NE(bytes, nullptr) << each.what;
        EXPECT_EQ(valueAs<double>(bytes), 250.0) << each.what;
        if (each.keptAfter) {
            EXPECT_EQ(hint.place, each.keptAfter) << each.what;
            EXPECT_EQ(hint.layout, each.layout) << each.what;
        }
    }
    // A field that the run does not use keeps nothing.
    source.slots.erase(date);
    HeldBuffer buffer(source);
    FieldPlaceHint hint;
    const void* bytes = &hint;
    ASSERT_OK(buffer->getValueBytesHinted(*date, bytes, hint));
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(hint.place, nullptr);
}

// A buffer remembers its source's layout between hinted reads: once the slots are laid out anew (the counts numbered
// again), the same buffer and the same kept hint find the field where the new layout puts it, not where it was. A
// reader of several values that keeps their places with the layout that it found standing finds the buffer standing
// for no layout until it has read again, and then for the new one alone.
TEST_F(RecordValuesTest, AKeptSlotIsFoundAgainInTheSameBufferOnceTheSlotsAreLaidOutAnew)
{
    const auto layOut = [&](std::uint32_t offset, double hundredths) {
        source.counts.reset(report.definition());
        source.addStored(*amount, offset);
        source.values.assign(64, 0);
        FakeRecordSource::put(source.values, source.slots[amount], &hundredths, sizeof hundredths);
    };
    layOut(8, 250);
    HeldBuffer buffer(source);
    FieldPlaceHint hint;
    for (const auto& [offset, hundredths] : {std::pair(8u, 250.0), std::pair(24u, 999.0), std::pair(40u, -1.5)}) {
        if (offset != 8) {
            const std::uint32_t before = buffer->standingLayout();
            layOut(offset, hundredths);
            EXPECT_FALSE(buffer->standsForFixedReads()) << offset;
            EXPECT_NE(source.counts.layout, before) << offset;
        }
        buffer->setPartsLoaded(false);
        get(*buffer, *amount);
        get(*buffer, *formula);
        const void* bytes = nullptr;
        ASSERT_OK(buffer->getValueBytesHinted(*amount, bytes, hint));
        ASSERT_NE(bytes, nullptr) << offset;
        EXPECT_EQ(valueAs<double>(bytes), hundredths) << offset;
        EXPECT_EQ(hint.offset, offset);
        EXPECT_EQ(hint.layout, source.counts.layout);
        bytes = nullptr;
        ASSERT_TRUE(buffer->readFixedValue(*amount, hint, bytes)) << offset;
        EXPECT_EQ(valueAs<double>(bytes), hundredths) << offset;
        ASSERT_TRUE(buffer->standsForFixedReads()) << offset;
        EXPECT_EQ(buffer->standingLayout(), source.counts.layout) << offset;
    }
}

// The totals hold a value that they were given off its boundary while they read the record's other values: reading a
// later slot first in a record must not move the copy of an earlier one.
TEST_F(RecordValuesTest, AValueGivenOffItsBoundaryStaysWhileTheRecordsLaterSlotsAreRead)
{
    source.counts.reset(report.definition());
    source.slots.clear();
    source.addStored(*amount, 9);
    source.addStored(*customer, 40);
    source.addStored(*remarks, 40);
    source.addStored(*date, 19);
    source.addStored(*formula, 8);
    source.values.assign(64, 0);
    const double hundredths = 250;
    const std::int32_t day = 45000;
    FakeRecordSource::put(source.values, source.slots[amount], &hundredths, sizeof hundredths);
    FakeRecordSource::put(source.values, source.slots[date], &day, sizeof day);
    HeldBuffer buffer(source);
    buffer->setPartsLoaded(false);
    get(*buffer, *amount);
    get(*buffer, *formula);
    FieldPlaceHint amountHint;
    FieldPlaceHint dateHint;
    const void* amountBytes = nullptr;
    const void* dayBytes = nullptr;
    ASSERT_OK(buffer->getValueBytesHinted(*amount, amountBytes, amountHint));
    ASSERT_OK(buffer->getValueBytesHinted(*date, dayBytes, dateHint));
    ASSERT_NE(amountBytes, nullptr);
    ASSERT_NE(dayBytes, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(amountBytes) % alignof(double), 0u);
    EXPECT_EQ(valueAs<double>(amountBytes), hundredths);
    EXPECT_EQ(valueAs<std::int32_t>(dayBytes), day);
    // The copy has not moved: read again, the amount is answered from where it was given first.
    const void* again = nullptr;
    ASSERT_OK(buffer->getValueBytesHinted(*amount, again, amountHint));
    EXPECT_EQ(again, amountBytes);
}

// A caller that reads a field at every record (a formula's code, the totals) is given a value of a fixed size from
// the block where its hint places it: the value that the value object holds, where the block packs it for a formula,
// which copies it out, and on its type's boundary for the totals, which take it as its type. Every other value is
// left to the whole lookup: a null (which the report may turn into its default), a text, a summary, a value computed
// for the record, a record at the end, a part not yet loaded, and any value of a linked buffer, which answers through
// its linked record.
TEST(PackedRecordValues, AFixedSizeValueReadAtEveryRecordIsTheValueObjectsOwnOrLeftToTheWholeLookup)
{
    TestReport report;
    FakeRecordSource source;
    source.counts.layout = 3;
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    RDFieldDefinition& date = report.column(L"Orders.Date");
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    RDFieldDefinition& twice = report.addFormula(L"Twice", L"{Orders.Amount} * 2");
    RDFieldDefinition& total = report.addSum(amount);
    RDFieldDefinition& computed = report.addFormula(L"Thrice", L"{Orders.Amount} * 3");
    // Off their boundaries: a bitmap byte, then the number, the date and the text one after another.
    source.addStored(amount, 1);
    source.addStored(date, 9);
    source.addStored(customer, 13);
    source.addStored(twice, 3);
    source.addComputed(total, 0);
    source.addComputed(computed, 8);
    const auto fill = [&](double hundredths, std::optional<std::int32_t> day) {
        source.values.assign(64, 0);
        source.formulaValues.assign(64, 0);
        FakeRecordSource::put(source.values, source.slots[&amount], &hundredths, sizeof hundredths);
        if (day)
            FakeRecordSource::put(source.values, source.slots[&date], &*day, sizeof *day);
        FakeRecordSource::put(source.values, source.slots[&customer], L"Ann", sizeof L"Ann");
        const double doubled = 2 * hundredths;
        FakeRecordSource::put(source.formulaValues, source.slots[&twice], &doubled, sizeof doubled);
    };
    struct Case
    {
        RDFieldDefinition* field;
        bool fixed;
    };
    const Case cases[] = {{&amount, true},    {&date, true},   {&twice, true},
                          {&customer, false}, {&total, false}, {&computed, false}};
    HeldBuffer buffer(source);
    std::map<RDFieldDefinition*, FieldPlaceHint> hints;
    const auto read = [&](RDFieldDefinition& field) {
        const void* bytes = nullptr;
        return buffer->readFixedValue(field, hints[&field], bytes) ? bytes : nullptr;
    };
    fill(1234, 45000);
    // Nothing is loaded yet: the whole lookup loads it.
    EXPECT_EQ(read(amount), nullptr);
    EXPECT_EQ(source.loads, 0);
    for (const auto& [hundredths, day] : {std::pair(1234.0, std::optional(45000)), std::pair(-5.0, std::optional(1)),
                                          std::pair(7.0, std::optional<std::int32_t>())}) {
        fill(hundredths, day);
        buffer->setPartsLoaded(false);
        FieldValueRef loaded;
        ASSERT_OK(buffer->getFieldValue(amount, loaded));
        ASSERT_OK(buffer->getFieldValue(twice, loaded));
        for (const Case& each : cases) {
            const void* bytes = read(*each.field);
            FieldValueRef value;
            ASSERT_OK(buffer->getFieldValue(*each.field, value));
            const void* expected = nullptr;
            if (value)
                ASSERT_OK(value->getValue(expected));
            if (!each.fixed || !expected) {
                EXPECT_EQ(bytes, nullptr) << each.field->getFormulaForm();
                continue;
            }
            ASSERT_NE(bytes, nullptr) << each.field->getFormulaForm();
            const std::size_t size = fixedValueSize(each.field->getValueType());
            EXPECT_EQ(std::memcmp(bytes, expected, size), 0) << each.field->getFormulaForm();
            // The totals' reading gives the same value, on its boundary.
            const void* totals = nullptr;
            ASSERT_OK(buffer->getValueBytesHinted(*each.field, totals, hints[each.field]));
            EXPECT_EQ(std::memcmp(totals, expected, size), 0) << each.field->getFormulaForm();
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(totals) % size, 0u) << each.field->getFormulaForm();
        }
        EXPECT_EQ(valueAs<double>(read(amount)), hundredths);
        EXPECT_EQ(valueAs<double>(read(twice)), 2 * hundredths);
    }
    // A null that the report turns into its default is the whole lookup's to write.
    source.nulls = {true, true};
    EXPECT_EQ(read(date), nullptr);
    const void* defaulted = nullptr;
    ASSERT_OK(buffer->getValueBytesHinted(date, defaulted, hints[&date]));
    ASSERT_NE(defaulted, nullptr);
    EXPECT_EQ(valueAs<std::uint32_t>(defaulted), 0xFFFFFFFFu);
    buffer->setAtEnd(true);
    EXPECT_EQ(read(amount), nullptr);
    buffer->setAtEnd(false);
    EXPECT_NE(read(amount), nullptr);

    DSLinkedRecordBuffer* linked = new DSLinkedRecordBuffer(&source);
    linked->addRef();
    linked->setLinkedRecord(buffer.buffer);
    linked->setPartsLoaded(true);
    const void* bytes = nullptr;
    FieldPlaceHint hint;
    EXPECT_FALSE(linked->readFixedValue(amount, hint, bytes));
    linked->release();
}

// A record export keeps a value until the record moves on, so a text too is answered where it lies in the block: the
// very bytes that the lookup's value object points at. The lookup's alone are a text off its boundary (which it
// copies), one that does not end within its block, a null, and in a field long enough to hold the mark of a text kept
// beside the record, the mark and the empty text that it begins as; a value of a fixed size is answered as
// readFixedValue answers it. The bytes as the block holds them, which the totals compare with the record before's, are
// answered for a present text that ends within its block, on its boundary or not, but neither for the mark nor for
// the empty text that it begins as.
TEST_F(RecordValuesTest, AStoredTextIsAnsweredInPlaceWhereTheLookupsValuePoints)
{
    // Each case lays the slots out anew, as a new run does.
    const auto layOut = [&](std::uint32_t textOffset) {
        source.counts.reset(report.definition());
        source.slots.clear();
        source.addStored(*amount, 8);
        source.addStored(*customer, textOffset);
        source.addStored(*remarks, textOffset);
        source.addStored(*formula, 8);
    };
    enum class Holds { text, null, unterminated, longMark };
    struct Case
    {
        const wchar_t* name;
        RDFieldDefinition* field;
        std::uint32_t offset;
        Holds holds;
        std::wstring_view text;
        bool inPlace;
        /// The bytes as the block holds them are the text's, on a boundary or not.
        bool asTheyLie;
    };
    const Case cases[] = {
        {L"a text on its boundary", customer, 16, Holds::text, L"Ann Smith", true, true},
        {L"the empty text", customer, 16, Holds::text, L"", true, true},
        {L"a null", customer, 16, Holds::null, L"", false, false},
        {L"a text off its boundary", customer, 21, Holds::text, L"Bob", false, true},
        {L"a text that runs to the block's end", customer, 16, Holds::unterminated, L"", false, false},
        {L"a text of a long field", remarks, 16, Holds::text, L"Long", true, true},
        {L"the empty text of a long field", remarks, 16, Holds::text, L"", false, false},
        {L"the mark of a text beside the record", remarks, 16, Holds::longMark, L"", false, false},
    };
    source.longText = std::wstring(600, L'x');
    HeldBuffer buffer(source);
    std::map<RDFieldDefinition*, FieldPlaceHint> hints;
    for (const Case& each : cases) {
        layOut(each.offset);
        source.values.assign(64, 0);
        const double hundredths = 4200;
        FakeRecordSource::put(source.values, source.slots[amount], &hundredths, sizeof hundredths);
        const DSFieldSlot& slot = source.slots[each.field];
        std::uint8_t markBytes[8] = {};
        writeLongValueMarker(markBytes);
        if (each.holds == Holds::text || each.holds == Holds::unterminated)
            FakeRecordSource::put(source.values, slot, std::wstring(each.text).c_str(),
                                  (each.text.size() + 1) * sizeof(wchar_t));
        if (each.holds == Holds::longMark)
            FakeRecordSource::put(source.values, slot, markBytes, sizeof markBytes);
        if (each.holds == Holds::unterminated) {
            source.values.resize(slot.recordOffset + 8);
            std::fill(source.values.begin() + slot.recordOffset, source.values.end(), 'x');
        }
        buffer->setPartsLoaded(false);
        ASSERT_TRUE(get(*buffer, *amount)) << each.name;
        // The formulas' part is loaded too: a part not loaded is the lookup's to load.
        get(*buffer, *formula);
        const void* bytes = nullptr;
        const bool inPlace = buffer->readValueInPlace(*each.field, hints[each.field], bytes);
        EXPECT_EQ(inPlace, each.inPlace) << each.name;
        std::span<const std::byte> lying;
        EXPECT_EQ(buffer->storedBytesAsTheyLie(*each.field, hints[each.field], lying), each.asTheyLie) << each.name;
        // Whether the record holds the bytes of a text as an earlier record lent them.
        const auto holds = [&](std::wstring_view text) {
            const std::wstring withTerminator(text.data(), text.size() + 1);
            return buffer->holdsStoredBytes(*each.field, hints[each.field], std::as_bytes(std::span(withTerminator)));
        };
        if (each.asTheyLie) {
            const std::wstring withTerminator(each.text.data(), each.text.size() + 1);
            EXPECT_TRUE(std::ranges::equal(lying, std::as_bytes(std::span(withTerminator)))) << each.name;
            EXPECT_TRUE(holds(each.text)) << each.name;
        }
        // A longer text, a shorter one, and the empty text, which a long field's mark begins as.
        EXPECT_FALSE(holds(std::wstring(each.text) + L"s")) << each.name;
        if (!each.text.empty())
            EXPECT_FALSE(holds(each.text.substr(1))) << each.name;
        EXPECT_EQ(holds(L""), each.asTheyLie && each.text.empty()) << each.name;
        // The totals' reading, before any lookup of the record, and the lookup's value point at the same bytes.
        const void* totals = nullptr;
        ASSERT_OK(buffer->getValueBytesHinted(*each.field, totals, hints[each.field]));
        const FieldValueRef value = get(*buffer, *each.field);
        const void* expected = nullptr;
        if (value)
            ASSERT_OK(value->getValue(expected));
        if (inPlace) {
            ASSERT_TRUE(value) << each.name;
            EXPECT_EQ(bytes, expected) << each.name;
            EXPECT_EQ(textOf(value), each.text) << each.name;
        }
        if (each.holds != Holds::longMark)
            EXPECT_EQ(totals, expected) << each.name;
        else
            EXPECT_EQ(valueAsText(totals), valueAsText(expected)) << each.name;
        EXPECT_EQ(bool(value), each.holds == Holds::text || each.holds == Holds::longMark) << each.name;
        ASSERT_TRUE(buffer->readValueInPlace(*amount, hints[amount], bytes)) << each.name;
        EXPECT_EQ(valueAs<double>(bytes), hundredths) << each.name;
        std::span<const std::byte> number;
        ASSERT_TRUE(buffer->storedBytesAsTheyLie(*amount, hints[amount], number)) << each.name;
        EXPECT_TRUE(std::ranges::equal(number, std::as_bytes(std::span(&hundredths, 1)))) << each.name;
        const double other = hundredths + 1;
        EXPECT_TRUE(buffer->holdsStoredBytes(*amount, hints[amount], number)) << each.name;
        EXPECT_FALSE(buffer->holdsStoredBytes(*amount, hints[amount], std::as_bytes(std::span(&other, 1))))
            << each.name;
        // The hint of a text answers nothing to the readers of fixed-size values.
        EXPECT_FALSE(buffer->readFixedValue(*each.field, hints[each.field], bytes)) << each.name;
    }
    buffer->setAtEnd(true);
    const void* bytes = nullptr;
    EXPECT_FALSE(buffer->readValueInPlace(*customer, hints[customer], bytes));
    std::span<const std::byte> lying;
    EXPECT_FALSE(buffer->storedBytesAsTheyLie(*amount, hints[amount], lying));
}

TEST_F(RecordValuesTest, WhatTheSavedRecordsLeftInTheValueBlockHoldsOnlyUntilAnythingButTheNextHandOut)
{
    HeldBuffer buffer(source);
    const auto read = [&](std::uint64_t stamp) {
        const std::uint64_t held = buffer->savedExpansionHeld();
        buffer->storedBlockToFill(StoredBlock::values, 64);
        const std::uint64_t heldAtFill = buffer->savedExpansionHeld();
        buffer->keepSavedExpansion(stamp);
        return std::pair(held, heldAtFill);
    };
    EXPECT_EQ(read(7).second, 0u);
    // The next hand-out, alone or after the walk's setting aside of the blocks, keeps it.
    EXPECT_EQ(read(8).second, 7u);
    buffer->clearKeepingRoom();
    EXPECT_EQ(read(9).second, 8u);
    // Anything else that hands the block out, zeroes it or replaces it does not.
    using Change = void (*)(DSRecordBuffer&);
    const Change changes[] = {
        [](DSRecordBuffer& b) { b.storedBlockToFill(StoredBlock::values, 64); },
        [](DSRecordBuffer& b) { b.allocateStoredBlock(StoredBlock::values, 64); },
        [](DSRecordBuffer& b) { b.zeroStoredBlockFrom(StoredBlock::values, 60); },
        [](DSRecordBuffer& b) { b.setStoredBlock(StoredBlock::values, std::vector<std::uint8_t>(64, 1)); },
        [](DSRecordBuffer& b) {
            b.clearKeepingRoom();
            b.setStoredBlock(StoredBlock::values, std::vector<std::uint8_t>(64, 1));
        },
    };
    for (const Change change : changes) {
        read(5);
        change(*buffer);
        EXPECT_EQ(read(6).second, 0u);
    }
    // Another buffer holds nothing of this one's.
    read(5);
    HeldBuffer other(source);
    other->storedBlockToFill(StoredBlock::values, 64);
    EXPECT_EQ(other->savedExpansionHeld(), 0u);
}

TEST_F(RecordValuesTest, EachLayoutIsNumberedAnew)
{
    DSRecordSlotCounts first;
    DSRecordSlotCounts second;
    first.reset(report.definition());
    second.reset(report.definition());
    EXPECT_NE(first.layout, 0u);
    EXPECT_NE(second.layout, 0u);
    EXPECT_NE(first.layout, second.layout);
    const std::uint32_t before = first.layout;
    first.reset(report.definition());
    EXPECT_NE(first.layout, before);
}

} // namespace zentyr::test

namespace zentyr::test {
namespace {

/// Two fields that share an index (one in each block) are still told apart.
TEST_F(RecordValuesTest, FieldsAtOneIndexOfBothBlocksKeepTheirOwnValues)
{
    const double amountValue = 700;
    const double formulaValue = 1400;
    DSFieldSlot& formulaSlot = source.slots[formula];
    formulaSlot.index = source.slots[amount].index;
    FakeRecordSource::put(source.values, source.slots[amount], &amountValue, sizeof amountValue);
    FakeRecordSource::put(source.formulaValues, formulaSlot, &formulaValue, sizeof formulaValue);
    HeldBuffer buffer(source);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(numberOf(get(*buffer, *amount)), 700.0);
        EXPECT_EQ(numberOf(get(*buffer, *formula)), 1400.0);
    }
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

/// A record of an Others group, once read, carries the number of that group in its order formula, where sorting and
/// the group's name read it.
TEST_F(RecordValuesTest, ARecordOfAnOthersGroupCarriesItsGroupsNumber)
{
    HeldBuffer buffer(source);
    EXPECT_FALSE(get(*buffer, *formula));
    RecordGroupInfo info;
    info.isOthers = true;
    info.othersOrderField = formula;
    buffer->setGroupInfo(info);
    buffer->markOthersRecord(info);
    const FieldValueRef value = get(*buffer, *formula);
    ASSERT_TRUE(value);
    EXPECT_EQ(numberOf(value), -100.0);
}

} // namespace
} // namespace zentyr::test

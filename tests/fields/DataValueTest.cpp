#include "fields/FieldDocument.h"
#include "fields/values/DSSpilledDataValue.h"
#include "support/dates/Periods.h"
#include "support/errors/ErrorChain.h"
#include "tests/fields/FieldsFixture.h"
#include "tests/harness/StreamFixtures.h"

namespace zentyr::test {
namespace {

template <typename Scalar>
int compared(ValueType type, Scalar a, Scalar b, ValueOrder order = {})
{
    return compareTypedValues(&a, &b, type, order);
}

std::wstring textOf(const DSFieldDataValue& value)
{
    const void* bytes = nullptr;
    EXPECT_OK(value.getValue(bytes));
    return bytes ? std::wstring(valueAsText(bytes)) : L"null";
}

TEST(TypedValue, OrdersByTypeConditionAndDirection)
{
    EXPECT_LT(compared<std::uint8_t>(ValueType::int8, 0xFF, 1), 0);
    EXPECT_GT(compared<std::uint32_t>(ValueType::uint32, 0xFFFFFFFF, 1), 0);
    EXPECT_GT(compared(ValueType::currency, 1.0, 2.0, {.descending = true}), 0);
    EXPECT_EQ(compared(ValueType::blob, 1, 2), 0);

    const double number = -1;
    EXPECT_LT(compareTypedValues(nullptr, &number, ValueType::number), 0);
    EXPECT_GT(compareTypedValues(nullptr, &number, ValueType::number, {.descending = true}), 0);

    const DateTime early{dateToDayNumber(2005, 1, 1), timeToSecondOfDay(10, 5, 0)};
    const DateTime late{early.day, timeToSecondOfDay(10, 59, 0)};
    EXPECT_EQ(compared(ValueType::dateTime, early, late), 0);
    EXPECT_EQ(compared(ValueType::dateTime, early, late, {static_cast<int>(Period::hour)}), 0);
    EXPECT_LT(compared(ValueType::dateTime, early, late, {exactCondition(ValueType::dateTime)}), 0);
    EXPECT_EQ(compared(ValueType::date, early.day, early.day + 30, {static_cast<int>(Period::month)}), 0);

    const StringComparison byLength{
        [](const wchar_t* a, const wchar_t* b, const void*) { return lstrlenW(a) - lstrlenW(b); }};
    EXPECT_LT(compareTypedValues(L"z", L"aa", ValueType::persistentMemo, {.strings = byLength}), 0);
}

TEST(TypedValue, BooleanConditionsSayWhereAGroupEnds)
{
    // For the pairs no-no, no-yes, yes-no and yes-yes, in the order of the conditions.
    const char* const ends[] = {".xx.", ".x..", "..x.", "..xx", "xx..", ".x.x", "x.x."};
    for (int condition = 0; condition < std::ssize(ends); ++condition) {
        std::string found;
        for (const std::uint16_t pair : {0, 1, 2, 3})
            found += compared<std::uint16_t>(ValueType::boolean, pair / 2, pair % 2, {condition}) != 0 ? 'x' : '.';
        EXPECT_EQ(found, ends[condition]) << condition;
    }
}

TEST(TypedValue, StoredFormsHaveTheSizeAndThenTheValue)
{
    const std::int16_t seven = 7;
    const DateTime moment{1, 2};
    EXPECT_EQ(valueToNumber(ValueType::int16, &seven), 700);
    const auto archived = storedArchive([&](CSArchive& archive) {
        RETURN_IF_ERROR(writeTypedValueToArchive(ValueType::int16, &seven, archive));
        RETURN_IF_ERROR(writeTypedValueToArchive(ValueType::dateTime, &moment, archive));
        return writeTypedValueToArchive(ValueType::persistentMemo, L"not stored", archive);
    });
    EXPECT_TRUE(hasBytes(archived, "0200 0700  0800 01000000 02000000  0000"));

    const RecordType record{1, defaultRecordVersion};
    const double number = 150;
    for (const auto& [type, bytes] : std::initializer_list<std::pair<ValueType, const void*>>{
             {ValueType::string, L"a text that is too long to lie inside"},
             {ValueType::string, L""},
             {ValueType::number, &number},
             {ValueType::uint8, &seven},
             {ValueType::boolean, &seven},
             {ValueType::dateTime, &moment},
             {ValueType::date, nullptr}}) {
        ValueBytes read(ValueType::number, &number);
        ASSERT_OK(roundTripRecords(
            [&](CSRecordStream& stream) {
                return stream.writeRecord(record, [&] { return writeTypedValueToStream(type, bytes, stream); });
            },
            [&](CSRecordStream& stream) {
                return stream.readRecord(record, [&] { return readTypedValueFromStream(type, read, stream); });
            }));
        EXPECT_TRUE(read == ValueBytes(type, bytes)) << static_cast<int>(type);
    }
}

using DataValue = FieldsFixture;

TEST_F(DataValue, ACachedValueOutlivesItsSource)
{
    std::wstring source = L"abc";
    const auto value = makeRef<DSCachedDataValue>(&report.column(L"Customer"), source.c_str());
    source = L"xyz";
    EXPECT_EQ(textOf(*value), L"abc");
    EXPECT_EQ(value->size(), 8u);
    EXPECT_TRUE(value->valueLess(DSFieldDataValue(value->getField(), source.c_str())));

    // A memo is copied to its end, whatever length its field declares, and may be set from its own bytes.
    DSCachedDataValue memo(&report.column(L"Notes"), L"a memo of some length");
    const void* bytes = nullptr;
    ASSERT_OK(memo.getValue(bytes));
    ASSERT_OK(memo.setValue(valueAsText(bytes).substr(2).data()));
    EXPECT_EQ(textOf(memo), L"memo of some length");
    EXPECT_EQ(valueAsText(memo.detachBytes().get()), L"memo of some length");
    EXPECT_EQ(textOf(memo), L"null");
}

TEST_F(DataValue, ACachedValueFindsItsFieldAgainThroughTheDocument)
{
    struct Document : MemoryStreamDocument, FieldDocument
    {
        RDFieldManager* fields = nullptr;
        RDFieldManager* getFieldManager() const override { return fields; }
    } document;
    document.fields = &manager;

    const FieldUse customer(&report.column(L"Customer"));
    DSCachedDataValue stored(customer.get(), L"abc");
    const auto bytes = storedArchive([&](CSArchive& archive) { return stored.serialize(archive); });
    DSCachedDataValue loaded;
    const auto load = [&](std::span<const std::byte> some) {
        return loadArchive(some, [&](CSArchive& archive) { return loaded.serialize(archive); }, &document);
    };
    expectTruncationsFail(bytes, load);
    ASSERT_OK(load(bytes));
    EXPECT_EQ(loaded.getField(), customer.get());
    EXPECT_EQ(textOf(loaded), L"abc");
}

TEST_F(DataValue, ASpilledValueIsReadWhenAskedForAndAFailedReadIsNotKept)
{
    CSMemFile store;
    DSSpilledDataValue value({&report.column(L"Notes"), &store, 4, 2});
    const void* bytes = nullptr;
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(value.getValue(bytes), DataValueError::cannotLoad);
        EXPECT_EQ(bytes, nullptr);
    }

    ASSERT_OK(store.seekToBegin());
    ASSERT_OK(store.write(L"xabc", 8));
    EXPECT_EQ(textOf(value), L"ab");
    value.freeGlobalMemory();
    HGLOBAL memory = nullptr;
    ASSERT_OK(value.getGlobalHandle(memory));
    EXPECT_STREQ(LockedGlobal<wchar_t>(memory).get(), L"ab");
    EXPECT_EQ(value.setValue(L""), Status::notImplemented);
}

} // namespace
} // namespace zentyr::test

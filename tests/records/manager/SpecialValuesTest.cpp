/*
 * Checks how the title, print date, data date and data time reach a record, and which of them a
 * later refresh replaces. The fixture registers four special fields with a fake record source and
 * builds a buffer over it. The tests put facts in the document, run fillSpecialValues and read the
 * values back. A refresh comes after such a fill and moves the print date alone. The last test
 * fills a data source record and reads its slots by index.
 */
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "records/buffers/DSDataSourceRecord.h"
#include "records/manager/SpecialFieldValues.h"
#include "tests/harness/StatusChecks.h"
#include "tests/records/buffers/RecordBufferFixture.h"

namespace zentyr::test {
namespace {

class SpecialValues : public testing::Test
{
protected:
    // Each call gives its field the next 256 bytes of the computed block: the four fixture fields
    // start at 0, 256, 512 and 768, and the block length ends at 1024.
    RDSpecialVarFieldDefinition& use(SpecialVarType type)
    {
        RDSpecialVarFieldDefinition* field = nullptr;
        EXPECT_OK(report.fields().getSpecialVarField(type, field));
        uses.emplace_back(field);
        source.addComputed(*field, nextOffset);
        // Room for a text of the test's length in the block.
        nextOffset += 256;
        source.counts.computedBlockLength = nextOffset;
        return *field;
    }

    FieldValueRef valueOf(RDFieldDefinition& field)
    {
        FieldValueRef value;
        EXPECT_OK(record->getFieldValue(field, value));
        return value;
    }

    // Gives -1 when the value has no bytes, a number that no test expects.
    std::int32_t numberIn(RDFieldDefinition& field)
    {
        const FieldValueRef value = valueOf(field);
        const void* bytes = nullptr;
        EXPECT_TRUE(value);
        EXPECT_OK(value->getValue(bytes));
        return bytes ? *static_cast<const std::int32_t*>(bytes) : -1;
    }

    TestReport report;
    RDReportDocument& document = *report.document;
    std::vector<FieldUse> uses;
    FakeRecordSource source;
    std::uint32_t nextOffset = 0;
    // Members are initialized in declaration order: the ones that use() touches must stand above
    // these fields, and the record below them, so that it is built over a source that knows all
    // four.
    RDSpecialVarFieldDefinition& title = use(SpecialVarType::reportTitle);
    RDSpecialVarFieldDefinition& printDate = use(SpecialVarType::printDate);
    RDSpecialVarFieldDefinition& dataDate = use(SpecialVarType::dataDate);
    RDSpecialVarFieldDefinition& dataTime = use(SpecialVarType::dataTime);
    HeldBuffer record{source};
};

TEST_F(SpecialValues, KeepTheFactsOfTheRunAndARefreshChangesOnlyThePrintDate)
{
    document.getSummaryInfo().setTitle(L"Sales by region");
    document.setPrintDate(80000, true);
    document.setPrintTime(3600, true);
    // Only the time is given: 7200 must win over the print time of 3600, while the date is left to
    // be filled in.
    SpecialValueSource facts{document, SpecialValueSource::unset, 7200};
    ASSERT_OK(fillSpecialValues(*record, facts));
    // Data read without a date of its own takes the print date.
    EXPECT_EQ(facts.savedDataDate, 80000);
    EXPECT_EQ(facts.savedDataTime, 7200);
    EXPECT_EQ(textOf(valueOf(title)), L"Sales by region");
    EXPECT_EQ(numberIn(dataDate), 80000);
    EXPECT_EQ(numberIn(dataTime), 7200);

    document.setPrintDate(80005, true);
    ASSERT_OK(refreshPrintDateTime(*record, document));
    EXPECT_EQ(numberIn(printDate), 80005);
    EXPECT_EQ(textOf(valueOf(title)), L"Sales by region");
    EXPECT_EQ(numberIn(dataDate), 80000);
    EXPECT_EQ(numberIn(dataTime), 7200);
}

TEST_F(SpecialValues, FreshRecordsAreOfTodayAndLongTitlesAreCut)
{
    document.getSummaryInfo().setTitle(std::wstring(70000, L'T'));
    // The last argument marks the records as fresh, so today replaces the given date of 1. The
    // print date was not set before and is set by the fill.
    SpecialValueSource facts{document, 1, 1, true};
    ASSERT_OK(fillSpecialValues(*record, facts));
    EXPECT_EQ(facts.savedDataDate, getTodayDayNumber());
    EXPECT_NE(document.getPrintDate(), RDReportDocument::notSet);
    EXPECT_EQ(textOf(valueOf(title)).size(), 65534u);
}

/// A data source's record keeps the same facts in the values of its special fields' slots.
TEST_F(SpecialValues, ADataSourceRecordKeepsThemInItsSlots)
{
    document.getSummaryInfo().setTitle(L"Sales by region");
    document.setPrintDate(80000, true);
    const auto sourceRecord = makeRef<DSDataSourceRecord>();
    SourceLevelFields fields;
    std::uint16_t bit = 0;
    // The order of this list decides the slot indexes read below: title 0, data date 1, print date
    // 2. The bit ends at 3, the slot count.
    for (RDFieldDefinition* field :
         {static_cast<RDFieldDefinition*>(&title), static_cast<RDFieldDefinition*>(&dataDate),
          static_cast<RDFieldDefinition*>(&printDate)})
        fields.specials.push_back({.field = field, .kind = FieldSlotKind::sourceLevel, .nullBit = bit++});
    fields.otherSlotCount = bit;
    sourceRecord->setFields(fields);
    const auto blockOf = [&](std::uint16_t index) {
        return sourceRecord->getValueBlock(DSDataSourceRecord::Side::others, index);
    };
    // Gives -1 when the block is absent or is not exactly four bytes long.
    const auto numberAt = [&](std::uint16_t index) {
        std::int32_t number = -1;
        if (const std::vector<std::uint8_t>* block = blockOf(index); block && block->size() == sizeof number)
            std::memcpy(&number, block->data(), sizeof number);
        return number;
    };

    SpecialValueSource facts{document, 79990, 7200};
    ASSERT_OK(fillSpecialValues(*sourceRecord, facts));
    ASSERT_NE(blockOf(0), nullptr);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(blockOf(0)->data())), L"Sales by region");
    EXPECT_EQ(numberAt(1), 79990);
    EXPECT_EQ(numberAt(2), 80000);

    document.setPrintDate(80005, true);
    ASSERT_OK(refreshPrintDateTime(*sourceRecord, document));
    EXPECT_EQ(numberAt(2), 80005);
    EXPECT_EQ(numberAt(1), 79990);
}

} // namespace
} // namespace zentyr::test

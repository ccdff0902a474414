/*
 * Writes field formats as tagged records and as archives, reads them back and compares the options
 * and formulas. Two kinds of test complement each other: round trips show that nothing is lost,
 * while fixed bytes and tag lists hold the layout that stored data relies on. The fixture walks
 * the option and condition tables of each kind, so a new table row joins the round trip without a
 * change here. Data in older forms is built by hand, because it has to load too.
 */
#include "tests/formats/FormatsFixture.h"
#include "tests/harness/StreamFixtures.h"

namespace zentyr::test {
namespace {

// Its helpers address a kind by casting an index, so the values of FieldFormatKind must run from 0
// without gaps up to fieldFormatKindCount.
class FieldFormatStorageTest : public ConditionsFixture
{
protected:
    /// Moves every option off its default, and gives each formula a text of its own.
    void changeEverything(RDFieldFormat& format)
    {
        for (std::size_t i = 0; i < fieldFormatKindCount; ++i) {
            RDFormatOptionsBase& kind = format.kind(static_cast<FieldFormatKind>(i));
            for (const OptionRow& row : kind.getTable().options) {
                // One serial number runs through options and formulas, so no two texts are alike
                // and a value that landed in the wrong option would be noticed.
                const std::wstring text = std::to_wstring(++m_serial);
                const double number = row.access.get(kind).number;
                // A flag flips between 0 and 1, and any other number goes up by one: 1 becomes 0
                // for a flag, while 2 decimals become 3. The setter is handed the number and the
                // text together, whatever the option's type.
                row.access.set(kind, {row.access.type == OptionType::flag ? 1 - number : number + 1, text});
            }
            for (const ConditionRow& row : kind.getTable().conditions)
                addCondition(kind, row.property, L"DefaultAttribute // " + std::to_wstring(++m_serial));
        }
    }

    static void expectSame(const RDFieldFormat& a, const RDFieldFormat& b)
    {
        for (std::size_t i = 0; i < fieldFormatKindCount; ++i) {
            const RDFormatOptionsBase& kindA = a.kind(static_cast<FieldFormatKind>(i));
            const RDFormatOptionsBase& kindB = b.kind(static_cast<FieldFormatKind>(i));
            EXPECT_TRUE(kindA.hasSameOptions(kindB)) << "kind " << i;
            for (const ConditionRow& row : kindA.getTable().conditions) {
                // Also runs for a default format, so a property without a formula has to compare
                // equal on both sides.
                EXPECT_TRUE(
                    formulasEqual(kindA.getConditions()->get(row.property), kindB.getConditions()->get(row.property)))
                    << "property " << static_cast<int>(row.property);
            }
        }
    }

    /// What follows the header of the first record.
    template <class Write>
    static std::vector<std::byte> recordBody(Write write, std::uint16_t tag)
    {
        std::vector<std::byte> body;
        EXPECT_OK(loadRecords(storedRecords(write), [&](CSRecordStream& stream) {
            RETURN_IF_ERROR(stream.openRecord({.tag = tag, .version = formatRecordVersion}));
            // Directly after opening, what is left in the record is its whole body. Records that
            // follow are not read.
            return stream.readBytes(body, stream.moreInRecord());
        }));
        return body;
    }

private:
    // Raised before each use, so the first text is "1".
    int m_serial = 0;
};

TEST_F(FieldFormatStorageTest, EveryOptionAndFormulaSurvivesRecordsAndArchives)
{
    RDFieldFormat format;
    changeEverything(format);

    // Filled by createFromRecords, so the round trip must be asserted before the pointer is
    // dereferenced.
    std::unique_ptr<RDFieldFormat> fromRecords;
    ASSERT_OK(roundTripRecords(
        [&](CSRecordStream& stream) { return format.writeRecords(stream); },
        [&](CSRecordStream& stream) { return RDFieldFormat::createFromRecords(stream, fields, fromRecords); }));
    expectSame(format, *fromRecords);

    // One object takes both loads below. The first fills it with options and formulas, and the
    // second, from a default format, has to clear them away again.
    RDFieldFormat fromArchive;
    const auto restore = [&](const RDFieldFormat& snapshot) {
        ASSERT_OK(roundTripArchive([&](CSArchive& archive) { return snapshot.storeToArchive(archive); },
                                   [&](CSArchive& archive) { return fromArchive.loadFromArchive(archive, fields); }));
        expectSame(snapshot, fromArchive);
    };
    restore(format);
    // Undoing the adding of a formula takes it away again.
    restore(RDFieldFormat());
}

TEST_F(FieldFormatStorageTest, RecordsHaveTheirLayout)
{
    const auto bodyOf = [](const auto& instance, std::uint16_t tag) {
        return recordBody([&](CSRecordStream& stream) { return instance.writeRecords(stream); }, tag);
    };
    // Quoted parts are characters and the rest is hexadecimal; each text ends with a zero byte.
    // Changing the order or width of a field breaks this comparison and the reading of stored
    // records.
    EXPECT_TRUE(hasBytes(bodyOf(RDNumericFieldFormatInstance(), 248),
                         "0000 01 0001 0001 0002 09 00 0000 00 ','00 '.'00 '$'00 0001 0000 0000 "
                         "'<Default Format>'00 0000 00 00"));
    EXPECT_TRUE(
        hasBytes(bodyOf(RDDateFieldFormatInstance(), 242), "00 00 01 01 02 01 02 01 00 '-'00 '-'00 00 00 00 00"));
    // The default AM and PM texts carry a leading space, which is what parts them from the digits.
    EXPECT_TRUE(hasBytes(bodyOf(RDTimeFieldFormatInstance(), 246), "00 01 00 00 00 ' AM'00 ' PM'00 ':'00 ':'00"));
    EXPECT_TRUE(hasBytes(bodyOf(RDStringFieldFormatInstance(), 250),
                         "01 00000000 00000000 00000000 0000 00 00 00010000 00000000 00"));

    const RDNumericFieldFormatInstance number;
    // The export record is more compact than the stored one, yet it holds the same four texts.
    EXPECT_TRUE(hasBytes(recordBody([&](CSRecordStream& stream) { return number.writeExportRecord(stream); }, 19),
                         "16 01 02 09 00 00 ','00 '.'00 '$'00 '<Default Format>'00"));
}

TEST_F(FieldFormatStorageTest, KindsComeInTheirOrder)
{
    const auto tagsOf = [](auto write) {
        std::vector<int> tags;
        EXPECT_OK(loadRecords(storedRecords(write), [&](CSRecordStream& stream) {
            // Each record is closed without reading its body. The loop ends when no further header
            // can be read, which is not an error here.
            for (RecordHeader header; succeeded(stream.readRecordHeader(header)) && succeeded(stream.closeRecord());)
                tags.push_back(header.tag);
            return Status::ok;
        }));
        return tags;
    };
    const RDFieldFormat format;
    // One tag comes twice in a row, as 19 does in the export below, where number and currency
    // share a record layout. Their position alone tells them apart.
    EXPECT_THAT(tagsOf([&](CSRecordStream& stream) { return format.writeRecords(stream); }),
                testing::ElementsAre(234, 241, 249, 249, 239, 243, 247, 245, 251, 235));
    EXPECT_THAT(tagsOf([&](CSRecordStream& stream) { return format.writeExportRecord(stream, ExportedKinds::all); }),
                testing::ElementsAre(16, 18, 19, 19, 25, 22, 23, 24, 21, 17));
    EXPECT_THAT(
        tagsOf([&](CSRecordStream& stream) { return format.writeExportRecord(stream, ExportedKinds::stringOnly); }),
        testing::ElementsAre(16, 21, 17));
}

TEST_F(FieldFormatStorageTest, AnOlderRecordLeavesLaterOptionsAlone)
{
    const auto write = [](CSRecordStream& stream) {
        // Its rounding is finer than its one decimal place.
        const auto body = fromHex("0000 03 0001 0001 0001 06 00 0000 00 ','00 '.'00 '$'00 0000");
        return stream.writeRecord(formatRecord(248, LengthWidth::byte), std::span(body));
    };
    RDNumericFieldFormatInstance number;
    ASSERT_OK(loadRecords(storedRecords(write), [&](CSRecordStream& in) { return number.readRecords(in, fields); }));
    EXPECT_EQ(number.negativeType, NegativeType::bracketed);
    EXPECT_EQ(number.decimalPlaces, 1);
    // The stored rounding is brought into line with the single decimal place.
    EXPECT_EQ(number.roundingType, RoundingType::tenth);
    // This option and the zero text are absent from the short body, so they keep their defaults
    // and the early end is no error.
    EXPECT_FALSE(number.allowFieldClipping);
    EXPECT_EQ(number.zeroValueString, defaultZeroValueString);
}

TEST_F(FieldFormatStorageTest, LoadsTheLegacyForm)
{
    const auto bytes = storedArchive([](CSArchive& archive) {
        const auto words = fromHex("0005 0005 0100 0100 0300 0000 0100 0200");
        RETURN_IF_ERROR(archive.write(std::span(words), L". ", L" ", L", ", formatLegacyVersion));
        // The reader expects an object for each of nine formulas; a null object stands for no
        // formula.
        for (int formula = 0; formula < 9; ++formula)
            RETURN_IF_ERROR(archive.writeObject(nullptr));
        return Status::ok;
    });
    RDDateFieldFormat date;
    const auto load = [&](std::span<const std::byte> stored) {
        return loadArchive(stored, [&](CSArchive& archive) { return date.serialize(archive); });
    };
    ASSERT_OK(load(bytes));
    EXPECT_EQ(date.monthType, MonthType::longName);
    EXPECT_EQ(date.windowsDefaultType, WindowsDateType::none);
    EXPECT_EQ(date.dayOfWeekSeparator, L", ");
    // Bytes cut short must end in an error and not in a half-read date format.
    expectTruncationsFail(bytes, load);
    // Four bytes are enough to be refused for the version and not for missing data, so the version
    // is checked before anything after it is read.
    EXPECT_EQ(load(fromHex("0005 0105")), StreamError::badVersion);
}

} // namespace
} // namespace zentyr::test

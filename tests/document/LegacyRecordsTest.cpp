/*
 * Feeds hand-built bytes to the readers of single legacy records and compares the fields they
 * return. Records are collected in TaggedRecords, put into a TLVRecordBuffer and read through a
 * MemoryTLVFile; a few functions are called on plain bytes or values instead. Many record types
 * come in several lengths, called editions here, and the tests fix which lengths are accepted,
 * what a short one gives for the fields it lacks and which are refused with invalidTlvRecord.
 * Where a test reads several records from one file, the calls must follow the order in which the
 * records were added.
 */
#include "support/streams/LegacyBytes.h"
#include "document/legacy/LegacyDrawingRecords.h"
#include "document/legacy/LegacyFieldRecords.h"
#include "document/legacy/LegacyObjectFormat.h"
#include "document/legacy/LegacyReportKindLayout.h"
#include "document/legacy/LegacySectionNumbers.h"
#include "document/legacy/LegacySectionRecords.h"
#include "support/errors/ErrorMessages.h"
#include "support/streams/TLVFileKinds.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TaggedRecords.h"

#include <gmock/gmock.h>

#include <cstring>

namespace zentyr {
namespace {

using namespace test;

/// Reads one record of the given data with the reader.
template <typename Value, typename Read>
Status readOne(std::uint16_t tag, const Bytes& data, Value& value, Read read)
{
    // The buffer is declared before the file built over it, so it is destroyed after it. Value
    // belongs to the caller: a test that passes the same one twice also sees whether the reader
    // resets fields which the second record lacks.
    const TLVRecordBuffer buffer(TaggedRecords().add(tag, data).bytes());
    MemoryTLVFile file(buffer);
    return read(file, value);
}

TEST(LegacyRecords, AReferenceHeaderOfTwoBytesHasColumnsZero)
{
    // The accepted lengths are 2 bytes and from 6 on. 3 and 5 end inside the columns and are
    // refused, while 9 shows that bytes after the columns do no harm.
    const std::pair<std::size_t, Status> editions[] = {
        {1, FileError::invalidTlvRecord}, {2, Status::ok}, {3, FileError::invalidTlvRecord},
        {5, FileError::invalidTlvRecord}, {6, Status::ok}, {9, Status::ok},
    };
    for (const auto& [length, expected] : editions) {
        SCOPED_TRACE(length);
        Bytes data;
        // Three words make 6 bytes, which resize then cuts or extends. At 2 bytes just the first
        // word is left, and both columns must be 0; from 6 on they are 11 and 12, together 23.
        data.word(0).word(11).word(12).resize(length);
        LegacyReferenceHeader header;
        ASSERT_EQ(readOne(0x1007, data, header, readLegacyReferenceHeader), expected);
        if (expected == Status::ok)
            EXPECT_EQ(header.firstColumn + header.secondColumn, length >= 6 ? 23 : 0);
    }
}

TEST(LegacyRecords, FormulaHeadersAndCountsTakeTheirEditionsDefaults)
{
    LegacyFormulaCounts counts;
    ASSERT_OK(readOne(0x100B, Bytes().word(3), counts, readLegacyFormulaCounts));
    EXPECT_EQ(counts.formulas, 3);
    EXPECT_EQ(counts.parameterFields, 0) << "a record of 2 bytes has no parameter fields";

    // Type, length, then the flags in the order first, third, second; the references; the kind.
    Bytes full;
    full.word(6).word(8).word(1).word(3).word(2).word(4).word(5);
    // Five words, 10 bytes, reach to the last flag; the sixth adds the reference count at 12 bytes
    // and the seventh the kind at 14. Lengths of 11 and 13 cut a word in two and are refused, and
    // 20 is accepted although it goes past the last field.
    const std::pair<std::size_t, Status> editions[] = {
        {10, Status::ok}, {11, FileError::invalidTlvRecord},
        {12, Status::ok}, {13, FileError::invalidTlvRecord},
        {14, Status::ok}, {20, Status::ok},
    };
    for (const auto& [length, expected] : editions) {
        SCOPED_TRACE(length);
        LegacyFormulaHeader header;
        ASSERT_EQ(readOne(0x100C, Bytes(full).resize(length), header, readLegacyFormulaHeader), expected);
        if (expected != Status::ok)
            continue;
        EXPECT_EQ(header.valueType, 6);
        // The flags have three different values, so a reader that took them in plain sequence
        // would swap the second and the third and fail here.
        EXPECT_EQ(header.firstFlag, 1);
        EXPECT_EQ(header.secondFlag, 2);
        EXPECT_EQ(header.thirdFlag, 3);
        EXPECT_EQ(header.referenceCount, length >= 12 ? 4 : 0);
        EXPECT_EQ(header.kind, length >= 14 ? 5 : 0);
    }
}

TEST(LegacyRecords, GroupOptionsOfEightBytesClearTheGroupSortingAndOtherLengthsAreLeft)
{
    Bytes full;
    // Eight words, 16 bytes: the condition 7 is at offset 4, the sort direction 3 at 6, the group
    // count 2 at 8 and the second group sorting 9 at 14.
    full.word(0).word(0).word(7).word(3).word(2).word(0).word(1).word(9);
    LegacyGroupOptions options;
    ASSERT_OK(readOne(0x1012, full, options, readLegacyGroupOptions));
    EXPECT_TRUE(options.read);
    EXPECT_EQ(options.condition, 7);
    EXPECT_EQ(options.sortDirection, 3);
    EXPECT_EQ(options.specifiedGroupCount, 2);
    EXPECT_EQ(options.secondGroupSorting, 9);

    // Eight bytes end right after the sort direction. The same options object still holds the 2
    // and the 9 of the first read, so the sum is 0 only if the reader clears them.
    ASSERT_OK(readOne(0x1012, Bytes(full).resize(8), options, readLegacyGroupOptions));
    EXPECT_TRUE(options.read);
    EXPECT_EQ(options.sortDirection, 3);
    EXPECT_EQ(options.specifiedGroupCount + options.firstGroupSorting + options.secondGroupSorting, 0);

    // A length of 12 is no failure: the status is ok and just the read flag tells that nothing was
    // taken. A caller that looks at the status alone would use stale or default options.
    ASSERT_OK(readOne(0x1012, Bytes(full).resize(12), options, readLegacyGroupOptions));
    EXPECT_FALSE(options.read);
}

TEST(LegacyRecords, TheFirstSectionEditionKeepsPageAreasTogetherAndPrintsThePageFooterAtTheBottom)
{
    const auto section = [](std::uint16_t kind, std::size_t length) {
        Bytes data;
        // Ten words, 20 bytes. The tenth is the graphic object count 2, which is lost at 18 bytes.
        // The eighth, 1, gives resetPageNumberAfter and is lost too at 14 bytes; lost fields read
        // as 0.
        data.word(3).word(kind).word(1).word(0).word(0).word(0).word(0).word(1).word(0).word(2);
        LegacySectionRecord record;
        EXPECT_OK(readOne(0x1002, data.resize(length), record, readLegacySectionRecord));
        return record;
    };
    const LegacySectionRecord footer = section(7000, 14);
    EXPECT_EQ(footer.kind, LegacySectionKind::pageFooter);
    EXPECT_EQ(footer.lineCount, 3);
    EXPECT_EQ(footer.keepTogether, 1);
    EXPECT_EQ(footer.printAtBottomOfPage, 1);
    EXPECT_EQ(footer.resetPageNumberAfter, 0);
    EXPECT_EQ(footer.graphicObjectCount, 0);
    // The bytes differ from the footer's in the kind alone, so at 14 bytes these two settings
    // follow from the kind: 7000 has both, 2000 is kept together but not printed at the bottom,
    // and 4000 is not kept together.
    EXPECT_EQ(section(2000, 14).keepTogether, 1);
    EXPECT_EQ(section(2000, 14).printAtBottomOfPage, 0);
    EXPECT_EQ(section(4000, 14).keepTogether, 0);
    EXPECT_EQ(section(4000, 18).graphicObjectCount, 0);
    EXPECT_EQ(section(4000, 18).resetPageNumberAfter, 1);
    EXPECT_EQ(section(4000, 20).graphicObjectCount, 2);

    Bytes unknownKind;
    // 4500 lies between kinds that are known. It must be refused and not taken for the nearest
    // one, although the length of 20 bytes is right.
    unknownKind.word(0).word(4500).resize(20);
    LegacySectionRecord record;
    EXPECT_EQ(readOne(0x1002, unknownKind, record, readLegacySectionRecord), FileError::invalidTlvRecord);
}

TEST(LegacyRecords, LinesBordersAndFontsAreReadByTheirOnlyEditions)
{
    LegacyLineRecord line;
    ASSERT_OK(readOne(0x1003, Bytes().word(2).word(1), line, readLegacyLineRecord));
    EXPECT_EQ(line.height, 0) << "computed";
    ASSERT_OK(readOne(0x1003, Bytes().word(2).word(1).word(300).word(200), line, readLegacyLineRecord));
    EXPECT_EQ(line.height, 300);
    EXPECT_EQ(line.baselineOffset, 200);
    // Six bytes would give a height without its baseline offset. Of the lengths tried here, 4 and
    // 8 bytes are accepted.
    EXPECT_EQ(readOne(0x1003, Bytes().word(2).word(1).word(300), line, readLegacyLineRecord),
              FileError::invalidTlvRecord);

    Bytes border;
    border.word(1).word(2).word(0).word(1).word(1).word(0).word(1).dword(0x0000FF).dword(0xFFFFFF);
    LegacyBorderRecord read;
    // Fixes the version in a lambda, because readOne calls its reader with the file and the value
    // alone.
    const auto readBorder = [](FileVersion version) {
        return [version](CSTLVFile& file, LegacyBorderRecord& value) {
            return readLegacyBorderRecord(file, version, value);
        };
    };
    ASSERT_OK(readOne(0x1017, border, read, readBorder({1, 5, 0})));
    EXPECT_EQ(read.right, LegacyLineStyle::doubled);
    EXPECT_EQ(read.dropShadow, 1);
    EXPECT_EQ(read.borderColour, 0xFFu);
    EXPECT_EQ(read.backgroundColour, -1) << "white meant no background before 2.0";
    // The same bytes under version 2.0: the white that gave -1 before is now kept as the colour
    // 0xFFFFFF.
    ASSERT_OK(readOne(0x1017, border, read, readBorder({2, 0, 0})));
    EXPECT_EQ(read.backgroundColour, 0xFFFFFF);
    // The border has seven words and two longs, 22 bytes. Two bytes more are refused, unlike the
    // surplus bytes of the reference header above.
    EXPECT_EQ(readOne(0x1017, Bytes(border).resize(24), read, readBorder({2, 0, 0})), FileError::invalidTlvRecord);

    Bytes font;
    // The face name fills 32 bytes, four words follow, then the flag byte and a last word, 43
    // bytes in all; at 42 the last word is cut and the record refused. The size 10 becomes 200
    // twips, 20 to the point. The flag byte 0x5 has bits 0 and 2 set, hence true, false, true.
    font.fixedText("Arial", 32).word(400).word(5).word(0).word(10).byte(0x5).word(7);
    LegacyFontRecord face;
    ASSERT_OK(readOne(0x100A, font, face, readLegacyFontRecord));
    EXPECT_EQ(face.face, L"Arial");
    EXPECT_EQ(face.secondAttribute, 0) << "above 2";
    EXPECT_EQ(face.sizeTwips, 200);
    EXPECT_THAT(face.styleFlags, testing::ElementsAre(true, false, true));
    EXPECT_EQ(face.lastAttribute, 7);
    EXPECT_EQ(readOne(0x100A, Bytes(font).resize(42), face, readLegacyFontRecord), FileError::invalidTlvRecord);
}

} // namespace
} // namespace zentyr

namespace zentyr {
namespace {

using namespace test;

// Does the work of readOne for the object format, whose reader also needs the file version: the
// same bytes can give another style code before 2.0.
Status readFormat(const Bytes& data, FileVersion version, LegacyObjectFormat& format)
{
    const TLVRecordBuffer buffer(TaggedRecords().add(legacyObjectFormatTag, data).bytes());
    MemoryTLVFile file(buffer);
    return readLegacyObjectFormat(file, version, format);
}

// Joins two bytes, low byte first, so it also works at odd offsets such as 21 and 23. The offset
// must leave room for the second byte.
std::uint16_t wordOf(const LegacyObjectFormat& format, std::size_t offset)
{
    return static_cast<std::uint16_t>(format[offset] | (format[offset + 1] << 8));
}

TEST(LegacyObjectFormats, TheOlderEditionIsWidenedFieldByField)
{
    // The 64-byte edition: 0-20 as in the newer one (style byte 3 at 20), no style code at 21, 23-24 two bytes,
    // 25-32 four words, 33-35 three bytes, 36 and 38 words, 40 a long, 44 a word, 46 and 47 bytes, 48, 52, 56 longs.
    Bytes older;
    older.word(100).word(2000).word(1).word(0).word(4).word(0).word(1).word(2).word(3).word(4).byte(3);
    older.word(0).byte(0x12).byte(0x34).word(5).word(6).word(7).word(8).byte(',').byte('.').byte('$');
    older.word(0x0A0B).word(0x0C0D).dword(0x01020304).word(0x0E0F).byte('/').byte('-');
    older.dword(0x11121314).dword(0x21222324).dword(0x31323334).resize(64);
    ASSERT_EQ(older.size(), 64u);

    LegacyObjectFormat format{};
    ASSERT_OK(readFormat(older, {4, 0, 0}, format));
    EXPECT_EQ(wordOf(format, 0), 100);
    EXPECT_EQ(wordOf(format, 2), 2000);
    EXPECT_EQ(format[20], 3);
    EXPECT_EQ(wordOf(format, 21), 10) << "style byte 3 through the first table";
    // The bytes 0x12 and 0x34 form the word 0x3412, and widening sets its top bit: 0xB412.
    EXPECT_EQ(wordOf(format, 23), 0x3412 | 0x8000);
    EXPECT_EQ(wordOf(format, 31), 8);
    // Single characters are followed by a zero in the wider format: '$' at 35 and 36, '/' at 50
    // and 51, '-' at 56 and 57. That is why the words from 36 on move to 40 and beyond.
    EXPECT_EQ(format[35], '$');
    EXPECT_EQ(format[36], 0);
    EXPECT_EQ(wordOf(format, 40), 0x0A0B);
    EXPECT_EQ(wordOf(format, 42), 0x0C0D);
    // The long 0x01020304 from offset 40 now stands at 44. Its low half comes first, so the word
    // at 44 is 0x0304 and the one at 46 is 0x0102.
    EXPECT_EQ(wordOf(format, 44), 0x0304);
    EXPECT_EQ(wordOf(format, 46), 0x0102);
    EXPECT_EQ(wordOf(format, 48), 0x0E0F);
    EXPECT_EQ(format[50], '/');
    EXPECT_EQ(format[51], 0);
    EXPECT_EQ(format[56], '-');
    EXPECT_EQ(format[57], 0);
    // The last three longs move from 48, 52 and 56 to 64, 68 and 72. One half of each is checked:
    // the low one at 64, the high one of the second at 70, and the low one at 72.
    EXPECT_EQ(wordOf(format, 64), 0x1314);
    EXPECT_EQ(wordOf(format, 70), 0x2122);
    EXPECT_EQ(wordOf(format, 72), 0x3334);
    EXPECT_EQ(wordOf(format, 76) + wordOf(format, 78), 0);
}

TEST(LegacyObjectFormats, StringLinesOutsideTheirRangeAreClearedAndOtherLengthsRefused)
{
    Bytes newer;
    // A code that is present, 4 at offset 21, is kept. The 5 at 76 and the 9 at 78 are out of
    // range and come out as 0, without the record being refused.
    newer.resize(80).putWord(21, 4).putWord(76, 5).putWord(78, 9);
    LegacyObjectFormat format{};
    ASSERT_OK(readFormat(newer, {4, 0, 0}, format));
    EXPECT_EQ(wordOf(format, 21), 4);
    EXPECT_EQ(wordOf(format, 76), 0);
    EXPECT_EQ(wordOf(format, 78), 0);

    // Before 2.0 a missing code comes from the byte before it, in either edition.
    Bytes withByte = Bytes().zeros(20).byte(12).resize(80);
    ASSERT_OK(readFormat(withByte, {1, 0, 0}, format));
    EXPECT_EQ(wordOf(format, 21), 2) << "12 is none of the first table's codes";
    // From 2.0 on the missing code stays 0. The format still holds the 2 of the read before, so
    // this also shows that it is overwritten.
    ASSERT_OK(readFormat(withByte, {2, 0, 0}, format));
    EXPECT_EQ(wordOf(format, 21), 0);

    // 72 bytes lie between the two editions of 64 and 80 and match neither.
    EXPECT_EQ(readFormat(Bytes().resize(72), {4, 0, 0}, format), FileError::invalidTlvRecord);
}

TEST(LegacyObjectFormats, StyleCodesConvertByTheirTable)
{
    // The codes do not keep their order, and two of them can share a style: 0 and 17 both give 1.
    // A style therefore does not lead back to a single code.
    const std::pair<std::uint16_t, std::uint16_t> codes[] = {{0, 1},  {1, 10}, {8, 17}, {9, 9},
                                                             {10, 8}, {16, 2}, {17, 1}};
    for (const auto& [code, style] : codes)
        EXPECT_EQ(convertLegacyNumberStyle(code), style) << code;
}

} // namespace
} // namespace zentyr

namespace zentyr {
namespace {

TEST(LegacySectionNumbers, CountFromTheTopOfTheReportWithOrWithoutAReportHeader)
{
    using Kind = LegacySectionPlace::Kind;
    LegacyReportHeader header;
    header.version = {4, 1, 0};
    header.groupCount = 2;
    header.sectionCount = 6;
    // Group footers mirror the headers, so the inner group closes first: group 0 has its header at
    // 2 and its footer at 6. Six section records and two places for each of two groups make ten
    // places, 0 to 9; number 10 is past the end and gives a default place.
    const LegacySectionPlace withHeader[] = {
        {Kind::reportHeader},
        {Kind::pageHeader},
        {Kind::groupHeader, 0},
        {Kind::groupHeader, 1},
        {Kind::details},
        {Kind::groupFooter, 1},
        {Kind::groupFooter, 0},
        {Kind::grandTotals},
        {Kind::pageFooter},
        {Kind::summary},
        {},
    };
    for (std::uint16_t number = 0; number < std::size(withHeader); ++number)
        EXPECT_EQ(placeOfLegacySection(header, number), withHeader[number]) << number;

    // A file of version 3 has neither report header nor summary; with four section records the page footer comes
    // right after the grand totals.
    header.version = {3, 0, 0};
    header.sectionCount = 4;
    // Four section records and four group places make 8, so the page footer is number 7 and number
    // 8 has no place. Without a report header the count starts at the page header.
    const LegacySectionPlace withoutHeader[] = {
        {Kind::pageHeader},  {Kind::groupHeader, 0}, {Kind::groupHeader, 1},
        {Kind::details},     {Kind::groupFooter, 1}, {Kind::groupFooter, 0},
        {Kind::grandTotals}, {Kind::pageFooter},     {},
    };
    for (std::uint16_t number = 0; number < std::size(withoutHeader); ++number)
        EXPECT_EQ(placeOfLegacySection(header, number), withoutHeader[number]) << number;

    // Where the grand totals would fall on the page footer, there are none.
    header.version = {4, 0, 0};
    header.groupCount = 0;
    header.sectionCount = 5;
    // Five records and no groups: report header, page header, details, page footer and summary. A
    // sixth record would put the grand totals at 3 and move the last two on by one.
    EXPECT_EQ(placeOfLegacySection(header, 3), LegacySectionPlace{Kind::pageFooter});
    EXPECT_EQ(placeOfLegacySection(header, 4), LegacySectionPlace{Kind::summary});
}

} // namespace
} // namespace zentyr

namespace zentyr {
namespace {

using namespace test;

TEST(LegacyRecords, SummariesParametersAndSpecifiedGroupsKeepWhatTheirRecordsHold)
{
    LegacySummaryRecord summary;
    // Ten bytes: the operation at 0, six bytes in between and the section at 8.
    ASSERT_OK(parseLegacySummary(Bytes().word(4).zeros(6).word(7).bytes(), summary));
    EXPECT_EQ(summary.operation, 4);
    EXPECT_TRUE(summary.hasSection);
    EXPECT_EQ(summary.section, 7);
    // Eight bytes are the short form without a section. The record is reused, so hasSection must
    // be cleared; a byte less is refused.
    ASSERT_OK(parseLegacySummary(Bytes().word(4).zeros(6).bytes(), summary));
    EXPECT_FALSE(summary.hasSection);
    EXPECT_EQ(parseLegacySummary(Bytes().word(4).zeros(5).bytes(), summary), FileError::invalidTlvRecord);

    Bytes parameter;
    // Three words are followed by two texts that take 256 bytes each however short they are. What
    // comes after them is kept as raw bytes, so the long 42 reads as 42, 0, 0, 0, low byte first.
    parameter.word(0).word(7).word(0).fixedText("Region", 256).fixedText("Which region?", 256).dword(42);
    const LegacyParameterRecord read = parseLegacyParameter(parameter.bytes());
    EXPECT_EQ(read.valueType, 7);
    EXPECT_EQ(read.name, L"Region");
    EXPECT_EQ(read.promptText, L"Which region?");
    EXPECT_THAT(read.defaultValue, testing::ElementsAre(42, 0, 0, 0));

    // Here the two texts have no fixed width; the second begins where the first one ends, within
    // the same record.
    const TLVRecordBuffer buffer(TaggedRecords().add(0x103D, Bytes().text("East").text("A to M")).bytes());
    MemoryTLVFile file(buffer);
    LegacySpecifiedGroup group;
    ASSERT_OK(readLegacySpecifiedGroup(file, group));
    EXPECT_EQ(group.first, L"East");
    EXPECT_EQ(group.second, L"A to M");
}

TEST(LegacyRecords, TheReportKindLayoutIsPlainWithoutAMeasureOrTexts)
{
    using Kind = LegacyReportKindLayout::ReportKind;
    const auto read = [](const TaggedRecords& records, LegacyReportKindLayout& layout) {
        const TLVRecordBuffer buffer(records.bytes());
        MemoryTLVFile file(buffer);
        return readLegacyReportKindLayout(file, layout);
    };
    LegacyReportKindLayout layout;
    // The second number is the measure. 14 is turned into 0, and with no texts record behind it
    // the read still succeeds.
    ASSERT_OK(read(TaggedRecords().add(0x1023, Bytes().word(1).word(14).word(3).word(4).word(5)), layout));
    EXPECT_THAT(layout.numbers, testing::ElementsAre(1, 0, 3, 4, 5)) << "14 is below the least measure";
    EXPECT_EQ(layout.kind, Kind::plain);

    // 15 is the smallest measure that is kept. It is enough for a layout by itself, as both texts
    // are empty.
    ASSERT_OK(read(TaggedRecords()
                       .add(0x1023, Bytes().word(1).word(15).word(3).word(4).word(5))
                       .add(0x1027, Bytes().text("").text("")),
                   layout));
    EXPECT_EQ(layout.numbers[1], 15);
    EXPECT_EQ(layout.kind, Kind::withLayout);

    // The reverse case: no measure, but one text that is not empty makes a layout too.
    ASSERT_OK(read(TaggedRecords()
                       .add(0x1023, Bytes().word(1).word(0).word(3).word(4).word(5))
                       .add(0x1027, Bytes().text("").text("Labels")),
                   layout));
    EXPECT_EQ(layout.secondText, L"Labels");
    EXPECT_EQ(layout.kind, Kind::withLayout);

    EXPECT_EQ(read(TaggedRecords().add(0x1023, Bytes().word(1).word(0)), layout), FileError::invalidTlvRecord);
}

} // namespace
} // namespace zentyr

namespace zentyr {
namespace {

using namespace test;

/// A legacy point: section number, line, x, offset below the line's top.
Bytes& point(Bytes& bytes, std::uint16_t section, std::uint16_t line, std::int16_t x, std::int16_t offset)
{
    // Signed values are stored by their bit pattern, -1 as 0xFFFF. Returning the buffer lets calls
    // be nested, and the inner call is written first.
    return bytes.word(section).word(line).word(static_cast<std::uint16_t>(x)).word(static_cast<std::uint16_t>(offset));
}

TEST(LegacyDrawingRecords, LinesAndBoxesReadTheirPointsAndDropTheRecordAfterThem)
{
    Bytes line;
    line.word(0).word(0).word(1).word(20).dword(0xFF0000);
    // The inner call writes the start, the outer one the end. The end's offset 32767 is the value
    // that must equal LegacyPoint::lineBottom.
    point(point(line, 2, 0, 100, 0), 4, 1, 900, 32767);
    const TLVRecordBuffer lines(
        TaggedRecords().add(0x1028, line).add(0x7777, Bytes().word(1)).add(0x1019, Bytes().text("next")).bytes());
    MemoryTLVFile lineFile(lines);
    LegacyLineObjectRecord readLine;
    ASSERT_OK(readLegacyLine(lineFile, readLine));
    EXPECT_EQ(readLine.width, 20);
    EXPECT_EQ(readLine.colour, 0xFF0000u);
    EXPECT_EQ(readLine.start.section, 2);
    EXPECT_EQ(readLine.end.line, 1);
    EXPECT_EQ(readLine.end.x, 900);
    EXPECT_EQ(readLine.end.offset, LegacyPoint::lineBottom);
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    // Looks at the next tag without a further read. It is 0x1019 and not 0x7777, so readLegacyLine
    // has consumed the record after its own as well.
    ASSERT_OK(lineFile.peekRecord(tag, length));
    EXPECT_EQ(tag, 0x1019);

    // The older box lacks the setting at 42, and its points come two bytes earlier.
    Bytes older;
    // Four words, a long, 24 zero bytes, a word and a long make 42 bytes; two points of 8 bytes
    // bring the older box to 58.
    older.word(1).word(1).word(2).word(-1 & 0xFFFF).dword(0x00FF00).zeros(24).word(1).dword(0x0000FF);
    point(point(older, 1, 0, 10, 20), 5, 2, 3000, 40);
    ASSERT_EQ(older.size(), 58u);
    Bytes newer;
    // The newer box shares the first 42 bytes, then has the setting 9 and the same points, 60
    // bytes in all. One loop can thus check both with equal expectations, except for the setting,
    // which is 0 where it is absent.
    newer.raw(std::span(older.bytes()).first(42)).word(9);
    point(point(newer, 1, 0, 10, 20), 5, 2, 3000, 40);
    for (const auto& [data, setting] : {std::pair{older, 0}, std::pair{newer, 9}}) {
        SCOPED_TRACE(data.size());
        const TLVRecordBuffer boxes(TaggedRecords().add(0x1029, data).add(0x7777).bytes());
        MemoryTLVFile file(boxes);
        LegacyBoxRecord box;
        ASSERT_OK(readLegacyBox(file, box));
        EXPECT_EQ(box.width, -1);
        EXPECT_EQ(box.filled, 1);
        EXPECT_EQ(box.fillColour, 0xFFu);
        EXPECT_EQ(box.setting, setting);
        EXPECT_EQ(box.topLeft.offset, 20);
        EXPECT_EQ(box.bottomRight.section, 5);
        EXPECT_EQ(box.bottomRight.x, 3000);
    }
    // 59 bytes fit neither the box of 58 nor that of 60.
    const TLVRecordBuffer odd(TaggedRecords().add(0x1029, Bytes(newer).resize(59)).add(0x7777).bytes());
    MemoryTLVFile oddFile(odd);
    LegacyBoxRecord box;
    EXPECT_EQ(readLegacyBox(oddFile, box), FileError::invalidTlvRecord);
}

TEST(LegacyDrawingRecords, PlacementsAndChartsReadTheirFields)
{
    Bytes placement;
    placement.word(0).word(1).word(0).word(1).word(500).zeros(4).word(10).word(20).word(30).word(40);
    placement.word(100).word(200).word(1300).word(1200).zeros(6);
    const TLVRecordBuffer placements(TaggedRecords().add(0x101B, placement).bytes());
    MemoryTLVFile file(placements);
    LegacyPlacementRecord read;
    ASSERT_OK(readLegacyPlacement(file, read));
    EXPECT_EQ(read.suppress, 1);
    EXPECT_EQ(read.referenceWidth, 1) << "raised from below 2";
    EXPECT_EQ(read.referenceHeight, 500);
    EXPECT_THAT(read.cropping, testing::ElementsAre(10, 20, 30, 40));
    EXPECT_THAT(read.placement, testing::ElementsAre(100, 200, 1300, 1200));

    const double scale = 2.5;
    std::uint64_t bits = 0;
    // Copying the bytes gives the bit pattern of the double, which a cast would turn into the
    // number 2.
    std::memcpy(&bits, &scale, sizeof bits);
    Bytes chart;
    // The double is written low half first: 2.5 is 0x4004000000000000, so the longs are 0 and
    // 0x40040000. The record ends there at 20 bytes, before the second scale. The word at offset 6
    // decides about the dimension: 65535 here gives one group dimension, 2 in the next record does
    // not.
    chart.dword(1234).word(0).word(65535).word(3).word(1).dword(static_cast<std::uint32_t>(bits)).dword(bits >> 32);
    const TLVRecordBuffer charts(
        TaggedRecords().add(0x103A, chart).add(0x103A, Bytes().dword(1).word(0).word(2)).bytes());
    MemoryTLVFile chartFile(charts);
    LegacyChartRecord readChart;
    ASSERT_OK(readLegacyChartRecord(chartFile, readChart));
    EXPECT_EQ(readChart.dataSize, 1234u);
    EXPECT_TRUE(readChart.oneGroupDimension);
    EXPECT_EQ(readChart.chartType, 3);
    EXPECT_EQ(readChart.firstScale, 2.5);
    EXPECT_EQ(readChart.secondScale, 0.0) << "a shorter record";
    EXPECT_EQ(readChart.length, 20);
    ASSERT_OK(readLegacyChartRecord(chartFile, readChart));
    EXPECT_FALSE(readChart.oneGroupDimension);
    EXPECT_EQ(readChart.length, 8);
}

} // namespace
} // namespace zentyr

namespace zentyr {
namespace {

using namespace test;

TEST(LegacyDrawingRecords, CrossTabsReadTheirEditions)
{
    // Records of 6, 18 and 8 bytes, read in turn. The first has a left position as its third word;
    // the second has seven section options from there on; the third fits neither form and is
    // refused.
    const TLVRecordBuffer buffer(
        TaggedRecords()
            .add(0x102D, Bytes().word(2).word(3).word(static_cast<std::uint16_t>(-360)))
            .add(0x102D, Bytes().word(1).word(1).word(1).word(0).word(0).word(1).word(0).word(0).word(1))
            .add(0x102D, Bytes().word(1).word(1).word(1).word(0))
            .bytes());
    MemoryTLVFile file(buffer);
    LegacyCrossTabRecord crossTab;
    ASSERT_OK(readLegacyCrossTabRecord(file, crossTab));
    EXPECT_EQ(crossTab.columnCount, 2);
    EXPECT_EQ(crossTab.rowCount, 3);
    EXPECT_EQ(crossTab.left, -360);
    EXPECT_FALSE(crossTab.hasSectionOptions);
    ASSERT_OK(readLegacyCrossTabRecord(file, crossTab));
    // The third word of this longer record is an option, so left must go back from -360 to 0.
    EXPECT_EQ(crossTab.left, 0);
    EXPECT_THAT(crossTab.sectionOptions, testing::ElementsAre(1, 0, 0, 1, 0, 0, 1));
    EXPECT_EQ(readLegacyCrossTabRecord(file, crossTab), FileError::invalidTlvRecord);
}

TEST(LegacyDrawingRecords, APictureIsJoinedFromItsChunksWhichMustAddUpToItsSize)
{
    constexpr std::uint32_t chunk = 32767;
    std::vector<std::uint8_t> bitmap(chunk + 10);
    // Neighbouring bytes differ, so a chunk joined at the wrong place or a byte lost at the seam
    // shows in the comparison.
    for (std::size_t index = 0; index < bitmap.size(); ++index)
        bitmap[index] = static_cast<std::uint8_t>(index * 7);
    // Total, chunk count and last chunk are set independently, so the header can contradict the
    // two chunks that are always added.
    const auto picture = [&](std::uint32_t total, std::uint16_t chunks, std::size_t lastChunk) {
        TaggedRecords records;
        records.add(0x101C, Bytes().dword(total).dword(0).word(chunks)).add(0x101D, Bytes().text("logo.bmp"));
        records.add(0x101E, Bytes().raw(std::span(bitmap).first(chunk)));
        records.add(0x101E, Bytes().raw(std::span(bitmap).subspan(chunk, lastChunk)));
        return records;
    };
    const auto read = [](const TaggedRecords& records, std::vector<std::uint8_t>& data) {
        const TLVRecordBuffer buffer(records.bytes());
        MemoryTLVFile file(buffer);
        return readLegacyPicture(file, data);
    };
    std::vector<std::uint8_t> data;
    ASSERT_OK(read(picture(chunk + 10, 2, 10), data));
    EXPECT_EQ(data, bitmap);

    // A total that the chunks cannot hold, or chunks that do not match it, are damage: nothing that size is made.
    EXPECT_EQ(read(picture(0xFFFFFFF0, 2, 10), data), FileError::invalidTlvRecord);
    // The chunks hold 32777 bytes. A total of one more is refused, and so is one of ten fewer, so
    // no surplus is cut off silently.
    EXPECT_EQ(read(picture(chunk + 11, 2, 10), data), FileError::invalidTlvRecord);
    EXPECT_EQ(read(picture(chunk, 2, 10), data), FileError::invalidTlvRecord);
    EXPECT_EQ(read(picture(chunk + 10, 0, 10), data), FileError::invalidTlvRecord);
}

} // namespace
} // namespace zentyr

namespace zentyr {
namespace {

TEST(LegacyTexts, TextFieldsLoseTheirLineBreaksAndTabs)
{
    // A carriage return and a line feed side by side are one break in either order and give one
    // space. Two line feeds are two breaks and give two, and a lone carriage return or a tab gives
    // one.
    const std::pair<const wchar_t*, const wchar_t*> texts[] = {
        {L"a\r\nb", L"a b"}, {L"a\n\rb", L"a b"}, {L"a\n\nb", L"a  b"}, {L"a\tb\r", L"a b "}, {L"plain", L"plain"},
    };
    for (const auto& [text, flat] : texts)
        EXPECT_EQ(flattenLegacyText(text), flat);
}

} // namespace
} // namespace zentyr

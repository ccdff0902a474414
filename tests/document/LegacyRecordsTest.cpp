#include "document/legacy/LegacyFieldRecords.h"
#include "document/legacy/LegacySectionRecords.h"
#include "support/errors/ErrorMessages.h"
#include "support/streams/TLVFileKinds.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TaggedRecords.h"

#include <gmock/gmock.h>

namespace zentyr {
namespace {

using namespace test;

/// Reads one record of the given data with the reader.
template <typename Value, typename Read>
Status readOne(std::uint16_t tag, const Bytes& data, Value& value, Read read)
{
    const TLVRecordBuffer buffer(TaggedRecords().add(tag, data).bytes());
    MemoryTLVFile file(buffer);
    return read(file, value);
}

TEST(LegacyRecords, AReferenceHeaderOfTwoBytesHasColumnsZero)
{
    const std::pair<std::size_t, Status> editions[] = {
        {1, FileError::invalidTlvRecord}, {2, Status::ok}, {3, FileError::invalidTlvRecord},
        {5, FileError::invalidTlvRecord}, {6, Status::ok}, {9, Status::ok},
    };
    for (const auto& [length, expected] : editions) {
        SCOPED_TRACE(length);
        Bytes data;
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
    full.word(0).word(0).word(7).word(3).word(2).word(0).word(1).word(9);
    LegacyGroupOptions options;
    ASSERT_OK(readOne(0x1012, full, options, readLegacyGroupOptions));
    EXPECT_TRUE(options.read);
    EXPECT_EQ(options.condition, 7);
    EXPECT_EQ(options.sortDirection, 3);
    EXPECT_EQ(options.specifiedGroupCount, 2);
    EXPECT_EQ(options.secondGroupSorting, 9);

    ASSERT_OK(readOne(0x1012, Bytes(full).resize(8), options, readLegacyGroupOptions));
    EXPECT_TRUE(options.read);
    EXPECT_EQ(options.sortDirection, 3);
    EXPECT_EQ(options.specifiedGroupCount + options.firstGroupSorting + options.secondGroupSorting, 0);

    ASSERT_OK(readOne(0x1012, Bytes(full).resize(12), options, readLegacyGroupOptions));
    EXPECT_FALSE(options.read);
}

TEST(LegacyRecords, TheFirstSectionEditionKeepsPageAreasTogetherAndPrintsThePageFooterAtTheBottom)
{
    const auto section = [](std::uint16_t kind, std::size_t length) {
        Bytes data;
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
    EXPECT_EQ(section(2000, 14).keepTogether, 1);
    EXPECT_EQ(section(2000, 14).printAtBottomOfPage, 0);
    EXPECT_EQ(section(4000, 14).keepTogether, 0);
    EXPECT_EQ(section(4000, 18).graphicObjectCount, 0);
    EXPECT_EQ(section(4000, 18).resetPageNumberAfter, 1);
    EXPECT_EQ(section(4000, 20).graphicObjectCount, 2);

    Bytes unknownKind;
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
    EXPECT_EQ(readOne(0x1003, Bytes().word(2).word(1).word(300), line, readLegacyLineRecord),
              FileError::invalidTlvRecord);

    Bytes border;
    border.word(1).word(2).word(0).word(1).word(1).word(0).word(1).dword(0x0000FF).dword(0xFFFFFF);
    LegacyBorderRecord read;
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
    ASSERT_OK(readOne(0x1017, border, read, readBorder({2, 0, 0})));
    EXPECT_EQ(read.backgroundColour, 0xFFFFFF);
    EXPECT_EQ(readOne(0x1017, Bytes(border).resize(24), read, readBorder({2, 0, 0})), FileError::invalidTlvRecord);

    Bytes font;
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

#include "model/grid/GridLineFormatList.h"
#include "model/grid/RDGridLines.h"
#include "support/streams/StreamMessages.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

using enum GridLineKind;

TEST(GridLineFormatTest, WidthIsClampedAndOnlyASingleLineHasOne)
{
    struct Case
    {
        std::int32_t width;
        GridLineStyle styleBefore;
        std::int32_t storedWidth;
        GridLineStyle styleAfter;
    };
    for (const Case& each : {Case{-5, GridLineStyle::dotted, 0, GridLineStyle::dotted},
                             Case{500, GridLineStyle::dashed, 360, GridLineStyle::single},
                             Case{40, GridLineStyle::doubled, 40, GridLineStyle::single}}) {
        RDGridLineFormat format(0, each.styleBefore, 0, true);
        format.setWidth(each.width);
        EXPECT_EQ(format.getWidth(), each.storedWidth) << each.width;
        EXPECT_EQ(format.getStyle(), each.styleAfter) << each.width;
    }

    RDGridLineFormat format;
    format.setWidth(20);
    EXPECT_TRUE(format.setStyle(GridLineStyle::dashed)) << "a dashed line loses its width";
    EXPECT_EQ(format.getWidth(), 0);
    EXPECT_FALSE(format.setStyle(GridLineStyle::single));
    EXPECT_FALSE(format.setStyle(GridLineStyle::doubled)) << "a hairline keeps its width";
}

TEST(GridLineFormatTest, StoredFormsAreTheLayoutsWrittenOut)
{
    const RDGridLineFormat format(40, GridLineStyle::single, RGB(0x11, 0x22, 0x33), true);
    // Record 325 with a one-byte length: width (long), style (compact), colour (long), drawn (word).
    EXPECT_TRUE(hasBytes(storedRecords([&](CSRecordStream& stream) { return format.writeRecord(stream); }),
                         "4145 0B 00000028 01 00332211 0001"));
    // Record 87 of page files: the style and the colour alone.
    EXPECT_TRUE(hasBytes(storedRecords([&](CSRecordStream& stream) { return format.writePageRecord(stream); }),
                         "6057 0550 05 01 00332211"));
    // The archive is little-endian: width (32), style (16), colour (32), drawn (16).
    EXPECT_TRUE(hasBytes(storedArchive([&](CSArchive& archive) { return format.store(archive); }),
                         "28000000 0100 11223300 0100"));

    // What is read keeps the setters' rules: a width within 0 to 360 twips, and a width only on a single line. The
    // extra byte of the first record is skipped.
    struct Stored
    {
        const char* record;
        const char* archive;
        RDGridLineFormat read;
    };
    const Stored stored[] = {
        {"4145 0C 00000014 03 000000FF 0000 99", "14000000 0300 FF000000 0000",
         RDGridLineFormat(20, GridLineStyle::single, RGB(0xFF, 0, 0), false)},
        {"4145 0B 7FFFFFF0 04 000000FF 0001", "F0FFFF7F 0400 FF000000 0100",
         RDGridLineFormat(RDGridLineFormat::widestWidth, GridLineStyle::single, RGB(0xFF, 0, 0), true)},
        {"4145 0B FFFFFFF0 04 000000FF 0001", "F0FFFFFF 0400 FF000000 0100",
         RDGridLineFormat(0, GridLineStyle::dotted, RGB(0xFF, 0, 0), true)},
        {"4145 0B 00000000 03 00332211 0001", "00000000 0300 11223300 0100",
         RDGridLineFormat(0, GridLineStyle::dashed, RGB(0x11, 0x22, 0x33), true)},
    };
    for (const Stored& each : stored) {
        SCOPED_TRACE(each.record);
        RDGridLineFormat read;
        ASSERT_OK(
            loadRecords(fromHex(each.record), [&](CSRecordStream& stream) { return read.readRecord(stream, 101); }));
        EXPECT_EQ(read, each.read);
        RDGridLineFormat loaded;
        ASSERT_OK(loadArchive(fromHex(each.archive), [&](CSArchive& archive) { return loaded.load(archive); }));
        EXPECT_EQ(loaded, each.read);
    }
    RDGridLineFormat read;
    ASSERT_OK(
        loadRecords(fromHex(stored[0].record), [&](CSRecordStream& stream) { return read.readRecord(stream, 101); }));
    EXPECT_TRUE(hasBytes(storedRecords([&](CSRecordStream& stream) { return read.writeRecord(stream); }),
                         "4145 0B 00000014 01 000000FF 0000"))
        << "saved again as it was read";
    expectTruncationsFail(fromHex("4145 0B 00000028 01 00332211 0001"), [](std::span<const std::byte> bytes) {
        RDGridLineFormat line;
        return loadRecords(bytes, [&](CSRecordStream& stream) { return line.readRecord(stream, 101); });
    });
}

TEST(GridLinesTest, LinesOnOneStrokeShareTheirWidth)
{
    RDGridLines lines;
    lines.setLineWidth(cellHorizontal, 40);
    for (GridLineKind kind : {rowLabelHorizontal, grandTotalCellHorizontal, grandTotalRowLabelHorizontal}) {
        EXPECT_EQ(lines.getLineWidth(kind), 40) << indexOf(kind);
        EXPECT_EQ(lines.getLineStyle(kind), GridLineStyle::single);
    }
    EXPECT_EQ(lines.getLineWidth(cellVertical), 0);

    lines.setLineStyle(rowLabelHorizontal, GridLineStyle::dashed);
    for (GridLineKind kind : {rowLabelHorizontal, cellHorizontal, grandTotalCellHorizontal})
        EXPECT_EQ(lines.getLineWidth(kind), 0) << indexOf(kind);

    RDGridLineFormat wide(60, GridLineStyle::single, RGB(1, 2, 3), true);
    lines.setLineFormat(cellRight, wide);
    EXPECT_EQ(lines.getLine(cellRight), wide);
    EXPECT_EQ(lines.getLineWidth(columnLabelRight), 60);
    EXPECT_EQ(lines.getLineColour(columnLabelRight), RGB(0, 0, 0)) << "only the width is shared";
}

TEST(GridLinesTest, EffectiveWidthCountsTheLinkedKindsThatAreDrawn)
{
    RDGridLines lines;
    lines.setLineWidth(rowLabelTop, 20);
    lines.setLineDrawn(rowLabelTop, false);
    EXPECT_EQ(lines.getEffectiveWidth(rowLabelTop), 20) << "kind 9 on its stroke is drawn";
    lines.setLineDrawn(columnLabelBottom, false);
    EXPECT_EQ(lines.getEffectiveWidth(rowLabelTop), 0);
}

TEST(GridLinesTest, LabelLinesAreSwitchedInPairs)
{
    RDGridLines lines;
    lines.setLineDrawn(rowLabelHorizontal, false);
    EXPECT_FALSE(lines.isLineDrawn(rowLabelVertical));
    lines.setLineDrawn(columnLabelHorizontal, false);
    EXPECT_FALSE(lines.isLineDrawn(columnLabelVertical));
    lines.setLineDrawn(cellVertical, false);
    EXPECT_TRUE(lines.isLineDrawn(columnLabelVertical) == false && lines.isLineDrawn(cellHorizontal));
    EXPECT_FALSE(RDGridLines().isLineDrawn(grandTotalCellVertical)) << "a new set draws no grand-total-only line";
}

TEST(GridLinesTest, TransposeExchangesRowAndColumnKinds)
{
    RDGridLines lines;
    lines.setLineColour(rowLabelVertical, RGB(9, 9, 9));
    lines.setLineWidth(grandTotalCellVertical, 20);
    lines.setLineColour(cellBottom, RGB(7, 7, 7));
    const RDGridLines before = lines;
    lines.transpose();
    EXPECT_EQ(lines.getLineColour(columnLabelHorizontal), RGB(9, 9, 9));
    EXPECT_EQ(lines.getLineColour(cellRight), RGB(7, 7, 7));
    EXPECT_EQ(lines.getLineWidth(grandTotalCellHorizontal), 20);
    EXPECT_NE(lines, before);
    lines.transpose();
    EXPECT_EQ(lines, before);

    for (std::size_t i = 0; i < gridLineKindCount; ++i) {
        const GridLineKind kind = gridLineKindAt(i);
        EXPECT_EQ(RDGridLines::transposedKind(RDGridLines::transposedKind(kind)), kind) << i;
        if (i < gridLineListedKindCount || i >= 16)
            EXPECT_NE(RDGridLines::isHorizontalKind(kind),
                      RDGridLines::isHorizontalKind(RDGridLines::transposedKind(kind)))
                << i;
    }
}

TEST(GridLinesTest, RecordsRoundTripAndBeginWithTheCount)
{
    RDGridLines lines;
    lines.setLineWidth(cellVertical, 40);
    lines.setLineColour(cellRight, RGB(0xAA, 0xBB, 0xCC));
    lines.setLineDrawn(grandTotalCellHorizontal, true);
    const std::vector<std::byte> bytes =
        storedRecords([&](CSRecordStream& stream) { return lines.writeRecords(stream); });
    ASSERT_EQ(bytes.size(), 5u + 20u * 14u + 2u);
    EXPECT_TRUE(hasBytes(std::span(bytes).first(5), "4143 02 0014"));
    EXPECT_TRUE(hasBytes(std::span(bytes).last(2), "0144"));

    RDGridLines read;
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) { return read.readRecords(stream, 101); }));
    EXPECT_EQ(read, lines);
}

TEST(GridLinesTest, ASetOfSixteenGivesTheGrandTotalKindsTheWidthsOfTheirBases)
{
    // No count: sixteen formats, hairlines but for the vertical cell and label lines (20) and the horizontal ones (60).
    std::string text = "4143 00";
    for (int kind = 0; kind < 16; ++kind) {
        const char* width = kind == 12 || kind == 6 ? "00000014" : kind == 13 || kind == 1 ? "0000003C" : "00000000";
        text += std::string(" 4145 0B ") + width + " 01 00000000 0001";
    }
    text += " 0144";
    RDGridLines read;
    ASSERT_OK(loadRecords(fromHex(text), [&](CSRecordStream& stream) { return read.readRecords(stream, 101); }));
    EXPECT_EQ(read.getLineWidth(grandTotalCellVertical), 20);
    EXPECT_EQ(read.getLineWidth(grandTotalColumnLabelVertical), 20);
    EXPECT_EQ(read.getLineWidth(grandTotalCellHorizontal), 60);
    EXPECT_EQ(read.getLineWidth(grandTotalRowLabelHorizontal), 60);
    for (std::size_t i = 16; i < gridLineKindCount; ++i)
        EXPECT_FALSE(read.isLineDrawn(gridLineKindAt(i))) << i;
}

TEST(GridLinesTest, ASetMissingBeforeTheStopTagLeavesTheDefaults)
{
    RDGridLines read;
    read.setLineWidth(cellVertical, 20);
    const RDGridLines before = read;
    // A column record (206) comes first.
    EXPECT_EQ(loadRecords(fromHex("40CE 00 4143 02 0014"),
                          [&](CSRecordStream& stream) { return read.readRecords(stream, 206); }),
              StreamError::recordNotFound);
    EXPECT_EQ(read, before);
}

TEST(GridLinesTest, ArchiveFormRoundTripsAndCollectDrawnKeepsDistinctFormats)
{
    RDGridLines lines;
    lines.setLineWidth(rowLabelBottom, 100);
    const std::vector<std::byte> bytes = storedArchive([&](CSArchive& archive) { return lines.store(archive); });
    EXPECT_EQ(bytes.size(), 20u * 12u);
    RDGridLines read;
    ASSERT_OK(loadArchive(bytes, [&](CSArchive& archive) { return read.load(archive); }));
    EXPECT_EQ(read, lines);

    GridLineFormatList list;
    lines.collectDrawn(list);
    // The hairline of most kinds, and the wide line of kinds 3 and 14.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.formats()[1].getWidth(), 100);
}

} // namespace
} // namespace zentyr::test

// The records of a formatted grid's piece, judged by the bytes that the record format gives, encoded by hand apart
// from the server's stream (tests/harness/EpfTestPages.h).
#include "pages/grid/PFGridPageRecords.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSRecordStream.h"
#include "tests/harness/EpfTestPages.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zentyr::test {
namespace {

// Grid records go through an EpfPageWriter into an in-memory file, and the bytes that come out are
// compared with ones built from a PageBytes. The line styles are state held by the writer: a style
// has to be added before a line refers to it by index, and the table itself reaches the file with
// the page header. Two further tests call gridHeadingFlags and gridPiecePlace directly, without a
// file, over tables of cases.
std::vector<std::uint8_t> writtenBytes(CSMemFile& file, EpfPageWriter& writer)
{
    // The records may still sit in the stream's buffer, so the file is read only after the flush.
    // A fatal assertion cannot stand in a function that returns a value.
    EXPECT_OK(writer.stream().flushBuffer());
    const auto bytes = file.bytes();
    std::vector<std::uint8_t> out(bytes.size());
    std::memcpy(out.data(), bytes.data(), bytes.size());
    return out;
}

TEST(GridPageRecords, StripsHeadingCellsLinesAndTheEndAreWrittenInTheirRecordLayouts)
{
    CSMemFile file;
    const std::unique_ptr<EpfPageWriter> writer = EpfPageWriter::create(file);
    const RDGridLineFormat solid(0, GridLineStyle::single, 0x000000, true);
    const RDGridLineFormat dashed(0, GridLineStyle::dashed, 0x800000, true);
    // Adding a style gives it an index but writes nothing yet: the expected bytes below hold no
    // gridLineStyle record.
    writer->addGridLineStyle(solid);
    writer->addGridLineStyle(dashed);
    writer->addGridLineStyle(solid); // once only
    EXPECT_EQ(writer->gridLineStyleIndex(dashed), 1);
    // 0 is also the index of the first style added, so the result alone does not tell an unknown
    // format from that one.
    EXPECT_EQ(writer->gridLineStyleIndex({0, GridLineStyle::dotted, 0x800000, true}), 0) << "a format not registered";

    CSRecordStream& stream = writer->stream();
    ASSERT_OK(writeGridStrip(stream, PFGridAxis::row, {{2500, 1100, 2400, 300}, 0xCCFFFF, 2, true}));
    ASSERT_OK(writeGridStrip(stream, PFGridAxis::column, {{40000, 800, 1200, 600}, gridNoColour, 200, false}));
    // The last three values are not written one by one: they fold into the flags byte, here 0x01 |
    // 0x08 for a row heading that has objects and no line flags.
    PFGridHeadingRecord heading{{1000, 800, 1500, 300}, gridNoColour, 1, 0, 2, 0, true, true, 0};
    ASSERT_OK(writeGridHeadingBegin(stream, heading, PFEmptyHeadings::framed));
    ASSERT_OK(writeGridHeadingEnd(stream));
    // This takes the writer and not just its stream, because the record holds the style's index, 1
    // for dashed. The fifth value of the line, 12, does not appear in the record.
    ASSERT_OK(writeGridLine(*writer, {3700, 800, 3700, 1400, 12}, dashed));
    ASSERT_OK(writeGridEnd(stream));

    PageBytes expected;
    expected
        .record(EpfTag::gridRowStrip,
                {P::cL(2500), P::cL(1100), P::cL(2400), P::cL(300), P::dword(0xCCFFFF), P::cW(2), P::byte(1)}, 1)
        .record(EpfTag::gridColumnStrip,
                {P::cL(40000), P::cL(800), P::cL(1200), P::cL(600), P::dword(0xFFFFFFFF), P::cW(200), P::byte(0)}, 1)
        .record(EpfTag::gridHeadingCell,
                {P::cL(1000), P::cL(800), P::cL(1500), P::cL(300), P::dword(0xFFFFFFFF), P::cW(1), P::cW(0), P::cW(2),
                 P::cW(0), P::byte(0x01 | 0x08)},
                2)
        .marker(EpfTag::gridHeadingCellEnd)
        .record(EpfTag::gridLine, {P::cL(3700), P::cL(800), P::cL(3700), P::cL(1400), P::cW(1)}, 1)
        .record(EpfTag::gridEnd, {}, 4);
    EXPECT_EQ(writtenBytes(file, *writer), expected.bytes);
}

// The width and the drawn flag tell entries apart but are not part of the record, so the widths 40
// and 60 give two records with the same bytes.
TEST(GridPageRecords, TheGridLineStylesAreATableOfThePagesDocumentPart)
{
    CSMemFile file;
    const std::unique_ptr<EpfPageWriter> writer = EpfPageWriter::create(file);
    // Two formats equal but for their width are two entries, each written with its style and colour; a third equal
    // to the first in all four is none.
    writer->addGridLineStyle({0, GridLineStyle::dotted, 0x0000FF, true});
    writer->addGridLineStyle({40, GridLineStyle::single, 0x0000FF, true});
    writer->addGridLineStyle({60, GridLineStyle::single, 0x0000FF, true});
    writer->addGridLineStyle({40, GridLineStyle::single, 0x0000FF, true});
    EXPECT_EQ(writer->gridLineStyleIndex({60, GridLineStyle::single, 0x0000FF, true}), 2);
    EXPECT_EQ(writer->gridLineStyleIndex({60, GridLineStyle::single, 0x0000FF, false}), 0) << "drawn differs";
    ASSERT_OK(writer->writePageHeader({}));
    const std::vector<std::uint8_t> bytes = writtenBytes(file, *writer);
    PageBytes style;
    // A fourth entry for the repeated format would shift the end of the file to three single
    // styles, and the dotted one expected first would no longer match.
    style.record(EpfTag::gridLineStyle, {P::cW(4), P::dword(0x0000FF)}, 1)
        .record(EpfTag::gridLineStyle, {P::cW(1), P::dword(0x0000FF)}, 1)
        .record(EpfTag::gridLineStyle, {P::cW(1), P::dword(0x0000FF)}, 1);
    // Stops the test if the output is shorter than the expected tail, as the iterator below would
    // then point before the beginning.
    ASSERT_GE(bytes.size(), style.bytes.size());
    EXPECT_TRUE(std::equal(style.bytes.begin(), style.bytes.end(), bytes.end() - std::ssize(style.bytes)))
        << "the last record of the document part";
}

// The flags byte of a heading cell: which axis, whether it is an empty one that the grid does not frame, and whether
// it draws its own lines (its line flags leave its margins, or keep a row heading's left line or a column heading's
// lines).
TEST(GridPageRecords, AHeadingCellsFlagsSayItsAxisItsEmptinessAndItsOwnLines)
{
    using enum PFGridLineFlag;
    const auto flagsOf = [](bool row, bool objects, std::uint16_t lines, PFEmptyHeadings empty) {
        PFGridHeadingRecord cell;
        cell.rowHeading = row;
        cell.hasObjects = objects;
        cell.lineFlags = lines;
        return gridHeadingFlags(cell, empty);
    };
    // With one argument the result still includes noMargins, so bits(leftLine) is a cell without
    // margins that keeps its left line.
    const auto bits = [](PFGridLineFlag a, PFGridLineFlag b = noMargins) {
        return static_cast<std::uint16_t>(static_cast<std::uint16_t>(a) | static_cast<std::uint16_t>(b));
    };
    // The same line flag counts differently by axis: leftLine keeps 0x08 for a row heading but not
    // for a column heading, and sideLine the other way round. The emptiness bit 0x04 needs both a
    // cell without objects and unframed.
    const struct
    {
        bool row, objects;
        std::uint16_t lines;
        PFEmptyHeadings empty;
        std::uint8_t flags;
    } cases[] = {
        {true, true, 0, PFEmptyHeadings::framed, 0x01 | 0x08},
        {false, true, 0, PFEmptyHeadings::framed, 0x02 | 0x08},
        {false, false, 0, PFEmptyHeadings::framed, 0x02 | 0x08},
        {false, false, 0, PFEmptyHeadings::unframed, 0x02 | 0x04 | 0x08},
        {true, true, bits(noMargins), PFEmptyHeadings::framed, 0x01},
        {true, true, bits(leftLine), PFEmptyHeadings::framed, 0x01 | 0x08},
        {false, true, bits(leftLine), PFEmptyHeadings::framed, 0x02},
        {false, true, bits(sideLine), PFEmptyHeadings::framed, 0x02 | 0x08},
        {true, true, bits(sideLine), PFEmptyHeadings::framed, 0x01},
        {true, false, bits(topLine), PFEmptyHeadings::unframed, 0x01 | 0x04},
    };
    for (const auto& c : cases)
        EXPECT_EQ(flagsOf(c.row, c.objects, c.lines, c.empty), c.flags)
            << c.row << c.objects << " lines " << c.lines << " empty " << static_cast<int>(c.empty);
}

// Only y and height change. A piece at -300 with height 900 loses the 300 above the page and
// becomes 600 high at 0; one at -1200 would end at -300, so its height stops at 0 instead of going
// negative.
TEST(GridPageRecords, APieceThatStartsAboveThePageIsWrittenFromItsTopAndShortened)
{
    const struct
    {
        PFGridBox piece, written;
    } cases[] = {
        {{100, 200, 3000, 900}, {100, 200, 3000, 900}},
        {{100, 0, 3000, 900}, {100, 0, 3000, 900}},
        {{100, -300, 3000, 900}, {100, 0, 3000, 600}},
        {{100, -1200, 3000, 900}, {100, 0, 3000, 0}},
    };
    for (const auto& c : cases) {
        const PFGridBox written = gridPiecePlace(c.piece);
        EXPECT_EQ(written.x, c.written.x);
        EXPECT_EQ(written.y, c.written.y) << c.piece.y;
        EXPECT_EQ(written.width, c.written.width);
        EXPECT_EQ(written.height, c.written.height) << c.piece.y;
    }
}

} // namespace
} // namespace zentyr::test

// The spreadsheet option block, decoded from bytes laid out by hand at the offsets of the block's published layout.
#include "companions/export/xls/ExcelSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace zentyr {
namespace {

struct HandBlock
{
    unsigned char bytes[84] = {};
    HandBlock() { put16(0, 84); }
    void put16(std::size_t at, std::uint16_t value) { std::memcpy(bytes + at, &value, 2); }
    void put32(std::size_t at, std::uint32_t value) { std::memcpy(bytes + at, &value, 4); }
    void putDouble(std::size_t at, double value) { std::memcpy(bytes + at, &value, 8); }
    const ExportOptionBlock* block() const { return reinterpret_cast<const ExportOptionBlock*>(bytes); }
};

TEST(ExcelSettings, EveryFieldOfTheBlockIsReadFromItsOffsetAndWrittenBackThere)
{
    HandBlock hand;
    hand.put32(2, 0); // no column headings
    hand.put32(6, 0); // widths of the objects
    hand.putDouble(10, 1440);
    hand.put32(18, 1); // tabular
    hand.put16(22, 5); // a group footer
    hand.put16(24, 2); // of group 2
    hand.put32(26, 1); // worksheet functions
    hand.put32(30, 0); // no page breaks
    hand.put32(34, 1); // dates as texts
    hand.put32(38, 0); // a page range
    hand.put32(46, 1);
    hand.put32(50, 3);
    hand.put32(54, 7);
    hand.put32(58, 0); // page header kept whole
    hand.put32(62, 1);
    hand.put32(66, 1);
    hand.put32(70, 1);
    hand.put32(74, 0);
    hand.put32(78, 1);
    hand.put16(82, 2); // page header and footer on each page
    const ExcelSettings settings = decodeExcelSettings(hand.block());
    EXPECT_FALSE(settings.columnHeadings);
    EXPECT_FALSE(settings.constantColumnWidth);
    EXPECT_EQ(settings.columnWidthTwips, 1440);
    EXPECT_TRUE(settings.tabular);
    EXPECT_EQ(settings.areaKind, ExcelAreaKind::groupFooter);
    EXPECT_EQ(settings.areaGroupNumber, 2);
    EXPECT_TRUE(settings.worksheetFunctions);
    EXPECT_FALSE(settings.pageBreaks);
    EXPECT_TRUE(settings.datesAsText);
    EXPECT_FALSE(settings.allPages);
    EXPECT_EQ(settings.firstPage, 3);
    EXPECT_EQ(settings.lastPage, 7);
    EXPECT_FALSE(settings.chopPageHeader);
    EXPECT_TRUE(settings.imagesInDataOnly);
    EXPECT_TRUE(settings.formatsInDataOnly);
    EXPECT_TRUE(settings.columnAlignment);
    EXPECT_FALSE(settings.relativeObjectPosition);
    EXPECT_TRUE(settings.gridlines);
    EXPECT_EQ(settings.pageAreaPair, PageAreaPairUse::forEachPage);

    const ExportExcelOptions encoded = encodeExcelSettings(settings);
    EXPECT_EQ(std::memcmp(&encoded, hand.bytes, sizeof hand.bytes), 0);
}

TEST(ExcelSettings, ANullOrForeignBlockAndValuesThatTheBlockCannotHoldTakeTheDefaults)
{
    const ExcelSettings defaults;
    EXPECT_EQ(decodeExcelSettings(nullptr).areaKind, defaults.areaKind);
    HandBlock shorter;
    shorter.put16(0, 82);
    shorter.put32(18, 1);
    EXPECT_FALSE(decodeExcelSettings(shorter.block()).tabular);

    // No area 6, no width that is not a positive number, no fourth use of the page areas.
    for (const double width :
         {0.0, -720.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        HandBlock damaged;
        damaged.put16(22, 6);
        damaged.putDouble(10, width);
        damaged.put16(82, 3);
        const ExcelSettings settings = decodeExcelSettings(damaged.block());
        EXPECT_EQ(settings.areaKind, ExcelAreaKind::details);
        EXPECT_EQ(settings.columnWidthTwips, defaults.columnWidthTwips) << width;
        EXPECT_EQ(settings.pageAreaPair, PageAreaPairUse::oncePerReport);
    }
}

TEST(ExcelSettings, APageRangeOfZerosRunsFromTheFirstPageToTheLast)
{
    ExcelSettings settings;
    settings.allPages = false;
    EXPECT_TRUE(settings.exportsPage(1) && settings.exportsPage(500));
    settings.firstPage = 2;
    settings.lastPage = 3;
    EXPECT_FALSE(settings.exportsPage(1));
    EXPECT_TRUE(settings.exportsPage(2) && settings.exportsPage(3));
    EXPECT_FALSE(settings.exportsPage(4));
}

} // namespace
} // namespace zentyr

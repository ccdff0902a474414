// The workbook writer on its own: record bytes written out by hand from the format's documentation, a SUM formula of
// every version as LibreOffice reads it back, and the row limit of the versions of one sheet.
#include "companions/export/xls/Workbook.h"
#include "tests/export/xls/WorkbookJudge.h"
#include "tests/harness/ProcessMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace zentyr {
namespace {

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int value : values)
        out.push_back(static_cast<char>(value));
    return out;
}

TEST(BiffRecords, CellsAreLaidOutAsEachVersionDocumentsThem)
{
    std::string out;
    // 2.1: a number with three bytes of attributes: style 3, format 2, font 0, general alignment.
    BiffRecords(BiffVersion::biff2).number(out, 1, 2, 3, 2, 1.5);
    EXPECT_EQ(out,
              bytes({0x03, 0x00, 0x0F, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x02, 0x00, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));
    out.clear();
    // 8.0: a number with its 16-bit style.
    BiffRecords(BiffVersion::biff8).number(out, 1, 2, 16, 0, -2);
    EXPECT_EQ(out, bytes({0x03, 0x02, 0x0E, 0x00, 0x01, 0x00, 0x02, 0x00, 0x10, 0x00, 0, 0, 0, 0, 0, 0, 0x00, 0xC0}));
    out.clear();
    // 8.0 texts: one byte a character while they fit, else UTF-16.
    BiffRecords(BiffVersion::biff8).label(out, 0, 0, 15, L"Hé");
    EXPECT_EQ(out, bytes({0x04, 0x02, 0x0B, 0x00, 0, 0, 0, 0, 0x0F, 0x00, 0x02, 0x00, 0x00, 'H', 0xE9}));
    out.clear();
    BiffRecords(BiffVersion::biff8).label(out, 0, 0, 15, L"Ω");
    EXPECT_EQ(out, bytes({0x04, 0x02, 0x0B, 0x00, 0, 0, 0, 0, 0x0F, 0x00, 0x01, 0x00, 0x01, 0xA9, 0x03}));
    out.clear();
    // 5.0 texts are of the Western code page, with a 16-bit length; a character that it has not is "?".
    BiffRecords(BiffVersion::biff5).label(out, 0, 0, 15, L"€Ω");
    EXPECT_EQ(out, bytes({0x04, 0x02, 0x0A, 0x00, 0, 0, 0, 0, 0x0F, 0x00, 0x02, 0x00, 0x80, '?'}));
}

TEST(BiffRecords, ASumNamesItsAreasAndFunctionInTheWidthsOfItsVersion)
{
    const RowRun runs[] = {{1, 2}};
    std::string out;
    // 3.0: rows of 16 bits, columns of 8, the function's index in 8.
    BiffRecords(BiffVersion::biff3).sum(out, 3, 1, 1, 0, 0, 1, runs);
    EXPECT_EQ(out.substr(out.size() - 12),
              bytes({0x0A, 0x00, 0x25, 0x01, 0x00, 0x02, 0x00, 0x01, 0x01, 0x42, 0x01, 0x04}));
    out.clear();
    // 8.0: columns of 16 bits and the function's index in 16.
    BiffRecords(BiffVersion::biff8).sum(out, 3, 1, 15, 0, 0, 1, runs);
    EXPECT_EQ(out.substr(out.size() - 15),
              bytes({0x0D, 0x00, 0x25, 0x01, 0x00, 0x02, 0x00, 0x01, 0x00, 0x01, 0x00, 0x42, 0x01, 0x04, 0x00}));
}

/// A workbook of one version: 1, 2 and 3 in the first column, and their SUM below with a wrong cached value.
std::string sumBook(BiffVersion version)
{
    Workbook book(version, {});
    std::wstring error;
    EXPECT_TRUE(book.open(L"", error)) << error;
    for (const double value : {1.0, 2.0, 3.0}) {
        EXPECT_TRUE(book.beginRow());
        EXPECT_TRUE(book.number(0, {}, value));
    }
    const RowRun runs[] = {{0, 2}};
    EXPECT_TRUE(book.beginRow());
    EXPECT_TRUE(book.sum(0, {}, 0, 0, runs));
    std::string written;
    EXPECT_TRUE(book.finish([&](std::string_view piece) {
        written += piece;
        return true;
    }));
    return written;
}

TEST(Workbook, EveryVersionsSumIsAFormulaThatTheReaderCalculates)
{
    for (const BiffVersion version :
         {BiffVersion::biff2, BiffVersion::biff3, BiffVersion::biff4, BiffVersion::biff5, BiffVersion::biff8}) {
        SCOPED_TRACE(static_cast<int>(version));
        const std::string book = sumBook(version);
        EXPECT_EQ(test::judgeWorkbook(L"", book, "", "[]", L"formulas"), "1\n2\n3\n=SUM($A$1:$A$3)\n");
        // The value shown is the reader's own sum, not the cached 0.
        EXPECT_EQ(test::judgeWorkbook(L"", book, "SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 6",
                                      "[]", L"libreoffice"),
                  "same 4");
    }
}

TEST(Workbook, AVersionOfOneSheetRefusesTheRowPastItsLimitAndANewerOneStartsASheet)
{
    for (const BiffVersion version : {BiffVersion::biff4, BiffVersion::biff5}) {
        Workbook book(version, {});
        std::wstring error;
        ASSERT_TRUE(book.open(L"", error)) << error;
        for (std::uint32_t row = 0; row < sheetRowLimit(version); ++row)
            ASSERT_TRUE(book.beginRow());
        EXPECT_EQ(book.sheet(), 0u);
        EXPECT_EQ(book.beginRow(), holdsSeveralSheets(version));
        if (holdsSeveralSheets(version)) {
            EXPECT_EQ(book.sheet(), 1u);
            EXPECT_EQ(book.row(), 0);
        } else {
            EXPECT_NE(book.error().find(L"16384"), std::wstring::npos);
        }
    }
}

/// A packed 24-bit bitmap of `width` by `height` pixels in one colour.
std::vector<std::byte> bitmapOf(LONG width, LONG height, std::uint8_t shade)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    std::vector<std::byte> dib(sizeof(header) + stride * static_cast<std::size_t>(height), std::byte{shade});
    std::memcpy(dib.data(), &header, sizeof(header));
    return dib;
}

// Pictures on two sheets, one of them on both: the store holds each once, the large one over several records of the
// drawing group, and each sheet's drawing anchors its own at their cells. Versions before 8.0 keep none.
TEST(Workbook, PicturesAreStoredOnceAndAnchoredOnTheirSheetsFrom8On)
{
    const std::vector<std::byte> large = bitmapOf(200, 150, 0x40), small = bitmapOf(20, 10, 0xC0);
    for (const BiffVersion version : {BiffVersion::biff5, BiffVersion::biff8}) {
        SCOPED_TRACE(static_cast<int>(version));
        Workbook book(version, {});
        std::wstring error;
        ASSERT_TRUE(book.open(L"", error)) << error;
        book.setColumnWidths({2560, 2560, 2560});
        ASSERT_TRUE(book.beginRow() && book.number(0, {}, 1));
        ASSERT_TRUE(book.beginRow() && book.picture(1, 1, 0, 3000, 2250, large));
        for (std::uint32_t row = 2; row < sheetRowLimit(version); ++row)
            ASSERT_TRUE(book.beginRow());
        ASSERT_TRUE(book.beginRow() && book.number(0, {}, 2));
        // 1,140 twips a column: a picture 1,200 twips in starts in the second.
        ASSERT_TRUE(book.picture(0, 0, 1200, 300, 150, small) && book.picture(2, 0, 0, 3000, 2250, large));
        std::string written;
        ASSERT_TRUE(book.finish([&](std::string_view piece) {
            written += piece;
            return true;
        }));
        EXPECT_EQ(test::workbookPictures(written), version == BiffVersion::biff8
                                                       ? "pictures 3, images 2, at [[1, 1], [0, 1], [0, 2]]"
                                                       : "pictures 0, images 0, at []");
    }
}

// The store counts its pictures in twelve bits: the picture past them is refused with the reason, and one already held
// is still taken.
TEST(Workbook, APictureBeyondWhatTheStoreCountsIsRefused)
{
    Workbook book(BiffVersion::biff8, {});
    std::wstring error;
    ASSERT_TRUE(book.open(L"", error)) << error;
    ASSERT_TRUE(book.beginRow());
    for (LONG width = 1; width <= LONG(WorkbookPictures::storeLimit); ++width)
        ASSERT_TRUE(book.picture(0, 0, 0, 300, 150, bitmapOf(width, 1, 0))) << width;
    EXPECT_FALSE(book.picture(0, 0, 0, 300, 150, bitmapOf(LONG(WorkbookPictures::storeLimit) + 1, 1, 0)));
    EXPECT_EQ(book.error(), L"The report shows more different pictures than the 4095 that a workbook can hold.");
    EXPECT_TRUE(book.picture(0, 0, 0, 300, 150, bitmapOf(1, 1, 0)));
}

// A different picture on every row: the store's pictures wait in a file of their own while the rows go by, so that
// what the workbook holds does not grow with them, and each is read back whole into the workbook.
TEST(Workbook, TheStoresPicturesWaitOnDiskWhileTheRowsGoBy)
{
    constexpr int pictures = 24;
    constexpr LONG side = 820; // some 2 MB a picture, 48 MB in all
    constexpr SIZE_T allowedGrowth = SIZE_T{16} << 20;
    Workbook book(BiffVersion::biff8, {});
    std::wstring error;
    ASSERT_TRUE(book.open(L"", error)) << error;
    const SIZE_T before = test::privateBytes();
    SIZE_T most = before;
    std::string due = "pictures 24, images 24, at [";
    for (int index = 0; index < pictures; ++index) {
        ASSERT_TRUE(book.beginRow() && book.number(0, {}, index));
        ASSERT_TRUE(book.picture(1, book.row(), 0, 300, 150, bitmapOf(side + index, side, std::uint8_t(index * 9))));
        most = std::max(most, test::privateBytes());
        due += (index ? ", [" : "[") + std::to_string(index) + ", 1]";
    }
    EXPECT_LT(most - before, allowedGrowth) << "from " << before << " to " << most << " bytes";
    std::string written;
    ASSERT_TRUE(book.finish([&](std::string_view piece) {
        written += piece;
        return true;
    }));
    EXPECT_EQ(test::workbookPictures(written), due + "]");
}

} // namespace
} // namespace zentyr

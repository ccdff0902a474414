// The record of an OLAP grid in the spill store: its headings with their captions, levels, flags and the member's
// three texts, and its cells' doubles, in bytes written out by hand; read back, the grid is the same.
#include "grids/OlapGridRecord.h"
#include "support/files/CSMemFile.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zentyr::test {
namespace {

class Bytes
{
public:
    Bytes& word(std::uint16_t value)
    {
        m_bytes.push_back(static_cast<std::byte>(value & 0xFF));
        m_bytes.push_back(static_cast<std::byte>(value >> 8));
        return *this;
    }
    /// A text of a heading: its length (characters times 2 plus 2), the characters and the terminator.
    Bytes& text(std::wstring_view text)
    {
        word(static_cast<std::uint16_t>(text.size() * 2 + 2));
        for (const wchar_t character : text)
            word(static_cast<std::uint16_t>(character));
        return word(0);
    }
    /// A caption as a heading's value: its length in bytes, the wide characters with their terminator, and the
    /// reference of its field.
    Bytes& caption(std::wstring_view text, const std::vector<std::byte>& reference)
    {
        word(static_cast<std::uint16_t>(text.size() * 2 + 2));
        for (const wchar_t character : text)
            word(static_cast<std::uint16_t>(character));
        word(0);
        m_bytes.insert(m_bytes.end(), reference.begin(), reference.end());
        return *this;
    }
    Bytes& number(double value)
    {
        std::byte bytes[8];
        std::memcpy(bytes, &value, sizeof bytes);
        m_bytes.insert(m_bytes.end(), bytes, bytes + 8);
        return *this;
    }
    const std::vector<std::byte>& get() const { return m_bytes; }

private:
    std::vector<std::byte> m_bytes;
};

std::wstring captionOf(const DSGridHeading& heading)
{
    const ValueBytes& value = heading.getValue(0);
    return value.isNull() ? L"" : static_cast<const wchar_t*>(value.get());
}

GridHeadingContent member(const std::wstring& caption, std::array<std::wstring, 3> texts, bool isOuter)
{
    GridHeadingContent content;
    content.values[0].setText(caption);
    content.texts = std::move(texts);
    content.isOuter = isOuter;
    return content;
}

TEST(OlapGridRecord, AGridIsWrittenAsItsHeadingsTextsAndCellsAndReadsBackTheSame)
{
    SalesCube sales(SalesDatabase::sqlite);
    OlapGridReport report(sales);
    RDOlapGridObject& object = *report.grid;
    RefPtr<DSOlapGrid> grid = DSOlapGrid::create(GridShape{.rowGroupCount = 2, .columnGroupCount = 3});
    // A year's column; a region that heads its customer, and the customer's row with the year's amount.
    ASSERT_OK(grid->appendColumnHeading(0, member(L"2020", {L"[Time].[2020]", L"", L""}, false)));
    ASSERT_OK(grid->appendRowHeading(0, member(L"North", {L"[Customer].[North]", L"", L""}, true)));
    ASSERT_OK(grid->appendRowHeading(1, member(L"Alder", {L"[Customer].[North].[Alder]", L"f", L"s"}, false)));
    grid->ensureCell(1, 0).setStoredValue(12345.0);
    ASSERT_OK(grid->linkHeadings());

    const auto referenceOf = [&](RDFieldDefinition* field) {
        CSMemFile file;
        EXPECT_OK(report.fields().writeFieldRefToFile(field, file));
        return std::vector<std::byte>(file.bytes().begin(), file.bytes().end());
    };
    const auto levelField = [&](const RDGridGroup& group) {
        return const_cast<RDOlapGenerationFieldDefinition*>(olapConditionOf(group).getLevelField());
    };
    const std::vector<std::byte> year = referenceOf(levelField(*object.getColumn(0)));
    const std::vector<std::byte> region = referenceOf(levelField(*object.getRow(0)));
    const std::vector<std::byte> customer = referenceOf(levelField(*object.getRow(1)));

    Bytes expected;
    expected.word(object.getGridId()).word(2).word(1);
    expected.word(0).caption(L"2020", year).word(0).word(0); // level, caption, no second value, flags
    expected.text(L"[Time].[2020]").text(L"").text(L"");
    expected.word(0).caption(L"North", region).word(0).word(4); // an outer member's
    expected.text(L"[Customer].[North]").text(L"").text(L"");
    expected.word(0); // no cells
    expected.word(1).caption(L"Alder", customer).word(0).word(0);
    expected.text(L"[Customer].[North].[Alder]").text(L"f").text(L"s");
    expected.word(1).word(0).number(12345.0); // one cell, in column 0
    expected.word(0).word(0).word(0);         // a reserved word a row and a column
    expected.word(0).word(0).word(0);         // no extra value of a column or a row
    expected.word(0);                         // the grid word

    CSMemFile file;
    ASSERT_OK(writeOlapGridRecord(*grid, object, file));
    const std::vector<std::byte> written(file.bytes().begin(), file.bytes().end());
    EXPECT_EQ(written, expected.get());

    for (const std::size_t cut : {std::size_t{0}, written.size() - 1}) {
        CSMemFile shorter(std::span(written).first(cut));
        RefPtr<DSOlapGrid> none;
        EXPECT_TRUE(failed(readOlapGridRecord(shorter, 0x0B00, true, object, none))) << cut;
        EXPECT_EQ(none, nullptr);
        clearCurrentError();
    }

    CSMemFile again(written);
    RefPtr<DSOlapGrid> read;
    ASSERT_OK(readOlapGridRecord(again, 0x0B00, true, object, read));
    ASSERT_EQ(read->getRowCount(), 2u);
    ASSERT_EQ(read->getColumnCount(), 1u);
    EXPECT_EQ(captionOf(read->getColumn(0)), L"2020");
    EXPECT_EQ(read->getColumn(0).getText(0), L"[Time].[2020]");
    EXPECT_TRUE(read->getRow(0).isOuter());
    EXPECT_EQ(captionOf(read->getRow(0)), L"North");
    EXPECT_EQ(read->findCell(0, 0), nullptr);
    EXPECT_FALSE(read->getRow(1).isOuter());
    EXPECT_EQ(read->getRow(1).getLevel(), 1);
    EXPECT_EQ(read->getRow(1).getText(1), L"f");
    EXPECT_EQ(read->getRow(1).getText(2), L"s");
    ASSERT_NE(read->findCell(1, 0), nullptr);
    EXPECT_EQ(read->findCell(1, 0)->getStoredValue(), 12345.0);
    CSMemFile rewritten;
    ASSERT_OK(writeOlapGridRecord(*read, object, rewritten));
    EXPECT_TRUE(std::ranges::equal(rewritten.bytes(), written));
}

} // namespace
} // namespace zentyr::test

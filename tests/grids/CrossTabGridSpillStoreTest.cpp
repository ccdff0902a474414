// The grid record and the spill store of cross-tab grids: the bytes of a record and of an empty image written out by
// hand, and grids that go through a saved, compressed and enciphered image and come back equal, cell for cell.
#include "support/streams/LittleEndian.h"
#include "tests/grids/CrossTabFixture.h"
#include "totals/spill/DSCrossTabGridSpillStore.h"
#include "totals/spill/SpillStoreMessages.h"
#include "totals/totallers/TotallerMessages.h"

namespace zentyr::test {
namespace {

/// Headings whose values have no field: their references are the word 1.
class NoFields final : public CrossTabGridFields
{
public:
    RDFieldDefinition* getHeadingField(bool, std::uint16_t, std::size_t) const override { return nullptr; }
};

class OneCrossTab final : public CrossTabGridObjects
{
public:
    CrossTabGridDescription description;
    std::uint16_t objectId = 1;
    const CrossTabGridDescription* findCrossTab(std::uint16_t object, bool) const override
    {
        return object == objectId ? &description : nullptr;
    }
};

std::vector<std::byte> bytesOf(std::initializer_list<int> values)
{
    std::vector<std::byte> bytes;
    for (const int value : values)
        bytes.push_back(static_cast<std::byte>(value));
    return bytes;
}

class CrossTabGridSpillStoreTest : public CrossTabFixture
{
protected:
    CrossTabGridSpillStoreTest()
    {
        crossTabs.description = {.shape = {}, .summaries = crossTab.summaries, .fields = &fields, .gridKey = 7};
    }

    /// Every heading and cell as text, to compare two grids by.
    static TextRows shown(const DSCrossTabGrid& grid)
    {
        TextRows rows;
        const auto heading = [](const DSGridHeading& each) {
            std::string text = std::to_string(each.getLevel()) + (each.isOthers() ? "o" : "") + ":";
            const auto* bytes = static_cast<const unsigned char*>(each.getValue().get());
            for (std::size_t i = 0; i < each.getValue().size(); ++i)
                text += std::to_string(bytes[i]) + ".";
            return text;
        };
        for (std::uint32_t c = 0; c < grid.getColumnCount(); ++c)
            rows.push_back("column " + heading(grid.getColumn(c)));
        for (std::uint32_t r = 0; r < grid.getRowCount(); ++r) {
            std::string row = "row " + heading(grid.getRow(r));
            for (std::uint32_t c = 0; c < grid.getColumnCount(); ++c)
                row += " " + shownCell(grid.getValues(r, c));
            rows.push_back(row);
        }
        return rows;
    }

    static std::vector<std::byte> written(DSCrossTabGridSpillStore& store)
    {
        CSMemFile image;
        EXPECT_OK(store.writeImage(image));
        return {image.bytes().begin(), image.bytes().end()};
    }

    NoFields fields;
    OneCrossTab crossTabs;
    CipherKey streamKey{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
};

TEST_F(CrossTabGridSpillStoreTest, AGridRecordHoldsItsHeadingsAndCellsAsWrittenOutByHand)
{
    crossTab.rows = {regionGroup()};
    crossTab.summaries = listOf({describe(SummaryOperation::sum, amount)});
    for (const double cents : {150.0, 250.0})
        records.emplace_back().values[&region].setText(L"East"), records.back().values[&amount].set(cents);
    const RefPtr<DSCrossTabGrid> grid = total();

    CSMemFile file;
    SummaryScratch scratch;
    ASSERT_OK(writeCrossTabGrid(*grid, 7, fields, file, scratch));
    // 400 hundredths is a float exactly: compact, state 1,1.
    const std::vector<std::byte> expected = bytesOf({
        0x07, 0x00, 0x02, 0x00, 0x01, 0x00,             // key, rows, columns
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // the total column: level, no values, flags
        0x01, 0x00, 0x0A, 0x00, 'E',  0,    'a',  0,    's',  0, 't', 0, 0, 0, // row East: level 1, its text
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00,                                    // no field, no second value, flags
        0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0xC8, 0x43,                  // one cell, column 0, the sum 400
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                        // the total row
        0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0xC8, 0x43,                  //
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                                    // reserved words: 2 rows, 1 column
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                                    // no names: the column, then the rows
    });
    EXPECT_EQ(std::vector<std::byte>(file.bytes().begin(), file.bytes().end()), expected);

    // Read back in each format: the reserved words from 0x0700, the names from 0x0800.
    for (const auto& [format, cut] : {std::pair{0x0B00, 0}, {0x0700, 6}, {0x0600, 12}}) {
        CSMemFile older(std::span(expected).first(expected.size() - static_cast<std::size_t>(cut)));
        RefPtr<DSCrossTabGrid> read;
        ASSERT_OK(readCrossTabGrid(older, static_cast<std::uint16_t>(format), true, {}, crossTab.summaries, fields,
                                   scratch, read));
        EXPECT_EQ(shown(*read), shown(*grid));
        EXPECT_EQ(older.getPosition(), older.getLength());
    }
    // A cell in a column that the grid lacks is refused.
    std::vector<std::byte> damaged = expected;
    damaged[36] = std::byte{5};
    CSMemFile file2(damaged);
    RefPtr<DSCrossTabGrid> read;
    EXPECT_EQ(readCrossTabGrid(file2, 0x0B00, true, {}, crossTab.summaries, fields, scratch, read),
              SpillStoreError::gridRead);
    EXPECT_FALSE(read);
}

TEST_F(CrossTabGridSpillStoreTest, AnEmptyStoreWritesItsHeaderAndEmptyRegions)
{
    DSCrossTabGridSpillStore store(crossTabs);
    EXPECT_EQ(written(store),
              bytesOf({0x00, 0x06, 0x1C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x1C, 0x00, 0x00, 0x00,
                       0x00, 0x00, 0x00, 0x00, 0x1C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0B}));
    EXPECT_OK(store.readImage(written(store)));
    EXPECT_EQ(store.getEntryCount(), 0u);
}

TEST_F(CrossTabGridSpillStoreTest, AnInstanceKeyJoinsItsTextsAndNumbers)
{
    EXPECT_EQ(makeSpillIndexKey({L"East", L"1999"}, {3, 12}), L"East;1999;3;12;");
    EXPECT_EQ(makeSpillIndexKey({}, {5}), L";5;");
    EXPECT_EQ(makeSpillIndexKey({}, {}), L";");
}

TEST_F(CrossTabGridSpillStoreTest, SavedGridsComeBackEqualAndAreReadOnceWhenAskedFor)
{
    crossTab.rows = {regionGroup(), productGroup()};
    crossTab.columns = {monthGroup()};
    makeSales(400, printedSeed());
    const RefPtr<DSCrossTabGrid> grid = total();
    crossTab.rows = {productGroup()};
    const RefPtr<DSCrossTabGrid> other = total();

    DSCrossTabGridSpillStore store(crossTabs);
    ASSERT_OK(store.putGrid(2, 1, L";1;", grid));
    ASSERT_OK(store.putGrid(3, 1, L";1;", other));
    CSMemFile stream;
    std::uint32_t length = 0;
    ASSERT_OK(store.save(stream, streamKey, length));
    EXPECT_EQ(length, stream.getLength());

    DSCrossTabGridSpillStore loaded(crossTabs);
    ASSERT_OK(loaded.load(stream, 0, length, streamKey, true));
    ASSERT_EQ(loaded.getEntryCount(), 2u);
    RefPtr<DSCrossTabGrid> first;
    ASSERT_OK(loaded.getGrid(2, 1, L";1;", first));
    ASSERT_TRUE(first);
    EXPECT_EQ(shown(*first), shown(*grid));
    RefPtr<DSCrossTabGrid> again;
    ASSERT_OK(loaded.getGrid(2, 1, L";1;", again));
    EXPECT_EQ(again.get(), first.get());
    RefPtr<DSCrossTabGrid> none;
    ASSERT_OK(loaded.getGrid(2, 1, L";2;", none));
    EXPECT_FALSE(none);

    // Saved again with one grid never asked for: it is not lost.
    CSMemFile second;
    ASSERT_OK(loaded.save(second, streamKey, length));
    DSCrossTabGridSpillStore reloaded(crossTabs);
    ASSERT_OK(reloaded.load(second, 0, length, streamKey, true));
    RefPtr<DSCrossTabGrid> kept;
    ASSERT_OK(reloaded.getGrid(3, 1, L";1;", kept));
    ASSERT_TRUE(kept);
    EXPECT_EQ(shown(*kept), shown(*other));

    // The other data source's grids go with it alone.
    reloaded.removeOwner(3);
    EXPECT_EQ(reloaded.getEntryCount(), 1u);
    reloaded.removeObject(1);
    EXPECT_EQ(reloaded.getEntryCount(), 0u);
}

TEST_F(CrossTabGridSpillStoreTest, TheIndexNamesEachEntrysObjectOffsetKeyAndDataSource)
{
    crossTab.rows = {regionGroup()};
    crossTab.summaries = listOf({describe(SummaryOperation::count, amount)});
    DSCrossTabGridSpillStore store(crossTabs);
    ASSERT_OK(store.putGrid(2, 1, L"E;", total()));
    const std::vector<std::byte> image = written(store);
    // An empty grid record: key 7, one row and one column, each the total with a cell of count 0.
    const std::vector<std::byte> index =
        bytesOf({0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 'E', 0, ';', 0, 0x02, 0x00});
    ASSERT_GE(image.size(), 28 + index.size());
    EXPECT_EQ(std::vector<std::byte>(image.end() - static_cast<std::ptrdiff_t>(index.size()), image.end()), index);
    EXPECT_EQ(littleEndian::get32(&image[4]), 1u);
    EXPECT_EQ(littleEndian::get32(&image[10]), image.size() - index.size());
    EXPECT_EQ(littleEndian::get32(&image[14]), index.size());
}

TEST_F(CrossTabGridSpillStoreTest, DamagedImagesAreRefusedAndLeaveTheStoreAsItWas)
{
    crossTab.rows = {regionGroup()};
    makeSales(50, 3);
    DSCrossTabGridSpillStore store(crossTabs);
    ASSERT_OK(store.putGrid(0, 1, L";", total()));
    const std::vector<std::byte> good = written(store);

    struct Damage
    {
        const char* name;
        std::size_t at;
        int value;
        Status status;
    };
    const Damage damages[] = {
        {"first marker", 0, 0x07, TotallerError::layoutVersion},
        {"second marker", 8, 0x01, TotallerError::layoutVersion},
        {"index past the end", 13, 0x7F, TotallerError::spillHeaderRead},
        {"more entries than the index holds", 7, 0x10, TotallerError::spillHeaderRead},
        {"an object that the report lacks", good.size() - 12, 0x09, SpillStoreError::indexRead},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        std::vector<std::byte> image = good;
        image[damage.at] = static_cast<std::byte>(damage.value);
        EXPECT_EQ(store.readImage(image), damage.status);
        EXPECT_EQ(store.getEntryCount(), 1u);
        RefPtr<DSCrossTabGrid> grid;
        EXPECT_OK(store.getGrid(0, 1, L";", grid));
        EXPECT_TRUE(grid);
    }
    // Saved totals are always enciphered: read as if they were not, they do not decompress.
    CSMemFile stream;
    std::uint32_t length = 0;
    ASSERT_OK(store.save(stream, streamKey, length));
    DSCrossTabGridSpillStore loaded(crossTabs);
    EXPECT_EQ(loaded.load(stream, 0, length, streamKey, false), SpillStoreError::loading);
}

} // namespace
} // namespace zentyr::test

// The grid record and the spill store of cross-tab grids: the bytes of a record and of an empty image written out by
// hand, and grids that go through a saved, compressed and enciphered image and come back equal, cell for cell.
#include "support/files/CSFile.h"
#include "support/files/CSTempFilePool.h"
#include "support/files/FileSystem.h"
#include "support/streams/CSImplodeStream.h"
#include "support/streams/LittleEndian.h"
#include "tests/grids/CrossTabFixture.h"
#include "totals/spill/DSCrossTabGridSpillStore.h"
#include "totals/spill/DSTotallerGridSpillStore.h"
#include "totals/spill/SpillStoreMessages.h"
#include "totals/totallers/TotallerMessages.h"

#include <algorithm>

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
    mutable bool askedByPosition = false;
    const CrossTabGridDescription* findCrossTab(std::uint16_t object, bool isPosition) const override
    {
        askedByPosition = isPosition;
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

    /// A grid of sums alone, its grand total that of the amounts; the store's cross-tab sums too.
    RefPtr<DSCrossTabGrid> grandTotalOf(std::initializer_list<double> amounts)
    {
        crossTab.summaries = listOf({describe(SummaryOperation::sum, amount)});
        crossTabs.description.summaries = crossTab.summaries;
        for (const double cents : amounts)
            records.emplace_back().values[&amount].set(cents);
        return total();
    }
    /// The grid record of the grand total of 150 and 250 in the earliest layout: key 7, one row and one column; the
    /// total column; the total row with its cell, 400.
    static std::vector<std::byte> grandTotalRecord()
    {
        return bytesOf({
            0x07, 0x00, 0x01, 0x00, 0x01, 0x00,                   //
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,       //
            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,       //
            0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0xC8, 0x43, //
        });
    }

    NoFields fields;
    OneCrossTab crossTabs;
    CSTempFilePool pool;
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

TEST_F(CrossTabGridSpillStoreTest, ARowWhoseCellsAreOutOfColumnOrderIsRefused)
{
    crossTab.rows = {regionGroup()};
    crossTab.columns = {productGroup()};
    crossTab.summaries = listOf({describe(SummaryOperation::sum, amount)});
    for (const auto& [kind, cents] : {std::pair{L"Axle", 150.0}, {L"Bolt", 250.0}}) {
        Record& record = records.emplace_back();
        record.values[&region].setText(L"East");
        record.values[&product].setText(kind);
        record.values[&amount].set(cents);
    }
    const RefPtr<DSCrossTabGrid> grid = total();
    CSMemFile file;
    SummaryScratch scratch;
    ASSERT_OK(writeCrossTabGrid(*grid, 7, fields, file, scratch));
    std::vector<std::byte> bytes(file.bytes().begin(), file.bytes().end());
    {
        CSMemFile sound(bytes);
        RefPtr<DSCrossTabGrid> read;
        ASSERT_OK(readCrossTabGrid(sound, 0x0B00, true, {}, crossTab.summaries, fields, scratch, read));
        EXPECT_EQ(shown(*read), shown(*grid));
    }
    // Row East: three cells, each a column word and a compact sum of five bytes; its first two change places.
    const std::vector<std::byte> cells = bytesOf({0x03, 0x00, 0x00, 0x00});
    const auto found = std::search(bytes.begin(), bytes.end(), cells.begin(), cells.end());
    ASSERT_NE(found, bytes.end());
    const auto first = static_cast<std::size_t>(found - bytes.begin()) + 2;
    ASSERT_EQ(bytes[first + 7], std::byte{1});
    std::swap(bytes[first], bytes[first + 7]);
    CSMemFile damaged(bytes);
    RefPtr<DSCrossTabGrid> read;
    EXPECT_EQ(readCrossTabGrid(damaged, 0x0B00, true, {}, crossTab.summaries, fields, scratch, read),
              SpillStoreError::gridRead);
    EXPECT_FALSE(read);
}

TEST_F(CrossTabGridSpillStoreTest, AnEmptyStoreWritesItsHeaderAndEmptyRegions)
{
    DSCrossTabGridSpillStore store(crossTabs);
    store.setTempFilePool(&pool);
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
    store.setTempFilePool(&pool);

    ASSERT_OK(store.putGrid(2, 1, L";1;", grid));
    ASSERT_OK(store.putGrid(3, 1, L";1;", other));
    CSMemFile stream;
    std::uint32_t length = 0;
    ASSERT_OK(store.save(stream, streamKey, length));
    EXPECT_EQ(length, stream.getLength());

    DSCrossTabGridSpillStore loaded(crossTabs);
    loaded.setTempFilePool(&pool);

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
    reloaded.setTempFilePool(&pool);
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

TEST_F(CrossTabGridSpillStoreTest, GridsGoThroughAScratchFileOfThePoolThatGoesWithTheStore)
{
    // One grid of many cells, larger than the file's buffer, among many small ones.
    crossTab.rows = {regionGroup(), productGroup(), {&name, ValueType::string, false, "Name"}};
    crossTab.columns = {monthGroup()};
    makeSales(2000, printedSeed());
    const RefPtr<DSCrossTabGrid> large = total();
    crossTab.columns = {};
    const RefPtr<DSCrossTabGrid> small = total();
    constexpr std::uint32_t smallCount = 60;

    std::wstring path;
    {
        DSCrossTabGridSpillStore store(crossTabs);
        store.setTempFilePool(&pool);
        EXPECT_FALSE(store.getFileBuffer());
        ASSERT_OK(store.putGrid(0, 1, L";0;", large));
        CSMemFile alone;
        ASSERT_OK(store.writeImage(alone));
        // Its grid record alone fills more than the file's buffer.
        ASSERT_GT(littleEndian::get32(&alone.bytes()[22]), DSSpillStore::fileBufferSize);
        for (std::uint32_t i = 1; i <= smallCount; ++i)
            ASSERT_OK(store.putGrid(0, 1, makeSpillIndexKey({}, {i}), small));
        CSMemFile stream;
        std::uint32_t length = 0;
        ASSERT_OK(store.save(stream, streamKey, length));

        const auto* file = dynamic_cast<const CSFile*>(store.getFileBuffer()->getFile());
        ASSERT_TRUE(file);
        path = file->getPath();
        EXPECT_TRUE(fileExists(path));

        DSCrossTabGridSpillStore loaded(crossTabs);
        loaded.setTempFilePool(&pool);
        ASSERT_OK(loaded.load(stream, 0, length, streamKey, true));
        ASSERT_EQ(loaded.getEntryCount(), smallCount + 1);

        // Read back from the file, after its buffers were given back, and in an order of its own.
        loaded.releaseBuffers();
        for (std::uint32_t i = smallCount; i >= 1; --i) {
            RefPtr<DSCrossTabGrid> grid;
            ASSERT_OK(loaded.getGrid(0, 1, makeSpillIndexKey({}, {i}), grid));
            ASSERT_TRUE(grid);
            EXPECT_EQ(shown(*grid), shown(*small));
            if (i == smallCount / 2)
                loaded.releaseBuffers();
        }
        RefPtr<DSCrossTabGrid> grid;
        ASSERT_OK(loaded.getGrid(0, 1, L";0;", grid));
        ASSERT_TRUE(grid);
        EXPECT_EQ(shown(*grid), shown(*large));

        // A store emptied gives its file back at once.
        const auto* loadedFile = dynamic_cast<const CSFile*>(loaded.getFileBuffer()->getFile());
        ASSERT_TRUE(loadedFile);
        const std::wstring loadedPath = loadedFile->getPath();
        EXPECT_TRUE(fileExists(loadedPath));
        loaded.discardAll();
        EXPECT_FALSE(loaded.getFileBuffer());
        EXPECT_FALSE(fileExists(loadedPath));
    }
    EXPECT_FALSE(fileExists(path));
}

TEST_F(CrossTabGridSpillStoreTest, AStoreWithoutAPoolHasNoFileToWriteInto)
{
    DSCrossTabGridSpillStore store(crossTabs);
    CSMemFile image;
    EXPECT_EQ(store.writeImage(image), SpillStoreError::fileBuffer);
    EXPECT_EQ(store.readImage({}), SpillStoreError::fileBuffer);
}

TEST_F(CrossTabGridSpillStoreTest, TheIndexNamesEachEntrysObjectOffsetKeyAndDataSource)
{
    crossTab.rows = {regionGroup()};
    crossTab.summaries = listOf({describe(SummaryOperation::count, amount)});
    DSCrossTabGridSpillStore store(crossTabs);
    store.setTempFilePool(&pool);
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

// The grids of a spilled totaller: found by level, cross-tab and any record number of their group, through an index
// whose entries are written out here by hand.
TEST_F(CrossTabGridSpillStoreTest, TotallerGridsAreFoundByTheirGroupsRecordsThroughTheirIndex)
{
    crossTab.rows = {regionGroup()};
    makeSales(120, printedSeed());
    const RefPtr<DSCrossTabGrid> first = total();
    crossTab.rows = {productGroup()};
    const RefPtr<DSCrossTabGrid> second = total();

    CSMemFile file;
    const std::vector<std::byte> lead(10, std::byte{0xEE});
    ASSERT_OK(file.write(lead.data(), lead.size()));
    DSTotallerGridSpillStore store(crossTabs);
    store.beginData(file.getPosition());
    ASSERT_OK(store.putGrid(file, 1, 0, 40, 1, first));
    const std::uint32_t secondOffset = file.getPosition() - 10;
    ASSERT_OK(store.putGrid(file, 2, 40, 25, 1, second));
    ASSERT_OK(store.putGrid(file, 2, 65, 5, 1, nullptr)) << "a null grid is not filed";
    store.endData(file.getPosition());
    const std::uint32_t dataEnd = file.getPosition();
    ASSERT_OK(store.writeRecordIndex(file));
    EXPECT_EQ(store.getRecordCount(), 2u);
    EXPECT_EQ(store.getRecordSize(), 16u);
    EXPECT_EQ(store.getDataPosition(), 10u);
    EXPECT_EQ(store.getDataSize(), dataEnd - 10);
    EXPECT_EQ(store.getIndexPosition(), dataEnd);
    const auto& bytes = file.bytes();
    ASSERT_EQ(bytes.size(), dataEnd + 32u);
    // Level, cross-tab, first record number, offset from the data's start, record count.
    std::vector<std::byte> index = bytesOf({0x01, 0x00, 0x01, 0x00, 0,  0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0,
                                            0x02, 0x00, 0x01, 0x00, 40, 0, 0, 0, 0, 0, 0, 0, 25, 0, 0, 0});
    littleEndian::put32(&index[24], secondOffset);
    EXPECT_EQ(std::vector<std::byte>(bytes.begin() + dataEnd, bytes.end()), index);

    DSTotallerGridSpillStore loaded(crossTabs);
    ASSERT_OK(loaded.setLoaded(16, 2, dataEnd, 10, dataEnd - 10, DSCrossTabGridSpillStore::currentFormat));
    ASSERT_OK(loaded.readRecordIndex(file));
    struct Lookup
    {
        std::uint16_t level;
        std::uint32_t recordNumber;
        const DSCrossTabGrid* grid;
    };
    for (const Lookup& lookup :
         {Lookup{1, 0, first.get()}, Lookup{1, 39, first.get()}, Lookup{1, 40, nullptr}, Lookup{2, 40, second.get()},
          Lookup{2, 64, second.get()}, Lookup{2, 65, nullptr}, Lookup{3, 41, nullptr}}) {
        SCOPED_TRACE(std::to_string(lookup.level) + " at " + std::to_string(lookup.recordNumber));
        RefPtr<DSCrossTabGrid> grid;
        ASSERT_OK(loaded.getGrid(file, lookup.level, lookup.recordNumber, 1, true, grid));
        ASSERT_EQ(grid != nullptr, lookup.grid != nullptr);
        if (grid)
            EXPECT_EQ(shown(*grid), shown(*lookup.grid));
    }
    RefPtr<DSCrossTabGrid> once;
    RefPtr<DSCrossTabGrid> twice;
    ASSERT_OK(loaded.getGrid(file, 2, 50, 1, true, once));
    ASSERT_OK(loaded.getGrid(file, 2, 41, 1, true, twice));
    EXPECT_EQ(once.get(), twice.get()) << "a grid is read once";
    RefPtr<DSCrossTabGrid> otherObject;
    ASSERT_OK(loaded.getGrid(file, 2, 41, 2, true, otherObject));
    EXPECT_FALSE(otherObject);

    // The earlier entries hold no count: each names the one record number that it was made for.
    CSMemFile earlier;
    ASSERT_OK(earlier.write(bytes.data(), dataEnd));
    ASSERT_OK(earlier.write(index.data() + 16, 12));
    DSTotallerGridSpillStore older(crossTabs);
    ASSERT_OK(older.setLoaded(12, 1, dataEnd, 10, dataEnd - 10, DSCrossTabGridSpillStore::currentFormat));
    ASSERT_OK(older.readRecordIndex(earlier));
    RefPtr<DSCrossTabGrid> exact;
    RefPtr<DSCrossTabGrid> next;
    ASSERT_OK(older.getGrid(earlier, 2, 40, 1, true, exact));
    ASSERT_OK(older.getGrid(earlier, 2, 41, 1, true, next));
    ASSERT_TRUE(exact);
    EXPECT_EQ(shown(*exact), shown(*second));
    EXPECT_FALSE(next);

    // What a header says is checked before it is used.
    DSTotallerGridSpillStore damaged(crossTabs);
    EXPECT_EQ(damaged.setLoaded(9, 2, dataEnd, 10, dataEnd - 10, DSCrossTabGridSpillStore::currentFormat),
              SpillStoreError::indexRead);
    ASSERT_OK(damaged.setLoaded(16, 3, dataEnd, 10, dataEnd - 10, DSCrossTabGridSpillStore::currentFormat));
    EXPECT_EQ(damaged.readRecordIndex(file), SpillStoreError::indexRead) << "more entries than the file holds";
    ASSERT_OK(damaged.setLoaded(16, 2, dataEnd, 10, secondOffset, DSCrossTabGridSpillStore::currentFormat));
    ASSERT_OK(damaged.readRecordIndex(file));
    RefPtr<DSCrossTabGrid> beyond;
    EXPECT_EQ(damaged.getGrid(file, 2, 40, 1, true, beyond), SpillStoreError::gridFetch)
        << "an offset past the grid data";
    EXPECT_FALSE(beyond);
}

// Grid streams of the earliest format hold an image of the earliest layout, imploded: a header without its version,
// objects by their position, 8-bit keys, and grid records without their reserved words and names.
TEST_F(CrossTabGridSpillStoreTest, AnImplodedImageOfTheEarliestLayoutIsReadAsWrittenOutByHand)
{
    const RefPtr<DSCrossTabGrid> grid = grandTotalOf({150.0, 250.0});
    const std::vector<std::byte> record = grandTotalRecord();
    {
        // The current layout adds a reserved word for the row and the column, and no name for either.
        CSMemFile current;
        SummaryScratch scratch;
        ASSERT_OK(writeCrossTabGrid(*grid, 7, fields, current, scratch));
        std::vector<std::byte> expected = record;
        expected.resize(record.size() + 8);
        ASSERT_EQ(std::vector<std::byte>(current.bytes().begin(), current.bytes().end()), expected);
    }
    std::vector<std::byte> image = bytesOf({
        0x00, 0x06, 0x1A, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x06, // markers, header of 26, one entry
        0x39, 0x00, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00,             // the index at 57, 11 bytes
        0x1A, 0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00,             // the data at 26, 31 bytes
    });
    image.insert(image.end(), record.begin(), record.end());
    // The cross-tab is the report's fourth object; the grid at 0; the key ";5;" in three bytes.
    for (const int each : std::initializer_list<int>{0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, ';', '5', ';'})
        image.push_back(static_cast<std::byte>(each));
    ASSERT_EQ(image.size(), 68u);

    CSMemFile plain(image);
    CSMemFile stream;
    ASSERT_TRUE(CSImplodeStream(&plain, &stream).implode());
    crossTabs.objectId = 3;
    DSCrossTabGridSpillStore store(crossTabs);
    store.setTempFilePool(&pool);
    ASSERT_OK(
        store.load(stream, 0, stream.getLength(), streamKey, false, DSCrossTabGridSpillStore::implodedStreamFormat));
    EXPECT_TRUE(crossTabs.askedByPosition);
    EXPECT_EQ(store.getFormat(), 0x0600);
    EXPECT_FALSE(store.usesOwnerMaps());
    ASSERT_EQ(store.getEntryCount(), 1u);
    RefPtr<DSCrossTabGrid> read;
    ASSERT_OK(store.getGrid(9, 3, L";5;", read));
    ASSERT_TRUE(read);
    EXPECT_EQ(shown(*read), shown(*grid));

    // The same stream taken for a compressed one does not read, nor does a cut one; the store keeps its grid.
    EXPECT_EQ(store.load(stream, 0, stream.getLength(), streamKey, true), SpillStoreError::loading);
    CSMemFile cut(std::span(stream.bytes()).first(stream.getLength() / 2));
    EXPECT_EQ(store.load(cut, 0, cut.getLength(), streamKey, false, DSCrossTabGridSpillStore::implodedStreamFormat),
              SpillStoreError::loading);
    EXPECT_EQ(store.getEntryCount(), 1u);
}

// An image of a format before data sources were kept apart holds every grid in one map, and is saved in its own
// format again: its grid stays where any data source finds it, once and with the same bytes, through each reload.
TEST_F(CrossTabGridSpillStoreTest, AnImageFromBeforeDataSourcesWereKeptApartKeepsItsFormatWhenSaved)
{
    const RefPtr<DSCrossTabGrid> grid = grandTotalOf({150.0, 250.0});
    std::vector<std::byte> image = bytesOf({
        0x00, 0x06, 0x1C, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x06, // markers, header of 28, one entry
        0x43, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00,             // the index at 67, 14 bytes
        0x1C, 0x00, 0x00, 0x00, 0x27, 0x00, 0x00, 0x00,             // the data at 28, 39 bytes
        0x00, 0x09,                                                 // format 0x0900
    });
    // The record of the earliest layout, then a reserved word for the row and the column, and no name for either.
    const std::vector<std::byte> record = grandTotalRecord();
    image.insert(image.end(), record.begin(), record.end());
    image.resize(image.size() + 8);
    // Object 1, the grid at 0, the key ";5;" in six bytes; no data-source numbers.
    for (const int each :
         std::initializer_list<int>{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00, ';', 0, '5', 0, ';', 0})
        image.push_back(static_cast<std::byte>(each));
    ASSERT_EQ(image.size(), 81u);

    DSCrossTabGridSpillStore store(crossTabs);
    store.setTempFilePool(&pool);
    ASSERT_OK(store.readImage(image));
    EXPECT_FALSE(store.usesOwnerMaps());
    // Saved with its grid never asked for, the image comes out as it went in.
    EXPECT_EQ(written(store), image);
    EXPECT_EQ(store.getFormat(), 0x0900);

    CSMemFile stream;
    std::uint32_t length = 0;
    ASSERT_OK(store.save(stream, streamKey, length));
    for (const std::uint16_t owner : {std::uint16_t{0}, std::uint16_t{4}}) {
        SCOPED_TRACE(owner);
        DSCrossTabGridSpillStore reloaded(crossTabs);
        reloaded.setTempFilePool(&pool);
        ASSERT_OK(reloaded.load(stream, 0, length, streamKey, true));
        RefPtr<DSCrossTabGrid> found;
        ASSERT_OK(reloaded.getGrid(owner, 1, L";5;", found));
        ASSERT_TRUE(found);
        EXPECT_EQ(shown(*found), shown(*grid));
        // A grid put for the data source's instance takes the loaded one's place rather than filing a second.
        ASSERT_OK(reloaded.putGrid(owner, 1, L";5;", grid));
        EXPECT_EQ(reloaded.getEntryCount(), 1u);
        EXPECT_EQ(written(reloaded), image);
    }

    // Emptied, the store takes the current format again.
    store.discardAll();
    EXPECT_EQ(store.getFormat(), DSCrossTabGridSpillStore::currentFormat);
    EXPECT_TRUE(store.usesOwnerMaps());
}

// Saved for a stream of the earliest format, the image is imploded and not enciphered; it is written in the current
// layout and comes back equal.
TEST_F(CrossTabGridSpillStoreTest, AnImageSavedForTheEarliestStreamFormatIsImploded)
{
    crossTab.rows = {regionGroup()};
    crossTab.columns = {monthGroup()};
    makeSales(200, printedSeed());
    const RefPtr<DSCrossTabGrid> grid = total();
    DSCrossTabGridSpillStore store(crossTabs);
    store.setTempFilePool(&pool);
    ASSERT_OK(store.putGrid(2, 1, L";1;", grid));
    CSMemFile stream;
    std::uint32_t length = 0;
    ASSERT_OK(store.save(stream, streamKey, length, DSCrossTabGridSpillStore::implodedStreamFormat));
    EXPECT_EQ(length, stream.getLength());

    CSMemFile exploded;
    ASSERT_OK(stream.seekToBegin());
    ASSERT_TRUE(CSImplodeStream(&stream, &exploded).explode());
    EXPECT_EQ(std::vector<std::byte>(exploded.bytes().begin(), exploded.bytes().end()), written(store));
    EXPECT_EQ(littleEndian::get16(&exploded.bytes()[26]), DSCrossTabGridSpillStore::currentFormat);

    DSCrossTabGridSpillStore loaded(crossTabs);
    loaded.setTempFilePool(&pool);

    ASSERT_OK(loaded.load(stream, 0, length, streamKey, true, DSCrossTabGridSpillStore::implodedStreamFormat));
    RefPtr<DSCrossTabGrid> back;
    ASSERT_OK(loaded.getGrid(2, 1, L";1;", back));
    ASSERT_TRUE(back);
    EXPECT_EQ(shown(*back), shown(*grid));
}

TEST_F(CrossTabGridSpillStoreTest, DamagedImagesAreRefusedAndLeaveTheStoreAsItWas)
{
    crossTab.rows = {regionGroup()};
    makeSales(50, 3);
    DSCrossTabGridSpillStore store(crossTabs);
    store.setTempFilePool(&pool);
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
    loaded.setTempFilePool(&pool);
    EXPECT_EQ(loaded.load(stream, 0, length, streamKey, false), SpillStoreError::loading);
}

} // namespace
} // namespace zentyr::test

// The store of a report's OLAP grids: its image, header and index written out here by hand around the grids'
// records, read back by object id and instance key, and saved and loaded through a stream.
#include "grids/OlapGridRecord.h"
#include "model/olap/OlapMemberPaths.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSMemFile.h"
#include "support/files/CSTempFilePool.h"
#include "totals/spill/DSOlapGridSpillStore.h"
#include "totals/spill/SpillStoreMessages.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

void appendWord(std::vector<std::byte>& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<std::byte>(value & 0xFF));
    bytes.push_back(static_cast<std::byte>(value >> 8));
}

void appendDWord(std::vector<std::byte>& bytes, std::uint32_t value)
{
    appendWord(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
    appendWord(bytes, static_cast<std::uint16_t>(value >> 16));
}

GridHeadingContent member(const std::wstring& caption, const std::wstring& uniqueName)
{
    GridHeadingContent content;
    content.values[0].setText(caption);
    content.texts = {uniqueName, L"", L""};
    return content;
}

class OlapGridSpillStoreTest : public testing::Test
{
protected:
    std::unique_ptr<DSOlapGridSpillStore> makeStore()
    {
        auto store =
            std::make_unique<DSOlapGridSpillStore>([this](std::uint16_t word, bool isPosition) -> RDOlapGridObject* {
                return word == (isPosition ? 0 : object().getGridId()) ? &object() : nullptr;
            });
        store->setTempFilePool(&pool);
        return store;
    }

    /// A grid of one year's column and one region's row, whose cell holds `value` as the grid keeps it.
    RefPtr<DSOlapGrid> gridOf(double value)
    {
        RefPtr<DSOlapGrid> grid = DSOlapGrid::create(GridShape{.rowGroupCount = 2, .columnGroupCount = 3});
        EXPECT_OK(grid->appendColumnHeading(0, member(L"2020", L"[Time].[2020]")));
        EXPECT_OK(grid->appendRowHeading(0, member(L"North", L"[Customer].[North]")));
        grid->ensureCell(0, 0).setStoredValue(value);
        EXPECT_OK(grid->linkHeadings());
        return grid;
    }

    std::vector<std::byte> recordOf(const DSOlapGrid& grid)
    {
        CSMemFile file;
        EXPECT_OK(writeOlapGridRecord(grid, object(), file));
        return {file.bytes().begin(), file.bytes().end()};
    }

    RDOlapGridObject& object() const { return *report.grid; }

    SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales};
    CSTempFilePool pool;
    CipherKey streamKey{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
};

double storedValueOf(DSOlapGridSpillStore& store, std::uint16_t object, const std::wstring& key)
{
    RefPtr<DSOlapGrid> grid;
    EXPECT_OK(store.getGrid(object, key, grid));
    const DSOlapGridCell* cell = grid ? grid->findCell(0, 0) : nullptr;
    return cell ? cell->getStoredValue() : -1;
}

// Header, the records back to back, and an index of object id, offset, key length and wide key, without the
// data-source numbers that only the cross-tabs' store writes.
TEST_F(OlapGridSpillStoreTest, TheImageHoldsTheHeaderTheGridRecordsAndAnIndexByObjectIdAndKey)
{
    const auto store = makeStore();
    const std::uint16_t id = object().getGridId();
    const RefPtr<DSOlapGrid> east = gridOf(125.0);
    const RefPtr<DSOlapGrid> west = gridOf(250.0);
    ASSERT_OK(store->putGrid(id, L"East;", east));
    ASSERT_OK(store->putGrid(id, L"West;", west));
    CSMemFile image;
    ASSERT_OK(store->writeImage(image));

    // The entries go by key: East, then West.
    const std::vector<std::byte> eastRecord = recordOf(*east);
    const std::vector<std::byte> westRecord = recordOf(*west);
    const auto dataSize = static_cast<std::uint32_t>(eastRecord.size() + westRecord.size());
    std::vector<std::byte> index;
    for (const auto& [key, offset] :
         {std::pair<std::wstring, std::size_t>{L"East;", 0}, {L"West;", eastRecord.size()}}) {
        appendWord(index, id);
        appendDWord(index, static_cast<std::uint32_t>(offset));
        appendWord(index, static_cast<std::uint16_t>(key.size() * 2));
        for (const wchar_t character : key)
            appendWord(index, static_cast<std::uint16_t>(character));
    }
    std::vector<std::byte> expected;
    appendWord(expected, 0x0600);
    appendWord(expected, 28);
    appendDWord(expected, 2);
    appendWord(expected, 0x0600);
    appendDWord(expected, 28 + dataSize);
    appendDWord(expected, static_cast<std::uint32_t>(index.size()));
    appendDWord(expected, 28);
    appendDWord(expected, dataSize);
    appendWord(expected, 0x0B00);
    expected.insert(expected.end(), eastRecord.begin(), eastRecord.end());
    expected.insert(expected.end(), westRecord.begin(), westRecord.end());
    expected.insert(expected.end(), index.begin(), index.end());
    EXPECT_TRUE(std::ranges::equal(image.bytes(), expected));

    // Read back, each key finds its own grid, read once and complete: nothing more is asked of the cube.
    const auto loaded = makeStore();
    ASSERT_OK(loaded->readImage(expected));
    ASSERT_EQ(loaded->getEntryCount(), 2u);
    EXPECT_EQ(storedValueOf(*loaded, id, L"West;"), 250.0);
    RefPtr<DSOlapGrid> first;
    ASSERT_OK(loaded->getGrid(id, L"East;", first));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->findCell(0, 0)->getStoredValue(), 125.0);
    EXPECT_EQ(first->getRow(0).getText(0), L"[Customer].[North]");
    EXPECT_TRUE(first->areAxesRead());
    EXPECT_TRUE(first->areAllRowsRead());
    EXPECT_TRUE(first->areAllCellsRead());
    RefPtr<DSOlapGrid> again;
    ASSERT_OK(loaded->getGrid(id, L"East;", again));
    EXPECT_EQ(again.get(), first.get());
    RefPtr<DSOlapGrid> none;
    ASSERT_OK(loaded->getGrid(id, L"South;", none));
    EXPECT_FALSE(none);
    EXPECT_FALSE(loaded->hasGrid(id, L"South;"));

    // An image whose index names an object that the report lacks is refused, and the store keeps what it held.
    std::vector<std::byte> foreign = expected;
    appendWord(foreign, 0);
    const std::size_t firstEntry = 28 + dataSize;
    foreign[firstEntry] = static_cast<std::byte>(static_cast<std::uint8_t>(foreign[firstEntry]) + 1);
    const Status refused = loaded->readImage(foreign);
    EXPECT_TRUE(refused == SpillStoreError::indexRead) << static_cast<int>(refused);
    clearCurrentError();
    EXPECT_EQ(loaded->getEntryCount(), 2u);
    EXPECT_EQ(storedValueOf(*loaded, id, L"East;"), 125.0);

    loaded->removeObject(id);
    EXPECT_EQ(loaded->getEntryCount(), 0u);
}

/// An image of format `format` whose index holds one entry of the word and key (8-bit before format 0x0801) with no
/// grid in the file.
std::vector<std::byte> imageOfOneEntry(std::uint16_t format, std::uint16_t word, const std::wstring& key)
{
    const bool wide = format >= 0x0801;
    std::vector<std::byte> index;
    appendWord(index, word);
    appendDWord(index, 0xFFFFFFFF);
    appendWord(index, static_cast<std::uint16_t>(key.size() * (wide ? 2 : 1)));
    for (const wchar_t character : key)
        if (wide)
            appendWord(index, static_cast<std::uint16_t>(character));
        else
            index.push_back(static_cast<std::byte>(character));
    std::vector<std::byte> image;
    appendWord(image, 0x0600);
    appendWord(image, 28);
    appendDWord(image, 1);
    appendWord(image, 0x0600);
    appendDWord(image, 28);
    appendDWord(image, static_cast<std::uint32_t>(index.size()));
    appendDWord(image, 28);
    appendDWord(image, 0);
    appendWord(image, format);
    image.insert(image.end(), index.begin(), index.end());
    return image;
}

// The keys of a grid that shows a cube's dimension name their members as the cube does once read: the levels of a
// path are joined by "@" (a grid without one keeps its keys as they were saved); an image from before objects had ids
// names its grid by its place among the report's OLAP grids, and its entry is then found under the grid's id. A place
// that the report lacks is refused.
TEST_F(OlapGridSpillStoreTest, AReadIndexNamesItsGridsByIdAndTheirMembersInTheCubesForm)
{
    // A new grid draws its id at random; this test needs one that differs from the grid's place, 0.
    if (object().getGridId() == 0)
        object().setGridId(1);
    const std::uint16_t id = object().getGridId();
    const std::wstring saved = L"[Customer]\\\\North\\\\Alice;[Measures]@Amount;";
    const std::wstring cubes = L"[Customer]@North@Alice;[Measures]@Amount;";
    const auto keyAfterReading = [&](std::uint16_t format) {
        const auto store = makeStore();
        EXPECT_OK(store->readImage(imageOfOneEntry(format, format < 0x0801 ? 0 : id, saved)));
        EXPECT_FALSE(store->hasGrid(0, saved) || store->hasGrid(0, cubes)) << format;
        return store->hasGrid(id, cubes) ? cubes : store->hasGrid(id, saved) ? saved : L"none";
    };
    ASSERT_EQ(object().getDistinctDimension(0), nullptr);
    EXPECT_EQ(keyAfterReading(0x0B00), saved);
    RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createForDimension(L"Time");
    for (RDGridColumn* column : object().olapDefinition().columns())
        olapConditionOf(*column).setSelection(selection);
    selection->release();
    ASSERT_NE(object().getDistinctDimension(0), nullptr);
    for (const std::uint16_t format : {std::uint16_t{0x0700}, std::uint16_t{0x0B00}})
        EXPECT_EQ(keyAfterReading(format), cubes) << format;

    const auto store = makeStore();
    EXPECT_TRUE(store->readImage(imageOfOneEntry(0x0700, 1, saved)) == SpillStoreError::indexRead);
    clearCurrentError();
}

// The members' names in the cube's form: bracketed levels for the cubes that bracket them, else joined by "@".
TEST(OlapMemberPaths, APathTakesTheFormOfItsCube)
{
    const struct
    {
        std::wstring_view name;
        bool odbo;
        std::wstring_view converted;
    } cases[] = {
        {L"\\\\North\\\\Alice", false, L"@North@Alice"},          {L"[Customer]@North", false, L"[Customer]@North"},
        {L"\\\\North\\\\Alice", true, L"[North].[Alice]"},        {L"North", true, L"[North]"},
        {L"\\\\[Customer].[North]", true, L"[Customer].[North]"}, {L"", true, L""},
    };
    for (const auto& each : cases)
        EXPECT_EQ(convertOlapMemberName(each.name, each.odbo), each.converted) << std::wstring(each.name);
    EXPECT_TRUE(isOdboServerType(L"ole db for olap 8"));
    EXPECT_FALSE(isOdboServerType(L"Zentyr OLAP"));
}

// Saved into a stream, compressed and enciphered, and loaded into another store; saved again, a grid never asked for
// is not lost.
TEST_F(OlapGridSpillStoreTest, SavedGridsLoadBackAndAGridNeverAskedForSurvivesTheNextSave)
{
    const std::uint16_t id = object().getGridId();
    const auto store = makeStore();
    ASSERT_OK(store->putGrid(id, L"[Measures]@Amount;", gridOf(300.0)));
    ASSERT_OK(store->putGrid(id, L"[Measures]@Sales;", gridOf(7.0)));
    CSMemFile stream;
    std::uint32_t length = 0;
    ASSERT_OK(store->save(stream, streamKey, length));
    EXPECT_EQ(length, stream.getLength());

    const auto loaded = makeStore();
    ASSERT_OK(loaded->load(stream, 0, length, streamKey, true));
    EXPECT_EQ(storedValueOf(*loaded, id, L"[Measures]@Amount;"), 300.0);
    CSMemFile second;
    ASSERT_OK(loaded->save(second, streamKey, length));
    const auto reloaded = makeStore();
    ASSERT_OK(reloaded->load(second, 0, length, streamKey, true));
    EXPECT_EQ(storedValueOf(*reloaded, id, L"[Measures]@Sales;"), 7.0);
    EXPECT_EQ(storedValueOf(*reloaded, id, L"[Measures]@Amount;"), 300.0);

    // Not deciphered, the stream does not load.
    const auto plain = makeStore();
    EXPECT_TRUE(failed(plain->load(second, 0, length, streamKey, false)));
    clearCurrentError();
    EXPECT_EQ(plain->getEntryCount(), 0u);
}

} // namespace
} // namespace zentyr::test

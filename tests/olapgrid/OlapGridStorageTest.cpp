// An OLAP grid in a report's records: saved and read again the same, byte for byte, with what it shares stored once.
#include "model/olap/OlapRecords.h"
#include "model/olap/RDOlapGridCell.h"
#include "olap/OlapEngineState.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Checks that an OLAP grid written to records comes back the same, with the selections and level
// ranges its groups share stored once and named by index. Each test builds an OlapGridReport over
// the fixture's cube, then stores either the whole definition or just the grid's records, and
// compares bytes, reads the result back, or does both. For older and damaged forms the records are
// written by hand, or a byte of them is changed, before readGridObject reads them under the same
// document. The last test takes the same path through report files.
class OlapGridStorageTest : public testing::Test
{
protected:
    // GoogleTest makes a new fixture for each test, so a test may add rows or selections without
    // touching another's cube. As a member, the cube also outlives the reports that the test
    // bodies build on it.
    SalesCube sales{SalesDatabase::sqlite};
};

/// The records of the report's definition after its first, which notes whether its links were resolved since it was
/// made: a report read back has not resolved them.
std::vector<std::byte> recordsAfterTheFirst(const TestReport& report)
{
    const std::vector<std::byte> all = report.records();
    std::size_t start = 0;
    // Opening and closing the first record without reading its fields leaves the stream at the
    // second one, whatever the first one's length. Should this fail, EXPECT_OK lets the function
    // go on with a start of 0, and the first record stays in the result.
    EXPECT_OK(loadRecords(all, [&](CSRecordStream& stream) {
        RecordHeader header;
        RETURN_IF_ERROR(stream.readRecordHeader(header));
        RETURN_IF_ERROR(stream.closeRecord());
        start = stream.tell();
        return Status::ok;
    }));
    return {all.begin() + static_cast<std::ptrdiff_t>(start), all.end()};
}

// Gives null both for a number of grids other than one and for a grid of another class, so callers
// assert on the result before using it. The report owns the grid and must outlive the pointer.
RDOlapGridObject* onlyGrid(const TestReport& report)
{
    const auto& grids = report->gridObjects().olapGrids();
    return grids.size() == 1 ? dynamic_cast<RDOlapGridObject*>(&grids.front()->asReportObject()) : nullptr;
}

TEST_F(OlapGridStorageTest, AReportWithAGridReadsBackToTheSameRecords)
{
    OlapGridReport report(sales);
    const auto records = recordsAfterTheFirst(report);
    const auto reopened = report.roundTrip();
    RDOlapGridObject* grid = onlyGrid(*reopened);
    ASSERT_NE(grid, nullptr);
    const auto again = recordsAfterTheFirst(*reopened);
    // Compared as a bool, so that a failure prints the message and not two long byte vectors.
    // Equal bytes alone could hide a loss that both writes share, hence the checks of single
    // values below.
    EXPECT_TRUE(again == records) << "the records of the reopened report differ";

    const RDOlapGridDefinition& definition = grid->olapDefinition();
    EXPECT_EQ(definition.getRowCount(), 2u);
    EXPECT_EQ(definition.getColumnCount(), 3u);
    // One cell for each pairing of a row and a column group: 2 * 3 = 6. The two rows are levels of
    // one dimension, so the row dimension count below is 1, not 2.
    EXPECT_EQ(definition.cells().size(), 6u);
    EXPECT_EQ(definition.getRowDimensionCount(), 1u);
    ASSERT_EQ(definition.sliceConditions().size(), 1u);
    EXPECT_EQ(definition.sliceConditions()[0]->getDimensionName(), L"Measures");
    EXPECT_TRUE(definition.getCubeInfo()->isSameCube(*report.grid->getCubeInfo()));
    EXPECT_EQ(definition.getRow(1)->getCondition()->getConditionField()->getStoredName(), L"Customer, Level 1");
    const auto* range = olapConditionOf(*definition.getColumn(2)).getLevelRange();
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->highestLevel(), 3);
    EXPECT_EQ(range, olapConditionOf(*definition.getColumn(0)).getLevelRange()) << "one range for the dimension";
    // One holder for each of the three columns: reading must hand all of them the same object, and
    // keep no reference of its own afterwards.
    EXPECT_EQ(range->holderCount(), 3u);
    const auto* cell = dynamic_cast<const RDOlapGridCell*>(definition.cells().front());
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->getValueObject(), nullptr);
    EXPECT_TRUE(cell->getValueObject()->getFieldDefinition()->isOlapGridSummaryField());
    ComPtr<IOlapObject> engineObject;
    definition.getViewpoint(engineObject);
    EXPECT_TRUE(engineObject) << "the engine object comes back from its stored state";
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

// Reads one grid from bare records as an object of the report section of `into`. The document goes
// along because its file version decides which closing record is accepted. A successful read
// replaces what `object` held, so pointers into an earlier result must not be used after the next
// call.
Status readGridObject(TestReport& into, std::span<const std::byte> bytes, std::unique_ptr<RDReportObject>& object)
{
    return loadRecords(
        bytes,
        [&](CSRecordStream& stream) {
            return RDReportObject::readReportObject(stream, into.section(AreaPairKind::report), object);
        },
        into.document.get());
}

TEST_F(OlapGridStorageTest, TheGridsRecordHoldsItsSharedPartsByIndex)
{
    OlapGridReport report(sales);
    const auto bytes = storedRecords([&](CSRecordStream& stream) { return report.grid->writeRecords(stream); }, {},
                                     report.document.get());
    // Record 353 after the grid's own record 184, up to the engine chain, and from the level ranges on.
    std::vector<std::byte> head;
    std::vector<std::byte> tail;
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) {
        RecordHeader header;
        RETURN_IF_ERROR(stream.readRecordHeader(header));
        EXPECT_EQ(header.tag, 353);
        // The grid's own record lies nested at the start of record 353. It has to be closed before
        // the next read, which then starts at the fields that the OLAP grid adds.
        RETURN_IF_ERROR(stream.readRecordHeader(header));
        EXPECT_EQ(header.tag, 184);
        RETURN_IF_ERROR(stream.closeRecord());
        // Fourteen words: label kind, slice count and cube index; the two selection counts; the
        // column count with three indexes; the row count with two; then width and height. With no
        // selections stored, an index of 0 is already just past the empty list and so means none.
        head.resize(28);
        RETURN_IF_ERROR(stream.readBytes(head.data(), head.size()));
        std::uint16_t chain = 0;
        std::wstring state;
        // The engine's state has no fixed length or text to compare with, so it is read as a
        // string and only searched for its opening element. Reading it also moves the stream on to
        // the level ranges.
        RETURN_IF_ERROR(stream.read(chain, state));
        EXPECT_EQ(chain, 1);
        EXPECT_NE(state.find(L"<viewpoint"), std::wstring::npos);
        // Takes all that is left of record 353, so the expected bytes run to its end. The group
        // indexes here go rows first, then columns, the reverse of the selection indexes in the
        // head.
        tail.resize(stream.moreInRecord());
        return stream.readBytes(tail.data(), tail.size());
    }));
    const auto [width, height] = report.grid->getGridSize();
    char size[32];
    // Four hex digits match a two-byte value, so a width of 1000 is looked for as 03E8. A larger
    // size would take more bytes and no longer fit the 28 read above.
    std::snprintf(size, sizeof size, "%04X %04X", width, height); // compact: two bytes each below 32768
    EXPECT_TRUE(hasBytes(head, std::string("0001 0001 0000  0000 0000  0003 0000 0000 0000  0002 0000 0000 ") + size));
    // Each dimension has its range: one for the rows, one for the columns, each group naming the first; no entries.
    EXPECT_TRUE(hasBytes(tail, "0001  0001 8163 0008 00000001 00000002 0164  0001 8163 0008 00000001 00000003 0164"
                               "0002 0000 0000  0003 0000 0000 0000  0000"));
}

TEST_F(OlapGridStorageTest, AGridOfTheOldestFormReadsWithItsObjectSizeAndAFreshEngineObject)
{
    OlapGridReport report(sales);
    const RDOlapGridObject& grid = *report.grid;
    const auto bytes = storedRecords(
        [&](CSRecordStream& stream) {
            RETURN_IF_ERROR(stream.beginRecord({187, 0x0700, LengthWidth::dword}));
            // The qualified call bypasses the virtual one and writes just the base grid's part. An
            // unqualified call would write a whole OLAP grid, with its own record 353, inside this
            // one.
            RETURN_IF_ERROR(grid.RDGridObject::writeRecords(stream));
            // The label kind, no slices, the cube, no selections, and an index for each of three columns and two rows.
            RETURN_IF_ERROR(stream.write(std::uint16_t{1}, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{0},
                                         std::uint16_t{0}, std::uint16_t{3}, std::array<std::uint16_t, 3>{},
                                         std::uint16_t{2}, std::array<std::uint16_t, 2>{}));
            // The record ends straight after the row indexes: this form has no size, engine state,
            // level ranges or field entries. The checks below therefore expect a null range and an
            // empty entry list, but still an engine object.
            RETURN_IF_ERROR(stream.endRecord());
            RETURN_IF_ERROR(grid.writeContentRecords(stream));
            return stream.writeRecord({188, 0x0700, LengthWidth::none});
        },
        contentsRecordOptions, report.document.get());

    std::unique_ptr<RDReportObject> read;
    ASSERT_OK(readGridObject(report, bytes, read));
    auto* old = dynamic_cast<RDOlapGridObject*>(read.get());
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->olapDefinition().getColumnCount(), 3u);
    EXPECT_EQ(olapConditionOf(*old->olapDefinition().getColumn(0)).getLevelRange(), nullptr);
    EXPECT_TRUE(old->olapDefinition().fieldEntries().empty());
    ComPtr<IOlapObject> engineObject;
    old->olapDefinition().getViewpoint(engineObject);
    EXPECT_TRUE(engineObject);
}

TEST_F(OlapGridStorageTest, AnIndexOutsideItsListOrASectionHeadingIsRefused)
{
    OlapGridReport report(sales);
    const RDOlapGridObject& grid = *report.grid;
    // Builds a grid whose only varying part is the level range index of its second row. One range
    // is stored for the rows, so 0 names it, 1 is just past the list and 2 is beyond that.
    const auto withRangeIndex = [&](std::uint16_t index) {
        return storedRecords(
            [&](CSRecordStream& stream) {
                RETURN_IF_ERROR(stream.beginRecord({353, 0x0700, LengthWidth::dword}));
                RETURN_IF_ERROR(grid.RDGridObject::writeRecords(stream));
                RETURN_IF_ERROR(stream.write(std::uint16_t{1}, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{0},
                                             std::uint16_t{0}, std::uint16_t{3}, std::array<std::uint16_t, 3>{},
                                             std::uint16_t{2}, std::array<std::uint16_t, 2>{}));
                RETURN_IF_ERROR(stream.write(asCompactLong(1000), asCompactLong(1000), std::uint16_t{1}));
                std::wstring state;
                ComPtr<IOlapObject> engineObject;
                grid.olapDefinition().getViewpoint(engineObject);
                // The state is taken from the report's live engine object, so the reader gets one
                // it can restore and the outcome depends on the index alone.
                RETURN_IF_ERROR(saveEngineState(*engineObject, state));
                RETURN_IF_ERROR(stream.write(state, std::uint16_t{1}, std::uint16_t{1}));
                RETURN_IF_ERROR(RDOlapLevelRange(1, 2).writeRecords(stream));
                // No column ranges, then the two row indexes, 0 and the one under test, then three
                // column indexes and no field entries. The columns' 0 equals their count of
                // ranges, so it names none and is valid.
                RETURN_IF_ERROR(stream.write(std::uint16_t{0}, std::uint16_t{2}, std::uint16_t{0}, index,
                                             std::uint16_t{3}, std::array<std::uint16_t, 3>{}, std::uint16_t{0}));
                RETURN_IF_ERROR(stream.endRecord());
                RETURN_IF_ERROR(grid.writeContentRecords(stream));
                RETURN_IF_ERROR(grid.olapDefinition().sliceConditions()[0]->writeRecords(stream));
                return stream.writeRecord({354, 0x0700, LengthWidth::none});
            },
            contentsRecordOptions, report.document.get());
    };
    std::unique_ptr<RDReportObject> read;
    ASSERT_OK(readGridObject(report, withRangeIndex(0), read));
    EXPECT_EQ(read->asGrid()->getRowCount(), 2u);
    ASSERT_OK(readGridObject(report, withRangeIndex(1), read)) << "the index past the ranges names none";
    EXPECT_EQ(olapConditionOf(*read->asGrid()->getRow(1)).getLevelRange(), nullptr);
    // An index equal to the number of ranges means none, but one greater is an error: with one
    // range, 1 passes and 2 is refused.
    EXPECT_EQ(readGridObject(report, withRangeIndex(2), read), StreamError::invalidData);
}

TEST_F(OlapGridStorageTest, AGroupWithoutASelectionAfterOneWithOneReadsBackWithout)
{
    OlapGridReport report(sales);
    RDOlapGridDefinition& definition = report.grid->olapDefinition();
    auto* time = &report.fields().getOlapDimensionField(definition.getCubeInfo(), L"Time", L"[Time]");
    auto row = std::make_unique<RDOlapGridRow>(&definition, std::uint8_t{2});
    row->olapCondition().setLevelField(&report.fields().getOlapGenerationField(*time, 1));
    // The new row lands at index 2, after Customer's two levels, which puts the row without a
    // selection between two that have one.
    ASSERT_OK(definition.appendRow(std::move(row)));
    // Customer's first level with a selection, its second without, then Time's first with one of its own.
    RDOlapDimensionSelection* customers = RDOlapDimensionSelection::createForDimension(L"Customer");
    RDOlapDimensionSelection* times = RDOlapDimensionSelection::createForDimension(L"Time");
    olapConditionOf(*definition.getRow(0)).setSelection(customers);
    olapConditionOf(*definition.getRow(2)).setSelection(times);
    // Each condition holds its own reference by now, so this gives up just the one from creation.
    // Released before setSelection, the selection could be gone when the row takes it.
    customers->release();
    times->release();

    const auto bytes = storedRecords([&](CSRecordStream& stream) { return report.grid->writeRecords(stream); }, {},
                                     report.document.get());
    // Thirteen words this time, one more than before the size in the plain grid, for the third
    // row's index. The row indexes come out as 0, 2, 1: Customer's selection, none because 2
    // equals the count, and Time's.
    std::vector<std::byte> head(26);
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) {
        RecordHeader header;
        RETURN_IF_ERROR(stream.readRecordHeader(header));
        RETURN_IF_ERROR(stream.readRecordHeader(header));
        RETURN_IF_ERROR(stream.closeRecord());
        return stream.readBytes(head.data(), head.size());
    }));
    // No column selections and two row selections; the row without one takes the index just past them.
    EXPECT_TRUE(hasBytes(head, "0001 0001 0000  0000 0002  0003 0000 0000 0000  0003 0000 0002 0001"));

    const auto reopened = report.roundTrip();
    RDOlapGridObject* grid = onlyGrid(*reopened);
    ASSERT_NE(grid, nullptr);
    const RDOlapGridDefinition& read = grid->olapDefinition();
    ASSERT_EQ(read.getRowCount(), 3u);
    const RDOlapDimensionSelection* first = olapConditionOf(*read.getRow(0)).getSelection();
    const RDOlapDimensionSelection* last = olapConditionOf(*read.getRow(2)).getSelection();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(first->dimensionName(), L"Customer");
    // This row follows one with a selection, so a reader that carried the last selection on, or
    // took index 2 for an entry, would show here.
    EXPECT_EQ(olapConditionOf(*read.getRow(1)).getSelection(), nullptr);
    EXPECT_EQ(last->dimensionName(), L"Time");
}

TEST_F(OlapGridStorageTest, AFileBeforeVersionNineClosesAGridWithAChainByAnotherRecord)
{
    OlapGridReport report(sales);
    auto bytes = storedRecords([&](CSRecordStream& stream) { return report.grid->writeRecords(stream); }, {},
                               report.document.get());
    // Tags are stored high byte first: 01 62 is 354. Changing just the last byte to 60 makes it
    // 352 and leaves the rest of the grid as it was.
    ASSERT_TRUE(hasBytes(std::span(bytes).last(2), "0162")) << "record 354 closes the grid";
    std::unique_ptr<RDReportObject> read;
    report.document->setFileVersion({8, 0});
    EXPECT_TRUE(failed(readGridObject(report, bytes, read)));
    bytes.back() = std::byte{0x60}; // record 352
    ASSERT_OK(readGridObject(report, bytes, read));
    // The changed bytes are now read under the current version, which must refuse 352 just as
    // version 8 refused 354. Each version takes its own closing record and not the other's.
    report.document->setFileVersion(currentFileVersion);
    EXPECT_TRUE(failed(readGridObject(report, bytes, read)));
}

TEST_F(OlapGridStorageTest, DimensionRunsAreCountedAlongTheGroups)
{
    OlapGridReport report(sales);
    RDOlapGridDefinition& definition = report.grid->olapDefinition();
    // Customer's two levels, then Time's three, on the rows.
    auto* time = &report.fields().getOlapDimensionField(definition.getCubeInfo(), L"Time", L"[Time]");
    // Rows 2 to 4 become Time's, so the runs are rows 0 and 1 for Customer and rows 2 to 4 for
    // Time: the second run starts at 2 and counts 3. Only the level field is set, no level range,
    // which the consistency check below depends on.
    for (std::int16_t generation = 1; generation <= 3; ++generation) {
        auto row = std::make_unique<RDOlapGridRow>(&definition, static_cast<std::uint8_t>(1 + generation));
        row->olapCondition().setLevelField(&report.fields().getOlapGenerationField(*time, generation));
        ASSERT_OK(definition.appendRow(std::move(row)));
    }
    EXPECT_EQ(definition.getRowDimensionCount(), 2u);
    EXPECT_EQ(definition.getFirstRowOfRowDimension(1), 2u);
    EXPECT_EQ(definition.getRowCountOfRowDimension(1), 3u);
    EXPECT_EQ(definition.getRowDimensionOfRow(4), 1u);
    EXPECT_EQ(definition.getRowDimensionOfRow(1), 0u);
    EXPECT_EQ(definition.getFirstRowOfRowDimension(5), 5u) << "beyond the runs, the number of rows";
    EXPECT_EQ(definition.getRowLabelColumnCount(), 5);
    EXPECT_FALSE(definition.rowRunsConsistent()) << "Time's rows share no range";
    EXPECT_TRUE(static_cast<RDOlapGridRow&>(*definition.getRow(0)).sameDimensionAsNext(0));
    EXPECT_FALSE(static_cast<RDOlapGridRow&>(*definition.getRow(1)).sameDimensionAsNext(1));
    // Row 4 is the last, so there is no next row to compare with, and the answer is false rather
    // than an error.
    EXPECT_FALSE(static_cast<RDOlapGridRow&>(*definition.getRow(4)).sameDimensionAsNext(4));
}

TEST_F(OlapGridStorageTest, ColumnsOfOneSelectionStoreItOnce)
{
    OlapGridReport report(sales);
    RDOlapGridDefinition& definition = report.grid->olapDefinition();
    RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createForDimension(L"Time");
    for (RDGridColumn* column : definition.columns())
        olapConditionOf(*column).setSelection(selection);
    selection->release();
    // The list keeps each distinct selection once, by its address, and gives every column an index
    // into it. Three columns with one selection yield one part and the indexes 0, 0, 0.
    const auto columns = definition.listColumnSelections();
    EXPECT_EQ(columns.parts, std::vector<RDOlapDimensionSelection*>{selection});
    EXPECT_EQ(columns.indexes, (std::vector<std::uint32_t>{0, 0, 0}));
    EXPECT_EQ(report.grid->getDistinctDimension(0), selection);
    // Distinct dimensions are numbered from 0, and a number past the last gives null.
    EXPECT_EQ(report.grid->getDistinctDimension(1), nullptr);
}

} // namespace
} // namespace zentyr::test

#include "tests/harness/DefinitionRecords.h"
#include "tests/harness/TempFolder.h"

namespace zentyr::test {
namespace {

TEST_F(OlapGridStorageTest, AReportFileWithAGridOpensAndSavesTheSame)
{
    OlapGridReport report(sales);
    TempFolder folder;
    const std::wstring first = folder.file(L"olap.rpt");
    const std::wstring second = folder.file(L"olap again.rpt");
    ASSERT_OK(report.document->saveDocument(first, SaveKind::copy));

    // A new document for each opening, so that what is compared has come from the file and not
    // from objects still in memory.
    const RefPtr<RDReportDocument> opened = RDReportDocument::create();
    ASSERT_OK(opened->openDocument(first));
    ASSERT_EQ(opened->getReportDefinition()->gridObjects().olapGrids().size(), 1u);
    ASSERT_OK(opened->saveDocument(second, SaveKind::copy));
    const RefPtr<RDReportDocument> again = RDReportDocument::create();
    ASSERT_OK(again->openDocument(second));
    // Both sides were read from files, so neither is the report as first built in memory, whose
    // records can differ in whether its links were resolved.
    EXPECT_EQ(definitionRecordsOf(*again), definitionRecordsOf(*opened));
    // Opening and saving twice must not add the grid's cube to the manager a second time.
    EXPECT_EQ(again->getReportDefinition()->getOlapCubeManager()->size(), 1u);
}

} // namespace
} // namespace zentyr::test

#include "formats/object/RDReportObjectFormat.h"
#include "model/grid/RDGridObject.h"
#include "support/streams/StreamMessages.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TestReport.h"
#include "tests/model/grid/TestGrid.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

class GridRecordsTest : public testing::Test
{
protected:
    TestReport report;
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    TestGrid& grid = report.place(std::make_unique<TestGrid>(&report.detail()), report.detail());
    TestDefinition& definition = grid.definition();
};

TEST_F(GridRecordsTest, AGroupIsRecord203InsideItsRowOrColumnRecord)
{
    TestRow row(nullptr);
    row.setBackgroundColour(0x00FF8040);
    row.setSize({1000, 240});
    row.RDGridGroup::setX(1440);
    row.RDGridGroup::setY(720);
    row.setHeadingSize({800, 200});
    row.setPosition(2);
    row.setAlias(L"Re");
    // Colour; size and place (compact pairs); heading width and height; shows its total; position; no label, no
    // total label; the alias.
    EXPECT_TRUE(hasBytes(storedRecords([&](CSRecordStream& stream) { return row.writeRecords(stream); }),
                         "40CD 21 40CB 1E 00FF8040 03E8 00F0 05A0 02D0 00000320 000000C8 0001 02 0000 0000 'Re' 00"));

    TestColumn read(nullptr);
    ASSERT_OK(loadRecords(fromHex("40CC 1E 40CB 1B 12345678 03E8 00F0 05A0 02D0 00000320 000000C8 0000 01 0000 0000"),
                          [&](CSRecordStream& stream) { return read.readRecords(stream); }));
    EXPECT_EQ(read.getBackgroundColour(), 0x00345678u) << "a colour keeps its 24 bits";
    EXPECT_EQ(read.getSize(), (TwipsSize{1000, 240}));
    EXPECT_EQ(read.getPositionInGrid(), (TwipsPoint{1440, 720}));
    EXPECT_FALSE(read.showsTotal());
    EXPECT_EQ(read.getPosition(), 1);
    EXPECT_EQ(read.getAlias(), L"") << "written before aliases";

    ASSERT_OK(loadRecords(fromHex("40CC 1E 40CB 1B FFFFFFFF 0000 0000 0000 0000 00000000 00000000 0001 00 0000 0000"),
                          [&](CSRecordStream& stream) { return read.readRecords(stream); }));
    EXPECT_EQ(read.getBackgroundColour(), noGroupColour);
}

TEST_F(GridRecordsTest, ACellIsRecord214AndIsLinkedByItsMatrixPositions)
{
    ASSERT_OK(definition.appendRow(std::make_unique<TestRow>(&customer)));
    ASSERT_OK(definition.appendRow(std::make_unique<TestRow>(&customer, false)));
    ASSERT_OK(definition.appendRow(std::make_unique<TestRow>(&customer)));
    ASSERT_OK(definition.appendColumn(std::make_unique<TestColumn>(&customer)));
    RDGridCell& cell = *definition.cellAt(2, 0);
    cell.setHorizontalMargin(50);
    cell.setX(300);
    cell.setY(400);
    cell.setSizeOnly({900, 250});
    // Margins (longs), place and size (compact pairs), then the matrix row 1 (row 2 has no cells) and column 0.
    const std::vector<std::byte> bytes =
        storedRecords([&](CSRecordStream& stream) { return cell.writeRecords(stream); });
    EXPECT_TRUE(hasBytes(bytes, "40D6 14 00000032 00000064 012C 0190 0384 00FA 0001 0000"));

    TestCell read(&definition);
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) { return read.readRecords(stream); }));
    EXPECT_EQ(read.getRow(), definition.getRow(2));
    EXPECT_EQ(read.getColumn(), definition.getColumn(0));
    EXPECT_EQ(read.getRect(), (TwipsRect{300, 400, 1200, 650}));
    EXPECT_EQ(definition.getRow(2)->cells().front(), &read) << "in the row's list at the column's position";
    std::erase(definition.getRow(2)->cells(), &read);
    std::erase(definition.getColumn(0)->cells(), &read);

    TestCell unlinked(&definition);
    EXPECT_EQ(loadRecords(fromHex("40D6 14 00000032 00000064 012C 0190 0384 00FA 0002 0000"),
                          [&](CSRecordStream& stream) { return unlinked.readRecords(stream); }),
              StreamError::invalidData)
        << "no third row shows a total";
}

TEST_F(GridRecordsTest, Record184CarriesTheStyleTheExtentsTheOriginAndTheGridId)
{
    GridStyleOptions& o = grid.getStyle()->options();
    o = {.showGridLines = true,
         .showGrid = false,
         .reserved = 7,
         .repeatRowLabels = false,
         .keepColumnsTogether = true,
         .suppressEmptyRows = false,
         .suppressEmptyColumns = true,
         .columnTotalsOnTop = true,
         .rowTotalsOnLeft = false,
         .indentRowLabels = true,
         .indentWidth = 360};
    grid.setLabelAreaSize({400, 300});
    grid.setPlacedOrigin({10, 20});
    grid.setGridId(5);
    ASSERT_OK(definition.appendRow(std::make_unique<TestRow>(&customer)));
    ASSERT_OK(definition.appendColumn(std::make_unique<TestColumn>(&customer)));
    grid.setLabelAreaSize({400, 300});

    std::vector<std::byte> bytes = storedRecords([&](CSRecordStream& stream) { return grid.writeRecords(stream); });
    // After the report object's record: the lines switch and the grid switch; the reserved value; the column-label
    // height and the row-label width; the placed origin; the id; keep columns together, repeat row labels, suppress
    // empty columns and rows; one column, one row, one cell; totals on top, on the left; indent and its width.
    EXPECT_TRUE(hasBytes(std::span(bytes).last(45), "0001 0000 00000007 0000012C 00000190 000A 0014 05 0001 0000 "
                                                    "0001 0000 0001 0001 0001 0001 0000 0001 00000168"));

    TestGrid read(&report.detail());
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) { return read.readRecords(stream); }));
    EXPECT_EQ(read.getStyle()->options(), o);
    EXPECT_EQ(read.getLabelAreaSize(), (TwipsSize{400, 300}));
    EXPECT_EQ(read.getPlacedOrigin(), (TwipsPoint{10, 20}));
    EXPECT_EQ(read.getGridId(), 5);
    EXPECT_EQ(read.storedCounts().cells, 1);

    // Without the last four values, as files before them have it.
    bytes.resize(bytes.size() - 10);
    const std::uint16_t length =
        static_cast<std::uint16_t>((std::to_integer<int>(bytes[2]) << 8) | std::to_integer<int>(bytes[3])) - 10;
    bytes[2] = static_cast<std::byte>(length >> 8);
    bytes[3] = static_cast<std::byte>(length & 0xFF);
    TestGrid older(&report.detail());
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) { return older.readRecords(stream); }));
    EXPECT_FALSE(older.getStyle()->options().columnTotalsOnTop);
    EXPECT_FALSE(older.getStyle()->options().indentRowLabels);
    EXPECT_EQ(older.getStyle()->options().indentWidth, defaultGridIndentWidth);
    EXPECT_TRUE(older.getStyle()->options().suppressEmptyColumns);
}

TEST_F(GridRecordsTest, ANewerRecord184IsRefused)
{
    TestGrid read(&report.detail());
    EXPECT_EQ(loadRecords(fromHex("A0B8 0701 0000"), [&](CSRecordStream& stream) { return read.readRecords(stream); }),
              StreamError::badVersion);
    EXPECT_EQ(loadRecords(fromHex("0065"), [&](CSRecordStream& stream) { return read.readRecords(stream); }),
              StreamError::recordNotFound)
        << "the end of the contents comes first";
}

TEST_F(GridRecordsTest, TheClipboardFormPastesOnlyIntoItsOwnReport)
{
    grid.getStyle()->options().showGrid = true;
    grid.getStyle()->options().showGridLines = false;
    grid.lines().setLineWidth(GridLineKind::cellBottom, 40);
    const std::vector<std::byte> bytes = storedArchive([&](CSArchive& archive) { return grid.store(archive); });

    const auto paste = [&](RDSection& section, std::unique_ptr<RDReportObject>& pasted) {
        return loadArchive(
            bytes, [&](CSArchive& archive) { return RDReportObject::loadCopy(archive, nullptr, section, pasted); });
    };
    // The class that the archive names is the base's, which a kind's copy would name instead.
    std::unique_ptr<RDReportObject> pasted;
    ASSERT_OK(paste(report.detail(), pasted));
    ASSERT_NE(pasted, nullptr);

    TestGrid same(&report.detail());
    ASSERT_OK(loadArchive(bytes, [&](CSArchive& archive) {
        const RuntimeClass* stored = nullptr;
        RETURN_IF_ERROR(archive.readClass(stored));
        return same.loadFromClipboard(archive, nullptr, report.detail());
    }));
    EXPECT_TRUE(same.getShowGrid());
    EXPECT_FALSE(same.getShowGridLines()) << "each switch in its own field";
    EXPECT_EQ(same.lines().getLineWidth(GridLineKind::cellBottom), 40);

    TestReport other;
    TestGrid elsewhere(&other.detail());
    other.document->setPathName(L"C:\\Reports\\Other.rpt");
    EXPECT_EQ(loadArchive(bytes,
                          [&](CSArchive& archive) {
                              const RuntimeClass* stored = nullptr;
                              RETURN_IF_ERROR(archive.readClass(stored));
                              return elsewhere.loadFromClipboard(archive, nullptr, other.detail());
                          }),
              Status::userCancelled);
}

TEST_F(GridRecordsTest, ThePageRecordDescribesTheGrid)
{
    grid.getStyle()->options().showGrid = false;
    grid.getStyle()->options().reserved = 3;
    const std::vector<std::byte> bytes =
        storedRecords([&](CSRecordStream& stream) { return grid.writePageRecord(stream); });
    // Record 38 of version 0x0550 with a word's length: the position, then lines shown and the bit always set,
    // the reserved value, no heading columns or rows, and the format text and the name, both empty here.
    EXPECT_TRUE(hasBytes(std::span(bytes).first(4), "A026 0550"));
    EXPECT_TRUE(hasBytes(std::span(bytes).last(9), "06 00000003 00 00 00 00"));
}

TEST_F(GridRecordsTest, TheLineSetIsReadUpToTheFirstColumnAndAGridIsNeverKeptTogether)
{
    grid.lines().setLineColour(GridLineKind::cellRight, RGB(1, 2, 3));
    const std::vector<std::byte> bytes =
        storedRecords([&](CSRecordStream& stream) { return grid.writeContentRecords(stream); });
    TestGrid read(&report.detail());
    ASSERT_OK(
        loadRecords(bytes, [&](CSRecordStream& stream) { return read.readContentRecords(stream, report.detail()); }));
    EXPECT_EQ(read.lines(), grid.lines());
    EXPECT_FALSE(read.getObjectFormat().keepTogether);
}

TEST_F(GridRecordsTest, AGroupReadsItsHeadingObjectsAfterItsRecordAndTakesItsFieldsNameForAnAlias)
{
    ASSERT_OK(definition.appendRow(std::make_unique<TestRow>(&customer)));
    ASSERT_OK(definition.appendColumn(std::make_unique<TestColumn>(&customer)));
    const RDGridRow& row = *definition.getRow(0);
    ASSERT_NE(row.getLabel(), nullptr);
    ASSERT_NE(row.getTotalLabel(), nullptr);
    const std::vector<std::byte> bytes = storedRecords(
        [&](CSRecordStream& stream) {
            RETURN_IF_ERROR(row.writeRecords(stream));
            RETURN_IF_ERROR(row.getLabel()->writeRecords(stream));
            return row.getTotalLabel()->writeRecords(stream);
        },
        contentsRecordOptions, report.document.get());

    TestRow read(&customer);
    read.setDefinition(&definition);
    ASSERT_OK(loadRecords(
        bytes,
        [&](CSRecordStream& stream) {
            RETURN_IF_ERROR(read.readRecords(stream));
            return read.readObjects(stream);
        },
        report.document.get()));
    ASSERT_NE(read.getLabel(), nullptr);
    EXPECT_EQ(read.getLabel()->getFieldDefinition(), &customer);
    ASSERT_NE(read.getTotalLabel(), nullptr);
    EXPECT_EQ(read.getTotalLabel()->getSize(), row.getTotalLabel()->getSize());
    EXPECT_EQ(read.getAlias(), customer.getName()) << "a group without an alias is known by its field";
}

TEST_F(GridRecordsTest, AGroupsClipboardFormKeepsItsLabelBoundToItsCondition)
{
    ASSERT_OK(definition.appendRow(std::make_unique<TestRow>(&customer)));
    ASSERT_OK(definition.appendRow(std::make_unique<TestRow>(&customer)));
    ASSERT_OK(definition.appendColumn(std::make_unique<TestColumn>(&customer)));
    RDGridRow& row = *definition.getRow(0);
    row.setBackgroundColour(RGB(10, 20, 30));
    row.setAlias(L"Customers");
    row.getLabel()->setPosition({123, 456});
    const std::vector<std::byte> bytes =
        storedArchive([&](CSArchive& archive) { return row.store(archive); }, report.document.get());

    RDGridRow& other = *definition.getRow(1);
    const RDReportObject* ownLabel = other.getLabel();
    ASSERT_OK(loadArchive(bytes, [&](CSArchive& archive) { return other.load(archive); }, report.document.get()));
    EXPECT_EQ(other.getBackgroundColour(), RGB(10, 20, 30));
    EXPECT_EQ(other.getAlias(), L"Customers");
    EXPECT_EQ(other.getLabel(), ownLabel) << "the label stays the group's own";
    EXPECT_EQ(other.getLabel()->getPosition(), (TwipsPoint{123, 456}));
    ASSERT_NE(other.getTotalLabel(), nullptr);
    EXPECT_EQ(other.getTotalLabel()->getSize(), row.getTotalLabel()->getSize());
}

TEST(GridLegacyFormsTest, TheOlderFilesFormsAreLoadedOnlyAndOfOneVersion)
{
    TestRow row;
    EXPECT_EQ(loadArchive(fromHex("0106"), [&](CSArchive& archive) { return row.serialize(archive); }),
              StreamError::badVersion);
    TestCell cell;
    EXPECT_EQ(loadArchive(fromHex("0106"), [&](CSArchive& archive) { return cell.serialize(archive); }),
              StreamError::badVersion);
    CSMemFile file;
    CSArchive storing(file, ArchiveMode::store);
    EXPECT_EQ(row.serialize(storing), Status::notSupported);
    EXPECT_EQ(cell.serialize(storing), Status::notSupported);
    TestGrid grid;
    EXPECT_EQ(grid.serialize(storing), Status::notSupported);
}

} // namespace
} // namespace zentyr::test

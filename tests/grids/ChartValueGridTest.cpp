// The value grids of charts and maps: where their numbers and headings stand, how values of each type become numbers,
// the interface the chart side reads them through, and their records.
#include "grids/DSChartValueGrid.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/StreamMessages.h"
#include "support/dates/Dates.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"

#include <cstddef>
#include <cstring>

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Objects and data sources that a key names only by place; never looked into.
alignas(std::max_align_t) std::byte objectSlots[2][64];
// Two slots stand for the first and second source. Tests compare only their addresses, so the
// bytes stay unset; the alignment lets the addresses pass as pointers to a class type.
alignas(std::max_align_t) std::byte sourceSlots[2][64];
// Turns a slot number, 0 or 1, into a pointer that serves as an identity only. Reading through it
// would be undefined, since no object was ever built in the slot.
const RDAnalysisObject* objectAt(int i)
{
    return reinterpret_cast<const RDAnalysisObject*>(&objectSlots[i]);
}
DSDataSource* sourceAt(int i)
{
    return reinterpret_cast<DSDataSource*>(&sourceSlots[i]);
}

// Stands in for the report's own lookup of places. An object is written as the words 3 and its
// slot number, a source as its index, and findObject and dataSourceAt undo what locate and indexOf
// did, so a grid's key can go through its records and be compared by address.
class TwoPlaces final : public GridKeyPlaces
{
public:
    // Sets the first two words and leaves the other four as the caller filled them. findObject
    // asks for 0xFFFF in the third, so whoever writes a key must fill the words with 0xFFFF before
    // calling this.
    Status locate(const RDAnalysisObject& object, std::uint16_t (&words)[6]) const override
    {
        for (int i = 0; i < 2; ++i)
            if (&object == objectAt(i)) {
                words[0] = 3;
                words[1] = static_cast<std::uint16_t>(i);
                return Status::ok;
            }
        return Status::notSupported;
    }
    // Any pointer but the second source, null included, gives index 0. A key without a source
    // therefore reads back with the first one.
    Status indexOf(const DSDataSource* source, std::uint16_t& index) const override
    {
        index = source == sourceAt(1) ? 1 : 0;
        return Status::ok;
    }
    Status findObject(const std::uint16_t (&words)[6], const RDAnalysisObject*& object) const override
    {
        // Accepts exactly what locate produces: the leading 3, a slot of 0 or 1, and an untouched
        // third word. Anything else is refused before the slot number is used as an index.
        if (words[0] != 3 || words[1] > 1 || words[2] != 0xFFFF)
            return Status::notSupported;
        object = objectAt(words[1]);
        return Status::ok;
    }
    Status dataSourceAt(std::uint16_t index, DSDataSource*& source) const override
    {
        // Both operands are promoted to int, so a count of 0 gives -1 and refuses every index
        // instead of wrapping round. With a count of 1, index 0 passes and index 1 is refused.
        if (index > sourceCount - 1)
            return Status::notSupported;
        source = sourceAt(index);
        return Status::ok;
    }
    // No field stands anywhere here: these grids keep no values behind their headings.
    Status writeFieldReference(const RDFieldDefinition&, CSRecordStream&) const override
    {
        return Status::notSupported;
    }
    Status readFieldReference(CSRecordStream&, RDFieldDefinition*& field) const override
    {
        field = nullptr;
        return Status::notSupported;
    }
    // How many sources the reading side knows. A test lowers it to 1 to read records that name a
    // source the document does not have; indexOf ignores it, so writing is unaffected.
    std::uint16_t sourceCount = 2;
};

// Sets the type and no value; a caller that needs a number then fills the member that belongs to
// the type, such as cyVal for VT_CY.
VARIANT variantOf(VARTYPE type)
{
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = type;
    return variant;
}

// A chart's row and column indexes leave out the headings, while getCell addresses the whole
// table. Number (1, 0) is therefore table cell (2, 1), the row labels stand in column 0, the
// column labels in row 0, and the corner stays empty.
TEST(ChartValueGridTest, ChartCellsAddUpAndHeadingsStandInRowAndColumnZero)
{
    RefPtr<DSChartValueGrid> grid = DSChartValueGrid::create(objectAt(0));
    EXPECT_EQ(grid->getRowCount(), 0);
    EXPECT_EQ(grid->getColumnCount(), 0);
    ASSERT_OK(grid->setRowLabel(0, L"East  "));
    ASSERT_OK(grid->setRowLabel(1, L"West"));
    ASSERT_OK(grid->setColumnLabel(0, L"1999"));
    ASSERT_OK(grid->setNumber(1, 0, 0, 12.25));
    // A second number for the same place is added to the first: 12.25 + 0.5 = 12.75. A caller that
    // means to replace a number cannot do it with setNumber.
    ASSERT_OK(grid->setNumber(1, 0, 0, 0.5));
    // The third index picks one of several values at a place. Using index 2 makes the value count
    // 3, the highest index plus one, although indexes 0 and 1 hold nothing at this row and column.
    ASSERT_OK(grid->setNumber(0, 0, 2, 4.0));

    EXPECT_EQ(grid->getRowCount(), 2);
    EXPECT_EQ(grid->getColumnCount(), 1);
    EXPECT_DOUBLE_EQ(grid->getNumber(1, 0, 0), 12.75);
    EXPECT_DOUBLE_EQ(grid->getNumber(0, 0, 2), 4.0);
    // A null pointer marks a place that was never given a number, which getNumber alone would not
    // tell apart from a stored 0.0.
    EXPECT_EQ(grid->getNumberPointer(0, 0, 0), nullptr);
    EXPECT_EQ(grid->getValueCount(), 3);
    // The texts are string values of the table's heading row and column, trimmed on the right.
    ASSERT_NE(grid->getCell(1, 0, 0), nullptr);
    EXPECT_EQ(grid->getCell(1, 0, 0)->getText(), L"East");
    EXPECT_EQ(grid->getCell(0, 1, 0)->getText(), L"1999");
    EXPECT_EQ(grid->getCell(0, 0, 0), nullptr);
    EXPECT_DOUBLE_EQ(*grid->getCell(2, 1, 0)->getNumberPointer(), 12.75);

    std::int32_t index = -1;
    // The searched text is trimmed on the right as the stored label was, so the blanks do not
    // matter.
    EXPECT_TRUE(grid->findRow(L"West   ", index, false));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(grid->findRow(L"East", index, false));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(grid->findRow(L"East", index, true)); // appending does not look
    EXPECT_EQ(index, 2);
    // A failed search gives the row count, 2, which is the index where a new row would go, the
    // same answer as for appending.
    EXPECT_FALSE(grid->findRow(L"North", index, false));
    EXPECT_EQ(index, 2);
    // The column search takes its flag the other way round.
    EXPECT_TRUE(grid->findColumn(L"1999 ", index, true));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(grid->findColumn(L"1999", index, false));
    EXPECT_EQ(index, 1);
}

// Inserting shifts labels and numbers together. B with 2.0 moves from row 0 to row 1, and the
// inserted column then moves both numbers from column 0 to column 1.
TEST(ChartValueGridTest, InsertingARowMovesTheRowsBelowWithTheirCells)
{
    RefPtr<DSChartValueGrid> grid = DSChartValueGrid::create(objectAt(0));
    ASSERT_OK(grid->setRowLabel(0, L"B"));
    ASSERT_OK(grid->setNumber(0, 0, 0, 2.0));
    // Numbers add up, so if B's 2.0 stayed in row 0, the 1.0 set there below would give 3.0. The
    // exact 1.0 and 2.0 checked at the end show that the cells moved with their row.
    ASSERT_OK(grid->insertRow(0));
    ASSERT_OK(grid->setRowLabel(0, L"A"));
    ASSERT_OK(grid->setNumber(0, 0, 0, 1.0));
    ASSERT_OK(grid->insertColumn(0));
    EXPECT_EQ(grid->getRowCount(), 2);
    EXPECT_EQ(grid->getColumnCount(), 2);
    EXPECT_EQ(grid->getRowLabel(0), L"A");
    EXPECT_EQ(grid->getRowLabel(1), L"B");
    EXPECT_DOUBLE_EQ(grid->getNumber(0, 1, 0), 1.0);
    EXPECT_DOUBLE_EQ(grid->getNumber(1, 1, 0), 2.0);
    EXPECT_EQ(grid->getNumberPointer(1, 0, 0), nullptr);
}

// Runs each stored type through a chart and a map, since the two differ on dates and on missing
// values, and then does the same for variants.
TEST(ChartValueGridTest, ValuesOfEachTypeBecomeNumbers)
{
    const std::int32_t int32 = -7;
    const std::uint16_t word = 65000;
    const double scaled = 1234.5; // 12.345 in the system's number form
    const std::int32_t day = 10;
    // Type 15 is read as two 32-bit integers in a row, the day first, in the order in which
    // dateTimeToSerial takes them.
    const std::int32_t dateTime[2] = {10, 43200};
    struct Case
    {
        // The pointer is untyped, so what it points to must fit the type beside it: a 32-bit
        // integer for 4 and 9, a 16-bit word for 3, a double for 6 and 7.
        const void* data;
        std::int32_t type;
        double onChart;
        // Kept apart from the chart's number because a map turns dates (types 9 and 15) into 0.0,
        // where a chart takes their serial number.
        double onMap;
        // False only for the row without data. It separates a chart cell that was never filled
        // from one that holds 0.0, such as the type 8 row.
        bool storedOnChart = true;
    };
    const Case cases[] = {
        {&int32, 4, -7.0, -7.0},
        {&word, 3, 65000.0, 65000.0},
        {&scaled, 6, 12.345, 12.345},
        {&scaled, 7, 12.345, 12.345},
        {&day, 9, dayNumberToSerial(10), 0.0},
        {dateTime, 15, dateTimeToSerial(10, 43200), 0.0},
        {&int32, 8, 0.0, 0.0},
        {nullptr, 4, 0.0, 0.0, false}, // no value: nothing on a chart, 0.0 on a map
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.type);
        RefPtr<DSChartValueGrid> chart = DSChartValueGrid::create(objectAt(0));
        ASSERT_OK(chart->setValueFromData(0, 0, 0, each.data, each.type));
        if (!each.storedOnChart)
            EXPECT_EQ(chart->getNumberPointer(0, 0, 0), nullptr);
        else
            EXPECT_DOUBLE_EQ(chart->getNumber(0, 0, 0), each.onChart);
        // The map swaps row and column and keeps its numbers without heading row or column.
        RefPtr<DSMapValueGrid> map = DSMapValueGrid::create(objectAt(0));
        ASSERT_OK(map->setValueFromData(1, 2, 0, each.data, each.type));
        // The cell must exist even where the data pointer is null: a map stores 0.0 for a missing
        // value, where a chart leaves the place empty.
        ASSERT_NE(map->getCell(2, 1, 0), nullptr);
        EXPECT_DOUBLE_EQ(map->getCellNumber(2, 1), each.onMap);
    }

    VARIANT currency = variantOf(VT_CY);
    // A currency variant counts ten-thousandths, so 123456 is 12.3456. The integer 9 set at the
    // same place is added to it, which gives the 21.3456 checked below.
    currency.cyVal.int64 = 123456;
    VARIANT integer = variantOf(VT_I4);
    integer.lVal = 9;
    VARIANT text = variantOf(VT_BSTR);
    const VARIANT null = variantOf(VT_NULL);
    RefPtr<DSChartValueGrid> chart = DSChartValueGrid::create(objectAt(0));
    ASSERT_OK(chart->setValueFromVariant(0, 0, 0, currency));
    ASSERT_OK(chart->setValueFromVariant(0, 0, 0, integer));
    ASSERT_OK(chart->setValueFromVariant(0, 1, 0, null));
    // A text variant still fills its cell, with 0.0, whereas the null variant before it leaves its
    // cell empty. The pointer checks below tell the two apart.
    ASSERT_OK(chart->setValueFromVariant(0, 2, 0, text));
    EXPECT_DOUBLE_EQ(chart->getNumber(0, 0, 0), 21.3456);
    EXPECT_EQ(chart->getNumberPointer(0, 1, 0), nullptr);
    EXPECT_NE(chart->getNumberPointer(0, 2, 0), nullptr);
    EXPECT_DOUBLE_EQ(chart->getNumber(0, 2, 0), 0.0);
    RefPtr<DSMapValueGrid> map = DSMapValueGrid::create(objectAt(0));
    ASSERT_OK(map->setValueFromVariant(0, 1, 0, null));
    ASSERT_NE(map->getCell(1, 0, 0), nullptr);
    EXPECT_DOUBLE_EQ(map->getCellNumber(1, 0), 0.0);
}

TEST(ChartValueGridTest, MapNumbersAndHeadingsHaveTheirOwnPlaces)
{
    RefPtr<DSMapValueGrid> map = DSMapValueGrid::create(objectAt(0));
    ASSERT_OK(map->setNumber(2, 3, 0, 5.0));
    // A second number one row and one column further on shows which cell each reader takes.
    // getCellNumber(2, 3) reads the cell as addressed, 5.0, while getNumber(2, 3, 0) adds one to
    // both indexes for headings that a map does not have.
    ASSERT_OK(map->setNumber(3, 4, 0, 8.0));
    EXPECT_DOUBLE_EQ(map->getCellNumber(2, 3), 5.0);
    EXPECT_DOUBLE_EQ(map->getNumber(2, 3, 0), 8.0); // the shared reader addresses table cell (3, 4)
    EXPECT_TRUE(map->isMapGrid());

    ASSERT_OK(map->setRowLabel(0, L"France"));
    // Setting a label at an index already in use inserts before it instead of replacing it: France
    // moves to 1 and Austria takes 0.
    ASSERT_OK(map->setRowLabel(0, L"Austria"));
    ASSERT_OK(map->setRowLabel(9, L"Spain ")); // past the end: appended
    ASSERT_OK(map->setColumnLabel(0, L"Sales"));
    EXPECT_EQ(map->getRowLabels(), (std::vector<std::wstring>{L"Austria", L"France", L"Spain "}));
    EXPECT_EQ(map->getColumnCount(), 3); // the row labels count the columns
    // Only labels count here. The numbers set at rows 2 and 3 do not raise the count above the
    // single column label.
    EXPECT_EQ(map->getRowCount(), 1);
    std::int32_t index = -1;
    EXPECT_TRUE(map->findRow(L"France", index, false));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(map->findRow(L"Spain", index, false)); // exact: no trimming
    // A failed search gives the number of row labels, 3, so the index can serve as the place to
    // append.
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(map->findRow(L"france", index, false));
    EXPECT_FALSE(map->findColumn(L"Sales", index, true)); // on a map both flags mean "append"
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(map->findColumn(L"Sales", index, false));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(map->getRowLabel(7), L"");
}

// The text is the column label, the row label and the number. Zeros go only after the decimal
// point, and the point goes when nothing follows it: 100.0 becomes 100 and must not shrink to 1.
TEST(ChartValueGridTest, TipTextsLoseTrailingZeros)
{
    struct Case
    {
        double number;
        const wchar_t* text;
    };
    const Case cases[] = {{7.25, L"Q1: East : 7.25"},
                          {100.0, L"Q1: East : 100"},
                          {0.0, L"Q1: East : 0"},
                          {2.125, L"Q1: East : 2.125"},
                          {-3.5, L"Q1: East : -3.5"}};
    for (const Case& each : cases) {
        RefPtr<DSChartValueGrid> grid = DSChartValueGrid::create(objectAt(0));
        ASSERT_OK(grid->setRowLabel(0, L"East"));
        ASSERT_OK(grid->setColumnLabel(0, L"Q1"));
        ASSERT_OK(grid->setNumber(0, 0, 0, each.number));
        EXPECT_EQ(grid->getTipText(0, 0, false), each.text);
        // With the flag set, or with a row of -1, the text is the column label alone.
        EXPECT_EQ(grid->getTipText(0, 0, true), L"Q1");
        EXPECT_EQ(grid->getTipText(-1, 0, false), L"Q1");
    }
    // A point in a heading is not the number's: the zeros after the number's point still go.
    RefPtr<DSChartValueGrid> grid = DSChartValueGrid::create(objectAt(0));
    ASSERT_OK(grid->setRowLabel(0, L"10"));
    ASSERT_OK(grid->setColumnLabel(0, L"v1."));
    // The place has no number and is shown as 0. The row label 10 keeps its zero and the column
    // label v1. keeps its point, so trimming must look at the number's text and not at the joined
    // one.
    EXPECT_EQ(grid->getTipText(0, 0, false), L"v1.: 10 : 0");
}

TEST(ChartValueGridTest, TheInterfaceAnswersAsTheGrid)
{
    RefPtr<DSChartValueGrid> grid = DSChartValueGrid::create(objectAt(0));
    ASSERT_OK(grid->setRowLabel(0, L"East"));
    ASSERT_OK(grid->setColumnLabel(1, L"Q2"));
    ASSERT_OK(grid->setNumber(0, 1, 0, 3.5));
    grid->setColour(0, false, 0x00FF00);
    grid->setColour(1, true, 0x0000FF);
    // Handing out the interface adds one reference to the grid, beside the one that this RefPtr
    // holds. The interface's own AddRef and Release do not touch that count; only DeleteOwner
    // gives the reference back.
    IDSGridValues* values = grid->handOutInterface();
    EXPECT_EQ(grid->getRefCount(), 2u); // held until DeleteOwner

    void* out = nullptr;
    EXPECT_EQ(values->QueryInterface(IID_IDSGridValues, nullptr), E_INVALIDARG);
    // An interface that is not supported must also clear the out pointer, so that a caller who
    // overlooks the result does not use a stale one.
    EXPECT_EQ(values->QueryInterface(IID_IDispatch, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(values->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(values));
    EXPECT_EQ(values->Release(), 0u);
    EXPECT_EQ(values->Release(), 0u); // never below 0, never deletes

    long count = 0;
    ASSERT_EQ(values->GetColumnCount(&count), S_OK);
    // Only column 1 was labelled and filled, yet the count is 2: it is the highest index plus one,
    // and column 0 exists without a label or number.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(values->GetRowCount(nullptr), E_POINTER);
    VARIANT value;
    ASSERT_EQ(values->GetValue(0, 1, &value), S_OK);
    EXPECT_EQ(value.vt, VT_R8);
    EXPECT_DOUBLE_EQ(value.dblVal, 3.5);
    ASSERT_EQ(values->GetValue(0, 0, &value), S_OK);
    // A place without a number is reported as VT_NULL, so the reader of the interface can tell it
    // from a real 0.
    EXPECT_EQ(value.vt, VT_NULL);
    DWORD colour = 0;
    // The arguments are an index and a flag for columns, not a row and a column. (0, 0) is row 0,
    // (0, 1) is column 0, which was given no colour and yields the default 0xFF000000, and (1, 1)
    // is column 1.
    ASSERT_EQ(values->GetColour(0, 0, &colour), S_OK);
    EXPECT_EQ(colour, 0x00FF00u);
    ASSERT_EQ(values->GetColour(0, 1, &colour), S_OK);
    EXPECT_EQ(colour, 0xFF000000u);
    ASSERT_EQ(values->GetColour(1, 1, &colour), S_OK);
    EXPECT_EQ(colour, 0x0000FFu);
    BSTR text = nullptr;
    // The string handed back belongs to the caller, who frees it with SysFreeString. That holds
    // for the empty label below as well, which comes as an empty string and not as null.
    ASSERT_EQ(values->GetTipText(0, 1, 0, &text), S_OK);
    EXPECT_STREQ(text, L"Q2: East : 3.5");
    SysFreeString(text);
    ASSERT_EQ(values->GetColumnLabel(0, &text), S_OK);
    EXPECT_STREQ(text, L"");
    SysFreeString(text);
    BSTR label = SysAllocString(L"North ");
    ASSERT_EQ(values->SetRowLabel(1, label), S_OK);
    // The label is freed before the grid is asked for it, so the grid has to keep its own copy,
    // trimmed on the right.
    SysFreeString(label);
    EXPECT_EQ(grid->getRowLabel(1), L"North");

    EXPECT_EQ(values->DeleteOwner(), S_OK);
    EXPECT_EQ(grid->getRefCount(), 1u);
    // Were a second call to release again, the count would reach 0 and the grid would be destroyed
    // while this test's RefPtr still points to it.
    EXPECT_EQ(values->DeleteOwner(), S_OK); // a second call takes nothing more
    EXPECT_EQ(grid->getRefCount(), 1u);
}

// Writes a grid and reads it back with the same places, so that pointers in its key can be
// compared directly. readValueGrid decides from the records whether to build a chart or a map
// grid; after a failure the result may be null, so callers check it first.
RefPtr<DSGridValueBase> roundTrip(const DSGridValueBase& grid, const TwoPlaces& places = {})
{
    const auto bytes = storedRecords([&](CSRecordStream& stream) { return grid.writeRecords(stream, places); });
    RefPtr<DSGridValueBase> read;
    EXPECT_OK(loadRecords(
        bytes, [&](CSRecordStream& stream) { return DSGridValueBase::readValueGrid(stream, places, read); }));
    return read;
}

TEST(ChartValueGridTest, AChartGridOpensWithItsRecordsAndItsShape)
{
    RefPtr<DSChartValueGrid> grid = DSChartValueGrid::create(objectAt(0));
    for (std::int32_t row = 0; row < 3; ++row)
        for (std::int32_t column = 0; column < 2; ++column)
            ASSERT_OK(grid->setNumber(row, column, 0, row * 10 + column));
    grid->setColour(1, true, 0x00112233);
    const TwoPlaces places;
    // The first check covers 37 bytes: 8 of record 104, 4 of 105, 21 of 100 and the 4 that open
    // 108. The second therefore starts at 8 + 4 + 21 = 33. The length 0x62 of record 108 is 98,
    // the sum 24 + 66 + 8 worked out below.
    const auto bytes = storedRecords([&](CSRecordStream& stream) { return grid->writeRecords(stream, places); });
    // 104 (four-byte length, empty), 105 (no length), 100: table rows 4, columns 3, one value, one column colour (1,
    // 0x00112233), no row colour.
    EXPECT_TRUE(hasBytes(std::span(bytes).first(37), "E068 0701 00000000 "
                                                     "2069 0701 "
                                                     "6064 0701 10 0004 0003 0001 0001 0001 00112233 0000 "
                                                     "E06C 0701"));
    // Record 108 holds a presence word for each of the 4 x 3 table cells, v outermost and c innermost: 6 heading
    // cells empty, 6 numbers (compact type 6, a count of 4, the double's four words); then the locale and two empty
    // heading-value lists: 12 * 2 + 6 * 11 + 4 + 2 + 2 bytes.
    EXPECT_TRUE(hasBytes(std::span(bytes).subspan(33, 42),
                         "E06C 0701 00000062 "
                         "0000 0000 0000 "
                         "0000 0001 06 0004 0000000000000000 0001 06 0004 0000 0000 0000 3FF0"));
}

TEST(ChartValueGridTest, GridsReadBackWhatTheyWrote)
{
    RefPtr<DSChartValueGrid> chart = DSChartValueGrid::create(objectAt(1));
    ASSERT_OK(chart->setRowLabel(0, L"East"));
    ASSERT_OK(chart->setRowLabel(1, L"West"));
    ASSERT_OK(chart->setColumnLabel(0, L"Q1"));
    ASSERT_OK(chart->setNumber(0, 0, 0, 1.5));
    // Only value 1 is set in this row, so value 0 stays empty and must read back as a null
    // pointer, not as 0.0.
    ASSERT_OK(chart->setNumber(1, 0, 1, -2.25));
    chart->setColour(1, false, 0x00ABCDEF);
    auto key = std::make_unique<DSGridKey>();
    // 70000 does not fit in 16 bits, so a group number cut to a word on its way through the
    // records would show up here.
    key->groupNumber = 70000;
    key->groupLevel = 2;
    key->object = objectAt(1);
    key->dataSource = sourceAt(1);
    chart->setKey(std::move(key));

    RefPtr<DSGridValueBase> read = roundTrip(*chart);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->isMapGrid());
    EXPECT_EQ(read->getRowCount(), 2);
    EXPECT_EQ(read->getColumnCount(), 1);
    EXPECT_EQ(read->getValueCount(), 2);
    EXPECT_EQ(read->getRowLabel(1), L"West");
    EXPECT_DOUBLE_EQ(read->getNumber(0, 0, 0), 1.5);
    EXPECT_DOUBLE_EQ(read->getNumber(1, 0, 1), -2.25);
    EXPECT_EQ(read->getNumberPointer(1, 0, 0), nullptr);
    EXPECT_EQ(read->getColour(1, false), 0x00ABCDEFu);
    EXPECT_EQ(read->getColour(1, true), DSGridValueBase::defaultColour);
    EXPECT_FALSE(read->localeDiffers());
    ASSERT_NE(read->getKey(), nullptr);
    EXPECT_TRUE(DSGridKey::equals(*read->getKey(), *chart->getKey()));
    // The object comes back through the key: its locator words are written, and findObject turns
    // them into the same address.
    EXPECT_EQ(read->getAnalysisObject(), objectAt(1));
    std::int32_t index = -1;
    EXPECT_TRUE(read->findRow(L"West", index, false)); // the label maps follow the texts read
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(read->findColumn(L"Q1", index, true));
    EXPECT_EQ(index, 0);

    RefPtr<DSMapValueGrid> map = DSMapValueGrid::create(objectAt(0));
    ASSERT_OK(map->setRowLabel(0, L"Österreich"));
    ASSERT_OK(map->setRowLabel(1, L"Spain"));
    ASSERT_OK(map->setColumnLabel(0, L"Sales"));
    ASSERT_OK(map->setNumber(0, 1, 0, 42.0));
    auto mapKey = std::make_unique<DSGridKey>();
    mapKey->object = objectAt(0);
    map->setKey(std::move(mapKey));
    RefPtr<DSGridValueBase> readMap = roundTrip(*map);
    ASSERT_TRUE(readMap);
    ASSERT_TRUE(readMap->isMapGrid());
    // The cast is unchecked; the ASSERT on isMapGrid just above ends the test first if a chart was
    // read.
    const auto& mapRead = static_cast<const DSMapValueGrid&>(*readMap);
    EXPECT_EQ(mapRead.getRowLabels(), map->getRowLabels());
    EXPECT_EQ(mapRead.getColumnLabels(), map->getColumnLabels());
    EXPECT_DOUBLE_EQ(mapRead.getCellNumber(0, 1), 42.0);
}

TEST(ChartValueGridTest, ReadingRefusesWhatItCannotPlace)
{
    RefPtr<DSChartValueGrid> chart = DSChartValueGrid::create(objectAt(0));
    ASSERT_OK(chart->setNumber(0, 0, 0, 1.0));
    auto key = std::make_unique<DSGridKey>();
    key->object = objectAt(0);
    key->dataSource = sourceAt(1);
    chart->setKey(std::move(key));
    const TwoPlaces places;
    const auto bytes = storedRecords([&](CSRecordStream& stream) { return chart->writeRecords(stream, places); });

    // The bytes were written with two sources and name index 1. Reading them with one source must
    // fail as a whole and leave no half-read grid behind.
    TwoPlaces oneSource;
    oneSource.sourceCount = 1;
    RefPtr<DSGridValueBase> read;
    EXPECT_EQ(
        loadRecords(bytes,
                    [&](CSRecordStream& stream) { return DSGridValueBase::readValueGrid(stream, oneSource, read); }),
        Status::notSupported);
    EXPECT_FALSE(read);

    // Another record first: no grid.
    const auto other = storedRecords([](CSRecordStream& stream) {
        // A value grid opens with record 104, so a stream that starts with 106 is refused at once
        // as notSupported.
        return stream.writeRecord(RecordType{.tag = 106, .version = 0x701, .width = LengthWidth::dword});
    });
    EXPECT_EQ(loadRecords(other,
                          [&](CSRecordStream& stream) { return DSGridValueBase::readValueGrid(stream, places, read); }),
              Status::notSupported);

    // A grid whose shape record is missing.
    const auto shapeless = storedRecords([](CSRecordStream& stream) {
        // Records 104 and 105 are right but 101 follows where 100 should give the row and column
        // counts. The error is recordNotFound here, not notSupported as for a stream that never
        // opened a grid.
        RETURN_IF_ERROR(stream.writeRecord(RecordType{.tag = 104, .version = 0x701, .width = LengthWidth::dword}));
        RETURN_IF_ERROR(stream.writeRecord(RecordType{.tag = 105, .version = 0x701, .width = LengthWidth::none}));
        return stream.writeRecord(RecordType{.tag = 101, .version = 0x701, .width = LengthWidth::none});
    });
    EXPECT_EQ(loadRecords(shapeless,
                          [&](CSRecordStream& stream) { return DSGridValueBase::readValueGrid(stream, places, read); }),
              StreamError::recordNotFound);
}

TEST(ChartValueGridTest, AnOlderCellRecordEndsAfterTheCells)
{
    // Written by hand: a chart of one row "A" and one number 2, whose record 108 has no locale nor heading values.
    const TwoPlaces places;
    const auto older = storedRecords([](CSRecordStream& stream) {
        constexpr std::uint16_t v = 0x701;
        RETURN_IF_ERROR(stream.writeRecord(RecordType{.tag = 104, .version = v, .width = LengthWidth::dword}));
        RETURN_IF_ERROR(stream.writeRecord(RecordType{.tag = 105, .version = v, .width = LengthWidth::none}));
        // Holds the table's 2 rows and 2 columns and ends there, without the value count and
        // colours that writeRecords adds. The reader then takes one value per place, as the check
        // on getValueCount shows.
        RETURN_IF_ERROR(stream.beginRecord(100, v, LengthWidth::byte));
        RETURN_IF_ERROR(stream.writeWord(2));
        RETURN_IF_ERROR(stream.writeWord(2));
        RETURN_IF_ERROR(stream.endRecord());
        RETURN_IF_ERROR(stream.beginRecord(108, v, LengthWidth::dword));
        // Cells follow row by row, each led by a presence word: 0 for an empty cell, 1 when a
        // value comes after it. With a 2 x 2 table the reader expects exactly four of these words.
        RETURN_IF_ERROR(stream.writeWord(0)); // (0, 0)
        RETURN_IF_ERROR(stream.writeWord(0)); // (0, 1)
        RETURN_IF_ERROR(stream.writeWord(1)); // (1, 0): "A"
        RETURN_IF_ERROR(GridValue(L"A", 11, 1).writeRecords(stream));
        RETURN_IF_ERROR(stream.writeWord(1)); // (1, 1): 2.0
        const double two = 2.0;
        // The double is stored as it stands: 2.0 reads back as 2.0, without the division by 100
        // that setValueFromData applies to data of type 6.
        RETURN_IF_ERROR(GridValue(&two, 6, 8).writeRecords(stream));
        RETURN_IF_ERROR(stream.endRecord());
        // The grid's key: six locator words that findObject resolves to the first object, the
        // source index 0, then the group number 5 as a long and the group level 1 as a word. The
        // order must match the reader's, as the checks at the end confirm.
        RETURN_IF_ERROR(stream.beginRecord(99, v, LengthWidth::dword));
        for (const std::uint16_t word : {3, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0})
            RETURN_IF_ERROR(stream.writeWord(word));
        RETURN_IF_ERROR(stream.writeLong(5));
        RETURN_IF_ERROR(stream.writeWord(1));
        RETURN_IF_ERROR(stream.endRecord());
        return stream.writeRecord(RecordType{.tag = 101, .version = v, .width = LengthWidth::none});
    });
    RefPtr<DSGridValueBase> read;
    ASSERT_OK(loadRecords(
        older, [&](CSRecordStream& stream) { return DSGridValueBase::readValueGrid(stream, places, read); }));
    EXPECT_EQ(read->getRowLabel(0), L"A");
    EXPECT_DOUBLE_EQ(read->getNumber(0, 0, 0), 2.0);
    EXPECT_EQ(read->getValueCount(), 1);
    // With no locale in the record the reader falls back on the user's current one, so such a grid
    // never counts as coming from another locale.
    EXPECT_EQ(read->getLocale(), GetUserDefaultLCID());
    EXPECT_FALSE(read->localeDiffers());
    EXPECT_EQ(read->getKey()->groupNumber, 5);
    EXPECT_EQ(read->getKey()->groupLevel, 1);
    EXPECT_EQ(read->getKey()->dataSource, sourceAt(0));
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

// Builds a heading value that is compared by its text. The setting is made before the value goes
// to a grid, because addRowValue compares it with the values already kept.
RefPtr<DSFieldDataValue> nameValue(const wchar_t* text)
{
    RefPtr<DSFieldDataValue> value = makeRef<DSFieldDataValue>(nullptr, text);
    value->setCompareAsString(true);
    return value;
}

TEST(ChartValueGridTest, HeadingValuesAreKeptOnceForRowsAndInOrderForColumns)
{
    static const wchar_t east[] = L"East";
    // A second array with the same text at another address, so that a match in addRowValue can
    // come only from comparing the texts.
    static const wchar_t eastAgain[] = L"East";
    static const wchar_t west[] = L"West";
    RefPtr<DSChartValueGrid> chart = DSChartValueGrid::create(objectAt(0));
    ASSERT_OK(chart->setRowLabel(0, east));
    std::int32_t index = -1;
    EXPECT_TRUE(chart->addRowValue(nameValue(east), index));
    EXPECT_EQ(index, 1); // the row count when it was added
    EXPECT_TRUE(chart->addRowValue(nameValue(west), index));
    RefPtr<DSFieldDataValue> again = nameValue(eastAgain);
    // A duplicate returns false, and the index is then the position of the equal value already
    // kept, 0 for the first, not the row count that a new value gets.
    EXPECT_FALSE(chart->addRowValue(again, index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(again->getRefCount(), 1u); // not kept
    EXPECT_NE(chart->getRowValue(1), nullptr);
    EXPECT_EQ(chart->getRowValue(2), nullptr);

    EXPECT_TRUE(chart->addColumnValue(nameValue(east), index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(chart->addColumnValue(nameValue(east), index)); // columns are not searched
    EXPECT_NE(chart->getColumnValue(1), nullptr);
    EXPECT_EQ(chart->getColumnValue(2), nullptr);
    EXPECT_EQ(chart->getColumnValue(-1), nullptr);
    // Empties both lists at once, so index 0, filled in each of them until now, gives null for
    // columns and rows alike.
    chart->clearHeadingValues();
    EXPECT_EQ(chart->getColumnValue(0), nullptr);
    EXPECT_EQ(chart->getRowValue(0), nullptr);

    // A map counts its rows by its column labels and its columns by its row labels.
    RefPtr<DSMapValueGrid> map = DSMapValueGrid::create(objectAt(0));
    ASSERT_OK(map->setRowLabel(0, L"France"));
    ASSERT_OK(map->setRowLabel(1, L"Spain"));
    EXPECT_TRUE(map->addRowValue(nameValue(east), index));
    // The index is the number of row labels, 2 here, which a map reports as its column count. The
    // column value below gets 0, since no column label was set.
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(map->addColumnValue(nameValue(east), index));
    EXPECT_EQ(index, 0);
}

} // namespace
} // namespace zentyr::test

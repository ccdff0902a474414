/*
 * Checks how a grid of fields in a crosstab arranges, measures, draws and stores its fields. The
 * fixture places one grid object on a report and makes fields that belong to it; tests hand those
 * fields over to a field grid and keep raw pointers, by which they compare identity and order
 * later. After arrangement, sizes and drawing come the forms for reading and writing: the records,
 * the copy form and the older archive form.
 */
#include "model/crosstab/RDFieldGrid.h"

#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"

#include "model/objects/field/RDFieldObjectInCrossTab.h"
#include "support/drawing/CSDrawContext.h"
#include "tests/model/grid/GridCanvas.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/model/objects/ObjectFixture.h"

namespace zentyr::test {
namespace {

class FieldGridTest : public ObjectFixture
{
protected:
    // The report takes ownership; the reference serves as the containing object of the fields made
    // below.
    FakeGrid& owner = report.place(std::make_unique<FakeGrid>(detail), detail);

    /// A cell's field of that width, remembered by its name.
    std::unique_ptr<RDFieldObjectInCrossTab> makeField(Twips width, Twips height = 200)
    {
        const FieldObjectStyle style{getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field)};
        auto field = std::make_unique<RDFieldObjectInCrossTab>(&detail, report.column(L"Orders.Amount"), style, owner);
        field->setWidth(width);
        field->setHeight(height);
        return field;
    }

    /// Three fields, remembered in the order that they were appended.
    std::vector<RDReportObject*> fill(RDFieldGrid& grid, std::initializer_list<Twips> widths)
    {
        // One field goes in for each width. The raw pointer is taken before the move empties the
        // unique_ptr, and stays good for as long as the field has an owner.
        std::vector<RDReportObject*> fields;
        for (Twips width : widths) {
            auto field = makeField(width);
            fields.push_back(field.get());
            EXPECT_OK(grid.appendField(std::move(field)));
        }
        return fields;
    }

    static std::vector<RDReportObject*> readingOrder(const RDFieldGrid& grid)
    {
        std::vector<RDReportObject*> fields;
        for (std::size_t i = 0; i < grid.getFieldCount(); ++i)
            fields.push_back(grid.getFieldAt(i));
        return fields;
    }
};

TEST_F(FieldGridTest, ArrangementsKeepTheReadingOrderAndRemovalClosesTheGap)
{
    // Stacked is the default arrangement, so the three fields below give three rows and one
    // column.
    RDFieldGrid grid;
    EXPECT_EQ(grid.getFieldAt(0), nullptr);
    EXPECT_EQ(grid.getSize(), (TwipsSize{0, 0}));

    const std::vector<RDReportObject*> fields = fill(grid, {100, 200, 300});
    EXPECT_EQ(grid.getRowCount(), 3);
    EXPECT_EQ(grid.getColumnCount(), 1);

    ASSERT_OK(grid.setArrangement(FieldGridArrangement::sideBySide));
    EXPECT_EQ(grid.getRowCount(), 1);
    EXPECT_EQ(grid.getColumnCount(), 3);
    EXPECT_EQ(readingOrder(grid), fields);
    EXPECT_EQ(grid.getFieldAt(3), nullptr);

    ASSERT_OK(grid.setArrangement(FieldGridArrangement::stacked));
    EXPECT_EQ(grid.getRowCount(), 3);
    EXPECT_EQ(readingOrder(grid), fields);
    EXPECT_EQ(grid.setArrangement(static_cast<FieldGridArrangement>(-1)), Status::notSupported);

    // The middle one goes: the last moves up into the second row.
    const std::unique_ptr<RDFieldObjectInCrossTab> taken = grid.removeField(*fields[1]);
    // removeField hands the ownership back. The field lives on in taken, so containsField can
    // still be asked about it below.
    EXPECT_EQ(taken.get(), fields[1]);
    EXPECT_EQ(grid.getRowCount(), 2);
    EXPECT_EQ(grid.getField(1, 0), fields[2]);
    EXPECT_FALSE(grid.containsField(*fields[1]));
    EXPECT_EQ(grid.removeFieldAt(2), nullptr);

    // Inserting before the end, and swapping.
    auto inserted = makeField(50);
    RDReportObject* first = inserted.get();
    // The order is now first, fields[0], fields[2]; exchanging places 1 and 2 gives the order
    // expected below.
    ASSERT_OK(grid.insertField(0, std::move(inserted)));
    grid.swapFields(1, 2);
    EXPECT_EQ(readingOrder(grid), (std::vector{first, fields[2], fields[0]}));

    // The constructor accepts an arrangement that it does not know; the refusal comes with the
    // first append.
    RDFieldGrid unknown(static_cast<FieldGridArrangement>(2));
    EXPECT_EQ(unknown.appendField(makeField(10)), Status::notSupported);
}

TEST_F(FieldGridTest, NeighbouringFieldsStandAtLeastSixteenTwipsApart)
{
    struct Case
    {
        Twips margin;
        Twips width;
        Twips secondLeft;
    };
    // The fields are 100 and 200 wide. Without margins the gap of 16 is added: the second field
    // starts at 100 + 16 = 116 and the whole is 316 wide. With margins of 30 each column counts
    // its field and two margins, 160 + 260 = 420, and the second field starts at 30 + 100 + 30 =
    // 160.
    for (const Case& each : {Case{0, 316, 116}, Case{30, 420, 160}}) {
        RDFieldGrid grid(FieldGridArrangement::sideBySide);
        const std::vector<RDReportObject*> fields = fill(grid, {100, 200});
        grid.setMargins(each.margin, 10);
        EXPECT_EQ(grid.getSize(), (TwipsSize{each.width, 220})) << each.margin;
        grid.placeColumns(0);
        grid.placeRows(1000);
        EXPECT_EQ(fields[0]->getPosition(), (TwipsPoint{each.margin, 1010}));
        EXPECT_EQ(fields[1]->getPosition().x, each.secondLeft);
    }

    // A column is as wide as its widest field, and makes the others as wide.
    RDFieldGrid stacked;
    const std::vector<RDReportObject*> fields = fill(stacked, {100, 150});
    stacked.setMargins(20, 0);
    EXPECT_EQ(stacked.getColumnWidth(0), 190);
    EXPECT_EQ(fields[0]->getWidth(), 150);
    // Without a vertical margin the second row starts right below the first, at 200: the least
    // distance of 16 is not added between rows.
    stacked.placeRows(0);
    EXPECT_EQ(fields[1]->getPosition().y, 200);

    // The call sets both to the field's place. The new width goes to the whole column, so the
    // other field becomes 400 wide too, while the height of 300 stays within the second row.
    std::size_t row = 0;
    std::size_t column = 0;
    ASSERT_TRUE(stacked.fitFieldToRect(*fields[1], {0, 0, 400, 300}, row, column));
    EXPECT_EQ(row, 1u);
    EXPECT_EQ(fields[0]->getWidth(), 400);
    EXPECT_EQ(fields[0]->getHeight(), 200);
    EXPECT_EQ(fields[1]->getHeight(), 300);
}

TEST_F(FieldGridTest, WithAFieldSelectedEveryFieldIsDrawnAsSelected)
{
    RDFieldGrid grid(FieldGridArrangement::sideBySide);
    const std::vector<RDReportObject*> fields = fill(grid, {1200, 900});
    grid.placeColumns(150);
    grid.placeRows(150);
    for (RDReportObject* field : fields)
        field->getAdornment().backColour = RGB(0, 0, 255);

    // Near each field's bottom right: the colours of the fields drawn alone, as selected or not.
    const auto drawn = [&](const auto& draw) {
        GridCanvas canvas(1200, 400);
        CSDrawContext context(DeviceContext(canvas.dc()));
        draw(context);
        std::vector<COLORREF> colours;
        for (const RDReportObject* field : fields) {
            const TwipsRect rect = field->getRect();
            const POINT at = context.mapPoint({rect.right - 20, rect.bottom - 20});
            EXPECT_TRUE(at.x > 0 && at.x < canvas.width() && at.y > 0 && at.y < canvas.height());
            colours.push_back(canvas.at(at));
        }
        return colours;
    };
    // Draws the fields without the grid, all in one state, as the measure for what the grid draws.
    const auto alone = [&](bool selected) {
        return drawn([&](CSDrawContext& context) {
            for (RDReportObject* field : fields)
                EXPECT_OK(field->drawInDesigner(context, {}, selected));
        });
    };
    const std::vector<COLORREF> plain = alone(false), selectedAlone = alone(true);
    // If both states gave the same colours, the comparison below would prove nothing.
    ASSERT_NE(plain, selectedAlone);
    for (const auto& [selected, expected] :
         {std::pair{RDFieldGrid::noSelection, plain}, {0, selectedAlone}, {1, selectedAlone}}) {
        SCOPED_TRACE(selected);
        EXPECT_EQ(drawn([&](CSDrawContext& context) { EXPECT_OK(grid.draw(context, {}, selected)); }), expected);
    }
}

TEST_F(FieldGridTest, TheRecordOfAnEmptyGridAndARoundTripOfAFullOne)
{
    RDFieldGrid empty(FieldGridArrangement::sideBySide);
    // The margins are written even without fields. The length 0F below is 15: two margins of four
    // bytes with the high byte first, three numbers of two bytes, and one byte for the
    // arrangement.
    empty.setMargins(30, 40);
    // 219 with a length byte: margins, the count, the columns and the rows, the arrangement; then 220.
    EXPECT_EQ(toHex(storedRecords([&](CSRecordStream& stream) { return empty.writeRecords(stream); })),
              "40 DB 0F 00 00 00 1E 00 00 00 28 00 00 00 00 00 00 01 00 DC");

    // Older files have no arrangement: the grid keeps the one that it was made with.
    RDFieldGrid older(FieldGridArrangement::sideBySide);
    // The same record without its last byte, so its length is 0E, or 14.
    ASSERT_OK(loadRecords(fromHex("40 DB 0E 00 00 00 1E 00 00 00 28 00 00 00 00 00 00 00 DC"),
                          [&](CSRecordStream& in) { return older.readRecords(in, owner); }));
    EXPECT_EQ(older.getArrangement(), FieldGridArrangement::sideBySide);
    EXPECT_EQ(older.getVerticalMargin(), 40);
    // Side by side there is one row even without fields, yet the size stays zero: the margins just
    // read add nothing to it.
    EXPECT_EQ(older.getRowCount(), 1);
    EXPECT_EQ(older.getSize(), (TwipsSize{0, 0}));

    RDFieldGrid full(FieldGridArrangement::sideBySide);
    fill(full, {100, 200});
    full.setMargins(5, 6);
    const auto bytes = recordsOf(full);
    // Made stacked, so that the side by side found below can only have come from the record.
    RDFieldGrid copy;
    ASSERT_OK(
        loadRecords(bytes, [&](CSRecordStream& in) { return copy.readRecords(in, owner); }, report.document.get()));
    EXPECT_EQ(copy.getArrangement(), FieldGridArrangement::sideBySide);
    EXPECT_EQ(copy.getColumnCount(), 2);
    EXPECT_EQ(copy.getFieldAt(1)->getWidth(), 200);
    EXPECT_EQ(copy.getFieldAt(1)->getContainingObject(), &owner);
    EXPECT_EQ(copy.getHorizontalMargin(), 5);

    // A damaged field stops the reading and leaves what was read.
    auto damaged = bytes;
    // With the last 8 bytes cut off, the data ends too early. How many fields are in by then is
    // left open, up to the two that were written.
    damaged.resize(damaged.size() - 8);
    RDFieldGrid partial;
    EXPECT_TRUE(failed(loadRecords(
        damaged, [&](CSRecordStream& in) { return partial.readRecords(in, owner); }, report.document.get())));
    EXPECT_LE(partial.getFieldCount(), 2);
}

TEST_F(FieldGridTest, TheCopyFormGivesTheFieldsTheirFormatsAndPlaces)
{
    RDFieldGrid grid;
    const std::vector<RDReportObject*> fields = fill(grid, {100, 200});
    grid.setMargins(7, 8);
    fields[1]->setPosition({40, 50});
    // Only the second field is hidden, which shows below that each field gets its own format and
    // not its neighbour's.
    fields[1]->getObjectFormat().visible = false;

    const auto bytes = storedArchive([&](CSArchive& out) { return grid.store(out); }, report.document.get());
    RDFieldGrid target;
    // loadFormats fills the fields that are there, as the unchanged pointer below shows, so the
    // target first gets two of its own. Their width of 10 differs from the stored ones, so that
    // the loaded widths show.
    const std::vector<RDReportObject*> targets = fill(target, {10, 10});
    ASSERT_OK(loadArchive(bytes, [&](CSArchive& in) { return target.loadFormats(in, detail); }, report.document.get()));
    EXPECT_EQ(target.getFieldAt(1), targets[1]);
    EXPECT_EQ(targets[1]->getWidth(), 200);
    EXPECT_EQ(targets[1]->getPosition(), (TwipsPoint{40, 50}));
    EXPECT_FALSE(targets[1]->getObjectFormat().visible);
    EXPECT_TRUE(targets[0]->getObjectFormat().visible);
    EXPECT_EQ(target.getVerticalMargin(), 8);
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(FieldGridTest, OlderFilesAreLoadedOnlyAndOnlyInTheirVersion)
{
    // Little-endian: the version 0x0500, the margins 30 and 40, no fields and no rows.
    RDFieldGrid older(FieldGridArrangement::sideBySide);
    // Two bytes of version, two margins of four bytes and two counts of two bytes, the low byte
    // first, unlike in the records above.
    ASSERT_OK(loadArchive(fromHex("00 05 1E 00 00 00 28 00 00 00 00 00 00 00"),
                          [&](CSArchive& in) { return older.serialize(in); }));
    EXPECT_EQ(older.getHorizontalMargin(), 30);
    EXPECT_EQ(older.getVerticalMargin(), 40);
    EXPECT_EQ(older.getArrangement(), FieldGridArrangement::sideBySide) << "the arrangement it was made with";

    RDFieldGrid later;
    // The same bytes but for the version, now 0x0600, so the refusal is due to the version alone.
    EXPECT_EQ(loadArchive(fromHex("00 06 1E 00 00 00 28 00 00 00 00 00 00 00"),
                          [&](CSArchive& in) { return later.serialize(in); }),
              StreamError::badVersion);
    CSMemFile file;
    CSArchive out(file, ArchiveMode::store);
    EXPECT_EQ(later.serialize(out), Status::notSupported);
}

} // namespace
} // namespace zentyr::test

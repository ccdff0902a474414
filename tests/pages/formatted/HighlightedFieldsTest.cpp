// A field object's highlighting, stored and read back, takes effect on the page: the font, colour, background and
// border records that each printed value refers to, read back through the reader that the export modules use.
#include "formats/highlighting/HighlightingItemKinds.h"
#include "model/objects/field/RDFieldObject.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/pages/formatted/PageReading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentyr {
namespace {

using namespace test;

/// How one value is drawn.
struct DrawnValue
{
    // Stays empty for a field record that counts no lines, as such a record has no text string.
    std::wstring text;
    std::uint32_t colour = 0;
    std::uint32_t weight = 0;
    std::uint32_t background = 0;
    std::int16_t bottomLine = 0;
    std::int16_t leftLine = 0;
};

// Reads a page's records in one pass. Font and border records are collected in the order they
// come, and a field record names its own by index from zero, so both must stand before the fields
// that use them. Values come back in the order of their field records.
std::vector<DrawnValue> drawnValues(const std::vector<std::byte>& bytes)
{
    struct Font
    {
        std::uint32_t colour = 0, weight = 0;
    };
    struct Border
    {
        std::int16_t left = 0, bottom = 0;
        std::uint32_t background = 0;
    };
    std::vector<Font> fonts;
    std::vector<Border> borders;
    std::vector<DrawnValue> values;
    EpfRecordReader records(bytes);
    EpfRecord record;
    while (records.next(record)) {
        EpfFieldReader fields(record);
        switch (static_cast<EpfTag>(record.tag)) {
        case EpfTag::fontColour: {
            // Each call moves the reader on, so a member that is not needed is still read. The
            // comma operator fixes the order of the calls from left to right.
            fields.dword(), fields.string(), fields.string(), fields.byte(), fields.byte(), fields.dword();
            fields.compactLong(), fields.compactLong(), fields.dword();
            // The weight stands before the colour in the record but after it in Font, so it is
            // read into a local first. Reading both inside the braces would swap them.
            const std::uint32_t weight = fields.dword();
            fonts.push_back({fields.dword(), weight});
            break;
        }
        case EpfTag::border: {
            Border border;
            border.left = fields.compactShort();
            // These two shorts lie between the left and the bottom line and are passed over.
            fields.compactShort(), fields.compactShort();
            border.bottom = fields.compactShort();
            fields.byte(), fields.dword();
            border.background = fields.dword();
            borders.push_back(border);
            break;
        }
        case EpfTag::field: {
            const std::uint8_t flags = fields.byte();
            fields.compactWord();
            const std::uint16_t border = fields.compactWord();
            fields.compactWord();
            // The four numbers of the place are in the record only when this flag is set. Reading
            // them always, or never, would shift the font index and all that follows.
            if (flags & static_cast<std::uint8_t>(EpfObjectFlag::placeDiffers))
                for (int skip = 0; skip < 4; ++skip)
                    fields.compactLong();
            fields.compactShort();
            const std::uint16_t font = fields.compactWord();
            const std::uint16_t lines = fields.word();
            // A numeric field has ten strings ahead of its text, which have to be read to reach
            // it.
            if (fields.byte() & static_cast<std::uint8_t>(EpfFieldFlag::numeric))
                for (int piece = 0; piece < 10; ++piece)
                    fields.string();
            DrawnValue value;
            value.text = lines > 0 ? fields.string() : L"";
            // A wrong index fails the test here, and the checks below then keep it from reading
            // past the end of the vectors, so the value is still listed with its defaults.
            EXPECT_LT(font, fonts.size());
            EXPECT_LT(border, borders.size());
            if (font < fonts.size())
                value.colour = fonts[font].colour, value.weight = fonts[font].weight;
            if (border < borders.size())
                value.background = borders[border].background, value.bottomLine = borders[border].bottom,
                value.leftLine = borders[border].left;
            values.push_back(value);
            break;
        }
        default: break;
        }
        // Checked after each record, so that a layout read wrongly is reported with the tag of the
        // record where it happened.
        EXPECT_FALSE(fields.failed()) << record.tag;
    }
    // The loop also stops when the stream breaks off, and this tells that from a proper end.
    EXPECT_FALSE(records.failed());
    return values;
}

// The five amounts are 1.25, 2.50, 3.75, 5.00 and 6.25. Only the last is over 5 and only the
// second lies from 2 to 3, so each item marks one value and three stay plain, 5.00 among them.
TEST(HighlightedFields, AStoredAndReadBackItemTakesEffectOnEachValueThatItsConditionHolds)
{
    PagedReport paged(5);
    TestReport& report = paged.report;
    RDFieldObject& designed =
        report.placeField(report.detail(), report.column(L"orders.amount"), {100, 100, 1500, 400});

    // Amounts over 5 in red and bold; one from 2 to 3 on yellow with a box and a double underline.
    HighlightingItems items;
    auto over = std::make_unique<CurrentValueHighlightingItem>();
    over->setOperator(HighlightOperator::greater);
    // Number values are in hundredths: 500 stands for 5.00.
    over->setLowerValue(std::make_unique<HighlightingNumberValue>(500));
    // The operator greater looks at the lower value alone: 6.25 is expected in red although the
    // upper one is zero.
    over->setUpperValue(std::make_unique<HighlightingNumberValue>(0));
    over->setFontColour(RGB(255, 0, 0));
    // This flag in place of a colour leaves the field's own, so the red value is expected without
    // a background.
    over->setBackgroundColour(defaultColourFlag);
    over->setFontStyle(HighlightFontStyle::bold);
    items.push_back(std::move(over));
    auto within = std::make_unique<CurrentValueHighlightingItem>();
    within->setOperator(HighlightOperator::between);
    within->setLowerValue(std::make_unique<HighlightingNumberValue>(200));
    within->setUpperValue(std::make_unique<HighlightingNumberValue>(300));
    within->setFontColour(defaultColourFlag);
    within->setBackgroundColour(RGB(255, 255, 0));
    // Gives a single line at the left and a double one at the bottom, the two sides that the test
    // reads back.
    within->setBorderStyle(HighlightBorder::singleBoxDoubleUnderline);
    items.push_back(std::move(within));
    ASSERT_OK(designed.setHighlightingItems(items));

    // The object that prints is the one read back from the stored form.
    const std::vector<std::byte> stored =
        storedRecords([&](CSRecordStream& stream) { return designed.writeRecords(stream); }, contentsRecordOptions,
                      report.document.get());
    // The designed object goes before the page is made. With both in the section each row would
    // print two values, ten in all. The reference must not be used after this.
    ASSERT_OK(report->deleteObject(designed, false));
    std::unique_ptr<RDReportObject> read;
    ASSERT_OK(loadRecords(
        stored, [&](CSRecordStream& stream) { return RDReportObject::readReportObject(stream, report.detail(), read); },
        report.document.get()));
    ASSERT_NE(read, nullptr);
    report.place(std::move(read), report.detail(), {100, 100, 1500, 400});

    paged.run();
    const std::vector<DrawnValue> values = drawnValues(pageBytes(paged, 1));

    // Amounts are 1.25 times the order's number.
    ASSERT_EQ(values.size(), 5u);
    constexpr std::uint32_t noBackground = 0xFFFFFFFF;
    constexpr std::int16_t noLine = 0, singleLine = 1, doubleLine = 2;
    for (std::size_t order = 1; order <= values.size(); ++order) {
        const DrawnValue& value = values[order - 1];
        // Multiples of 1.25 are exact in a double, so order 4 gives exactly 5 and is not taken for
        // more.
        const double amount = 1.25 * static_cast<double>(order);
        const bool red = amount > 5, yellow = amount >= 2 && amount <= 3;
        EXPECT_EQ(value.colour, red ? RGB(255, 0, 0) : RGB(0, 0, 0)) << value.text;
        EXPECT_EQ(value.weight, red ? FW_BOLD : FW_NORMAL) << value.text;
        EXPECT_EQ(value.background, yellow ? RGB(255, 255, 0) : noBackground) << value.text;
        EXPECT_EQ(value.leftLine, yellow ? singleLine : noLine) << value.text;
        EXPECT_EQ(value.bottomLine, yellow ? doubleLine : noLine) << value.text;
    }
}

// A box that highlighting draws takes room below the value as a border set on the field does: the rows that have it
// are taller, and the count of pages, which formats only what may change a section's height, knows it.
TEST(HighlightedFields, ABoxMakesItsRowTallerInTheCountOfPagesAsInThePages)
{
    PagedReport paged(20); // ten details of 1000 twips fill a page
    TestReport& report = paged.report;
    // The field fills the whole height of its row, so a line drawn below the value has no room
    // unless the row grows.
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"orders.amount"), {100, 0, 1500, 1000});
    HighlightingItems items;
    auto over = std::make_unique<CurrentValueHighlightingItem>();
    over->setOperator(HighlightOperator::greater);
    over->setLowerValue(std::make_unique<HighlightingNumberValue>(1250)); // over 12.50: the second ten orders
    over->setUpperValue(std::make_unique<HighlightingNumberValue>(0));
    over->setFontColour(defaultColourFlag);
    over->setBackgroundColour(defaultColourFlag);
    over->setBorderStyle(HighlightBorder::singleBox);
    items.push_back(std::move(over));
    ASSERT_OK(amount.setHighlightingItems(items));

    paged.run();
    // At the design's height the twenty rows would fill two pages. The taller ones leave room for
    // nine on the second, and the last moves to a third.
    EXPECT_EQ(paged.countPages(), 3u);
    std::vector<std::wstring> first, second;
    for (int order = 1; order <= 10; ++order)
        first.push_back(L"D" + std::to_wstring(order));
    // Order 11, at 13.75, is the first with a box, so this page holds only grown rows.
    for (int order = 11; order <= 19; ++order)
        second.push_back(L"D" + std::to_wstring(order));
    EXPECT_EQ(paged.sectionsOf(1), first) << "no box: the design's height";
    EXPECT_EQ(paged.sectionsOf(2), second) << "a box: one row less";
    EXPECT_EQ(paged.sectionsOf(3), std::vector<std::wstring>{L"D20"});
    for (const auto& section : paged.context->getPage(2)->sections())
        EXPECT_GT(section->getHeight(), 1000) << "the box's bottom line is below the value";
}

} // namespace
} // namespace zentyr

/*
 * Writes pages through an EpfPageWriter into a memory file, then decodes the bytes with the
 * companion readers and compares tags and fields with values stated by hand. PageFile holds the
 * file, the writer and the inputs of one page: a test changes the inputs, calls write, and then
 * asks for the records. What a page is to contain has to be registered or set before the first
 * record is written. The tests of geometryOf need no written page, and the typed value test writes
 * bare values with no page around them.
 */
#include "companions/export/pagefile/EpfReader.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "support/files/CSMemFile.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Records carry their tag as a plain 16-bit number, so a scoped enumerator has to be converted
// before the two can be compared.
constexpr std::uint16_t tagOf(EpfTag tag)
{
    return static_cast<std::uint16_t>(tag);
}

// A page written in the order in which a formatted page drives the writer, with nothing on it but what `fill` adds.
class PageFile
{
public:
    PageFile() : writer(EpfPageWriter::create(file)) {}

    // Calls `fill` before the first record, so that the strings, formats and group paths it
    // registers are known when the later steps write them out. A step that fails ends the call
    // with its status, and the steps after it are not run.
    template <class Fill>
    Status write(const EpfPageLayout& layout, Fill fill)
    {
        fill(*writer);
        RETURN_IF_ERROR(writer->writePageStart());
        RETURN_IF_ERROR(writer->writePageHeader(document));
        // An unset `info` reaches the writer as a null pointer, which stands for a page without
        // page information; otherwise the pointer refers to the member itself.
        RETURN_IF_ERROR(writer->writePageDescription(info ? &*info : nullptr));
        RETURN_IF_ERROR(writer->writePageHeadEnd());
        RETURN_IF_ERROR(writer->writePageCounts(groupCount));
        RETURN_IF_ERROR(writer->writeDefinitionObjects());
        RETURN_IF_ERROR(writer->writeGroupPaths());
        RETURN_IF_ERROR(writer->writeSections());
        RETURN_IF_ERROR(writer->writePageGeometry(layout));
        RETURN_IF_ERROR(writer->writePageBodyEnd());
        RETURN_IF_ERROR(writer->writeNestedPages());
        RETURN_IF_ERROR(writer->writeClosingRecords());
        return writer->writePageEnd();
    }

    Status write(const EpfPageLayout& layout = {})
    {
        return write(layout, [](EpfPageWriter&) {});
    }

    // Parses the file again from its beginning on each call, so it can be asked repeatedly after a
    // write.
    std::vector<EpfRecord> records() const
    {
        EpfRecordReader reader(file.bytes());
        std::vector<EpfRecord> all;
        EpfRecord record;
        while (reader.next(record))
            all.push_back(record);
        // The loop stops both at the end of the file and at a damaged record. These two checks
        // tell the cases apart, so a truncated page cannot pass as a short one.
        EXPECT_FALSE(reader.failed());
        EXPECT_TRUE(reader.atEnd());
        return all;
    }

    std::vector<std::uint16_t> tags() const
    {
        std::vector<std::uint16_t> tags;
        for (const EpfRecord& record : records())
            tags.push_back(record.tag);
        return tags;
    }

    // For tags that a page must hold exactly once. The function returns a value, so it cannot use
    // ASSERT_EQ, which needs a void function; with no match it reports the failure and hands back
    // an empty record instead of calling front() on an empty vector.
    EpfRecord only(EpfTag tag) const
    {
        std::vector<EpfRecord> found;
        for (const EpfRecord& record : records())
            if (record.tag == tagOf(tag))
                found.push_back(record);
        EXPECT_EQ(found.size(), 1u) << "tag " << tagOf(tag);
        return found.empty() ? EpfRecord{} : found.front();
    }

    // Has to stay declared before `writer`: members are initialised in the order of declaration
    // and destroyed in reverse, so the file exists before the writer is created on it and is still
    // there when the writer goes.
    CSMemFile file;
    std::unique_ptr<EpfPageWriter> writer;
    EpfDocumentPart document;
    std::optional<EpfPageInfo> info;
    // Arrives as the third number of the page counts record.
    std::uint16_t groupCount = 0;
};

// US Letter in twips, 1440 to the inch: 12240 is 8.5 inches and 15840 is 11. The margins of 720
// and 360 are a half and a quarter inch, which leaves 10800 by 15120 to print on.
EpfPageLayout letterPage()
{
    return {.pageWidth = 12240,
            .pageHeight = 15840,
            .leftMargin = 720,
            .topMargin = 360,
            .rightMargin = 720,
            .bottomMargin = 360,
            .pageNumber = 1};
}

TEST(EpfPageWriter, AnEmptyPageIsFramedInTheDocumentedOrder)
{
    PageFile page;
    page.document.printerName = L"Büro";
    ASSERT_OK(page.write(letterPage()));

    // The sequence is compared as a whole, so a record that is added, dropped or moved fails the
    // test even where its content is right.
    const std::vector<std::uint16_t> expected = {1, 82, 81, 2, 3, 7, 8, 74, 75, 89, 90, 9, 10, 4, 70, 71, 0};
    EXPECT_EQ(page.tags(), expected);
    for (const EpfRecord& record : page.records()) {
        EXPECT_EQ(record.version, EpfPageWriter::recordVersion);
        EXPECT_FALSE(record.prefixedStrings);
    }

    // A field reader hands out the fields one after another and has no names for them. The order
    // and the width of the calls therefore state the layout of the record, and a call of the wrong
    // width would shift what follows it.
    EpfFieldReader documentFlags(page.only(EpfTag::documentFlags));
    EXPECT_EQ(documentFlags.byte(), 0);
    EXPECT_EQ(documentFlags.word(), 100);
    EpfFieldReader printer(page.only(EpfTag::printer));
    EXPECT_EQ(printer.string(), L"Büro");
    EXPECT_EQ(printer.string(), L"");
    EXPECT_EQ(printer.string(), L"");
    EXPECT_EQ(printer.word(), 1); // orientation and paper size default to 1
    EXPECT_EQ(printer.word(), 1);
    EXPECT_EQ(printer.word(), 0);
    EXPECT_EQ(printer.word(), 0);
    // Nothing may be left over: an additional field at the end of the record would pass the checks
    // above and show up only here.
    EXPECT_EQ(printer.remaining(), 0u);
    EXPECT_FALSE(printer.failed());

    EpfFieldReader geometry(page.only(EpfTag::pageGeometry));
    // 12240 - 1440 = 10800 across and 15840 - 720 = 15120 down.
    const std::int32_t printableWidth = 12240 - 2 * 720, printableHeight = 15840 - 2 * 360;
    EXPECT_EQ(geometry.compactLong(), printableWidth);
    EXPECT_EQ(geometry.compactLong(), printableHeight);
    // The order is left, top, right, bottom. The values here repeat, so the order shows only in
    // the test with margins below zero, where the four differ by side.
    for (const std::int32_t margin : {720, 360, 720, 360})
        EXPECT_EQ(geometry.compactLong(), margin);
    EXPECT_EQ(geometry.compactDWord(), 1u);
    EXPECT_EQ(geometry.compactDWord(), 0u);
    EXPECT_EQ(geometry.byte(), 0);
    EXPECT_EQ(geometry.compactWord(), 0);
    EXPECT_EQ(geometry.compactLong(), printableWidth);
    EXPECT_EQ(geometry.compactLong(), printableHeight);
    EXPECT_EQ(geometry.remaining(), 0u);
    EXPECT_FALSE(geometry.failed());
}

TEST(EpfPageWriter, StartsFromTheDocumentedOptionsAndRefusesAnotherImageType)
{
    PageFile page;
    const std::vector<std::pair<std::uint16_t, std::uint32_t>> initial = {{1, 0x0101}, {2, 4}, {1004, 2}};
    EXPECT_EQ(page.writer->options().entries(), initial);

    // Merged options replace the initial ones, so the writer now has an image type other than the
    // one it started with.
    EpfOptions job;
    job.set(EpfOption::imageType, 0x0102);
    page.writer->mergeOptions(job);
    EXPECT_EQ(page.write(), Status::notSupported);
    // The refusal has to come before any byte reaches the file, or a page that cannot be finished
    // would leave its beginning behind.
    EXPECT_TRUE(page.file.bytes().empty());
}

// The record's lengths are unsigned: a margin below zero is the paper's edge, and the printable size plus the margins
// is still the paper. Before, such a margin was written as 0 beside a printable size that counted it.
TEST(EpfPageWriter, AMarginBelowZeroIsWrittenAsThePapersEdge)
{
    PageFile page;
    EpfPageLayout layout = letterPage();
    layout.leftMargin = -50;
    layout.bottomMargin = -100;
    ASSERT_OK(page.write(layout));
    EpfFieldReader geometry(page.only(EpfTag::pageGeometry));
    // The negative margins count as 0 in the subtraction as well: 12240 - 0 - 720 = 11520 and
    // 15840 - 360 - 0 = 15480. Subtracting -50 itself would give 11570, and the width plus the
    // written margins would exceed the paper.
    const std::int32_t printableWidth = 12240 - 0 - 720, printableHeight = 15840 - 360 - 0;
    EXPECT_EQ(geometry.compactLong(), printableWidth);
    EXPECT_EQ(geometry.compactLong(), printableHeight);
    for (const std::int32_t margin : {0, 360, 720, 0})
        EXPECT_EQ(geometry.compactLong(), margin);
    // These four reads only move the reader on to the two lengths at the end of the record. Each
    // has to match the type of its field, otherwise the lengths are read from the wrong place.
    geometry.compactDWord();
    geometry.compactDWord();
    geometry.byte();
    geometry.compactWord();
    EXPECT_EQ(geometry.compactLong(), printableWidth);
    EXPECT_EQ(geometry.compactLong(), printableHeight);
    EXPECT_FALSE(geometry.failed());
}

TEST(EpfPageWriter, ContentWiderThanThePaperIsRoundedUpToWholePagesAcross)
{
    struct Case
    {
        std::int32_t widestSection;
        std::int32_t contentWidth;
    };
    // With 10800 to print on, a right edge of 0 or of exactly 10800 stays at one page, 16200 is
    // rounded up to 21600, and 21601, one twip over two pages, takes three: 32400.
    const std::int32_t printable = 12240 - 2 * 720;
    for (const Case& c : {Case{0, printable}, Case{printable, printable}, Case{printable * 3 / 2, 2 * printable},
                          Case{printable * 2 + 1, 3 * printable}}) {
        PageFile page;
        EpfPageLayout layout = letterPage();
        layout.widestSectionRight = c.widestSection;
        EXPECT_EQ(page.writer->geometryOf(layout).contentWidth, c.contentWidth) << c.widestSection;
    }
}

TEST(EpfPageWriter, TheLastPageFlagFollowsThePageOrTheKnownLastPage)
{
    using Flag = EpfGeometryFlag;
    struct Case
    {
        bool isLast, lastKnown;
        std::uint32_t lastSoFar;
        std::uint32_t valueFormat;
        std::uint8_t flags;
    };
    // Folds any number of flags into one byte. The operands of | are promoted to int, hence the
    // cast of the result.
    const auto bits = [](auto... flags) { return static_cast<std::uint8_t>((static_cast<std::uint8_t>(flags) | ...)); };
    // All cases are about page 1, the number that letterPage gives. With value format 4, a known
    // last page of 1 makes it the last page although `isLast` is false, while a last page of 2
    // does not. With 8 added, the comparison of numbers no longer counts and `isLast` decides
    // alone. The finished flag follows `lastKnown` in each row.
    const Case cases[] = {
        {false, true, 1, 4, bits(Flag::lastPage, Flag::reportFinished)},
        {false, true, 2, 4, bits(Flag::reportFinished)},
        {false, false, 1, 4, 0},
        // Only marked objects: the page alone says whether it is the last.
        {false, true, 1, 4 | 8, bits(Flag::reportFinished)},
        {true, false, 3, 4 | 8, bits(Flag::lastPage)},
    };
    for (const Case& c : cases) {
        PageFile page;
        // Has to be set before geometryOf is called, since the flags depend on the options in
        // force at that moment.
        page.writer->setOption(EpfOption::valueFormat, c.valueFormat);
        EpfPageLayout layout = letterPage();
        layout.isLastPage = c.isLast;
        layout.lastPageKnown = c.lastKnown;
        layout.lastPageSoFar = c.lastSoFar;
        EXPECT_EQ(page.writer->geometryOf(layout).flags, c.flags) << c.isLast << c.lastKnown << c.lastSoFar;
    }

    // Place holders count only where the job allows them.
    PageFile page;
    EpfPageLayout layout = letterPage();
    layout.hasPlaceHolders = true;
    EXPECT_EQ(page.writer->geometryOf(layout).flags, 0);
    // The same layout is asked twice; only the option changes between the calls, so the flag
    // depends on both the page and the job.
    page.writer->setOption(EpfOption::placeHolders, 2);
    EXPECT_EQ(page.writer->geometryOf(layout).flags, bits(Flag::hasPlaceHolders));
}

TEST(EpfPageWriter, EqualResourcesAreWrittenOnceAndShareTheFirstIndex)
{
    // red1 and red2 are separate objects of equal value, so sharing an index shows that resources
    // are compared by content and not by address.
    RDFontColourInstance red1(nullptr, RGB(255, 0, 0)), blue(nullptr, RGB(0, 0, 255)), red2(nullptr, RGB(255, 0, 0));
    RDAdornmentTypeInstance border1, border2;
    RDReportObjectFormatInstance shown, hidden, shownAgain;
    // One differing property is enough to make a format of its own, which is why two object format
    // records are expected and not one.
    hidden.visible = false;

    PageFile page;
    ASSERT_OK(page.write(letterPage(), [&](EpfPageWriter& writer) {
        // red1 comes twice, which covers the same object registered again as well as an equal one.
        for (const RDFontColourInstance* font : {&red1, &blue, &red2, &red1})
            writer.addFontColour(font);
        writer.addBorder(&border1);
        writer.addBorder(&border2);
        for (const RDReportObjectFormatInstance* format : {&shown, &hidden, &shownAgain})
            writer.addObjectFormat(format);
        // Texts are told apart by case: "Total" and "total" become two entries, and the repeated
        // "Total" adds none.
        writer.addString(L"Total");
        writer.addString(L"total");
        writer.addString(L"Total");
    }));

    const std::vector<std::uint16_t> tags = page.tags();
    EXPECT_EQ(std::ranges::count(tags, tagOf(EpfTag::fontColour)), 2);
    EXPECT_EQ(std::ranges::count(tags, tagOf(EpfTag::border)), 1);
    EXPECT_EQ(std::ranges::count(tags, tagOf(EpfTag::objectFormat)), 2);
    // The object formats' empty texts are registered too, since the page asks for format texts.
    EXPECT_EQ(std::ranges::count(tags, tagOf(EpfTag::string)), 3);

    const EpfPageWriter& writer = *page.writer;
    // Indexes count the distinct entries in the order in which they were first registered: red is
    // 0, blue is 1, and red2 finds the entry of red1.
    EXPECT_EQ(writer.fontColourIndex(red1), 0);
    EXPECT_EQ(writer.fontColourIndex(blue), 1);
    EXPECT_EQ(writer.fontColourIndex(red2), 0);
    EXPECT_EQ(writer.borderIndex(border2), 0);
    EXPECT_EQ(writer.objectFormatIndex(shownAgain), 0);
    EXPECT_EQ(writer.objectFormatIndex(hidden), 1);
    EXPECT_EQ(writer.stringIndex(L""), 0); // the formats' text came first
    EXPECT_EQ(writer.stringIndex(L"Total"), 1);
    EXPECT_EQ(writer.stringIndex(L"total"), 2);
    // A text or font that was never registered is reported as absent, not as index 0, which is a
    // valid entry.
    EXPECT_EQ(writer.stringIndex(L"TOTAL"), PageTables::absent);
    RDFontColourInstance unregistered;
    EXPECT_EQ(writer.fontColourIndex(unregistered), PageTables::absent);

    // The document part keeps its order: texts, object formats, fonts, borders.
    const auto at = [&](EpfTag tag) { return std::ranges::find(tags, tagOf(tag)) - tags.begin(); };
    // `at` gives the position of the first record with a tag, or the position past the end if
    // there is none. A missing string, format, font or border record therefore fails the line
    // where it stands on the left.
    EXPECT_LT(at(EpfTag::printer), at(EpfTag::string));
    EXPECT_LT(at(EpfTag::string), at(EpfTag::objectFormat));
    EXPECT_LT(at(EpfTag::objectFormat), at(EpfTag::fontColour));
    EXPECT_LT(at(EpfTag::fontColour), at(EpfTag::border));
    EXPECT_LT(at(EpfTag::border), at(EpfTag::endOfPageHead));
}

TEST(EpfPageWriter, GroupPathsWithTheSameNumbersAreOneRecord)
{
    PageFile page;
    std::size_t east = 0, eastAgain = 0, west = 0;
    ASSERT_OK(page.write(letterPage(), [&](EpfPageWriter& writer) {
        // addGroupPath returns a handle for this call, not the index in the file. groupPathIndex
        // turns the handle into the index, and several handles may lead to the same one.
        east = writer.addGroupPath({{3, 40000}, L"Östra", L""});
        west = writer.addGroupPath({{4}, L"West", L"x"});
        // Only the numbers decide whether two paths are the same. {3, 40000} is already there, so
        // this call shares index 0 and its other name is dropped; the record still reads "Östra".
        eastAgain = writer.addGroupPath({{3, 40000}, L"other name", L""});
    }));
    EXPECT_EQ(page.writer->groupPathIndex(east), 0);
    EXPECT_EQ(page.writer->groupPathIndex(west), 1);
    EXPECT_EQ(page.writer->groupPathIndex(eastAgain), 0);
    // 99 was not handed out by any of the three calls, and such a handle gives absent.
    EXPECT_EQ(page.writer->groupPathIndex(99), PageTables::absent);
    ASSERT_EQ(page.writer->groupPathCount(), 2u);
    EXPECT_EQ(page.writer->groupPathAt(1).groupName, L"West");

    std::vector<EpfRecord> paths;
    for (const EpfRecord& record : page.records())
        if (record.tag == tagOf(EpfTag::groupPath))
            paths.push_back(record);
    ASSERT_EQ(paths.size(), 2u);
    EpfFieldReader first(paths[0]);
    // The count of the numbers comes first, then the numbers themselves, then the two texts, even
    // where a text is empty.
    EXPECT_EQ(first.compactWord(), 2);
    EXPECT_EQ(first.compactDWord(), 3u);
    // 40000 is beyond the compact word's limit of 32767 but fits the compact double word, so path
    // numbers of this size survive.
    EXPECT_EQ(first.compactDWord(), 40000u);
    EXPECT_EQ(first.string(), L"Östra");
    EXPECT_EQ(first.string(), L"");
    EXPECT_EQ(first.remaining(), 0u);
}

TEST(EpfPageWriter, CompactWordsAboveTheirRangeAreWrittenAsZero)
{
    PageFile page;
    page.groupCount = 40000;
    ASSERT_OK(page.write(letterPage()));
    EpfFieldReader counts(page.only(EpfTag::pageCounts));
    EXPECT_EQ(counts.compactWord(), 0);
    EXPECT_EQ(counts.compactWord(), 0);
    // The group count of 40000 is above the limit of 32767. It is written as 0 and not cut to its
    // low bits, and the record keeps its three fields.
    EXPECT_EQ(counts.compactWord(), 0);
    EXPECT_EQ(counts.remaining(), 0u);

    PageFile within;
    // The largest value that still fits, so the limit itself is tested from both sides.
    within.groupCount = 32767;
    ASSERT_OK(within.write(letterPage()));
    EpfFieldReader fits(within.only(EpfTag::pageCounts));
    fits.compactWord();
    fits.compactWord();
    EXPECT_EQ(fits.compactWord(), 32767);
}

TEST(EpfPageWriter, PageInformationGivesTheViewAndThePageHeader)
{
    // The record kind chooses which records describe the page: 94 brings 94 and 105, 404 brings
    // 404 and 405, and 0 brings no view record but still the page header 405.
    for (const auto& [kind, tags] :
         {std::pair{94, std::vector<std::uint16_t>{94, 105}}, std::pair{404, std::vector<std::uint16_t>{404, 405}},
          std::pair{0, std::vector<std::uint16_t>{405}}}) {
        PageFile page;
        page.info = EpfPageInfo{.groupPath = {1, 22},
                                .groupName = L"North",
                                .drillDownLevel = 2,
                                .reportName = L"Sales",
                                .containingPageNumber = 7,
                                .xOffset = 150,
                                .pageTitle = L"Seite",
                                .recordKind = static_cast<std::uint16_t>(kind)};
        ASSERT_OK(page.write(letterPage()));
        std::vector<std::uint16_t> head;
        for (const std::uint16_t tag : page.tags())
            if (tag == 94 || tag == 105 || tag == 404 || tag == 405)
                head.push_back(tag);
        EXPECT_EQ(head, tags) << kind;

        if (kind == 94) {
            EpfFieldReader view(page.only(EpfTag::documentInformation));
            // The numbers of the group path are joined with hyphens into one text: {1, 22} becomes
            // "1-22".
            EXPECT_EQ(view.string(), L"1-22");
            EXPECT_EQ(view.string(), L"North");
            EXPECT_EQ(view.compactWord(), 2);
            EXPECT_EQ(view.string(), L"Sales");
            EXPECT_EQ(view.compactDWord(), 7u);
            // Two texts that the page information above leaves unset; they are written as empty
            // strings so that the fields after them keep their places.
            EXPECT_EQ(view.string(), L"");
            EXPECT_EQ(view.string(), L"");
            EXPECT_EQ(view.compactLong(), 150);
            EXPECT_EQ(view.compactLong(), 0); // unset
            EXPECT_EQ(view.remaining(), 0u);
            EpfFieldReader header(page.only(EpfTag::pageHeader));
            EXPECT_EQ(header.compactWord(), 0);
            // The header carries the id of the writing process, which here is the test's own.
            EXPECT_EQ(header.compactDWord(), GetCurrentProcessId());
            EXPECT_EQ(header.string(), L"Seite");
            // The value is not compared, only consumed. The checks below then show that it was
            // there in full and that nothing follows it.
            header.dword();
            EXPECT_EQ(header.remaining(), 0u);
            EXPECT_FALSE(header.failed());
        }
    }
}

TEST(EpfPageWriter, LengthPrefixedStringsAreReadTheSame)
{
    PageFile page;
    // Bit 0x20 of the value format switches strings to the form with a length in front. It has to
    // be set before the page is written.
    page.writer->setOption(EpfOption::valueFormat, 4 | 0x20);
    page.document.printerName = L"PDF printer";
    ASSERT_OK(page.write(letterPage(), [](EpfPageWriter& writer) { writer.addString(L"€ 12"); }));
    const EpfRecord strings = page.only(EpfTag::string);
    // The record itself says which form its strings have, and the field reader is built from the
    // record, so the same string() call reads both forms.
    EXPECT_TRUE(strings.prefixedStrings);
    EpfFieldReader text(strings);
    EXPECT_EQ(text.string(), L"€ 12");
    EXPECT_EQ(text.remaining(), 0u);
    EpfFieldReader printer(page.only(EpfTag::printer));
    EXPECT_EQ(printer.string(), L"PDF printer");
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST(EpfPageWriter, TypedValuesAreWrittenInTheirType)
{
    struct Case
    {
        ValueType type;
        // No length is passed to writeTypedValue, so the type alone says how many bytes are read;
        // a string has to end with its two zero bytes.
        std::vector<std::uint8_t> value; ///< as the server holds it, little-endian
        std::vector<std::uint8_t> written;
    };
    const double twelveFifty = 1250.0; // 12.50 in hundredths
    std::vector<std::uint8_t> number(sizeof twelveFifty);
    std::memcpy(number.data(), &twelveFifty, sizeof twelveFifty);
    // Numbers are turned to big-endian: the date 10 27 0B 00 becomes 00 0B 27 10. A date with time
    // is two 4-byte halves that are swapped separately and keep their order. A number is divided
    // by 100 first, so 1250.0 is written as 12.5, which is 40 29 followed by zeros. A string goes
    // from UTF-16 to UTF-8 with its terminator, é becoming C3 A9. A blob succeeds and writes
    // nothing.
    const Case cases[] = {
        {ValueType::int8, {0xFE}, {0xFE}},
        {ValueType::boolean, {0x01, 0x00}, {0x00, 0x01}},
        {ValueType::date, {0x10, 0x27, 0x0B, 0x00}, {0x00, 0x0B, 0x27, 0x10}},
        {ValueType::number, number, {0x40, 0x29, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {ValueType::string, {0x41, 0x00, 0xE9, 0x00, 0x00, 0x00}, {0x41, 0xC3, 0xA9, 0x00}},
        {ValueType::dateTime, {1, 0, 0, 0, 2, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 2}},
        {ValueType::blob, {1, 2, 3}, {}},
    };
    for (const Case& c : cases) {
        CSMemFile file;
        auto writer = EpfPageWriter::create(file);
        ASSERT_OK(writer->writeTypedValue(c.type, c.value.data()));
        // Bytes may still be in the stream's buffer after the value is written, so the file is
        // compared only after this.
        ASSERT_OK(writer->stream().flushBuffer());
        const auto bytes = file.bytes();
        EXPECT_EQ(std::vector<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                            reinterpret_cast<const std::uint8_t*>(bytes.data()) + bytes.size()),
                  c.written)
            << static_cast<int>(c.type);
    }
    CSMemFile file;
    // A missing value is refused with a status before anything is read through the pointer.
    EXPECT_EQ(EpfPageWriter::create(file)->writeTypedValue(ValueType::number, nullptr), Status::notSupported);
}

} // namespace
} // namespace zentyr::test

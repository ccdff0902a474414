// The records of formatted field and text objects on a page, read back through the reader that the export modules use.
#include "formats/field/RDFieldFormat.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/formatted/PFFormattedFieldObject.h"
#include "pages/formatted/PFFormattedOtherFieldObject.h"
#include "pages/formatted/PFFormattedStringFieldObject.h"
#include "pages/formatted/PFFormattedTextObject.h"
#include "support/errors/ErrorChain.h"
#include "tests/pages/formatted/PageReading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace zentyr {
namespace {

using namespace test;

// A module that asks for length-prefixed strings gets them everywhere but in field and text records, whose strings
// stay plain; the records after them are prefixed again.
TEST(FieldAndTextRecords, KeepTheirStringsUnprefixedWhenThePageAsksForLengthPrefixes)
{
    PagedReport paged(1);
    TestReport& report = paged.report;
    report.placeField(report.detail(), report.column(L"orders.amount"), {100, 100, 1500, 400});
    report.placeField(report.detail(), report.column(L"orders.note"), {2000, 100, 4000, 400});
    report.place(RDTextObject::createTextObject(report.detail(), L"Order"), report.detail(), {4500, 100, 6000, 400});
    paged.run();

    std::uint32_t reached = 1;
    ASSERT_OK(paged.generator->getPage(reached, pageSize));
    PFFormattedPage* page = paged.context->getPage(reached);
    ASSERT_NE(page, nullptr);
    CSMemFile file;
    const std::unique_ptr<EpfPageWriter> writer = EpfPageWriter::create(file);
    EpfOptions options;
    options.set(EpfOption::valueFormat, static_cast<std::uint32_t>(EpfValueFormat::complexFormatting) |
                                            static_cast<std::uint32_t>(EpfValueFormat::lengthPrefixes));
    writer->mergeOptions(options);
    ASSERT_OK(page->writeToEpf(*writer));
    const std::vector<std::byte> bytes(file.bytes().begin(), file.bytes().end());

    std::map<std::uint16_t, std::vector<bool>> prefixed;
    EpfRecordReader records(bytes);
    EpfRecord record;
    while (records.next(record))
        prefixed[record.tag].push_back(record.prefixedStrings);
    ASSERT_FALSE(records.failed());
    const auto tag = [](EpfTag t) { return static_cast<std::uint16_t>(t); };
    EXPECT_EQ(prefixed[tag(EpfTag::field)], (std::vector<bool>{false, false}));
    EXPECT_EQ(prefixed[tag(EpfTag::text)], (std::vector<bool>{false}));
    for (const std::uint16_t other : {tag(EpfTag::section), tag(EpfTag::endOfSection), tag(EpfTag::endOfPage)}) {
        ASSERT_FALSE(prefixed[other].empty()) << other;
        EXPECT_EQ(std::ranges::count(prefixed[other], false), 0) << other;
    }

    const ReadPage read = readPage(bytes);
    ASSERT_EQ(read.fields.size(), 2u);
    EXPECT_EQ(read.fields[0].lines, (std::vector<std::wstring>{L"1.25"}));
    EXPECT_EQ(read.fields[1].lines, (std::vector<std::wstring>{L"Note 1"}));
}

// A number's record carries the pieces of its formatted value in their order, those that hold a sign or a symbol among
// the empty ones.
TEST(FieldAndTextRecords, ANumberCarriesThePiecesOfItsValueInTheirOrder)
{
    PagedReport paged(4);
    RDFieldObject& amount = paged.report.placeField(
        paged.report.detail(),
        paged.report.addFormula(L"Signed", L"if {orders.id} mod 2 = 0 then -{orders.amount} else {orders.amount}"),
        {100, 100, 2500, 400});
    RDNumericFieldFormat& number = amount.getFieldFormatOptions()->number();
    number.negativeType = NegativeType::bracketed;
    number.currencySymbolType = CurrencySymbolType::fixed;
    paged.run();

    const ReadPage read = writePage(paged, 1);
    std::vector<std::vector<std::wstring>> expected;
    for (const auto& section : paged.context->getPage(1)->sections())
        for (const auto& object : section->objects())
            if (const auto* field = dynamic_cast<const PFFormattedOtherFieldObject*>(object.get())) {
                const FormattedValueText& text = *field->getFormattedText();
                expected.push_back({text.floatingLeading.text, text.floatingLeading.measure, text.floatingTrailing.text,
                                    text.floatingTrailing.measure, text.fixedLeading.text, text.fixedLeading.measure,
                                    text.fixedTrailing.text, text.fixedTrailing.measure, L"", L""});
            }
    std::vector<std::vector<std::wstring>> written;
    for (const ReadPage::Field& field : read.fields)
        written.push_back(field.pieces);
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written, expected);
    // A negative one: its closing bracket after the digits, the fixed symbol at the field's edge.
    EXPECT_EQ(written[1], (std::vector<std::wstring>{L"", L"", L")", L")", L"$", L"$", L"", L"", L"", L""}));
    EXPECT_EQ(read.fields[1].lines, (std::vector<std::wstring>{L"$(2.50)"}));
}

// A field whose format reads its value as rich text or HTML, holding plain words, shows them as they are, and the page
// is formatted without an error.
// A field at its design place is written without its place, which the reader takes from the design; written with
// offsets (a field inside a grid piece) it stands elsewhere, and its place is written.
TEST(FieldAndTextRecords, AFieldWrittenWithOffsetsCarriesItsPlaceThoughItStandsAtItsDesignPlace)
{
    PagedReport paged(1);
    TestReport& report = paged.report;
    report.placeField(report.detail(), report.column(L"orders.note"), {100, 100, 1500, 400});
    paged.run();
    std::uint32_t reached = 1;
    ASSERT_OK(paged.generator->getPage(reached, pageSize));
    const PFFormattedReportObject* note = nullptr;
    for (const auto& section : paged.context->getPage(reached)->sections())
        for (const auto& object : section->objects())
            if (!note && dynamic_cast<const PFFormattedFieldObject*>(object.get()))
                note = object.get();
    ASSERT_NE(note, nullptr);
    ASSERT_EQ(note->getOrigin(), (TwipsPoint{100, 100}));

    const auto written = [&](Twips dx, Twips dy) {
        CSMemFile file;
        const std::unique_ptr<EpfPageWriter> writer = EpfPageWriter::create(file);
        EXPECT_OK(note->writeToEpf(*writer, dx, dy));
        EXPECT_OK(writer->stream().flushBuffer());
        const ReadPage read = readPage(std::vector<std::byte>(file.bytes().begin(), file.bytes().end()));
        EXPECT_EQ(read.fields.size(), 1u);
        return read.fields.empty() ? ReadPage::Field{} : read.fields.front();
    };
    constexpr auto placeDiffers = static_cast<std::uint8_t>(EpfObjectFlag::placeDiffers);
    EXPECT_FALSE(written(0, 0).flags & placeDiffers);
    for (const auto [dx, dy] : {std::pair<Twips, Twips>{12060, 0}, {0, 500}}) {
        const ReadPage::Field moved = written(dx, dy);
        EXPECT_TRUE(moved.flags & placeDiffers) << dx << ", " << dy;
        EXPECT_EQ(moved.x, 100 + dx);
        EXPECT_EQ(moved.y, 100 + dy);
        EXPECT_EQ(moved.width, 1400);
    }
}

TEST(FieldAndTextRecords, PlainWordsToBeReadAsRichTextOrHtmlAreShownAsTheyAre)
{
    clearCurrentError();
    for (const TextInterpretation interpretation : {TextInterpretation::rtf, TextInterpretation::html}) {
        PagedReport paged(2);
        RDFieldObject& note =
            paged.report.placeField(paged.report.detail(), paged.report.column(L"orders.note"), {100, 100, 4000, 700});
        note.getFieldFormatOptions()->string().textInterpretation = interpretation;
        paged.run();
        EXPECT_EQ(fieldLinesOf(paged, 1, 1), (std::vector<std::wstring>{L"Note 1", L"Note 2"}));
        EXPECT_EQ(getCurrentError(), nullptr);
    }
}

// A text or a memo cut at the end of a page keeps its insets around the lines it shows there, and still ends above the
// page footer: the lines are neither clipped by the insets nor pushed into the footer by them.
TEST(FieldAndTextRecords, ATextCutAtAPageEndKeepsItsInsetsAroundItsLinesWithinThePage)
{
    constexpr ObjectMargins insets{0, 240, 0, 360};
    for (const bool memo : {false, true}) {
        PagedReport paged(1);
        paged.pageFooter().setHeight(700);
        std::wstring text;
        for (int line = 1; line <= 60; ++line)
            text += (line > 1 ? L"\r\n" : L"") + std::wstring(L"Line ") + std::to_wstring(line);
        TestReport& report = paged.report;
        RDReportObject* object = nullptr;
        if (memo) {
            paged.data.execute("UPDATE orders SET note = (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                               "FROM n WHERE i < 60) SELECT group_concat('Line ' || i, char(13, 10)) FROM n)");
            object = &report.placeField(report.detail(), report.column(L"orders.note"), {100, 0, 6000, 900});
        } else {
            object = &report.place(RDTextObject::createTextObject(report.detail(), text), report.detail(),
                                   {100, 0, 6000, 900});
        }
        object->getObjectFormat().canGrow = true;
        object->setMargins(insets);
        paged.run();
        ASSERT_GE(paged.countPages(), 2u);

        std::uint32_t reached = 1;
        ASSERT_OK(paged.generator->getPage(reached, pageSize));
        PFFormattedPage* page = paged.context->getPage(1);
        ASSERT_NE(page, nullptr);
        Twips footerTop = pageHeight;
        const PFFormattedReportObject* cut = nullptr;
        Twips sectionTop = 0;
        for (const auto& section : page->sections()) {
            if (section->getReportSection() == &paged.pageFooter())
                footerTop = section->getY();
            for (const auto& each : section->objects())
                if (&each->getReportObject() == object) {
                    cut = each.get();
                    sectionTop = section->getY();
                }
        }
        ASSERT_NE(cut, nullptr) << memo;
        const auto* asText = objectCast<PFFormattedTextObject>(cut);
        const auto* asField = objectCast<PFFormattedStringFieldObject>(cut);
        ASSERT_TRUE(asText || asField) << memo;
        const PFSharedText& shared = asText ? asText->getSharedText() : asField->getSharedText();
        const std::size_t count = asText ? asText->getPlacedLineCount() : asField->getPlacedLineCount();
        ASSERT_GT(count, 0u);
        const Twips lines = shared.layout->getHeightBetween({}, shared.layout->positionOfLine(count - 1));
        EXPECT_EQ(cut->getHeight(), insets.top + lines + insets.bottom) << memo;
        EXPECT_LE(sectionTop + cut->getY() + cut->getHeight(), footerTop) << memo;
    }
}

} // namespace
} // namespace zentyr

// Building the paragraphs of text objects for a record: run-time text, embedded fields and dropped blank lines.
#include "model/objects/text/RDTextObject.h"
#include "pages/formatted/PFFormattedTextObject.h"
#include "pages/text/RDParagraph.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/pages/PagedReport.h"
#include "formats/field/RDFieldFormat.h"
#include "pages/text/RDFieldElement.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "formats/field/RDNumericFieldFormat.h"

#include <gtest/gtest.h>

namespace zentyr {
namespace {

// Checks which paragraphs a text object ends up with, first by splitting run-time text directly
// and then by generating whole pages. Each test builds its text objects in a report's detail
// section; the page tests run the generator and read the content back from the formatted objects.
// Every paragraph is flattened to one string, so comparisons depend on what is shown and not on
// how many elements hold it, and an empty paragraph still counts as an empty string.
std::vector<std::wstring> paragraphTexts(const RDParagraphList& list)
{
    std::vector<std::wstring> texts;
    for (const auto& paragraph : list.paragraphs()) {
        std::wstring text;
        for (const auto& element : paragraph->elements())
            text += element->getText();
        texts.push_back(text);
    }
    return texts;
}

TEST(TextObjectParagraphs, RunTimeTextBecomesOneParagraphForEachOfItsLines)
{
    test::TestReport report;
    // The design text appears in none of the expected lists, so a split that kept any of it would
    // fail.
    const auto object = RDTextObject::createTextObject(report.detail(), L"design");
    // Two different break characters in a row make one break, while the same one twice makes two
    // with an empty paragraph between. A break at the very end leaves an empty last paragraph, so
    // "A\r\n" gives two.
    const struct
    {
        std::wstring text;
        std::vector<std::wstring> paragraphs;
    } cases[] = {
        {L"A\r\nB", {L"A", L"B"}},
        {L"A\n\rB", {L"A", L"B"}},
        // A break of one character alone keeps the character after it.
        {L"A\rB", {L"A", L"B"}},
        {L"A\nBC\rD", {L"A", L"BC", L"D"}},
        {L"A\r\rB", {L"A", L"", L"B"}},
        {L"AB", {L"AB"}},
        {L"A\r\n", {L"A", L""}},
    };
    for (const auto& each : cases) {
        RDTextObject::Overrides overrides;
        overrides.text = each.text;
        RefPtr<RDParagraphList> built;
        ASSERT_OK(PFFormattedTextObject::splitRunTimeText(*object->getContent(), overrides, each.text, built));
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(paragraphTexts(*built), each.paragraphs);
    }
}

TEST(TextObjectParagraphs, FieldsInATextShowTheirValuesAndALineOfAnEmptyFieldGoesWithTheOption)
{
    // Three paragraphs: "Order " and the id; the note, which is empty for order 2; "end".
    test::PagedReport paged(2);
    // The note has to be emptied before the run reads the records.
    paged.data.execute("UPDATE orders SET note = '' WHERE id = 2");
    test::TestReport& report = paged.report;
    RDTextObject& text =
        report.place(RDTextObject::createTextObject(report.detail(), L"Order "), report.detail(), {0, 0, 6000, 900});
    RDParagraphList& content = *text.getContent();
    const RDFontColour look(content.getFirstFont(), RGB(0, 0, 0));
    const RDFieldFormat format;
    // The id joins the paragraph that already holds "Order ", because elements go to the last
    // paragraph; each appendParagraph below therefore has to come before the element meant for it.
    ASSERT_OK(content.appendElement(std::make_unique<RDFieldElement>(&report.column(L"orders.id"), look, format)));
    content.appendParagraph(std::make_unique<RDParagraph>(&report.definition()));
    ASSERT_OK(content.appendElement(std::make_unique<RDFieldElement>(&report.column(L"orders.note"), look, format)));
    content.appendParagraph(std::make_unique<RDParagraph>(&report.definition()));
    ASSERT_OK(content.appendTextWithFontColour(L"end", look, 0, TrailingBreak::keep));
    // A second text without fields, placed directly under the first, to show that such a text is
    // not copied for each record.
    RDTextObject& shared =
        report.place(RDTextObject::createTextObject(report.detail(), L"plain"), report.detail(), {0, 900, 6000, 1000});
    paged.run();

    // Sets the option, formats page 1 afresh and returns the paragraphs of each text with fields,
    // one entry per record. The restart follows the option change so that the page read is one
    // formatted under it.
    const auto textsOfPage = [&](bool suppress) {
        RDTextObjectOptions options = text.getOptions();
        options.suppressEmbeddedFieldBlankLines = suppress;
        options.mask |= RDTextObjectOptions::suppressBlankLinesBit;
        text.setOptions(options);
        paged.restart();
        std::uint32_t page = 1;
        EXPECT_OK(paged.generator->getPage(page, test::pageSize));
        std::vector<std::vector<std::wstring>> texts;
        for (const auto& section : paged.context->getPage(1)->sections())
            for (const auto& object : section->objects())
                if (const auto* formatted = objectCast<PFFormattedTextObject>(object.get())) {
                    // Compared by address: the formatted object must point at the design's own
                    // paragraphs, not at equal ones.
                    if (&formatted->getTextObject() == &shared)
                        EXPECT_EQ(formatted->getSharedText().content.get(), shared.getContent());
                    else
                        texts.push_back(paragraphTexts(*formatted->getSharedText().content));
                }
        return texts;
    };
    EXPECT_EQ(textsOfPage(false), (std::vector<std::vector<std::wstring>>{{L"Order 1.00", L"Note 1", L"end"},
                                                                          {L"Order 2.00", L"", L"end"}}));
    // Only the middle paragraph of order 2 goes, since its one field is empty; order 1 has "Note
    // 1" there and keeps all three.
    EXPECT_EQ(textsOfPage(true),
              (std::vector<std::vector<std::wstring>>{{L"Order 1.00", L"Note 1", L"end"}, {L"Order 2.00", L"end"}}));
}

// On each sheet of a report wider than the paper, the sheet's number takes the place of the one that the record gave,
// written as the field's own format writes numbers; the first sheet keeps its number.
TEST(TextObjectParagraphs, AHorizontalPageNumberShowsEachSheetsNumberInTheFieldsFormat)
{
    test::PagedReport paged(1);
    test::TestReport& report = paged.report;
    RDSpecialVarFieldDefinition* sheet = nullptr;
    ASSERT_OK(report.fields().getSpecialVarField(SpecialVarType::horizontalPageNumber, sheet));
    RDTextObject& text =
        report.place(RDTextObject::createTextObject(report.detail(), L"Sheet "), report.detail(), {0, 0, 6000, 300});
    RDParagraphList& content = *text.getContent();
    const RDFontColour look(content.getFirstFont(), RGB(0, 0, 0));
    RDFieldFormat format;
    // One decimal place gives "1.0", which differs from the "1.00" of a default format, so the
    // result shows whose format was used.
    format.number().setDecimalPlaces(1);
    ASSERT_OK(content.appendElement(std::make_unique<RDFieldElement>(sheet, look, format)));
    // Text after the field shows that replacing the number leaves the rest of the paragraph alone.
    ASSERT_OK(content.appendTextWithFontColour(L" of the report", look, 0, TrailingBreak::keep));
    paged.run();

    std::uint32_t page = 1;
    ASSERT_OK(paged.generator->getPage(page, test::pageSize));
    PFFormattedTextObject* formatted = nullptr;
    for (const auto& section : paged.context->getPage(1)->sections())
        for (const auto& object : section->objects())
            if (auto* each = objectCast<PFFormattedTextObject>(object.get()))
                formatted = each;
    ASSERT_NE(formatted, nullptr);
    // Fetches the shared text anew at each call, because setting the sheet may put other content
    // in its place.
    const auto shown = [&] { return paragraphTexts(*formatted->getSharedText().content); };
    EXPECT_EQ(shown(), (std::vector<std::wstring>{L"Sheet 1.0 of the report"}));
    formatted->setHorizontalPage(1, 3, false);
    EXPECT_EQ(shown(), (std::vector<std::wstring>{L"Sheet 1.0 of the report"}));
    // Only the number changes, from "1.0" to "3.0", still with the field's one decimal.
    formatted->setHorizontalPage(3, 3, false);
    EXPECT_EQ(shown(), (std::vector<std::wstring>{L"Sheet 3.0 of the report"}));
    EXPECT_NE(formatted->getSharedText().layout, nullptr) << "laid out again";
}

} // namespace
} // namespace zentyr

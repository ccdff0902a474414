// Values that a field's format reads as HTML or rich text show on the page as their runs, in string fields and in
// fields embedded in text objects.
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDReportObjectFormat.h"
#include "pages/fonts/FontManager.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/formatted/PFFormattedStringFieldObject.h"
#include "pages/formatted/PFFormattedTextObject.h"
#include "support/errors/ErrorChain.h"
#include "tests/pages/formatted/PageReading.h"
#include "tests/pages/text/ParagraphText.h"

namespace zentyr::test {
namespace {

/// The runs of the first object of page 1 that is of kind `Object`.
template <class Object>
std::wstring runsOnPageOne(PagedReport& paged)
{
    std::uint32_t reached = 1;
    EXPECT_OK(paged.generator->getPage(reached, pageSize));
    const PFFormattedPage* page = paged.context->getPage(1);
    if (!page)
        return L"no page";
    for (const auto& section : page->sections())
        for (const auto& object : section->objects())
            if (const auto* found = dynamic_cast<const Object*>(object.get()))
                return found->getSharedText().content ? describeParagraphs(*found->getSharedText().content) : L"";
    return L"no object";
}

void interpretAs(RDFieldFormat& format, TextInterpretation interpretation)
{
    format.string().textInterpretation = interpretation;
}

struct NoteReport
{
    explicit NoteReport(const char* note)
    {
        paged.data.execute(std::string("UPDATE orders SET note = '") + note + "'");
    }

    /// The face and size of the note's field, as the runs describe them.
    std::wstring look(RDReportObject& object) const
    {
        const LogicalFont* font = object.getFont();
        return font->getFaceName() + L"|" + std::to_wstring(font->style().size);
    }

    PagedReport paged{1};
};

TEST(InterpretedText, AStringFieldShowsTheRunsOfItsHtmlOrRichTextValue)
{
    const struct
    {
        TextInterpretation interpretation;
        const char* note;
        const wchar_t* runs; ///< with %s for the field's face and size
    } cases[] = {
        {TextInterpretation::html, "<p>Hello <b>bold</b> <font color=red>red</font></p><li>two</li>",
         L"<1,0>[Hello |%s|400||000000][bold|%s|700||000000][ |%s|400||000000][red|%s|400||FF0000]"
         L"<1,0>[two|%s|400||000000]"},
        {TextInterpretation::rtf,
         "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24\\qr Big {\\i slanted}\\par\\pard left\\par}",
         L"<3,0>[Big |Arial|240|400||000000][slanted|Arial|240|400|i|000000]<1,0>[left|Arial|240|400||000000]"},
        // Sizes follow their arithmetic, however odd, and the page is formatted all the same.
        {TextInterpretation::html,
         "<font size=-99>a</font><span style=\"font-size:0\">b</span><font size=+9999>c</font>",
         L"<1,0>[a|Arial|-1780|400||000000][b|Arial|0|400||000000][c|Arial|200180|400||000000]"},
        // HTML that holds no text shows nothing.
        {TextInterpretation::html, "<p><script>x</script></p>", L""},
        // Text that the format cannot read stays the text it is.
        {TextInterpretation::rtf, "just words", L"<1,0>[just words|Arial|200|400||000000]"},
    };
    clearCurrentError();
    for (const auto& test : cases) {
        NoteReport report(test.note);
        RDFieldObject& note = report.paged.report.placeField(
            report.paged.report.detail(), report.paged.report.column(L"orders.note"), {100, 100, 6000, 900});
        interpretAs(*note.getFieldFormatOptions(), test.interpretation);
        note.getObjectFormat().canGrow = true;
        report.paged.run();
        std::wstring expected = test.runs;
        for (std::size_t at; (at = expected.find(L"%s")) != std::wstring::npos;)
            expected.replace(at, 2, report.look(note));
        EXPECT_EQ(runsOnPageOne<PFFormattedStringFieldObject>(report.paged), expected) << test.note;
        EXPECT_EQ(getCurrentError(), nullptr);
    }
}

TEST(InterpretedText, AnEmbeddedHtmlFieldJoinsTheParagraphThatHoldsIt)
{
    NoteReport report("<b>bold</b><p>next</p>");
    TestReport& definition = report.paged.report;
    RDTextObject& text = definition.place(RDTextObject::createTextObject(definition.detail(), L"Note: "),
                                          definition.detail(), {100, 100, 6000, 900});
    RDParagraph& paragraph = *text.getContent()->getParagraph(0);
    LogicalFont* font = definition->getFontManager()->getFont({L"Arial"}, {.size = 200});
    RDFieldFormat format;
    interpretAs(format, TextInterpretation::html);
    paragraph.appendElement(std::make_unique<RDFieldElement>(&definition.column(L"orders.note"),
                                                             RDFontColour(font, RGB(0, 0, 255)), format));
    paragraph.appendElement(std::make_unique<RDTextElement>(L" end", font, RGB(0, 0, 0)));
    text.getObjectFormat().canGrow = true;
    report.paged.run();
    const std::wstring first = describeRun(*paragraph.getElement(0));
    EXPECT_EQ(runsOnPageOne<PFFormattedTextObject>(report.paged),
              L"<1,0>" + first + L"[bold|Arial|200|700||000000]<1,0>[next end|Arial|200|400||000000]");
}

} // namespace
} // namespace zentyr::test

/*
 * Exercises one paragraph inside a test report: how runs merge, what removing an element leaves,
 * where a tab leads, and whether the record form and the archive form both give back what was
 * stored. The fixture builds the report, a font, an owning text object and the paragraph, and the
 * tests fill the paragraph through its small helpers. Contents are then compared as one string of
 * pieces. The stored-form tests read into a second paragraph, while the owner and the report stay
 * shared, so settings changed on those affect the next reading.
 */
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/fonts/FontManager.h"
#include "pages/text/RDFieldElement.h"
#include "pages/text/RDParagraph.h"
#include "pages/text/RDTextElement.h"
#include "tests/harness/TestReport.h"

#include "fields/kinds/RDSpecialVarFieldDefinition.h"

namespace zentyr::test {
namespace {

class Paragraphs : public testing::Test
{
protected:
    void addRun(std::wstring text, COLORREF colour = 0)
    {
        paragraph.appendElement(std::make_unique<RDTextElement>(std::move(text), font, colour));
    }

    // Fields get colour 5 and runs colour 0 by default, so a test can tell which of the two a
    // colour came from.
    void addField(RDFieldDefinition& field)
    {
        paragraph.appendElement(std::make_unique<RDFieldElement>(&field, RDFontColour(font, 5), RDFieldFormat()));
    }

    RDFieldDefinition& special(SpecialVarType type) { return *report.fields().findSpecialVarField(type); }

    // Writes the paragraph as records and reads them into a new one that belongs to the same
    // owner. Reading can therefore change the owner's format as well.
    std::unique_ptr<RDParagraph> throughRecords()
    {
        std::unique_ptr<RDParagraph> read;
        EXPECT_OK(roundTripRecords([&](CSRecordStream& stream) { return paragraph.writeRecords(stream); },
                                   [&](auto& stream) { return RDParagraph::readParagraph(stream, owner, read); },
                                   report.document.get()));
        return read;
    }

    // Each piece ends with a bar, so empty elements stay visible: one empty run gives "|", while
    // no elements would give an empty string.
    static std::wstring piecesOf(const RDParagraph& text)
    {
        std::wstring pieces;
        for (const auto& element : text.elements())
            pieces += element->getText() + L'|';
        return pieces;
    }

    // Members are initialised in this order, and the font, the owner and the paragraph each take
    // something from the report, so it has to stay first.
    TestReport report;
    LogicalFont* const font = report->getFontManager()->getFont({L"Arial"}, {.size = 200});
    RDTextObject& owner = report.place(RDTextObject::createTextObject(report.detail()), report.detail());
    RDParagraph paragraph{&report.definition()};
};

TEST_F(Paragraphs, RunsMergeOnlyWhenNothingIsLost)
{
    // The empty run vanishes with its colour 1. "ab" and "cd" share font and colour and become
    // one. "ef" differs in colour, and "gh" has the colour of "ef" but also a condition formula,
    // which merging would lose.
    addRun(L"", 1);
    addRun(L"ab");
    addRun(L"cd");
    addRun(L"ef", 2);
    RDFontColour conditional(font, 2);
    conditional.setConditionFormula(&createFormattingFormula(report.fields(), L"1", FormulaResultKind::foregroundColour,
                                                             FormatPropertyId::fontColor),
                                    FormatPropertyId::fontColor);
    paragraph.appendElement(std::make_unique<RDTextElement>(L"gh", conditional));
    EXPECT_EQ(piecesOf(paragraph), L"abcd|ef|gh|");
    EXPECT_EQ(paragraph.getElement(0)->getColour(), 0u);
}

TEST_F(Paragraphs, LineBreaksInARunBecomeSpaces)
{
    // Inside the text a CR LF pair gives one space and two line feeds give two. A lone line feed
    // at the end is dropped, but a CR LF pair at the end still leaves a space.
    EXPECT_EQ(normaliseRunText(L"x\r\ny\n"), L"x y");
    EXPECT_EQ(normaliseRunText(L"x\r\n"), L"x ");
    EXPECT_EQ(normaliseRunText(L"x\n\ny"), L"x  y");
}

TEST_F(Paragraphs, TheLastFieldGivesWayToAnEmptyRun)
{
    RDFieldDefinition& field = special(SpecialVarType::pageNumber);
    addField(field);
    paragraph.removeElementAt(0);
    // The paragraph keeps one element even now. The empty run takes over colour 5 from the removed
    // field, so text typed later can look the same.
    EXPECT_EQ(piecesOf(paragraph), L"|");
    EXPECT_EQ(paragraph.getElement(0)->getColour(), 5u);
    EXPECT_FALSE(field.isUsed());
}

TEST_F(Paragraphs, ATabLeadsToAStopOrToTheNextQuarterInch)
{
    // Without stops the next multiple of 360 counts: 360 after 100, and 720 after 700, which lies
    // past the limit of 719 and so gives nothing.
    EXPECT_EQ(paragraph.nextTabPosition(100, 1000), RDTabStop(TabKind::left, 360));
    EXPECT_FALSE(paragraph.nextTabPosition(700, 719));
    paragraph.addTabStop(TabKind::centre, 900);
    paragraph.addTabStop(TabKind::right, 900);
    // The second stop at 900 replaced the first. It wins over the nearer 360 as long as the limit
    // reaches it; with a limit of 899 the multiple is used again.
    EXPECT_EQ(paragraph.nextTabPosition(100, 1000), RDTabStop(TabKind::right, 900));
    EXPECT_EQ(paragraph.nextTabPosition(100, 899), RDTabStop(TabKind::left, 360));
}

TEST_F(Paragraphs, BothStoredFormsKeepEverything)
{
    paragraph.style() = {
        10, 20, -5, HorizontalAlignment::justified, LineSpacingType::exact, 300, ReadingOrder::rightToLeft};
    paragraph.addTabStop(TabKind::decimal, 700);
    addRun(L"Page ", 3);
    addField(special(SpecialVarType::horizontalPageNumber));
    paragraph.getElement(1)->setCharacterSpacing(120);

    RDParagraph copy;
    const auto archived = storedArchive([&](CSArchive& archive) { return paragraph.storeContents(archive); });
    ASSERT_OK(loadArchive(archived, [&](CSArchive& archive) { return copy.loadContents(archive, report.detail()); }));
    EXPECT_FALSE(report->isInStructureChange());
    const auto read = throughRecords();

    for (const RDParagraph* each : {&copy, read.get()}) {
        ASSERT_EQ(piecesOf(*each), piecesOf(paragraph));
        EXPECT_EQ(each->style(), paragraph.style());
        EXPECT_TRUE(std::ranges::equal(each->tabStops(), paragraph.tabStops()));
        EXPECT_EQ(each->getElement(0)->getFontColour(), paragraph.getElement(0)->getFontColour());
        EXPECT_EQ(each->getElement(1)->getCharacterSpacing(), 120);
    }

    // The length stays below the full size, so each archive tried here is cut short. Loading must
    // fail and still end the structure change it may have begun.
    for (std::size_t length = 0; length < archived.size(); length += 7) {
        RDParagraph cut;
        EXPECT_NE(loadArchive(std::span(archived).first(length),
                              [&](CSArchive& archive) { return cut.loadContents(archive, report.detail()); }),
                  Status::ok);
        EXPECT_FALSE(report->isInStructureChange());
    }
}

TEST_F(Paragraphs, TextsOfOldFilesAreScaledAndDoNotGrowAroundThePageCount)
{
    addField(special(SpecialVarType::totalPageCount));
    owner.getObjectFormat().canGrow = true;
    report->settings().use70TextCompatibility = true;
    report->settings().fontSizePercent = 90;
    // The compatibility settings have no effect while the file version is the report's own: the
    // very same font object comes back.
    EXPECT_EQ(throughRecords()->getElement(0)->getFont(), font);
    EXPECT_TRUE(owner.canGrow());

    report.document->setFileVersion({7, 0});
    // With version 7.0 the 90 percent applies, so 200 becomes 180, and reading the page count
    // field turns off growing in the owner.
    EXPECT_EQ(throughRecords()->getElement(0)->getFont()->style().size, 180);
    EXPECT_FALSE(owner.canGrow());
}

} // namespace
} // namespace zentyr::test

/*
 * Runs text commands on a fixture's report and checks the text, its height, its formats and the
 * history after doing, undoing and redoing. Typically a test places a text in the detail section,
 * builds a command for it and hands that to performAndCheck or straight to the document. Paragraph
 * lists for the commands come from a throwaway text object, and one struct bundles the values of a
 * format sheet. Setup that alters the report without a command clears the modified flag before the
 * command under test runs.
 */
#include "designer/commands/text/RDEditTextCommand.h"
#include "designer/commands/text/TextFormatCommands.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/text/RDParagraphList.h"
#include "pages/fonts/FontManager.h"
#include "tests/designer/commands/CommandFixture.h"

namespace zentyr::test {
namespace {

class TextCommands : public CommandFixture
{
protected:
    /// The content that a text object of that text would have.
    RefPtr<RDParagraphList> contentOf(std::wstring_view text)
    {
        // The model dies when this function returns, so the returned RefPtr is what keeps its
        // paragraph list alive for the command.
        const std::unique_ptr<RDTextObject> model = RDTextObject::createTextObject(detail, text);
        return RefPtr<RDParagraphList>(model->getContent());
    }

    void letGrow(RDTextObject& text)
    {
        // Starting from a copy of the present format leaves everything but canGrow as it was.
        RDReportObjectFormat format(text.getObjectFormat());
        format.canGrow = true;
        ASSERT_OK(report->setObjectFormat(text, format));
        // The format was set without a command, so the flag is cleared to let the next command
        // start from an unmodified document.
        document.setModified(false);
    }
};

TEST_F(TextCommands, EditTextExchangesTheContentsOnEveryUndoAndRedo)
{
    RDTextObject& text = placeText(detail, L"Before");
    auto edit = std::make_unique<RDEditTextCommand>(document, text, contentOf(L"After\r\nand a second line"));
    // The pointer is about to be moved away; this reference stays usable because the history goes
    // on holding the command.
    const RDEditTextCommand& command = *edit;
    performAndCheck(std::move(edit));
    EXPECT_FALSE(command.resizes()) << "a text that cannot grow keeps its height";
    // The text is read without its paragraph breaks, so "After" and "and a second line" run
    // together.
    EXPECT_EQ(text.getText(false), L"Afterand a second line");
    ASSERT_OK(history().undo());
    EXPECT_EQ(text.getText(false), L"Before");
    ASSERT_OK(history().redo());
    // A second undo after the redo shows that the exchange works more than once, not just the
    // first time.
    ASSERT_OK(history().undo());
    EXPECT_EQ(text.getText(false), L"Before");
    EXPECT_EQ(history().getRedoName(), L"Edit Text");
}

TEST_F(TextCommands, ATextThatCanGrowTakesTheHeightOfItsNewLinesAndGivesItBack)
{
    RDTextObject& text = placeText(detail, L"One line", {0, 0, 1440, 220});
    letGrow(text);
    const Twips before = text.getHeight();
    auto edit = std::make_unique<RDEditTextCommand>(document, text, contentOf(L"one\r\ntwo\r\nthree\r\nfour"));
    const RDEditTextCommand& command = *edit;
    performAndCheck(std::move(edit));
    EXPECT_TRUE(command.resizes());
    // Four lines replace one, so with a height of 220 before, the text has to end up higher than
    // 660.
    EXPECT_GT(text.getHeight(), 3 * before);
    ASSERT_OK(history().undo());
    EXPECT_EQ(text.getHeight(), before);
}

TEST_F(TextCommands, ANewTextOfTheSameHeightMakesNoResize)
{
    RDTextObject& text = placeText(detail, L"One line", {0, 0, 1440, 220});
    letGrow(text);
    // This first edit gives the growing text its laid-out height; without it the next edit could
    // resize merely because the placed height of 220 was arbitrary.
    ASSERT_OK(document.doCommand(std::make_unique<RDEditTextCommand>(document, text, contentOf(L"Other"))));
    const Twips laidOut = text.getHeight();
    RDEditTextCommand again(document, text, contentOf(L"Third"));
    // Preparing is enough to decide whether a resize is needed. The command is not done, so the
    // height must still be the laid-out one.
    ASSERT_OK(again.prepare());
    EXPECT_FALSE(again.resizes());
    EXPECT_EQ(text.getHeight(), laidOut);
}

TEST_F(TextCommands, InsertingAContentMakesAGrowingTextThatCannotBeUndone)
{
    const RefPtr<RDParagraphList> content = contentOf(L"Given\r\ncontent");
    const std::size_t count = detail.getObjectCount();
    ASSERT_OK(document.doCommand(
        std::make_unique<RDInsertTextContentCommand>(document, *content, detail, TwipsRect{0, 0, 1440, 220})));
    ASSERT_EQ(detail.getObjectCount(), count + 1);
    // Relies on the insertion putting its object last in the section; the count checked above
    // shows that exactly one was added.
    const auto* text = dynamic_cast<const RDTextObject*>(detail.objects().back().get());
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->getObjectFormat().canGrow);
    EXPECT_EQ(text->getText(false), L"Givencontent");
    EXPECT_FALSE(history().canUndo());
}

constexpr COLORREF red = RGB(255, 0, 0);

/// What the text sheet gives for an object that is to grow, with a left border, at most three lines and italic
/// characters.
struct SheetChange
{
    SheetChange()
    {
        // The option masks say which values count, so a value set without its bit would not be
        // part of the change.
        format.setOptionMask(ObjectOption::canGrow);
        format.canGrow = true;
        border.setOptionMask(BorderOption::left);
        border.leftLineStyle = LineStyle::singleLine;
        options.mask = RDTextObjectOptions::maxNumberOfLinesBit;
        options.maxNumberOfLines = 3;
    }

    TextFormatChange change() const
    {
        TextFormatChange change{.objectFormat = format, .options = options, .border = border};
        // The mask says that italic is being given and the effects say that it is on; the mask
        // alone would mean italic off.
        change.charFormat.mask = CSCharFormat::italicBit;
        change.charFormat.effects = CSCharFormat::italicBit;
        return change;
    }

    RDReportObjectFormat format;
    RDAdornmentType border;
    RDTextObjectOptions options;
};

TEST_F(TextCommands, ChangeFontKeepsWhatTheElementsDoNotShareAndUndoGivesEachItsOwnBack)
{
    RDTextObject& text = placeText(detail, L"plain ");
    // The second element shares the font of the first but has its own colour and a spacing of 40,
    // so the text has no common colour or spacing.
    ASSERT_OK(text.getContent()->appendTextWithFont(L"spaced", text.getFont(), red, 40, TrailingBreak::keep));
    ASSERT_OK(text.updateParagraphs());
    document.setModified(false);
    CSCharFormat bold;
    bold.mask = CSCharFormat::boldBit;
    bold.weight = FW_BOLD;
    auto command = std::make_unique<RDTextFontCommand>(document, text, bold);
    EXPECT_EQ(command->getName(), L"Change Font");
    performAndCheck(std::move(command));

    // A value that the elements do not share comes back empty here, which is how the test sees
    // that the font change left spacing and colour alone.
    const CharacterStyle style = text.getCommonCharFormat();
    EXPECT_EQ(style.format.weight, FW_BOLD);
    EXPECT_EQ(style.spacing, std::nullopt) << "the spacings still differ";
    EXPECT_EQ(style.colour, std::nullopt) << "no colour was given";
    ASSERT_OK(history().undo());
    EXPECT_NE(text.getCommonCharFormat().format.weight, FW_BOLD);
}

TEST_F(TextCommands, AlignmentAndItsUndoByTheSavedForm)
{
    RDTextObject& text = placeText(detail, L"one\r\ntwo");
    auto command = std::make_unique<RDTextAlignmentCommand>(document, text, HorizontalAlignment::centred);
    EXPECT_EQ(command->getName(), L"Alignment");
    performAndCheck(std::move(command));
    EXPECT_EQ(text.getHorAlignment(), HorizontalAlignment::centred);
    EXPECT_TRUE(std::ranges::count(report.hints, ViewHint::textAlignment) > 0);
}

TEST_F(TextCommands, FormatObjectChangesFormatBorderCharactersParagraphsAndOptionsAndUndoesThemAll)
{
    RDTextObject& text = placeText(detail, L"Heading\r\nsecond");
    const RDTextObjectOptions oldOptions = text.getOptions();

    SheetChange sheet;
    sheet.border.setOptionMask(BorderOption::left | BorderOption::lineWidth);
    sheet.border.lineWidth = 40;
    TextFormatChange change = sheet.change();
    change.colour = red;
    change.paragraphFormat = {.mask = RDParagraphFormat::alignmentBit, .alignment = HorizontalAlignment::right};

    auto command = std::make_unique<RDTextFormatCommand>(document, text, change);
    EXPECT_EQ(command->getName(), L"Format Object");
    performAndCheck(std::move(command));
    EXPECT_TRUE(text.getObjectFormat().canGrow);
    EXPECT_EQ(text.getAdornment().lineWidth, 40);
    EXPECT_EQ(text.getCommonCharFormat().colour, red);
    EXPECT_EQ(text.getHorAlignment(), HorizontalAlignment::right);
    EXPECT_EQ(text.getMaxNumberOfLines(), 3);

    ASSERT_OK(history().undo());
    EXPECT_EQ(text.getOptions(), oldOptions);
    EXPECT_FALSE(text.getObjectFormat().canGrow);
    EXPECT_NE(text.getCommonCharFormat().colour, red);
}

// The bold element's italic font cannot be had once the object format, the border and the first element's font are set:
// the object comes back whole, and the failed command stays out of the history.
TEST_F(TextCommands, AFormatObjectThatCannotHaveAFontPartWayLeavesTheTextAsItWas)
{
    FontManager& fonts = *report->getFontManager();
    RDTextObject& text = placeText(detail, L"plain ");
    CSCharFormat bold;
    bold.mask = CSCharFormat::boldBit;
    bold.weight = FW_BOLD;
    // The bold font is made before the limit is set, so that it does not use up the one font given
    // later.
    LogicalFont* boldFont = fonts.mergeCharFormat(bold, *text.getFont());
    ASSERT_TRUE(boldFont);
    ASSERT_OK(text.getContent()->appendTextWithFont(L"bold", boldFont, red, 40, TrailingBreak::keep));
    ASSERT_OK(text.updateParagraphs());
    const SheetChange sheet;
    const TextFormatChange change = sheet.change();
    const std::vector<std::byte> before = saved();

    // One more font is enough for the italic form of the plain element; the bold element then
    // needs a second one and the command fails half done.
    fonts.limitFontsGiven(1);
    EXPECT_EQ(document.doCommand(std::make_unique<RDTextFormatCommand>(document, text, change)),
              Status::noSystemResources);
    // The limit has to go before the second attempt, which needs both italic fonts.
    fonts.limitFontsGiven(std::nullopt);
    EXPECT_TRUE(saved() == before) << "done";
    EXPECT_TRUE(history().getUndoNames().empty());

    // With the fonts to be had, the same change is done whole.
    ASSERT_OK(document.doCommand(std::make_unique<RDTextFormatCommand>(document, text, change)));
    EXPECT_TRUE(text.getObjectFormat().canGrow);
    EXPECT_TRUE(text.getCommonCharFormat().format.effects & CSCharFormat::italicBit);
}

TEST_F(TextCommands, ATextCommandThatNeverPreparedHasNothingToUndo)
{
    RDTextObject& text = placeText(detail, L"x");
    // Built but neither prepared nor handed to the document, so it holds no earlier state that an
    // undo could put back.
    RDTextAlignmentCommand command(document, text, HorizontalAlignment::right);
    EXPECT_EQ(command.undo(), Status::notSupported);
}

} // namespace
} // namespace zentyr::test

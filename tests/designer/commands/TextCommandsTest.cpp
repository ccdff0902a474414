#include "designer/commands/RDEditTextCommand.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/text/RDParagraphList.h"
#include "tests/designer/commands/CommandFixture.h"

namespace zentyr::test {
namespace {

class TextCommands : public CommandFixture
{
protected:
    /// The content that a text object of that text would have.
    RefPtr<RDParagraphList> contentOf(std::wstring_view text)
    {
        const std::unique_ptr<RDTextObject> model = RDTextObject::createTextObject(detail, text);
        return RefPtr<RDParagraphList>(model->getContent());
    }

    void letGrow(RDTextObject& text)
    {
        RDReportObjectFormat format(text.getObjectFormat());
        format.canGrow = true;
        ASSERT_OK(report->setObjectFormat(text, format));
        document.setModified(false);
    }
};

TEST_F(TextCommands, EditTextExchangesTheContentsOnEveryUndoAndRedo)
{
    RDTextObject& text = placeText(detail, L"Before");
    auto edit = std::make_unique<RDEditTextCommand>(document, text, contentOf(L"After\r\nand a second line"));
    const RDEditTextCommand& command = *edit;
    performAndCheck(std::move(edit));
    EXPECT_FALSE(command.resizes()) << "a text that cannot grow keeps its height";
    EXPECT_EQ(text.getText(false), L"Afterand a second line");
    ASSERT_OK(history().undo());
    EXPECT_EQ(text.getText(false), L"Before");
    ASSERT_OK(history().redo());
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
    EXPECT_GT(text.getHeight(), 3 * before);
    ASSERT_OK(history().undo());
    EXPECT_EQ(text.getHeight(), before);
}

TEST_F(TextCommands, ANewTextOfTheSameHeightMakesNoResize)
{
    RDTextObject& text = placeText(detail, L"One line", {0, 0, 1440, 220});
    letGrow(text);
    ASSERT_OK(document.doCommand(std::make_unique<RDEditTextCommand>(document, text, contentOf(L"Other"))));
    const Twips laidOut = text.getHeight();
    RDEditTextCommand again(document, text, contentOf(L"Third"));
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
    const auto* text = dynamic_cast<const RDTextObject*>(detail.objects().back().get());
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->getObjectFormat().canGrow);
    EXPECT_EQ(text->getText(false), L"Givencontent");
    EXPECT_FALSE(history().canUndo());
}

} // namespace
} // namespace zentyr::test

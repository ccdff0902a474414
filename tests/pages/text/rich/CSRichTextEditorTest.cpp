/*
 * Drives a rich text editor through its real window messages and its public calls, and checks the
 * text, selection, formats and saved paragraphs that come out. Most cases start from one loaded
 * paragraph with a database field between two plain runs. They move the selection on the control,
 * act through the editor, then read the result from the control or from the paragraph list that
 * saving returns. A field exists twice, as braced text in the control and as an entry that holds
 * its look, and many checks are that the two stay in step. Key tests also depend on the thread's
 * keyboard state, which a scoped helper sets and restores.
 */
#include "pages/text/rich/CSRichTextEditor.h"

#include "model/objects/text/RDParagraphList.h"
#include "pages/fonts/LogicalFont.h"
#include "pages/fonts/FontManager.h"
#include "pages/printers/SpecificPrinter.h"
#include "pages/text/RDFieldElement.h"
#include "pages/text/RDParagraph.h"
#include "pages/text/RDTextElement.h"
#include "support/errors/ErrorMessages.h"
#include "tests/harness/Clipboard.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"
#include "tests/pages/text/ParagraphText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>
#include <filesystem>
#include <fstream>
#include <vector>

namespace zentyr::test {
namespace {

// The editor's parent only takes messages, so that the tests need no display.
class RichTextEditor : public testing::Test
{
protected:
    // Declared before the editor so that it is destroyed after it: the editor is activated over
    // this report's definition, and the fonts and columns of the tests come from the report too.
    TestReport report;
    CSRichTextEditor editor;
};

/// Records what the control tells its owner.
class RecordingOwner final : public CSRichTextOwner
{
public:
    // Each request is kept in order, so back() is the latest size asked for and an empty vector
    // means that none came.
    void requestResize(const RECT& rect) override { sizes.push_back(rect); }
    void endEditing(bool save) override { endings.push_back(save); }

    std::vector<RECT> sizes;
    std::vector<bool> endings;
};

/// Holds keys down for the thread, as the keyboard would, while it lives.
class HeldKeys
{
public:
    // A key message does not carry the state of Ctrl or Shift; a handler looks it up in the
    // thread's key table. This sets the high bit, 0x80, which marks a key as down, and it must
    // live until the key has been sent.
    explicit HeldKeys(std::initializer_list<BYTE> keys)
    {
        GetKeyboardState(m_before.data());
        // Starts from the present table, so that keys that are not listed and toggles such as Caps
        // Lock stay as they were.
        std::array<BYTE, 256> held = m_before;
        for (const BYTE key : keys)
            held[key] = 0x80;
        SetKeyboardState(held.data());
    }
    // Puts back the whole table and not just the held keys, so objects of this class must end in
    // the reverse order of their making.
    ~HeldKeys() { SetKeyboardState(m_before.data()); }

private:
    std::array<BYTE, 256> m_before{};
};

// "ab{1Customer}cd" in a control over a window of its own, which hears the control's notifications.
class FieldEditing : public RichTextEditor
{
protected:
    // Loads the paragraph from model objects rather than typing it, so that the field gets its
    // entry. A fatal assertion here makes the framework skip the test body but still run TearDown,
    // which therefore has to cope with a half-made state.
    void SetUp() override
    {
        parent = CreateWindowExW(0, L"STATIC", L"Design", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        ASSERT_TRUE(editor.activate(parent, report.definition(), {10, 10, 310, 60}, 1, 1, 5760, {}));
        LogicalFont* font = report->getFontManager()->getFont({L"Arial"}, {.size = 200});
        RefPtr<RDParagraphList> list = makeRef<RDParagraphList>();
        RDParagraph& paragraph = list->appendParagraph(std::make_unique<RDParagraph>(&report.definition()));
        paragraph.appendElement(std::make_unique<RDTextElement>(L"ab", font, RGB(0, 0, 0)));
        paragraph.appendElement(std::make_unique<RDFieldElement>(&report.column(L"Orders.Customer"),
                                                                 RDFontColour(font, RGB(0, 0, 0)), RDFieldFormat()));
        paragraph.appendElement(std::make_unique<RDTextElement>(L"cd", font, RGB(0, 0, 0)));
        ASSERT_OK(editor.loadText(*list));
        // A field shows as a brace, its key, the column's display name and a closing brace. The
        // key is 1 because this is the first field that the editor was given.
        shown = L"{1" + report.column(L"Orders.Customer").getDisplayName() + L"}";
        ASSERT_EQ(control().getText(), L"ab" + shown + L"cd");
        // The two characters of "ab" put the opening brace at position 2. A display name of 8
        // characters, for instance, makes the shown text 11 long and fieldEnd 13, which is where
        // "c" stands.
        fieldEnd = 2 + static_cast<long>(shown.size());
    }

    void TearDown() override
    {
        // The control's window goes before the parent that it was created in and that hears its
        // notifications.
        editor.control().destroyWindow();
        if (parent)
            DestroyWindow(parent);
    }

    CSRichTextCtrl& control() { return editor.control(); }

    // Sends the messages straight to the control instead of posting them, so that the effect is
    // there to check when this returns. No message loop runs, so no WM_CHAR is made from the key:
    // what is tested is the handling of the key going down.
    void press(WPARAM key)
    {
        control().sendMessage(WM_KEYDOWN, key, 0);
        control().sendMessage(WM_KEYUP, key, 0);
    }

    // The range is half-open: the character at the second position is not selected, and two equal
    // positions are a caret.
    std::pair<long, long> selection() const
    {
        const CHARRANGE range = editor.control().getSel();
        return {range.cpMin, range.cpMax};
    }

    HWND parent = nullptr;
    std::wstring shown;
    // The position just behind the closing brace, so a caret here touches the field without being
    // in it.
    long fieldEnd = 0;
};

TEST_F(FieldEditing, DeleteAndBackspaceTakeAFieldWholeAndNothingWithControlHeld)
{
    // With the caret at 2, Delete has the field before it and Backspace has the "b" behind it, so
    // either key would change the text if Ctrl let it through.
    control().setSel(2, 2);
    {
        // The inner block releases Ctrl before the plain Delete below. This variable hides the
        // fixture's control() within the block, so only press() is used there.
        const HeldKeys control{VK_CONTROL};
        press(VK_DELETE);
        press(VK_BACK);
    }
    EXPECT_EQ(control().getText(), L"ab" + shown + L"cd") << "Ctrl swallows both keys";
    press(VK_DELETE);
    EXPECT_EQ(control().getText(), L"abcd");

    editor.performUndo();
    ASSERT_EQ(control().getText(), L"ab" + shown + L"cd");
    // The undo brings back characters only; the entry has to be matched with them again, or the
    // field would be plain text in braces.
    ASSERT_NE(control().findFieldCovering(2), nullptr) << "the field found its place again after the undo";
    control().setSel(fieldEnd, fieldEnd);
    press(VK_BACK);
    EXPECT_EQ(control().getText(), L"abcd");
    // The undo brings the field back and the redo removes it again. The entry outlives its text,
    // so that a further undo would still find the field's column and look.
    editor.performUndo();
    editor.performRedo();
    EXPECT_EQ(control().getText(), L"abcd");
    EXPECT_EQ(control().getFieldCount(), 1U) << "an undo takes back the text, not the entry";
    // The text is "abcd" by now, so Delete at 1 takes the "b" and leaves "acd".
    control().setSel(1, 1);
    press(VK_DELETE);
    EXPECT_EQ(control().getText(), L"acd") << "plain text is deleted a character at a time";
}

TEST_F(FieldEditing, ArrowsAndSelectionsNeverStopInsideAField)
{
    control().setSel(2, 2);
    press(VK_RIGHT);
    EXPECT_EQ(selection(), std::make_pair(fieldEnd, fieldEnd)) << "right at the brace goes past the field";
    press(VK_LEFT);
    EXPECT_EQ(selection(), std::make_pair(2L, 2L));
    {
        const HeldKeys shift{VK_SHIFT};
        press(VK_RIGHT);
        EXPECT_EQ(selection(), std::make_pair(2L, fieldEnd)) << "the moving end leaves the field forwards";
    }

    // A selection that ends or starts inside a field takes all of it.
    control().setSel(1, 4);
    // Position 4 lies inside the field, which starts at 2, so the end moves out to fieldEnd while
    // the start at 1 stays.
    EXPECT_EQ(selection(), std::make_pair(1L, fieldEnd));
    control().setSel(4, fieldEnd + 1);
    // Here the start is the end that lies inside: 4 moves back to the opening brace at 2, and the
    // other end, behind the "c", stays.
    EXPECT_EQ(selection(), std::make_pair(2L, fieldEnd + 1));
    control().setSel(0, 1);
    EXPECT_EQ(selection(), std::make_pair(0L, 1L)) << "a selection beside the field stays as it is";
    EXPECT_FALSE(control().fieldsInRange(-1, -1));
    EXPECT_TRUE(control().fieldsInRange(0, fieldEnd));
    // The range overlaps the field but begins behind its opening brace, and such a part does not
    // count as holding the field.
    EXPECT_FALSE(control().fieldsInRange(3, fieldEnd));
}

TEST_F(FieldEditing, TheFieldsOfTheSelectionTakeItsNewFormat)
{
    // The reference is kept over all the formatting below, so formatting has to change the entry
    // in place. The lambda reads the font through it anew at each call and so sees the latest
    // look.
    const CSRichTextFieldEntry& field = *control().findFieldCovering(2);
    const auto fieldFormat = [&] { return field.getFontColour().getFont()->getCharFormat(); };
    control().setSel(0, 1);
    editor.toggleSelectionBold();
    EXPECT_EQ(fieldFormat().weight, FW_NORMAL) << "a field outside the selection keeps its look";

    // The "a" is bold from the step before while "b" and the field are not. A mixed selection
    // turns bold as a whole, and only a second toggle, at the end of the test, takes the weight
    // away.
    control().setSel(0, fieldEnd);
    editor.toggleSelectionBold();
    EXPECT_EQ(fieldFormat().weight, FW_BOLD) << "the selection of mixed weights became bold, and the field with it";
    editor.toggleSelectionItalics();
    EXPECT_TRUE(fieldFormat().effects & CSCharFormat::italicBit);
    CSCharFormat larger;
    // The mask names the items that count. Without the size bit the new size would be ignored, and
    // with further bits the empty face name or the weight of this object could overwrite the
    // field's own.
    larger.mask = CSCharFormat::sizeBit;
    larger.size = 400;
    editor.setFontDesc(larger);
    EXPECT_EQ(fieldFormat().size, 400);
    EXPECT_EQ(fieldFormat().weight, FW_BOLD) << "only the items given change";
    EXPECT_EQ(fieldFormat().faceName, L"Arial");
    // After a change that reached a field, no undo may be offered: the control would restore the
    // text's look and leave the entry with the new one.
    EXPECT_FALSE(editor.getUndoName()) << "the control's undo cannot take back the fields' look";
    editor.toggleSelectionBold();
    EXPECT_EQ(fieldFormat().weight, FW_NORMAL) << "a wholly bold selection becomes normal";
}

TEST_F(FieldEditing, ACharacterFormatBringsAColourAndAStyleUnlessEitherIsLeftOut)
{
    CSCharFormat courier;
    courier.mask = CSCharFormat::faceBit;
    courier.faceName = L"Courier New";
    control().setSel(0, fieldEnd);
    editor.setCharFormat(courier, RGB(0, 0, 255), 3);
    EXPECT_EQ(editor.getSelectionStyle(), 3);
    EXPECT_EQ(editor.getSelectionColour(), RGB(0, 0, 255));
    const CSRichTextFieldEntry& field = *control().findFieldCovering(2);
    EXPECT_EQ(field.getFontColour().getFont()->getCharFormat().faceName, L"Courier New") << "the field follows";
    EXPECT_EQ(field.getFontColour().colour, RGB(0, 0, 255));

    // Neither colour nor style: only the face changes, over the "a" alone.
    CSCharFormat arial = courier;
    // The copy keeps the mask with the face bit alone, so the new name is the only item that this
    // format brings.
    arial.faceName = L"Arial";
    control().setSel(0, 1);
    // The two mixed values, which the getters return for a selection without one common value,
    // mean "leave as it is" when passed in.
    editor.setCharFormat(arial, CSRichTextEditor::mixedColour, CSRichTextEditor::mixedStyle);
    EXPECT_EQ(editor.getSelectionStyle(), 3);
    EXPECT_EQ(editor.getSelectionColour(), RGB(0, 0, 255));
    EXPECT_EQ(editor.getFontDesc()->faceName, L"Arial");
    // The entry is unchanged because the selection held only the "a".
    EXPECT_EQ(field.getFontColour().getFont()->getCharFormat().faceName, L"Courier New");

    control().setSel(fieldEnd, fieldEnd + 1);
    EXPECT_EQ(editor.getSelectionStyle(), 0) << "the \"c\" after the selection kept its style";
    const RefPtr<RDParagraphList> saved = editor.saveText();
    ASSERT_TRUE(saved);
    // "a" and "b" are separate runs because their faces now differ, and "cd" was in neither
    // selection. Colours are written red first, so RGB(0, 0, 255) reads 0000FF.
    EXPECT_EQ(describeParagraphs(*saved), L"<1,0>[a|Arial|200|400||0000FF][b|Courier New|200|400||0000FF]"
                                          L"[field {Orders.Customer}|0000FF][cd|Arial|200|400||000000]");
}

// A character set and a character spacing reach the selection alone and are read back from it; the spacing stays
// with the text that the editor gives back.
TEST_F(FieldEditing, ACharacterSetAndACharacterSpacingReachTheSelectionAndComeBack)
{
    CSCharFormat greek;
    greek.mask = CSCharFormat::charSetBit;
    greek.charSet = GREEK_CHARSET;
    control().setSel(0, 1);
    // The last argument is the character spacing, which is not part of the character format and so
    // needs no bit in its mask.
    editor.setCharFormat(greek, CSRichTextEditor::mixedColour, CSRichTextEditor::mixedStyle, 50);
    const std::optional<CSCharFormat> shownFormat = editor.getFontDesc();
    ASSERT_TRUE(shownFormat);
    EXPECT_NE(shownFormat->mask & CSCharFormat::charSetBit, 0U);
    EXPECT_EQ(shownFormat->charSet, static_cast<std::uint32_t>(GREEK_CHARSET));
    EXPECT_EQ(shownFormat->faceName, L"Arial") << "the face stays";
    EXPECT_EQ(editor.getSelectionSpacing(), 50);

    const RefPtr<RDParagraphList> saved = editor.saveText();
    ASSERT_TRUE(saved);
    const auto& elements = saved->getParagraph(0)->elements();
    // Guards the two indexes below. "a" and "b" were loaded as one run and are saved as two, since
    // their spacing now differs.
    ASSERT_GE(elements.size(), 2U);
    EXPECT_EQ(elements[0]->getCharacterSpacing(), 50);
    EXPECT_EQ(elements[1]->getCharacterSpacing(), 0) << "the \"b\" kept its spacing";

    // A field keeps its spacing through the editor too.
    control().setSel(2, fieldEnd);
    // A default format and both mixed values go in, so that the spacing of 30 is what this call
    // brings to the field.
    editor.setCharFormat({}, CSRichTextEditor::mixedColour, CSRichTextEditor::mixedStyle, 30);
    const RefPtr<RDParagraphList> again = editor.saveText();
    ASSERT_TRUE(again);
    const auto field = std::ranges::find_if(again->getParagraph(0)->elements(), [](const auto& element) {
        return dynamic_cast<const RDFieldElement*>(element.get()) != nullptr;
    });
    // The iterator is dereferenced next, which is not allowed at the end of the range.
    ASSERT_NE(field, again->getParagraph(0)->elements().end());
    EXPECT_EQ((*field)->getCharacterSpacing(), 30);
    ASSERT_OK(editor.loadText(*again));
    const RefPtr<RDParagraphList> reloaded = editor.saveText();
    ASSERT_TRUE(reloaded);
    // The elements are "a", "b", the field and "cd", so the field has index 2.
    EXPECT_EQ(reloaded->getParagraph(0)->elements()[2]->getCharacterSpacing(), 30) << "and through a reload";
}

TEST_F(FieldEditing, APastedFieldIsANewUseAndAFieldThatTheTextLacksIsDropped)
{
    // The clipboard is shared by the programs of the desktop, so the test goes on only once it has
    // its turn, and keeps it until the end.
    const ClipboardTurn turn;
    ASSERT_TRUE(turn);
    control().setSel(2, fieldEnd);
    editor.performCopy();
    // Two characters behind the field is the end of the text, after "cd".
    control().setSel(fieldEnd + 2, fieldEnd + 2);
    ASSERT_OK(editor.performPaste(0));
    // The copied text says key 1, but the pasted one must get a key and an entry of its own.
    // Otherwise both uses would share one look, and formatting one would change the other.
    const std::wstring second = L"{2" + report.column(L"Orders.Customer").getDisplayName() + L"}";
    EXPECT_EQ(control().getText(), L"ab" + shown + L"cd" + second);
    ASSERT_EQ(control().getFieldCount(), 2U);
    EXPECT_NE(control().findFieldCovering(fieldEnd + 2), control().findFieldCovering(2));
    EXPECT_NE(control().findFieldCovering(fieldEnd + 2), nullptr) << "the pasted field is in its place";
    const RefPtr<RDParagraphList> saved = editor.saveText();
    ASSERT_TRUE(saved) << "every key of the text names a field";

    // A text of another editor holds a field that this one does not.
    CSRichTextEditor other;
    ASSERT_TRUE(other.activate(parent, report.definition(), {10, 80, 310, 120}, 1, 1, 5760, {}));
    LogicalFont* font = report->getFontManager()->getFont({L"Arial"}, {.size = 200});
    RefPtr<RDParagraphList> list = makeRef<RDParagraphList>();
    RDParagraph& paragraph = list->appendParagraph(std::make_unique<RDParagraph>(&report.definition()));
    paragraph.appendElement(std::make_unique<RDTextElement>(L"x", font, RGB(0, 0, 0)));
    paragraph.appendElement(std::make_unique<RDFieldElement>(&report.column(L"Orders.Amount"),
                                                             RDFontColour(font, RGB(0, 0, 0)), RDFieldFormat()));
    paragraph.appendElement(std::make_unique<RDTextElement>(L"y", font, RGB(0, 0, 0)));
    // This editor numbers its own fields, so its Amount field has key 1, which in the first editor
    // belongs to Customer. A paste that went by the key alone would take the wrong column.
    ASSERT_OK(other.loadText(*list));
    other.control().setSel(0, other.control().getTextLength());
    other.performCopy();
    // Taken anew, since the first paste made the text longer.
    const long end = control().getTextLength();
    control().setSel(end, end);
    ASSERT_OK(editor.performPaste(0));
    EXPECT_EQ(control().getText(), L"ab" + shown + L"cd" + second + L"xy");
    // The foreign field is dropped from the text, leaving "xy", and adds no entry either.
    EXPECT_EQ(control().getFieldCount(), 2U);
}

TEST_F(FieldEditing, ADroppedFieldIsEmbeddedInItsFormatsOrInTheLookOfTheTextThere)
{
    // In place of "cd", in a look and format of its own.
    LogicalFont* courier = report->getFontManager()->getFont({L"Courier New"}, {.size = 240, .weight = FW_BOLD});
    RDFieldFormat noDecimals;
    noDecimals.number().setDecimalPlaces(0);
    control().setSel(fieldEnd, fieldEnd + 2);
    // Passed by pointer, because a null pointer asks for the look of the text at the drop position
    // instead, as further down.
    const RDFontColour red(courier, RGB(255, 0, 0));
    ASSERT_OK(editor.dropField(report.column(L"Orders.Amount"), noDecimals, &red));
    // The key is 2 since 1 is in use by the Customer field, whose entry remains.
    const std::wstring amount = L"{2" + report.column(L"Orders.Amount").getDisplayName() + L"}";
    EXPECT_EQ(control().getText(), L"ab" + shown + amount);
    EXPECT_EQ(selection(), std::make_pair(fieldEnd, fieldEnd + static_cast<long>(amount.size())))
        << "the dropped field is selected";
    EXPECT_NE(editor.getSelectedField(), nullptr);
    ASSERT_EQ(control().getFieldCount(), 2U);
    // Position fieldEnd + 1 lies inside the dropped field, as that starts right at fieldEnd.
    EXPECT_NE(control().findFieldCovering(fieldEnd + 1), nullptr) << "the dropped field is anchored in our text";
    EXPECT_FALSE(control().findFieldCovering(fieldEnd + 1) == control().findFieldCovering(2));

    // Without a look of its own, at the caret inside the bold "ab".
    control().setSel(0, 2);
    editor.toggleSelectionBold();
    control().setSel(1, 1);
    // The caret between "a" and "b" makes the new field split their run, and with no look given it
    // takes bold Arial from there.
    ASSERT_OK(editor.dropField(report.column(L"Orders.Customer"), RDFieldFormat(), nullptr));
    const RefPtr<RDParagraphList> saved = editor.saveText();
    ASSERT_TRUE(saved) << "every key of the text names a field";
    // A field is described by its column and colour without its font, which is why the fonts are
    // read from the elements below.
    EXPECT_EQ(describeParagraphs(*saved), L"<1,0>[a|Arial|200|700||000000][field {Orders.Customer}|000000]"
                                          L"[b|Arial|200|700||000000][field {Orders.Customer}|000000]"
                                          L"[field {Orders.Amount}|FF0000]");
    const RDParagraph& paragraph = *saved->getParagraph(0);
    ASSERT_EQ(paragraph.elements().size(), 5U);
    // A cast to a reference throws if the element is no field, so a wrong order of elements fails
    // the test here.
    const auto& atCaret = dynamic_cast<const RDFieldElement&>(*paragraph.elements()[1]);
    EXPECT_EQ(atCaret.getFontColour().getFont()->getCharFormat().weight, FW_BOLD);
    EXPECT_EQ(atCaret.getFontColour().getFont()->getCharFormat().faceName, L"Arial");
    const auto& dropped = dynamic_cast<const RDFieldElement&>(*paragraph.elements()[4]);
    EXPECT_EQ(dropped.getField(), &report.column(L"Orders.Amount"));
    EXPECT_EQ(dropped.getFieldFormat().number().decimalPlaces, 0);
    const CSCharFormat look = dropped.getFontColour().getFont()->getCharFormat();
    EXPECT_EQ(std::tie(look.faceName, look.size, look.weight), std::make_tuple(L"Courier New", 240, FW_BOLD));
}

// Bold, italic, a font of its own and two paragraphs, in place of the "cd" after the field: the HTML's text starts in
// the look of the "c" that it replaces, and the field before it stays.
constexpr char pastedHtml[] =
    "<html><body><p>x<b>bold</b><i>it</i></p><p><font face=\"Courier New\">mono</font> y</p></body></html>";

// Every paragraph opens with its own <1,0>, and the italic run has an "i" before its colour. "ab"
// stays one run because the paste did not touch it.
constexpr wchar_t runsAfterPaste[] =
    L"<1,0>[ab|Arial|200|400||000000][field "
    L"{Orders.Customer}|000000][x|Arial|200|400||000000][bold|Arial|200|700||000000][it|Arial|200|400|i|000000]"
    L"<1,0>[mono|Courier New|200|400||000000][ y|Arial|200|400||000000]";

TEST_F(FieldEditing, PastedHtmlKeepsItsRunsAndParagraphsAndAddsNoParagraphMark)
{
    control().setSel(fieldEnd, fieldEnd + 2);
    ASSERT_OK(editor.pasteHtml(pastedHtml));
    EXPECT_EQ(control().getText(), L"ab" + shown + L"xboldit\rmono y");
    // The pasted text is 7 characters of "xboldit", 1 paragraph mark and 6 of "mono y", 14 in all.
    // A mark added at the end would make it 15.
    EXPECT_EQ(selection(), std::make_pair(fieldEnd + 14, fieldEnd + 14)) << "the caret follows what was pasted";
    const RefPtr<RDParagraphList> saved = editor.saveText();
    ASSERT_TRUE(saved);
    EXPECT_EQ(describeParagraphs(*saved), runsAfterPaste);

    // At a caret in bold, plain HTML is bold; an empty text changes nothing.
    control().setSel(0, 2);
    editor.toggleSelectionBold();
    control().setSel(1, 1);
    ASSERT_OK(editor.pasteHtml("<p>q</p>"));
    ASSERT_OK(editor.pasteHtml(""));
    const RefPtr<RDParagraphList> again = editor.saveText();
    ASSERT_TRUE(again);
    // The expected text is 64 characters long, so the comparison stops before the paragraphs
    // pasted earlier.
    EXPECT_EQ(describeParagraphs(*again).substr(0, 64),
              L"<1,0>[aqb|Arial|200|700||000000][field {Orders.Customer}|000000]");
}

TEST_F(FieldEditing, TheClipboardsHtmlIsPastedWithoutItsHeaderLines)
{
    const ClipboardTurn turn;
    ASSERT_TRUE(turn);
    // Registering a name that is already known gives the same number, so this is the format under
    // which other programs offer HTML.
    const UINT html = RegisterClipboardFormatW(L"HTML Format");
    ASSERT_TRUE(editor.canPaste(html));
    // The five header lines take 13, 20, 18, 24 and 22 bytes, 97 in all, which is the StartHTML
    // that they state. None of them may appear in the text.
    const std::string data = std::string("Version:0.9\r\nStartHTML:00000097\r\nEndHTML:00000200\r\n"
                                         "StartFragment:00000111\r\nEndFragment:00000190\r\n") +
                             pastedHtml;
    ASSERT_TRUE(putOnClipboard(parent, html, data));

    control().setSel(fieldEnd, fieldEnd + 2);
    ASSERT_OK(editor.performPaste(html));
    const RefPtr<RDParagraphList> saved = editor.saveText();
    ASSERT_TRUE(saved);
    EXPECT_EQ(describeParagraphs(*saved), runsAfterPaste);
}

TEST_F(FieldEditing, AFileThatStartsAsHtmlInAnyCaseIsPastedAsHtml)
{
    const TempFolder folder;
    for (const char* start : {"<!doctype html>", "<HtMl>"}) {
        const std::wstring path = folder.file(L"pasted.htm");
        // The stream is a temporary, so the file is closed and fully written before the editor
        // opens it. Opening it again in the second round empties it first.
        std::ofstream(std::filesystem::path(path), std::ios::binary) << start << pastedHtml;
        // The range from 0 to -1 is the whole text. Removing it leaves only what the file brings
        // to compare.
        control().setSel(0, -1);
        control().replaceSel(L"");
        ASSERT_OK(editor.insertFromFile(path)) << start;
        EXPECT_EQ(control().getText(), L"xboldit\rmono y") << start;
    }
    // Without the mark at the very start, the markup is text that the control reads.
    const std::wstring plain = folder.file(L"plain.txt");
    // The space before the tag is what makes this file plain text.
    std::ofstream(std::filesystem::path(plain), std::ios::binary) << " <html>plain";
    control().setSel(0, -1);
    control().replaceSel(L"");
    const Status status = editor.insertFromFile(plain);
    // Some systems' controls read no file at all: then the text stays as it was.
    EXPECT_EQ(control().getText(), succeeded(status) ? L" <html>plain" : L"");
    // Not being implemented is the one failure allowed; any other means that the read itself went
    // wrong.
    if (failed(status))
        EXPECT_EQ(status, Status::notImplemented);
    EXPECT_EQ(editor.insertFromFile(folder.file(L"absent.htm")), FileError::fileNotFound);
}

TEST_F(FieldEditing, AColourReachesTheFieldsOfTheSelectionAndASelectedFieldTakesItsOwnFormats)
{
    control().setSel(0, -1);
    EXPECT_EQ(editor.getSelectionColour(), RGB(0, 0, 0));
    editor.setSelectionColour(RGB(200, 0, 0));
    EXPECT_EQ(editor.getSelectionColour(), RGB(200, 0, 0));
    EXPECT_EQ(control().findFieldCovering(2)->getFontColour().colour, RGB(200, 0, 0)) << "the field follows";
    control().setSel(0, 1);
    editor.setSelectionColour(RGB(0, 0, 255));
    control().setSel(0, 2);
    // "a" is blue and "b" is still red, so there is no one colour to tell.
    EXPECT_EQ(editor.getSelectionColour(), CSRichTextEditor::mixedColour);

    // Only a selection that lies within one field, but for its ends, selects it.
    control().setSel(0, fieldEnd);
    EXPECT_EQ(editor.getSelectedField(), nullptr);
    // The selection also holds "ab", so no field is selected and the call must refuse rather than
    // pick the field within.
    EXPECT_FALSE(editor.formatSelectedField(RDFieldFormat(), RDFontColour()));
    control().setSel(2, fieldEnd);
    CSRichTextFieldEntry* field = editor.getSelectedField();
    ASSERT_EQ(field, control().findFieldCovering(2));
    LogicalFont* courier = report->getFontManager()->getFont({L"Courier New"}, {.size = 240, .weight = 700});
    ASSERT_TRUE(editor.formatSelectedField(RDFieldFormat(), RDFontColour(courier, RGB(0, 128, 0))));
    // The pointers are compared, not the looks: the entry must refer to the report's own font
    // object.
    EXPECT_EQ(field->getFontColour().getFont(), courier);
    EXPECT_FALSE(editor.getUndoName()) << "the control cannot take back the field's look";
    const RefPtr<RDParagraphList> saved = editor.saveText();
    ASSERT_TRUE(saved);
    EXPECT_EQ(describeParagraphs(*saved), L"<1,0>[a|Arial|200|400||0000FF][b|Arial|200|400||C80000]"
                                          L"[field {Orders.Customer}|008000][cd|Arial|200|400||C80000]");
    const auto& elements = saved->paragraphs().front()->elements();
    ASSERT_EQ(elements.size(), 4U);
    EXPECT_EQ(elements[2]->getFont(), courier) << "the field's text is in its new font";
}

TEST_F(FieldEditing, AParagraphFormatAndTabStopsGoToTheSelectionsParagraphsAndComeBack)
{
    RDParagraphFormat format;
    // The complete mask makes every item of the format count, including those left at their
    // defaults.
    format.mask = RDParagraphFormat::completeMask;
    format.alignment = HorizontalAlignment::right;
    format.lineSpacingType = LineSpacingType::exact;
    format.lineSpacing = 300;
    format.leftIndent = 100;
    format.firstLineIndent = 50;
    format.rightIndent = 200;
    format.readingOrder = ReadingOrder::rightToLeft;
    const std::vector<RDTabStop> stops = {
        {TabKind::left, 720}, {TabKind::centre, 1440}, {TabKind::right, 2160}, {TabKind::decimal, 2880}};
    // A caret is enough, as a paragraph format goes to the whole paragraph in which the selection
    // lies.
    control().setSel(0, 0);
    editor.setParagraphFormat(format, &stops);
    const RDParagraphFormat back = editor.getParagraphFormat();
    EXPECT_EQ(back.mask, RDParagraphFormat::completeMask);
    EXPECT_EQ(back.alignment, HorizontalAlignment::right);
    EXPECT_EQ(back.lineSpacingType, LineSpacingType::exact);
    EXPECT_EQ(back.lineSpacing, 300);
    EXPECT_EQ(std::make_tuple(back.leftIndent, back.firstLineIndent, back.rightIndent), std::make_tuple(100, 50, 200));
    EXPECT_EQ(back.readingOrder, ReadingOrder::rightToLeft);
    // The text object model of some systems' controls tells no tab stops at all.
    const std::vector<RDTabStop> told = editor.getTabStops();
    if (!told.empty())
        EXPECT_EQ(told, stops);

    // The paragraphs that the text saves, read by the converter, hold the same.
    const RefPtr<RDParagraphList> saved = editor.saveText();
    ASSERT_TRUE(saved);
    const RDParagraph& paragraph = *saved->paragraphs().front();
    EXPECT_EQ(paragraph.style().alignment, HorizontalAlignment::right);
    EXPECT_EQ(paragraph.style().lineSpacing, 300);
    EXPECT_EQ(paragraph.style().firstLineIndent, 50);
    EXPECT_EQ(paragraph.style().readingOrder, ReadingOrder::rightToLeft);
    EXPECT_EQ(std::vector<RDTabStop>(paragraph.tabStops().begin(), paragraph.tabStops().end()), stops);

    // A multiple goes in twentieths of a line; an item that the mask leaves out stays.
    RDParagraphFormat spacing;
    spacing.mask = RDParagraphFormat::lineSpacingBit;
    // Multiplying before dividing keeps the integer arithmetic exact. One and a half lines are 30
    // twentieths, so the value comes back from the control as 98304 without rounding.
    spacing.lineSpacing = singleLineSpacing * 3 / 2;
    editor.setParagraphFormat(spacing);
    const RDParagraphFormat spaced = editor.getParagraphFormat();
    // The kind of spacing goes with its value under the one bit: it was exact before and is a
    // multiple now. No tab stops are passed, which leaves the old ones in place.
    EXPECT_EQ(spaced.lineSpacingType, LineSpacingType::multiple);
    EXPECT_EQ(spaced.lineSpacing, 98304);
    EXPECT_EQ(spaced.alignment, HorizontalAlignment::right);
    const RefPtr<RDParagraphList> respaced = editor.saveText();
    ASSERT_TRUE(respaced);
    EXPECT_EQ(respaced->paragraphs().front()->tabStops().size(), stops.size()) << "the tab stops stay";
}

TEST_F(FieldEditing, TheOwnerHearsTheSizeAtOnceAndControlEnterEndsTheEditing)
{
    RecordingOwner owner;
    editor.setOwner(&owner);
    ASSERT_FALSE(owner.sizes.empty()) << "the size is asked for at once";
    EXPECT_GT(owner.sizes.back().bottom, owner.sizes.back().top) << "room for the line of text";
    press(VK_RETURN);
    EXPECT_TRUE(owner.endings.empty());
    EXPECT_NE(control().getText().find(L'\r'), std::wstring::npos) << "a plain Enter makes a new paragraph";
    {
        const HeldKeys control{VK_CONTROL};
        press(VK_RETURN);
    }
    // Compares the whole list, so Ctrl+Enter must end the editing exactly once and ask for saving.
    EXPECT_EQ(owner.endings, std::vector<bool>{true});
    // The owner is a local that dies before the editor does, so the editor must let go of it
    // before TearDown destroys the control.
    editor.setOwner(nullptr);
}

TEST_F(RichTextEditor, OpensOverTheReportsPrinterAndNotWhereThePrinterCannotBeOpened)
{
    // A message-only parent will do, as nothing is loaded or shown here; this test uses the plain
    // fixture and has no window of its own.
    ASSERT_TRUE(editor.activate(HWND_MESSAGE, report.definition(), {10, 10, 210, 40}, 1, 1, 2880, {}))
        << "the printer that the report was made with measures the lines";
    EXPECT_NE(editor.control().getSafeHwnd(), nullptr);

    CSRichTextEditor other;
    // The printer is changed only after the first editor is open, so the second activation differs
    // from it in the printer and not in its other arguments.
    report.definition().setPrinter(
        std::make_unique<SpecificPrinter>(PrinterNames{.driver = L"winspool", .device = L"Absent", .port = L"FILE:"}),
        DesignPrinter::keep);
    // Makes sure of the cause: the refusal below proves something only if this printer cannot be
    // opened.
    ASSERT_FALSE(report.definition().getPrinter()->isValid()) << "the printer opens nowhere";
    EXPECT_FALSE(other.activate(HWND_MESSAGE, report.definition(), {10, 10, 210, 40}, 1, 1, 2880, {}));
    EXPECT_EQ(other.control().getSafeHwnd(), nullptr) << "no control is left behind";
}

} // namespace
} // namespace zentyr::test

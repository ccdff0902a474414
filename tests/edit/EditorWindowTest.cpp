// The editor window driven by keys: what is typed, coloured, undone, selected, searched and replaced.

#include "framework/DataObject.h"
#include "tests/edit/EditorWindow.h"
#include "tests/harness/Clipboard.h"
#include "tests/harness/ScriptedUser.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

using ::testing::ElementsAre;
using ui::TextPosition;

// The tests here drive the fixture's editor through posted characters and keys, or by direct
// calls, and then read back its text, caret, selection, bookmarks and drawn pixels. type() and
// key() empty the message queue before they return, so an expectation on the next line already
// sees the effect. Steps within a test build on one another: the caret, undo history and read-only
// state left by one are the starting point of the next. These constants repeat the backgrounds
// that the fixture's constructor writes into the shared options, so a change in one place must be
// made in both.
constexpr COLORREF keywordBackground = RGB(255, 255, 200);
constexpr COLORREF commentBackground = RGB(200, 255, 200);
constexpr COLORREF textBackground = RGB(255, 255, 255);
constexpr COLORREF selectionBackground = RGB(0, 0, 128);

// Colours are checked by cell and undo by whole texts. In the first line the letters stand at 0
// "if", 3 "x", 9 "then" and 15 the "if" inside the quotes, so the two "if"s tell a keyword from
// the same letters in a string.
TEST_F(EditorWindowTest, typedTextIsColouredAsTheCompilerReadsItAndUndoesAsOneStep)
{
    type(L"if x > 1 then \"if\"\r// sum");
    EXPECT_EQ(text(), L"if x > 1 then \"if\"\r\n// sum");
    EXPECT_EQ(editor.caret(), (TextPosition{1, 6}));
    EXPECT_EQ(drawnBackground({0, 0}), keywordBackground);
    EXPECT_EQ(drawnBackground({0, 3}), textBackground);
    EXPECT_EQ(drawnBackground({0, 9}), keywordBackground) << "then";
    EXPECT_EQ(drawnBackground({0, 15}), textBackground) << "a keyword in a string is text";
    EXPECT_EQ(drawnBackground({1, 3}), commentBackground);
    // The same background is asked of the editor directly as well as read from a pixel, so a
    // failure here points at the colouring and a failure above alone points at the drawing.
    EXPECT_EQ(editor.coloursAt({0, 1}).second, keywordBackground);

    // Turning "x" into "ifx" makes it a name that is no keyword: the colour follows at once.
    editor.setCaret(0, 4);
    // The caret stands at column 4, just after "x", so Backspace takes the "x" and leaves two
    // blanks side by side; "ifx" is then typed between them at column 3.
    type(L"\b");
    type(L"ifx");
    EXPECT_EQ(text(), L"if ifx > 1 then \"if\"\r\n// sum");
    EXPECT_EQ(drawnBackground({0, 3}), textBackground);

    // Ctrl+Z reaches a window as the character 0x1A, so it can be posted like a letter without any
    // key state. This first undo takes back the three letters of "ifx" together, though they came
    // as three messages.
    type(L"\x1A"); // Ctrl+Z
    EXPECT_EQ(text(), L"if  > 1 then \"if\"\r\n// sum");
    // The Backspace is a step of its own, apart from the typing that followed it, so this undo
    // brings back only the "x".
    type(L"\x1A");
    EXPECT_EQ(text(), L"if x > 1 then \"if\"\r\n// sum");
    // The typing of the second line goes, but the line break before it stays, because the break
    // belongs to the step of the first line.
    type(L"\x1A");
    EXPECT_EQ(text(), L"if x > 1 then \"if\"\r\n") << "each line typed is a step";
    type(L"\x19"); // Ctrl+Y
    EXPECT_EQ(text(), L"if x > 1 then \"if\"\r\n// sum");
    EXPECT_EQ(editor.getModelFlag(), 1u);
}

// Line lengths of 3, 5 and 1 are chosen so that moving up or down has to cut the column, and
// offsets have to count the line breaks.
TEST_F(EditorWindowTest, keysMoveTheCaretAndShiftSelects)
{
    editor.setText(L"abc\r\ndefgh\r\ni");
    editor.setCaret(1, 4);
    // The caret leaves column 4 of "defgh" for a line of three letters, so it can stand no further
    // right than column 3, the end of "abc".
    key(VK_UP);
    EXPECT_EQ(editor.caret(), (TextPosition{0, 3})) << "cut to the shorter line";
    key(VK_DOWN);
    key(VK_DOWN);
    EXPECT_EQ(editor.caret(), (TextPosition{2, 1}));
    // The third argument holds Ctrl down: Ctrl+Home goes to the start of the text, where Home
    // alone would stay in the line.
    key(VK_HOME, false, true);
    EXPECT_EQ(editor.caret(), (TextPosition{0, 0}));
    // Shift keeps the anchor at offset 0 while the caret moves, first to 1 and then to the end of
    // the line at 3, so both keys extend one selection.
    key(VK_RIGHT, true);
    key(VK_END, true);
    std::int32_t start = -1, end = -1;
    editor.getSelection(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
    EXPECT_EQ(editor.coloursAt({0, 1}).second, selectionBackground);
    EXPECT_EQ(drawnBackground({0, 1}), selectionBackground);
    // A character typed over a selection replaces it, so "abc" becomes "X" and the other lines
    // stay as they were.
    type(L"X");
    EXPECT_EQ(text(), L"X\r\ndefgh\r\ni");
    // Ctrl+End goes behind the "i", Left steps in front of it and Delete takes it, which leaves an
    // empty third line after the second break.
    key(VK_END, false, true);
    key(VK_LEFT);
    key(VK_DELETE);
    EXPECT_EQ(text(), L"X\r\ndefgh\r\n");
    // The first Backspace, at the start of the empty last line, removes the line break as a whole
    // and joins the lines; the second takes the "h".
    type(L"\b\b");
    EXPECT_EQ(text(), L"X\r\ndefg");

    editor.getSelection(start, end);
    EXPECT_EQ(start, end) << "with no selection both ends are the caret";
    // Offsets count a line break as two characters: 1 for "X", 2 for the break and 4 for "defg"
    // make 7.
    EXPECT_EQ(start, 7);
}

// A tab is one character in the text but reaches to the next stop when drawn, so positions are
// compared in pixels and not in columns.
TEST_F(EditorWindowTest, tabsAreTypedAndDrawnOnTheirStops)
{
    type(L"a\tb");
    EXPECT_EQ(text(), L"a\tb");
    // Column 2 lies just after the tab, so its x is the stop where "b" is drawn.
    const int tabStop = editor.pointOf({0, 2}).x;
    EXPECT_GT(tabStop, editor.pointOf({0, 1}).x);
    type(L"\r\tc");
    EXPECT_EQ(editor.pointOf({1, 1}).x, tabStop) << "a tab after one letter ends where a tab at the start does";
    // One pixel to the right of the stop falls in the cell of "b". The mapping back from pixels
    // must therefore give column 2, and not a column of the tab before it.
    EXPECT_EQ(editor.positionOf({tabStop + 1, 0}), (TextPosition{0, 2}));
}

// F2 goes to the next bookmark and Shift+F2 to the one before, both running round at the ends;
// Ctrl+F2 toggles the caret's line and Ctrl+Shift+F2 clears the bookmarks.
TEST_F(EditorWindowTest, bookmarksAreToggledAndVisitedByKeys)
{
    editor.setText(L"a\r\nb\r\nc\r\nd");
    editor.setCaret(1, 0);
    key(VK_F2, false, true);
    editor.setCaret(3, 0);
    key(VK_F2, false, true);
    EXPECT_THAT(editor.text().bookmarks(), ElementsAre(1, 3));
    key(VK_F2);
    EXPECT_EQ(editor.caret().line, 1) << "round from the last";
    key(VK_F2, true);
    EXPECT_EQ(editor.caret().line, 3);
    key(VK_F2, true, true);
    EXPECT_TRUE(editor.text().bookmarks().empty());

    // The scripted user has to exist before a search fails, because the message is then recorded
    // in its list, where the test can read it, and no box waits for a click.
    ScriptedUser user;
    EXPECT_TRUE(editor.markAll(L"C", FALSE));
    EXPECT_THAT(editor.text().bookmarks(), ElementsAre(2));
    EXPECT_EQ(editor.caret(), (TextPosition{2, 0}));
    EXPECT_FALSE(editor.markAll(L"zz", FALSE));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"Cannot find the string 'zz'.");
    EXPECT_EQ(user.messages[0].type, UINT{MB_OK | MB_ICONEXCLAMATION});
}

// One editor goes through a chain of replacements, and the count of recorded messages grows by one
// with each refusal or finished search.
TEST_F(EditorWindowTest, replaceTakesTheSelectedMatchThenSelectsTheNext)
{
    ScriptedUser user;
    editor.setText(L"a + a + a");
    // The three "a"s stand at 0, 4 and 8, and the middle one is selected. The replacement takes
    // it, and since "bb" is one longer, the next match has moved from 8 to 9.
    editor.selectRange(4, 5);
    EXPECT_TRUE(editor.replace(L"a", L"bb", TRUE, TRUE));
    EXPECT_EQ(text(), L"a + bb + a");
    std::int32_t start = -1, end = -1;
    editor.getSelection(start, end);
    EXPECT_EQ(start, 9);
    EXPECT_EQ(end, 10);
    // This call takes the selected last "a", and the one after it finds nothing further on. The
    // search does not go round: the "a" at offset 0 is left alone.
    EXPECT_TRUE(editor.replace(L"a", L"bb", TRUE, TRUE));
    EXPECT_FALSE(editor.replace(L"a", L"bb", TRUE, TRUE));
    EXPECT_EQ(text(), L"a + bb + bb");
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"Finished searching for 'a'.");

    // Column 11 is the end of "a + bb + bb", with both matches before the caret, so a replace-all
    // that began at the caret would find nothing. FALSE lets "BB" match "bb".
    editor.setCaret(0, 11);
    EXPECT_TRUE(editor.replaceAll(L"BB", L"c", FALSE)) << "replace-all starts at the top";
    EXPECT_EQ(text(), L"a + c + c");

    // The line holds 9 characters and "long" for "c" would make 12, over the limit of 10. The
    // replacement is refused as a whole, so no shortened line is left behind.
    editor.text().setMaxLineLength(10);
    editor.setCaret(0, 0);
    EXPECT_FALSE(editor.replace(L"c", L"long", TRUE, TRUE));
    EXPECT_EQ(text(), L"a + c + c");
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[1].text, L"Cannot replace text. Line would exceed 10 characters.");

    // "d" for "c" keeps the line at 9 characters, within the limit still in force, so the refusal
    // can come only from the read-only state.
    editor.text().setReadOnly(true);
    EXPECT_FALSE(editor.replace(L"c", L"d", TRUE, TRUE));
    ASSERT_EQ(user.messages.size(), 3u);
    EXPECT_EQ(user.messages[2].text, L"Text is read-only. Cannot perform replace.");
    type(L"x");
    EXPECT_EQ(text(), L"a + c + c") << "a read-only editor takes no typing";
}

// The menu is opened by a click inside the selection, by one outside it and from the keyboard; the
// three differ in what happens to the selection and the caret.
TEST_F(EditorWindowTest, theContextMenuOffersTheEditorsCommandsToTheParent)
{
    editor.setText(L"abc def");
    editor.selectRange(0, 3);
    POINT inside = editor.pointOf({0, 1});
    // WM_CONTEXTMENU carries screen coordinates while pointOf gives those of the client area, so
    // the point has to be converted before it is posted.
    ClientToScreen(editor.handle(), &inside);
    PostMessageW(editor.handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editor.handle()),
                 MAKELPARAM(inside.x, inside.y));
    // A shown menu runs a message loop of its own inside this call. The pump returns because the
    // parent ends the menu as soon as it hears that the menu is idle.
    pump();
    EXPECT_EQ(parent.menusShown, 1);
    EXPECT_THAT(parent.menuItems, ElementsAre(57643, 57644, 0, 57635, 57634, 57637, 0, 40267));
    EXPECT_TRUE(editor.hasSelection()) << "a click inside the selection keeps it";

    // Column 5 lies outside the selected columns 0 to 3, so the click first drops the selection
    // and puts the caret there, as a left click would.
    POINT outside = editor.pointOf({0, 5});
    ClientToScreen(editor.handle(), &outside);
    PostMessageW(editor.handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editor.handle()),
                 MAKELPARAM(outside.x, outside.y));
    pump();
    EXPECT_EQ(parent.menusShown, 2);
    EXPECT_FALSE(editor.hasSelection());
    EXPECT_EQ(editor.caret(), (TextPosition{0, 5}));

    // A position of (-1, -1) is how Windows says that the menu was asked for from the keyboard, so
    // there is no point to hit-test.
    PostMessageW(editor.handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editor.handle()), MAKELPARAM(-1, -1));
    pump();
    EXPECT_EQ(parent.menusShown, 3) << "the menu key";

    EXPECT_TRUE(editor.routeCommand(40267, 0, nullptr, nullptr));
    EXPECT_THAT(editor.text().bookmarks(), ElementsAre(0));
}

// Copy and paste are typed as the control characters that Ctrl+C and Ctrl+V make, and so take the
// same road as ordinary typing.
TEST_F(EditorWindowTest, theClipboardCarriesTextAndPasteNeedsAWritableEditor)
{
    // The clipboard belongs to the whole desktop, so the turn is held from here to the end of the
    // test, and the test stops if it did not get one.
    const ClipboardTurn turn;
    ASSERT_TRUE(turn);
    editor.setText(L"Sum (x)");
    editor.selectRange(0, 3);
    type(L"\x03"); // Ctrl+C
    // End drops the selection and puts the caret behind the bracket; without it, the next
    // characters would replace the selected "Sum".
    key(VK_END);
    type(L" + \x16"); // Ctrl+V
    EXPECT_EQ(text(), L"Sum (x) + Sum");
    EXPECT_EQ(editor.commandEnabled(57637), 1);
    editor.text().setReadOnly(true);
    // The paste command goes from enabled to disabled with the read-only state alone, since the
    // clipboard still holds "Sum". The typed Ctrl+V after it checks that the key is refused as
    // well as the command.
    EXPECT_EQ(editor.commandEnabled(57637), 0);
    type(L"\x16");
    EXPECT_EQ(text(), L"Sum (x) + Sum");
}

// What is offered depends on where the caret is: function names in plain formula text, field names
// inside braces.
TEST_F(EditorWindowTest, wordCompletionOffersTheCompilersFunctionsAndTheReportsFields)
{
    editor.setCompletionNames({L"Orders.Amount", L"Orders.Date"});
    // "ToTe" is enough to settle on one name, so Ctrl+Space completes it in place without a choice
    // to make.
    type(L"ToTe");
    key(VK_SPACE, false, true);
    EXPECT_EQ(text(), L"ToText");
    type(L" ({Orders.");
    EXPECT_THAT(editor.completions(), ElementsAre(L"Orders.Amount", L"Orders.Date")) << "no functions in braces";
    // The added letter narrows the two fields that begin with "Orders." to Orders.Amount, which
    // Ctrl+Space can then fill in.
    type(L"A");
    key(VK_SPACE, false, true);
    EXPECT_EQ(text(), L"ToText ({Orders.Amount");
    type(L"}, Zzz");
    key(VK_SPACE, false, true);
    EXPECT_EQ(text(), L"ToText ({Orders.Amount}, Zzz") << "nothing fits";
}

TEST_F(EditorWindowTest, theWordAtTheCaretAndOffsets)
{
    editor.setText(L"x := Length\r\n  (abc)  ");
    // "Length" covers columns 5 to 10, and column 8 is in its middle: the word is returned whole,
    // with the offset of its first letter.
    editor.setCaret(0, 8);
    std::int32_t start = -1;
    EXPECT_EQ(editor.getWordAtCaret(start), L"Length");
    EXPECT_EQ(start, 5);
    // Column 7 lies between the closing bracket and a blank, so no word touches the caret. The
    // start is then the caret's own offset: 11 for the first line, 2 for the break and 7 make 20.
    editor.setCaret(1, 7);
    EXPECT_EQ(editor.getWordAtCaret(start), L"");
    EXPECT_EQ(start, editor.offsetFromLineCol(1, 7));
    // A line or column below zero is brought up to zero and not refused.
    editor.setCaret(-3, -1);
    EXPECT_EQ(editor.caret(), (TextPosition{0, 0}));
    // The last argument limits how much of the text is taken: two characters of "// more" go in,
    // and the blanks and "(abc)" follow them unchanged.
    editor.insertAt(1, 0, L"// more", 2);
    EXPECT_EQ(editor.getLineText(1), L"//  (abc)  ");
    EXPECT_EQ(editor.offsetFromLineCol(-1, 2), 2);
    // The first line has 11 characters and its break two, so offset 13 is the start of the second
    // line, which is drawn one line height down.
    EXPECT_EQ(editor.pointFromOffset(13).y, editor.lineHeight());
}

// Makes a data object that offers the text in one clipboard format. The view is copied into a
// string first because a view need not end in a null, and the size is one more than the length so
// that the terminating null is offered too.
ComPtr<DataObject> offering(CLIPFORMAT format, std::wstring_view text)
{
    ComPtr<DataObject> data = makeComObject<DataObject>();
    const std::wstring terminated(text);
    data->offer(format, std::as_bytes(std::span(terminated.c_str(), terminated.size() + 1)));
    return data;
}

// The drop target's methods are called directly, in the order that OLE uses for a drag: DragEnter,
// which settles the effect, and then Drop.
TEST_F(EditorWindowTest, droppedUnicodeTextLandsWhereTheMouseIsInAWritableEditor)
{
    editor.setText(L"x + y");
    POINT at = editor.pointOf({0, 4});
    // OLE gives a drop target the mouse position in screen coordinates, so the client point at
    // column 4, in front of "y", is converted first.
    ClientToScreen(editor.handle(), &at);
    const POINTL point{at.x, at.y};
    // The effect starts as a move, which is neither of the answers expected below, so an effect
    // that the target left untouched would show.
    DWORD effect = DROPEFFECT_MOVE;
    IDropTarget& target = *editor.dropTarget();

    ASSERT_EQ(target.DragEnter(offering(CF_TEXT, L"no").get(), 0, point, &effect), S_OK);
    EXPECT_EQ(effect, DWORD{DROPEFFECT_NONE}) << "no Unicode text";
    // Each call gets a data object of its own, which lives until the call has returned. A drop
    // after a refused drag still succeeds, but inserts nothing.
    ASSERT_EQ(target.Drop(offering(CF_TEXT, L"no").get(), 0, point, &effect), S_OK);
    EXPECT_EQ(text(), L"x + y");

    const ComPtr<DataObject> sum = offering(CF_UNICODETEXT, L"Sum ");
    ASSERT_EQ(target.DragEnter(sum.get(), 0, point, &effect), S_OK);
    EXPECT_EQ(effect, DWORD{DROPEFFECT_COPY});
    EXPECT_EQ(editor.caret(), (TextPosition{0, 4})) << "the caret follows the mouse";
    // The four characters of "Sum " go in at column 4, in front of "y", and one undo takes the
    // whole drop back.
    ASSERT_EQ(target.Drop(sum.get(), 0, point, &effect), S_OK);
    EXPECT_EQ(text(), L"x + Sum y");
    type(L"\x1A");
    EXPECT_EQ(text(), L"x + y");

    // The same object that was accepted before is now refused, so the read-only state alone
    // decides the effect.
    editor.text().setReadOnly(true);
    ASSERT_EQ(target.DragEnter(sum.get(), 0, point, &effect), S_OK);
    EXPECT_EQ(effect, DWORD{DROPEFFECT_NONE});
    ASSERT_EQ(target.Drop(sum.get(), 0, point, &effect), S_OK);
    EXPECT_EQ(text(), L"x + y");
}

} // namespace
} // namespace zentyr::test

// The editor's text: offsets and positions, steps that undo and redo, the longest line, bookmarks that follow their
// lines, and the searches and replacements.

#include "ui/edit/EditText.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

using ::testing::ElementsAre;

TEST(EditText, offsetsCountEachLineEndAsTwoCharacters)
{
    EditText text;
    text.load(L"ab\ncde\r\n\rf");
    ASSERT_EQ(text.lineCount(), 4);
    EXPECT_EQ(text.text(), L"ab\r\ncde\r\n\r\nf");

    struct Case
    {
        std::int32_t offset;
        TextPosition position;
    } const cases[] = {{0, {0, 0}}, {2, {0, 2}}, {4, {1, 0}}, {7, {1, 3}}, {9, {2, 0}}, {11, {3, 0}}, {12, {3, 1}}};
    for (const Case& item : cases) {
        EXPECT_EQ(text.positionOf(item.offset), item.position) << item.offset;
        EXPECT_EQ(text.offsetOf(item.position), item.offset) << item.offset;
    }
    EXPECT_EQ(text.positionOf(99), (TextPosition{3, 1}));
    EXPECT_EQ(text.positionOf(3), (TextPosition{0, 2})) << "inside a line end";
    EXPECT_EQ(text.offsetOf({1, 50}), 7) << "a column past the end is cut to the end";
}

TEST(EditText, undoAndRedoWalkTheStepsAndTypingIsOneStep)
{
    EditText text;
    text.load(L"x = 1");
    EXPECT_FALSE(text.modified());
    EXPECT_FALSE(text.canUndo());

    for (const wchar_t character : std::wstring_view(L" + 23"))
        ASSERT_EQ(text.type(text.endPosition(), character), EditResult::done);
    ASSERT_EQ(text.insert({0, 0}, L"// sum\r\n"), EditResult::done);
    ASSERT_EQ(text.erase({{1, 0}, {1, 2}}), EditResult::done);
    EXPECT_EQ(text.text(), L"// sum\r\n= 1 + 23");
    EXPECT_TRUE(text.modified());

    EXPECT_EQ(text.undo(), (TextRange{{1, 0}, {1, 2}}));
    EXPECT_EQ(text.text(), L"// sum\r\nx = 1 + 23");
    ASSERT_TRUE(text.undo());
    EXPECT_EQ(text.text(), L"x = 1 + 23");
    ASSERT_TRUE(text.undo());
    EXPECT_EQ(text.text(), L"x = 1") << "the typed characters are one step";
    EXPECT_FALSE(text.undo());

    ASSERT_TRUE(text.redo());
    ASSERT_TRUE(text.redo());
    EXPECT_EQ(text.text(), L"// sum\r\nx = 1 + 23");
    ASSERT_EQ(text.insert({0, 0}, L"a"), EditResult::done);
    EXPECT_FALSE(text.canRedo()) << "a new step drops what could be redone";

    text.clearUndo();
    EXPECT_FALSE(text.canUndo());
    EXPECT_EQ(text.text(), L"a// sum\r\nx = 1 + 23");
}

TEST(EditText, typingElsewhereOrALineBreakStartsANewStep)
{
    EditText text;
    ASSERT_EQ(text.type({0, 0}, L'a'), EditResult::done);
    ASSERT_EQ(text.type({0, 1}, L'b'), EditResult::done);
    ASSERT_EQ(text.type({0, 0}, L'c'), EditResult::done);
    ASSERT_EQ(text.type({0, 3}, L'\r'), EditResult::done);
    ASSERT_EQ(text.type({1, 0}, L'd'), EditResult::done);
    EXPECT_EQ(text.text(), L"cab\r\nd");
    ASSERT_TRUE(text.undo());
    EXPECT_EQ(text.text(), L"cab\r\n");
    ASSERT_TRUE(text.undo());
    EXPECT_EQ(text.text(), L"cab");
    ASSERT_TRUE(text.undo());
    EXPECT_EQ(text.text(), L"ab");
}

TEST(EditText, aReadOnlyTextOrALineTooLongChangesNothing)
{
    EditText text;
    text.load(L"abc\r\nde");
    text.setMaxLineLength(5);
    EXPECT_EQ(text.insert({0, 3}, L"xyz"), EditResult::lineTooLong);
    EXPECT_EQ(text.erase({{0, 3}, {1, 0}}), EditResult::done) << "joining gives five columns, which fit";
    EXPECT_EQ(text.text(), L"abcde");
    EXPECT_EQ(text.type({0, 5}, L'f'), EditResult::lineTooLong);
    EXPECT_EQ(text.insert({0, 2}, L"123\r\n"), EditResult::done) << "the break keeps both lines short";
    EXPECT_EQ(text.text(), L"ab123\r\ncde");
    EXPECT_EQ(text.insert({0, 0}, L"1234567\r\n"), EditResult::lineTooLong);

    text.setReadOnly(true);
    EXPECT_EQ(text.insert({0, 0}, L"a"), EditResult::readOnly);
    EXPECT_EQ(text.setText(L"new"), EditResult::readOnly);
    EXPECT_FALSE(text.undo());
    EXPECT_EQ(text.text(), L"ab123\r\ncde");
}

TEST(EditText, bookmarksFollowTheirLinesAndGoRound)
{
    EditText text;
    text.load(L"0\n1\n2\n3\n4");
    text.toggleBookmark(1);
    text.toggleBookmark(3);
    text.toggleBookmark(4);
    text.toggleBookmark(4);
    text.toggleBookmark(9);
    EXPECT_THAT(text.bookmarks(), ElementsAre(1, 3));
    EXPECT_EQ(text.nextBookmark(1), 3);
    EXPECT_EQ(text.nextBookmark(3), 1);
    EXPECT_EQ(text.previousBookmark(1), 3);
    EXPECT_EQ(text.previousBookmark(2), 1);

    ASSERT_EQ(text.insert({0, 0}, L"a\r\nb\r\n"), EditResult::done);
    EXPECT_THAT(text.bookmarks(), ElementsAre(3, 5));
    ASSERT_EQ(text.erase({{2, 1}, {4, 0}}), EditResult::done) << "line 3 goes into line 2";
    EXPECT_THAT(text.bookmarks(), ElementsAre(3));

    text.clearBookmarks();
    EXPECT_FALSE(text.nextBookmark(0));
    text.load(L"Sum\nx\nsum(y)\nz");
    EXPECT_EQ(text.markAll(L"SUM", false), 0);
    EXPECT_THAT(text.bookmarks(), ElementsAre(0, 2));
    text.clearBookmarks();
    EXPECT_EQ(text.markAll(L"sum", true), 2);
    EXPECT_FALSE(text.markAll(L"none", false));
}

TEST(EditText, findSearchesEachWayFromAPlace)
{
    EditText text;
    text.load(L"Amount + amount\nno\nAMOUNT");
    EXPECT_EQ(text.find(L"amount", false, true, {0, 0}), (TextRange{{0, 0}, {0, 6}}));
    EXPECT_EQ(text.find(L"amount", false, true, {0, 1}), (TextRange{{0, 9}, {0, 15}}));
    EXPECT_FALSE(text.find(L"amount", true, true, {0, 10}));
    EXPECT_EQ(text.find(L"AMOUNT", true, true, {1, 0}), (TextRange{{2, 0}, {2, 6}}));
    EXPECT_EQ(text.find(L"amount", false, false, {0, 15}), (TextRange{{0, 9}, {0, 15}}))
        << "a match that ends at the place is found going up";
    EXPECT_EQ(text.find(L"amount", false, false, {0, 14}), (TextRange{{0, 0}, {0, 6}}));
    EXPECT_EQ(text.find(L"amount", false, false, {1, 1}), (TextRange{{0, 9}, {0, 15}}));
    EXPECT_FALSE(text.find(L"", false, true, {0, 0}));
}

TEST(EditText, theLineEndSearchIgnoresTrailingBlanks)
{
    EditText text;
    text.load(L"x := total\nthen total  \r\nlast");
    EXPECT_EQ(text.findLineEnding(L"total", 0), (TextPosition{0, 10}));
    EXPECT_EQ(text.findLineEnding(L"total", 1), (TextPosition{1, 12}));
    EXPECT_EQ(text.findLineEnding(L"Total", 0), (TextPosition{2, 4})) << "exact case, else the end of the text";
}

TEST(EditText, replaceNextAndReplaceAll)
{
    EditText text;
    text.load(L"a + a\nb\na");
    TextRange match;
    EXPECT_EQ(text.replaceNext(L"a", L"xy", true, true, {0, 1}, &match), ReplaceOutcome::replaced);
    EXPECT_EQ(match, (TextRange{{0, 4}, {0, 5}}));
    EXPECT_EQ(text.text(), L"a + xy\r\nb\r\na");
    EXPECT_EQ(text.replaceNext(L"q", L"r", true, true, {0, 0}), ReplaceOutcome::notFound);
    text.setMaxLineLength(6);
    EXPECT_EQ(text.replaceNext(L"a", L"zz", true, true, {0, 0}), ReplaceOutcome::lineTooLong);
    EXPECT_EQ(text.text(), L"a + xy\r\nb\r\na");

    text.setMaxLineLength(EditText::defaultMaxLineLength);
    text.toggleBookmark(2);
    EXPECT_EQ(text.replaceAll(L"A", L"(c)", false), 2);
    EXPECT_EQ(text.text(), L"(c) + xy\r\nb\r\n(c)");
    EXPECT_THAT(text.bookmarks(), ElementsAre(2));
    ASSERT_TRUE(text.undo());
    EXPECT_EQ(text.text(), L"a + xy\r\nb\r\na") << "replace all is one step";
    EXPECT_EQ(text.replaceAll(L"none", L"x", false), 0);

    text.setReadOnly(true);
    EXPECT_EQ(text.replaceNext(L"a", L"b", true, true, {0, 0}), ReplaceOutcome::readOnly);
    EXPECT_EQ(text.replaceAll(L"a", L"b", true), 0);
}

TEST(EditText, theWordAtTheCaretJoinsTheWordCharactersOnEitherSide)
{
    EditText text;
    text.load(L"Sum ({x.y}, 12)  z\n");
    struct Case
    {
        std::int32_t column;
        std::wstring_view word;
        std::int32_t start;
    } const cases[] = {
        {3, L"Sum", 0},  // right after a word that a blank follows
        {1, L"Sum", 0},  // inside a word
        {0, L"Sum", 0},  // before a word
        {5, L"", 5},     // between "(" and "{"
        {7, L"x", 6},    // after "x", before "."
        {8, L"y", 8},    // after ".", before "y"
        {13, L"12", 12}, // inside a number
        {16, L"", 16},   // between two blanks
        {18, L"z", 17},  // at the end of the line
    };
    for (const Case& item : cases) {
        std::int32_t start = -1;
        EXPECT_EQ(text.wordAt({0, item.column}, start), item.word) << item.column;
        EXPECT_EQ(start, item.start) << item.column;
    }
    std::int32_t start = -1;
    EXPECT_EQ(text.wordAt({1, 0}, start), L"") << "an empty line";
    EXPECT_EQ(start, 0);
}

} // namespace
} // namespace zentyr::ui

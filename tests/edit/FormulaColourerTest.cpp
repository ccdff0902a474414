// Formula lines coloured by the scanner's tokens, shown one letter a character: K keyword, C comment, . text.

#include "formula/FLFormulaInterface.h"
#include "ui/edit/EditLangConfig.h"
#include "ui/edit/FormulaColourer.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

// The tests colour single lines and compare the result, as a string of one letter for each
// character, with the string expected. The helper colours() turns the colourer's runs into letters
// and checks on the way that the runs cover the line without gap or overlap. The styles are found
// by name in the shared configuration, so the constructor must add them before a line is coloured.
// A test may change that configuration first, since a new colourer is built for each line.
class FormulaColourerTest : public ::testing::Test
{
protected:
    FormulaColourerTest()
    {
        // The four names matter more than the colours: "Keyword" and "Comment" are looked up again
        // in colours(), and a run of any other style is shown as a dot.
        EXPECT_TRUE(config.addStyle(L"Text", nullptr, 1, 0, 0, 0xFFFFFF, 0));
        EXPECT_TRUE(config.addStyle(L"Text Selection", nullptr, 1, 0xFFFFFF, 0, 0, 0));
        EXPECT_TRUE(config.addStyle(L"Keyword", nullptr, 1, 0xFF0000, 0, 0xFFFFFF, 0));
        EXPECT_TRUE(config.addStyle(L"Comment", nullptr, 1, 0x008000, 0, 0xFFFFFF, 0));
    }

    // Builds the letters run by run. For "if x" a keyword run of 2 gives "KK" and the text after
    // it "..", so the result is "KK..".
    std::wstring colours(std::wstring_view line, FormulaSyntax syntax = FormulaSyntax::zentyrScript)
    {
        const FormulaColourer colourer(host, syntax, config);
        std::wstring letters;
        std::int32_t next = 0;
        for (const ColourRun& run : colourer.colourLine(line)) {
            // A run must begin where the last one ended. This finds a gap or an overlap, which the
            // finished string could hide when two mistakes cancel out.
            EXPECT_EQ(run.start, next) << "runs cover the line in order";
            next = run.start + run.length;
            const wchar_t letter = run.style == config.findStyle(L"Keyword")   ? L'K'
                                   : run.style == config.findStyle(L"Comment") ? L'C'
                                                                               : L'.';
            letters.append(static_cast<std::size_t>(run.length), letter);
        }
        // The last run has to reach the end of the line. For an empty line there need be no run,
        // and both sides are 0.
        EXPECT_EQ(next, static_cast<std::int32_t>(line.size()));
        return letters;
    }

    FLFormulaInterface host;
    CSSECEditLangConfig config;
};

// The cases set words against places where the same letters are not words: "if" and "rem" inside
// quotes stay text, with either kind of quote. A comment runs to the end of the line, its trailing
// blanks included.
TEST_F(FormulaColourerTest, zentyrScriptWordsCommentsAndStrings)
{
    struct Case
    {
        std::wstring_view line;
        std::wstring_view colours;
    } const cases[] = {
        {L"if x > 1 then \"if\" else 'rem' // a comment", L"KK.......KKKK......KKKK.......CCCCCCCCCCCC"},
        {L"ToText (Sum, 2)", L"KKKKKK..KKK...."},
        {L"TRUE and not false", L"KKKK.KKK.KKK.KKKKK"},
        {L"  // only a comment  ", L"..CCCCCCCCCCCCCCCCCCC"},
        {L"1.5 * #2005-01-31# + {Orders.Amount}", L"...................................."},
        {L"", L""},
    };
    // Each case is printed with its line when it fails, and the loop goes on to the rest.
    for (const Case& item : cases)
        EXPECT_EQ(colours(item.line), item.colours) << std::wstring(item.line);
}

TEST_F(FormulaColourerTest, anErrorIsColouredAsTextAndScanningGoesOnAfterIt)
{
    // An unknown field, an unclosed string and a character that is no operator stop the scanner; what follows is still
    // coloured.
    EXPECT_EQ(colours(L"{no.field} + Len (\"abc"), L".............KKK......");
    // Two characters stop the scanner here, one before "if" and one before "then"; both words are
    // still coloured, so it starts again after each error.
    EXPECT_EQ(colours(L"@ if ` then"), L"..KK...KKKK");
    // A string that is not closed takes the rest of the line with it, so the "if" in it is text
    // like the other characters.
    EXPECT_EQ(colours(L"\"open if"), L"........");
}

// In this syntax a single quote begins a comment, where in ZentyrScript it begins a string.
TEST_F(FormulaColourerTest, dedudOvovozRemarksAndQuotesAreComments)
{
    // The comment starts at column 14 and runs for 12 characters: the quotes inside it neither end
    // it nor begin a string, and "rem" is no keyword there.
    EXPECT_EQ(colours(L"Formula = \"a\" ' it's 'rem'", FormulaSyntax::dedudOvovoz), L"..............CCCCCCCCCCCC");
    // The word Rem is itself a keyword, and the comment begins with the blank after it.
    EXPECT_EQ(colours(L"If x Then Rem a remark", FormulaSyntax::dedudOvovoz), L"KK...KKKK.KKKCCCCCCCCC");
    EXPECT_EQ(colours(L"x = Len (y) ' remark", FormulaSyntax::dedudOvovoz), L"....KKK.....CCCCCCCC");
    // The slashes are plain text here, so the line is scanned on and its "not" is found as an
    // operator word.
    EXPECT_EQ(colours(L"// not a comment", FormulaSyntax::dedudOvovoz), L"...KKK..........")
        << "only ZentyrScript comments begin with //";
}

TEST_F(FormulaColourerTest, theConfigurationsKeywordsLeaveOutTheExcludedWords)
{
    // The third list is taken away from the second, so "Sum" is configured and excluded at once,
    // and the exclusion wins.
    ASSERT_TRUE(config.setKeywords(L"Keyword", L"if then else Sum", L"Sum"));
    // The words match whatever their case: "IF" and "THEN" are coloured by the lower-case entries,
    // while "sum" is left out by the excluded "Sum".
    EXPECT_EQ(colours(L"IF sum (x) THEN 1"), L"KK.........KKKK..");
    EXPECT_EQ(colours(L"notaword then"), L".........KKKK") << "a configured word that the scanner does not know";
}

} // namespace
} // namespace zentyr::ui

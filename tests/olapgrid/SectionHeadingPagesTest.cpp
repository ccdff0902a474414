// An OLAP grid's section heading on the page, read back from the PDF: each group's grid is headed by the member of its
// slice (after the dimension's caption when the heading asks for it), the heading stands above the grid or to the left
// of its cells, and a heading taller than the room goes on over pages before the grid starts below it.
#include "model/objects/text/RDTextObject.h"
#include "model/olap/RDOlapGridSectionHeadingObject.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// A word of a page, with the page's number.
struct PlacedWord
{
    std::size_t page;
    Word word;
};

class SectionHeadingPages : public OlapGridOverPicks
{
protected:
    /// The heading placed as asked, with `labels` labels of the measures' slice, each of `size`.
    void showHeading(OlapHeadingPlacement placement, std::size_t labels, bool withDimension,
                     TwipsSize size = {1800, 240})
    {
        showSliceLabels(*report().grid, placement, labels, size, withDimension ? 1 : 0);
    }

    RDOlapGridSectionHeadingObject& heading() const { return *report().grid->getHeading(); }

    /// Every word of the PDF that is one of `texts`, in the order printed.
    std::vector<PlacedWord> printed(const std::vector<std::string>& texts) const
    {
        std::vector<PlacedWord> found;
        const std::vector<Page> pages = exportPdfPages(*report().document);
        for (std::size_t page = 0; page < pages.size(); ++page)
            for (const std::vector<Word>& line : linesOfPage(pages[page]))
                for (const Word& word : line)
                    if (std::ranges::count(texts, word.text) != 0)
                        found.push_back({page, word});
        return found;
    }

    std::vector<std::string> regions() const
    {
        return sales().rows("SELECT DISTINCT region FROM customers ORDER BY region");
    }
    std::vector<std::string> years() const { return sales().rows("SELECT DISTINCT year FROM sales ORDER BY year"); }
};

// In the header of each group of the picks by measure, the heading names the group's measure, the first value of the
// slice's level field, after the dimension's caption; the grid's column headings start below it.
TEST_P(SectionHeadingPages, EachGroupsHeadingNamesItsMemberAboveItsGrid)
{
    buildInGroupsOfMeasures();
    showHeading(OlapHeadingPlacement::above, 1, true, {3600, 240});
    const std::vector<std::string> measures = picks().rows("SELECT DISTINCT measure FROM picks ORDER BY measure");
    std::vector<std::string> texts = measures;
    texts.insert(texts.end(), {"Measures", "=", years().front()});
    const std::vector<PlacedWord> words = printed(texts);

    std::vector<std::string> captions;
    for (std::size_t i = 0; i + 2 < words.size(); ++i)
        if (words[i].word.text == "Measures" && words[i + 1].word.text == "=") {
            const PlacedWord& member = words[i + 2];
            captions.push_back(member.word.text);
            EXPECT_NEAR(member.word.top, words[i].word.top, 1.0) << "one line";
            // The next word of the first year is the column heading of this group's grid.
            const auto year = std::find_if(words.begin() + static_cast<std::ptrdiff_t>(i), words.end(),
                                           [&](const PlacedWord& word) { return word.word.text == years().front(); });
            ASSERT_NE(year, words.end());
            EXPECT_EQ(year->page, member.page);
            EXPECT_GE(year->word.top, member.word.bottom) << "the grid starts below its heading";
        }
    EXPECT_EQ(captions, measures);
}

// A slice on one member shows the member alone; beside the grid, the heading stands left of the row labels.
TEST_P(SectionHeadingPages, AHeadingBesideTheGridShowsItsMemberLeftOfTheCells)
{
    build("CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1);");
    showHeading(OlapHeadingPlacement::left, 1, false);
    std::vector<std::string> texts = regions();
    texts.insert(texts.end(), {"Amount", "Measures"});
    const std::vector<PlacedWord> words = printed(texts);
    const auto count = [&](const std::string& text) {
        return std::ranges::count_if(words, [&](const PlacedWord& word) { return word.word.text == text; });
    };
    ASSERT_EQ(count("Amount"), 1);
    EXPECT_EQ(count("Measures"), 0);
    const Word& caption =
        std::ranges::find_if(words, [](const PlacedWord& word) { return word.word.text == "Amount"; })->word;
    for (const PlacedWord& word : words)
        if (word.word.text != "Amount")
            EXPECT_GT(word.word.left, caption.right) << word.word.text << " stands right of the heading";
}

// Rows of labels taller than a page: the rows that fit print, the others on the next page, each once, and the grid
// starts below the last of them with SQL's figures.
TEST_P(SectionHeadingPages, AHeadingTallerThanThePageGoesOnBeforeItsGrid)
{
    build("CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1);");
    constexpr std::size_t labels = 8;
    // Each label fills the heading's width, so that each has a row of its own.
    showHeading(OlapHeadingPlacement::above, labels, false, {5000, 2400});
    ASSERT_EQ(heading().lines().size(), labels);
    std::vector<std::string> texts = regions();
    texts.push_back("Amount");
    const std::vector<PlacedWord> words = printed(texts);
    std::vector<const PlacedWord*> captions;
    for (const PlacedWord& word : words)
        if (word.word.text == "Amount")
            captions.push_back(&word);
    ASSERT_EQ(captions.size(), labels) << "each row once";
    EXPECT_GT(captions.back()->page, captions.front()->page);
    const auto firstRegion =
        std::ranges::find_if(words, [&](const PlacedWord& word) { return word.word.text != "Amount"; });
    ASSERT_NE(firstRegion, words.end());
    EXPECT_EQ(firstRegion->page, captions.back()->page);
    EXPECT_GT(firstRegion->word.top, captions.back()->word.bottom);
    for (std::size_t i = 1; i < captions.size(); ++i)
        if (captions[i]->page == captions[i - 1]->page)
            EXPECT_GT(captions[i]->word.top, captions[i - 1]->word.bottom) << "rows do not overlap";
}

INSTANTIATE_TEST_SUITE_P(Databases, SectionHeadingPages,
                         testing::Values(SalesDatabase::sqlite, SalesDatabase::postgres),
                         [](const auto& info) { return PrintToString(info.param); });

} // namespace
} // namespace zentyr::test

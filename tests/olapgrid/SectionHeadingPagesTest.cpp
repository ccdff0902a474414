// An OLAP grid's section heading on the page, read back from the PDF: each group's grid is headed by the member of its
// slice (after the dimension's caption when the heading asks for it), the heading stands above the grid or to the left
// of its cells, and a heading taller than the room goes on over pages before the grid starts below it.
#include "document/ReportSavedData.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "formats/object/RDReportObjectFormat.h"
#include "grids/DSOlapGridInstance.h"
#include "model/objects/text/RDTextObject.h"
#include "model/olap/RDOlapGridSectionHeadingObject.h"
#include "pages/generator/PFPageStartState.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "pages/grid/PFFormattedGridObjectState.h"
#include "pages/grid/PFFormattedOlapGridObject.h"
#include "pages/grid/PFFormattedOlapGridSectionHeadingObject.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/StreamFixtures.h"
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

    /// A window at the report's first record; false when the data cannot be read.
    bool openFirstRecord()
    {
        DataSourceManager& manager = report().document->savedData().manager();
        DSDataSourceBase* found = nullptr;
        EXPECT_OK(manager.getDataSource(DSDataSourceParameters(report().document.get()), found));
        EXPECT_OK(manager.checkForDataSourceChanges(found, {}));
        auto* source = found ? objectCast<DSDataSource>(found) : nullptr;
        if (!source || failed(source->startBackgroundProcessing(nullptr, 0, false)))
            return false;
        m_window = makeRef<DSRecordWindow>(source);
        return succeeded(m_window->moveToRecord(DSRecordPosition{}, nullptr, false, 0, true));
    }

    /// The grid formatted at that record with the room's bottom at `bottom`, the next page's state in `next`;
    /// `atTop` on a page that it starts at the top of. With `resume`, the grid goes on from the page before.
    Status formatAtFirstRecord(PFFormattedOlapGridObject& grid, Twips bottom, PFPageStartState* next,
                               bool atTop = false, PFPageStartState* resume = nullptr) const
    {
        RETURN_IF_ERROR(grid.initFromReportObject(m_window.get()));
        grid.setContinuedFromPreviousPage(resume != nullptr);
        bool dropped = false;
        return grid.format({.room = {20000, bottom},
                            .resumeState = resume,
                            .nextState = next,
                            .window = m_window.get(),
                            .atTop = atTop},
                           dropped);
    }

    /// In the groups of measures, a heading above the grid with two labels that name the dimension; the grid
    /// formatted at the first record with room to spare.
    void formatTwoCaptions(std::unique_ptr<PFFormattedOlapGridObject>& grid)
    {
        buildInGroupsOfMeasures();
        showHeading(OlapHeadingPlacement::above, 2, true, {3600, 240});
        ASSERT_TRUE(openFirstRecord());
        grid = std::make_unique<PFFormattedOlapGridObject>(*report().grid, nullptr);
        ASSERT_OK(formatAtFirstRecord(*grid, 100000, nullptr));
        ASSERT_NE(grid->getHeading(), nullptr);
    }

    std::vector<std::string> regions() const
    {
        return sales().rows("SELECT DISTINCT region FROM customers ORDER BY region");
    }
    std::vector<std::string> years() const { return sales().rows("SELECT DISTINCT year FROM sales ORDER BY year"); }

private:
    RefPtr<DSRecordWindow> m_window;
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

// A heading taller than the page at the top of the first, whose narrow labels wrap their captions a letter a line: the
// page bottom cuts a label between its lines, and the next page goes on with the lines that it cut, each once, in
// order, as the caption that the label shows and not the text of its design.
TEST_P(SectionHeadingPages, ALabelCutAtThePageBottomGoesOnWithEachOfItsLinesOnce)
{
    build("CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1);");
    constexpr std::size_t labels = 8;
    showHeading(OlapHeadingPlacement::above, labels, true, {5000, 4300});
    // Wide labels alone in their rows, and between them narrow ones that grow.
    for (std::size_t i = 0; i < labels; ++i) {
        RDTextObject& label = *heading().elements()[i]->getTextObject();
        label.setSize({i % 2 == 0 ? 9000 : 150, 4300});
        label.getObjectFormat().canGrow = true;
    }
    heading().layoutLines();
    report().grid->recalcLayout();
    ASSERT_EQ(heading().lines().size(), labels);

    const std::vector<Page> pages = exportPdfPages(*report().document);
    ASSERT_GE(pages.size(), 2u) << "the heading goes on over pages";
    // The heading's words, up to the grid's first year.
    const std::string firstYear = years().front();
    std::string captions;
    bool atGrid = false;
    for (const Page& page : pages)
        for (const std::vector<Word>& line : linesOfPage(page))
            for (const Word& word : line) {
                atGrid = atGrid || word.text == firstYear;
                if (!atGrid)
                    captions += word.text;
            }
    EXPECT_TRUE(atGrid);
    std::string expected;
    for (std::size_t i = 0; i < labels; ++i)
        expected += "Measures=Amount";
    EXPECT_EQ(captions, expected);
}

// On the formatted grid, a point on a label hits the label with its running number, elsewhere on the heading the
// heading; a search meets the labels' captions before the grid's texts.
TEST_P(SectionHeadingPages, APointOnTheHeadingHitsItsLabelAndASearchMeetsTheCaptionsFirst)
{
    std::unique_ptr<PFFormattedOlapGridObject> formatted;
    ASSERT_NO_FATAL_FAILURE(formatTwoCaptions(formatted));
    PFFormattedOlapGridObject& grid = *formatted;
    const auto& rows = grid.getHeading()->rows();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0]->elements().size(), 2u);
    const PFFormattedReportObject& second = *rows[0]->elements()[1];

    PFGridHitResult hit = grid.hitTest({second.getX() + 10, second.getY() + 10});
    EXPECT_EQ(hit.hit, PFGridHit::sectionHeadingLabel);
    EXPECT_EQ(hit.rowGroup, 1);
    EXPECT_EQ(hit.object, &second);
    hit = grid.hitTest({grid.getHeading()->getX() + 10, grid.getHeading()->getY() + 10});
    EXPECT_EQ(hit.hit, PFGridHit::sectionHeading);
    EXPECT_EQ(hit.object, grid.getHeading());
    EXPECT_EQ(hit.rowGroup, -1);

    // The first record picks Amount; the grid's own texts name no measure.
    const std::vector<PFFormattedReportObject*> matches = grid.collectMatches(L"Measures = Amount");
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0], rows[0]->elements()[0].get());
    EXPECT_EQ(matches[1], &second);
    EXPECT_FALSE(grid.collectMatches(L"North").empty()) << "the grid's own texts after them";
}

// The heading's page records: record 85, each label as a grid cell's text with its lines (the caption, not the label's
// own text), then record 86; among the definition objects, the heading's record 84.
TEST_P(SectionHeadingPages, TheHeadingsPageRecordsHoldItsLabelsWithTheirLines)
{
    std::unique_ptr<PFFormattedOlapGridObject> formatted;
    ASSERT_NO_FATAL_FAILURE(formatTwoCaptions(formatted));
    PFFormattedOlapGridObject& grid = *formatted;
    CSMemFile file;
    const std::unique_ptr<EpfPageWriter> writer = EpfPageWriter::create(file);
    ASSERT_OK(grid.getHeading()->prepareForEpf(*writer));
    ASSERT_OK(grid.getHeading()->writeToEpf(*writer, 0, 0));
    ASSERT_OK(writer->stream().flushBuffer());
    const std::vector<int> tags = recordTags(file.bytes());
    ASSERT_GE(tags.size(), 2u);
    EXPECT_EQ(tags.front(), 85);
    EXPECT_EQ(tags.back(), 86);
    EXPECT_EQ(std::ranges::count(tags, 59), 2) << "each label with its lines";
    EXPECT_EQ(std::ranges::count(tags, 60), 2);
    EXPECT_EQ(std::ranges::count(tags, 61), 0);

    const std::vector<std::byte> definition =
        storedRecords([&](CSRecordStream& stream) { return heading().writePageRecord(stream); });
    EXPECT_EQ(recordTags(definition), std::vector<int>{84});
    ASSERT_OK(loadRecords(definition, [](CSRecordStream& stream) {
        RecordHeader header;
        RETURN_IF_ERROR(stream.readRecordHeader(header));
        EXPECT_EQ(header.version, 0x550);
        return stream.closeRecord();
    }));
}

// Where the room ends within the heading, the rows that fit stay with the row that reaches past the room, kept for the
// page bottom to cut, and the next page's state of the grid names that row. A page bottom that cuts a row of a heading
// that may be split takes that row to the next page; one that cuts the first row, or any row of a heading that keeps
// together, takes the grid whole, unless the grid stands at the top of the page.
TEST_P(SectionHeadingPages, AHeadingCutByThePageGoesOnFromItsFirstUnfinishedRow)
{
    buildInGroupsOfMeasures();
    showHeading(OlapHeadingPlacement::above, 3, false, {5000, 1000});
    ASSERT_EQ(heading().lines().size(), 3u);
    ASSERT_TRUE(openFirstRecord());
    const Twips top = heading().getPosition().y;
    const RefPtr<PFPageStartState> next(PFPageStartState::firstPage(2, nullptr, 0, nullptr, nullptr, 2));
    PFFormattedOlapGridObject grid(*report().grid, nullptr);
    // Rows at 100 to 1100 and 1200 to 2200 fit; the third, from 2300 to 3300, reaches past the room and stays for the
    // page bottom to cut.
    ASSERT_OK(formatAtFirstRecord(grid, top + 2500, next.get()));
    ASSERT_NE(grid.getHeading(), nullptr);
    EXPECT_EQ(grid.getHeading()->rows().size(), 3u);
    EXPECT_TRUE(grid.continuesOnNextPage());
    EXPECT_EQ(grid.getHeight(), 3300);
    const auto* state = dynamic_cast<const PFFormattedGridObjectState*>(next->getObjectState(*report().grid));
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->isHeadingDone());
    EXPECT_EQ(state->getHeadingRow(), 2);
    EXPECT_EQ(state->getStartRow(), 0u);

    bool done = true;
    ASSERT_OK(grid.split({.limit = {20000, top + 1500}, .nextState = next.get()}, done));
    EXPECT_FALSE(done) << "a heading that keeps together, as a new one does, moves whole";

    heading().getObjectFormat().keepTogether = false;
    PFFormattedOlapGridObject cut(*report().grid, nullptr);
    ASSERT_OK(formatAtFirstRecord(cut, top + 2500, next.get()));
    ASSERT_OK(cut.split({.limit = {20000, top + 1500}, .nextState = next.get()}, done));
    EXPECT_TRUE(done);
    EXPECT_EQ(cut.getHeading()->rows().size(), 1u);
    EXPECT_EQ(cut.getHeight(), 1500);
    EXPECT_EQ(state->getHeadingRow(), 1);
    ASSERT_OK(cut.split({.limit = {20000, top + 500}, .nextState = next.get()}, done));
    EXPECT_FALSE(done) << "the first row cut: the grid moves whole";
    ASSERT_OK(cut.split({.limit = {20000, top + 500}, .nextState = next.get(), .atTop = true}, done));
    EXPECT_TRUE(done) << "but not from the top of a page";
    EXPECT_EQ(cut.getHeading()->rows().size(), 1u);
}

// Rows of 1000 with gaps of 100 from the heading's top: the gap below the last row is left out where it alone passes
// the room, and the grid goes to the next page; a room that ends above the first row takes the heading whole to the
// next page, filling what is left of this one, unless the page is empty, where it can never print.
TEST_P(SectionHeadingPages, TheRoomLeftDecidesTheHeadingsLastGapAndWhetherItCanStart)
{
    buildInGroupsOfMeasures();
    showHeading(OlapHeadingPlacement::above, 2, false, {5000, 1000});
    ASSERT_TRUE(openFirstRecord());
    const Twips top = heading().getPosition().y;
    struct Case
    {
        Twips room;
        bool atTop;
        Status status;
        std::size_t rows;
        Twips height;
    };
    for (const Case& test : {Case{2400, false, Status::ok, 2, 2300}, Case{2250, false, Status::ok, 2, 2250},
                             Case{50, false, Status::ok, 0, 50}, Case{50, true, Status::notSupported, 0, 0}}) {
        const RefPtr<PFPageStartState> next(PFPageStartState::firstPage(2, nullptr, 0, nullptr, nullptr, 2));
        PFFormattedOlapGridObject grid(*report().grid, nullptr);
        ASSERT_EQ(formatAtFirstRecord(grid, top + test.room, next.get(), test.atTop), test.status) << test.room;
        if (failed(test.status))
            continue;
        ASSERT_NE(grid.getHeading(), nullptr);
        EXPECT_EQ(grid.getHeading()->rows().size(), test.rows) << test.room;
        EXPECT_EQ(grid.getHeading()->getHeight(), test.height) << test.room;
        EXPECT_TRUE(grid.continuesOnNextPage()) << "the grid starts on the next page";
        const auto* state = dynamic_cast<const PFFormattedGridObjectState*>(next->getObjectState(*report().grid));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->isHeadingDone(), test.rows == 2) << test.room;
    }
}

// A row of labels that may be split, reaching past the room, stays on the page for its bottom to cut: the page keeps
// the lines of each label that fit, and the next page goes on with the rest of the labels that it cut, alone in their
// row, then the rows below and the grid.
TEST_P(SectionHeadingPages, ARowThatThePageCutsGoesOnWithTheRestOfItsCutLabels)
{
    buildInGroupsOfMeasures();
    showHeading(OlapHeadingPlacement::above, 3, true, {4000, 240});
    for (std::size_t i = 0; i < 3; ++i) {
        RDTextObject& label = *heading().elements()[i]->getTextObject();
        label.getObjectFormat().canGrow = true;
        label.getObjectFormat().keepTogether = false;
    }
    // The first label so narrow that its caption wraps: a row of two labels, then one of the third.
    heading().elements()[0]->getTextObject()->setSize({500, 240});
    heading().layoutLines();
    report().grid->recalcLayout();
    ASSERT_EQ(heading().lines().size(), 2u);
    heading().getObjectFormat().keepTogether = false;
    ASSERT_TRUE(openFirstRecord());

    const Twips top = heading().getPosition().y;
    const RefPtr<PFPageStartState> next(PFPageStartState::firstPage(2, nullptr, 0, nullptr, nullptr, 2));
    PFFormattedOlapGridObject whole(*report().grid, nullptr);
    ASSERT_OK(formatAtFirstRecord(whole, top + 100000, nullptr));
    const auto* measured =
        dynamic_cast<const PFFormattedTextObject*>(whole.getHeading()->rows()[0]->elements()[0].get());
    ASSERT_NE(measured, nullptr);
    const std::uint32_t lines = measured->getPlacedLineCount();
    ASSERT_GE(lines, 3u) << "the narrow caption wraps";
    // Below the first line of the narrow label, above its last.
    const Twips limit = measured->getY() + measured->getHeight() / 2;

    PFFormattedOlapGridObject first(*report().grid, nullptr);
    ASSERT_OK(formatAtFirstRecord(first, limit, next.get()));
    ASSERT_EQ(first.getHeading()->rows().size(), 1u) << "the row that reaches past the room stays";
    EXPECT_TRUE(first.continuesOnNextPage());
    EXPECT_GT(first.getY() + first.getHeight(), limit);
    const auto* wrapped =
        dynamic_cast<const PFFormattedTextObject*>(first.getHeading()->rows()[0]->elements()[0].get());
    ASSERT_NE(wrapped, nullptr);
    bool done = false;
    ASSERT_OK(first.split({.limit = {20000, limit}, .nextState = next.get()}, done));
    ASSERT_TRUE(done);
    EXPECT_EQ(first.getHeading()->rows().size(), 1u);
    const std::uint32_t kept = wrapped->getPlacedLineCount();
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, lines);
    const auto* state = dynamic_cast<const PFFormattedGridObjectState*>(next->getObjectState(*report().grid));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getHeadingRow(), 0);
    EXPECT_TRUE(state->isHeadingRowCut());

    const RefPtr<PFPageStartState> after(PFPageStartState::firstPage(3, nullptr, 0, nullptr, nullptr, 3));
    PFFormattedOlapGridObject second(*report().grid, nullptr);
    ASSERT_OK(formatAtFirstRecord(second, 100000, after.get(), true, next.get()));
    ASSERT_NE(second.getHeading(), nullptr);
    const auto& rows = second.getHeading()->rows();
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0]->elements().size(), 1u) << "only the label that was cut";
    const auto* rest = dynamic_cast<const PFFormattedTextObject*>(rows[0]->elements()[0].get());
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(&rest->getReportObject(), heading().elements()[0]->getTextObject());
    EXPECT_EQ(rest->getPlacedLineCount(), lines - kept);
    EXPECT_EQ(rows[1]->elements().size(), 1u);
    EXPECT_FALSE(second.getHeading()->continuesOnNextPage());
}

// A heading beside the grid prints on the grid's first page alone: a page bottom through it, below the grid's rows,
// takes the grid to the next page, unless the grid starts the page.
TEST_P(SectionHeadingPages, APageBottomThroughAHeadingBesideTheGridMovesTheGrid)
{
    buildInGroupsOfMeasures();
    showHeading(OlapHeadingPlacement::left, 3, false, {1400, 1000});
    ASSERT_EQ(heading().lines().size(), 3u);
    ASSERT_TRUE(openFirstRecord());
    PFFormattedOlapGridObject grid(*report().grid, nullptr);
    ASSERT_OK(formatAtFirstRecord(grid, 100000, nullptr));
    ASSERT_NE(grid.getHeading(), nullptr);
    const Twips headingBottom = grid.getHeading()->getY() + grid.getHeading()->getHeight();
    ASSERT_GT(headingBottom, grid.getY() + grid.getTotalHeight()) << "the heading reaches below the cells";
    EXPECT_EQ(grid.getHeight(), grid.getHeading()->getHeight());
    bool done = true;
    ASSERT_OK(grid.split({.limit = {20000, headingBottom - 50}}, done));
    EXPECT_FALSE(done);
    ASSERT_OK(grid.split({.limit = {20000, headingBottom - 50}, .atTop = true}, done));
    EXPECT_TRUE(done);
    EXPECT_EQ(grid.getY() + grid.getHeight(), headingBottom - 50);
}

// A slice whose member a parameter chooses: applying an instance's members hands the member's caption to the heading,
// which remembers it and shows it where its slice is bound to no dimension of the cube, as in a report read back
// before its cube is opened.
TEST_P(SectionHeadingPages, TheCaptionOfAParametersMemberIsRememberedForAHeadingWithoutItsDimension)
{
    build("CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1);");
    RDPromptingVarFieldDefinition* parameter = nullptr;
    ASSERT_OK(report().fields().addPromptingVarField(L"Chosen measure", {}, parameter));
    report().grid->olapDefinition().sliceConditions()[0]->setParameterName(L"Chosen measure");
    showHeading(OlapHeadingPlacement::above, 1, false, {3600, 240});
    RDOlapGridQualifyDimCondition& shown = *heading().elements()[0]->getCondition();
    ASSERT_EQ(shown.getParameterName(), L"Chosen measure");
    ASSERT_EQ(heading().elements()[0]->getTextObject()->getText(), L"Amount");

    bool allSet = false;
    ASSERT_OK(DSOlapGridInstance::applySliceMembers(report().grid->olapDefinition().viewpoint(), *report().grid,
                                                    {L"[Measures]@Sales"}, allSet));
    EXPECT_TRUE(allSet);
    EXPECT_EQ(shown.getParameterValue(), L"Sales") << "the member's caption, not its unique name";

    shown.setEngineDimension(nullptr);
    ASSERT_TRUE(openFirstRecord());
    PFFormattedOlapGridObject grid(*report().grid, nullptr);
    ASSERT_OK(formatAtFirstRecord(grid, 100000, nullptr));
    ASSERT_NE(grid.getHeading(), nullptr);
    const auto* label =
        dynamic_cast<const PFFormattedOlapHeadingTextObject*>(grid.getHeading()->rows()[0]->elements()[0].get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getCaption(), L"Sales") << "the remembered caption, not the label's own text";
}

// A grid whose section goes on from the page before, where it printed nothing of the grid: its heading stands at the
// top of this page, below what printed before, once, with the grid below it.
TEST_P(SectionHeadingPages, AHeadingInASectionGoingOnFromThePageBeforeStandsBelowWhatPrintedThere)
{
    build("CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1);");
    showHeading(OlapHeadingPlacement::above, 1, true, {500, 240});
    RDTextObject& label = *heading().elements()[0]->getTextObject();
    label.getObjectFormat().canGrow = true;
    // The grid so low in its tall section that the first page's part of the section ends above it.
    constexpr Twips low = 14000;
    report().grid->getSection()->setHeight(low + 300);
    report().grid->setPosition({120, low});
    report().grid->recalcLayout();
    // The narrow label wraps its caption over lines of parts of the words.
    std::vector<std::string> texts = regions();
    texts.push_back("=");
    const std::vector<PlacedWord> words = printed(texts);
    const auto equals = std::ranges::find_if(words, [](const PlacedWord& word) { return word.word.text == "="; });
    ASSERT_NE(equals, words.end());
    EXPECT_EQ(std::ranges::count_if(words, [](const PlacedWord& word) { return word.word.text == "="; }), 1)
        << "the heading prints once";
    EXPECT_LT(equals->word.top, 100.0) << "at the top of its page";
    const auto region = std::ranges::find_if(words, [](const PlacedWord& word) { return word.word.text != "="; });
    ASSERT_NE(region, words.end());
    EXPECT_TRUE(region->page > equals->page || region->word.top > equals->word.bottom) << "the grid below it";
}

INSTANTIATE_TEST_SUITE_P(Databases, SectionHeadingPages,
                         testing::Values(SalesDatabase::sqlite, SalesDatabase::postgres),
                         [](const auto& info) { return PrintToString(info.param); });

} // namespace
} // namespace zentyr::test

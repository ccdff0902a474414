/*
 * Checks the text search over the objects of a report: whether one object matches, in which order
 * objects are visited, and how matches are reported. A search answers through its return value and
 * through a selection that the document sends to its observers. SelectionRecorder listens for the
 * latter, so a test can count selections and see that a step without a match sends none. The
 * display options decide what is searched and are shared state, which the fixture saves and puts
 * back.
 */
#include "designer/search/RDTextSearch.h"
#include "document/DocumentObserver.h"
#include "model/objects/text/RDTextObject.h"
#include "support/options/ReportViewOptions.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

using testing::ElementsAre;

/// Keeps what the views were told to select, one list a selection.
class SelectionRecorder final : public DocumentObserver
{
public:
    // Other hints are passed over. The list is copied, so it outlasts the change object, but the
    // objects in it still belong to the report.
    bool onDocumentChanged(ViewHint hint, CSChangeData* change) override
    {
        if (hint == ViewHint::objectsFound)
            if (const auto* found = dynamic_cast<RDFoundObjectsChange*>(change))
                selections.push_back(found->objects);
        return false;
    }

    std::vector<std::vector<RDReportObject*>> selections;
};

class TextSearch : public testing::Test
{
protected:
    TextSearch() { report.document->addObserver(recorder); }
    ~TextSearch() override
    {
        // Has to happen before the members go: the recorder is destroyed ahead of the report, and
        // the document would otherwise keep an observer that no longer exists.
        report.document->removeObserver(recorder);
        getReportViewOptions().showObjectNames = savedNames;
        getReportViewOptions().showHiddenSectionInEditWindow = savedHidden;
    }

    // Each box has the same size, so only the section and the given corner decide where an object
    // comes in the visiting order.
    RDTextObject& placeText(RDSection& section, std::wstring_view text, TwipsPoint at)
    {
        return report.place(RDTextObject::createTextObject(section, text), section, TwipsRect::at(at, {1440, 220}));
    }

    RDTextSearch search() { return RDTextSearch(*report.document, nullptr); }

    // Read before a test body can change the options, so the destructor restores the values found
    // at the start, even when a test ends early.
    const bool savedNames = getReportViewOptions().showObjectNames;
    const bool savedHidden = getReportViewOptions().showHiddenSectionInEditWindow;
    TestReport report;
    SelectionRecorder recorder;
};

TEST_F(TextSearch, WholeWordsNeedANonAlphanumericOrAnEndOnBothSides)
{
    RDSection& detail = report.detail();
    // In "Totals, Total" the first hit fails because of the "s" behind it, so the search has to go
    // on to the second. In "subtotal" the only hit has a letter before it.
    const struct
    {
        const wchar_t* text;
        bool matches;
    } cases[] = {
        {L"Total", true},          {L"Grand Total:", true}, {L"Totals", false}, {L"Totals, Total", true},
        {L"Subtotal Total", true}, {L"subtotal", false},    {L"Tot", false},    {L"", false},
    };
    for (const auto& each : cases) {
        const RDTextObject& text = placeText(detail, each.text, {0, 0});
        // The last two arguments are match case and whole words.
        EXPECT_EQ(RDTextSearch::matchesWithOptions(L"Total", text, false, true), each.matches) << each.text;
    }
    // Without whole words a part of a word is enough.
    const RDTextObject& subtotal = placeText(detail, L"Subtotal", {0, 0});
    EXPECT_TRUE(RDTextSearch::matchesWithOptions(L"TOTAL", subtotal, false, false));
    EXPECT_FALSE(RDTextSearch::matchesWithOptions(L"TOTAL", subtotal, true, false));
}

TEST_F(TextSearch, AFieldOffersItsNameAndCaseMattersOnlyWhenAsked)
{
    // The formula's text is "1", so a hit on "SUM" can only come from the field's name.
    RDFieldObject& sum = report.placeField(report.detail(), report.addFormula(L"Sum of Amount", L"1"));
    EXPECT_TRUE(RDTextSearch::matchesWithOptions(L"SUM", sum, false, false));
    EXPECT_FALSE(RDTextSearch::matchesWithOptions(L"SUM", sum, true, false));
}

TEST_F(TextSearch, ObjectsAreVisitedByTopThenLeftThenListOrderAndRoundTheEnd)
{
    RDSection& header = report.section(AreaPairKind::page);
    RDSection& detail = report.detail();
    // The objects are placed out of order on purpose. The header's object comes last and lies
    // lowest and furthest right, yet is visited first, because the section counts before the
    // position.
    RDTextObject& right = placeText(detail, L"c", {2000, 0});
    RDTextObject& lower = placeText(detail, L"d", {0, 300});
    RDTextObject& left = placeText(detail, L"b", {0, 0});
    RDTextObject& twin = placeText(detail, L"b2", {0, 0});
    RDTextObject& top = placeText(header, L"a", {5000, 500});

    const RDTextSearch finder = search();
    EXPECT_EQ(finder.firstObject(), &top);
    EXPECT_EQ(finder.lastObject(), &lower);
    std::vector<RDReportObject*> visited;
    bool passed = false;
    RDReportObject* object = &top;
    // The step that goes round the end returns the first object again and sets passed, so the loop
    // stops before adding it twice.
    do {
        visited.push_back(object);
        object = finder.nextObject(object, passed);
    } while (!passed);
    EXPECT_THAT(visited, ElementsAre(&top, &left, &twin, &right, &lower));
    EXPECT_EQ(object, &top);
    EXPECT_EQ(finder.previousObject(&top, passed), &lower);
    EXPECT_TRUE(passed);
    // Going back from the right object meets the twin before the left one: objects at the same
    // place are taken in reverse list order. The flag, true from the step before, is cleared
    // again.
    EXPECT_EQ(finder.previousObject(&right, passed), &twin);
    EXPECT_FALSE(passed);
}

TEST_F(TextSearch, TheOnlyObjectIsItsOwnNext)
{
    RDTextObject& only = placeText(report.detail(), L"only", {0, 0});
    bool passed = false;
    EXPECT_EQ(search().nextObject(&only, passed), &only);
    EXPECT_TRUE(passed);
}

TEST_F(TextSearch, AStepSelectsTheNextMatchAndStopsAtTheEndUnlessOneCrossingIsAllowed)
{
    RDSection& detail = report.detail();
    placeText(detail, L"none", {0, 0});
    RDTextObject& first = placeText(detail, L"Total", {0, 300});
    RDTextObject& last = placeText(detail, L"Grand Total", {0, 600});

    RDTextSearch finder = search();
    // With no current object the search begins at the first one and skips "none", which does not
    // match.
    EXPECT_EQ(finder.findNextWithOptions(nullptr, nullptr, false, L"total", 0), FindResult::found);
    // The search goes on behind the current object, so the match already found is not reported
    // again.
    EXPECT_EQ(finder.findNextWithOptions(nullptr, &first, false, L"total", 0), FindResult::found);
    ASSERT_EQ(recorder.selections.size(), 2u);
    EXPECT_THAT(recorder.selections[0], ElementsAre(&first));
    EXPECT_THAT(recorder.selections[1], ElementsAre(&last));

    // From the last match onwards the end comes first; with one crossing allowed the first match is found again.
    EXPECT_EQ(finder.findNextWithOptions(&last, &last, false, L"total", 0), FindResult::endReached);
    EXPECT_EQ(finder.findNextWithOptions(&last, &last, true, L"total", 0), FindResult::found);
    EXPECT_THAT(recorder.selections.back(), ElementsAre(&first));

    // Upwards with case nothing matches: the round ends at the beginning, or with a crossing back at the start.
    const std::uint32_t upwardsWithCase = FindOption::upwards | FindOption::matchCase;
    EXPECT_EQ(finder.findNextWithOptions(&first, &first, false, L"total", upwardsWithCase), FindResult::endReached);
    // The crossing leads from the top to "Grand Total", which fails on the capital letter, then
    // past the other objects back to the start, and that ends the round as complete.
    EXPECT_EQ(finder.findNextWithOptions(&first, &first, true, L"total", upwardsWithCase), FindResult::complete);
    // Two plain steps and one crossing found something; endReached and complete send no selection.
    EXPECT_EQ(recorder.selections.size(), 3u);
}

TEST_F(TextSearch, AOneObjectReportThatDoesNotMatchEndsComplete)
{
    RDTextObject& only = placeText(report.detail(), L"only", {0, 0});
    // The only object is its own next, so a single step both passes the end and returns to the
    // start. The results are flags, and both are set.
    EXPECT_EQ(search().findNextWithOptions(&only, &only, false, L"x", 0),
              FindResult::complete | FindResult::endReached);
}

TEST_F(TextSearch, NoObjectGivesNothing)
{
    RDTextSearch finder = search();
    // Zero means that no flag is set: nothing found, and no end reached either.
    EXPECT_EQ(finder.findNextWithOptions(nullptr, nullptr, true, L"x", 0), 0u);
    EXPECT_EQ(finder.markAll(L"x", 0), 0);
    EXPECT_TRUE(recorder.selections.empty());
}

TEST_F(TextSearch, MarkAllSelectsEveryMatchAtOnce)
{
    RDSection& detail = report.detail();
    RDTextObject& a = placeText(detail, L"Amount", {0, 0});
    placeText(detail, L"Count", {0, 300});
    RDTextObject& b = placeText(report.section(AreaPairKind::report, false), L"amount due", {0, 0});
    std::size_t marked = 0;
    // The return value 1 says that something was marked, not how many; the count of 2 comes
    // through the pointer, which may be left out.
    EXPECT_EQ(search().markAll(L"amount", 0, &marked), 1);
    EXPECT_EQ(marked, 2u);
    ASSERT_EQ(recorder.selections.size(), 1u);
    EXPECT_THAT(recorder.selections[0], ElementsAre(&a, &b));
    EXPECT_EQ(search().markAll(L"amount", FindOption::matchCase), 1);
    EXPECT_THAT(recorder.selections[1], ElementsAre(&b));
    // The count is written without a match too, replacing the 2 from the first call.
    EXPECT_EQ(search().markAll(L"missing", 0, &marked), 0);
    EXPECT_EQ(marked, 0u);
}

TEST_F(TextSearch, ObjectNamesReplaceTheTextWhenTheDesignerShowsThem)
{
    RDTextObject& text = placeText(report.detail(), L"Revenue", {0, 0});
    const std::wstring name = text.getName();
    // An empty name would make the next search meaningless.
    ASSERT_FALSE(name.empty());
    getReportViewOptions().showObjectNames = true;
    EXPECT_TRUE(RDTextSearch::matchesWithOptions(name, text, true, false));
    EXPECT_FALSE(RDTextSearch::matchesWithOptions(L"Revenue", text, true, false));
}

TEST_F(TextSearch, ASuppressedSectionIsSearchedOnlyWhileHiddenSectionsAreShown)
{
    RDSection& footer = report.section(AreaPairKind::report, false);
    placeText(footer, L"hidden", {0, 0});
    // A toggle, so it suppresses the section only because the section starts out shown.
    report->toggleSectionSuppress(footer);
    getReportViewOptions().showHiddenSectionInEditWindow = true;
    EXPECT_EQ(search().markAll(L"hidden", 0), 1);
    getReportViewOptions().showHiddenSectionInEditWindow = false;
    EXPECT_EQ(search().markAll(L"hidden", 0), 0);
}

TEST_F(TextSearch, TheDialogStepComesBackToTheOnlyMatchAfterTheWholeReport)
{
    RDSection& detail = report.detail();
    RDTextObject& match = placeText(detail, L"Total", {0, 0});
    placeText(detail, L"other", {0, 300});
    // The dialog step takes its case setting from this shared state. With case on, "total" would
    // not match "Total".
    RDTextSearchState::shared().matchCase = false;
    RDTextSearch finder(*report.document, &match);
    finder.findNext(L"total", true);
    // Goes from the match over "other" and round the end back to the match, which is then selected
    // a second time.
    finder.findNext(L"total", false);
    ASSERT_EQ(recorder.selections.size(), 2u);
    EXPECT_THAT(recorder.selections[0], ElementsAre(&match));
    EXPECT_THAT(recorder.selections[1], ElementsAre(&match));
    EXPECT_EQ(finder.getCurrentObject(), &match);
}

TEST_F(TextSearch, TheHistoryKeepsTheSixteenLatest)
{
    RDTextSearchState state;
    // Seventeen texts with only three different values still fill sixteen places, so repeats are
    // kept.
    for (int index = 0; index < 17; ++index)
        state.addToHistory(std::to_wstring(index % 3));
    ASSERT_EQ(state.history.size(), 16u);
    // Dropping the oldest, index 0, leaves 1 to 16, and both 1 % 3 and 16 % 3 give "1". Had the
    // newest been dropped, 0 to 15 would remain with "0" at both ends.
    EXPECT_EQ(state.history.front(), L"1");
    EXPECT_EQ(state.history.back(), L"1");
}

} // namespace
} // namespace zentyr::test

// The report's page events as page generation raises them through the document's observers.
#include "document/DocumentObserver.h"
#include "document/RDReportDocument.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "records/manager/DSTimingStatistics.h"
#include "records/source/DSDataSourceOwner.h"
#include "records/source/DSStatusSink.h"
#include "tests/pages/PagedReport.h"

#include <gtest/gtest.h>

namespace zentyr {
namespace {

// Checks what page generation tells the document's observers and its status sink, and how many
// pages it adds to the timing figures. The observers and the sink note what they hear, and the
// tests compare those notes after asking the generator for a page. Several tests ask for page 3
// straight away, so that the pages generated on the way to it show up as well. Observers are
// registered before the run and taken off again while both they and the document still exist.
class PageEvents final : public DocumentObserver
{
public:
    void onNoData(bool& cancel) override
    {
        events.push_back(L"NoData");
        cancel = cancelNoData;
    }
    void onBeforeFormatPage(std::uint32_t page) override { events.push_back(L"Before" + std::to_wstring(page)); }
    void onAfterFormatPage(std::uint32_t page) override { events.push_back(L"After" + std::to_wstring(page)); }

    std::vector<std::wstring> events;
    bool cancelNoData = false;
};

// Keeps an observer registered for as long as the report lives. The events are declared before the
// report, so they are constructed first and destroyed last, and the destructor body unregisters
// them while the document is still there.
struct ObservedReport
{
    explicit ObservedReport(int count) : paged(count) { paged.report.document->addObserver(events); }
    ~ObservedReport() { paged.report.document->removeObserver(events); }

    PageEvents events;
    test::PagedReport paged;
};

TEST(PageEvents, EachPageIsFramedByItsEventsInOrder)
{
    ObservedReport report(25);
    report.paged.run();
    std::uint32_t page = 3;
    ASSERT_OK(report.paged.generator->getPage(page, test::pageSize));
    // One list holds both kinds of event, so the comparison also proves that a page is finished
    // before the next begins.
    EXPECT_EQ(report.events.events,
              (std::vector<std::wstring>{L"Before1", L"After1", L"Before2", L"After2", L"Before3", L"After3"}));
}

TEST(PageEvents, AReportWithoutRecordsAsksWhetherToFormatItsPage)
{
    for (const bool cancel : {false, true}) {
        ObservedReport report(0);
        // The answer is read during generation, so it has to be set before the page is asked for.
        report.events.cancelNoData = cancel;
        report.paged.reportHeader().setHeight(500);
        report.paged.run();
        std::uint32_t page = 1;
        ASSERT_OK(report.paged.generator->getPage(page, test::pageSize));
        // The question comes ahead of any page event, whichever answer is given.
        EXPECT_EQ(report.events.events.front(), L"NoData");
        // A cancel leaves no page 1 in the context; otherwise the report header's page is there.
        EXPECT_EQ(report.paged.context->getPage(1) == nullptr, cancel) << cancel;
        EXPECT_TRUE(report.paged.context->isLastPageKnown());
    }
}

/// Hears the details' Format event, and says what it would do there as `answer` says.
class DetailsListener final : public DocumentObserver
{
public:
    // Counts detail sections only, so headers and footers do not disturb the numbers compared
    // below.
    bool onFormatSection(RDSection& section, DSRecordWindow&) override
    {
        if (section.getAreaPairKind() == AreaPairKind::detail)
            ++heard;
        return false;
    }
    FormatSectionAnswer answerForFormatSection(const RDSection&) const override { return answer; }

    FormatSectionAnswer answer = FormatSectionAnswer::ask;
    int heard = 0;
};

// What the observers say of a section's Format event holds until the revision moves: a listener is asked at each
// section while it says it must be, and not while it says nobody hears the section, from the page after each change.
TEST(PageEvents, ASectionsFormatEventIsRaisedAsTheObserversLastAnsweredForIt)
{
    // Enough records that each of the four pages asked for still has details to raise the event
    // for.
    test::PagedReport paged(100);
    DetailsListener listener;
    paged.report.document->addObserver(listener);
    PFPageGenerator& generator = paged.run();
    std::uint32_t page = 1;
    ASSERT_OK(generator.getPage(page, test::pageSize));
    const int onFirstPage = listener.heard;
    EXPECT_GT(onFirstPage, 1) << "each record's details";

    listener.answer = FormatSectionAnswer::nothing;
    // A new answer counts only once this is called, so every change of the answer below is
    // followed by it.
    noteFormatHandlersChanged();
    page = 2;
    ASSERT_OK(generator.getPage(page, test::pageSize));
    EXPECT_EQ(listener.heard, onFirstPage) << "nobody hears the details now";

    listener.answer = FormatSectionAnswer::lockOnly;
    noteFormatHandlersChanged();
    // Puts the section into the state that the run is expected to end; without this the check
    // below would hold even if nothing had been done.
    paged.report.detail().beginFormatting();
    page = 3;
    ASSERT_OK(generator.getPage(page, test::pageSize));
    EXPECT_EQ(listener.heard, onFirstPage);
    EXPECT_FALSE(paged.report.detail().isBeingFormatted()) << "locked for the run, as its event would leave it";

    listener.answer = FormatSectionAnswer::ask;
    noteFormatHandlersChanged();
    page = 4;
    ASSERT_OK(generator.getPage(page, test::pageSize));
    EXPECT_GT(listener.heard, onFirstPage) << "asked again";
    // The listener is declared after the report and so destroyed before it, which is why it has to
    // leave the document here.
    paged.report.document->removeObserver(listener);
}

/// What a status sink hears of page generation.
class PageProgress final : public DSStatusSink
{
public:
    bool showGeneratingPage(std::uint32_t page) override { return tell(L"generating " + std::to_wstring(page)); }
    bool showFormattingPage(std::uint32_t page) override { return tell(L"page " + std::to_wstring(page)); }
    bool showPhase(Phase phase) override
    {
        // Any phase other than counting is noted as "phase", which no expected list contains, so
        // an unexpected one fails the test.
        return tell(phase == Phase::determiningTotalPageCount ? L"counting" : L"phase");
    }
    void notifyEnd() override { tell(L"end"); }

    std::vector<std::wstring> heard;

private:
    // Notes the words and answers true every time, so the sink never gives generation a different
    // answer halfway.
    bool tell(std::wstring what)
    {
        heard.push_back(std::move(what));
        return true;
    }
};

TEST(PageEvents, TheStatusSinkHearsThePagesGeneratedOnTheWayThePageReachedAndTheCount)
{
    for (const bool pageOfPages : {false, true}) {
        test::PagedReport paged(25);
        if (pageOfPages) {
            RDSpecialVarFieldDefinition* pageNofM = nullptr;
            ASSERT_OK(paged.report.fields().getSpecialVarField(SpecialVarType::pageNofM, pageNofM));
            // Placing the field is what makes the report need its total page count.
            paged.report.placeField(paged.pageFooter(), *pageNofM, {0, 0, 4000, 0});
        }
        PFPageGenerator& generator = paged.run();
        const RefPtr<PageProgress> progress = makeRef<PageProgress>();
        generator.setStatusSink(progress.get());
        std::uint32_t page = 3;
        ASSERT_OK(generator.getPage(page, test::pageSize));
        // Counting the pages first formats them all, so that page 3 needs no page before it.
        const std::vector<std::wstring> expected =
            pageOfPages ? std::vector<std::wstring>{L"counting", L"page 3", L"end"}
                        : std::vector<std::wstring>{L"generating 1", L"generating 2", L"page 3", L"end"};
        EXPECT_EQ(progress->heard, expected) << (pageOfPages ? "with" : "without") << " Page N of M";
        // Taken off before the reference held by this pass of the loop goes.
        generator.setStatusSink(nullptr);
    }
}

TEST(PageEvents, FormattingPagesIsTimedAmongTheDocumentsFigures)
{
    test::PagedReport paged(25);
    PFPageGenerator& generator = paged.runThroughDocument();
    DSTimingStatistics* statistics = paged.source().getManager()->getTimingStatistics();
    ASSERT_NE(statistics, nullptr);
    // The count is taken after the run is set up, so only the pages formatted by the call below
    // make up the difference of 3.
    const std::uint32_t before = statistics->getCount(TimingCategory::generatingPages);
    std::uint32_t page = 3;
    ASSERT_OK(generator.getPage(page, test::pageSize));
    EXPECT_EQ(statistics->getCount(TimingCategory::generatingPages), before + 3) << "pages 1 and 2, then page 3";
}

} // namespace
} // namespace zentyr

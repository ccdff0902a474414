// The report's page events as page generation raises them through the document's observers.
#include "document/DocumentObserver.h"
#include "document/RDReportDocument.h"
#include "tests/pages/PagedReport.h"

#include <gtest/gtest.h>

namespace zentyr {
namespace {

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
    EXPECT_EQ(report.events.events,
              (std::vector<std::wstring>{L"Before1", L"After1", L"Before2", L"After2", L"Before3", L"After3"}));
}

TEST(PageEvents, AReportWithoutRecordsAsksWhetherToFormatItsPage)
{
    for (const bool cancel : {false, true}) {
        ObservedReport report(0);
        report.events.cancelNoData = cancel;
        report.paged.reportHeader().setHeight(500);
        report.paged.run();
        std::uint32_t page = 1;
        ASSERT_OK(report.paged.generator->getPage(page, test::pageSize));
        EXPECT_EQ(report.events.events.front(), L"NoData");
        EXPECT_EQ(report.paged.context->getPage(1) == nullptr, cancel) << cancel;
        EXPECT_TRUE(report.paged.context->isLastPageKnown());
    }
}

} // namespace
} // namespace zentyr

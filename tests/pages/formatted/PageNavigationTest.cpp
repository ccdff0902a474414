// What a formatted page answers at a point and about its groups, over a small grouped report.
#include "pages/generator/PageMessages.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "model/parameters/RDReportParametersEntry.h"
#include "parameters/DSReportParameters.h"
#include "pages/formatted/PFFormattedReportObject.h"
#include "tests/pages/PagedReport.h"

#include <gtest/gtest.h>

namespace zentyr {
namespace {

using namespace test;

/// Two regions of three orders; each group header shows the region's name, each detail its id.
struct RegionsReport : PagedReport
{
    RegionsReport() : PagedReport(6, 3)
    {
        groupByRegion();
        groupHeader().setHeight(500);
        report.placeField(groupHeader(), report.fields().getGroupNameField(GroupNameKind::reportGroup, 0),
                          {0, 0, 2000, 400});
        report.placeField(report.detail(), report.column(L"orders.id"), {100, 100, 1500, 400});
        run();
        std::uint32_t number = 1;
        EXPECT_OK(generator->getPage(number, pageSize));
    }
    PFFormattedPage& page() const { return *context->getPage(1); }
};

TEST(PageNavigation, AtAPointWithoutAnObjectThereIsNothingToDrillIntoAndAnObjectMakesAParametersEntry)
{
    RegionsReport paged;
    PFDrillDownRequest request;
    // Below every section, and on a detail's id, which cannot drill down.
    for (const TwipsPoint point : {TwipsPoint{100, pageHeight - 10}, TwipsPoint{200, 500 + 200}}) {
        EXPECT_EQ(paged.page().drillDownAt(point, request), PageError::noObjectAtPoint);
        ASSERT_TRUE(getCurrentError() && getCurrentError()->cause());
        EXPECT_EQ(getCurrentError()->cause()->code(), PageError::invalidPoint);
    }
    std::unique_ptr<RDReportParametersEntry> entry;
    EXPECT_EQ(paged.page().parametersEntryAt({100, pageHeight - 10}, DSReportParameters(), entry),
              PageError::noObjectAtPoint);
    EXPECT_OK(paged.page().parametersEntryAt({200, 500 + 200}, DSReportParameters(), entry));
    EXPECT_NE(entry, nullptr);
}

TEST(PageNavigation, AGroupIsFoundAtItsHeaderThatShowsItsNameAndThePageCanBeCutBackToIt)
{
    RegionsReport paged;
    PFFormattedPage& page = paged.page();
    const auto& sections = page.sections();
    int header = -1;
    for (std::size_t at = 0; at < sections.size(); ++at)
        if (sections[at]->isGroupSection() && sections[at]->isHeader() && !sections[at]->isExtra() && at > 1)
            header = static_cast<int>(at);
    ASSERT_GT(header, 0) << "the second region's header";
    const std::uint32_t target = sections[static_cast<std::size_t>(header)]->getRecordSequence();
    int index = -1;
    PFFormattedSection* found = nullptr;
    bool exact = false;
    EXPECT_TRUE(page.findGroupSection(target, 0, static_cast<int>(sections.size()), true, false, index, found, exact));
    EXPECT_TRUE(exact);
    EXPECT_EQ(found, sections[static_cast<std::size_t>(header)].get());
    EXPECT_EQ(index, header);
    EXPECT_NE(found->groupAnchor(), nullptr);
    // The group tree's value of the header is the group name that it shows, the second region's.
    std::wstring value;
    EXPECT_OK(found->groupTreeValue(value));
    EXPECT_EQ(value, L"1.00");

    // Shown details follow the header, so the page is not cut back to it; placeholders of details are.
    EXPECT_FALSE(page.truncateToGroup(paged.groupHeader()));
    const std::size_t before = sections.size();
    while (page.getSectionCount() > static_cast<std::size_t>(header) + 1)
        page.removeLastSection();
    bool pageBreak = false;
    page.addSection(*makeRef<PFFormattedSection>(&paged.report.detail(), nullptr, nullptr, true), pageBreak, nullptr);
    ASSERT_EQ(page.getSectionCount(), static_cast<std::size_t>(header) + 2);
    EXPECT_TRUE(page.truncateToGroup(paged.groupHeader()));
    EXPECT_EQ(page.getSectionCount(), static_cast<std::size_t>(header) + 1);
    EXPECT_EQ(page.getSectionCount(), before - 3) << "its three details are gone";
}

} // namespace
} // namespace zentyr

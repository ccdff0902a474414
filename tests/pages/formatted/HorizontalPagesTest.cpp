// A page wider than the paper is cut into horizontal pages: as many as the printable width goes into its content.

#include "tests/pages/PagedReport.h"

#include <gtest/gtest.h>

#include <limits>

namespace zentyr {
namespace {

// Margins of a damaged file can make the printable width reach to the end of the coordinates, where the page size less
// the margins, and the count of horizontal pages, once overflowed.
TEST(HorizontalPages, MarginsThatLeaveTheWholeCoordinatesToPrintGiveOnePage)
{
    constexpr Twips mostNegative = std::numeric_limits<Twips>::min() + 1;
    for (const Twips left : {-2'013'265'920, mostNegative}) {
        test::PagedReport paged(1);
        paged.run();
        const PageMargins margins{left, 0, mostNegative, 0};
        ASSERT_OK(PFPageGenerator::create(paged.source(), nullptr, nullptr, *paged.context, margins, nullptr,
                                          paged.generator));
        std::uint32_t page = 1;
        ASSERT_OK(paged.generator->getPage(page, test::pageSize));
        EXPECT_EQ(page, 1u) << left;
        for (const auto& section : paged.context->getPage(1)->sections())
            EXPECT_GT(section->getWidth(), 0) << left;
    }
}

} // namespace
} // namespace zentyr

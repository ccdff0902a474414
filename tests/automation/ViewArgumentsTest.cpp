// The texts by which a viewer names a view: the group path of a view context and the fields of a subreport context.

#include "automation/viewer/ViewArguments.h"

#include <gmock/gmock.h>

namespace zentyr {
namespace {

TEST(ViewArguments, ReadsAViewContextAsItsGroupPath)
{
    // An empty text names the whole report, so it must give no index at all. Read as one field
    // that is no number it would give {0}, which is the path of the first group.
    EXPECT_THAT(parseViewContext(L""), testing::IsEmpty());
    EXPECT_THAT(parseViewContext(L"0-3-1"), testing::ElementsAre(0, 3, 1));
    EXPECT_THAT(parseViewContext(L"12-x-4"), testing::ElementsAre(12, 0, 4)) << "what is no number reads as 0";
}

TEST(ViewArguments, ReadsTheFieldsOfASubreportContext)
{
    struct Case
    {
        const wchar_t* text;
        HRESULT result;
        const wchar_t* reportName;
        std::vector<std::int32_t> containingPath;
        std::int32_t page, x, y;
    };
    // Colons part the name, an optional group path, the page and the point: s:Sub1:0-1:2:10-20 is
    // Sub1 under path 0, 1, on page 2, at x 10 and y 20. Empty fields around the name change
    // nothing, but a text without the point, or with only half of it, is refused.
    const Case cases[] = {
        {L"s:Sub1:2:10-20", S_OK, L"Sub1", {}, 2, 10, 20},   {L"s:Sub1:0-1:2:10-20", S_OK, L"Sub1", {0, 1}, 2, 10, 20},
        {L"s::Sub1::2:10-20", S_OK, L"Sub1", {}, 2, 10, 20}, {L"s:Sub1:2", E_INVALIDARG, L"", {}, 0, 0, 0},
        {L"s:Sub1:2:10", E_INVALIDARG, L"", {}, 0, 0, 0},
    };
    for (const Case& each : cases) {
        DSPageRequest view;
        EXPECT_EQ(parseSubreportContext(each.text, view), each.result) << testing::PrintToString(each.text);
        // For a refused text only the result is checked; the other fields of its case are fillers.
        if (FAILED(each.result))
            continue;
        EXPECT_EQ(view.reportName, each.reportName);
        EXPECT_EQ(view.containingGroupPath, each.containingPath);
        EXPECT_EQ(view.containingPageNumber, each.page);
        EXPECT_EQ(view.xOffset, each.x);
        EXPECT_EQ(view.yOffset, each.y);
        EXPECT_TRUE(view.isDrilledView());
    }
    DSPageRequest main;
    EXPECT_EQ(parseViewRequest(L"2-5", L"", main), S_OK);
    EXPECT_THAT(main.groupPath, testing::ElementsAre(2, 5));
    EXPECT_FALSE(main.isDrilledView()) << "no subreport context: the main report";
}

} // namespace
} // namespace zentyr

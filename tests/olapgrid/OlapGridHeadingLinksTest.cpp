// A cube lists a member before the members below it, so that each heading of an OLAP grid's axis belongs to the
// nearest heading of a lower level before it; the display order keeps the cube's.
#include "grids/DSOlapGrid.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentyr::test {
namespace {

std::wstring captionOf(const DSGridHeading* heading)
{
    const auto* text = heading ? static_cast<const wchar_t*>(heading->getValue().get()) : nullptr;
    return text ? text : L"";
}

TEST(OlapGridHeadingLinks, EachMemberBelongsToTheMemberBeforeItOfTheLevelAbove)
{
    struct Member
    {
        const wchar_t* caption;
        std::uint16_t level;
        const wchar_t* parent;
    };
    const std::vector<Member> members = {{L"North", 0, L""},  {L"Alder", 1, L"North"}, {L"Birch", 1, L"North"},
                                         {L"South", 0, L""},  {L"Cedar", 1, L"South"}, {L"West", 0, L""},
                                         {L"Fir", 1, L"West"}};
    RefPtr<DSOlapGrid> grid = DSOlapGrid::create(GridShape{.rowGroupCount = 2, .columnGroupCount = 2});
    for (const Member& member : members) {
        GridHeadingContent row;
        row.values[0].setText(member.caption);
        ASSERT_OK(grid->appendRowHeading(member.level, std::move(row)));
        GridHeadingContent column;
        column.values[0].setText(member.caption);
        ASSERT_OK(grid->appendColumnHeading(member.level, std::move(column)));
    }
    ASSERT_OK(grid->linkHeadings());
    for (std::uint32_t index = 0; index < members.size(); ++index) {
        EXPECT_EQ(captionOf(&grid->getRow(index, true)), members[index].caption) << "row " << index;
        EXPECT_EQ(captionOf(grid->getRow(index, true).getParent()), members[index].parent) << "row " << index;
        EXPECT_EQ(captionOf(grid->getColumn(index, true).getParent()), members[index].parent) << "column " << index;
    }
}

} // namespace
} // namespace zentyr::test

// A grid's member label kind chooses the texts that its labels show: captions, or the members' unique names. Changed
// through the grid's look, the charts and maps that take the grid's values hear that its groups changed.
#include "model/chart/RDOlapValueGridDefinition.h"
#include "model/olap/RDOlapGridFormatData.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

TEST(MemberLabelKindTest, AChangedKindTellsTheGridsDependentsAndTheSameKindNothing)
{
    const SalesCube sales{SalesDatabase::sqlite};
    OlapGridReport report{sales};
    RDOlapGridObject& grid = *report.grid;
    struct Listener final : CSObject
    {
        std::vector<Notice> heard;
        void onDependencyChanged(CSObject&, Notice notice, NoticeData) override { heard.push_back(notice); }
    } listener;
    grid.addDependent(listener);
    RDOlapGridFormatData look;
    ASSERT_OK(takeFormatSnapshot(grid.olapDefinition(), look));
    ASSERT_OK(applyFormatSnapshot(grid.olapDefinition(), look));
    EXPECT_TRUE(listener.heard.empty()) << "the same kind changes nothing";
    look.memberLabelKind = 0;
    ASSERT_OK(applyFormatSnapshot(grid.olapDefinition(), look));
    grid.removeDependent(listener);
    EXPECT_EQ(grid.olapDefinition().getMemberLabelKind(), 0);
    EXPECT_EQ(listener.heard, std::vector<Notice>{RDOlapValueGridDefinition::gridGroupsChanged});
}

} // namespace
} // namespace zentyr::test

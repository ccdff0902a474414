// A member of a cube's dimension knows its level and the ancestor at each level above it, as the database's rows
// relate them: a customer's ancestor at the top level is the region that the customers table gives it. A position of
// a grid's axis is labelled as the grid's viewpoint shows its dimension's members.
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/OlapMemberNames.h"
#include "olap/OlapMessages.h"
#include "support/system/Utf8.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace zentyr::test {
namespace {

// Walks the members of level 2 by position and checks each against the database: its caption finds
// the row in the customers table, and that row's region has to be the text of the ancestor at
// level 1. The unique names that the calls return are then fed back in, to check that a level
// asked about itself gives the same member.
TEST(MemberAncestorsTest, EachCustomerHasTheRegionOfItsRowAsItsAncestorAtTheTopLevel)
{
    SalesCube sales(SalesDatabase::sqlite);
    OlapGridReport report(sales);
    ComPtr<IOlapDimension> customer;
    ASSERT_OK(findDimension(*report.viewpoint, L"[Customer]", customer));
    ComPtr<IOlapHierarchy> hierarchy;
    ComPtr<IOlapLevels> levels;
    ComPtr<IOlapLevel> names;
    ASSERT_OLAP_DONE(customer->hierarchy(hierarchy.put()));
    ASSERT_OLAP_DONE(hierarchy->levels(levels.put()));
    // The Variant holds a long, so the level is asked for by its number: 2 is the customers'
    // level, under the regions at 1.
    ASSERT_OLAP_DONE(levels->item(Variant(2L), names.put()));
    ComPtr<IOleUndoManager> undoManager;
    report.grid->olapDefinition().getCubeInfo()->getUndoManager(undoManager);

    std::size_t seen = 0;
    // Positions count from 1 and no count is asked for beforehand, so the first call that does not
    // return S_OK ends the walk. A call failing midway would end it just as quietly, which is why
    // the members seen are counted and compared with the table's rows afterwards.
    for (long position = 1;; ++position) {
        ComPtr<IOlapMember> member;
        if (names->member(position, member.put()) != S_OK)
            break;
        Bstr uniqueName;
        Bstr caption;
        ASSERT_OLAP_DONE(member->uniqueName(uniqueName.put()));
        ASSERT_OLAP_DONE(member->caption(caption.put()));
        const TextRows region =
            sales.rows("SELECT region FROM customers WHERE name = '" + toUtf8(caption.view()) + "'");
        // The row is looked up by the caption alone, so the customers' names have to be unique in
        // the table; two rows or none would leave no single region to compare with.
        ASSERT_EQ(region.size(), 1u) << "no customer of the member's caption";
        ++seen;

        std::int32_t level = -1;
        ASSERT_OK(getMemberLevel(*customer, undoManager.get(), uniqueName.view(), level));
        EXPECT_EQ(level, 2);
        std::wstring text;
        std::wstring ancestor;
        ASSERT_OK(getAncestorAtLevel(*customer, undoManager.get(), uniqueName.view(), 1, text, ancestor));
        EXPECT_EQ(text, fromUtf8(region[0]));
        // The region's own level gives the region again; a member's own level gives the member.
        std::wstring again;
        std::wstring againName;
        ASSERT_OK(getAncestorAtLevel(*customer, undoManager.get(), ancestor, 1, again, againName));
        EXPECT_EQ(againName, ancestor);
        ASSERT_OK(getAncestorAtLevel(*customer, undoManager.get(), uniqueName.view(), 2, text, againName));
        EXPECT_EQ(againName, uniqueName.str());
        EXPECT_EQ(text, caption.str());
        // No member has an ancestor below it.
        EXPECT_EQ(getAncestorAtLevel(*customer, undoManager.get(), ancestor, 2, text, againName), Status::notSupported);
    }
    // Without this count a walk that ended early, or found no member at all, would pass with
    // nothing checked.
    EXPECT_EQ(std::to_string(seen), sales.rows("SELECT COUNT(*) FROM customers")[0]);

    // Starts at 0, a value the failing call must replace: the -1 expected below shows that the
    // level is set on failure too and not left as it was.
    std::int32_t level = 0;
    std::wstring text;
    std::wstring name;
    EXPECT_EQ(getMemberLevel(*customer, undoManager.get(), L"[Customer]@Nowhere", level),
              OlapError::readingMetaDataFailed);
    EXPECT_EQ(level, -1);
    EXPECT_EQ(getAncestorAtLevel(*customer, undoManager.get(), L"[Customer]@Nowhere", 1, text, name),
              OlapError::readingMetaDataFailed);
}

// Opens a second viewpoint nested on the grid's own and reads the first page of the row axis
// through both. Captions and unique names have to come out the same from either one.
TEST(MemberAncestorsTest, APositionIsLabelledAsTheGridsViewpointShowsItsMembersFromAnyViewpointOnIt)
{
    SalesCube sales(SalesDatabase::sqlite);
    OlapGridReport report(sales);
    ComPtr<IOlapObject> nested;
    ASSERT_EQ(nested.createInstance(olapViewpointClassId), S_OK);
    ASSERT_OLAP_DONE(nested->open(Variant(static_cast<IDispatch*>(report.viewpoint.get())),
                                  static_cast<long>(OlapOpenMode::nested), static_cast<long>(OlapOpenLayout::keepOwn),
                                  Variant(), 0));
    std::vector<std::wstring> regions;
    // DISTINCT and ORDER BY give each region once in name order, and the axis is compared with
    // this list as a whole, so its order counts as well as its contents.
    for (const std::string& region : sales.rows("SELECT DISTINCT region FROM customers ORDER BY region"))
        regions.push_back(fromUtf8(region));

    for (IOlapObject* viewpoint : {report.viewpoint.get(), nested.get()}) {
        ComPtr<IOlapDimensions> dimensions;
        ComPtr<IOlapDimension> customer;
        ComPtr<IOlapResult> result;
        ComPtr<IOlapResultAxes> axes;
        ComPtr<IOlapPositions> rows;
        ComPtr<IOlapPositionPage> page;
        ASSERT_OK(getAxisDimensions(*viewpoint, OlapAxisNumber::rows, dimensions));
        ASSERT_OLAP_DONE(dimensions->item(Variant(1L), customer.put()));
        ASSERT_OLAP_DONE(viewpoint->result(result.put()));
        ASSERT_OLAP_DONE(result->axes(axes.put()));
        ASSERT_OLAP_DONE(axes->item(Variant(static_cast<long>(OlapAxisNumber::rows)), rows.put()));
        // This one page is all that is read, so every region has to have its position on it for
        // the lists to match.
        ASSERT_OLAP_DONE(rows->nextPage(page.put()));
        std::vector<std::wstring> captions;
        std::vector<std::wstring> uniqueNames;
        // A failed end test stops the loop like a true end does; the captions are then too few and
        // the comparison with the regions fails.
        for (VARIANT_BOOL end = VARIANT_FALSE; page->atEnd(&end) == S_OK && !end; page->next()) {
            ASSERT_OLAP_DONE(page->selectLevel(1));
            std::wstring text;
            // The flag chooses the text: true gives the caption, such as a region's name, and
            // false gives the unique name, which is the same region after "[Customer]@".
            ASSERT_OK(getGridMemberDisplayText(*report.grid, *customer, *page, true, text));
            captions.push_back(text);
            ASSERT_OK(getGridMemberDisplayText(*report.grid, *customer, *page, false, text));
            uniqueNames.push_back(text);
        }
        EXPECT_EQ(captions, regions);
        // An assertion and not an expectation, because the loop below indexes both lists by the
        // regions' count.
        ASSERT_EQ(uniqueNames.size(), regions.size());
        for (std::size_t i = 0; i < regions.size(); ++i)
            EXPECT_EQ(uniqueNames[i], L"[Customer]@" + regions[i]);
    }
}

} // namespace
} // namespace zentyr::test

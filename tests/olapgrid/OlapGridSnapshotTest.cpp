// The snapshot of an OLAP grid, which copies and edits keep: loaded again, the grid is made from the engine's axes
// with the stored copies of its groups, cells and slices.
#include "model/olap/OlapGridStorage.h"
#include "model/olap/RDOlapGridCell.h"
#include "olap/OlapMessages.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Two of the tests store the grid of a live report to bytes and load those bytes as a second
// object into a section of the same report, so that the copy's fields and cube can be compared
// with the original's. The third uses no archive: it opens a viewpoint on the report's connection
// after a copy of the cube's location has come and gone.
class OlapGridSnapshotTest : public testing::Test
{
protected:
    SalesCube sales{SalesDatabase::sqlite};
    // Built from the cube, so it must stay declared after it: members are made in this order and
    // destroyed in reverse.
    OlapGridReport report{sales, AreaPairKind::report, true};

    /// As a paste reads a copy: the class, then the object.
    Status loadInto(std::span<const std::byte> bytes, std::unique_ptr<RDOlapGridObject>& copy)
    {
        std::unique_ptr<RDReportObject> object;
        const Status status = loadArchive(bytes, [&](CSArchive& archive) {
            return RDReportObject::loadCopy(archive, nullptr, report.section(AreaPairKind::report), object);
        });
        // A null object casts to null, so the copy is empty when nothing was loaded.
        copy.reset(dynamic_cast<RDOlapGridObject*>(object.release()));
        return status;
    }

    std::vector<std::byte> storedCopy()
    {
        return storedArchive([&](CSArchive& archive) {
            const Status status = report.grid->store(archive);
            // EXPECT, not ASSERT, which cannot return from a lambda that gives back a Status.
            EXPECT_OK(status) << errorChainText();
            return status;
        });
    }
};

TEST_F(OlapGridSnapshotTest, ACopyIsMadeAgainFromTheEnginesAxes)
{
    RDOlapGridDefinition& original = report.grid->olapDefinition();
    // Set before the store, so that the bytes carry both values for the checks on the copy.
    original.getRow(1)->setBackgroundColour(RGB(10, 20, 30));
    original.setMemberLabelKind(3);
    const auto bytes = storedCopy();

    std::unique_ptr<RDOlapGridObject> copy;
    ASSERT_OK(loadInto(bytes, copy)) << errorChainText() << lastOlapError();
    const RDOlapGridDefinition& made = copy->olapDefinition();
    ASSERT_EQ(made.getRowCount(), 2u);
    ASSERT_EQ(made.getColumnCount(), 3u);
    // One cell for each row and column pair: 2 x 3.
    EXPECT_EQ(made.cells().size(), 6u);
    EXPECT_EQ(made.getRow(1)->getCondition()->getConditionField(),
              original.getRow(1)->getCondition()->getConditionField())
        << "the same level field";
    EXPECT_EQ(made.getRow(1)->getBackgroundColour(), RGB(10, 20, 30)) << "the row's copy";
    EXPECT_EQ(made.getMemberLabelKind(), 3);
    ASSERT_EQ(made.sliceConditions().size(), 1u);
    ComPtr<IOlapDimension> measures;
    made.sliceConditions()[0]->getEngineDimension(measures);
    EXPECT_TRUE(measures);
    EXPECT_EQ(olapConditionOf(*made.getColumn(2)).getLevelRange()->highestLevel(), 3);
    EXPECT_TRUE(olapConditionOf(*made.getColumn(0)).engineDimension());
    const auto* cell = dynamic_cast<const RDOlapGridCell*>(made.cells().front());
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->getValueObject());
    EXPECT_EQ(made.getCubeInfo(), original.getCubeInfo()) << "the report's cube";
}

TEST_F(OlapGridSnapshotTest, AGridWhoseColumnsHoldASelectionCannotBeCopied)
{
    RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createForDimension(L"Time");
    olapConditionOf(*report.grid->getColumn(0)).setSelection(selection);
    // The test gives up its own reference; the condition's keeps the selection alive for the
    // store.
    selection->release();
    // Storing such a grid still succeeds; it is the load that refuses it.
    const auto bytes = storedCopy();
    std::unique_ptr<RDOlapGridObject> copy;
    EXPECT_EQ(loadInto(bytes, copy), OlapError::loadingFailed);
}

TEST_F(OlapGridSnapshotTest, AFreeStandingCopyOfACubeLeavesTheSharedConnectionConnected)
{
    {
        // The inner scope destroys the copy before the viewpoint opens, so a destructor that
        // disconnected the shared connection would make that open fail.
        RDOlapCubeInfo location;
        location.copyFrom(*report.grid->getCubeInfo());
    }
    ComPtr<IOlapObject> viewpoint;
    ASSERT_EQ(viewpoint.createInstance(olapViewpointClassId), S_OK);
    EXPECT_OLAP_DONE(viewpoint->open(Variant(static_cast<IDispatch*>(report.connection.get())), 2, 2, Variant(), 0));
}

} // namespace
} // namespace zentyr::test

// An OLAP grid moved to another cube: every row, column and slice condition is bound to the new cube's dimension of
// the same key, and the grid reads the new cube's figures; a dimension that the new cube lacks leaves its groups
// unbound and says so, after the rest is done.
#include "model/olap/OlapAxisBinding.h"
#include "olap/OlapMessages.h"
#include "model/ModelMessages.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// The sales cube whose Amount is the greatest sale, not the sum.
std::string greatestAmountCube()
{
    return salesCubeWith("\"Amount\" sum", "\"Amount\" maximum");
}

/// The sales cube whose customers' dimension has another name.
std::string clientCube()
{
    return salesCubeWith("\"Customer\"\nlink", "\"Client\"\nlink");
}

class ChangeCube : public OlapGridReportTest
{
protected:
    /// The report's entry of a cube over the same sales, in a database of its own, with the cube file given.
    RDOlapCubeInfo* otherCube(const std::string& cubeFile)
    {
        m_other = std::make_unique<SalesCube>(GetParam(), cubeFile);
        // Connected already, as the cube location dialog leaves it.
        EXPECT_EQ(m_connection.createInstance(olapConnectionClassId), S_OK);
        EXPECT_OLAP_DONE(
            m_connection->connect(Variant(m_other->connectionText()), static_cast<long>(OlapConnectFlag::noPrompt)));
        RDOlapCubeInfo location;
        location.setLocation({.serverType = L"Zentyr OLAP",
                              .driverName = L"ztdb_olap.dll",
                              .serverName = L"",
                              .cubeName = L"Sales",
                              .connectionUri = scrambleCubeString(m_other->connectionText())},
                             m_connection.get());
        return report().definition().getOlapCubeManager()->findOrAdd(location);
    }

    RDOlapGridDefinition& definition() const { return report().grid->olapDefinition(); }

    // The report closes in the fixture's TearDown, before the other cube's database goes.
    std::unique_ptr<SalesCube> m_other;
    ComPtr<IOlapConnection> m_connection;
};

TEST_P(ChangeCube, TheSameCubeChangesNothing)
{
    IOlapObject* viewpoint = definition().viewpoint();
    RDOlapGridGroupCondition& first = olapConditionOf(*definition().getRow(0));
    RDOlapGenerationFieldDefinition* level = first.getLevelField();
    ASSERT_OK(definition().changeCube(definition().getCubeInfo()));
    EXPECT_EQ(definition().viewpoint(), viewpoint);
    EXPECT_EQ(first.getLevelField(), level);
}

TEST_P(ChangeCube, EveryGroupAndSliceIsBoundToTheNewCubeWhoseFiguresTheGridReads)
{
    IOlapObject* before = definition().viewpoint();
    RDOlapCubeInfo* other = otherCube(greatestAmountCube());
    ASSERT_OK(definition().changeCube(other)) << errorChainText();
    EXPECT_EQ(definition().getCubeInfo(), other);
    ASSERT_TRUE(definition().viewpoint());
    EXPECT_NE(definition().viewpoint(), before);

    const auto expectBound = [&](const RDGridGroup& group) {
        const RDOlapGridGroupCondition& condition = olapConditionOf(group);
        EXPECT_TRUE(condition.engineDimension());
        ASSERT_TRUE(condition.getDimensionField());
        EXPECT_EQ(condition.getDimensionField()->getCubeInfo(), other);
    };
    for (const RDGridRow* row : definition().rows())
        expectBound(*row);
    for (const RDGridColumn* column : definition().columns())
        expectBound(*column);
    ASSERT_EQ(definition().sliceConditions().size(), 1U);
    EXPECT_TRUE(definition().sliceConditions()[0]->engineDimension());
    EXPECT_EQ(definition().sliceConditions()[0]->getDimensionName(), L"Measures");

    expectCells(viewpointCells(*definition().viewpoint()), salesCellsBySql(*m_other, "MAX(amount)"),
                "the new cube's amounts");
}

TEST_P(ChangeCube, ADimensionThatTheNewCubeLacksLeavesItsRowsUnboundAndIsTold)
{
    RDOlapCubeInfo* other = otherCube(clientCube());
    const Status status = definition().changeCube(other);
    ASSERT_EQ(status, OlapError::dimensionNotFound) << errorChainText();
    const CSErrorRef error = getCurrentError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->insertText(), L"[Customer]");
    ASSERT_TRUE(error->cause());
    EXPECT_EQ(error->cause()->code(), ModelError::olapDimensionsMissing);

    for (const RDGridRow* row : definition().rows()) {
        EXPECT_FALSE(olapConditionOf(*row).engineDimension());
        EXPECT_EQ(olapConditionOf(*row).getDimensionField()->getCubeInfo(), other);
    }
    for (const RDGridColumn* column : definition().columns())
        EXPECT_TRUE(olapConditionOf(*column).engineDimension());
    EXPECT_TRUE(definition().sliceConditions()[0]->engineDimension());
}

// The grid treats a missing dimension as a warning: all else is done and its heading follows the slices.
TEST_P(ChangeCube, TheGridWarnsOfAMissingDimension)
{
    RDOlapCubeInfo* other = otherCube(clientCube());
    EXPECT_EQ(report().grid->changeCube(other), OlapError::dimensionNotFound) << errorChainText();
    EXPECT_EQ(definition().getCubeInfo(), other);
    EXPECT_TRUE(report().grid->getHeading());
    EXPECT_TRUE(definition().sliceConditions()[0]->engineDimension());
}

INSTANTIATE_TEST_SUITE_P(Databases, ChangeCube, testing::Values(SalesDatabase::sqlite, SalesDatabase::postgres),
                         [](const auto& info) { return PrintToString(info.param); });

} // namespace
} // namespace zentyr::test

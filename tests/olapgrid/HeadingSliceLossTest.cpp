// A heading that stops showing a slice, because the grid's new cube lacks its dimension or because it is given fewer
// slices to show: the heading lets go of that slice's label, and no line of it keeps the label that went.
#include "model/objects/text/RDTextObject.h"
#include "model/olap/OlapAxisBinding.h"
#include "model/olap/RDOlapGridSectionHeadingObject.h"
#include "olap/OlapMessages.h"
#include "olap/RDOLAPCubeManager.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentyr::test {
namespace {

/// The sales cube with a third dimension over the customers, which a new viewpoint leaves on the slicer.
std::string cubeWithBuyers()
{
    return salesCubeFile + "dimension \"Buyer\"\nlink customers id customer_id\nlevel \"Name\" name\n";
}

class HeadingSliceLossTest : public testing::Test
{
protected:
    SalesCube sales{SalesDatabase::sqlite, cubeWithBuyers()};
    SalesCube plain{SalesDatabase::sqlite};
    ComPtr<IOlapConnection> plainConnection;
    OlapGridReport report{sales}; // closes before the cubes' databases go

    RDOlapGridSectionHeadingObject& heading() const { return *report.grid->getHeading(); }

    /// The grid sliced by a buyer too, its heading showing the measures and the buyer.
    void sliceByBuyerAndShowBoth()
    {
        RDOlapGridDefinition& definition = report.grid->olapDefinition();
        ComPtr<IOlapDimensions> slicer;
        ComPtr<IOlapDimension> buyer;
        ASSERT_OK(getAxisDimensions(*report.viewpoint, OlapAxisNumber::slicer, slicer));
        ASSERT_OK(findEngineItemByName(L"Buyer", *slicer, buyer));
        ASSERT_TRUE(buyer);
        std::unique_ptr<RDOlapGridQualifyDimCondition> slice;
        ASSERT_OK(RDOlapGridQualifyDimCondition::createForEngineDimension(*buyer, report.fields(),
                                                                          definition.getCubeInfo(), slice));
        definition.sliceConditions().push_back(std::move(slice));
        RDOlapSliceFieldList list;
        for (const auto& condition : definition.sliceConditions())
            list.fields.emplace_back(condition->getDimensionField());
        ASSERT_OK(heading().applySliceFieldList(list, true));
        report.grid->recalcLayout();
        ASSERT_EQ(heading().elements().size(), 2u);
    }

    /// The report's entry of the sales cube without buyers, connected as the cube location dialog leaves it.
    RDOlapCubeInfo* cubeWithoutBuyers()
    {
        EXPECT_EQ(plainConnection.createInstance(olapConnectionClassId), S_OK);
        EXPECT_OLAP_DONE(
            plainConnection->connect(Variant(plain.connectionText()), static_cast<long>(OlapConnectFlag::noPrompt)));
        RDOlapCubeInfo location;
        location.setLocation(salesCubeLocation(plain), plainConnection.get());
        return report.definition().getOlapCubeManager()->findOrAdd(location);
    }

    std::size_t labelsOnLines() const
    {
        std::size_t labels = 0;
        for (const auto& line : heading().lines())
            labels += line->objects().size();
        return labels;
    }

    /// Whether every label on the heading's lines is the label of one of its elements.
    bool linesHoldOnlyElementLabels() const
    {
        for (const auto& line : heading().lines()) {
            for (const RDTextObject* label : line->objects()) {
                const auto& elements = heading().elements();
                if (std::none_of(elements.begin(), elements.end(),
                                 [label](const auto& element) { return element->getTextObject() == label; }))
                    return false;
            }
        }
        return true;
    }
};

TEST_F(HeadingSliceLossTest, TheHeadingsLinesLetGoOfTheLabelOfASliceThatTheNewCubeLacks)
{
    sliceByBuyerAndShowBoth();
    ASSERT_FALSE(heading().lines().empty());
    RDOlapCubeInfo* other = cubeWithoutBuyers();
    const Status moved = report.grid->changeCube(other);
    ASSERT_TRUE(succeeded(moved) || moved == OlapError::dimensionNotFound) << errorChainText();
    ASSERT_EQ(report.grid->olapDefinition().sliceConditions().size(), 1u) << "the buyer's slice goes with its cube";
    ASSERT_EQ(heading().elements().size(), 1u);
    EXPECT_TRUE(linesHoldOnlyElementLabels());

    // Laid out again, the heading has the one label left.
    report.grid->recalcLayout();
    EXPECT_TRUE(linesHoldOnlyElementLabels());
    EXPECT_EQ(labelsOnLines(), 1u);
}

// The labels of the slices shown before go with their elements, before the grid lays the heading out again.
TEST_F(HeadingSliceLossTest, AHeadingGivenFewerSlicesKeepsNoLineOfTheLabelsThatWent)
{
    sliceByBuyerAndShowBoth();
    RDOlapSliceFieldList both;
    ASSERT_OK(heading().getSliceFieldList(both));
    for (const OlapHeadingPlacement placement : {OlapHeadingPlacement::above, OlapHeadingPlacement::left}) {
        SCOPED_TRACE(static_cast<int>(placement));
        ASSERT_OK(heading().applySliceFieldList(both, true));
        report.grid->recalcLayout();
        ASSERT_EQ(labelsOnLines(), 2u);

        RDOlapSliceFieldList measuresOnly;
        measuresOnly.mode = static_cast<std::int32_t>(placement);
        measuresOnly.fields.emplace_back(report.grid->olapDefinition().sliceConditions()[0]->getDimensionField());
        ASSERT_OK(heading().applySliceFieldList(measuresOnly, false));
        ASSERT_EQ(heading().elements().size(), 1u);
        EXPECT_LE(labelsOnLines(), 1u);
        EXPECT_TRUE(linesHoldOnlyElementLabels());
        report.grid->recalcLayout();
        EXPECT_EQ(labelsOnLines(), 1u);
        EXPECT_TRUE(linesHoldOnlyElementLabels());
    }
}

} // namespace
} // namespace zentyr::test

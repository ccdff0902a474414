// An OLAP grid brought in line with its viewpoint after the engine's axes changed: the rows and columns that still fit
// stay, moved to their places, the levels that the engine no longer shows go and those it shows anew come, only the
// innermost dimension's groups carry cells, and a group's or cell's formats that went come back with its level.
#include "formats/GeneratedFormulaText.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/olap/OlapAxisBinding.h"
#include "tests/harness/GuardPages.h"
#include "model/olap/OlapViewpointSync.h"
#include "model/olap/RDOlapGridCell.h"
#include "olap/OlapEngineState.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

ComPtr<IOlapDimension> dimensionOn(IOlapObject& viewpoint, OlapAxisNumber axis, const wchar_t* name)
{
    ComPtr<IOlapDimensions> dimensions;
    ComPtr<IOlapDimension> dimension;
    EXPECT_OK(getAxisDimensions(viewpoint, axis, dimensions));
    EXPECT_OLAP_DONE(dimensions->item(Variant(name), dimension.put()));
    return dimension;
}

void moveDimension(IOlapObject& viewpoint, OlapAxisNumber from, const wchar_t* name, OlapAxisNumber to, long position)
{
    const ComPtr<IOlapDimension> dimension = dimensionOn(viewpoint, from, name);
    ASSERT_TRUE(dimension);
    ASSERT_OLAP_DONE(viewpoint.moveDimension(dimension.get(), static_cast<long>(to), position));
}

void expandEveryMember(IOlapObject& viewpoint, OlapAxisNumber axis, const wchar_t* name)
{
    const ComPtr<IOlapDimension> dimension = dimensionOn(viewpoint, axis, name);
    ASSERT_TRUE(dimension);
    ComPtr<IOlapSelection> selection;
    ASSERT_OLAP_DONE(dimension->selection(selection.put()));
    for (const std::wstring& member : selectedMembers(*dimension))
        ASSERT_OLAP_DONE(selection->expand(Variant(member), -1, static_cast<long>(OlapExpansion::expand)));
}

std::wstring dimensionOf(const RDGridGroup& group)
{
    return olapConditionOf(group).getDimensionField()->getDimensionName();
}

std::int16_t levelOf(const RDGridGroup& group)
{
    return olapConditionOf(group).getLevelField()->getGeneration();
}

/// Every cell joins a row and a column that show totals, each listed by both, and every such pair has its cell.
void expectCellsOfTheTotals(const RDOlapGridDefinition& definition)
{
    std::size_t rows = 0;
    std::size_t columns = 0;
    for (const RDGridRow* row : definition.rows())
        rows += row->showsTotal() ? 1 : 0;
    for (const RDGridColumn* column : definition.columns())
        columns += column->showsTotal() ? 1 : 0;
    EXPECT_EQ(definition.cells().size(), rows * columns);
    for (const RDGridCell* cell : definition.cells()) {
        ASSERT_TRUE(cell->getRow()->showsTotal() && cell->getColumn()->showsTotal());
        EXPECT_EQ(std::ranges::count(cell->getRow()->cells(), cell), 1);
        EXPECT_EQ(std::ranges::count(cell->getColumn()->cells(), cell), 1);
        EXPECT_TRUE(static_cast<const RDOlapGridCell*>(cell)->getValueObject());
    }
    for (const RDGridRow* row : definition.rows())
        EXPECT_EQ(row->cells().size(), row->showsTotal() ? columns : 0);
}

void paint(const RDGridCell& cell, COLORREF colour)
{
    RDReportObject* value = static_cast<const RDOlapGridCell&>(cell).getValueObject();
    ASSERT_TRUE(value && value->getFontColour());
    RDFontColour painted(*value->getFontColour());
    painted.colour = colour;
    ASSERT_OK(value->setFontColour(painted));
}

COLORREF colourOf(const RDGridCell& cell)
{
    const RDReportObject* value = static_cast<const RDOlapGridCell&>(cell).getValueObject();
    return value && value->getFontColour() ? value->getFontColour()->colour : CLR_INVALID;
}

class ViewpointSync : public OlapGridOverPicks
{
protected:
    void build(const OlapGridLayout& layout, bool everyLevel, const std::string& cube = salesCubeFile)
    {
        useCube(cube);
        OlapGridOverPicks::build("CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1);", AreaPairKind::report,
                                 everyLevel, {}, layout);
    }
    RDOlapGridDefinition& definition() const { return report().grid->olapDefinition(); }
    IOlapObject& viewpoint() const { return *report().viewpoint; }
};

TEST_P(ViewpointSync, AnUnchangedViewpointKeepsEveryGroupAndCell)
{
    build({.rows = {{L"Customer", 2}}, .columns = {{L"Time", 3}}}, true);
    const std::vector<RDGridRow*> rows = definition().rows();
    const std::vector<RDGridColumn*> columns = definition().columns();
    const std::vector<RDGridCell*> cells = definition().cells();
    ASSERT_OK(definition().syncWithViewpoint()) << errorChainText();
    EXPECT_EQ(definition().rows(), rows);
    EXPECT_EQ(definition().columns(), columns);
    EXPECT_EQ(definition().cells(), cells);
    // The colours and aliases of the levels are taken once.
    EXPECT_EQ(definition().dimensionFormats().size(), 5U);
}

// Customer becomes the innermost dimension of the rows: its groups move behind Season's and carry the cells, Season's
// keep none.
TEST_P(ViewpointSync, SwappedRowDimensionsKeepTheirGroupsAndTheInnermostCarriesTheCells)
{
    build({.rows = {{L"Customer", 2}, {L"Season", 1}}, .columns = {{L"Time", 1}}}, true, seasonCubeFile());
    const std::vector<RDGridRow*> before = definition().rows();
    ASSERT_EQ(before.size(), 3U);
    ASSERT_EQ(before[2]->cells().size(), 1U);
    paint(*before[2]->cells()[0], RGB(0, 150, 0));
    moveDimension(viewpoint(), OlapAxisNumber::rows, L"Customer", OlapAxisNumber::rows, 1);
    ASSERT_OK(definition().syncWithViewpoint()) << errorChainText();

    const std::vector<RDGridRow*> rows = definition().rows();
    EXPECT_EQ(rows, (std::vector<RDGridRow*>{before[2], before[0], before[1]}));
    const std::vector<std::pair<std::wstring, std::int16_t>> expected{
        {L"Season", 1}, {L"Customer", 1}, {L"Customer", 2}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dimensionOf(*rows[i]), expected[i].first);
        EXPECT_EQ(levelOf(*rows[i]), expected[i].second);
        EXPECT_EQ(rows[i]->showsTotal(), i > 0);
        EXPECT_EQ(rows[i]->getPosition(), i);
    }
    // The Customer rows share one new range of the levels that the engine shows.
    RDOlapLevelRange* range = olapConditionOf(*rows[1]).getLevelRange();
    ASSERT_TRUE(range);
    EXPECT_EQ(olapConditionOf(*rows[2]).getLevelRange(), range);
    EXPECT_EQ(range->lowestLevel(), 1);
    EXPECT_EQ(range->highestLevel(), 2);
    expectCellsOfTheTotals(definition());
    EXPECT_TRUE(definition().rowRunsConsistent());

    // Season's cell went with its format, which the cell made when Season is innermost again takes.
    EXPECT_TRUE(definition().hasSavedObjectFormat(L"[Season]0+[Time]0"));
    moveDimension(viewpoint(), OlapAxisNumber::rows, L"Season", OlapAxisNumber::rows, 1);
    ASSERT_OK(definition().syncWithViewpoint()) << errorChainText();
    EXPECT_EQ(definition().rows(), before);
    expectCellsOfTheTotals(definition());
    ASSERT_EQ(before[2]->cells().size(), 1U);
    EXPECT_EQ(colourOf(*before[2]->cells()[0]), RGB(0, 150, 0));
    EXPECT_FALSE(definition().hasSavedObjectFormat(L"[Season]0+[Time]0"));
}

// A dimension that leaves the rows takes its groups along; the dimension left becomes the innermost.
TEST_P(ViewpointSync, ARowDimensionThatLeavesTheAxisTakesItsGroups)
{
    build({.rows = {{L"Customer", 2}, {L"Season", 1}}, .columns = {{L"Time", 1}}}, true, seasonCubeFile());
    const std::vector<RDGridRow*> before = definition().rows();
    moveDimension(viewpoint(), OlapAxisNumber::rows, L"Season", OlapAxisNumber::slicer, olapPositionEnd);
    ASSERT_OK(definition().syncWithViewpoint()) << errorChainText();
    EXPECT_EQ(definition().rows(), (std::vector<RDGridRow*>{before[0], before[1]}));
    EXPECT_TRUE(definition().getRow(0)->showsTotal());
    EXPECT_TRUE(definition().getRow(1)->showsTotal());
    EXPECT_TRUE(definition().hasSavedObjectFormat(L"[Season]0+[Time]0"));
    expectCellsOfTheTotals(definition());
}

// The synchronised grid exports what a grid made in the new layout exports, whose figures the two-dimension tests
// judge by SQL: each region's subtotal before its customers, within each quarter, by year.
TEST_P(ViewpointSync, ASynchronisedGridExportsWhatAGridOfTheNewLayoutDoes)
{
    build({.rows = {{L"Customer", 2}, {L"Season", 1}}, .columns = {{L"Time", 1}}}, true, seasonCubeFile());
    moveDimension(viewpoint(), OlapAxisNumber::rows, L"Customer", OlapAxisNumber::rows, 1);
    ASSERT_OK(definition().syncWithViewpoint()) << errorChainText();
    report().grid->recalcLayout();
    RecordExport synchronised;
    ASSERT_OK(synchronised.run(*report().document, L"ztxf_sepv", 0)) << errorChainText();

    OlapGridOverPicks::build("CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1);", AreaPairKind::report,
                             true, {}, {.rows = {{L"Season", 1}, {L"Customer", 2}}, .columns = {{L"Time", 1}}});
    RecordExport fresh;
    ASSERT_OK(fresh.run(*report().document, L"ztxf_sepv", 0)) << errorChainText();
    EXPECT_EQ(synchronised.output, fresh.output);
    EXPECT_GT(linesOf(fresh.output).size(), 10U) << fresh.output;
}

// The engine stops showing Customer's second level: its row goes, leaving the formats of its label and cells, which
// the row made when the level comes back takes again.
TEST_P(ViewpointSync, ALevelThatGoesAndComesBackKeepsItsFormats)
{
    build({.rows = {{L"Customer", 2}}, .columns = {{L"Time", 1}}}, false);
    ASSERT_EQ(definition().getRowCount(), 2U);
    RDGridRow* customers = definition().getRow(1);
    ASSERT_FALSE(customers->cells().empty());
    paint(*customers->cells()[0], RGB(200, 0, 0));

    ASSERT_OK(definition().syncWithViewpoint()) << errorChainText();
    ASSERT_EQ(definition().getRowCount(), 1U);
    EXPECT_EQ(levelOf(*definition().getRow(0)), 1);
    EXPECT_TRUE(definition().hasSavedObjectFormat(L"[Customer]1+[Time]0"));
    expectCellsOfTheTotals(definition());

    expandEveryMember(viewpoint(), OlapAxisNumber::rows, L"Customer");
    ASSERT_OK(definition().syncWithViewpoint()) << errorChainText();
    ASSERT_EQ(definition().getRowCount(), 2U);
    RDGridRow* back = definition().getRow(1);
    EXPECT_EQ(levelOf(*back), 2);
    EXPECT_TRUE(back->showsTotal());
    ASSERT_EQ(back->cells().size(), 1U);
    EXPECT_EQ(colourOf(*back->cells()[0]), RGB(200, 0, 0));
    // The first level's cell kept its own colour.
    EXPECT_NE(colourOf(*definition().getRow(0)->cells()[0]), RGB(200, 0, 0));
    EXPECT_FALSE(definition().hasSavedObjectFormat(L"[Customer]1+[Time]0"));
    expectCellsOfTheTotals(definition());
}

// The formats that a cell's value takes back with its level bring their condition formulas, each bound to the new
// value: the formulas read that object and its field, never the one that went with the level, not even while the
// formats wait for the level to come back and the report's formulas are compiled.
TEST_P(ViewpointSync, TheFormulasOfAFormatThatComesBackBelongToTheNewObject)
{
    const GuardPages guard;
    build({.rows = {{L"Customer", 2}}, .columns = {{L"Time", 1}}}, false);
    const auto valueOf = [&] {
        return static_cast<RDFieldObject*>(
            static_cast<const RDOlapGridCell&>(*definition().getRow(1)->cells()[0]).getValueObject());
    };
    RDFieldObject* before = valueOf();
    ASSERT_NE(before, nullptr);
    constexpr FormatPropertyId properties[] = {FormatPropertyId::objectVisibility, FormatPropertyId::dropShadow,
                                               FormatPropertyId::fontUnderline, FormatPropertyId::suppressIfZero};
    // A grid's group, which the formula looks for in the object that it formats.
    const std::wstring formulaText = L"GridRowColumnValue(\"Customer\") = \"\"";
    for (const FormatPropertyId property : properties)
        before->setConditionFormula(&createFormattingFormula(*before->getFieldManager(), formulaText,
                                                             getFormatPropertyTemplate(property), property, before,
                                                             before->getFieldDefinition()),
                                    property);

    ASSERT_OK(definition().syncWithViewpoint()) << errorChainText();
    ASSERT_EQ(definition().getRowCount(), 1U);
    // Renaming a formula compiles every formula of the report.
    report().definition().renameFormula(report().addFormula(L"Limit", L"1"), L"Bound");
    clearCurrentError();
    expandEveryMember(viewpoint(), OlapAxisNumber::rows, L"Customer");
    ASSERT_OK(definition().syncWithViewpoint()) << errorChainText();
    ASSERT_EQ(definition().getRowCount(), 2U);
    RDFieldObject* after = valueOf();
    ASSERT_NE(after, nullptr);
    for (const FormatPropertyId property : properties) {
        const RDFormulaFieldDefinition* formula = after->getConditionFormula(property);
        ASSERT_NE(formula, nullptr) << static_cast<int>(property);
        EXPECT_EQ(formula->getText(), formulaText);
        EXPECT_EQ(formula->getOwningObject(), after) << static_cast<int>(property);
        EXPECT_EQ(formula->getCurrentField(), after->getFieldDefinition()) << static_cast<int>(property);
    }
}

// The reconciliation drops the slice of a dimension that left the slicer, and slices by one that came to it.
TEST_P(ViewpointSync, ReconcilingFollowsTheSlicer)
{
    build({.rows = {{L"Customer", 1}}, .columns = {{L"Time", 1}}}, false);
    RDFieldManager& fields = report().fields();
    RDOlapCubeInfo* cube = definition().getCubeInfo();
    ASSERT_EQ(definition().sliceConditions().size(), 1U);

    std::uint8_t changes = 0xFF;
    ASSERT_OK(definition().reconcileWithViewpoint(viewpoint(), fields, cube, changes));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(definition().sliceConditions().size(), 1U);

    moveDimension(viewpoint(), OlapAxisNumber::slicer, L"Measures", OlapAxisNumber::rows, olapPositionEnd);
    ASSERT_OK(definition().reconcileWithViewpoint(viewpoint(), fields, cube, changes));
    EXPECT_EQ(changes, olapSliceRemoved);
    EXPECT_TRUE(definition().sliceConditions().empty());

    moveDimension(viewpoint(), OlapAxisNumber::columns, L"Time", OlapAxisNumber::slicer, olapPositionEnd);
    ASSERT_OK(definition().reconcileWithViewpoint(viewpoint(), fields, cube, changes));
    EXPECT_EQ(changes, olapAxisDimensionGone);
    ASSERT_EQ(definition().sliceConditions().size(), 1U);
    EXPECT_EQ(definition().sliceConditions()[0]->getDimensionName(), L"Time");
    EXPECT_TRUE(definition().sliceConditions()[0]->engineDimension());
}

// The state that an edit keeps: a viewpoint of another layout given with copies of the slices and the field entries
// arranges the grid as that viewpoint shows it.
TEST_P(ViewpointSync, AStateGivenBackArrangesTheGridAsItsViewpointShows)
{
    build({.rows = {{L"Customer", 2}, {L"Season", 1}}, .columns = {{L"Time", 1}}}, true, seasonCubeFile());
    definition().fieldEntries().push_back(std::make_unique<RDOlapGridFieldEntry>(0, L"Customer"));
    ComPtr<IOlapObject> kept;
    OlapGridFieldEntries entries;
    SliceConditions conditions;
    ASSERT_OK(definition().getState(kept, entries, conditions));
    EXPECT_EQ(kept.get(), definition().viewpoint());
    ASSERT_EQ(conditions.size(), 1U);
    EXPECT_NE(conditions[0].get(), definition().sliceConditions()[0].get());
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0]->text(), L"Customer");

    ComPtr<IOlapObject> other;
    ASSERT_OK(cloneEngineChain(viewpoint(), *definition().getCubeInfo(), other)) << errorChainText();
    moveDimension(*other, OlapAxisNumber::rows, L"Customer", OlapAxisNumber::rows, 1);
    definition().fieldEntries().clear();
    ASSERT_OK(definition().setState(other.get(), entries, conditions)) << errorChainText();
    EXPECT_EQ(definition().viewpoint(), other.get());
    ASSERT_EQ(definition().getRowCount(), 3U);
    EXPECT_EQ(dimensionOf(*definition().getRow(0)), L"Season");
    EXPECT_FALSE(definition().getRow(0)->showsTotal());
    EXPECT_TRUE(definition().getRow(2)->showsTotal());
    expectCellsOfTheTotals(definition());
    ASSERT_EQ(definition().sliceConditions().size(), 1U);
    EXPECT_NE(definition().sliceConditions()[0].get(), conditions[0].get());
    EXPECT_TRUE(sameSliceConditions(definition().sliceConditions(), conditions));
    ASSERT_EQ(definition().fieldEntries().size(), 1U);
    EXPECT_EQ(definition().fieldEntries()[0]->text(), L"Customer");
}

// Over a cube without facts the time dimension shows no members; brought to the rows, it still gets the group of its
// top level, and the cells of the grid follow.
TEST_P(ViewpointSync, ADimensionWithoutMembersKeepsTheGroupOfItsTopLevel)
{
    useCube(salesCubeFile);
    sales().execute("DELETE FROM sales");
    OlapGridOverPicks::build("CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1);", AreaPairKind::report,
                             false, {}, {.rows = {{L"Customer", 1}}, .columns = {{L"Time", 1}}});
    moveDimension(viewpoint(), OlapAxisNumber::rows, L"Customer", OlapAxisNumber::columns, 1);
    moveDimension(viewpoint(), OlapAxisNumber::columns, L"Time", OlapAxisNumber::rows, 1);
    ASSERT_OK(definition().syncWithViewpoint()) << errorChainText();
    ASSERT_EQ(definition().getRowCount(), 1u);
    EXPECT_EQ(dimensionOf(*definition().getRow(0)), L"Time");
    EXPECT_EQ(levelOf(*definition().getRow(0)), 1);
    EXPECT_FALSE(definition().cells().empty());
    expectCellsOfTheTotals(definition());
}

INSTANTIATE_TEST_SUITE_P(Databases, ViewpointSync, testing::Values(SalesDatabase::sqlite, SalesDatabase::postgres),
                         [](const auto& info) { return PrintToString(info.param); });

} // namespace
} // namespace zentyr::test

// The export model's record of an OLAP grid's section heading: the grid's record carries the heading's object record
// only while the heading is placed and shows a label, and that record says how the labels stand.
#include "interfaces/ExportRecords.h"
#include "model/olap/RDOlapGridSectionHeadingObject.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

class SectionHeadingExportTest : public OlapGridOverPicks
{
protected:
    /// The grid's record in the export model of the report, its heading set up by `list` first.
    const GridObjectRecord* gridRecord(RecordExport& run, const RDOlapSliceFieldList& list)
    {
        build("CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1);");
        RDOlapSliceFieldList shown = list;
        for (FieldUse& field : shown.fields)
            field = FieldUse(report().grid->olapDefinition().sliceConditions()[0]->getDimensionField());
        EXPECT_OK(report().grid->getHeading()->applySliceFieldList(shown, true));
        report().grid->recalcLayout();
        EXPECT_OK(run.prepare(*report().document, L"ztxf_sepv", 0)) << errorChainText();
        return gridRecordOf(run);
    }

    /// The measures' slice, its field given once the grid is built.
    RDOlapSliceFieldList shownSlice(std::int32_t mode, std::int32_t gap) const
    {
        RDOlapSliceFieldList list;
        list.mode = mode;
        list.secondValue = gap;
        list.fields.emplace_back(nullptr);
        return list;
    }
};

TEST_P(SectionHeadingExportTest, APlacedHeadingWithALabelHasARecordOfItsLayout)
{
    struct Case
    {
        std::int32_t mode;
        std::uint32_t oneLine;
    };
    for (const Case shown : {Case{1, 1}, Case{2, 0}}) {
        SCOPED_TRACE(shown.mode);
        RecordExport run;
        const GridObjectRecord* grid = gridRecord(run, shownSlice(shown.mode, 150));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(+grid->showsSectionHeading, 1u);
        ASSERT_NE(+grid->sectionHeading, nullptr);
        EXPECT_EQ(+grid->sectionHeading->objectKind, static_cast<std::uint16_t>(ExportObjectKind::gridHeading));
        const auto* heading = static_cast<const OlapHeadingRecord*>(grid->sectionHeading->kindRecord);
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(+heading->size, 16);
        EXPECT_EQ(+heading->reserved, 0u);
        EXPECT_EQ(+heading->oneLine, shown.oneLine);
        EXPECT_EQ(+heading->spacing, 150u);
        run.library->termJob(run.sink.job, true);
    }
}

TEST_P(SectionHeadingExportTest, AHeadingNotPlacedOrWithoutLabelsHasNone)
{
    for (const RDOlapSliceFieldList& list : {RDOlapSliceFieldList{}, shownSlice(0, 100)}) {
        SCOPED_TRACE(list.mode);
        RecordExport run;
        const GridObjectRecord* grid = gridRecord(run, list);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(+grid->showsSectionHeading, 0u);
        EXPECT_EQ(+grid->sectionHeading, nullptr);
        run.library->termJob(run.sink.job, true);
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, SectionHeadingExportTest, testing::Values(SalesDatabase::sqlite),
                         [](const auto& info) { return PrintToString(info.param); });

} // namespace
} // namespace zentyr::test

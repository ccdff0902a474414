// A report whose OLAP grid has a member selection across lays out its view on the cube when it is first drawn; once
// the report is let go, nothing holds the cube's database open any more, so that it can be moved away, and the report
// saved with its data opens and draws without it.
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/TempFolder.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace zentyr::test {
namespace {

constexpr std::int32_t pdfFormat = 31;

TEST(OlapGridSelectionSavedData, AGridWithOrWithoutASelectionAcrossOpensWithTheCubesDatabaseGone)
{
    for (const bool across : {false, true}) {
        SCOPED_TRACE(across ? "a selection across" : "no selection");
        TempFolder folder;
        const std::wstring path = folder.file(L"olap.rpt");
        std::optional<SalesCube> sales(std::in_place, SalesDatabase::sqlite);
        const std::wstring design = folder.file(L"design.rpt");
        {
            OlapGridReport report(*sales);
            if (across) {
                RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createForDimension(L"Time");
                for (RDGridColumn* column : report.grid->olapDefinition().columns())
                    olapConditionOf(*column).setSelection(selection);
                selection->release();
                ASSERT_NE(report.grid->getDistinctDimension(0), nullptr);
            }
            ASSERT_OK(report.document->saveDocument(design, SaveKind::copy));
        }
        {
            // Opened from its file, the grid opens its view on the cube when it is first drawn.
            const auto opened = RDReportDocument::create();
            ASSERT_OK(opened->openDocument(design));
            exportReportToFile(*opened, pdfFormat, folder.file(L"live.pdf"));
            opened->setSaveDataWithReport(true);
            ASSERT_OK(opened->saveDocument(path, SaveKind::copy));
        }
        const std::wstring database = sales->databaseFile();
        sales.reset();
        ASSERT_EQ(GetFileAttributesW(database.c_str()), INVALID_FILE_ATTRIBUTES)
            << "nothing holds the cube's database open";

        const auto reopened = RDReportDocument::create();
        ASSERT_OK(reopened->openDocument(path));
        exportReportToFile(*reopened, pdfFormat, folder.file(L"saved.pdf"));
    }
}

} // namespace
} // namespace zentyr::test

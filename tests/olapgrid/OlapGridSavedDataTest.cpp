// A report whose OLAP grid stands in a group header, saved with its data: each group's grid goes into the report's
// grid stream, and the report opened again draws every group's grid from it, with the cube's database gone.
#include "database/engine/QueryEngineHolder.h"
#include "document/ReportSavedData.h"
#include "records/manager/DataSourceManager.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/TempFolder.h"
#include "model/olap/RDOlapGridSectionHeadingObject.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace zentyr::test {
namespace {

constexpr std::int32_t pdfFormat = 31;

/// The bytes of the report's PDF less the date of its making, which two exports made a second apart do not share.
std::vector<std::uint8_t> exportedPdf(RDReportDocument& document, const TempFolder& folder, const wchar_t* name)
{
    const std::wstring target = folder.file(name);
    exportReportToFile(document, pdfFormat, target);
    std::vector<std::uint8_t> bytes = readFileBytes(target);
    constexpr std::string_view tag = "/CreationDate (";
    const auto start = std::ranges::search(bytes, tag).begin();
    EXPECT_NE(start, bytes.end()) << "a PDF says when it was made";
    if (start != bytes.end())
        bytes.erase(start + tag.size(), std::find(start + tag.size(), bytes.end(), std::uint8_t{')'}));
    return bytes;
}

class OlapGridSavedData : public OlapGridOverPicks
{
protected:
    /// The report exported live to "live.pdf", saved with its data, and, with the cube's tables dropped, opened again
    /// and exported to "saved.pdf": the two PDFs are the same.
    void expectTheSamePdfWithTheCubesDatabaseGone(const TempFolder& folder) const
    {
        const std::vector<std::uint8_t> live = exportedPdf(*report().document, folder, L"live.pdf");
        const std::wstring path = folder.file(L"olap.rpt");
        report().document->setSaveDataWithReport(true);
        ASSERT_OK(report().document->saveDocument(path, SaveKind::copy));

        sales().execute("DROP TABLE sales");
        sales().execute("DROP TABLE customers");
        releaseSharedQueryEngine();
        const auto reopened = RDReportDocument::create();
        ASSERT_OK(reopened->openDocument(path));
        EXPECT_EQ(exportedPdf(*reopened, folder, L"saved.pdf"), live);
    }
};

TEST_P(OlapGridSavedData, EachGroupsGridIsSavedWithTheDataAndDrawsTheSameWithTheCubesDatabaseGone)
{
    buildInGroupsOfMeasures();
    const std::vector<std::string> regions = sales().rows("SELECT DISTINCT region FROM customers ORDER BY region");
    TempFolder folder;
    // The live grids' figures are the cube's (OlapGridPages): the reopened report must draw them without it.
    ASSERT_NO_FATAL_FAILURE(expectTheSamePdfWithTheCubesDatabaseGone(folder));
    // Both groups' grids are there: each region's line twice.
    std::size_t regionLines = 0;
    for (const Page& page : readPdfPages(folder.file(L"saved.pdf")))
        for (const std::vector<Word>& line : linesOfPage(page))
            regionLines += std::ranges::count(regions, line.front().text);
    EXPECT_EQ(regionLines, 2 * regions.size());
}

// A heading over a slice on one member, with the cube's captions: reopened with the cube's database gone, the member's
// caption comes from what the report kept of it, and the page draws as it did.
TEST_P(OlapGridSavedData, AHeadingOnTheCubesCaptionsDrawsTheSameWithTheCubesDatabaseGone)
{
    build("CREATE TABLE picks(id INTEGER); INSERT INTO picks VALUES (1);");
    ASSERT_NE(report().grid->olapDefinition().getMemberLabelKind(), 0) << "a new grid shows the cube's captions";
    showSliceLabels(*report().grid, OlapHeadingPlacement::above, 1, {3600, 240}, 1);
    TempFolder folder;
    ASSERT_NO_FATAL_FAILURE(expectTheSamePdfWithTheCubesDatabaseGone(folder));
    std::size_t captions = 0;
    for (const Page& page : readPdfPages(folder.file(L"saved.pdf")))
        for (const std::vector<Word>& line : linesOfPage(page))
            for (std::size_t i = 0; i + 2 < line.size(); ++i)
                captions += line[i].text == "Measures" && line[i + 1].text == "=" && line[i + 2].text == "Amount";
    EXPECT_EQ(captions, 1u);
}

INSTANTIATE_TEST_SUITE_P(Databases, OlapGridSavedData, testing::Values(SalesDatabase::sqlite),
                         [](const auto& info) { return PrintToString(info.param); });

} // namespace
} // namespace zentyr::test

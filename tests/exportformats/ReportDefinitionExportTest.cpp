// The report-definition export: a listing of the report's areas, sections, objects and formulas, judged against the
// report that the test builds.
#include "tests/exportformats/ExportFormatFixtures.h"

#include <cstring>

namespace zentyr::test {
namespace {

// Exports the region report, with a formula field added to its details, as a definition listing
// and checks the text against the expected fragments. They are searched for one after another, so
// their order counts as well as their presence, while other text may stand between them.
TEST(ReportDefinitionExport, ListsEveryAreaSectionObjectAndFormulaOfTheReport)
{
    SqliteFixture data(ordersSql);
    RegionReport regions(data);
    TestReport& report = regions.report;
    // The rectangle gives left, top, right and bottom, whereas the listing gives a width: 5500 -
    // 4500 is the 1000 expected below.
    report.placeField(report.detail(), report.addFormula(L"Tax", L"{orders.amount} * 0.2"), {4500, 0, 5500, 220});
    TempFolder folder;
    const std::wstring target = folder.file(L"report.txt");
    ASSERT_HRESULT_SUCCEEDED(exportWith(*report.document, reportDefinition, target)) << errorChainText();
    const std::string listing = fileText(target);

    // Each line where it belongs, in the report's order.
    const char* const lines[] = {
        "Report: ",
        "Area: Report Header\r\n  Section 1: 600 twips high\r\n",
        "    Text at 0, 0, 8000 x 240: Sales by region\r\n",
        "Area: Page Header\r\n",
        "Area: Group Header 1: {orders.region}, ascending\r\n",
        "Area: Details\r\n  Section 1: 220 twips high\r\n",
        "    Field at 0, 0, 1000 x 220: {orders.id}\r\n",
        "    Field at 1440, 0, 1440 x 220: {orders.amount}\r\n",
        "    Field at 4500, 0, 1000 x 220: {@Tax}\r\n",
        "Area: Group Footer 1: {orders.region}, ascending\r\n  Section 1: 220 twips high, new page after\r\n",
        "    Field at 1440, 0, 1440 x 220: Sum ({orders.amount}, {orders.region})\r\n",
        "Area: Report Footer\r\n",
        "    Field at 1440, 0, 1440 x 220: Sum ({orders.amount})\r\n",
        "Area: Page Footer\r\n",
        "Formulas:\r\n  {@Tax} = {orders.amount} * 0.2\r\n",
    };
    // Each search starts where the last match ended. A fragment that is not found leaves this
    // unchanged, so the later ones are still judged from the last good place.
    std::size_t at = 0;
    for (const char* line : lines) {
        const std::size_t found = listing.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << "\n" << listing;
        if (found != std::string::npos)
            at = found + std::strlen(line);
    }
    // Order 1 has the amount 37 % 50 + 0.25 = 37.25, which would show up if data were listed.
    EXPECT_EQ(listing.find("37.25"), std::string::npos) << "no record's value" << listing;
}

} // namespace
} // namespace zentyr::test

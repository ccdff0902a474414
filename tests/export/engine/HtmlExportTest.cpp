// Reports exported through the print and export job by the real HTML module, judged by readers that nobody here
// wrote: the HTML checker tidy, headless Chromium's layout of each page beside poppler's reading of the same report's
// PDF, and SQL for every figure.
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

namespace zentyr::test {
namespace {

constexpr std::int32_t pdf = 31, html32Standard = 24, html40 = 32;

/// Orders in regions, grouped by region, with a sum in each group's footer and a grand total; enough of them for
/// three pages and more.
struct SalesReport
{
    SalesReport()
        : data("CREATE TABLE orders(id INTEGER, region TEXT, name TEXT, amount REAL);"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
               "INSERT INTO orders SELECT i, 'Region-' || ((i - 1) / 40 + 1), 'Order <' || i || '> & co', "
               "(i * 37 % 1000) * 1.25 FROM n;")
    {
        addSqliteTable(report.definition(), data, L"orders");
        RDDatabaseFieldDefinition& region = report.column(L"orders.region");
        RDDatabaseFieldDefinition& name = report.column(L"orders.name");
        RDDatabaseFieldDefinition& amount = report.column(L"orders.amount");
        for (RDSection* section : report->sectionOrder())
            section->setHeight(0);
        RDGroupAreaPair& group = report.addGroup(region);
        RDSection& header = report.section(AreaPairKind::group, true, 0);
        RDSection& footer = report.section(AreaPairKind::group, false, 0);
        RDSection& totals = report.section(AreaPairKind::report, false);
        header.setHeight(300);
        footer.setHeight(300);
        totals.setHeight(300);
        report.detail().setHeight(260);
        report.placeField(header, region, {0, 0, 2000, 240});
        report.placeField(report.detail(), name, {200, 0, 3000, 240});
        report.placeField(report.detail(), amount, {4000, 0, 5800, 240});
        report.placeField(footer, report.addSum(amount, &group), {4000, 0, 5800, 240});
        report.placeField(totals, report.addSum(amount), {4000, 0, 5800, 240});
    }

    /// Every figure that the report shows, as SQL computes it: each order's amount, each region's sum, the total.
    std::vector<double> figuresBySql() const
    {
        std::vector<double> figures = data.numbers("SELECT amount FROM orders UNION ALL SELECT SUM(amount) FROM "
                                                   "orders GROUP BY region UNION ALL SELECT SUM(amount) FROM orders");
        std::ranges::sort(figures);
        return figures;
    }

    SqliteFixture data;
    TestReport report;
};

std::string sourcePath(const std::wstring& relative)
{
    const wchar_t* source = _wgetenv(L"ZENTYR_SOURCE_FOLDER");
    const std::wstring path = unixPath(std::wstring(source ? source : L".") + L"\\" + relative);
    return {path.begin(), path.end()};
}

/// What tidy says of the file, with its exit code on the last line: 0 clean, 1 warnings only, 2 errors.
std::string tidyVerdict(const UnixScratch& scratch, const std::wstring& file)
{
    const std::wstring out = scratch.hostPath(L"tidy.out");
    runShell(L"tidy -errors -quiet " + scratch.hostPath(file) + L" > " + out + L" 2>&1; echo $? >> " + out,
             scratch.hostPath(L"tidy.done"), 60);
    return fileText(scratch.drivePath(L"tidy.out"));
}

/// The words of each page box of the HTML file, where headless Chromium lays them out (tests/harness/html_words.py).
std::vector<Page> browserPages(const UnixScratch& scratch, const std::wstring& file)
{
    const std::string judge = sourcePath(L"tests\\harness\\html_words.py");
    const bool ran =
        runShell(L"python3 " + std::wstring(judge.begin(), judge.end()) + L" " + scratch.hostPath(file) + L" " +
                     scratch.hostPath(L"words.txt") + L" > " + scratch.hostPath(L"words.err") + L" 2>&1",
                 scratch.hostPath(L"words.done"), 180);
    EXPECT_TRUE(ran) << "the browser did not finish";
    std::vector<Page> pages;
    std::istringstream lines(fileText(scratch.drivePath(L"words.txt")));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("page ")) {
            pages.emplace_back();
            continue;
        }
        std::istringstream fields(line);
        Word word;
        std::getline(fields, word.text, '\t');
        fields >> word.left >> word.top >> word.right >> word.bottom;
        if (!pages.empty() && fields)
            pages.back().push_back(word);
    }
    EXPECT_FALSE(pages.empty()) << fileText(scratch.drivePath(L"words.err"));
    return pages;
}

/// A word of pdftotext's reading, which gives it as HTML text, as the browser reads it.
std::string unescaped(std::string text)
{
    for (const auto& [escaped, plain] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
        for (std::size_t at = text.find(escaped); at != std::string::npos; at = text.find(escaped, at + 1))
            text.replace(at, std::strlen(escaped), plain);
    return text;
}

/// The figures of the pages, "1,250.00".
std::vector<double> figuresOn(const std::vector<Page>& pages)
{
    std::vector<double> figures;
    for (const Page& page : pages)
        for (const Word& word : page)
            if (const std::optional<double> figure = figureOf(word.text))
                figures.push_back(*figure);
    std::ranges::sort(figures);
    return figures;
}

// Both lay the words out with Liberation Sans from the same metrics, unhinted: their left edges and tops agreed to a
// tenth of a point here. Half a point is less than the pixel of a screen at 96 dots an inch (0.75 points), so a word
// within it stands on the same pixel as in the PDF, and far less than a glyph or a line, so no word can match a
// neighbour.
constexpr double leftTolerance = 0.5, topTolerance = 0.5;

TEST(HtmlExport, EachPageLaysOutInTheBrowserAsInThePdfWithTheFiguresThatSqlGives)
{
    SalesReport sales;
    TempFolder folder;
    exportReportToFile(*sales.report.document, html40, folder.file(L"report.html"));
    const std::vector<Page> printed = readPdfPages([&] {
        const std::wstring target = folder.file(L"report.pdf");
        exportReportToFile(*sales.report.document, pdf, target);
        return target;
    }());
    ASSERT_GE(printed.size(), 3u);

    const UnixScratch scratch(L"zentyr-html-export");
    ASSERT_TRUE(CopyFileW(folder.file(L"report.html").c_str(), scratch.drivePath(L"report.html").c_str(), FALSE));
    const std::vector<std::uint8_t> bytes = readFileBytes(folder.file(L"report.html"));
    EXPECT_EQ(judgeHtml({bytes.begin(), bytes.end()}), "well-formed");
    const std::string tidy = tidyVerdict(scratch, L"report.html");
    EXPECT_TRUE(tidy.ends_with("0\n") || tidy.ends_with("1\n")) << tidy;
    EXPECT_EQ(tidy.find("Error:"), std::string::npos) << tidy;

    const std::vector<Page> shown = browserPages(scratch, L"report.html");
    ASSERT_EQ(shown.size(), printed.size());
    for (std::size_t page = 0; page < printed.size(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        ASSERT_EQ(shown[page].size(), printed[page].size());
        for (const Word& word : printed[page]) {
            const auto match = std::ranges::find_if(shown[page], [&](const Word& each) {
                return each.text == unescaped(word.text) && std::fabs(each.left - word.left) <= leftTolerance &&
                       std::fabs(each.top - word.top) <= topTolerance;
            });
            EXPECT_NE(match, shown[page].end()) << word.text << " at " << word.left << ", " << word.top;
        }
    }
    EXPECT_EQ(figuresOn(shown), sales.figuresBySql());
}

TEST(HtmlExport, SeparatedPagesAreFilesOfTheirOwnThatTheNavigatorLinks)
{
    SalesReport sales;
    TempFolder folder;
    const std::wstring target = folder.file(L"sales.html");
    DSExportOptions& options = PrintExportJob::of(*sales.report.document).ensureExportOptions();
    options.htmlFileName = target;
    options.htmlEnableSeparatedPages = true;
    options.htmlHasPageNavigator = true;
    exportReportToFile(*sales.report.document, html32Standard, target);
    const std::vector<Page> printed = exportPdfPages(*sales.report.document);

    std::vector<std::wstring> files = folder.contents();
    ASSERT_EQ(files.size(), printed.size());
    std::vector<Page> shown;
    for (std::size_t page = 1; page <= printed.size(); ++page) {
        const std::wstring name = page == 1 ? L"sales.html" : L"sales-" + std::to_wstring(page) + L".html";
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        const std::vector<std::uint8_t> bytes = readFileBytes(folder.file(name));
        const std::string html(bytes.begin(), bytes.end());
        EXPECT_EQ(judgeHtml(html), "well-formed");
        // Each link of the navigator names a page file that is there.
        const std::regex link("<a href=\"([^\"]*)\">(First|Previous|Next|Last)</a>");
        int links = 0;
        for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it) {
            const std::string file = (*it)[1].str();
            EXPECT_NE(GetFileAttributesW(folder.file(std::wstring(file.begin(), file.end())).c_str()),
                      INVALID_FILE_ATTRIBUTES)
                << file;
            ++links;
        }
        EXPECT_EQ(links, page == 1 || page == printed.size() ? 2 : 4);
        const UnixScratch scratch(L"zentyr-html-pages");
        ASSERT_TRUE(CopyFileW(folder.file(name).c_str(), scratch.drivePath(L"page.html").c_str(), FALSE));
        for (Page& each : browserPages(scratch, L"page.html"))
            shown.push_back(std::move(each));
    }
    EXPECT_EQ(figuresOn(shown), sales.figuresBySql());
}

TEST(HtmlExport, AFileNameThatIsNotAllowedFailsSayingSoAndLeavesNoFile)
{
    SalesReport sales;
    TempFolder folder;
    DSExportOptions& options = PrintExportJob::of(*sales.report.document).ensureExportOptions();
    options.htmlFileName = folder.file(L"sales|2024.html");
    options.htmlEnableSeparatedPages = true;
    EXPECT_HRESULT_FAILED(exportReportResult(*sales.report.document, html40, folder.file(L"sales.html")));
    EXPECT_NE(errorChainText().find("is not allowed"), std::string::npos) << errorChainText();
    EXPECT_TRUE(folder.contents().empty());
}

} // namespace
} // namespace zentyr::test

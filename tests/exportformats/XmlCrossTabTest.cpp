// The XML of a report that is only a cross-tab: its lines as rows of cells in the area that shows it, valid by the
// schema of the docs, every heading, cell, subtotal and total judged by SQL.
#include "model/crosstab/RDCrossTabObject.h"
#include "tests/exportformats/ExportFormatFixtures.h"

#include <fstream>

namespace zentyr::test {
namespace {

constexpr std::int32_t xmlFormat = 37;

// Orders of three regions and two kinds, one of no kind, and a region name that XML must escape.
const std::string salesSql =
    "CREATE TABLE sales(id INTEGER, region TEXT, kind TEXT, amount NUMERIC);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
    "INSERT INTO sales SELECT i, CASE i % 3 WHEN 0 THEN 'East & <South>' WHEN 1 THEN 'North' ELSE 'West' END, "
    "CASE WHEN i = 7 THEN NULL WHEN i % 4 < 2 THEN 'Retail' ELSE 'Trade' END, (i * 37) % 50 + 0.25 FROM n;";

// xmllint validates the document against the schema in the docs; Python's readers then rebuild the grid from SQL:
// the kinds across (no kind first, as the report sorts nulls) and the total, the regions down and the total.
const char judgeScript[] = R"(import sqlite3, subprocess, sys, xml.etree.ElementTree as ET
data, docs, database, out = sys.argv[1:5]
problems = []
lint = subprocess.run(['xmllint', '--noout', '--schema', docs, data], capture_output=True, text=True)
if lint.returncode != 0:
    problems.append('xmllint: ' + lint.stderr.strip())
root = ET.parse(data).getroot()
grids = root.findall('ReportHeader/CrossTab')
if len(grids) != 1 or grids[0].get('Name') == '':
    problems.append('%d cross-tabs in the report header' % len(grids))
rows = [[cell.text or '' for cell in row.findall('Cell')] for row in (grids[0].findall('Row') if grids else [])]
sql = sqlite3.connect(database)
kinds = [k for (k,) in sql.execute('SELECT DISTINCT kind FROM sales ORDER BY kind IS NOT NULL, kind')]
regions = [r for (r,) in sql.execute('SELECT DISTINCT region FROM sales ORDER BY region')]
# A cell of no sales shows a sum of 0, as the report shows it.
def total(where, arguments):
    return sql.execute('SELECT coalesce(SUM(amount), 0) FROM sales WHERE ' + where, arguments).fetchone()[0]
expected = [[''] + [k or '' for k in kinds] + ['Total']]
for region in regions + [None]:
    line = [region if region is not None else 'Total']
    for kind in kinds + ['*']:
        where = ['1']
        arguments = []
        if region is not None:
            where.append('region = ?'); arguments.append(region)
        if kind is None:
            where.append('kind IS NULL')
        elif kind != '*':
            where.append('kind = ?'); arguments.append(kind)
        line.append(total(' AND '.join(where), arguments))
    expected.append(line)
def same(got, want):
    if isinstance(want, str):
        return got == want
    return got != '' and abs(float(got) - want) < 1e-9
if len(rows) != len(expected) or any(len(g) != len(w) or not all(map(same, g, w)) for g, w in zip(rows, expected)):
    problems.append('rows %r, SQL %r' % (rows, expected))
open(out, 'w', encoding='utf-8').write('\n'.join(problems) if problems else 'same')
)";

TEST(XmlCrossTab, AReportOfACrossTabAloneWritesItsCellsValidAndAsSqlGivesThem)
{
    SqliteFixture data(salesSql);
    TestReport report;
    addSqliteTable(report.definition(), data, L"sales");
    RDSection& header = report.section(AreaPairKind::report, true);
    auto& crossTab = report.place(std::make_unique<RDCrossTabObject>(header), header);
    ASSERT_OK(crossTab.addRow(report.column(L"sales.region")));
    ASSERT_OK(crossTab.addColumn(report.column(L"sales.kind")));
    ASSERT_OK(
        crossTab.addSummarizedField({.field = &report.column(L"sales.amount"), .operation = SummaryOperation::sum}));

    TempFolder folder;
    const std::wstring target = folder.file(L"grid.xml");
    ASSERT_HRESULT_SUCCEEDED(exportWith(*report.document, xmlFormat, target)) << errorChainText();

    const UnixScratch scratch(L"zentyr-xml-crosstab");
    ASSERT_TRUE(CopyFileW(target.c_str(), scratch.drivePath(L"grid.xml").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(data.path().c_str(), scratch.drivePath(L"data.db").c_str(), FALSE));
    std::ofstream(scratch.drivePath(L"judge.py").c_str(), std::ios::binary) << judgeScript;
    const wchar_t* source = _wgetenv(L"ZENTYR_SOURCE_FOLDER");
    const std::wstring docs = unixPath(std::wstring(source ? source : L".") + L"\\docs\\xml-export.xsd");
    ASSERT_TRUE(runShell(L"python3 " + scratch.hostPath(L"judge.py") + L" " + scratch.hostPath(L"grid.xml") + L" " +
                             docs + L" " + scratch.hostPath(L"data.db") + L" " + scratch.hostPath(L"judge.out"),
                         scratch.hostPath(L"judge.done")));
    EXPECT_EQ(fileText(scratch.drivePath(L"judge.out")), "same") << fileText(target);
}

} // namespace
} // namespace zentyr::test

/*
 * Builds a small SQLite-backed report grouped by region, exports it through the module ztxf_xml
 * and checks the XML that comes out. The tests share one path: a fixture fills the orders table,
 * RegionReport lays the report out over it, and RecordExport runs the job with an ExportXmlOptions
 * and keeps the output. With several files allowed, the XML and its schema go to a Python script
 * that works the contents out again from the same database; the two other cases compare the whole
 * output with a literal text. RegionReport does not hold the fixture, so the tests declare the
 * fixture first and it outlives the report.
 */
#include "interfaces/ExportOptionBlocks.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "tests/harness/UnixShell.h"

#include <fstream>

namespace zentyr::test {
namespace {

// Orders in three regions, with texts that XML must escape or cannot carry: markup characters, quotes, line ends, a
// tab, a control character, text beyond the basic plane, an empty text and no value at all.
const std::string ordersSql =
    "CREATE TABLE orders(id INTEGER, region TEXT, name TEXT, amount NUMERIC);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) "
    "INSERT INTO orders SELECT i, CASE i % 3 WHEN 0 THEN 'East & <South>' WHEN 1 THEN 'North \"N\"' ELSE 'West' END,"
    " CASE i % 6 WHEN 0 THEN 'a<b>&c' WHEN 1 THEN 'two' || char(13) || char(10) || 'lines' WHEN 2 THEN 'tab' ||"
    " char(9) || 'bell' || char(7) WHEN 3 THEN 'Grüße 日本 😀' WHEN 4 THEN '' ELSE NULL END,"
    " (i * 37) % 50 + 0.25 FROM n;";

/// Orders grouped by region: the region's name in its header, the details, a subtotal for each region, a total.
struct RegionReport
{
    // The order matters: the table comes first because the columns are looked up by its name, and
    // the group comes before the fields of its header and footer, which go into the sections of
    // group 0.
    explicit RegionReport(const SqliteFixture& data)
    {
        addSqliteTable(report.definition(), data, L"orders");
        // Rectangles give left, top, width and height: the name field runs from 1100 to 3100, and
        // the amount starts at 3200 and is 1440 wide.
        report.placeField(report.detail(), report.column(L"orders.id"), {0, 0, 1000, 220});
        report.placeField(report.detail(), report.column(L"orders.name"), {1100, 0, 2000, 220});
        report.placeField(report.detail(), report.column(L"orders.amount"), {3200, 0, 1440, 220});
        RDGroupAreaPair& region = report.addGroup(report.column(L"orders.region"));
        report.placeField(report.section(AreaPairKind::group, true, 0), report.column(L"orders.region"),
                          {0, 0, 3000, 220});
        // Passing the group makes this sum start anew with every region; the one in the report
        // footer is given no group and so runs over all records. The export names them differently
        // too, as the second test spells out.
        report.placeField(report.section(AreaPairKind::group, false, 0),
                          report.addSum(report.column(L"orders.amount"), &region), {3200, 0, 1440, 220});
        report.placeField(report.section(AreaPairKind::report, false), report.addSum(report.column(L"orders.amount")),
                          {3200, 0, 1440, 220});
    }

    TestReport report;
};

// xmllint validates the document against the schema that the module wrote beside it, which must be the one of the
// docs; Python's own XML and SQLite readers then compare every group, record and total with SQL.
const char judgeScript[] = R"(import sqlite3, subprocess, sys, xml.etree.ElementTree as ET
data, schema, docs, database, out = sys.argv[1:6]
problems = []
if open(schema, 'rb').read() != open(docs, 'rb').read():
    problems.append('the schema written differs from the one in the docs')
lint = subprocess.run(['xmllint', '--noout', '--schema', schema, data], capture_output=True, text=True)
if lint.returncode != 0:
    problems.append('xmllint: ' + lint.stderr.strip())
def shown(text):
    return None if text is None else ''.join('\ufffd' if ord(c) < 32 and c not in '\t\n\r' else c for c in text)
sql = sqlite3.connect(database)
root = ET.parse(data).getroot()
groups = root.findall('Group')
regions = [r for (r,) in sql.execute('SELECT DISTINCT region FROM orders ORDER BY region')]
if [g.find('GroupHeader/Field').text for g in groups] != regions:
    problems.append('groups %r, regions %r' % ([g.find('GroupHeader/Field').text for g in groups], regions))
number = 0
for group, region in zip(groups, regions):
    rows = sql.execute('SELECT id, name, amount FROM orders WHERE region = ? ORDER BY rowid', (region,)).fetchall()
    details = group.findall('Details')
    if len(details) != len(rows):
        problems.append('%s: %d records, %d rows' % (region, len(details), len(rows)))
    for detail, (id, name, amount) in zip(details, rows):
        number += 1
        fields = detail.findall('Field')
        got = [(f.get('Type'), f.get('Null') == 'true', f.text or '') for f in fields]
        want = [('number', False, str(id)), ('string', name is None, shown(name) or ''), ('number', False, None)]
        if detail.get('Record') != str(number) or got[:2] != want[:2] or abs(float(got[2][2]) - amount) > 1e-9:
            problems.append('record %r, row %r' % (got, (id, name, amount)))
    total = sql.execute('SELECT SUM(amount) FROM orders WHERE region = ?', (region,)).fetchone()[0]
    if abs(float(group.find('GroupFooter/Field').text) - total) > 1e-9:
        problems.append('%s: subtotal %s, SQL %s' % (region, group.find('GroupFooter/Field').text, total))
grand = sql.execute('SELECT SUM(amount) FROM orders').fetchone()[0]
if abs(float(root.find('ReportFooter/Field').text) - grand) > 1e-9:
    problems.append('total %s, SQL %s' % (root.find('ReportFooter/Field').text, grand))
open(out, 'w', encoding='utf-8').write('\n'.join(problems) if problems else 'same %d' % number)
)";

// Returns "same" and the number of records compared when everything agrees, otherwise the list of
// problems, one to a line. The text goes straight into EXPECT_EQ, so a failing test shows what
// differed and not just that something did.
std::string judge(const SqliteFixture& data, const std::string& xml, const std::string& schema)
{
    const UnixScratch scratch(L"zentyr-xml-test");
    // Binary mode keeps line feeds as they are, which the script's byte comparison of the two
    // schemas depends on. Each stream is a temporary, so its file is flushed and closed at the end
    // of the statement, before the shell starts.
    std::ofstream(scratch.drivePath(L"made.xml").c_str(), std::ios::binary) << xml;
    std::ofstream(scratch.drivePath(L"made.xsd").c_str(), std::ios::binary) << schema;
    std::ofstream(scratch.drivePath(L"judge.py").c_str(), std::ios::binary) << judgeScript;
    EXPECT_TRUE(CopyFileW(data.path().c_str(), scratch.drivePath(L"data.db").c_str(), FALSE));
    // _wgetenv gives null for a variable that is not set, and a wstring must not be built from
    // null; the docs are then sought below the current directory.
    const wchar_t* source = _wgetenv(L"ZENTYR_SOURCE_FOLDER");
    const std::wstring docs = unixPath(std::wstring(source ? source : L".") + L"\\docs\\xml-export.xsd");
    // The arguments stand in the order in which the script unpacks them: data, schema, docs,
    // database, out. Files are written here through drivePath, while the shell is given the same
    // files through hostPath.
    const bool ran = runShell(L"python3 " + scratch.hostPath(L"judge.py") + L" " + scratch.hostPath(L"made.xml") +
                                  L" " + scratch.hostPath(L"made.xsd") + L" " + docs + L" " +
                                  scratch.hostPath(L"data.db") + L" " + scratch.hostPath(L"judge.out"),
                              scratch.hostPath(L"judge.done"));
    // The script writes judge.out as its last step, so one that stops halfway leaves no "same"
    // behind. The text is read into the result before the scratch folder's object is destroyed.
    return ran ? fileText(scratch.drivePath(L"judge.out")) : "the judge did not run";
}

TEST(XmlExport, GroupsRecordsAndTotalsValidateAndAgreeWithSql)
{
    SqliteFixture data(ordersSql);
    RegionReport regions(data);
    // The format's defaults: several files. A job given no options would ask for them in the module's dialog.
    ExportXmlOptions defaults;
    // This also makes the module write the schema, which arrives as file 1 of the sink; the third
    // test checks that it is absent without the setting.
    defaults.allowMultipleFiles = 1;
    RecordExport run;
    ASSERT_OK(run.run(*regions.report.document, L"ztxf_xml", 0, reinterpret_cast<const ExportOptionBlock*>(&defaults)))
        << errorChainText();
    EXPECT_TRUE(run.finished);
    // The 30 rows fall into three regions of ten. The script counts on from region to region, so
    // the Record attribute must run from 1 to 30 without starting again in a new group.
    EXPECT_EQ(judge(data, run.output, run.sink.files[1]), "same 30") << run.output;
}

// Details hidden for drill-down are left out as the pages leave them out: the groups hold their headers and totals.
TEST(XmlExport, DetailsHiddenForDrillDownLeaveTheGroupsAndTotalsAsPrinted)
{
    // The amounts are exact in binary, so the totals can be compared as text: East 2.5 + 1.25 =
    // 3.75, West 4, together 7.75.
    SqliteFixture data(
        "CREATE TABLE orders(id INTEGER, region TEXT, name TEXT, amount NUMERIC);"
        "INSERT INTO orders VALUES (1, 'West', 'a', 4), (2, 'East', 'b', 2.5), (3, 'East', NULL, 1.25);");
    RegionReport regions(data);
    // Both areas of the detail pair are switched off after the report is built, so its fields and
    // sums stay in place and just the printing of the details changes.
    for (RDArea* area :
         {regions.report->getDetailArea()->getHeaderArea(), regions.report->getDetailArea()->getFooterArea()})
        area->getOptions().showArea = false;
    ExportXmlOptions single;
    RecordExport run;
    ASSERT_OK(run.run(*regions.report.document, L"ztxf_xml", 0, reinterpret_cast<const ExportOptionBlock*>(&single)))
        << errorChainText();
    // The text expected for a group without records: the footer follows the header directly, with
    // no Details element between them.
    const auto group = [](const char* region, const char* total) {
        return std::string("<Group Level=\"1\">\n<GroupHeader>\n<Field Name=\"{orders.region}\" Type=\"string\">") +
               region +
               "</Field>\n</GroupHeader>\n<GroupFooter>\n<Field Name=\"Sum ({orders.amount}, {orders.region})\""
               " Type=\"number\">" +
               total + "</Field>\n</GroupFooter>\n</Group>\n";
    };
    // East comes first although West was inserted first, because the groups are in the order of
    // their values.
    EXPECT_EQ(run.output, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Report>\n" + group("East", "3.75") +
                              group("West", "4") +
                              "<ReportFooter>\n<Field Name=\"Sum ({orders.amount})\" Type=\"number\">7.75</Field>\n"
                              "</ReportFooter>\n</Report>\n");
}

TEST(XmlExport, OneFileWithoutMultipleFilesAndAReportWithoutRecordsIsWhole)
{
    // Deleting the rows keeps the table and its columns, so the report can still be built over it.
    // With no records there are no groups either, and the report footer is all that remains in the
    // document.
    SqliteFixture data(ordersSql + "DELETE FROM orders;");
    RegionReport regions(data);
    ExportXmlOptions single;
    single.fileName = L"kept.xml";
    RecordExport run;
    ASSERT_OK(run.run(*regions.report.document, L"ztxf_xml", 0, reinterpret_cast<const ExportOptionBlock*>(&single)))
        << errorChainText();
    EXPECT_EQ(run.sink.files.count(1), 0u);
    // A sum over no records has no value, as SQL's has none.
    EXPECT_EQ(run.output, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Report>\n<ReportFooter>\n"
                          "<Field Name=\"Sum ({orders.amount})\" Type=\"number\" Null=\"true\"/>\n"
                          "</ReportFooter>\n</Report>\n");
}

} // namespace
} // namespace zentyr::test

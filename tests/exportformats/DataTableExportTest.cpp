// The data interchange and record-style exports of a report: one row a record, judged by SQL, through an office
// suite for the data interchange file and by SQL's own fixed-width formatting for the records.
#include "tests/export/LinesSubreport.h"
#include "tests/exportformats/ExportFormatFixtures.h"

#include <sstream>

namespace zentyr::test {
namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

/// The rows of separated values as "a|b", each number as SQL writes it.
std::vector<std::string> rowsOfCsv(const std::string& csv)
{
    std::vector<std::string> rows;
    for (const std::string& line : linesOf(csv)) {
        std::string row;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            row += (row.empty() ? "" : "|") + numberText(std::stod(cell));
        rows.push_back(row);
    }
    return rows;
}

TEST(DataTableExport, DataInterchangeGivesARowOfNumbersForEachRecordThatSqlGives)
{
    SqliteFixture data(ordersSql);
    RegionReport regions(data);
    TempFolder folder;
    const std::wstring target = folder.file(L"report.dif");
    ASSERT_HRESULT_SUCCEEDED(exportWith(*regions.report.document, dataInterchange, target)) << errorChainText();
    const std::string dif = fileText(target);
    EXPECT_TRUE(dif.starts_with("TABLE\r\n0,1\r\n\"\"\r\nVECTORS\r\n0,2\r\n\"\"\r\nTUPLES\r\n0,30\r\n")) << dif;
    EXPECT_TRUE(dif.ends_with("-1,0\r\nEOD\r\n"));
    EXPECT_NE(dif.find("-1,0\r\nBOT\r\n0,3\r\nV\r\n0,11.25\r\nV\r\n"), std::string::npos) << "numbers are numbers";

    const TextRows expected = data.rows("SELECT id, amount FROM orders ORDER BY region, id");
    EXPECT_EQ(rowsOfCsv(officeConversion(target, L"dif", L"csv", L"csv")),
              std::vector<std::string>(expected.begin(), expected.end()));
}

TEST(DataTableExport, TheReportsNumberFormatIsWrittenAsTextOnlyWhenAsked)
{
    SqliteFixture data(ordersSql);
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        RegionReport regions(data);
        TempFolder folder;
        for (const auto& [type, name] :
             {std::pair(dataInterchange, L"report.dif"), std::pair(recordStyle, L"report.rec")}) {
            const std::wstring target = folder.file(name);
            ASSERT_HRESULT_SUCCEEDED(exportWith(*regions.report.document, type, target, [&](DSExportOptions& options) {
                options.useReportNumberFormat = asked;
            })) << errorChainText();
            const std::string text = fileText(target);
            // The report shows each id with two decimals; the plain form is the number in full.
            if (type == dataInterchange)
                EXPECT_NE(text.find(asked ? "1,0\r\n\"3.00\"\r\n1,0\r\n\"11.25\"" : "0,3\r\nV\r\n0,11.25\r\nV"),
                          std::string::npos)
                    << text.substr(0, 400);
            else
                EXPECT_EQ(linesOf(text).front(), asked ? "  3.00      11.25" : "     3      11.25");
        }
    }
}

TEST(DataTableExport, RecordStyleWritesEachRecordInFieldsAsWideAsTheirObjects)
{
    SqliteFixture data(ordersSql);
    RegionReport regions(data);
    TempFolder folder;
    const std::wstring target = folder.file(L"report.rec");
    ASSERT_HRESULT_SUCCEEDED(exportWith(*regions.report.document, recordStyle, target)) << errorChainText();
    // The id's object is 1000 twips wide and the amount's 1440: 6 and 10 characters at ten an inch.
    const TextRows expected = data.rows("SELECT printf('%6d %10s', id, amount) FROM orders ORDER BY region, id");
    std::vector<std::string> lines = linesOf(fileText(target));
    EXPECT_EQ(lines, std::vector<std::string>(expected.begin(), expected.end()));
}

TEST(DataTableExport, AReportWithoutFieldsInItsDetailsIsRefusedAndLeavesNoFile)
{
    SqliteFixture data(ordersSql);
    for (const std::int32_t type : {dataInterchange, recordStyle}) {
        SCOPED_TRACE(type);
        TestReport report;
        addSqliteTable(report.definition(), data, L"orders");
        RDSection& header = report.section(AreaPairKind::report, true);
        report.place(RDTextObject::createTextObject(header, L"Nothing"), header, {0, 0, 4000, 240});
        TempFolder folder;
        const std::wstring target = folder.file(L"report.out");
        EXPECT_HRESULT_FAILED(exportWith(*report.document, type, target));
        EXPECT_NE(errorChainText().find("no field in its details"), std::string::npos) << errorChainText();
        EXPECT_EQ(GetFileAttributesW(target.c_str()), INVALID_FILE_ATTRIBUTES);
    }
}

/// Orders whose first details section shows the order's name and a subreport of its lines (item and amount), and
/// whose second shows the order's id.
struct OrdersWithLines : ReportWithSubreport
{
    explicit OrdersWithLines(const SqliteFixture& data)
    {
        addSqliteTable(report.definition(), data, L"orders");
        report.placeField(report.detail(), report.column(L"orders.name"), {0, 0, 1300, 240});
        report.detail().setHeight(600);
        placeLinesSubreport(report, sub, data, {1440, 240, 6000, 480});
        showItemsAndAmounts(240);
        RDSection& below = report->insertSection(report.detail().createSibling(1));
        report.placeField(below, report.column(L"orders.id"), {0, 0, 1000, 240});
    }
};

TEST(DataTableExport, ASubreportsDetailsFollowTheRowOfItsSectionAsRowsOfTheTable)
{
    SqliteFixture data(ordersAndLinesSql);
    OrdersWithLines orders(data);
    TempFolder folder;
    const std::wstring dif = folder.file(L"orders.dif");
    ASSERT_HRESULT_SUCCEEDED(exportWith(*orders.report.document, dataInterchange, dif)) << errorChainText();
    // Each order: its name, a row for each of its lines, its id. The office suite fills every row out to the widest.
    std::vector<std::string> rows = linesOf(officeConversion(dif, L"dif", L"csv", L"csv"));
    for (std::string& row : rows)
        while (row.ends_with(","))
            row.pop_back();
    const TextRows expected =
        data.rows("SELECT row FROM (SELECT id AS oid, 0 AS part, 0 AS lid, name AS row FROM orders"
                  " UNION ALL SELECT order_id, 1, id, item || ',' || amount FROM lines"
                  " UNION ALL SELECT id, 2, 0, id FROM orders) ORDER BY oid, part, lid");
    EXPECT_EQ(rows, std::vector<std::string>(expected.begin(), expected.end()));

    // The same rows as records: the name 9 characters wide, the item and the amount 10, the id 6.
    const std::wstring rec = folder.file(L"orders.rec");
    ASSERT_HRESULT_SUCCEEDED(exportWith(*orders.report.document, recordStyle, rec)) << errorChainText();
    EXPECT_EQ(fileText(rec), "o1       \r\n"
                             "bolt              2.5\r\n"
                             "screw             1.5\r\n"
                             "     1\r\n"
                             "o2       \r\n"
                             "rivet              12\r\n"
                             "     2\r\n"
                             "o3       \r\n"
                             "nut              0.75\r\n"
                             "washer            1.2\r\n"
                             "shaft          101.05\r\n"
                             "     3\r\n"
                             "o4       \r\n"
                             "gear             40.4\r\n"
                             "cog              3.35\r\n"
                             "     4\r\n");
}

} // namespace
} // namespace zentyr::test

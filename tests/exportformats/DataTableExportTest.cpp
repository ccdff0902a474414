// The data interchange and record-style exports of a report: one row a record, judged by SQL, through an office
// suite for the data interchange file and by SQL's own fixed-width formatting for the records.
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

} // namespace
} // namespace zentyr::test

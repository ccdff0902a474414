// Prompted exports as a user answers them: a format and a destination chosen in the Export dialog, the format's own
// options dialog and the destination's, and what was written read back by a reader that nobody here wrote (an office
// suite, xmllint, the data source's SQL, the tests' mail client), judged by SQL.
#include "companions/export/mapi/MailOptionsIds.h"
#include "companions/export/odbc/OdbcOptionsIds.h"
#include "companions/export/rtf/RtfOptionsIds.h"
#include "companions/export/sepv/SeparatedValuesOptionsIds.h"
#include "companions/export/text/PaginatedTextOptionsIds.h"
#include "companions/export/xml/XmlOptionsIds.h"
#include "tests/export/engine/DataSourceDatabase.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/export/job/DefaultMailClient.h"
#include "tests/exportformats/ExportFormatFixtures.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/UnixShell.h"
#include "tests/ui/ExportDialogsFixture.h"

#include <sstream>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::PromptedExportUser;

/// Every figure of a text, in its order.
std::vector<double> figuresOf(const std::string& text)
{
    std::vector<double> figures;
    std::istringstream words(text);
    for (std::string word; words >> word;)
        if (const std::optional<double> figure = test::figureOf(word))
            figures.push_back(*figure);
    return figures;
}

/// The figures that the region report prints, in its order, as SQL gives them: each region's orders (id and amount)
/// and its subtotal, then the grand total.
std::vector<double> regionReportFigures(const test::SqliteFixture& data)
{
    return data.numbers("SELECT v FROM ("
                        "SELECT 0 AS last, region AS r, 0 AS k, id AS i, 0 AS j, id AS v FROM orders "
                        "UNION ALL SELECT 0, region, 0, id, 1, amount FROM orders "
                        "UNION ALL SELECT 0, region, 1, 0, 0, SUM(amount) FROM orders GROUP BY region "
                        "UNION ALL SELECT 1, '', 0, 0, 0, SUM(amount) FROM orders) ORDER BY last, r, k, i, j");
}

void expectFigures(const std::vector<double>& got, const std::vector<double>& expected, const std::string& text)
{
    ASSERT_EQ(got.size(), expected.size()) << text;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 0.005) << "figure " << i;
}

struct PromptedExportRoads : ExportDialogs
{
    HRESULT exportPrompted() { return PrintExportJob::of(*regions.report.document).exportReport(promptUser(), {}); }
    PrintingProgress progress() const { return PrintExportJob::of(*regions.report.document).progress(); }

    test::SqliteFixture data{test::ordersSql};
    test::RegionReport regions{data};
    test::TempFolder folder;
};

// Rich text, its page range left at every page, the file named in the Save As: the office suite reads every order,
// subtotal and total that SQL gives.
TEST_F(PromptedExportRoads, RichTextThroughTheExportDialogWritesTheFiguresThatSqlGives)
{
    const std::wstring target = folder.file(L"regions.rtf");
    bool allPagesAtFirst = false;
    {
        PromptedExportUser user(driver, L"Rich Text Format (RTF)", L"Disk file", {[&](HWND dialog) {
                                    allPagesAtFirst = IsDlgButtonChecked(dialog, allPagesRadio) == BST_CHECKED;
                                    DialogDriver::click(dialog, IDOK);
                                }},
                                {test::nameFile(target)});
        ASSERT_EQ(exportPrompted(), S_OK) << errorChainText();
        EXPECT_FALSE(user.optionsTitle.empty());
    }
    EXPECT_TRUE(allPagesAtFirst);
    EXPECT_EQ(progress(), PrintingProgress::completed);
    ASSERT_EQ(folder.contents().size(), 1u);
    const std::string text = test::officeText(target, L"rtf");
    ASSERT_NE(text.find("Sales by region"), std::string::npos) << text;
    expectFigures(figuresOf(text), regionReportFigures(data), text);
}

/// What xmllint says of the XPath expression over the file: its value as text.
std::string xpathOf(const std::wstring& file, const std::wstring& expression)
{
    const test::UnixScratch scratch(L"zentyr-prompted-xml");
    CopyFileW(file.c_str(), scratch.drivePath(L"data.xml").c_str(), FALSE);
    test::runShell(L"xmllint --xpath '" + expression + L"' " + scratch.hostPath(L"data.xml") + L" > " +
                       scratch.hostPath(L"out") + L" 2>&1",
                   scratch.hostPath(L"done"));
    std::string value = test::fileText(scratch.drivePath(L"out"));
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
        value.pop_back();
    return value;
}

/// Whether xmllint finds the data valid by the schema.
std::string schemaVerdict(const std::wstring& data, const std::wstring& schema)
{
    const test::UnixScratch scratch(L"zentyr-prompted-xsd");
    CopyFileW(data.c_str(), scratch.drivePath(L"data.xml").c_str(), FALSE);
    CopyFileW(schema.c_str(), scratch.drivePath(L"data.xsd").c_str(), FALSE);
    test::runShell(L"xmllint --noout --schema " + scratch.hostPath(L"data.xsd") + L" " + scratch.hostPath(L"data.xml") +
                       L" > " + scratch.hostPath(L"out") + L" 2>&1; echo $? >> " + scratch.hostPath(L"out"),
                   scratch.hostPath(L"done"));
    return test::fileText(scratch.drivePath(L"out"));
}

// XML with its schema beside it, as its dialog allows by default, and without: the groups, records and amounts that
// xmllint reads are the ones of SQL, and the document is valid by the schema written beside it.
TEST_F(PromptedExportRoads, XmlThroughTheExportDialogWritesTheFilesItsDialogAllows)
{
    for (const bool multiple : {true, false}) {
        SCOPED_TRACE(multiple);
        test::TempFolder into;
        const std::wstring target = into.file(L"regions.xml");
        {
            DialogDriver exportDialog;
            PromptedExportUser user(exportDialog, L"XML", L"Disk file", {[&](HWND dialog) {
                                        CheckDlgButton(dialog, xmlMultipleFilesCheck,
                                                       multiple ? BST_CHECKED : BST_UNCHECKED);
                                        DialogDriver::click(dialog, IDOK);
                                    }},
                                    {test::nameFile(target)});
            ASSERT_EQ(exportPrompted(), S_OK) << errorChainText();
            EXPECT_EQ(user.optionsTitle, L"XML Export Options");
        }
        const std::vector<std::wstring> written = into.contents();
        ASSERT_EQ(written.size(), multiple ? 2u : 1u);
        EXPECT_EQ(xpathOf(target, L"count(//Group)"), "3");
        EXPECT_EQ(xpathOf(target, L"count(//Details)"), test::numberText(data.number("SELECT COUNT(*) FROM orders")));
        EXPECT_NEAR(std::stod(xpathOf(target, L"sum(//Details/Field[2])")),
                    data.number("SELECT SUM(amount) FROM orders"), 1e-9);
        if (multiple) {
            const auto schema =
                std::ranges::find_if(written, [](const std::wstring& name) { return name.ends_with(L".xsd"); });
            ASSERT_NE(schema, written.end());
            const std::string verdict = schemaVerdict(target, into.file(*schema));
            EXPECT_TRUE(verdict.ends_with("0\n")) << verdict;
        }
    }
}

/// The ODBC dialog's answer: the data source and its user, that password, and the new table.
DialogDriver::Step logOn(const test::DataSourceName& source, std::wstring password, std::wstring table)
{
    return [source, password = std::move(password), table = std::move(table)](HWND dialog) {
        DialogDriver::setText(dialog, odbcDataSourceEdit, source.dsn.c_str());
        DialogDriver::setText(dialog, odbcUserEdit, source.user.c_str());
        DialogDriver::setText(dialog, odbcPasswordEdit, password.c_str());
        DialogDriver::setText(dialog, odbcTableEdit, table.c_str());
        DialogDriver::click(dialog, IDOK);
    };
}

// PromptForExportOptions reads what the XML and ODBC dialogs chose back into the export options, after the jobs that
// asked are gone, and writes nothing. The ODBC password is not read back: it went to the prompted job alone.
TEST_F(PromptedExportRoads, TheXmlAndOdbcOptionsChosenAreReadBackIntoTheExportOptions)
{
    PrintExportJob& job = PrintExportJob::of(*regions.report.document);
    const std::wstring target = folder.file(L"chosen.xml");
    {
        PromptedExportUser user(driver, L"XML", L"Disk file", {[](HWND dialog) {
                                    DialogDriver::setText(dialog, xmlFileNameEdit, L"Regions – März.xml");
                                    CheckDlgButton(dialog, xmlMultipleFilesCheck, BST_UNCHECKED);
                                    DialogDriver::click(dialog, IDOK);
                                }},
                                {test::nameFile(target)});
        ASSERT_EQ(job.promptForExportOptions(IID_IUnknown), S_OK) << errorChainText();
    }
    const DSExportOptions& options = job.ensureExportOptions();
    EXPECT_EQ(options.formatType, 37);
    EXPECT_EQ(options.xmlFileName, L"Regions – März.xml");
    EXPECT_FALSE(options.xmlAllowMultipleFiles);
    EXPECT_EQ(options.diskFileName, target);

    DialogDriver again;
    {
        const test::DataSourceName warehouse{L"Warehouse", L"clerk", L"s3cret", false};
        PromptedExportUser user(again, L"ODBC", L"", {logOn(warehouse, warehouse.password, L"sales 2027")}, {});
        ASSERT_EQ(job.promptForExportOptions(IID_IUnknown), S_OK) << errorChainText();
    }
    EXPECT_EQ(options.formatType, 23);
    EXPECT_EQ(options.odbcDataSourceName, L"Warehouse");
    EXPECT_EQ(options.odbcDataSourceUserID, L"clerk");
    EXPECT_EQ(options.odbcDataSourcePassword, L"");
    EXPECT_EQ(options.odbcExportTableName, L"sales 2027");
    EXPECT_TRUE(folder.contents().empty()) << "choosing options writes nothing";
}

// ODBC: the Export dialog leaves the destination to the module, whose dialog takes the data source, the logon and a
// table's name that SQL must not read as SQL; the new table holds the orders that SQL reads.
TEST_F(PromptedExportRoads, OdbcThroughTheExportDialogFillsANewTableWithTheOrders)
{
    REQUIRE_POSTGRES();
    const test::DataSourceName source = test::postgres();
    const std::wstring table = test::uniqueTable(L"prompted'; DROP TABLE orders; --");
    {
        PromptedExportUser user(driver, L"ODBC", L"", {logOn(source, source.password, table)}, {});
        ASSERT_EQ(exportPrompted(), S_OK) << errorChainText();
        EXPECT_EQ(user.optionsTitle, L"ODBC Export Options");
    }
    EXPECT_EQ(progress(), PrintingProgress::completed);
    EXPECT_TRUE(folder.contents().empty()) << "no file is written";
    const test::DataSourceDatabase database(source);
    const std::vector<std::string> rows =
        database.rows("SELECT id, amount FROM " + test::quotedName(table) + " ORDER BY id");
    const test::TextRows expected = data.rows("SELECT id, amount FROM orders ORDER BY id");
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string> have = test::fieldsOf(rows[i], '|');
        const std::vector<std::string> want = test::fieldsOf(expected[i], '|');
        ASSERT_EQ(have.size(), 2u) << rows[i];
        EXPECT_DOUBLE_EQ(std::stod(have[0]), std::stod(want[0]));
        EXPECT_DOUBLE_EQ(std::stod(have[1]), std::stod(want[1]));
    }
    database.execute("DROP TABLE " + test::quotedName(table));
}

// A data source that refuses the logon typed in the dialog: the export fails, says so without the password, and makes
// no table.
TEST_F(PromptedExportRoads, OdbcWhoseDataSourceRefusesTheLogonSaysSoAndMakesNoTable)
{
    REQUIRE_POSTGRES();
    const test::DataSourceName source = test::postgres();
    const std::wstring table = test::uniqueTable(L"refused");
    {
        PromptedExportUser user(driver, L"ODBC", L"", {logOn(source, L"not the password 9q!", table)}, {});
        EXPECT_HRESULT_FAILED(exportPrompted());
    }
    const std::string text = errorChainText();
    EXPECT_NE(text.find("refused the connection"), std::string::npos) << text;
    EXPECT_EQ(text.find("not the password"), std::string::npos) << text;
    const test::DataSourceDatabase database(source);
    EXPECT_EQ(
        database.rows("SELECT COUNT(*) FROM information_schema.tables WHERE table_name = '" + toUtf8(table) + "'"),
        std::vector<std::string>{"0"});
}

// Separated values sent by mail: the mail dialog takes the recipients, the subject and the text, and the tests' mail
// client receives them with the file, whose rows are the orders that SQL reads.
TEST_F(PromptedExportRoads, MailThroughTheExportDialogSendsTheFileToWhomTheUserNames)
{
    const test::DefaultMailClient client;
    const std::wstring record = client.recordIn(folder);
    {
        PromptedExportUser user(driver, L"Comma-separated values (CSV)", L"Mail (MAPI)",
                                {[](HWND dialog) { DialogDriver::click(dialog, IDOK); }}, {[](HWND dialog) {
                                    DialogDriver::setText(dialog, mailToEdit, L"ana@example.com");
                                    DialogDriver::setText(dialog, mailSubjectEdit, L"Orders by region");
                                    DialogDriver::setText(dialog, mailMessageEdit, L"The orders.");
                                    DialogDriver::click(dialog, IDOK);
                                }});
        ASSERT_EQ(exportPrompted(), S_OK) << errorChainText();
        EXPECT_EQ(user.destinationTitle, L"Send Mail");
    }
    EXPECT_EQ(progress(), PrintingProgress::completed);
    const std::wstring mail = test::recordedMail(record);
    EXPECT_TRUE(mail.starts_with(L"to: ana@example.com\nsubject: Orders by region\ntext: The orders.\nattachment: "))
        << toUtf8(mail);
    EXPECT_TRUE(mail.ends_with(L".csv\n")) << toUtf8(mail);
    const std::string rows = test::fileText(record + L".1");
    const std::vector<double> expected =
        data.numbers("SELECT v FROM (SELECT region AS r, id AS i, 0 AS j, id AS v FROM orders "
                     "UNION ALL SELECT region, id, 1, amount FROM orders) ORDER BY r, i, j");
    std::string figures = rows;
    std::ranges::replace(figures, ',', ' ');
    expectFigures(figuresOf(figures), expected, rows);
}

/// The lines of a text, without their ends.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Character-separated values with delimiters of the user's: each row's fields stand apart by the field delimiter
// chosen, and the rows hold the orders that SQL reads.
TEST_F(PromptedExportRoads, TheDelimitersChosenForSeparatedValuesAreTheFilesAndItsRowsHoldWhatSqlReads)
{
    const std::wstring target = folder.file(L"regions.csv");
    {
        PromptedExportUser user(driver, L"Character-separated values", L"Disk file", {[](HWND dialog) {
                                    DialogDriver::setText(dialog, stringDelimiterEdit, L"'");
                                    DialogDriver::setText(dialog, fieldDelimiterEdit, L";");
                                    DialogDriver::click(dialog, IDOK);
                                }},
                                {test::nameFile(target)});
        ASSERT_EQ(exportPrompted(), S_OK) << errorChainText();
        EXPECT_EQ(user.optionsTitle, L"Character-separated values Options");
    }
    EXPECT_EQ(progress(), PrintingProgress::completed);
    const std::string rows = test::fileText(target);
    const std::vector<std::string> lines = linesOf(rows);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(','), std::string::npos) << line;
        EXPECT_NE(line.find(';'), std::string::npos) << line;
    }
    const std::vector<double> expected =
        data.numbers("SELECT v FROM (SELECT region AS r, id AS i, 0 AS j, id AS v FROM orders "
                     "UNION ALL SELECT region, id, 1, amount FROM orders) ORDER BY r, i, j");
    std::string figures = rows;
    std::ranges::replace(figures, ';', ' ');
    expectFigures(figuresOf(figures), expected, rows);
}

// Paginated text of a few lines a page: the file is cut into pages by form feeds, none longer than the lines chosen,
// where the default number of lines holds the whole report on one page.
TEST_F(PromptedExportRoads, TheLinesPerPageChosenForPaginatedTextCutItsPages)
{
    const std::wstring target = folder.file(L"regions.txt");
    {
        PromptedExportUser user(driver, L"Paginated text", L"Disk file", {[](HWND dialog) {
                                    DialogDriver::setText(dialog, linesPerPageEdit, L"3");
                                    DialogDriver::click(dialog, IDOK);
                                }},
                                {test::nameFile(target)});
        ASSERT_EQ(exportPrompted(), S_OK) << errorChainText();
        EXPECT_EQ(user.optionsTitle, L"Paginated Text Options");
    }
    EXPECT_EQ(progress(), PrintingProgress::completed);
    const std::string text = test::fileText(target);
    std::vector<std::size_t> pageLengths;
    std::size_t begin = 0;
    for (std::size_t feed; (feed = text.find('\f', begin)) != std::string::npos; begin = feed + 1)
        pageLengths.push_back(linesOf(text.substr(begin, feed - begin)).size());
    pageLengths.push_back(linesOf(text.substr(begin)).size());
    ASSERT_GT(pageLengths.size(), 2u) << text;
    for (std::size_t page = 0; page < pageLengths.size(); ++page)
        EXPECT_LE(pageLengths[page], 3u) << "page " << page << "\n" << text;
}

// PDF of a page range: pages 2 to 3 of the region report, one region a page, are the file's two pages, and hold the
// figures of the second and third regions as SQL gives them.
TEST_F(PromptedExportRoads, ThePageRangeChosenForPdfIsTheFilesPages)
{
    const std::wstring target = folder.file(L"regions.pdf");
    {
        PromptedExportUser user(driver, L"Acrobat Format (PDF)", L"Disk file", {[](HWND dialog) {
                                    CheckRadioButton(dialog, allPagesRadio, pageRangeRadio, pageRangeRadio);
                                    DialogDriver::click(dialog, pageRangeRadio);
                                    DialogDriver::setText(dialog, firstPageEdit, L"2");
                                    DialogDriver::setText(dialog, lastPageEdit, L"3");
                                    DialogDriver::click(dialog, IDOK);
                                }},
                                {test::nameFile(target)});
        ASSERT_EQ(exportPrompted(), S_OK) << errorChainText();
        EXPECT_EQ(user.optionsTitle, L"Acrobat Format (PDF) Options");
    }
    EXPECT_EQ(progress(), PrintingProgress::completed);
    const std::vector<test::Page> pages = test::readPdfPages(target);
    ASSERT_EQ(pages.size(), 2u);
    std::vector<double> figures;
    std::string words;
    for (const test::Page& page : pages)
        for (const std::vector<test::Word>& line : test::linesOfPage(page))
            for (const test::Word& word : line) {
                words += word.text + " ";
                if (const std::optional<double> figure = test::figureOf(word.text))
                    figures.push_back(*figure);
            }
    const std::vector<double> expected =
        data.numbers("SELECT v FROM ("
                     "SELECT region AS r, 0 AS k, id AS i, 0 AS j, id AS v FROM orders WHERE region <> 'East' "
                     "UNION ALL SELECT region, 0, id, 1, amount FROM orders WHERE region <> 'East' "
                     "UNION ALL SELECT region, 1, 0, 0, SUM(amount) FROM orders WHERE region <> 'East' GROUP BY region"
                     ") ORDER BY r, k, i, j");
    expectFigures(figures, expected, words);
}

} // namespace
} // namespace zentyr::ui

// Orders whose details hold a linked subreport of their lines, whose footer leaves the order's total in a shared
// variable, and a section below the subreport that shows that total and ends the page: the separated values and the
// text give each order's lines where the subreport stands and the total as SQL adds it up, and paginated text gives a
// page to each order.
#include "interfaces/ExportOptionBlocks.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "model/areas/RDArea.h"
#include "model/objects/text/RDTextObject.h"
#include "tests/export/LinesSubreport.h"
#include "tests/export/xls/ExcelDefaults.h"
#include "tests/export/xls/WorkbookJudge.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/harness/UnixShell.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace zentyr::test {
namespace {

constexpr Twips rowHeight = 240;
/// Where the subreport stands: ten characters in, at ten characters to the inch.
constexpr Twips subreportLeft = 1440;

/// A line of plain text as its words apart by "|".
std::string wordsOf(const std::string& line)
{
    std::istringstream words(line);
    std::string word, joined;
    while (words >> word)
        joined += (joined.empty() ? "" : "|") + word;
    return joined;
}

class RecordSubreportExport : public testing::Test, protected ReportWithSubreport
{
protected:
    RecordSubreportExport()
    {
        addSqliteTable(report.definition(), data, L"orders");
        report.placeField(report.detail(), report.column(L"orders.name"), {0, 0, 1300, rowHeight});
        report.detail().setHeight(2 * rowHeight + 100);
        placeLinesSubreport(report, sub, data, {subreportLeft, rowHeight, 6000, 2 * rowHeight});

        // The subreport: a heading, a line for each of the order's lines, and their total, which it shares.
        RDSection* heading = nullptr;
        RDSection* footer = nullptr;
        for (RDSection* section : subreport.sectionOrder()) {
            if (section->getAreaPairKind() == AreaPairKind::detail)
                subDetail = section;
            else if (section->getAreaPairKind() == AreaPairKind::report)
                (heading ? footer : heading) = section;
        }
        placeText(*heading, L"Item", 0);
        placeText(*heading, L"Amount", 1600);
        RDDatabaseFieldDefinition* item = nullptr;
        RDDatabaseFieldDefinition* amount = nullptr;
        EXPECT_OK(subreport.getFieldManager()->findDatabaseField(L"lines.item", item));
        EXPECT_OK(subreport.getFieldManager()->findDatabaseField(L"lines.amount", amount));
        placeSubreportField(*subDetail, *item, 0, rowHeight);
        placeSubreportField(*subDetail, *amount, 1600, rowHeight);
        total = &subreport.getFieldManager()->addFormulaField(L"Total");
        subreport.setFormulaText(*total, L"WhilePrintingRecords; Shared NumberVar due := Sum({lines.amount}); due",
                                 FormulaSyntax::zentyrScript);
        EXPECT_OK(total->compile());
        placeText(*footer, L"Total", 0);
        placeSubreportField(*footer, *total, 1600, rowHeight);

        // Below the subreport, what it left, and a new page for the next order.
        RDSection& below = report->insertSection(report.detail().createSibling(1));
        below.setHeight(rowHeight);
        below.getSectionOptions().newPageAfter = true;
        report.place(RDTextObject::createTextObject(below, L"Due"), below, {0, 0, 1300, rowHeight});
        RDFormulaFieldDefinition& due = report.addFormula(L"Due", L"WhilePrintingRecords; Shared NumberVar due; due");
        report.placeField(below, due, {1440, 0, 2880, rowHeight});
        EXPECT_OK(due.compile());
    }

    void placeText(RDSection& section, const wchar_t* text, Twips left)
    {
        subreport.insertObject(RDTextObject::createTextObject(section, text), section,
                               {left, 0, left + 1500, rowHeight});
    }

    /// Each order's rows in the order of the export: its name, the subreport's (`heading` and `footer` around the
    /// lines when given), the due amount; `separator` between the values of a row.
    std::vector<std::string> expectedRows(const std::string& separator, const std::string& heading,
                                          const std::string& footer, const std::string& dueLabel) const
    {
        const std::string s = "'" + separator + "'";
        std::string sql = "SELECT row FROM (SELECT id AS oid, 0 AS part, 0 AS lid, name AS row FROM orders ";
        if (!heading.empty())
            sql += "UNION ALL SELECT id, 1, 0, '" + heading + "' FROM orders ";
        sql += "UNION ALL SELECT order_id, 2, id, item || " + s + " || printf('%.2f', amount) FROM lines ";
        const std::string total = "printf('%.2f', (SELECT TOTAL(amount) FROM lines l WHERE l.order_id = o.id))";
        if (!footer.empty())
            sql += "UNION ALL SELECT id, 3, 0, '" + footer + "' || " + s + " || " + total + " FROM orders o ";
        sql += "UNION ALL SELECT id, 4, 0, " + (dueLabel.empty() ? "" : "'" + dueLabel + "' || " + s + " || ") + total +
               " FROM orders o) ORDER BY oid, part, lid";
        return data.rows(sql);
    }

    /// The rows of comma-separated values in the report's number format.
    std::vector<std::string> separatedValues()
    {
        ExportSeparatedValuesOptions options;
        options.useReportNumberFormat = 1;
        RecordExport run;
        EXPECT_OK(run.run(*report.document, L"ztxf_sepv", 0, reinterpret_cast<const ExportOptionBlock*>(&options)))
            << errorChainText();
        return linesOf(run.output);
    }

    /// Comma-separated values in the report's number format give the rows that SQL gives.
    void expectSeparatedValuesAsSql() { EXPECT_EQ(separatedValues(), expectedRows(",", "", "", "")); }

    RDFormulaFieldDefinition* total = nullptr;
    SqliteFixture data{ordersAndLinesSql};
};

TEST_F(RecordSubreportExport, SeparatedValuesGiveEachOrdersLinesAndTheTotalThatItsSubreportLeft)
{
    // The subreport's rows are those of its details; its footer is not written, but what it assigns is shown.
    expectSeparatedValuesAsSql();
}

// xmllint validates the XML against the schema of the docs; Python's readers then find under each order's record its
// name, the subreport with a record for each of the order's lines, and the total that the subreport left, as SQL has
// them.
TEST_F(RecordSubreportExport, XmlGivesEachOrdersLinesInsideItsRecordAndTheTotalThatItsSubreportLeft)
{
    // The format's defaults: several files. A job given no options would ask for them in the module's dialog.
    ExportXmlOptions defaults;
    defaults.allowMultipleFiles = 1;
    RecordExport run;
    ASSERT_OK(run.run(*report.document, L"ztxf_xml", 0, reinterpret_cast<const ExportOptionBlock*>(&defaults)))
        << errorChainText();
    const char judge[] = R"(import sqlite3, subprocess, sys, xml.etree.ElementTree as ET
data, schema, database, out = sys.argv[1:5]
problems = []
lint = subprocess.run(['xmllint', '--noout', '--schema', schema, data], capture_output=True, text=True)
if lint.returncode != 0:
    problems.append('xmllint: ' + lint.stderr.strip())
sql = sqlite3.connect(database)
records = ET.parse(data).getroot().findall('Details')
orders = sql.execute('SELECT id, name FROM orders ORDER BY id').fetchall()
if len(records) != len(orders):
    problems.append('%d records, %d orders' % (len(records), len(orders)))
for record, (id, name) in zip(records, orders):
    # A field is named as formulas name it, in braces or not.
    fields = {f.get('Name').strip('{}'): f.text for f in record.findall('Field')}
    def value(detail, name):
        return next(f.text for f in detail.findall('Field') if f.get('Name').strip('{}') == name)
    lines = sql.execute('SELECT item, amount FROM lines WHERE order_id = ? ORDER BY id', (id,)).fetchall()
    got = [(value(d, 'lines.item'), float(value(d, 'lines.amount'))) for d in record.findall('Subreport/Details')]
    if fields.get('orders.name') != name or [g[0] for g in got] != [l[0] for l in lines] or \
            any(abs(g[1] - l[1]) > 1e-9 for g, l in zip(got, lines)):
        problems.append('order %s: %r %r, SQL %r' % (name, fields, got, lines))
    due = sum(l[1] for l in lines)
    if abs(float(fields.get('@Due') or 'nan') - due) > 1e-9:
        problems.append('order %s: due %r, SQL %r' % (name, fields.get('@Due'), due))
open(out, 'w').write('\n'.join(problems) if problems else 'same %d' % len(records))
)";
    const UnixScratch scratch(L"zentyr-xml-subreport-test");
    std::ofstream(scratch.drivePath(L"made.xml").c_str(), std::ios::binary) << run.output;
    std::ofstream(scratch.drivePath(L"judge.py").c_str(), std::ios::binary) << judge;
    ASSERT_TRUE(CopyFileW(data.path().c_str(), scratch.drivePath(L"data.db").c_str(), FALSE));
    const wchar_t* source = _wgetenv(L"ZENTYR_SOURCE_FOLDER");
    const std::wstring schema = unixPath(std::wstring(source ? source : L".") + L"\\docs\\xml-export.xsd");
    ASSERT_TRUE(runShell(L"python3 " + scratch.hostPath(L"judge.py") + L" " + scratch.hostPath(L"made.xml") + L" " +
                             schema + L" " + scratch.hostPath(L"data.db") + L" " + scratch.hostPath(L"judge.out"),
                         scratch.hostPath(L"judge.done")));
    EXPECT_EQ(fileText(scratch.drivePath(L"judge.out")), "same 4") << run.output;
}

TEST_F(RecordSubreportExport, TabSeparatedTextGivesTheSubreportsLinesBetweenItsSectionAndTheNext)
{
    RecordExport run;
    ASSERT_OK(run.run(*report.document, L"ztxf_text", 1)) << errorChainText();
    EXPECT_EQ(linesOf(run.output), expectedRows("\t", "Item\tAmount", "Total", "Due")) << run.output;
}

TEST_F(RecordSubreportExport, PaginatedTextGivesEachOrderAPageOfItsOwnWithTheSubreportInItsColumn)
{
    RDSection& pageHeader = report.section(AreaPairKind::page, true);
    report.place(RDTextObject::createTextObject(pageHeader, L"Orders"), pageHeader, {0, 0, 2000, rowHeight});
    RecordExport run;
    ASSERT_OK(run.run(*report.document, L"ztxf_text", 2)) << errorChainText();

    const std::vector<std::string> pages = linesOf(run.output, "\f");
    const std::vector<std::string> rows = expectedRows("|", "Item|Amount", "Total", "Due");
    ASSERT_EQ(pages.size(), 4u) << run.output;
    std::size_t row = 0;
    for (const std::string& page : pages) {
        const std::vector<std::string> lines = linesOf(page);
        ASSERT_GE(lines.size(), 4u) << page;
        EXPECT_EQ(lines.front(), "Orders");
        // The order's name, its subreport ten characters in, and what is due.
        for (std::size_t index = 1; index < lines.size() && row < rows.size(); ++index, ++row) {
            EXPECT_EQ(wordsOf(lines[index]), rows[row]) << page;
            const bool inSubreport = index > 1 && index + 1 < lines.size();
            EXPECT_EQ(lines[index].find_first_not_of(' '), inSubreport ? 10u : 0u) << lines[index];
        }
    }
    EXPECT_EQ(row, rows.size());
}

TEST_F(RecordSubreportExport, PaginatedTextNumbersTheReportsPagesInTheSubreport)
{
    // The subreport's footer says on which page of the report it stands, which is known only once every page is.
    RDSection* footer = nullptr;
    for (RDSection* section : subreport.sectionOrder())
        if (section->getAreaPairKind() == AreaPairKind::report)
            footer = section;
    RDSpecialVarFieldDefinition* pageNofM = nullptr;
    ASSERT_OK(subreport.getFieldManager()->getSpecialVarField(SpecialVarType::pageNofM, pageNofM));
    placeSubreportField(*footer, *pageNofM, 3200, rowHeight);
    RecordExport run;
    ASSERT_OK(run.run(*report.document, L"ztxf_text", 2)) << errorChainText();

    const std::vector<std::string> pages = linesOf(run.output, "\f");
    ASSERT_EQ(pages.size(), 4u) << run.output;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const std::vector<std::string> lines = linesOf(pages[index]);
        const auto total = std::ranges::find_if(
            lines, [](const std::string& line) { return line.find("Total") != std::string::npos; });
        ASSERT_NE(total, lines.end()) << pages[index];
        EXPECT_TRUE(total->ends_with("Page " + std::to_string(index + 1) + " of 4")) << *total;
    }
}

TEST_F(RecordSubreportExport, ASubreportInsideTheSubreportGivesItsRowsUnderEachLineInSeparatedValuesAndText)
{
    data.execute("CREATE TABLE notes(id INTEGER, line_id INTEGER, note TEXT);"
                 "INSERT INTO notes VALUES (1, 3, 'fragile'), (2, 1, 'zinc'), (3, 3, 'boxed'), (4, 6, 'spare');");
    // The notes of a line, in a subreport in the details of the lines' subreport, linked by the line's id.
    RDReportDocument& notes = *report.document->addSubreportDocument();
    RDDatabaseFieldDefinition* linesId = nullptr;
    ASSERT_OK(subreport.getFieldManager()->findDatabaseField(L"lines.id", linesId));
    placeLinkedSubreport(subreport, *subDetail, notes, data,
                         {L"Notes", L"notes", L"Pm-lines.id", L"notes.line_id", linesId}, {3200, 0, 6000, rowHeight});
    RDReportDefinition& inner = *notes.getReportDefinition();
    RDDatabaseFieldDefinition* note = nullptr;
    ASSERT_OK(inner.getFieldManager()->findDatabaseField(L"notes.note", note));
    RDSection& noteDetails = *inner.getSection(AreaPairKind::detail, 0, 0, true);
    const FieldObjectStyle style{getNewObjectDefaultFont(*inner.getFontManager(), NewObjectFontKind::field)};
    inner.insertObject(std::make_unique<RDFieldObject>(&noteDetails, *note, style), noteDetails,
                       {0, 0, 1500, rowHeight});

    // Each order: its name, each line followed by its notes, and what is due.
    const auto rowsOf = [&](const std::string& separator, const std::string& heading, const std::string& footer,
                            const std::string& due) {
        const std::string s = "'" + separator + "'";
        const std::string total = "printf('%.2f', (SELECT TOTAL(amount) FROM lines l WHERE l.order_id = o.id))";
        return data.rows(
            "SELECT row FROM (SELECT id AS oid, 0 AS part, 0 AS lid, 0 AS nid, name AS row FROM orders "
            "UNION ALL SELECT id, 1, 0, 0, '" +
            heading + "' FROM orders WHERE '" + heading +
            "' <> '' "
            "UNION ALL SELECT order_id, 2, id, 0, item || " +
            s +
            " || printf('%.2f', amount) FROM lines "
            "UNION ALL SELECT l.order_id, 2, l.id, n.id, n.note FROM notes n JOIN lines l ON l.id = n.line_id "
            "UNION ALL SELECT id, 3, 0, 0, '" +
            footer + "' || " + s + " || " + total + " FROM orders o WHERE '" + footer +
            "' <> '' "
            "UNION ALL SELECT id, 4, 0, 0, " +
            (due.empty() ? "" : "'" + due + "' || " + s + " || ") + total +
            " FROM orders o) ORDER BY oid, part, lid, nid");
    };
    EXPECT_EQ(separatedValues(), rowsOf(",", "", "", ""));
    RecordExport text;
    ASSERT_OK(text.run(*report.document, L"ztxf_text", 1)) << errorChainText();
    EXPECT_EQ(linesOf(text.output), rowsOf("\t", "Item\tAmount", "Total", "Due")) << text.output;
}

// An order without lines: its subreport has no records, yet it formats its report header and footer and their formulas
// run. A sum over no records has no value, so a total that reads a missing value as its default sums nothing to 0,
// and that 0 is what the order is due, in the record exports and in the PDF alike.
TEST_F(RecordSubreportExport, AnOrderWithoutLinesIsDueTheZeroThatItsSubreportSumsOfNothing)
{
    data.execute("DELETE FROM lines WHERE order_id = 2;");
    total->setNullHandling(NullHandling::defaultValues);

    expectSeparatedValuesAsSql();
    RecordExport text;
    ASSERT_OK(text.run(*report.document, L"ztxf_text", 1)) << errorChainText();
    EXPECT_EQ(linesOf(text.output), expectedRows("\t", "Item\tAmount", "Total", "Due")) << text.output;

    // A page an order: the word beside "Due" on each is what SQL adds up for that order.
    std::vector<std::string> dueOnPages;
    for (const Page& page : exportPdfPages(*report.document)) {
        const auto label = std::ranges::find(page, std::string("Due"), &Word::text);
        const Word* beside = nullptr;
        for (const Word& word : page)
            if (label != page.end() && std::abs(word.top - label->top) < 2 && word.left > label->right &&
                (!beside || word.left < beside->left))
                beside = &word;
        dueOnPages.push_back(beside ? beside->text : "nothing beside Due: " + textOf(page));
    }
    EXPECT_EQ(dueOnPages, data.rows("SELECT printf('%.2f', (SELECT TOTAL(amount) FROM lines l WHERE l.order_id = o.id))"
                                    " FROM orders o ORDER BY id"));
}

TEST_F(RecordSubreportExport, AWorkbookGivesTheSubreportsRowsBetweenItsSectionAndTheNextInItsOwnColumns)
{
    // LibreOffice shows the cells as the report formats them; its separated values fill every row out to the sheet's
    // widest, which the comparison leaves aside.
    const ExportExcelOptions options = excelReportDefaults();
    RecordExport run;
    ASSERT_OK(run.run(*report.document, L"ztxf_xls", 9, reinterpret_cast<const ExportOptionBlock*>(&options)))
        << errorChainText();
    std::vector<std::string> rows = linesOf(judgeWorkbook(data, run.output, "", "[]", L"shown"), "\n");
    for (std::string& row : rows)
        while (!row.empty() && (row.back() == ',' || row.back() == '\r'))
            row.pop_back();
    EXPECT_EQ(rows, expectedRows(",", "Item,Amount", "Total", "Due"));
}

} // namespace
} // namespace zentyr::test

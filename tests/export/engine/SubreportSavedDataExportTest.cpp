// A subreport saved with its data prints from the file as it printed from the database: its records and what its
// formulas left in their variables while the records were read, each judged by SQL.
#include "database/DBDatabaseDefinition.h"
#include "database/engine/QueryEngineHolder.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

constexpr TwipsRect fieldPlace{0, 0, 1500, 220};

RDFormulaFieldDefinition& addFormula(RDReportDefinition& report, std::wstring_view name, std::wstring text)
{
    RDFormulaFieldDefinition& formula = report.getFieldManager()->addFormulaField(name);
    report.setFormulaText(formula, std::move(text), FormulaSyntax::zentyrScript);
    return formula;
}

void placeField(RDReportDefinition& report, RDSection& section, RDFieldDefinition& field)
{
    const FieldObjectStyle style{getNewObjectDefaultFont(*report.getFontManager(), NewObjectFontKind::field)};
    report.insertObject(std::make_unique<RDFieldObject>(&section, field, style), section, fieldPlace);
}

// The subreport's variable is its own, not the main report's: the main report has one of its own first, of another
// type, so that a value found by its place among the wrong report's variables would be lost or land there.
TEST(SubreportSavedDataExport, AVariableThatTheSubreportsReadingLeftPrintsTheSameFromTheFile)
{
    TempFolder folder;
    SqliteFixture data("CREATE TABLE orders(id INTEGER, name TEXT);"
                       "INSERT INTO orders VALUES (1, 'o1'), (2, 'o2');"
                       "CREATE TABLE lines(id INTEGER, amount NUMERIC);"
                       "INSERT INTO lines VALUES (1, 2.5), (2, 0.75), (3, 12), (4, 101.05), (5, 3.35);");
    const std::vector<std::string> expected =
        data.rows("SELECT word FROM (SELECT 0 AS part, id AS r, name AS word FROM orders"
                  " UNION ALL SELECT 1, id, printf('%.2f', SUM(amount) OVER (ORDER BY id)) FROM lines"
                  " UNION ALL SELECT 2, 0, printf('%.2f', TOTAL(amount)) FROM lines) ORDER BY part, r");

    const std::wstring path = folder.file(L"lines.rpt");
    {
        TestReport report;
        addSqliteTable(report.definition(), data, L"orders");
        report.placeField(report.detail(),
                          report.addFormula(L"Seen", L"WhileReadingRecords; Global StringVar seen := {orders.name}"),
                          fieldPlace);

        RDReportDocument& sub = *report.document->addSubreportDocument();
        RDReportDefinition& subreport = *sub.getReportDefinition();
        ASSERT_OK(subreport.initialise());
        ASSERT_OK(sub.createFormulaInterface());
        sub.setReportName(L"Lines");
        addSqliteTable(subreport, data, L"lines");
        placeField(subreport, *subreport.getSection(AreaPairKind::detail, 0, 0, true),
                   addFormula(subreport, L"Running",
                              L"WhileReadingRecords; Global NumberVar total := total + {lines.amount}"));
        placeField(subreport, *subreport.getSection(AreaPairKind::report, 0, 0, false),
                   addFormula(subreport, L"Total", L"WhilePrintingRecords; Global NumberVar total"));

        RDSection& footer = report.section(AreaPairKind::report, false);
        LogicalFont* font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
        report->insertObject(
            std::make_unique<RDSubreportObject>(&footer, font, RGB(0, 0, 0), sub.getSubdocumentNumber()), footer,
            {0, 0, 4000, 900});
        ASSERT_EQ(printedWords(*report.document), expected);

        report.document->setSaveDataWithReport(true);
        ASSERT_OK(report.document->saveDocument(path)) << errorChainText();
        ASSERT_OK(report->getDatabaseDefinition()->closeConnections(false));
        ASSERT_OK(subreport.getDatabaseDefinition()->closeConnections(false));
        report.document->closeDocument();
    }
    data.execute("DROP TABLE lines; DROP TABLE orders");
    releaseSharedQueryEngine();

    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path)) << errorChainText();
    EXPECT_EQ(printedWords(*reopened), expected);
}

} // namespace
} // namespace zentyr::test

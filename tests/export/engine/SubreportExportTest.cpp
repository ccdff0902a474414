// A record export of orders whose details hold a linked subreport of their lines, through a module that exports each
// subreport in a job of its own: an in-place subreport gives its rows, an on-demand one none, only its caption; and
// while a subreport runs, the report's job counts its records and its formulas see the order that it runs for.
#include "document/DocumentObserver.h"
#include "export/engine/DSExportEngine.h"
#include "export/job/PrintExportJob.h"
#include "export/sinks/DSRecordPageSink.h"
#include "fields/RDFieldManager.h"
#include "fields/values/DSFieldDataValue.h"
#include "model/RDReportFormulaInterface.h"
#include "model/areas/RDArea.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "records/window/DSRecordWindow.h"
#include "tests/export/LinesSubreport.h"
#include "tests/export/engine/RecordExportFixture.h"

#include <sstream>

namespace zentyr::test {
namespace {

constexpr Twips rowHeight = 240;

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

/// The text of `field` at the record that `window` stands on; "?" without a window or a value.
std::string textAt(DSRecordWindow* window, RDDatabaseFieldDefinition& field)
{
    FieldValueRef value;
    const void* bytes = nullptr;
    if (!window || failed(window->getCurrentValue(field, value)) || !value || failed(value->getValue(bytes)) || !bytes)
        return "?";
    const std::wstring text(static_cast<const wchar_t*>(bytes));
    return std::string(text.begin(), text.end());
}

/// Orders, each with its name in the details and below it a subreport of its lines.
class SubreportExport : public testing::Test
{
protected:
    SubreportExport()
    {
        addSqliteTable(report.definition(), data, L"orders");
        report.placeField(report.detail(), report.column(L"orders.name"), {0, 0, 1500, rowHeight});
        report.detail().setHeight(2 * rowHeight + 100);
        placed = &placeLinesSubreport(report, sub, data, {0, rowHeight, 4000, 2 * rowHeight});
        RDDatabaseFieldDefinition* item = nullptr;
        EXPECT_OK(sub.getReportDefinition()->getFieldManager()->findDatabaseField(L"lines.item", item));
        for (RDSection* section : sub.getReportDefinition()->sectionOrder())
            if (section->getAreaPairKind() == AreaPairKind::detail) {
                const FieldObjectStyle style{
                    getNewObjectDefaultFont(*sub.getReportDefinition()->getFontManager(), NewObjectFontKind::field)};
                sub.getReportDefinition()->insertObject(std::make_unique<RDFieldObject>(section, *item, style),
                                                        *section, {0, 0, 1500, rowHeight});
            }
    }

    std::vector<std::string> exportedRows()
    {
        RecordExport run;
        EXPECT_OK(run.run(*report.document, L"ztnested", 0)) << errorChainText();
        return linesOf(run.output);
    }

    SqliteFixture data{"CREATE TABLE orders(id INTEGER, name TEXT);"
                       "INSERT INTO orders VALUES (1, 'o1'), (2, 'o2'), (3, 'o3'), (4, 'o4');"
                       "CREATE TABLE lines(id INTEGER, order_id INTEGER, item TEXT);"
                       "INSERT INTO lines VALUES (1, 1, 'bolt'), (2, 3, 'nut'), (3, 3, 'washer'), (4, 1, 'screw'),"
                       " (5, 4, 'pin'), (6, 3, 'rivet');"};
    TestReport report;
    RDReportDocument& sub = *report.document->addSubreportDocument();
    RDSubreportObject* placed = nullptr;
};

TEST_F(SubreportExport, AnInPlaceSubreportGivesItsRowsAndAnOnDemandOneOnlyItsCaption)
{
    const struct
    {
        bool onDemand;
        const char* sql;
    } cases[] = {
        {false, "SELECT row FROM (SELECT id AS oid, 0 AS lid, name AS row FROM orders "
                "UNION ALL SELECT order_id, id, '> ' || item FROM lines) ORDER BY oid, lid"},
        // The module asks for the on-demand subreport too, which exports nothing and answers success.
        {true, "SELECT row FROM (SELECT id AS oid, 0 AS part, name AS row FROM orders "
               "UNION ALL SELECT id, 1, '~ Lines' FROM orders) ORDER BY oid, part"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.onDemand ? "on demand" : "in place");
        placed->setOnDemand(each.onDemand);
        EXPECT_EQ(exportedRows(), data.rows(each.sql));
    }
}

/// At each record of the subreport's details: the order that the subreport's formulas see between their own
/// evaluations, and the count of the job's current sink.
class SubreportRecords final : public DocumentObserver
{
public:
    SubreportRecords(RDReportDocument& main, RDReportDocument& sub, RDDatabaseFieldDefinition& name)
        : m_main(main), m_sub(sub), m_name(name)
    {}

    bool onFormatSection(RDSection& section, DSRecordWindow&) override
    {
        if (section.getAreaPairKind() != AreaPairKind::detail)
            return false;
        RDReportFormulaInterface& formulas = *m_sub.getFormulaInterface();
        DSRecordWindow* outer = formulas.exchangeEvaluationContext(nullptr);
        formulas.exchangeEvaluationContext(outer);
        const DSPageSink* sink = PrintExportJob::of(m_main).currentSink();
        seen.push_back(textAt(outer, m_name) + ":" + (sink ? std::to_string(sink->getCounter(0)) : "-"));
        return false;
    }

    std::vector<std::string> seen;

private:
    RDReportDocument& m_main;
    RDReportDocument& m_sub;
    RDDatabaseFieldDefinition& m_name;
};

TEST_F(SubreportExport, WhileASubreportRunsTheJobCountsItsRecordsAndItsFormulasSeeTheRecordItRunsFor)
{
    PrintExportJob& job = PrintExportJob::of(*report.document);
    job.setCurrentSink(std::make_unique<DSRecordPageSink>(nullptr, nullptr, *report.document));
    SubreportRecords observer(*report.document, sub, report.column(L"orders.name"));
    sub.addObserver(observer);
    const std::vector<std::string> rows = exportedRows();
    sub.removeObserver(observer);

    // The lines of each order, counted from 0 within the order's subreport.
    EXPECT_EQ(observer.seen, data.rows("SELECT o.name || ':' || (ROW_NUMBER() OVER (PARTITION BY o.id ORDER BY l.id) "
                                       "- 1) FROM lines l JOIN orders o ON o.id = l.order_id ORDER BY o.id, l.id"));
    EXPECT_EQ(rows.size(), 10u);
    // The sink's count is its own again when the subreport has run.
    EXPECT_EQ(job.currentSink()->counterSource(), nullptr);
    job.setCurrentSink(nullptr);
}

} // namespace
} // namespace zentyr::test

// A record export of the view of one group, drilled down into, whose details hold a linked subreport that shares a
// variable with the report. The module enters each section on its own and exports the subreport in a job of its own,
// so that its rows follow those of their order: the rows are those that SQL gives for the group, and the shared
// variable's values are those that the view's pages show.
#include "export/engine/DSExportEngine.h"
#include "export/job/PrintExportJob.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "formula/FLFormulaInterface.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "model/RDReportFormulaInterface.h"
#include "model/areas/RDArea.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "tests/export/LinesSubreport.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/pages/formatted/PageReading.h"

#include <oleauto.h>

#include <algorithm>

namespace zentyr::test {
namespace {

const IID& errTarget = IID_IUnknown;
constexpr Twips rowHeight = 240;

/// Orders in three regions, grouped by region; each order's details show its name and a count of the orders printed
/// so far, kept in the shared variable "seen", and a subreport of its lines.
class ViewSubreportExport : public testing::Test, protected ReportWithSubreport
{
protected:
    ViewSubreportExport()
    {
        addSqliteTable(report.definition(), data, L"orders");
        report.addGroup(report.column(L"orders.region"));
        report.placeField(report.detail(), report.column(L"orders.name"), {0, 0, 1500, rowHeight});
        RDFormulaFieldDefinition& tally =
            report.addFormula(L"Tally", L"WhilePrintingRecords; Shared NumberVar seen := seen + 1; seen");
        report.placeField(report.detail(), tally, {1600, 0, 3100, rowHeight});
        EXPECT_OK(tally.compile());
        report.detail().setHeight(2 * rowHeight + 100);

        placeLinesSubreport(report, sub, data, {0, rowHeight, 4000, 2 * rowHeight});
        RDDatabaseFieldDefinition* item = nullptr;
        EXPECT_OK(subreport.getFieldManager()->findDatabaseField(L"lines.item", item));
        RDFormulaFieldDefinition& seen = subreport.getFieldManager()->addFormulaField(L"Seen");
        subreport.setFormulaText(seen, L"WhilePrintingRecords; Shared NumberVar seen; seen",
                                 FormulaSyntax::zentyrScript);
        for (RDSection* section : subreport.sectionOrder())
            if (section->getAreaPairKind() == AreaPairKind::detail)
                subDetail = section;
        placeInSubreport(*item, 0);
        placeInSubreport(seen, 1600);
        EXPECT_OK(seen.compile());
    }

    /// In the subreport's details.
    void placeInSubreport(RDFieldDefinition& field, Twips left)
    {
        placeSubreportField(*subDetail, field, left, rowHeight);
    }

    PrintExportJob& job() const { return PrintExportJob::of(*report.document); }

    /// The rows of the view of the region numbered `group` (in the order of the regions) through the nesting module.
    std::vector<std::string> exportedRows(std::int32_t group)
    {
        DSPageRequest view;
        view.groupPath = {group};
        DSReportParameters* parameters = nullptr;
        DSDataSourceBase* dataSource = nullptr;
        EXPECT_OK(job().prepareForRequest(&view, parameters, dataSource, true));
        EXPECT_NE(dataSource, nullptr);
        if (dataSource)
            EXPECT_EQ(dataSource->getKind(), DSDataSourceKind::drillDown);
        RecordExport run;
        EXPECT_OK(run.run(*report.document, L"ztnested", 0, nullptr, dataSource)) << errorChainText();
        return linesOf(run.output, "\n");
    }

    /// The texts of the fields of the view's first page, the page's own first and then those of its subreports.
    std::vector<std::wstring> pageTexts(std::int32_t group)
    {
        DSPageRequest view;
        view.groupPath = {group};
        VARIANT rendered;
        VariantInit(&rendered);
        EXPECT_HRESULT_SUCCEEDED(job().renderPageEpf(&view, L"", 1, VT_ARRAY | VT_UI1, rendered, errTarget));
        std::vector<std::byte> bytes;
        if (rendered.vt == (VT_ARRAY | VT_UI1)) {
            const auto* begin = static_cast<const std::byte*>(rendered.parray->pvData);
            bytes.assign(begin, begin + rendered.parray->rgsabound[0].cElements);
        }
        VariantClear(&rendered);
        std::vector<std::wstring> texts;
        for (const ReadPage::Field& field : readPage(bytes).fields)
            texts.push_back(field.lines.empty() ? L"" : field.lines.front());
        return texts;
    }

    /// The value of the shared variable "seen" that each of the subreport's data sources started with, in order.
    std::vector<double> subreportStarts() const
    {
        FLFormulaVariable* seen =
            report.document->getFormulaInterface()->variables().findVariable(L"seen", VariableScope::shared, nullptr);
        std::vector<double> starts;
        DataSourceManager& manager = sub.savedData().manager();
        for (std::uint16_t index = 0; seen && index < manager.getDataSourceCount(); ++index) {
            DSDataSourceBase* each = nullptr;
            EXPECT_OK(manager.getDataSourceAt(each, index));
            const FLFormulaVariableValues* variables = each ? each->getParameters().getFormulaVariables() : nullptr;
            const FLValue* value = variables ? variables->findValue(*seen) : nullptr;
            if (value)
                starts.push_back(value->number());
        }
        std::ranges::sort(starts);
        return starts;
    }

    SqliteFixture data{
        "CREATE TABLE orders(id INTEGER, name TEXT, region TEXT);"
        "INSERT INTO orders VALUES (1, 'o1', 'North'), (2, 'o2', 'East'), (3, 'o3', 'North'),"
        " (4, 'o4', 'West'), (5, 'o5', 'North'), (6, 'o6', 'East'), (7, 'o7', 'North'), (8, 'o8', 'West'),"
        " (9, 'o9', 'West');"
        "CREATE TABLE lines(id INTEGER, order_id INTEGER, item TEXT);"
        "INSERT INTO lines VALUES (1, 1, 'bolt'), (2, 3, 'nut'), (3, 3, 'washer'), (4, 1, 'screw'),"
        " (5, 7, 'pin'), (6, 2, 'rivet'), (7, 5, 'gear'), (8, 5, 'cog'), (9, 5, 'shaft'), (10, 8, 'axle'),"
        " (11, 9, 'spoke'), (12, 8, 'hub');"};
};

TEST_F(ViewSubreportExport, TheSubreportOfADrilledDownViewReadsTheVariableThatItsOrderSet)
{
    // The North orders, counted from the view's first; each line shows the count of its own order.
    const std::vector<std::string> expected = data.rows(
        "WITH o AS (SELECT id, name, ROW_NUMBER() OVER (ORDER BY id) AS k FROM orders WHERE region = 'North') "
        "SELECT row FROM (SELECT o.id AS oid, 0 AS lid, o.name || '|' || printf('%.2f', o.k) AS row FROM o "
        "UNION ALL SELECT o.id, l.id, '> ' || l.item || '|' || printf('%.2f', o.k) FROM o JOIN lines l "
        "ON l.order_id = o.id) ORDER BY oid, lid");
    EXPECT_EQ(exportedRows(1), expected);
    // Each order's subreport has a data source of its own, told apart by the variables that it started with.
    EXPECT_EQ(subreportStarts(), (std::vector<double>{1, 2, 3, 4}));

    // The view's page shows the same counts: the orders' fields first, then their subreports'.
    std::vector<std::wstring> shown;
    for (const std::string& row : expected) {
        const std::size_t bar = row.find('|');
        if (row.starts_with("> "))
            continue;
        shown.push_back(std::wstring(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(bar)));
        shown.push_back(std::wstring(row.begin() + static_cast<std::ptrdiff_t>(bar) + 1, row.end()));
    }
    for (const std::string& row : expected) {
        if (!row.starts_with("> "))
            continue;
        const std::size_t bar = row.find('|');
        shown.push_back(std::wstring(row.begin() + 2, row.begin() + static_cast<std::ptrdiff_t>(bar)));
        shown.push_back(std::wstring(row.begin() + static_cast<std::ptrdiff_t>(bar) + 1, row.end()));
    }
    EXPECT_EQ(pageTexts(1), shown);
}

TEST_F(ViewSubreportExport, TheReportReadsWhatTheSubreportOfADrilledDownViewAssigned)
{
    // The subreport numbers the lines that it prints, and a section below it shows how many there have been.
    RDFormulaFieldDefinition& counted = subreport.getFieldManager()->addFormulaField(L"Counted");
    subreport.setFormulaText(counted, L"WhilePrintingRecords; Shared NumberVar lines := lines + 1; lines",
                             FormulaSyntax::zentyrScript);
    placeInSubreport(counted, 3200);
    ASSERT_OK(counted.compile());
    RDSection& below = report->insertSection(report.detail().createSibling(1));
    below.setHeight(rowHeight);
    RDFormulaFieldDefinition& lines =
        report.addFormula(L"Lines", L"WhilePrintingRecords; Shared NumberVar lines; lines");
    report.placeField(below, lines, {0, 0, 1500, rowHeight});
    ASSERT_OK(lines.compile());

    const std::vector<std::string> expected = data.rows(
        "WITH o AS (SELECT id, name, ROW_NUMBER() OVER (ORDER BY id) AS k FROM orders WHERE region = 'West'), "
        "l AS (SELECT l.id, l.order_id, l.item, o.k, ROW_NUMBER() OVER (ORDER BY o.id, l.id) AS n FROM o "
        "JOIN lines l ON l.order_id = o.id) "
        "SELECT row FROM (SELECT o.id AS oid, 0 AS part, 0 AS lid, o.name || '|' || printf('%.2f', o.k) AS row FROM o "
        "UNION ALL SELECT order_id, 1, id, '> ' || item || '|' || printf('%.2f', k) || '|' || printf('%.2f', n) FROM l "
        "UNION ALL SELECT o.id, 2, 0, printf('%.2f', (SELECT COUNT(*) FROM l WHERE l.order_id <= o.id)) FROM o) "
        "ORDER BY oid, part, lid");
    EXPECT_EQ(exportedRows(2), expected);
}

} // namespace
} // namespace zentyr::test

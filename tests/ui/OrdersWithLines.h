// A report of orders whose details hold a subreport of order lines that is not linked yet: each order shows every
// line until a link makes the subreport keep the lines of its order. For the subreport dialogs' tests and pictures.
#pragma once

#include "interfaces/ExportOptionBlocks.h"
#include "tests/export/LinesSubreport.h"
#include "tests/export/engine/RecordExportFixture.h"

namespace zentyr::test {

struct OrdersWithLines : ReportWithSubreport
{
    static constexpr Twips rowHeight = 240;

    OrdersWithLines()
    {
        addSqliteTable(report.definition(), data, L"orders");
        report.placeField(report.detail(), report.column(L"orders.name"), {0, 0, 1300, rowHeight});
        report.detail().setHeight(3 * rowHeight);

        EXPECT_OK(subreport.initialise());
        EXPECT_OK(sub.createFormulaInterface());
        sub.setReportName(L"Lines");
        addSqliteTable(subreport, data, L"lines");
        for (RDSection* section : subreport.sectionOrder())
            if (section->getAreaPairKind() == AreaPairKind::detail)
                subDetail = section;
        placeSubreportField(*subDetail, subColumn(L"lines.item"), 0, rowHeight);
        placeSubreportField(*subDetail, subColumn(L"lines.amount"), 1600, rowHeight);

        LogicalFont* font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
        auto placed =
            std::make_unique<RDSubreportObject>(&report.detail(), font, RGB(0, 0, 0), sub.getSubdocumentNumber());
        object = &static_cast<RDSubreportObject&>(report.definition().insertObject(
            std::move(placed), report.detail(), {1440, rowHeight, 6000, 2 * rowHeight}));
        object->setLinks(std::make_unique<RDSubreportPromptingVarLinkObject>());
    }

    RDDatabaseFieldDefinition& subColumn(std::wstring_view name) const
    {
        RDDatabaseFieldDefinition* field = nullptr;
        EXPECT_OK(subreport.getFieldManager()->findDatabaseField(name, field));
        return *field;
    }

    SqliteFixture data{ordersAndLinesSql};
    RDSubreportObject* object = nullptr;
};

/// Each order followed by its lines, as SQL gives them and as the separated values of a report of orders whose
/// subreport of lines is linked by the order's id give them.
inline TextRows ordersWithTheirLines(const SqliteFixture& data)
{
    return data.rows("SELECT row FROM (SELECT id AS oid, 0 AS part, 0 AS lid, name AS row FROM orders "
                     "UNION ALL SELECT order_id, 1, id, item || ',' || printf('%.2f', amount) FROM lines) "
                     "ORDER BY oid, part, lid");
}

/// The report's rows of separated values, in the report's number format.
inline std::vector<std::string> separatedValuesOf(RDReportDocument& document)
{
    ExportSeparatedValuesOptions options;
    options.useReportNumberFormat = 1;
    RecordExport run;
    EXPECT_OK(run.run(document, L"ztxf_sepv", 0, reinterpret_cast<const ExportOptionBlock*>(&options)))
        << errorChainText();
    return linesOf(run.output);
}

} // namespace zentyr::test

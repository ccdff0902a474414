// A subreport of an order's lines in the details of a report of orders: the subreport reads the "lines" table of the
// test's data, and its record selection keeps the lines whose order_id is the id of the order that it is printed for.
#pragma once

#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

#include <memory>

namespace zentyr::test {

/// A report with the document of one subreport, whose details section the test finds.
struct ReportWithSubreport
{
    /// A field object of the subreport in one of its sections, `height` high and 1500 wide.
    void placeSubreportField(RDSection& section, RDFieldDefinition& field, Twips left, Twips height) const
    {
        const FieldObjectStyle style{getNewObjectDefaultFont(*subreport.getFontManager(), NewObjectFontKind::field)};
        subreport.insertObject(std::make_unique<RDFieldObject>(&section, field, style), section,
                               {left, 0, left + 1500, height});
    }

    TestReport report;
    RDReportDocument& sub = *report.document->addSubreportDocument();
    RDReportDefinition& subreport = *sub.getReportDefinition();
    RDSection* subDetail = nullptr;
};

/// Makes `sub`, a subreport document of `report`, the subreport "Lines" and places it at `place` in the details,
/// linked by orders.id. Its sections are left empty.
inline RDSubreportObject& placeLinesSubreport(TestReport& report, RDReportDocument& sub, const SqliteFixture& data,
                                              const TwipsRect& place)
{
    RDReportDefinition& subreport = *sub.getReportDefinition();
    EXPECT_OK(subreport.initialise());
    EXPECT_OK(sub.createFormulaInterface());
    sub.setReportName(L"Lines");
    addSqliteTable(subreport, data, L"lines");
    RDPromptingVarFieldDefinition* parameter = nullptr;
    EXPECT_OK(subreport.getFieldManager()->addPromptingVarField(
        L"Pm-orders.id", {.valueType = ValueType::number, .madeForLink = 1}, parameter));
    RDDatabaseFieldDefinition* orderId = nullptr;
    EXPECT_OK(subreport.getFieldManager()->findDatabaseField(L"lines.order_id", orderId));
    subreport.setFormulaText(*subreport.getRecordSelection(), L"{lines.order_id} = {?Pm-orders.id}",
                             FormulaSyntax::zentyrScript);

    LogicalFont* font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
    auto object = std::make_unique<RDSubreportObject>(&report.detail(), font, RGB(0, 0, 0), sub.getSubdocumentNumber());
    RDSubreportObject& placed = report.place(std::move(object), report.detail(), place);
    placed.setLinks(std::make_unique<RDSubreportPromptingVarLinkObject>());
    EXPECT_TRUE(placed.getLinks()->addLink(parameter, &report.column(L"orders.id"), orderId));
    return placed;
}

} // namespace zentyr::test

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

/// Four orders and their lines: the data of the tests of linked subreports.
inline constexpr char ordersAndLinesSql[] =
    "CREATE TABLE orders(id INTEGER, name TEXT);"
    "INSERT INTO orders VALUES (1, 'o1'), (2, 'o2'), (3, 'o3'), (4, 'o4');"
    "CREATE TABLE lines(id INTEGER, order_id INTEGER, item TEXT, amount NUMERIC);"
    "INSERT INTO lines VALUES (1, 1, 'bolt', 2.5), (2, 3, 'nut', 0.75),"
    " (3, 3, 'washer', 1.2), (4, 1, 'screw', 1.5), (5, 2, 'rivet', 12),"
    " (6, 4, 'gear', 40.4), (7, 4, 'cog', 3.35), (8, 3, 'shaft', 101.05);";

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

    /// Finds the subreport's details and shows there each line's item and, beside it, its amount.
    void showItemsAndAmounts(Twips height)
    {
        for (RDSection* section : subreport.sectionOrder())
            if (section->getAreaPairKind() == AreaPairKind::detail)
                subDetail = section;
        for (const auto& [name, left] : {std::pair(L"lines.item", 0), std::pair(L"lines.amount", 1600)}) {
            RDDatabaseFieldDefinition* field = nullptr;
            EXPECT_OK(subreport.getFieldManager()->findDatabaseField(name, field));
            placeSubreportField(*subDetail, *field, left, height);
        }
    }

    TestReport report;
    RDReportDocument& sub = *report.document->addSubreportDocument();
    RDReportDefinition& subreport = *sub.getReportDefinition();
    RDSection* subDetail = nullptr;
};

/// How a subreport is linked to the report that places it: it is named `name` and reads `table`, and its record
/// selection keeps the records whose `childField` equals the placing report's `parentField`, through the parameter
/// `parameter`.
struct SubreportLink
{
    const wchar_t* name;
    const wchar_t* table;
    const wchar_t* parameter;
    const wchar_t* childField;
    RDFieldDefinition* parentField;
};

/// Makes `sub`, a subreport document of the main report, the subreport of `link` and places it at `place` in
/// `section` of `parent`. Its sections are left empty.
inline RDSubreportObject& placeLinkedSubreport(RDReportDefinition& parent, RDSection& section, RDReportDocument& sub,
                                               const SqliteFixture& data, const SubreportLink& link,
                                               const TwipsRect& place)
{
    RDReportDefinition& subreport = *sub.getReportDefinition();
    EXPECT_OK(subreport.initialise());
    EXPECT_OK(sub.createFormulaInterface());
    sub.setReportName(link.name);
    addSqliteTable(subreport, data, link.table);
    RDPromptingVarFieldDefinition* parameter = nullptr;
    EXPECT_OK(subreport.getFieldManager()->addPromptingVarField(
        link.parameter, {.valueType = ValueType::number, .madeForLink = 1}, parameter));
    RDDatabaseFieldDefinition* child = nullptr;
    EXPECT_OK(subreport.getFieldManager()->findDatabaseField(link.childField, child));
    subreport.setFormulaText(*subreport.getRecordSelection(),
                             L"{" + std::wstring(link.childField) + L"} = {?" + link.parameter + L"}",
                             FormulaSyntax::zentyrScript);

    LogicalFont* font = getNewObjectDefaultFont(*parent.getFontManager(), NewObjectFontKind::field);
    auto object = std::make_unique<RDSubreportObject>(&section, font, RGB(0, 0, 0), sub.getSubdocumentNumber());
    auto& placed = static_cast<RDSubreportObject&>(parent.insertObject(std::move(object), section, place));
    placed.setLinks(std::make_unique<RDSubreportPromptingVarLinkObject>());
    EXPECT_TRUE(placed.getLinks()->addLink(parameter, link.parentField, child));
    return placed;
}

/// Makes `sub`, a subreport document of `report`, the subreport "Lines" and places it at `place` in the details,
/// linked by orders.id. Its sections are left empty.
inline RDSubreportObject& placeLinesSubreport(TestReport& report, RDReportDocument& sub, const SqliteFixture& data,
                                              const TwipsRect& place)
{
    return placeLinkedSubreport(report.definition(), report.detail(), sub, data,
                                {L"Lines", L"lines", L"Pm-orders.id", L"lines.order_id", &report.column(L"orders.id")},
                                place);
}

} // namespace zentyr::test

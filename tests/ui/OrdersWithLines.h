// A report of orders whose details hold a subreport of order lines that is not linked yet: each order shows every
// line until a link makes the subreport keep the lines of its order. For the subreport dialogs' tests and pictures.
#pragma once

#include "tests/export/LinesSubreport.h"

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

    SqliteFixture data{"CREATE TABLE orders(id INTEGER, name TEXT);"
                       "INSERT INTO orders VALUES (1, 'o1'), (2, 'o2'), (3, 'o3'), (4, 'o4');"
                       "CREATE TABLE lines(id INTEGER, order_id INTEGER, item TEXT, amount NUMERIC);"
                       "INSERT INTO lines VALUES (1, 1, 'bolt', 2.5), (2, 3, 'nut', 0.75), (3, 3, 'washer', 1.2),"
                       " (4, 1, 'screw', 1.5), (5, 2, 'rivet', 12), (6, 4, 'gear', 40.4), (7, 4, 'cog', 3.35),"
                       " (8, 3, 'shaft', 101.05);"};
    RDSubreportObject* object = nullptr;
};

} // namespace zentyr::test

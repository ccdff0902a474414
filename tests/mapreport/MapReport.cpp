// Writes the report that examples/maps.vbs runs: a world map of the sales by country and a map of the United States
// by state, each coloured in five ranges of the sums, in the report header, over the Shipments table of the sales
// database that lies beside the report (examples/make_sales_db.py).
//
//     map_report REPORT   (sales.db must be in the same folder)
#include "database/engine/QueryEngineHolder.h"
#include "database/DBDatabaseDefinition.h"
#include "database/engine/QEPropertyBagRef.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/map/RDMapDefinition.h"
#include "model/map/RDMapObject.h"
#include "model/map/RDMapStyle.h"
#include "model/objects/text/RDTextObject.h"
#include "tests/harness/TestReport.h"

#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <string>

namespace {

using namespace zentyr;

/// The Shipments table of the database named beside the report, so that the report finds it wherever it is copied.
bool addShipments(RDReportDefinition& report, const std::wstring& reportPath)
{
    report.setFieldDatabase(nullptr);
    DBDatabaseDefinition& database = *report.getDatabaseDefinition();
    database.setReportFolder(reportPath);
    std::wstring text;
    appendConnectionItem(text, QEPropertyName::dataFile, L"sales.db");
    QEPropertyBagRef connection;
    QEObjectRef table;
    return succeeded(QEPropertyBagRef::create(text, connection)) &&
           succeeded(connection.openConnection({.definition = &database})) &&
           succeeded(connection.findTable(L"Shipments", table)) && succeeded(database.addTable(table));
}

/// The sums of the amounts by the report's group on `group`.
std::unique_ptr<RDValueGridDefinitionBase> groupSums(test::TestReport& report, RDGroupAreaPair& group)
{
    RDSummaryFieldDefinition& sum = report.addSum(report.column(L"Shipments.Amount"), &group);
    auto grid = std::make_unique<RDGroupValueGridDefinition>(&report.definition());
    if (failed(grid->addCondition(group.getGroupOptions())))
        return nullptr;
    grid->addSummaryField(&sum);
    return grid;
}

/// The sums of the amounts by the values of `column`, which the map's own condition groups the records on.
std::unique_ptr<RDValueGridDefinitionBase> ownSums(test::TestReport& report, const wchar_t* column)
{
    auto grid = std::make_unique<RDDetailValueGridDefinition>(&report.definition());
    if (failed(grid->addCondition(RDGroupOptions(&report.column(column)))) ||
        failed(grid->addSummaryOf(report.column(L"Shipments.Amount"), SummaryOperation::sum)))
        return nullptr;
    return grid;
}

/// A map of `grid` by the regions that `column` names, with its legend's title, at `rect` of `section`.
bool placeMap(test::TestReport& report, RDSection& section, std::unique_ptr<RDValueGridDefinitionBase> grid,
              const wchar_t* column, const wchar_t* title, const TwipsRect& rect)
{
    if (!grid)
        return false;
    auto* style = new RDMapStyle;
    MapLook& look = style->look();
    look.rangeCount = 5;
    look.lowColour = RGB(255, 240, 160);
    look.highColour = RGB(120, 0, 40);
    look.legendTitle = title;
    look.legendSubtitle = L"Sum of the amounts";
    look.customTitles = 1;
    auto* definition = new RDMapDefinition(&report.definition(), std::move(grid), &report.column(column), style);
    RDMapObject& map = report.place(std::make_unique<RDMapObject>(section, definition), section, rect);
    map.setAreaPair(section.getAreaPair());
    return true;
}

bool build(test::TestReport& report, const std::wstring& path)
{
    if (!addShipments(report.definition(), path))
        return false;
    // Only the report header shows: the maps, and the title above them.
    RDGroupAreaPair& byCountry = report.addGroup(report.column(L"Shipments.Country"));
    for (RDSection* section : report->sectionOrder())
        section->setHeight(0);
    RDSection& header = report.section(AreaPairKind::report, true);
    header.setHeight(11400);
    report.place(RDTextObject::createTextObject(header, L"Sales by country and by state, 2024"), header,
                 {0, 0, 8000, 400});
    return placeMap(report, header, groupSums(report, byCountry), L"Shipments.Country", L"Sales by country",
                    {0, 500, 10800, 5900}) &&
           placeMap(report, header, ownSums(report, L"Shipments.State"), L"Shipments.State", L"Sales by state",
                    {0, 6100, 10800, 11300});
}

} // namespace

int wmain(int count, wchar_t** arguments)
{
    if (count != 2) {
        std::printf("usage: map_report REPORT\n");
        return 2;
    }
    if (FAILED(OleInitialize(nullptr)))
        return 1;
    bool made = false;
    {
        test::TestReport report;
        const std::wstring path = arguments[1];
        made = build(report, path) && succeeded(report.document->saveDocument(path)) &&
               succeeded(report->getDatabaseDefinition()->closeConnections(false));
        report.document->closeDocument();
    }
    releaseSharedQueryEngine();
    OleUninitialize();
    std::printf(made ? "Wrote the report of maps.\n" : "The report of maps was not written.\n");
    return made ? 0 : 1;
}

// Writes the report that examples/maps.vbs runs: a world map of the sales by country and a map of the United States
// by state in the report header, and on a page of its own, in the report footer, a map of the sales by continent,
// each continent drawn as one region made of its countries; each map is coloured in five ranges of the sums, over the
// Shipments table of the sales database that lies beside the report (examples/make_sales_db.py). The report groups by
// continent, country and state; the first two maps take the sums of one group each, the map by continent the sums of
// the countries within each continent.
//
//     map_report REPORT   (sales.db must be in the same folder)
#include "database/engine/QueryEngineHolder.h"
#include "database/DBDatabaseDefinition.h"
#include "database/engine/QEPropertyBagRef.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/map/RDMapDefinition.h"
#include "model/map/RDMapObject.h"
#include "model/map/RDMapStyle.h"
#include "model/objects/text/RDTextObject.h"
#include "tests/harness/StartOle.h"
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

/// The sums of the amounts by the report's group on `group`, each within its value of `outer` when it is given.
std::unique_ptr<RDValueGridDefinitionBase> groupSums(test::TestReport& report, RDGroupAreaPair& group,
                                                     RDGroupAreaPair* outer = nullptr)
{
    RDSummaryFieldDefinition& sum = report.addSum(report.column(L"Shipments.Amount"), &group);
    auto grid = std::make_unique<RDGroupValueGridDefinition>(&report.definition());
    if ((outer && failed(grid->addCondition(outer->getGroupOptions()))) ||
        failed(grid->addCondition(group.getGroupOptions())))
        return nullptr;
    grid->addSummaryField(&sum);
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
    // Only the report header and footer show: the maps, and the titles above them.
    RDGroupAreaPair& byContinent = report.addGroup(report.column(L"Shipments.Continent"));
    RDGroupAreaPair& byCountry = report.addGroup(report.column(L"Shipments.Country"));
    RDGroupAreaPair& byState = report.addGroup(report.column(L"Shipments.State"));
    for (RDSection* section : report->sectionOrder())
        section->setHeight(0);
    RDSection& header = report.section(AreaPairKind::report, true);
    header.setHeight(11400);
    header.getSectionOptions().newPageAfter = true;
    report.place(RDTextObject::createTextObject(header, L"Sales by country and by state, 2024"), header,
                 {0, 0, 8000, 400});
    RDSection& footer = report.section(AreaPairKind::report, false);
    footer.setHeight(6000);
    report.place(RDTextObject::createTextObject(footer, L"Sales by continent, 2024"), footer, {0, 0, 8000, 400});
    return placeMap(report, header, groupSums(report, byCountry), L"Shipments.Country", L"Sales by country",
                    {0, 500, 10800, 5900}) &&
           placeMap(report, header, groupSums(report, byState), L"Shipments.State", L"Sales by state",
                    {0, 6100, 10800, 11300}) &&
           placeMap(report, footer, groupSums(report, byCountry, &byContinent), L"Shipments.Continent",
                    L"Sales by continent", {0, 500, 10800, 5900});
}

} // namespace

int wmain(int count, wchar_t** arguments)
{
    if (count != 2) {
        std::printf("usage: map_report REPORT\n");
        return 2;
    }
    if (!test::startOle())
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

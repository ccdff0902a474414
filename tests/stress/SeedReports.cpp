#include "tests/stress/SeedReports.h"

#include "database/engine/QueryEngineHolder.h"
#include "document/ReportSavedData.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/highlighting/HighlightingItemKinds.h"
#include "formats/highlighting/HighlightingValueKinds.h"
#include "model/chart/RDAnalysisObjectDefinition.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/map/RDMapDefinition.h"
#include "model/map/RDMapObject.h"
#include "model/map/RDMapStyle.h"
#include "model/objects/picture/RDBlobFieldObject.h"
#include "model/objects/picture/RDOleItem.h"
#include "model/objects/picture/RDOleObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/generator/PFFormattingContext.h"
#include "pages/generator/PFPageGenerator.h"
#include "pages/printers/PageMargins.h"
#include "parameters/DSDataSourceParameters.h"
#include "parameters/links/LinkSelectionFormula.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSourceBase.h"
#include "support/dates/Periods.h"
#include "support/pictures/CSGlobalMemory.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"
#include "tests/olapgrid/OlapGridFixture.h"

#include <limits>

namespace zentyr::stress {
namespace {

// Enough records for several pages and groups, few enough to keep each case quick.
constexpr int saleCount = 120;
constexpr int regionCount = 4;

std::string salesTable()
{
    return "CREATE TABLE sales(id INTEGER, region TEXT, customer TEXT, qty INTEGER, price NUMERIC, sold DATE); "
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(saleCount) + ") INSERT INTO sales SELECT i, 'Region ' || (i % " +
           std::to_string(regionCount) +
           "), 'Customer ' || (i * 7 % 31), i % 9 + 1, (i * 37 % 1000) / 4.0, date('2024-01-01', '+' || i || ' "
           "days') FROM n;";
}

/// A subreport with nothing in it, as a report may hold one, in `section`.
bool placeEmptySubreport(test::TestReport& report, RDSection& section, const wchar_t* name, const TwipsRect& rect)
{
    RDReportDocument* document = report.document->addSubreportDocument();
    if (!document || failed(document->createDatabaseDefinition()) ||
        failed(document->getReportDefinition()->initialise()) || failed(document->createFormulaInterface()))
        return false;
    document->setReportName(name);
    const auto font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
    report.place(std::make_unique<RDSubreportObject>(&section, font, RGB(0, 0, 0), document->getSubdocumentNumber()),
                 section, rect);
    return true;
}

/// A value grid of the regions with the sum of the amounts of each.
std::unique_ptr<RDGroupValueGridDefinition> regionSums(test::TestReport& report, RDGroupAreaPair& group,
                                                       RDSummaryFieldDefinition& sum)
{
    auto grid = std::make_unique<RDGroupValueGridDefinition>(&report.definition());
    if (failed(grid->addCondition(group.getGroupOptions())))
        return nullptr;
    grid->addSummaryField(&sum);
    return grid;
}

/// A bar chart and a map of the sums by region in `section` of the report's header, filled from the records as a
/// print fills them, so that their streams and grids are saved with them.
bool placeChartAndMap(test::TestReport& report, RDSection& section, RDGroupAreaPair& group,
                      RDSummaryFieldDefinition& sum)
{
    auto chartGrid = regionSums(report, group, sum);
    auto mapGrid = regionSums(report, group, sum);
    auto style = std::make_unique<RDChartStyle>(&report.definition());
    if (!chartGrid || !mapGrid || failed(style->createGraph()))
        return false;
    auto* chartDefinition = new RDChartDefinition(&report.definition(), std::move(chartGrid), style.release());
    auto& chart =
        report.place(std::make_unique<RDChartObject>(section, chartDefinition), section, {0, 500, 5760, 3380});
    chart.setAreaPair(section.getAreaPair());
    auto* mapDefinition =
        new RDMapDefinition(&report.definition(), std::move(mapGrid), &report.column(L"sales.region"), new RDMapStyle);
    auto& map = report.place(std::make_unique<RDMapObject>(section, mapDefinition), section, {6000, 500, 9000, 3380});
    map.setAreaPair(section.getAreaPair());
    return true;
}

/// A cross-tab of the customers by month of sale, with the sum of the prices and the number of sales, in `section`:
/// in a group's section, one grid for each group.
bool placeCrossTab(test::TestReport& report, RDSection& section, const TwipsRect& rect)
{
    auto& crossTab = report.place(std::make_unique<RDCrossTabObject>(section), section, rect);
    return succeeded(crossTab.addRow(report.column(L"sales.customer"))) &&
           succeeded(crossTab.addColumnGroup(
               RDGroupOptions(&report.column(L"sales.sold"), static_cast<GroupCondition>(Period::month)))) &&
           succeeded(crossTab.addSummarizedField(
               {.field = &report.column(L"sales.price"), .operation = SummaryOperation::sum})) &&
           succeeded(crossTab.addSummarizedField(
               {.field = &report.column(L"sales.qty"), .operation = SummaryOperation::count}));
}

/// Lays out every page as a print would, so that what the pages show (the records of the report and of its
/// subreports, the grids of its cross-tabs) is there to be saved.
bool formatEveryPage(test::TestReport& report)
{
    DSDataSourceBase* source = nullptr;
    if (!readRecords(*report.document, source))
        return false;
    PFFormattingContext context(report.document.get(), source, nullptr);
    std::unique_ptr<PFPageGenerator> generator;
    std::uint32_t lastPage = std::numeric_limits<std::uint32_t>::max();
    return succeeded(context.initialise()) &&
           succeeded(PFPageGenerator::create(*source, nullptr, nullptr, context, {}, nullptr, generator)) &&
           succeeded(generator->getPage(lastPage, {12240, 15840}));
}

bool build(test::TestReport& report, const test::SqliteFixture& data)
{
    test::addSqliteTable(report.definition(), data, L"sales");
    RDDatabaseFieldDefinition& region = report.column(L"sales.region");
    RDDatabaseFieldDefinition& price = report.column(L"sales.price");
    RDGroupAreaPair& group = report.addGroup(region);
    RDFormulaFieldDefinition& amount = report.addFormula(L"Amount", L"{sales.qty} * {sales.price}");

    RDSection& details = report.detail();
    report.placeField(details, report.column(L"sales.customer"), {0, 0, 2400, 220});
    report.placeField(details, report.column(L"sales.sold"), {2500, 0, 3900, 220});
    report.placeField(details, price, {4000, 0, 5200, 220});
    report.placeField(details, amount, {5300, 0, 6800, 220});
    RDSection& header = report.section(AreaPairKind::group, true, 0);
    report.placeField(header, region, {0, 0, 3000, 220});
    RDSection& footer = report.section(AreaPairKind::group, false, 0);
    RDSummaryFieldDefinition& regionSum = report.addSum(amount, &group);
    report.placeField(footer, regionSum, {5300, 0, 6800, 220});
    report.placeLine(footer, {0, 10}, {6800, 10});
    if (!placeCrossTab(report, footer, {0, 300, 6800, 1500}))
        return false;
    RDSection& title = report.section(AreaPairKind::report, true);
    report.place(RDTextObject::createTextObject(title, L"Sales by region"), title, {0, 0, 6000, 400});
    if (!placeChartAndMap(report, title, group, regionSum))
        return false;
    RDSection& summary = report.section(AreaPairKind::report, false);
    report.placeField(summary, report.addSum(amount), {5300, 0, 6800, 220});
    if (!placeEmptySubreport(report, summary, L"Remarks", {0, 300, 6800, 700}))
        return false;
    return formatEveryPage(report);
}

// Orders with a picture, an HTML note and a rich-text memo each, and the lines of each order; one picture is damaged
// and one is missing, as a database may hold them.
std::string ordersTables()
{
    const auto hex = [](const std::wstring& picture) {
        static constexpr char digits[] = "0123456789ABCDEF";
        std::string text = "x'";
        for (const std::uint8_t byte : test::readFileBytes(test::fixturePath(L"pictures\\" + picture)))
            text += {digits[byte >> 4], digits[byte & 15]};
        return text + "'";
    };
    const struct
    {
        const char* values;
        std::string picture;
    } orders[] = {
        {"1, 'Alder', 12.5, '<p>First <b>bold</b> <font color=red>red</font></p><li>one</li>', "
         "'{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 plain \\b bold\\b0\\par}'",
         hex(L"colour.png")},
        {"2, 'Birch', 0, '<p>Second</p>', 'just words'", hex(L"colour.jpg")},
        {"3, 'Cedar', -7.25, '<i>third</i>', '{\\rtf1 \\i third\\i0}'", hex(L"palette.tif")},
        {"4, 'Damson', 3.75, '<p>fourth', '{\\rtf1'", "x'89504E470D0A1A0A00'"},
        {"5, 'Elder', 250, NULL, NULL", "NULL"},
    };
    std::string sql =
        "CREATE TABLE orders(id INTEGER, customer TEXT, amount NUMERIC, note TEXT, memo TEXT, photo BLOB); "
        "CREATE TABLE lines(id INTEGER, order_id INTEGER, qty INTEGER); "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9) "
        "INSERT INTO lines SELECT i, i % 5 + 1, i * 3 % 7 FROM n; ";
    for (const auto& [values, picture] : orders)
        sql += std::string("INSERT INTO orders VALUES (") + values + ", " + picture + "); ";
    return sql;
}

constexpr wchar_t ordersDatabase[] = L"orders.db";

/// The table of the orders database, named beside the report so that the report finds it wherever it is copied to.
bool addOrdersTable(RDReportDefinition& report, const std::wstring& reportPath, std::wstring_view name)
{
    report.setFieldDatabase(nullptr);
    DBDatabaseDefinition& database = *report.getDatabaseDefinition();
    database.setReportFolder(reportPath);
    std::wstring text;
    appendConnectionItem(text, QEPropertyName::dataFile, ordersDatabase);
    QEPropertyBagRef connection;
    QEObjectRef table;
    return succeeded(QEPropertyBagRef::create(text, connection)) &&
           succeeded(connection.openConnection({.definition = &database})) &&
           succeeded(connection.findTable(name, table)) && succeeded(database.addTable(table));
}

/// A subreport of the order lines in the details of `report`, linked on the order.
RDSubreportObject* placeLines(test::TestReport& report, const std::wstring& path, const wchar_t* name,
                              const TwipsRect& rect)
{
    RDReportDocument& document = *report.document->addSubreportDocument();
    RDReportDefinition& lines = *document.getReportDefinition();
    if (failed(lines.initialise()) || failed(document.createFormulaInterface()))
        return nullptr;
    document.setReportName(name);
    if (!addOrdersTable(lines, path, L"lines"))
        return nullptr;
    RDFieldManager& fields = *lines.getFieldManager();
    RDDatabaseFieldDefinition* order = nullptr;
    RDDatabaseFieldDefinition* qty = nullptr;
    RDPromptingVarFieldDefinition* parameter = nullptr;
    if (failed(fields.findDatabaseField(L"lines.order_id", order)) ||
        failed(fields.findDatabaseField(L"lines.qty", qty)) ||
        failed(fields.addPromptingVarField(L"Pm-orders.id", {.valueType = ValueType::number, .madeForLink = 1},
                                           parameter)))
        return nullptr;
    RDSection& details = *lines.getSection(AreaPairKind::detail, 0, 0, true);
    details.setHeight(240);
    const FieldObjectStyle style{getNewObjectDefaultFont(*lines.getFontManager(), NewObjectFontKind::field)};
    lines.insertObject(std::make_unique<RDFieldObject>(&details, *qty, style), details, {0, 0, 1200, 220});

    const auto font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
    auto object =
        std::make_unique<RDSubreportObject>(&report.detail(), font, RGB(0, 0, 0), document.getSubdocumentNumber());
    RDSubreportObject& placed = report.place(std::move(object), report.detail(), rect);
    auto links = std::make_unique<RDSubreportPromptingVarLinkObject>();
    if (!links->addLink(parameter, &report.column(L"orders.id"), order) ||
        failed(buildSubreportLinkFormula(lines, *links)))
        return nullptr;
    placed.setLinks(std::move(links));
    return &placed;
}

bool buildObjects(test::TestReport& report, const std::wstring& path)
{
    if (!addOrdersTable(report.definition(), path, L"orders"))
        return false;
    RDSection& details = report.detail();
    details.setHeight(3200);
    RDDatabaseFieldDefinition& amount = report.column(L"orders.amount");
    RDFieldObject& amountObject = report.placeField(details, amount, {0, 0, 1400, 220});
    HighlightingItems items;
    auto over = std::make_unique<CurrentValueHighlightingItem>();
    over->setOperator(HighlightOperator::greater);
    over->setLowerValue(std::make_unique<HighlightingNumberValue>(100));
    over->setUpperValue(std::make_unique<HighlightingNumberValue>(0));
    over->setFontColour(RGB(255, 0, 0));
    over->setBackgroundColour(defaultColourFlag);
    over->setFontStyle(HighlightFontStyle::bold);
    items.push_back(std::move(over));
    auto between = std::make_unique<CurrentValueHighlightingItem>();
    between->setOperator(HighlightOperator::between);
    between->setLowerValue(std::make_unique<HighlightingNumberValue>(-10));
    between->setUpperValue(std::make_unique<HighlightingNumberValue>(10));
    between->setFontColour(defaultColourFlag);
    between->setBackgroundColour(RGB(255, 255, 0));
    between->setBorderStyle(HighlightBorder::singleBoxDoubleUnderline);
    items.push_back(std::move(between));
    if (failed(amountObject.setHighlightingItems(items)))
        return false;
    report.placeField(details, report.column(L"orders.customer"), {1500, 0, 2900, 220});
    report.placeField(details, report.column(L"orders.note"), {0, 300, 2900, 700})
        .getFieldFormatOptions()
        ->string()
        .textInterpretation = TextInterpretation::html;
    report.placeField(details, report.column(L"orders.memo"), {3000, 300, 5900, 700})
        .getFieldFormatOptions()
        ->string()
        .textInterpretation = TextInterpretation::rtf;

    // A picture of each order, with a sample picture of its own, and a picture that the report holds.
    RDBlobFieldObject& photo = report.place(
        std::make_unique<RDBlobFieldObject>(&details, &report.column(L"orders.photo")), details, {0, 800, 1440, 2240});
    CSGlobalMemory sample;
    if (failed(sample.decodePictureFile(test::fixturePath(L"pictures\\colour.bmp"))))
        return false;
    photo.setPictureData(sample.detach());
    auto item = std::make_unique<RDOleItem>(*report.document);
    if (failed(item->createFromPictureFile(test::fixturePath(L"pictures\\colour.png"))))
        return false;
    RDSection& title = report.section(AreaPairKind::report, true);
    title.setHeight(1200);
    auto picture = std::make_unique<RDOleObject>(&title, std::move(item));
    const TwipsSize natural = picture->getNaturalSize().value_or(TwipsSize{360, 360});
    RDOleObject& placedPicture = report.place(std::move(picture), title, TwipsRect::at({200, 100}, natural));
    if (failed(placedPicture.setCropAndScaling({30, 0, 0, 0, 2000, 2000})))
        return false;
    report.place(RDTextObject::createTextObject(title, L"Orders and their lines"), title, {3000, 100, 7000, 400});

    // The lines in place, and again on demand.
    RDSubreportObject* onDemand = nullptr;
    if (!placeLines(report, path, L"Lines", {1600, 800, 4600, 2000}) ||
        !(onDemand = placeLines(report, path, L"Lines on demand", {4700, 800, 7000, 1100})))
        return false;
    onDemand->setOnDemand(true);

    RDSpecialVarFieldDefinition* pageNumber = nullptr;
    if (failed(report.fields().getSpecialVarField(SpecialVarType::pageNumber, pageNumber)))
        return false;
    report.placeField(report.section(AreaPairKind::page, false), *pageNumber);
    report.placeField(report.section(AreaPairKind::report, false), report.addSum(amount), {0, 0, 1400, 220});

    return formatEveryPage(report);
}

/// Runs `sql` in a new database file at `path`.
bool makeDatabase(const std::wstring& path, const std::string& sql)
{
    UniqueHandle<sqlite3*, sqlite3_close_v2> connection;
    return sqlite3_open(toUtf8(path).c_str(), connection.put()) == SQLITE_OK &&
           sqlite3_exec(connection.get(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

/// Saves a report that `built` says is whole, with the records that it read, and closes it and its connections.
bool saveWithData(test::TestReport& report, bool built, const std::wstring& path)
{
    if (built)
        report.document->setSaveDataWithReport(true);
    const bool saved = built && succeeded(report.document->saveDocument(path)) &&
                       succeeded(report->getDatabaseDefinition()->closeConnections(false));
    report.document->closeDocument();
    return saved;
}

} // namespace

bool readRecords(RDReportDocument& document, DSDataSourceBase*& source)
{
    DataSourceManager& manager = document.savedData().manager();
    return succeeded(manager.getDataSource(DSDataSourceParameters(&document), source)) && source &&
           succeeded(manager.checkForDataSourceChanges(source, {})) &&
           succeeded(source->startBackgroundProcessing(nullptr, 0, false));
}

bool makeSalesDatabase(const std::wstring& path)
{
    constexpr const char* tables =
        "CREATE TABLE customers(id INTEGER, name VARCHAR(30)); "
        "CREATE TABLE orders(id INTEGER, customer INTEGER, amount NUMERIC(10,2)); "
        "INSERT INTO customers VALUES (1, 'Alder'), (2, 'Birch'), (3, 'Cedar'); "
        "INSERT INTO orders VALUES (1, 1, 12.5), (2, 2, 0), (3, 3, -7.25), (4, 1, 1000), (5, 2, 3.75);";
    return makeDatabase(path, tables);
}

bool makeGroupedSalesReport(const std::wstring& path)
{
    // The ids of its chart and map are the same whatever the process made before, and so are the file's bytes.
    if (!RDAnalysisObjectDefinition::restartIds())
        return false;
    bool made = false;
    {
        const test::SqliteFixture data(salesTable());
        test::TestReport report;
        made = saveWithData(report, build(report, data), path);
    }
    // The database is gone with its fixture: whatever the report shows comes from its file.
    releaseSharedQueryEngine();
    return made;
}

bool makeOlapGridReport(const std::wstring& path)
{
    // The cube and its database stay while the program runs: the report and its damaged copies read them.
    static const test::SalesCube sales(test::SalesDatabase::sqlite);
    bool made = false;
    {
        test::OlapGridReport report(sales);
        // The fixture's checks say what failed; a seed made in spite of them would hold a grid that is not whole.
        made = report.grid && !testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed() &&
               succeeded(report.document->saveDocument(path));
        report.document->closeDocument();
    }
    releaseSharedQueryEngine();
    return made;
}

bool makeObjectsReport(const std::wstring& path)
{
    const std::wstring database = path.substr(0, path.find_last_of(L"\\/") + 1) + ordersDatabase;
    DeleteFileW(database.c_str());
    if (!makeDatabase(database, ordersTables()))
        return false;
    bool made = false;
    {
        test::TestReport report;
        made = saveWithData(report, buildObjects(report, path), path);
    }
    releaseSharedQueryEngine();
    return made;
}

} // namespace zentyr::stress

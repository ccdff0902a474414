#include "tests/stress/LegacySeeds.h"

#include "database/engine/QueryEngineHolder.h"
#include "document/RDReportDocument.h"
#include "document/legacy/LegacyReportFiles.h"
#include "model/chart/DSChartInterface.h"
#include "support/files/CSOleStreamFile.h"
#include "support/files/Storage.h"
#include "tests/harness/ArchiveReportFile.h"
#include "tests/harness/LegacyReportRecords.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StaticOleObject.h"
#include "tests/harness/VersionSixSavedData.h"
#include "tests/stress/SeedReports.h"

namespace zentyr::stress {

namespace {

/// The storage of an OLE object that shows a small bitmap.
bool writeStaticObject(IStorage& storage, const wchar_t* name)
{
    return test::writeStaticObject(storage, name, test::legacyLayout::bitmap(3, 2).bytes());
}

/// The report's records in the stream "CONTENTS" of a new compound file, with the storage of an OLE object when named.
bool writeTaggedReport(const std::wstring& path, const test::LegacyReport& report, const wchar_t* oleObject = nullptr)
{
    const test::TaggedRecords records = report.records();
    const std::vector<std::uint8_t>& bytes = records.bytes();
    ComPtr<IStorage> storage;
    CSOleStreamFile contents;
    return succeeded(createCompoundFile(path, storage)) &&
           succeeded(contents.createStream(*storage, legacyContentsStreamName)) &&
           succeeded(contents.write(bytes.data(), bytes.size())) && succeeded(contents.close()) &&
           (!oleObject || writeStaticObject(*storage, oleObject)) && SUCCEEDED(storage->Commit(STGC_DEFAULT));
}

/// An object format of the older edition (64 bytes) whose number style is its style byte alone: 0 left, 2 width, 4 to
/// 11 0 (no default format), 12 3 decimal places, 14 negative amounts bracketed, 16 no leading zero, 18 0, 20 the
/// style byte 11 (to a unit), 21 no style code, 23 to 32 0, 33 thousands separator ' ', 34 decimal separator '.', the
/// rest 0.
test::Bytes styleByteFormat()
{
    constexpr std::size_t olderEdition = 64;
    test::Bytes bytes;
    bytes.word(0).word(1440).zeros(8).word(3).word(3).word(0).word(0).byte(11).word(0).zeros(10);
    return bytes.byte(' ').byte('.').zeros(olderEdition - 35);
}

} // namespace

bool makeVersion4Report(const std::wstring& path)
{
    test::LegacyReport report;
    report.sectionCount = 5;
    report.title = "Sales";
    report.comments = "By region";
    report.recordSelection = "{Orders.Amount} > 100";
    report.hasPrinterNames = true;
    report.hasPrinterSettings = true;
    report.hasMargins = true;
    // A database section of each record kind, so that damage reaches its reader and conversion too.
    namespace block = test::legacyDatabase;
    block::Section& database = report.database;
    database.versionStamp = test::Bytes().word(4).word(1).byte('A');
    database.optionsRecord = block::options({1, 2, 0, 0, 1, 0, 0, 0, 0, 0, 1});
    database.wordA = 1;
    database.texts = {"FROM Orders", "FROM Orders o", "", ""};
    database.trailingTexts = {"ORDER BY Customer"};
    for (const char* alias : {"Orders", "Customers"}) {
        database.tables.push_back({.location = std::string("dbo.") + alias,
                                   .alias = alias,
                                   .dictionary = std::string("c:\\data\\sales.ddf"),
                                   .logon = block::Logon{"ODBC - Sales", "Sales", "sales", "ann"},
                                   .texts = std::pair{std::string("Sales"), std::string("ann")},
                                   .name = alias,
                                   .fields = {{"Customer", 11, 40, "Who"}, {"Amount", 6, 8}},
                                   .indexes = {{.keys = {0, 1}, .name = "ByCustomer"}, {.expression = "Amount"}},
                                   .secondText = "second"});
    }
    // A stored procedure whose parameters have records of the whole form, with values and a range, and of the oldest,
    // with the null mark for its default.
    database.tables.push_back(
        {.location = "Proc(Totals)",
         .alias = "Totals",
         .kindWord = 2,
         .logon = block::Logon{"ODBC - Sales", "Sales", "sales", "ann"},
         .fields = {{"Total", 6, 8}},
         .indexes = {{.keys = {0}}},
         .parameters = {
             {.name = "@Region",
              .sqlType = 12,
              .valueType = 11,
              .options = {0, 1, 0, 0, 0, 1, 0, 1},
              .defaultValue = test::Bytes().text("North"),
              .values = std::vector<block::ParameterValue>{{.first = test::Bytes().text("North")},
                                                           {.rangeKind = 1,
                                                            .rangeFlags = 3,
                                                            .first = test::Bytes().text("A"),
                                                            .last = test::Bytes().text("M")}}},
             {.name = "@Since", .recordSize = 10, .sqlType = 9, .defaultValue = test::Bytes().text("ZTWNULL")}}});
    database.links = {
        {.from = "Orders", .to = "Customers", .fromFields = {"Customer", "Amount"}, .join = 4, .indexNumbers = {0}}};
    database.serverProperties = {{.alias = "Customers", .data = "Sales"}};
    database.connectTexts = {{.key = 1, .alias = "Orders", .text = "DSN=Sales", .matchByText = 1},
                             {.key = 1, .alias = "Customers"}};
    // Formulas, a parameter and sorts of each reference kind that is converted.
    namespace field = test::legacyField;
    report.formulas = {{.name = "Double",
                        .text = "{Orders.Amount} * 2",
                        .references = {field::databaseField("Orders.Amount", 1, 22), field::formulaField("@Tax")}},
                       {.name = "Tax", .text = "{Orders.Amount} / 10", .valueType = 7}};
    report.parameterFields = {field::parameterField(11, "Region", "Which region?", test::Bytes().text("North"))};
    report.recordSorts = {
        field::sortField(1, field::reference(0x102C, test::Bytes().zeros(8).text("Orders:Customer"), 0, 2)),
        field::sortField(0, field::reference(0x1014, test::Bytes().word(4)))};
    report.groupSorts = {field::sortField(0, field::summaryField(0, 2, field::databaseField("Orders.Amount")))};
    // Sections of each kind with lines of texts and fields, a group, and drawings across them. With one group the
    // numbers are 0 report header, 1 page header, 2 group header, 3 details, 4 group footer, 5 page footer, 6 summary.
    namespace layout = test::legacyLayout;
    report.sections = {
        {.kind = layout::reportHeader, .lines = {layout::line({layout::textRun(0, "Sales")})}},
        {.kind = layout::pageHeader,
         .lines = {layout::line({layout::textRun(0, "Customer")}), layout::line({layout::textRun(0, "Amount")})},
         .eachLineASection = 1},
        {.kind = layout::details,
         .lines = {layout::line(
                       {}, {{.width = 100, .reference = field::databaseField("Orders.Customer"), .stringLines = 2}}),
                   layout::line({layout::textRun(0, "x")}, {{.left = 1440,
                                                             .reference = field::formulaField("Double"),
                                                             .border = layout::border(1, 2, 1)}})},
         // A picture in two chunks and an OLE object, whose sub-storage is written below.
         .graphicObjects = {layout::picture({.cropping = {10, 0, 0, 20}, .rect = {3000, 0, 3600, 400}},
                                            layout::bitmap(120, 100)),
                            layout::oleObject({.rect = {4000, 0, 4600, 400}}, "Object 1")}},
        {.kind = layout::pageFooter,
         .lines = {layout::line({}, {{.reference = field::reference(0x1014, test::Bytes().word(1))}})}},
        {.kind = layout::summary,
         .lines = {layout::line({},
                                {{.reference = field::summaryField(0, 6, field::databaseField("Orders.Amount"))}})}},
    };
    // The details are those of a cross-tab kept in cells: a heading, the group's field, two summaries and an object
    // that is not kept, grouped by customer.
    const test::TaggedRecords amountSum = field::summaryField(0, std::nullopt, field::databaseField("Orders.Amount"));
    using Cell = test::legacyLayout::CellCrossTab::Cell;
    using Object = test::legacyLayout::FieldObject;
    const test::legacyLayout::CellCrossTab grid{
        .left = 60,
        .details = report.sections[2],
        .cells = {{Cell{}, Cell{Object{.reference = field::reference(0x1018, test::Bytes().text("Customers"))}},
                   Cell{Object{.reference = field::databaseField("Orders.Customer")}}},
                  {Cell{Object{.reference = amountSum}}, Cell{Object{.reference = amountSum}},
                   Cell{Object{.reference = field::databaseField("Orders.Amount")}, 0x1037}}},
        .columns = {{.field = field::databaseField("Orders.Customer"), .direction = 1}}};
    report.sections[2] = {.replacement = grid.records()};
    // A chart of the summary by customer in the report header, over a graph file of the chart library's.
    if (DSChartInterface* charts = DSChartInterface::instance()) {
        const ChartGraph graph = charts->allocateGraph();
        std::vector<std::byte> image;
        const bool saved = charts->setChartType(graph, 0, 1) && succeeded(charts->saveGraphToMemory(graph, image));
        charts->freeGraph(graph);
        if (saved)
            report.sections[0].graphicObjects.push_back(
                test::legacyLayout::Chart{.placement = {.rect = {2000, 0, 5000, 2000}},
                                          .chartType = 2,
                                          .summary = field::summaryField(0, 2, field::databaseField("Orders.Amount")),
                                          .graph = image,
                                          .packedPiece = 100,
                                          .titles = {"Sales", "", "", "", "Customer", "Customer", "Amount", ""}}
                    .records());
    }
    report.groupCount = 1;
    report.groups = {layout::group(
        field::databaseField("Orders.Customer"), 1,
        {.kind = layout::groupHeader, .lines = {layout::line({}, {{.reference = field::groupNameField(0)}})}},
        {.kind = layout::groupFooter,
         .lines = {
             layout::line({}, {{.reference = field::summaryField(0, 2, field::databaseField("Orders.Amount"))}})}})};
    report.lines = {
        layout::lineObject({.section = 3, .line = 0, .x = 0}, {.section = 3, .line = 1, .x = 0, .offset = 32767}),
        layout::lineObject({.section = 1, .line = 1, .x = 0}, {.section = 1, .line = 1, .x = 900})};
    report.boxes = {
        layout::box({.section = 2, .line = 0, .x = 0}, {.section = 4, .line = 0, .x = 2000, .offset = 32767})};
    report.trailing.add(0x1023, test::Bytes().word(0).word(0).word(0).word(0).word(0));
    // Saved records of three orders, each the presence bits, the customer in 20 bytes (its field's 8-bit length) and
    // the amount, read through a sort index.
    test::LegacySavedRecords saved{.headerLength = 4, .recordSize = 30, .recordCount = 3, .order = {2, 0, 1}};
    saved.records.zeros(4);
    // The fields constant for the run: the report's own formulas but the record selection, which reads a field; the
    // order of the cross-tab's rows and of its columns, numbers; the print time of the page footer.
    saved.constants = test::LegacySavedRecords::reportFormulas();
    saved.constants.erase(saved.constants.begin());
    saved.constants.insert(saved.constants.end(), 2, {test::Bytes().zeros(8)});
    saved.constants.push_back({test::Bytes().dword(12 * 3600)});
    for (const auto& [customer, hundredths] :
         {std::pair{"Ann", 0x40C3880000000000ull}, {"Bob", 0x4059000000000000ull}, {"Ann", 0xC08F400000000000ull}})
        saved.records.word(3)
            .fixedText(customer, 20)
            .dword(static_cast<std::uint32_t>(hundredths))
            .dword(static_cast<std::uint32_t>(hundredths >> 32));
    report.saved = saved;
    return writeTaggedReport(path, report, L"Object 1");
}

bool makeEarlyReport(const std::wstring& path, std::uint16_t major, std::uint16_t minor)
{
    // Older than 4.0: no report header, so that the sections and drawings are numbered the older way, and a group on
    // a Boolean field, which such a file sorts in the original order.
    test::LegacyReport report;
    report.major = major;
    report.minor = minor;
    report.headerLength = 55;
    report.title = "Paid orders";
    report.recordSelection = "{Orders.Amount} > 100";
    report.groupSelection = "Sum ({Orders.Amount}) > 0";
    report.database.tables.push_back({.module = "pdsodbc.dll",
                                      .location = "Orders",
                                      .alias = "Orders",
                                      .logon = test::legacyDatabase::Logon{"ODBC - Sales", "Sales"},
                                      .fields = {{"Customer", 11, 20}, {"Amount", 6, 8}, {"Paid", 8, 2}}});
    namespace field = test::legacyField;
    namespace layout = test::legacyLayout;
    report.formulas = {{.name = "Half", .text = "{Orders.Amount} / 2"}};
    report.recordSorts = {field::sortField(1, field::databaseField("Orders.Amount"))};
    // With one group and four section records: 0 page header, 1 the group header, 2 details, 3 the group footer, 4
    // the grand totals, 5 the page footer.
    report.sections = {
        {.kind = layout::pageHeader, .lines = {layout::line({layout::textRun(0, "Customer")})}},
        {.kind = layout::details,
         .lines = {layout::line(
             {}, {{.reference = field::databaseField("Orders.Customer")},
                  {.left = 2000, .reference = field::formulaField("Half"), .formatRecord = styleByteFormat()}})}},
        {.kind = layout::grandTotals,
         .lines = {layout::line({},
                                {{.reference = field::summaryField(0, 4, field::databaseField("Orders.Amount"))}})}},
        {.kind = layout::pageFooter,
         .lines = {layout::line({}, {{.reference = field::reference(0x1014, test::Bytes().word(1))}})}},
    };
    report.sectionCount = 4;
    report.groupCount = 1;
    report.groups = {layout::group(
        field::databaseField("Orders.Paid"), 0,
        {.kind = layout::groupHeader, .lines = {layout::line({}, {{.reference = field::groupNameField(0)}})}},
        {.kind = layout::groupFooter,
         .lines = {
             layout::line({}, {{.reference = field::summaryField(0, 3, field::databaseField("Orders.Amount"))}})}})};
    report.lines = {layout::lineObject({.section = 2, .line = 0, .x = 0}, {.section = 2, .line = 0, .x = 3000})};
    report.boxes = {layout::box({.section = 1, .line = 0, .x = 0}, {.section = 3, .line = 0, .x = 4000})};
    return writeTaggedReport(path, report);
}

bool makeVersion5Report(const std::wstring& path)
{
    const test::ArchiveReport report = test::everyKindOfArchiveReport();
    if (failed(report.write(path)))
        return false;

    // The identifiers of the side stream: two of 16 bytes, then two values.
    test::ArchiveBytes identifiers;
    identifiers.dword(0x11223344).words({1, 2, 3, 4, 5, 6}).dword(0x55667788).words({7, 8, 9, 10, 11, 12});
    identifiers.dword(1).dword(16384);
    ComPtr<IStorage> storage;
    // The OLE object's item is number 7.
    return succeeded(openCompoundFile(path, storage, StorageMode::readWrite)) &&
           succeeded(test::ArchiveReport::writeStream(*storage, L"Contents SS 1552l", identifiers.bytes())) &&
           writeStaticObject(*storage, L"Embedding 7") && SUCCEEDED(storage->Commit(STGC_DEFAULT));
}

bool makeVersion6Report(const std::wstring& path)
{
    test::ArchiveReport file;
    file.database.tables.push_back(test::legacyDatabase::goneOrdersTable());
    file.database.tables.back().fields.push_back({"Notes", 13, 4});
    file.columns = {{.qualifiedName = L"Orders.Region", .valueType = 11, .shortLength = 20},
                    {.qualifiedName = L"Orders.Amount", .valueType = 6, .shortLength = 8},
                    {.qualifiedName = L"Orders.Notes", .valueType = 13, .shortLength = 4}};
    file.formulas = {{L"Heading", L"\"Orders of the year\""}};
    using Drawing = test::ArchiveDrawing;
    file.drawings = {{.kind = Drawing::field, .x = 0, .y = 0, .endX = 1800, .endY = 220, .column = 0},
                     {.kind = Drawing::field, .x = 2000, .y = 0, .endX = 3800, .endY = 220, .column = 1},
                     {.kind = Drawing::field, .x = 4000, .y = 0, .endX = 6800, .endY = 220, .column = 2},
                     {.kind = Drawing::field, .x = 7000, .y = 0, .endX = 9000, .endY = 220, .formula = 0}};
    // The report of today is opened from a file of its own, which stays open while the old one is written.
    const std::wstring todaysPath = path + L".today";
    if (failed(file.write(todaysPath)))
        return false;
    bool made = false;
    {
        const test::SqliteFixture data{"CREATE TABLE Orders(Region TEXT, Amount NUMERIC, Notes MEMO);"
                                       "INSERT INTO Orders VALUES ('North', 12.5, 'First'), ('South', 3, NULL),"
                                       " ('North', 7.25, ''), ('East', 100, 'Fourth of the year'),"
                                       " ('South', 0.75, 'Last');"};
        const RefPtr<RDReportDocument> today = RDReportDocument::create();
        DSDataSourceBase* source = nullptr;
        // Its records in the older form, texts of 8 bits, with the memo values in a stream of their own and the
        // constant text in the constant records' stream.
        made = succeeded(today->openDocument(todaysPath)) && succeeded(test::moveToSqlite(*today, data)) &&
               readRecords(*today, source) &&
               test::writeVersionSixReport(file, *today, path, true, {{L"Heading", "Orders of the year"}});
        ignoreStatus(today->getReportDefinition()->getDatabaseDefinition()->closeConnections(false));
        today->closeDocument();
    }
    DeleteFileW(todaysPath.c_str());
    // The database is gone with its fixture: whatever the report shows comes from its file.
    releaseSharedQueryEngine();
    return made;
}

} // namespace zentyr::stress

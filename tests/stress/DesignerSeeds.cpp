/*
 * Builds a small data report on disk, with its data environment, cache and SQLite data, and tests
 * whether such a folder imports. The database comes first, then the pictures are gathered into the
 * companion bytes, because the controls quote the offsets at which they were put. The names Shop,
 * DataReport1, Sales and Sales_Grouping tie the files together, so a change to one must be
 * repeated wherever it occurs. The import check expects a folder that already holds the files
 * under the names written here.
 */
#include "tests/stress/DesignerSeeds.h"

#include "document/RDReportDocument.h"
#include "document/designer/DataReportImport.h"
#include "model/RDReportDefinition.h"
#include "tests/harness/DesignCacheFiles.h"
#include "tests/harness/DesignerFiles.h"
#include "tests/harness/TempFolder.h"
#include "tests/stress/ReportImage.h"

#include <sqlite3.h>

#include <cstdio>

namespace zentyr::stress {
namespace {

/// Some pixels of a bitmap: its file header, its information header (2 x 2, 24 bits) and two rows.
Bytes bitmap()
{
    // The sizes must agree with the bytes: 14 + 40 of headers give the pixel offset 54, and two
    // rows of 8 make 16, so the file size is 70.
    Bytes bytes = {'B', 'M', 70, 0, 0, 0, 0, 0,  0, 0, 54, 0,    0,    0, 40, 0,    0,    0, 2, 0, 0, 0, 2, 0, 0, 0, 1,
                   0,   24,  0,  0, 0, 0, 0, 16, 0, 0, 0,  0x13, 0x0B, 0, 0,  0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // A row is a red and a white pixel in blue, green, red order: 6 bytes, padded with two zeros
    // because bitmap rows end on a multiple of 4.
    for (int row = 0; row < 2; ++row)
        bytes.insert(bytes.end(), {0, 0, 255, 255, 255, 255, 0, 0});
    return bytes;
}

bool makeData(const std::wstring& path)
{
    sqlite3* connection = nullptr;
    // A UTF-16 unit takes at most 3 bytes in UTF-8, the encoding that sqlite3_open expects.
    char utf8[MAX_PATH * 3] = {};
    WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
    // Rows 1 and 3 share North with South between them, so the table is not in group order: North
    // has 12.5 and 30, South 7.25.
    bool made = sqlite3_open(utf8, &connection) == SQLITE_OK &&
                sqlite3_exec(connection,
                             "CREATE TABLE sales(id INTEGER, region TEXT, amount DECIMAL(10,2));"
                             "INSERT INTO sales VALUES (1, 'North', 12.5), (2, 'South', 7.25), (3, 'North', 30);",
                             nullptr, nullptr, nullptr) == SQLITE_OK;
    // The close stands before the && so that it runs even when opening or filling failed.
    made = sqlite3_close(connection) == SQLITE_OK && made;
    return made;
}

// Copies the characters one for one, without re-encoding or a terminating zero.
Bytes textBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

} // namespace

bool makeDesignerSeeds(const std::wstring& folder)
{
    using namespace test;
    const std::wstring data = folder + L"\\sales.db";
    // A database left by an earlier run would make CREATE TABLE fail.
    DeleteFileW(data.c_str());
    if (!makeData(data))
        return false;

    Bytes companion = dataReportCompanion("Shop");
    const std::uint32_t picture = appendCompanionPicture(companion, bitmap());
    // Only the six bytes of a GIF signature, with no image after them.
    const std::uint32_t other = appendCompanionPicture(companion, {'G', 'I', 'F', '8', '9', 'a'});
    const std::uint32_t photo = appendCompanionPicture(companion, readFileBytes(fixturePath(L"pictures\\grey.jpg")));
    const auto binding = [](std::uint32_t offset) {
        // The quoted name and colon take 18 characters, and a 32-bit offset at most 8 hex digits,
        // so 27 bytes with the terminator fit. Offset 70 would end in 0046.
        char text[32];
        std::snprintf(text, sizeof text, "\"DataReport1.dsx\":%04X", offset);
        return std::string(text);
    };

    DsrReport report{.dataMember = "Sales_Grouping"};
    DsrControl title{.kind = 3, .name = "Title", .width = 4000, .height = 400, .caption = "Sales   by  region"};
    title.font = {.name = "Times New Roman", .size = "12", .weight = 700, .italic = true};
    DsrControl logo{.kind = 7, .name = "Logo", .left = 5000, .width = 20, .height = 20, .picture = binding(picture)};
    DsrControl gif{.kind = 7, .name = "Gif", .left = 6000, .width = 300, .height = 300, .picture = binding(other)};
    DsrControl jpeg{.kind = 7, .name = "Photo", .left = 6500, .width = 200, .height = 200, .picture = binding(photo)};
    DsrControl region{.kind = 4, .name = "Region", .dataMember = "Sales_Grouping", .dataField = "region"};
    DsrControl amount{.kind = 4, .name = "Amount", .left = 2000, .dataMember = "Sales", .dataField = "amount"};
    // Neither the command nor the table has this field.
    DsrControl lost{.kind = 4, .name = "Lost", .left = 4000, .dataMember = "Sales", .dataField = "nosuch"};
    DsrControl sum{.kind = 13, .name = "Total", .left = 2000, .dataMember = "Sales", .dataField = "amount"};
    DsrControl count{.kind = 13, .name = "Count", .left = 4000, .dataMember = "Sales", .dataField = "id"};
    // Must be set before the sections are filled, since they take copies of the controls.
    count.functionType = 4;
    DsrControl rule{.kind = 5, .name = "Rule", .width = 6000, .height = 20, .borderStyle = 0};
    DsrControl frame{.kind = 6, .name = "Frame", .width = 6000, .height = 500, .borderStyle = 3};
    report.sections = {
        {.code = 1, .name = "ReportHeader", .height = 600, .controls = {title, logo, gif, jpeg}},
        {.code = 2, .name = "PageHeader", .height = 250},
        {.code = 3, .name = "RegionHeader", .height = 320, .controls = {region}},
        {.code = 4, .name = "Detail", .height = 280, .controls = {amount, lost, sum}},
        {.code = 5, .name = "RegionFooter", .height = 300, .controls = {sum, count}},
        {.code = 7, .name = "PageFooter", .height = 200, .controls = {rule}},
        {.code = 8, .name = "ReportFooter", .height = 700, .controls = {frame, sum}},
    };
    DsrEnvironment environment{.name = "Shop"};
    environment.connections = {{"Connection1", "Provider=SQLite;Data Source=sales.db"}};
    environment.commands = {{.name = "Sales",
                             .text = "select id, region, amount from sales",
                             .grouping = true,
                             .groupingName = "Sales_Grouping",
                             .fields = {{"id"}, {"region"}, {"amount"}},
                             .groupingFields = {{"region"}}}};
    DesignCacheFile cache;
    cache.environmentName = L"Shop";
    // The full path, unlike the bare file name in the designer file's connection: a copy of the
    // cache in another folder still names this database.
    cache.connections = {{.name = L"Connection1", .connectionString = L"Provider=SQLite;Data Source=" + data}};
    cache.commands = {{.name = L"Sales",
                       .commandText = L"select id, region, amount from sales",
                       .connectionName = L"Connection1",
                       .fields = {L"id", L"region", L"amount"},
                       .recordsOfEachKind = 1,
                       .trailingEntries = 2}};
    // Stops at the first file that fails, leaving those already written in the folder.
    return writeWholeFile(folder + L"\\DataReport1.dsr", textBytes(dataReportText(report))) &&
           writeWholeFile(folder + L"\\DataReport1.dsx", companion) &&
           writeWholeFile(folder + L"\\Shop.dsr", textBytes(dataEnvironmentText(environment))) &&
           writeWholeFile(folder + L"\\Shop.DCA", cache.bytes());
}

bool importsDesignerFiles(const std::wstring& folder)
{
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    document->startOver();
    if (failed(document->getReportDefinition()->initialise()))
        return false;
    return succeeded(importDataReportDesign(*document, nullptr, folder + L"\\DataReport1.dsr", 1));
}

} // namespace zentyr::stress

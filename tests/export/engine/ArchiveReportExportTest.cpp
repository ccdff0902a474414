#include "database/engine/QueryEngineHolder.h"
#include "database/DBDatabaseDefinition.h"
#include "document/ReportSavedData.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinitionBase.h"
#include "records/manager/DataSourceManager.h"
#include "records/saved/SRRecordStreamFile.h"
#include "records/saved/SRSavedRecords.h"
#include "records/source/DSDataSource.h"
#include "records/state/DSReportState.h"
#include "support/buffers/CSSegmentedFile.h"
#include "support/streams/CSAesCipher.h"
#include "support/streams/CipherSettings.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSCompressStream.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "interfaces/ExportOptionBlocks.h"
#include "model/RDReportDefinition.h"
#include "model/chart/DSChartInterface.h"
#include "charts/ChartLibrary.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "support/streams/StreamMessages.h"
#include "fields/values/TypedValue.h"
#include "totals/totallers/DSGroupAccessor.h"
#include "totals/totallers/DSTotallerBase.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/harness/ArchiveReportFile.h"
#include "tests/harness/ImplodedBytes.h"
#include "tests/harness/LegacyReportRecords.h"
#include "tests/harness/RandomSeed.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "tests/harness/VersionSixSavedData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>

namespace zentyr {
namespace {

using namespace test;

/// A report of version 5 with each order's region and amount in its details, read from a table of a server that is
/// gone.
ArchiveReport ordersReport()
{
    ArchiveReport report;
    report.database.tables.push_back(legacyDatabase::goneOrdersTable());
    report.columns = {{.qualifiedName = L"Orders.Region", .valueType = 11, .shortLength = 20},
                      {.qualifiedName = L"Orders.Amount", .valueType = 6, .shortLength = 8}};
    report.drawings = {{.kind = ArchiveDrawing::field, .x = 0, .y = 0, .endX = 1800, .endY = 220, .column = 0},
                       {.kind = ArchiveDrawing::field, .x = 2000, .y = 0, .endX = 3800, .endY = 220, .column = 1}};
    return report;
}

/// A text object of one paragraph across a row of the details.
ArchiveDrawing lineOfText(std::vector<ArchiveRun> runs)
{
    return {.kind = ArchiveDrawing::text, .x = 0, .y = 0, .endX = 7000, .endY = 240, .paragraphs = {std::move(runs)}};
}

std::vector<std::string> separatedValues(RDReportDocument& document)
{
    ExportSeparatedValuesOptions options;
    options.useReportNumberFormat = 1;
    RecordExport run;
    EXPECT_OK(run.run(document, L"ztxf_sepv", 0, reinterpret_cast<const ExportOptionBlock*>(&options)))
        << errorChainText();
    return linesOf(run.output);
}

/// The report's one chart.
RDChartObject* chartOf(RDReportDocument& document)
{
    for (RDReportObject* object : document.getReportDefinition()->collectAllObjects())
        if (auto* chart = dynamic_cast<RDChartObject*>(object))
            return chart;
    return nullptr;
}

/// A version 5 report opened with its table on SQLite, and the same after its first save.
class ArchiveReportExport : public testing::Test
{
protected:
    /// Null on a failure, which is reported.
    RefPtr<RDReportDocument> open(const ArchiveReport& file)
    {
        EXPECT_OK(file.write(path));
        RefPtr<RDReportDocument> document = RDReportDocument::create();
        const Status status = document->openDocument(path);
        EXPECT_OK(status) << errorChainText();
        if (failed(status))
            return nullptr;
        EXPECT_OK(moveToSqlite(*document, data)) << errorChainText();
        return document;
    }

    /// Its first save is a current file, which reopens with the same table.
    RefPtr<RDReportDocument> saveAndReopen(RDReportDocument& document)
    {
        const std::wstring current = folder.file(L"current.rpt");
        EXPECT_OK(document.saveDocument(current, SaveKind::copy));
        RefPtr<RDReportDocument> reopened = RDReportDocument::create();
        const Status status = reopened->openDocument(current);
        EXPECT_OK(status) << errorChainText();
        EXPECT_EQ(reopened->getFileVersion(), currentFileVersion);
        return succeeded(status) ? reopened : nullptr;
    }

    /// A report whose details write `rows` from its database today writes and prints the same as a version 6 report
    /// with those records saved (their texts 8-bit when `narrow` says so), its server gone and no table moved
    /// anywhere, and again after its first save.
    void checkSavedRecordsPrintAsToday(const ArchiveReport& file, const std::vector<std::string>& rows,
                                       bool narrow = false, const ConstantTexts& constants = {},
                                       const std::function<void(RDReportDocument&)>& alsoCheck = {});

    /// Each order's region and amount, in the order of the table: what a row of the details prints.
    std::vector<std::string> regionsAndAmounts() const
    {
        return data.rows("SELECT word FROM (SELECT rowid AS r, 0 AS w, Region AS word FROM Orders"
                         " UNION ALL SELECT rowid, 1, printf('%.2f', Amount) FROM Orders) ORDER BY r, w");
    }

    TempFolder folder;
    const std::wstring path = folder.file(L"orders.rpt");
    SqliteFixture data{"CREATE TABLE Orders(Region TEXT, Amount NUMERIC);"
                       "INSERT INTO Orders VALUES ('North', 12.5), ('South', 3), ('North', 7.25), ('East', 100),"
                       " ('South', 0.75);"};
};

TEST_F(ArchiveReportExport, AVersion5ReportGivesTheRowsThatSqlGivesBeforeAndAfterItsFirstSave)
{
    const RefPtr<RDReportDocument> document = open(ordersReport());
    ASSERT_NE(document, nullptr);
    const std::vector<std::string> rows = data.rows("SELECT Region || ',' || printf('%.2f', Amount) FROM Orders");
    const std::vector<std::string> words = regionsAndAmounts();
    const RefPtr<RDReportDocument> reopened = saveAndReopen(*document);
    ASSERT_NE(reopened, nullptr);
    for (RDReportDocument* each : {document.get(), reopened.get()}) {
        EXPECT_EQ(separatedValues(*each), rows);
        EXPECT_EQ(printedWords(*each), words);
    }
}

/// A version 6 report whose saved records are those that the same report reads today, with 8-bit texts when
/// `narrow` says so and the constant records of `constants` beside them, and the same opened with its database gone;
/// null on a failure, which is reported.
RefPtr<RDReportDocument> reopenedAsVersionSix(const ArchiveReport& file, const RefPtr<RDReportDocument>& today,
                                              const TempFolder& folder, bool narrow = false,
                                              const ConstantTexts& constants = {}, const OlderTotals& totals = {})
{
    const std::wstring old = folder.file(L"version6.rpt");
    if (!writeVersionSixReport(file, *today, old, narrow, constants, totals))
        return nullptr;
    RefPtr<RDReportDocument> document = RDReportDocument::create();
    const Status status = document->openDocument(old);
    EXPECT_OK(status) << errorChainText();
    if (failed(status))
        return nullptr;
    EXPECT_TRUE(document->savedData().hasDataSources());
    return document;
}

/// The report state of a document's first data source; null without one.
const DSReportState* firstReportState(RDReportDocument& document)
{
    DSDataSourceBase* source = nullptr;
    EXPECT_OK(document.savedData().manager().getDataSourceAt(source, 0));
    return source ? source->getReportState() : nullptr;
}

/// Where each constant formula's value lies, by name, and the record's length.
std::map<std::wstring, std::uint32_t> constantFormulaPlaces(const DSReportState& state)
{
    std::map<std::wstring, std::uint32_t> places{{L"", state.getCounts().constantFormulaLength}};
    for (const auto& item : state.constantFormulaSlots())
        places[item->getField()->getStoredName()] = item->getByteOffset();
    return places;
}

void ArchiveReportExport::checkSavedRecordsPrintAsToday(const ArchiveReport& file, const std::vector<std::string>& rows,
                                                        bool narrow, const ConstantTexts& constants,
                                                        const std::function<void(RDReportDocument&)>& alsoCheck)
{
    // The records that the old file kept are those that the same report reads today.
    const RefPtr<RDReportDocument> today = open(file);
    ASSERT_NE(today, nullptr);
    ASSERT_EQ(separatedValues(*today), rows);
    const std::vector<std::string> words = printedWords(*today);
    const DSReportState* todays = firstReportState(*today);
    ASSERT_NE(todays, nullptr);
    ASSERT_EQ(todays->constantFormulaSlots().size(), constants.size());

    const RefPtr<RDReportDocument> document = reopenedAsVersionSix(file, today, folder, narrow, constants);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(separatedValues(*document), rows);
    EXPECT_EQ(printedWords(*document), words);
    // The constant records were widened into the layout that the report gives them today.
    const DSReportState* widened = firstReportState(*document);
    ASSERT_NE(widened, nullptr);
    EXPECT_TRUE(document->savedData().hasDataSources());
    EXPECT_EQ(constantFormulaPlaces(*widened), constantFormulaPlaces(*todays));
    const RefPtr<RDReportDocument> reopened = saveAndReopen(*document);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(separatedValues(*reopened), rows);
    EXPECT_EQ(printedWords(*reopened), words);
    if (alsoCheck) {
        alsoCheck(*document);
        alsoCheck(*reopened);
    }
}

TEST_F(ArchiveReportExport, AVersion6ReportWithSavedDataPrintsItsRecordsWithItsDatabaseGoneAndSavesThem)
{
    ArchiveReport file = ordersReport();
    file.columns = {{.qualifiedName = L"Orders.Amount", .valueType = 6, .shortLength = 8}};
    file.drawings = {{.kind = ArchiveDrawing::field, .x = 0, .y = 0, .endX = 1800, .endY = 220, .column = 0}};
    checkSavedRecordsPrintAsToday(file, data.rows("SELECT printf('%.2f', Amount) FROM Orders"));
}

TEST_F(ArchiveReportExport, AVersion6ReportsSavedDatesAndNullsPrintAsSqlGivesThemWithItsDatabaseGone)
{
    data.execute("ALTER TABLE Orders ADD COLUMN Shipped DATE;"
                 "UPDATE Orders SET Shipped = date('2026-01-31', '+' || (rowid * 37) || ' days');"
                 "INSERT INTO Orders VALUES ('West', NULL, '2025-12-31'), ('East', 8.5, NULL);");
    ArchiveReport file = ordersReport();
    file.database.tables.back().fields.push_back({"Shipped", 9, 4});
    file.columns = {{.qualifiedName = L"Orders.Amount", .valueType = 6, .shortLength = 8},
                    {.qualifiedName = L"Orders.Shipped", .valueType = 9, .shortLength = 4}};
    file.drawings = {{.kind = ArchiveDrawing::field, .x = 0, .y = 0, .endX = 1800, .endY = 220, .column = 0},
                     {.kind = ArchiveDrawing::field, .x = 2000, .y = 0, .endX = 3800, .endY = 220, .column = 1}};
    // A null writes nothing; a date its year, month and day.
    checkSavedRecordsPrintAsToday(
        file, data.rows("SELECT CASE WHEN Amount IS NULL THEN '' ELSE printf('%.2f', Amount) END || ','"
                        " || ifnull(strftime('%Y-%m-%d', Shipped), '') FROM Orders ORDER BY rowid"));
}

TEST_F(ArchiveReportExport, AVersion6ReportsSaved8BitTextsPrintAsSqlGivesThemWithItsDatabaseGone)
{
    data.execute("INSERT INTO Orders VALUES ('', 1), (NULL, 2), ('Nineteen characters', 4);");
    checkSavedRecordsPrintAsToday(
        ordersReport(),
        data.rows("SELECT ifnull(Region, '') || ',' || printf('%.2f', Amount) FROM Orders ORDER BY rowid"), true);
}

// A text constant for the run lies in the constant records beside the saved records, 8-bit as they are: both are
// widened and kept, and print as SQL gives them with the database gone, and again after the first save.
TEST_F(ArchiveReportExport, AVersion6ReportsSavedRecordsBesideAConstantTextPrintAsSqlGivesThemWithItsDatabaseGone)
{
    ArchiveReport file = ordersReport();
    file.formulas = {{L"Heading", L"\"Orders of the year\""}};
    file.drawings.push_back(
        {.kind = ArchiveDrawing::field, .x = 4000, .y = 0, .endX = 7000, .endY = 220, .formula = 0});
    checkSavedRecordsPrintAsToday(
        file,
        data.rows("SELECT Region || ',' || printf('%.2f', Amount) || ',Orders of the year' FROM Orders ORDER BY rowid"),
        true, {{L"Heading", "Orders of the year"}});
}

// Memo values beside the saved records keep 8-bit texts too: the records and their memos are widened and kept, and
// print as SQL gives them with the database gone, and again after the first save.
/// Each saved record's value of its BLOB field (the second of its memo and BLOB fields), in hexadecimal.
std::vector<std::string> savedBlobs(RDReportDocument& document)
{
    DSDataSourceBase* source = nullptr;
    EXPECT_OK(document.savedData().manager().getDataSourceAt(source, 0));
    auto* reading = objectCast<DSDataSource>(source);
    SRSavedRecords* records = reading ? reading->getSavedRecords(true) : nullptr;
    if (!records)
        return {};
    std::vector<std::string> blobs;
    std::vector<std::byte> record(records->databaseRecordSize());
    for (std::uint32_t number = 0; number < records->getRecordCount(); ++number) {
        SRRecordTarget target{.database = record};
        EXPECT_OK(records->getRecord(number, {.formula = false, .spilledFields = true, .readingOrder = true}, target));
        std::string hex;
        for (const SpilledValuePlace& place : target.spilledFields)
            if (place.fieldId == 1)
                for (const std::byte byte : spilledBytes(place)) {
                    constexpr const char* digits = "0123456789ABCDEF";
                    hex += digits[static_cast<unsigned>(byte) >> 4];
                    hex += digits[static_cast<unsigned>(byte) & 0xF];
                }
        blobs.push_back(hex);
    }
    return blobs;
}

// Memo values beside the saved records keep 8-bit texts too: the records and their memos are widened and kept, and
// print as SQL gives them with the database gone, and again after the first save; a BLOB beside them keeps its bytes.
TEST_F(ArchiveReportExport, AVersion6ReportsSaved8BitTextsBesideAMemoPrintAsSqlGivesThemWithItsDatabaseGone)
{
    // A bitmap file of 2 by 2 black pixels, as the picture test above lays it out.
    const std::string blackBitmap = "424D460000000000000036000000"
                                    "280000000200000002000000010018000000000010000000"
                                    "00000000000000000000000000000000" +
                                    std::string(32, '0');
    data.execute("ALTER TABLE Orders ADD COLUMN Notes MEMO; ALTER TABLE Orders ADD COLUMN Photo BLOB;"
                 "UPDATE Orders SET Notes = 'Note ' || rowid || ' of ' || Region;"
                 "UPDATE Orders SET Photo = X'" +
                 blackBitmap +
                 "' WHERE Amount > 5;"
                 "INSERT INTO Orders VALUES ('West', 4.5, NULL, NULL), ('East', 6, '', NULL);");
    ArchiveReport file = ordersReport();
    file.database.tables.back().fields.push_back({"Notes", 13, 4});
    file.database.tables.back().fields.push_back({"Photo", 14, 8});
    file.columns.push_back({.qualifiedName = L"Orders.Notes", .valueType = 13, .shortLength = 4});
    file.columns.push_back({.qualifiedName = L"Orders.Photo", .valueType = 14, .shortLength = 8});
    file.detailHeight = 400;
    file.drawings.push_back({.kind = ArchiveDrawing::field, .x = 4000, .y = 0, .endX = 6800, .endY = 220, .column = 2});
    file.drawings.push_back(
        {.kind = ArchiveDrawing::blobPicture, .x = 7000, .y = 0, .endX = 8440, .endY = 360, .column = 3});
    const std::vector<std::string> blobs = data.rows("SELECT ifnull(hex(Photo), '') FROM Orders ORDER BY rowid");
    checkSavedRecordsPrintAsToday(
        file,
        data.rows(
            "SELECT Region || ',' || printf('%.2f', Amount) || ',' || ifnull(Notes, '') FROM Orders ORDER BY rowid"),
        true, {}, [&](RDReportDocument& document) { EXPECT_EQ(savedBlobs(document), blobs); });
}

// Memo values lie beside the saved records in the order they were read: sorted, saved into a current file and
// reopened with the database gone, each record still prints its own.
// Texts of every length that their slot holds, none and empty ones, memo values short and long, and amounts of any
// cents below a thousand (no separator to write), drawn at random: a version 6 report's saved records print as SQL
// gives the rows, with the database gone and after the first save.
TEST_F(ArchiveReportExport, RandomRecordsOfAVersion6ReportPrintAsSqlGivesThemWithItsDatabaseGone)
{
    std::mt19937 random(printedSeed(L"ZENTYR_VERSION6_SEED", "version 6 records"));
    const auto text = [&](std::size_t longest) {
        constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ.-0123456789";
        std::string drawn(std::uniform_int_distribution<std::size_t>(0, longest)(random), ' ');
        for (char& c : drawn)
            c = letters[std::uniform_int_distribution<std::size_t>(0, letters.size() - 1)(random)];
        // Spaces inside a text only: what a field prints at its ends is not what this compares.
        if (!drawn.empty() && drawn.front() == ' ')
            drawn.front() = 'x';
        if (!drawn.empty() && drawn.back() == ' ')
            drawn.back() = 'x';
        return drawn;
    };
    const auto textOrNull = [&](std::size_t longest) {
        return random() % 5 == 0 ? std::string("NULL") : "'" + text(longest) + "'";
    };
    data.execute("ALTER TABLE Orders ADD COLUMN Notes MEMO;");
    ArchiveReport file = ordersReport();
    file.database.tables.back().fields.push_back({"Notes", 13, 4});
    file.columns.push_back({.qualifiedName = L"Orders.Notes", .valueType = 13, .shortLength = 4});
    file.drawings.push_back({.kind = ArchiveDrawing::field, .x = 4000, .y = 0, .endX = 6800, .endY = 220, .column = 2});
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string rows = "DELETE FROM Orders;";
        // Few enough records for the memo values of one page.
        const int count = std::uniform_int_distribution(1, 8)(random);
        for (int row = 0; row < count; ++row)
            rows += "INSERT INTO Orders VALUES (" + textOrNull(19) + ", " +
                    std::to_string(std::uniform_int_distribution(0, 99'999)(random)) + " / 100.0, " +
                    textOrNull(random() % 2 ? 12 : 900) + ");";
        data.execute(rows);
        checkSavedRecordsPrintAsToday(file,
                                      data.rows("SELECT ifnull(Region, '') || ',' || printf('%.2f', Amount) || ',' ||"
                                                " ifnull(Notes, '') FROM Orders ORDER BY rowid"),
                                      true);
        if (HasFatalFailure())
            return;
    }
}

TEST_F(ArchiveReportExport, SortedRecordsSavedWithTheirMemosPrintEachItsOwnWithTheDatabaseGone)
{
    data.execute("ALTER TABLE Orders ADD COLUMN Notes MEMO;"
                 "UPDATE Orders SET Notes = 'Note ' || rowid || ' of ' || Region || ' ' || printf('%.600c', 'm')"
                 " WHERE rowid % 3 <> 0;");
    ArchiveReport file = ordersReport();
    file.database.tables.back().fields.push_back({"Notes", 13, 4});
    file.columns.push_back({.qualifiedName = L"Orders.Notes", .valueType = 13, .shortLength = 4});
    file.drawings.push_back({.kind = ArchiveDrawing::field, .x = 4000, .y = 0, .endX = 6800, .endY = 220, .column = 2});
    file.sorts = {{1, 1}}; // amount descending
    const std::vector<std::string> rows = data.rows(
        "SELECT Region || ',' || printf('%.2f', Amount) || ',' || ifnull(Notes, '') FROM Orders ORDER BY Amount DESC");
    const RefPtr<RDReportDocument> document = open(file);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(separatedValues(*document), rows);
    const std::wstring current = folder.file(L"current.rpt");
    document->setSaveDataWithReport(true);
    ASSERT_OK(document->saveDocument(current)) << errorChainText();
    ASSERT_OK(document->getReportDefinition()->getDatabaseDefinition()->closeConnections(false));
    document->closeDocument();
    data.execute("ALTER TABLE Orders RENAME TO Gone");
    releaseSharedQueryEngine();
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(current)) << errorChainText();
    EXPECT_TRUE(reopened->savedData().hasDataSources());
    EXPECT_EQ(separatedValues(*reopened), rows);
}

/// The totals of a report with one group, as version 6 kept them: a spilled totaller's region of layout 0x0550, laid
/// out by hand (little-endian) and imploded whole, which is all that the totals' stream holds. `groups` gives each
/// group's record count and sum in the order of the groups; `total` the sum over every record.
///     header          the layout (2), the header's size (2; 24), two levels (2), no grid record (2), the grid
///                     record count and the earlier grid positions and size (4 each, 0)
///     level headers   the report's, then the groups' (32 each): the header's size (4; it ends after the summary
///                     region), the group and subgroup records' sizes (2 each, 16), the group count (4), the group
///                     pages' offset (4), no subgroup (4) and no subgroup pages (4, 0xFFFFFFFF), the summary region's
///                     offset and size (4 each)
///     summaries       the groups' blocks, then the report's: the states (1; 0, a full value) and the sum in
///                     hundredths (8, a double)
///     group pages     the report's group, then each group: its first record's position and number, its record count
///                     and its block's offset from its level's summary region (4 each)
std::vector<std::uint8_t> implodedTotals(const std::vector<std::pair<std::uint32_t, double>>& groups, double total)
{
    std::vector<std::uint8_t> region;
    const auto word = [&](std::uint16_t value) {
        region.push_back(static_cast<std::uint8_t>(value));
        region.push_back(static_cast<std::uint8_t>(value >> 8));
    };
    const auto dword = [&](std::uint32_t value) {
        word(static_cast<std::uint16_t>(value));
        word(static_cast<std::uint16_t>(value >> 16));
    };
    constexpr std::uint32_t headerSize = 24;
    constexpr std::uint32_t levelHeaderSize = 32;
    constexpr std::uint32_t blockSize = 9;
    constexpr std::uint32_t recordSize = 16;
    const auto groupCount = static_cast<std::uint32_t>(groups.size());
    const std::uint32_t groupSummaries = headerSize + 2 * levelHeaderSize;
    const std::uint32_t reportSummary = groupSummaries + groupCount * blockSize;
    const std::uint32_t reportPages = reportSummary + blockSize;
    const std::uint32_t groupPages = reportPages + recordSize;
    word(0x0550);
    word(headerSize);
    word(2);
    word(0);
    for (int i = 0; i < 4; ++i)
        dword(0);
    const auto levelHeader = [&](std::uint32_t count, std::uint32_t pages, std::uint32_t summaries) {
        dword(levelHeaderSize);
        word(recordSize);
        word(recordSize);
        dword(count);
        dword(pages);
        dword(0);
        dword(0xFFFFFFFF);
        dword(summaries);
        dword(count * blockSize);
    };
    levelHeader(1, reportPages, reportSummary);
    levelHeader(groupCount, groupPages, groupSummaries);
    const auto block = [&](double sum) {
        region.push_back(0);
        const double hundredths = sum * 100;
        std::uint8_t bytes[8];
        std::memcpy(bytes, &hundredths, 8);
        region.insert(region.end(), bytes, bytes + 8);
    };
    std::uint32_t records = 0;
    for (const auto& [count, sum] : groups) {
        block(sum);
        records += count;
    }
    block(total);
    const auto groupRecord = [&](std::uint32_t first, std::uint32_t count, std::uint32_t offset) {
        dword(first);
        dword(first);
        dword(count);
        dword(offset);
    };
    groupRecord(0, records, 0);
    std::uint32_t first = 0;
    for (std::uint32_t index = 0; index < groupCount; ++index) {
        groupRecord(first, groups[index].first, index * blockSize);
        first += groups[index].first;
    }
    EXPECT_EQ(region.size(), groupPages + groupCount * recordSize);
    std::vector<std::uint8_t> imploded;
    for (const std::byte each : implodedAsLiterals(std::as_bytes(std::span(region))))
        imploded.push_back(std::to_integer<std::uint8_t>(each));
    return imploded;
}

/// What the first data source of a document answers from the totals that its file keeps, loaded before anything else
/// is asked of it: each group's total (the first summary) in the order of the groups, then the grand total (the
/// second), with two decimals; nothing when the totals were dropped, to be made again from the saved records.
std::vector<std::string> totalsLoadedFromTheFile(RDReportDocument& document)
{
    DSDataSourceBase* source = nullptr;
    EXPECT_OK(document.savedData().manager().getDataSourceAt(source, 0));
    auto* reading = objectCast<DSDataSource>(source);
    RDFieldManager* fields = document.getFieldManager();
    if (!reading || !fields)
        return {"no data source"};
    EXPECT_OK(reading->loadTotaller(nullptr)) << errorChainText();
    DSTotallerBase* totaller = reading->getTotaller();
    if (!reading->passState().totallerComplete || !reading->getTotallerStream().exists() || !totaller)
        return {};
    RDFieldDefinition* byGroup = fields->getNthFieldOfKind(FieldKind::summary, 0);
    RDFieldDefinition* ofAll = fields->getNthFieldOfKind(FieldKind::summary, 1);
    if (!byGroup || !ofAll)
        return {"no summaries"};
    const auto sumOf = [](DSGroupAccessor& group, RDFieldDefinition& summary) {
        const void* bytes = nullptr;
        EXPECT_OK(group.getSummaryResult(summary, bytes));
        char text[32] = "no value";
        if (bytes)
            std::snprintf(text, sizeof text, "%.2f", valueAs<double>(bytes) / 100); // numbers are kept in hundredths
        return std::string(text);
    };
    std::vector<std::string> figures;
    GroupAccessorPtr report;
    EXPECT_OK(totaller->getGroupAccessorByPath({}, report));
    if (!report)
        return {"no report group"};
    for (std::uint32_t index = 0; index < report->getChildCount(); ++index) {
        GroupAccessorPtr group;
        EXPECT_OK(report->getChild(index, group));
        figures.push_back(sumOf(*group, *byGroup));
    }
    figures.push_back(sumOf(*report, *ofAll));
    return figures;
}

// A version 6 data source kept its totals in a stream of their own, imploded, whatever version they say. Those of a
// version it knows are read from there, each group's total and the grand total as SQL gives them; others, and
// damaged ones, are dropped. Either way the report prints every total as SQL gives it with the database gone, and
// again once its first save has made it a current file.
TEST_F(ArchiveReportExport, AVersion6ReportsOwnStreamOfTotalsGivesItsGroupAndGrandTotalsAsSqlDoes)
{
    ArchiveReport file = ordersReport();
    file.groupColumn = 0;
    file.summedColumn = 1;
    file.hasGrandTotal = true;
    // Each group's orders, then its total in its footer; at the end the total of all.
    const std::vector<std::string> words = data.rows(
        "SELECT word FROM (SELECT 0 AS e, Region AS g, 0 AS part, rowid AS r, 0 AS w, Region AS word FROM Orders"
        " UNION ALL SELECT 0, Region, 0, rowid, 1, printf('%.2f', Amount) FROM Orders"
        " UNION ALL SELECT 0, Region, 1, 0, 0, printf('%.2f', TOTAL(Amount)) FROM Orders GROUP BY Region"
        " UNION ALL SELECT 1, '', 0, 0, 0, printf('%.2f', TOTAL(Amount)) FROM Orders)"
        " ORDER BY e, g, part, r, w");
    std::vector<std::string> figures =
        data.rows("SELECT printf('%.2f', TOTAL(Amount)) FROM Orders GROUP BY Region ORDER BY Region");
    figures.push_back(data.rows("SELECT printf('%.2f', TOTAL(Amount)) FROM Orders").at(0));
    const RefPtr<RDReportDocument> today = open(file);
    ASSERT_NE(today, nullptr);
    ASSERT_EQ(printedWords(*today), words);

    std::vector<std::pair<std::uint32_t, double>> groups;
    for (const std::string& row : data.rows("SELECT count(*) || ' ' || TOTAL(Amount) FROM Orders GROUP BY Region"
                                            " ORDER BY Region")) {
        std::istringstream values(row);
        std::uint32_t count = 0;
        double sum = 0;
        values >> count >> sum;
        groups.emplace_back(count, sum);
    }
    const double total = std::stod(data.rows("SELECT TOTAL(Amount) FROM Orders").at(0));
    const std::vector<std::uint8_t> totals = implodedTotals(groups, total);
    std::vector<std::uint8_t> damaged = totals;
    damaged.resize(damaged.size() / 2);

    const struct
    {
        const char* name;
        OlderTotals totals;
        bool kept;
    } cases[] = {
        {"current version", {.stream = 30, .bytes = totals}, true},
        {"oldest version", {.stream = 30, .bytes = totals, .version = 0x501}, true},
        {"version 1281, which names none", {.stream = 30, .bytes = totals, .dataSourceVersion = 1281}, true},
        {"another version", {.stream = 30, .bytes = totals, .version = 0x800}, false},
        {"cut short", {.stream = 30, .bytes = damaged}, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const std::vector<std::string> kept = each.kept ? figures : std::vector<std::string>{};
        const RefPtr<RDReportDocument> document = reopenedAsVersionSix(file, today, folder, true, {}, each.totals);
        ASSERT_NE(document, nullptr);
        // Its group has the order formula that a group made today has.
        EXPECT_NE(document->getReportDefinition()->getGroupAreaPair(0)->getGroupOptions().getOrderFormula(), nullptr);
        EXPECT_EQ(totalsLoadedFromTheFile(*document), kept);
        EXPECT_EQ(printedWords(*document), words);
        // The print used the totals that the file gave and still holds them; the first save keeps them, or those
        // made again.
        EXPECT_EQ(totalsLoadedFromTheFile(*document), kept);
        const RefPtr<RDReportDocument> reopened = saveAndReopen(*document);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(totalsLoadedFromTheFile(*reopened), figures);
        EXPECT_EQ(printedWords(*reopened), words);
        // Nothing of the group or its formulas counts as changed since that save: its print keeps them too.
        EXPECT_EQ(totalsLoadedFromTheFile(*reopened), figures);
    }

    // Another selection drops them: the saved records that it keeps are totalled again.
    const RefPtr<RDReportDocument> document =
        reopenedAsVersionSix(file, today, folder, true, {}, {.stream = 30, .bytes = totals});
    ASSERT_NE(document, nullptr);
    RDReportDefinition& definition = *document->getReportDefinition();
    definition.setFormulaText(*definition.getRecordSelection(), L"{Orders.Amount} > 1", FormulaSyntax::zentyrScript);
    EXPECT_EQ(printedWords(*document),
              data.rows("SELECT word FROM (SELECT 0 AS e, Region AS g, 0 AS part, rowid AS r, 0 AS w, Region AS word"
                        " FROM Orders WHERE Amount > 1"
                        " UNION ALL SELECT 0, Region, 0, rowid, 1, printf('%.2f', Amount) FROM Orders WHERE Amount > 1"
                        " UNION ALL SELECT 0, Region, 1, 0, 0, printf('%.2f', TOTAL(Amount)) FROM Orders"
                        " WHERE Amount > 1 GROUP BY Region"
                        " UNION ALL SELECT 1, '', 0, 0, 0, printf('%.2f', TOTAL(Amount)) FROM Orders WHERE Amount > 1)"
                        " ORDER BY e, g, part, r, w"));
    EXPECT_EQ(totalsLoadedFromTheFile(*document), std::vector<std::string>{});
}

TEST_F(ArchiveReportExport, AGroupOfAVersion5ReportOrdersItsRowsAndTotalsThemAsSqlDoes)
{
    ArchiveReport file = ordersReport();
    file.groupColumn = 0;
    file.summedColumn = 1;
    const RefPtr<RDReportDocument> document = open(file);
    ASSERT_NE(document, nullptr);
    const std::vector<std::string> rows =
        data.rows("SELECT Region || ',' || printf('%.2f', Amount) FROM Orders ORDER BY Region, rowid");
    // Each group's orders, then its total in its footer.
    const std::vector<std::string> words =
        data.rows("SELECT word FROM (SELECT Region AS g, 0 AS part, rowid AS r, 0 AS w, Region AS word FROM Orders"
                  " UNION ALL SELECT Region, 0, rowid, 1, printf('%.2f', Amount) FROM Orders"
                  " UNION ALL SELECT Region, 1, 0, 0, printf('%.2f', TOTAL(Amount)) FROM Orders GROUP BY Region)"
                  " ORDER BY g, part, r, w");
    const RefPtr<RDReportDocument> reopened = saveAndReopen(*document);
    ASSERT_NE(reopened, nullptr);
    for (RDReportDocument* each : {document.get(), reopened.get()}) {
        EXPECT_EQ(each->getReportDefinition()->getGroupCount(), 1);
        EXPECT_EQ(separatedValues(*each), rows);
        EXPECT_EQ(printedWords(*each), words);
    }
}

TEST_F(ArchiveReportExport, TheRecordSortsOfAVersion5ReportOrderItsRowsAsSqlDoes)
{
    ArchiveReport file = ordersReport();
    file.sorts = {{0, 1}, {1, 0}}; // region descending, then amount
    const RefPtr<RDReportDocument> document = open(file);
    ASSERT_NE(document, nullptr);
    const std::vector<std::string> rows =
        data.rows("SELECT Region || ',' || printf('%.2f', Amount) FROM Orders ORDER BY Region DESC, Amount");
    const RefPtr<RDReportDocument> reopened = saveAndReopen(*document);
    ASSERT_NE(reopened, nullptr);
    for (RDReportDocument* each : {document.get(), reopened.get()})
        EXPECT_EQ(separatedValues(*each), rows);
}

// A group sort of a version 5 report orders its groups by their totals, here the smallest first, as SQL does; the
// orders within each group keep their order, and the first save keeps the sort.
TEST_F(ArchiveReportExport, TheGroupSortOfAVersion5ReportOrdersItsGroupsByTheirTotalsAsSqlDoes)
{
    ArchiveReport file = ordersReport();
    file.groupColumn = 0;
    file.summedColumn = 1;
    file.groupSortDirection = 0;
    const RefPtr<RDReportDocument> document = open(file);
    ASSERT_NE(document, nullptr);
    const std::vector<std::string> rows =
        data.rows("SELECT Region || ',' || printf('%.2f', Amount) FROM Orders"
                  " ORDER BY (SELECT TOTAL(o.Amount) FROM Orders o WHERE o.Region = Orders.Region), Region, rowid");
    ASSERT_NE(rows, data.rows("SELECT Region || ',' || printf('%.2f', Amount) FROM Orders ORDER BY Region, rowid"))
        << "the totals' order must differ from the regions'";
    const RefPtr<RDReportDocument> reopened = saveAndReopen(*document);
    ASSERT_NE(reopened, nullptr);
    for (RDReportDocument* each : {document.get(), reopened.get()})
        EXPECT_EQ(separatedValues(*each), rows);
}

// A special field of a version 5 report shows what it did: here each order's record number beside its region, as
// SQL numbers the rows; the first save keeps it.
TEST_F(ArchiveReportExport, ARecordNumberOfAVersion5ReportNumbersItsRowsAsSqlDoes)
{
    constexpr std::uint16_t recordNumber = 6;
    ArchiveReport file = ordersReport();
    file.specials = {{L"RecordNumber", recordNumber}};
    file.drawings[1] = {.kind = ArchiveDrawing::field, .x = 2000, .y = 0, .endX = 3800, .endY = 220, .special = 0};
    const RefPtr<RDReportDocument> document = open(file);
    ASSERT_NE(document, nullptr);
    // The record number is known only while printing: the pages show it.
    const std::vector<std::string> words =
        data.rows("SELECT word FROM (SELECT rowid AS r, 0 AS w, Region AS word FROM Orders UNION ALL"
                  " SELECT rowid, 1, ROW_NUMBER() OVER (ORDER BY rowid) FROM Orders) ORDER BY r, w");
    const RefPtr<RDReportDocument> reopened = saveAndReopen(*document);
    ASSERT_NE(reopened, nullptr);
    for (RDReportDocument* each : {document.get(), reopened.get()})
        EXPECT_EQ(printedWords(*each), words);
}

// A version 6 report's saved records keep their numbers: with the database gone, and after the first save, each
// order prints its record number beside its 8-bit region as SQL numbers the rows, from the first.
TEST_F(ArchiveReportExport, AVersion6ReportNumbersItsSavedRecordsAsSqlNumbersTheRows)
{
    ArchiveReport file = ordersReport();
    file.specials = {{L"RecordNumber", 6}};
    file.drawings[1] = {.kind = ArchiveDrawing::field, .x = 2000, .y = 0, .endX = 3800, .endY = 220, .special = 0};
    const std::vector<std::string> words =
        data.rows("SELECT word FROM (SELECT rowid AS r, 0 AS w, Region AS word FROM Orders UNION ALL"
                  " SELECT rowid, 1, ROW_NUMBER() OVER (ORDER BY rowid) FROM Orders) ORDER BY r, w");
    checkSavedRecordsPrintAsToday(
        file, data.rows("SELECT Region || ',' || ROW_NUMBER() OVER (ORDER BY rowid) FROM Orders"), true, {},
        [&](RDReportDocument& document) { EXPECT_EQ(printedWords(document), words); });
}

// The group-name field of a version 5 report prints each group's region in its header, as SQL groups them: whether
// the file stores it in the field list, or first inside the summary field that stores the group whole.
TEST_F(ArchiveReportExport, TheGroupNameFieldOfAVersion5ReportNamesEachGroupAsSqlGroupsThem)
{
    for (const bool withTotals : {false, true}) {
        SCOPED_TRACE(withTotals ? "with totals" : "without totals");
        ArchiveReport file = ordersReport();
        file.groupColumn = 0;
        file.showsGroupName = true;
        if (withTotals)
            file.summedColumn = 1;
        const RefPtr<RDReportDocument> document = open(file);
        ASSERT_NE(document, nullptr);
        // Each group's name in its header, its orders, then its total in its footer.
        const std::string totals = withTotals ? " UNION ALL SELECT Region, 2, 0, 0, printf('%.2f', TOTAL(Amount))"
                                                " FROM Orders GROUP BY Region"
                                              : "";
        const std::vector<std::string> words =
            data.rows("SELECT word FROM (SELECT Region AS g, 0 AS part, 0 AS r, 0 AS w, Region AS word FROM Orders "
                      "GROUP BY Region"
                      " UNION ALL SELECT Region, 1, rowid, 0, Region FROM Orders"
                      " UNION ALL SELECT Region, 1, rowid, 1, printf('%.2f', Amount) FROM Orders" +
                      totals + ") ORDER BY g, part, r, w");
        const RefPtr<RDReportDocument> reopened = saveAndReopen(*document);
        ASSERT_NE(reopened, nullptr);
        for (RDReportDocument* each : {document.get(), reopened.get()})
            EXPECT_EQ(printedWords(*each), words);
    }
}

// A text object of a version 5 report prints its text with the values of its field runs, here each order's region
// and amount, as SQL gives them; the first save keeps the runs.
TEST_F(ArchiveReportExport, ATextObjectOfAVersion5ReportPrintsTheValuesOfItsFieldsAsSqlGivesThem)
{
    ArchiveReport file = ordersReport();
    file.drawings = {lineOfText(
        {{.text = L"Order from "}, {.font = {.effects = 0x1}, .column = 0}, {.text = L" of "}, {.column = 1}})};
    const RefPtr<RDReportDocument> document = open(file);
    ASSERT_NE(document, nullptr);
    std::vector<std::string> words;
    for (const std::string& line :
         data.rows("SELECT 'Order from ' || Region || ' of ' || printf('%.2f', Amount) FROM Orders ORDER BY rowid")) {
        std::istringstream split(line);
        for (std::string word; split >> word;)
            words.push_back(word);
    }
    const RefPtr<RDReportDocument> reopened = saveAndReopen(*document);
    ASSERT_NE(reopened, nullptr);
    for (RDReportDocument* each : {document.get(), reopened.get()})
        EXPECT_EQ(printedWords(*each), words);
}

// The object formats of a version 5 report print as they say: a suppressed field prints nothing, and a region aligned
// to the right ends where its field does, whatever its length; the first save keeps both.
TEST_F(ArchiveReportExport, TheObjectFormatsOfAVersion5ReportSuppressAndAlignItsFields)
{
    ArchiveReport file = ordersReport();
    file.drawings[0].format = ArchiveObjectFormat{.alignment = 3};
    file.drawings.push_back({.kind = ArchiveDrawing::field,
                             .x = 4000,
                             .y = 0,
                             .endX = 5800,
                             .endY = 220,
                             .column = 1,
                             .format = ArchiveObjectFormat{.visible = false}});
    const RefPtr<RDReportDocument> document = open(file);
    ASSERT_NE(document, nullptr);
    const std::vector<std::string> words = regionsAndAmounts();
    const RefPtr<RDReportDocument> reopened = saveAndReopen(*document);
    ASSERT_NE(reopened, nullptr);
    for (RDReportDocument* each : {document.get(), reopened.get()}) {
        EXPECT_EQ(printedWords(*each), words);
        std::vector<double> lefts, rights;
        for (const Page& page : exportPdfPages(*each)) {
            for (const Word& word : page) {
                if (!std::isdigit(static_cast<unsigned char>(word.text.front()))) {
                    lefts.push_back(word.left);
                    rights.push_back(word.right);
                }
            }
        }
        ASSERT_EQ(rights.size(), words.size() / 2);
        const auto [fewest, most] = std::ranges::minmax(rights);
        EXPECT_LT(most - fewest, 1.0); // points
        const auto [leftmost, rightmost] = std::ranges::minmax(lefts);
        EXPECT_GT(rightmost - leftmost, 3.0) << "North and East differ in width";
    }
}

// A field object or a field run of a version 5 report with a field format of its own prints its numbers as that says:
// three decimals and no thousands separator, as SQL writes them; the first save keeps it.
TEST_F(ArchiveReportExport, TheFieldFormatOfAVersion5FieldWritesItsNumbers)
{
    const ArchiveFieldFormat threeDecimals{.thousandsSeparators = false, .decimalPlaces = 3, .roundingType = 8};
    data.execute("INSERT INTO Orders VALUES ('West', 12345.6789)");
    const std::vector<std::string> words =
        data.rows("SELECT word FROM (SELECT rowid AS r, 0 AS w, Region AS word FROM Orders"
                  " UNION ALL SELECT rowid, 1, printf('%.3f', Amount) FROM Orders) ORDER BY r, w");
    for (const bool inText : {false, true}) {
        SCOPED_TRACE(inText ? "a field run" : "a field object");
        ArchiveReport file = ordersReport();
        if (inText) {
            file.drawings = {lineOfText({{.column = 0}, {.text = L" "}, {.column = 1, .fieldFormat = threeDecimals}})};
        } else {
            file.drawings[1].fieldFormat = threeDecimals;
        }
        const RefPtr<RDReportDocument> document = open(file);
        ASSERT_NE(document, nullptr);
        const RefPtr<RDReportDocument> reopened = saveAndReopen(*document);
        ASSERT_NE(reopened, nullptr);
        for (RDReportDocument* each : {document.get(), reopened.get()})
            EXPECT_EQ(printedWords(*each), words);
    }
}

/// Expects each word of the query's first column printed as many times as its second column says.
// A picture of a BLOB column shows each row's picture: the rows that SQL gives a photo, and no others, have ink where
// the picture stands beside their region.
TEST_F(ArchiveReportExport, AVersion5PictureOfABlobColumnShowsThePicturesThatSqlHolds)
{
    // A bitmap file of 2 by 2 black pixels, 24 bits each: its file header, its info header and two rows of 8 bytes.
    const std::string blackBitmap = "424D460000000000000036000000" // the file header: its size, and where the rows are
                                    "280000000200000002000000010018000000000010000000"
                                    "00000000000000000000000000000000" + // the info header
                                    std::string(32, '0');
    data.execute("ALTER TABLE Orders ADD COLUMN Photo BLOB; UPDATE Orders SET Photo = X'" + blackBitmap +
                 "' WHERE Amount > 5;");
    ArchiveReport file = ordersReport();
    file.database.tables.back().fields.push_back({"Photo", 14, 8});
    file.columns.push_back({.qualifiedName = L"Orders.Photo", .valueType = 14, .shortLength = 8});
    file.detailHeight = 400;
    file.drawings = {{.kind = ArchiveDrawing::field, .x = 0, .y = 0, .endX = 1800, .endY = 220, .column = 0},
                     {.kind = ArchiveDrawing::blobPicture, .x = 2000, .y = 0, .endX = 3440, .endY = 360, .column = 2}};
    const RefPtr<RDReportDocument> document = open(file);
    ASSERT_NE(document, nullptr);
    const RefPtr<RDReportDocument> reopened = saveAndReopen(*document);
    ASSERT_NE(reopened, nullptr);
    const std::vector<std::string> expected = data.rows("SELECT Region || (Photo IS NOT NULL) FROM Orders");
    for (RDReportDocument* each : {document.get(), reopened.get()}) {
        constexpr int pixelsPerPoint = 2;
        std::vector<GreyImage> images;
        const std::vector<Page> pages = exportPdfPages(*each, &images, pixelsPerPoint);
        ASSERT_EQ(pages.size(), 1u);
        ASSERT_EQ(images.size(), 1u);
        // The picture's left edge lies 100 points right of the region's (2000 twips), and it is 18 points high.
        std::vector<std::string> shown;
        for (const Word& word : pages[0]) {
            if (word.text == "North" || word.text == "South" || word.text == "East") {
                const auto x = static_cast<int>((word.left + 110) * pixelsPerPoint);
                const auto y = static_cast<int>((word.top + 4) * pixelsPerPoint);
                shown.push_back(word.text + (images[0].inked(x, y) ? "1" : "0"));
            }
        }
        EXPECT_EQ(shown, expected);
    }
}

void expectPrintedTimes(const SqliteFixture& data, const std::vector<std::string>& words, const char* query)
{
    for (const std::string& row : data.rows(query)) {
        const std::string word = row.substr(0, row.find(','));
        EXPECT_EQ(std::ranges::count(words, word), std::stoi(row.substr(row.find(',') + 1))) << word;
    }
}

/// Each region heads its orders' rows, and names its group of the chart along the axis and in the legend.
constexpr const char* rowsAndTwoLabels = "SELECT Region || ',' || (COUNT(*) + 2) FROM Orders GROUP BY Region";

// A chart of a version 5 report's groups takes its condition from the report's group and its summary, stored apart,
// from the report's own for that group: it labels each region, and its value axis reaches the greatest total that SQL
// gives, here a round step. The first save keeps both.
// A cross-tab of a version 5 report, products down and regions across with the sum of the amounts in every cell,
// prints what the same cross-tab made by a script prints, and every figure is SQL's; after its first save too.
TEST_F(ArchiveReportExport, AVersion5CrossTabPrintsWhatTheSameCrossTabMadeTodayPrintsWithSqlsSums)
{
    data.execute("ALTER TABLE Orders ADD COLUMN Product TEXT;"
                 "UPDATE Orders SET Product = CASE rowid % 3 WHEN 0 THEN 'Ink' WHEN 1 THEN 'Pens' ELSE 'Paper' END;");
    ArchiveReport file = ordersReport();
    file.database.tables.back().fields.push_back({"Product", 11, 20});
    file.columns.push_back({.qualifiedName = L"Orders.Product", .valueType = 11, .shortLength = 20});
    file.drawings.clear();
    file.summedCrossTab = ArchiveCrossTab{.rowColumn = 2, .columnColumn = 0, .summedColumn = 1, .gridId = 7};
    const RefPtr<RDReportDocument> document = open(file);
    ASSERT_NE(document, nullptr);
    const RefPtr<RDReportDocument> reopened = saveAndReopen(*document);
    ASSERT_NE(reopened, nullptr);

    TestReport live;
    addSqliteTable(live.definition(), data, L"Orders");
    RDSection& footer = live.section(AreaPairKind::report, false);
    auto& grid = live.place(std::make_unique<RDCrossTabObject>(footer), footer);
    ASSERT_OK(grid.addRow(live.column(L"Orders.Product")));
    ASSERT_OK(grid.addColumn(live.column(L"Orders.Region")));
    ASSERT_OK(grid.addSummarizedField({.field = &live.column(L"Orders.Amount"), .operation = SummaryOperation::sum}));

    // The regions and the total's heading; a line a product, each cell its region's sum and the product's last; the
    // totals' line.
    const std::vector<std::string> regions = data.rows("SELECT DISTINCT Region FROM Orders ORDER BY Region");
    std::vector<std::string> products = data.rows("SELECT DISTINCT Product FROM Orders ORDER BY Product");
    std::vector<std::string> words = regions;
    words.emplace_back("Total");
    products.emplace_back();
    std::vector<std::string> columns = regions;
    columns.emplace_back();
    const auto sum = [&](const std::string& product, const std::string& region) {
        const std::string where = " WHERE " + (product.empty() ? "1" : "Product = '" + product + "'") + " AND " +
                                  (region.empty() ? "1" : "Region = '" + region + "'");
        return data.rows("SELECT printf('%.2f', TOTAL(Amount)) FROM Orders" + where).at(0);
    };
    for (const std::string& product : products) {
        words.push_back(product.empty() ? "Total" : product);
        for (const std::string& region : columns)
            words.push_back(sum(product, region));
    }
    EXPECT_EQ(printedWords(*live.document), words) << "made by a script";
    for (RDReportDocument* each : {document.get(), reopened.get()})
        EXPECT_EQ(printedWords(*each), words);
}

TEST_F(ArchiveReportExport, AVersion5ChartOfTheGroupsChartsTheReportsGroupTotals)
{
    ArchiveReport file = ordersReport();
    file.groupColumn = 0;
    file.summedColumn = 1;
    file.chart = ArchiveChart{.title = L"Totals"};
    const RefPtr<RDReportDocument> document = open(file);
    ASSERT_NE(document, nullptr);
    const RefPtr<RDReportDocument> reopened = saveAndReopen(*document);
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(data.rows("SELECT MAX(t) FROM (SELECT TOTAL(Amount) AS t FROM Orders GROUP BY Region)"),
              std::vector<std::string>{"100"});
    for (RDReportDocument* each : {document.get(), reopened.get()}) {
        RDChartObject* chart = chartOf(*each);
        ASSERT_NE(chart, nullptr);
        const auto* grid =
            dynamic_cast<const RDGroupValueGridDefinition*>(chart->getChartDefinition()->getValueGridDefinition());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getPendingConditionCount(), 0);
        ASSERT_EQ(grid->getConditionCount(), 1u) << "one condition, and the report has one group";
        RDGroupAreaPair* group = each->getReportDefinition()->getGroupAreaPair(0);
        EXPECT_EQ(grid->getConditionField(0), group->getGroupOptions().getConditionField());
        ASSERT_EQ(grid->getSummaryCount(), 1u);
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(grid->getSummaryField(0));
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->getAreaPair(), group) << "the report's summary for the group";
        EXPECT_EQ(summary->getOperation(), SummaryOperation::sum);

        const std::vector<std::string> words = printedWords(*each);
        EXPECT_EQ(std::ranges::count(words, "Totals"), 1);
        expectPrintedTimes(data, words, rowsAndTwoLabels);
        EXPECT_EQ(std::ranges::count(words, "100"), 1) << "the value axis's top";
    }
}

// A chart of a version 5 report's details becomes a chart of summaries of its own, over a condition on the field that
// it grouped on: a copy of the report's group where there is one, else groups in the order the records come. A pie of
// several values has no condition: its values' totals are its slices.
TEST_F(ArchiveReportExport, AVersion5ChartOfTheDetailsTotalsItsOwnGroups)
{
    for (const bool grouped : {false, true}) {
        ArchiveReport file = ordersReport();
        if (grouped)
            file.groupColumn = 0;
        file.chart = ArchiveChart{.ofDetails = true, .title = L"Orders", .conditionColumn = 0, .shownColumns = {1}};
        const RefPtr<RDReportDocument> document = open(file);
        ASSERT_NE(document, nullptr);
        RDChartObject* chart = chartOf(*document);
        ASSERT_NE(chart, nullptr);
        const auto* grid =
            dynamic_cast<const RDDetailValueGridDefinition*>(chart->getChartDefinition()->getValueGridDefinition());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getLegacyFieldCount(), 0u) << "converted";
        EXPECT_EQ(grid->getLegacyConditionField(), nullptr);
        ASSERT_EQ(grid->getSummaryCount(), 1u);
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(grid->getSummaryField(0));
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->getSummarizedField()->getName(), L"Orders.Amount");
        EXPECT_EQ(summary->getOperation(), SummaryOperation::sum);
        ASSERT_EQ(grid->getConditionCount(), 1u);
        EXPECT_EQ(grid->getConditionField(0)->getName(), L"Orders.Region");
        EXPECT_EQ(grid->getCondition(0).getSortDirection(),
                  grouped ? SortDirection::ascending : SortDirection::original);
        EXPECT_EQ(grid->getCondition(0).getOwnerPair(), nullptr) << "a copy, apart from the report's group";

        const RefPtr<RDReportDocument> reopened = saveAndReopen(*document);
        ASSERT_NE(reopened, nullptr);
        for (RDReportDocument* each : {document.get(), reopened.get()}) {
            const std::vector<std::string> words = printedWords(*each);
            EXPECT_EQ(std::ranges::count(words, "Orders"), 1) << grouped;
            // Groups in the order the records come: a group for each run of orders of a region, named along the axis
            // and in the legend.
            constexpr const char* rowsAndRuns =
                "SELECT Region || ',' || (COUNT(*) + 2 * SUM(starts)) FROM (SELECT Region,"
                " (LAG(Region) OVER (ORDER BY rowid) IS NOT Region) AS starts FROM Orders) GROUP BY Region";
            expectPrintedTimes(data, words, grouped ? rowsAndTwoLabels : rowsAndRuns);
            EXPECT_EQ(std::ranges::count(words, "100"), 1) << "the value axis's top: " << grouped;
        }
    }

    ArchiveReport pie = ordersReport();
    pie.chart = ArchiveChart{.ofDetails = true, .oldKind = 40, .conditionColumn = 0, .shownColumns = {1, 1}};
    const RefPtr<RDReportDocument> document = open(pie);
    ASSERT_NE(document, nullptr);
    const auto* grid = dynamic_cast<const RDDetailValueGridDefinition*>(
        chartOf(*document)->getChartDefinition()->getValueGridDefinition());
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->getSummariesAsGroups());
    EXPECT_EQ(grid->getConditionCount(), 0u);
    EXPECT_EQ(grid->getSummaryCount(), 2u);
}

// A chart whose graph stream is missing takes its kind's template; one whose stream is there and does not unpack to a
// graph is damaged, and the report is refused rather than saved again with the template in its place.
TEST_F(ArchiveReportExport, AVersion5ChartWhoseGraphStreamIsDamagedIsRefused)
{
    ArchiveReport file = ordersReport();
    file.groupColumn = 0;
    file.summedColumn = 1;
    file.chart = ArchiveChart{};
    file.streams[L"CHART 7l"] = {0x47, 0x52, 0x41, 0x50, 0x48, 0x00, 0x01};
    ASSERT_OK(file.write(path));
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    EXPECT_EQ(document->openDocument(path), StreamError::invalidData);
}

/// The chart stream of a version 5 report: the graph file, imploded.
std::vector<std::uint8_t> olderChartStream(DSChartInterface& chart, ChartGraph graph)
{
    std::vector<std::byte> image;
    EXPECT_OK(chart.saveGraphToMemory(graph, image));
    const std::vector<std::byte> bytes = implodedAsLiterals(image);
    std::vector<std::uint8_t> stream(bytes.size());
    std::memcpy(stream.data(), bytes.data(), bytes.size());
    return stream;
}

// A version 5 chart's look is the one its graph was left with: the legend below the chart and currency values on the
// bars come back into its style, while its title is the one the file keeps apart from the graph. The legend is laid
// out again at the next drawing, and the first save keeps the look.
TEST_F(ArchiveReportExport, AVersion5ChartsStyleIsReadBackFromItsGraph)
{
    DSChartInterface* chart = DSChartInterface::instance();
    ASSERT_NE(chart, nullptr);
    const ChartGraph graph = chart->allocateGraph();
    chart->chooseTemplate(graph, ChartKind::bar, 0, false);
    ChartLook look;
    look.kind = ChartKind::bar;
    look.subtype = 0;
    look.legendPosition = 2;
    look.dataPoint = 2;
    look.dataValueNumberFormat = 3;
    look.dataAxisGridline = 3;
    chart->applyStyle(graph, look);
    SetGraphTitle(graph, "Left in the graph");
    ArchiveReport file = ordersReport();
    file.groupColumn = 0;
    file.summedColumn = 1;
    file.chart = ArchiveChart{.title = L"Totals"};
    file.streams[L"CHART 7l"] = olderChartStream(*chart, graph);
    chart->freeGraph(graph);

    const RefPtr<RDReportDocument> document = open(file);
    ASSERT_NE(document, nullptr);
    const RDChartStyle* style = chartOf(*document)->getChartDefinition()->getStyle();
    ASSERT_NE(style, nullptr);
    EXPECT_NE(style->getPendingLayout() & RDChartStyle::legendLayoutPending, 0u);
    const RefPtr<RDReportDocument> reopened = saveAndReopen(*document);
    ASSERT_NE(reopened, nullptr);
    for (RDReportDocument* each : {document.get(), reopened.get()}) {
        const ChartLook& read = chartOf(*each)->getChartDefinition()->getStyle()->look();
        EXPECT_EQ(read.kind, ChartKind::bar);
        EXPECT_EQ(read.subtype, 0);
        EXPECT_EQ(read.legendPosition, 2);
        EXPECT_EQ(read.dataPoint, 2);
        EXPECT_EQ(read.dataValueNumberFormat, 3);
        EXPECT_EQ(read.dataAxisGridline, 3);
        EXPECT_EQ(read.title(ChartTitle::title), L"Totals");
        const std::vector<std::string> words = printedWords(*each);
        EXPECT_EQ(std::ranges::count(words, "Totals"), 1);
        EXPECT_EQ(std::ranges::count(words, "Left"), 0);
    }
}

} // namespace
} // namespace zentyr

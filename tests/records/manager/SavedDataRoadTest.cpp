#include "database/DBDatabaseDefinition.h"
#include "database/engine/QueryEngineHolder.h"
#include "document/ReportSavedData.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "model/RDReportFormulaInterface.h"
#include "model/groups/RDSortField.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/source/DSDataSourceBase.h"
#include "records/window/DSRecordWindow.h"
#include "tests/harness/SqliteTables.h"
#include "records/saved/SRRecordStreamFile.h"
#include "records/saved/SRSavedRecords.h"
#include "support/errors/CSErrorInfo.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSOleStreamFile.h"
#include "support/files/Storage.h"
#include "support/streams/CSAesCipher.h"
#include "support/streams/CSCfbStream.h"
#include "tests/document/PlainContents.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

namespace zentyr::test {
namespace {

constexpr int orderCount = 1200;

/// The amounts, in hundredths, of every record of the data source, in order.
std::vector<double> amountsOf(DSDataSourceBase& dataSource, RDFieldDefinition& amount)
{
    std::vector<double> amounts;
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&dataSource);
    DSRecordPosition start;
    const Status moved = window->moveToRecord(start, nullptr, false, 0, true);
    if (failed(moved))
        for (CSErrorRef error = getCurrentError(); error; error = error->cause())
            ADD_FAILURE() << "chain " << static_cast<int>(error->code());
    EXPECT_OK(moved);
    for (int guard = 0; !window->isEndOfData() && guard < 10 * orderCount; ++guard) {
        FieldValueRef value;
        EXPECT_OK(window->getCurrentValue(amount, value));
        const void* bytes = nullptr;
        if (value && succeeded(value->getValue(bytes)) && bytes) {
            double hundredths = 0;
            std::memcpy(&hundredths, bytes, sizeof hundredths);
            amounts.push_back(hundredths);
        }
        EXPECT_OK(window->moveNext(nullptr, false, 0));
    }
    return amounts;
}

/// Reads the amounts of the orders of the table that a record selection takes (all, without one) into the report, as
/// a print would.
void readAmounts(TestReport& report, const SqliteFixture& data, std::vector<double>& amounts,
                 const std::wstring& selection = {})
{
    addSqliteTable(report.definition(), data, L"orders");
    RDDatabaseFieldDefinition& amount = report.column(L"orders.amount");
    report.placeField(report.detail(), amount);
    if (!selection.empty())
        report.definition().setFormulaText(*report.definition().getRecordSelection(), selection,
                                           FormulaSyntax::zentyrScript);
    DataSourceManager& manager = report.document->savedData().manager();
    DSDataSourceBase* dataSource = nullptr;
    ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
    ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    amounts = amountsOf(*dataSource, amount);
    EXPECT_EQ(dataSource->getSavedRecordCount(), amounts.size());
}

/// Saves the report with the records that it read, and closes it and its connections.
void saveWithItsData(TestReport& report, const std::wstring& path)
{
    report.document->setSaveDataWithReport(true);
    ASSERT_OK(report.document->saveDocument(path));
    ASSERT_OK(report->getDatabaseDefinition()->closeConnections(false));
    report.document->closeDocument();
}

/// The amount field of a reopened report.
RDDatabaseFieldDefinition* amountField(RDReportDocument& document)
{
    RDDatabaseFieldDefinition* amount = nullptr;
    for (auto* field : document.getFieldManager()->fields<RDDatabaseFieldDefinition>())
        if (field->getName().find(L"amount") != std::wstring::npos)
            amount = field;
    return amount;
}

/// A table of orders numbered 1 to count, whose amounts run through every quarter below 250.
std::string ordersTable(int count)
{
    return "CREATE TABLE orders(id INTEGER, amount NUMERIC); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
           "FROM n WHERE i < " +
           std::to_string(count) + ") INSERT INTO orders SELECT i, (i * 37) % 1000 / 4.0 FROM n;";
}

/// Reopens a report saved with its data, gives it a record selection on the amount and reads it: the records that it
/// selects must be those that SQL selects.
void expectSelectedOnReopening(const std::wstring& reportPath, const std::wstring& selection,
                               const std::vector<double>& expected)
{
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(reportPath));
    RDReportDefinition& definition = *reopened->getReportDefinition();
    definition.setFormulaText(*definition.getRecordSelection(), selection, FormulaSyntax::zentyrScript);
    DataSourceManager& manager = reopened->savedData().manager();
    DSDataSourceBase* dataSource = nullptr;
    ASSERT_OK(manager.getDataSource(DSDataSourceParameters(reopened.get()), dataSource));
    ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    EXPECT_EQ(dataSource->getSelectedRecordCount(), expected.size());
    RDDatabaseFieldDefinition* amount = amountField(*reopened);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amountsOf(*dataSource, *amount), expected);
}

/// The amounts, in hundredths, of every record of the data source in its order, an absent one as 0.
std::vector<double> amountsWithAbsentAsZero(DSDataSourceBase& dataSource, RDFieldDefinition& amount,
                                            std::size_t expected)
{
    std::vector<double> amounts;
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&dataSource);
    DSRecordPosition start;
    EXPECT_OK(window->moveToRecord(start, nullptr, false, 0, true));
    while (!window->isEndOfData() && amounts.size() <= expected) {
        FieldValueRef value;
        EXPECT_OK(window->getCurrentValue(amount, value));
        const void* bytes = nullptr;
        double hundredths = 0;
        if (value && succeeded(value->getValue(bytes)) && bytes)
            std::memcpy(&hundredths, bytes, sizeof hundredths);
        amounts.push_back(hundredths);
        EXPECT_OK(window->moveNext(nullptr, false, 0));
    }
    return amounts;
}

// A record sort compares an absent number as the number 0, where the database that sorts the rows puts its nulls
// first: the rows then come in another order than the report's, and the records are sorted here, as rows that come
// in no order are. Thousands of rows make several batches of saved records, so that the order within a batch alone
// cannot serve.
TEST(SavedDataRoad, ARecordSortOnANumberWithNullsOrdersAnAbsentNumberAsZeroOverManyBatches)
{
    const SqliteFixture data("CREATE TABLE orders(id INTEGER, amount NUMERIC); WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                             "ALL SELECT i + 1 FROM n WHERE i < 7500) INSERT INTO orders SELECT i, CASE i % 3 WHEN 0 "
                             "THEN NULL WHEN 1 THEN -(i % 50) - 1 ELSE i % 50 + 1 END FROM n;");
    const std::vector<double> expected = data.numbers("SELECT COALESCE(amount, 0) * 100 FROM orders ORDER BY "
                                                      "COALESCE(amount, 0)");
    TestReport report;
    addSqliteTable(report.definition(), data, L"orders");
    RDDatabaseFieldDefinition& amount = report.column(L"orders.amount");
    report.placeField(report.detail(), amount);
    ASSERT_TRUE(report->setRecordSortField(0, std::make_unique<RDSortField>(&amount, SortDirection::ascending)));
    DataSourceManager& manager = report.document->savedData().manager();
    DSDataSourceBase* dataSource = nullptr;
    ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
    ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    auto* reading = objectCast<DSDataSource>(dataSource);
    ASSERT_NE(reading, nullptr);
    ASSERT_GT(reading->getSavedRecords(false)->getBatchCount(), 2u);
    EXPECT_EQ(amountsWithAbsentAsZero(*dataSource, amount, expected.size()), expected);
}

// A global variable that the reading of the records left behind is what a formula evaluated while printing sees. A
// report reopened with its records does not read them again, so it carries the variable on from its file.
TEST(SavedDataRoad, AVariableThatReadingTheRecordsLeftIsCarriedIntoAReopenedReport)
{
    TempFolder folder;
    const std::wstring reportPath = folder.file(L"running.rpt");
    double total = 0;
    {
        SqliteFixture data(ordersTable(80));
        total = data.numbers("SELECT SUM(amount) FROM orders").at(0);
        TestReport report;
        addSqliteTable(report.definition(), data, L"orders");
        report.placeField(report.detail(), report.column(L"orders.amount"));
        report.placeField(report.detail(), report.addFormula(L"Running", L"WhileReadingRecords; Global NumberVar "
                                                                         L"total := total + {orders.amount}"));
        DataSourceManager& manager = report.document->savedData().manager();
        DSDataSourceBase* dataSource = nullptr;
        ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
        ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        ASSERT_NO_FATAL_FAILURE(saveWithItsData(report, reportPath));
    }
    releaseSharedQueryEngine();

    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(reportPath));
    DataSourceManager& manager = reopened->savedData().manager();
    DSDataSourceBase* dataSource = nullptr;
    ASSERT_OK(manager.getDataSourceAt(dataSource, 0));
    ASSERT_NE(dataSource, nullptr);
    FLFormulaVariable* variable =
        reopened->getFormulaInterface()->variables().findVariable(L"total", VariableScope::global, nullptr);
    ASSERT_NE(variable, nullptr);
    ASSERT_NE(dataSource->getFormulaVariables(), nullptr);
    // As a print does before it reads: the report has not changed, so the saved records and their variables serve.
    ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    const FLValue* value = dataSource->getFormulaVariables()->findValue(*variable);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->number(), total);
}

// The road by which a report's results outlive its database: read once, saved with the report, read back from the
// file when the database is gone.
TEST(SavedDataRoad, AReportReopensWithItsRecordsWhenTheDatabaseIsGone)
{
    TempFolder folder;
    const std::wstring reportPath = folder.file(L"orders.rpt");
    std::vector<double> expected;
    std::wstring databasePath;
    {
        auto data = std::make_unique<SqliteFixture>(ordersTable(orderCount));
        databasePath = data->path();
        TestReport report;
        ASSERT_NO_FATAL_FAILURE(readAmounts(report, *data, expected));
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(orderCount));

        ASSERT_NO_FATAL_FAILURE(saveWithItsData(report, reportPath));
        // The database has nothing left to give: whatever the report shows now comes from its file.
        data->execute("DROP TABLE orders");
        data.reset();
    }
    // Within one process the query engine may still hold the file open; between sessions it would simply be gone.
    releaseSharedQueryEngine();
    DeleteFileW(databasePath.c_str());

    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(reportPath));
    DataSourceManager& manager = reopened->savedData().manager();
    EXPECT_EQ(reopened->getLastErrorStatus(), Status::ok);
    ASSERT_EQ(manager.getDataSourceCount(), 1u);
    DSDataSourceBase* dataSource = nullptr;
    ASSERT_OK(manager.getDataSourceAt(dataSource, 0));
    ASSERT_NE(dataSource, nullptr);
    EXPECT_EQ(dataSource->getSavedRecordCount(), static_cast<std::uint32_t>(orderCount));
    // As a print does before it reads: the report has not changed, so the saved records serve.
    ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    EXPECT_EQ(dataSource->getSavedRecordCount(), static_cast<std::uint32_t>(orderCount));

    RDDatabaseFieldDefinition* amount = amountField(*reopened);
    ASSERT_NE(amount, nullptr);
    const std::vector<double> reread = amountsOf(*dataSource, *amount);
    EXPECT_EQ(reread.size(), expected.size());
    EXPECT_EQ(reread, expected);
    // Detached from the file's streams, the records and totals are still there.
    auto* reading = objectCast<DSDataSource>(dataSource);
    ASSERT_NE(reading, nullptr);
    ASSERT_OK(reading->detachSavedData());
    EXPECT_FALSE(reading->getTotallerStream().exists());
    EXPECT_EQ(amountsOf(*dataSource, *amount), expected);

    // Loading took the saved data's streams away: a second save writes them anew, from the reopened report.
    const std::wstring copyPath = folder.file(L"copy.rpt");
    const Status saved = reopened->saveDocument(copyPath);
    for (CSErrorRef error = getCurrentError(); failed(saved) && error; error = error->cause())
        ADD_FAILURE() << "save chain " << static_cast<int>(error->code());
    ASSERT_OK(saved);
    const RefPtr<RDReportDocument> again = RDReportDocument::create();
    ASSERT_OK(again->openDocument(copyPath));
    DataSourceManager& againManager = again->savedData().manager();
    ASSERT_EQ(againManager.getDataSourceCount(), 1u);
    DSDataSourceBase* againSource = nullptr;
    ASSERT_OK(againManager.getDataSourceAt(againSource, 0));
    ASSERT_OK(againManager.checkForDataSourceChanges(againSource, {}));
    RDDatabaseFieldDefinition* againAmount = amountField(*again);
    ASSERT_NE(againAmount, nullptr);
    EXPECT_EQ(amountsOf(*againSource, *againAmount), expected);
}

/// Every record of the data source as SQL prints its row: the fields' values joined by "|", a missing one "NULL", an
/// amount in units.
TextRows rowsOf(DSDataSourceBase& dataSource, std::span<RDFieldDefinition* const> fields)
{
    TextRows rows;
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&dataSource);
    DSRecordPosition start;
    EXPECT_OK(window->moveToRecord(start, nullptr, false, 0, true));
    for (int guard = 0; !window->isEndOfData() && guard < 10 * orderCount; ++guard) {
        std::string& row = rows.emplace_back();
        for (RDFieldDefinition* field : fields) {
            FieldValueRef value;
            EXPECT_OK(window->getCurrentValue(*field, value));
            const void* bytes = nullptr;
            std::string text = "NULL";
            if (value && succeeded(value->getValue(bytes)) && bytes && field->isNumericType()) {
                double hundredths = 0;
                std::memcpy(&hundredths, bytes, sizeof hundredths);
                text = numberText(hundredths / 100);
            } else if (value && bytes) {
                text = toUtf8(static_cast<const wchar_t*>(bytes));
            }
            row += (row.empty() ? "" : "|") + text;
        }
        EXPECT_OK(window->moveNext(nullptr, false, 0));
    }
    return rows;
}

/// Rows are long: a mismatch shows how many there are and the first row that differs, cut short.
void expectSameRows(const TextRows& actual, const TextRows& expected, const char* what)
{
    EXPECT_EQ(actual.size(), expected.size()) << what;
    const auto [got, wanted] = std::ranges::mismatch(actual, expected);
    if (got != actual.end() && wanted != expected.end())
        ADD_FAILURE() << what << ": row " << (got - actual.begin()) << " is " << got->substr(0, 60) << " where SQL has "
                      << wanted->substr(0, 60);
}

/// The database fields of a reopened report whose names hold these words, in their order.
std::vector<RDFieldDefinition*> fieldsNamed(RDReportDocument& document, std::initializer_list<const wchar_t*> words)
{
    std::vector<RDFieldDefinition*> found;
    for (const wchar_t* word : words)
        for (auto* field : document.getFieldManager()->fields<RDDatabaseFieldDefinition>())
            if (field->getName().find(word) != std::wstring::npos)
                found.push_back(field);
    EXPECT_EQ(found.size(), words.size());
    return found;
}

// A report moved into a subreport's storage writes its contents plain, and its saved records beside them enciphered
// as always: they must come back from the file, long texts and memo values too, with the database gone.
TEST(SavedDataRoad, AReportWhoseContentsAreWrittenPlainReadsItsRecordsAndMemoValuesBack)
{
    TempFolder folder;
    const std::wstring reportPath = folder.file(L"plain.rpt");
    const std::string judge = "SELECT amount, customer, note FROM orders ORDER BY id";
    TextRows expected;
    {
        auto data = std::make_unique<SqliteFixture>(
            "CREATE TABLE orders(id INTEGER, amount NUMERIC, customer TEXT, note MEMO); WITH RECURSIVE n(i) AS "
            "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(orderCount) +
            ") INSERT INTO orders SELECT i, (i * 37) % 1000 / 4.0, CASE WHEN i % 7 = 0 THEN printf('%.400c', "
            "char(65 + i % 26)) ELSE 'c' || i END, CASE WHEN i % 5 = 0 THEN NULL WHEN i % 3 = 0 THEN "
            "printf('%.700c', char(97 + i % 26)) ELSE 'note ' || i END FROM n;");
        expected = data->rows(judge);
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(orderCount));
        TestReport report;
        addSqliteTable(report.definition(), *data, L"orders");
        std::vector<RDFieldDefinition*> fields;
        for (const wchar_t* column : {L"orders.amount", L"orders.customer", L"orders.note"}) {
            fields.push_back(&report.column(column));
            report.placeField(report.detail(), *fields.back());
        }
        DataSourceManager& manager = report.document->savedData().manager();
        DSDataSourceBase* dataSource = nullptr;
        ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
        ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
        ASSERT_TRUE(fields.back()->isMemoType());
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        expectSameRows(rowsOf(*dataSource, fields), expected, "read");
        ASSERT_FALSE(testing::Test::HasFailure());

        StreamSettings& settings = report.document->streamSettings();
        ASSERT_FALSE(settings.encryptionOn) << "a report never read from a file";
        settings.encryptOnSave = false;
        ASSERT_NO_FATAL_FAILURE(saveWithItsData(report, reportPath));
        data->execute("DROP TABLE orders");
        data.reset();
    }
    releaseSharedQueryEngine();

    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(reportPath));
    EXPECT_FALSE(reopened->streamSettings().encryptionOn) << "the contents were written plain";
    DataSourceManager& manager = reopened->savedData().manager();
    ASSERT_EQ(manager.getDataSourceCount(), 1u);
    DSDataSourceBase* dataSource = nullptr;
    ASSERT_OK(manager.getDataSourceAt(dataSource, 0));
    ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    ASSERT_EQ(dataSource->getSavedRecordCount(), static_cast<std::uint32_t>(orderCount));
    const std::vector<RDFieldDefinition*> fields = fieldsNamed(*reopened, {L"amount", L"customer", L"note"});
    expectSameRows(rowsOf(*dataSource, fields), expected, "reopened");
    // Detached from the file, every batch and its long values are expanded at once.
    auto* reading = objectCast<DSDataSource>(dataSource);
    ASSERT_NE(reading, nullptr);
    ASSERT_OK(reading->detachSavedData());
    expectSameRows(rowsOf(*dataSource, fields), expected, "detached");
}

/// The size of a batch that fills its stream from its position on.
constexpr std::uint32_t wholeStream = 0xFFFF'FFFFu;

/// Where each batch of saved records lies in its stream, and the vector it was enciphered under.
struct EncipheredBatch
{
    std::uint32_t position = 0;
    std::uint32_t size = 0;
    CipherIV iv{};
};

/// The record batches of the report's one data source as the save just made wrote them.
std::vector<EncipheredBatch> savedBatches(RDReportDocument& document)
{
    DSDataSourceBase* dataSource = nullptr;
    EXPECT_OK(document.savedData().manager().getDataSourceAt(dataSource, 0));
    SRSavedRecords* saved = dataSource ? dataSource->getSavedRecords(false) : nullptr;
    EXPECT_NE(saved, nullptr);
    std::vector<EncipheredBatch> batches;
    if (!saved || !saved->savedRecordsFile())
        return batches;
    const auto& descriptions = saved->descriptions(DescriptionList::records);
    for (std::uint32_t number = 0; number < descriptions.size(); ++number)
        batches.push_back({descriptions[number].source.position, descriptions[number].source.size,
                           std::bit_cast<CipherIV>(saved->savedRecordsFile()->getBlock(number)->getIvWords())});
    return batches;
}

/// Turns a report file into one of the older form, whose record streams have no header and whose batches of saved
/// records are plain:
///
///     every record stream with a header         the records that followed the header, expanded: plain records
///     ("Contents", "DataSourceManager <id>l",
///     the parameters' and the grids' streams)
///     "SavedRecordsStream <id>l"               each batch's zlib stream, no longer enciphered; AES in CFB mode keeps
///                                              its length, so every batch stays where its description says
///
/// The report must hold only records batches: no long texts, memo values or formula records.
void makeOlderForm(IStorage& storage, const std::vector<EncipheredBatch>& batches, const CipherKey& key,
                   int& headersRemoved, int& batchesDeciphered, const std::vector<EncipheredBatch>& sortBlocks = {})
{
    ComPtr<IEnumSTATSTG> elements;
    ASSERT_EQ(storage.EnumElements(0, nullptr, 0, elements.put()), S_OK);
    std::vector<std::pair<std::wstring, DWORD>> names;
    for (STATSTG element{}; elements->Next(1, &element, nullptr) == S_OK;) {
        names.emplace_back(element.pwcsName, element.type);
        CoTaskMemFree(element.pwcsName);
    }
    for (const auto& [name, type] : names) {
        if (type == STGTY_STORAGE) {
            ComPtr<IStorage> inner;
            ASSERT_OK(openStorage(storage, name, inner, StorageMode::readWrite));
            ASSERT_NO_FATAL_FAILURE(makeOlderForm(*inner, batches, key, headersRemoved, batchesDeciphered, sortBlocks));
            ASSERT_EQ(inner->Commit(STGC_DEFAULT), S_OK);
            continue;
        }
        CSOleStreamFile file;
        ASSERT_OK(file.openStream(storage, name));
        std::uint8_t head[4]{};
        if (file.getLength() >= sizeof head)
            ASSERT_OK(file.readExactly(head, sizeof head));
        ASSERT_OK(file.seekTo(0));
        // A record stream's header is the record of tag 0xFFFF, its tag in a word of its own.
        const bool records = (head[0] & 0x04) != 0 && head[1] == 0 && head[2] == 0xFF && head[3] == 0xFF;
        const bool sortStream = name.starts_with(L"DataViewSortIndex");
        const bool batchStream = name.starts_with(L"SavedRecordsStream ") || sortStream;
        if (!records && !batchStream)
            continue;
        std::vector<std::uint8_t> bytes;
        if (records) {
            bytes = plainRecords(file);
            ++headersRemoved;
        } else {
            bytes.resize(file.getLength());
            ASSERT_OK(file.readExactly(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
            for (const EncipheredBatch& batch : sortStream ? sortBlocks : batches) {
                ASSERT_LE(batch.position, bytes.size());
                const std::size_t size = batch.size == wholeStream ? bytes.size() - batch.position : batch.size;
                ASSERT_LE(batch.position + size, bytes.size());
                CSAesCipher cipher(key);
                CSCfbStream stream(cipher, std::bit_cast<CSBlockCipher::Block>(batch.iv));
                ASSERT_OK(stream.decrypt(std::as_writable_bytes(std::span(bytes).subspan(batch.position, size))));
                ++batchesDeciphered;
            }
        }
        ASSERT_OK(file.close());
        ASSERT_OK(file.createStream(storage, name));
        ASSERT_OK(file.write(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
        ASSERT_OK(file.close());
    }
}

/// Opens a report whose records are judged against SQL's rows with the database gone.
void expectSavedRows(const std::wstring& path, const TextRows& expected, const char* what,
                     std::initializer_list<const wchar_t*> words = {L"amount", L"customer"})
{
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_OK(document->openDocument(path)) << what;
    DataSourceManager& manager = document->savedData().manager();
    ASSERT_EQ(manager.getDataSourceCount(), 1u) << what;
    DSDataSourceBase* dataSource = nullptr;
    ASSERT_OK(manager.getDataSourceAt(dataSource, 0));
    ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {})) << what;
    ASSERT_EQ(dataSource->getSavedRecordCount(), expected.size()) << what;
    expectSameRows(rowsOf(*dataSource, fieldsNamed(*document, words)), expected, what);
    document->closeDocument();
}

// Saves `report` with its data and its contents unenciphered, as the older form's writer would have, and gives the
// saved batches' places and vectors.
void saveUnencipheredWithData(TestReport& report, const std::wstring& path, std::vector<EncipheredBatch>& batches)
{
    report.document->streamSettings().encryptOnSave = false;
    report.document->setSaveDataWithReport(true);
    ASSERT_OK(report.document->saveDocument(path));
    batches = savedBatches(*report.document);
    ASSERT_GE(batches.size(), 2u) << "more than one batch";
}

// Closes `report` and takes its table away, so that only the file holds the rows.
void closeWithTheDatabaseGone(TestReport& report, std::unique_ptr<SqliteFixture>& data)
{
    ASSERT_OK(report->getDatabaseDefinition()->closeConnections(false));
    report.document->closeDocument();
    data->execute("DROP TABLE orders");
    data.reset();
}

// Turns the file at `path` into the older form (see `makeOlderForm`) and keeps it.
void turnIntoTheOlderForm(const std::wstring& path, const std::vector<EncipheredBatch>& batches, const CipherKey& key,
                          int& headersRemoved, int& batchesDeciphered,
                          const std::vector<EncipheredBatch>& sortBlocks = {})
{
    ComPtr<IStorage> storage;
    ASSERT_OK(openCompoundFile(path, storage, StorageMode::readWrite));
    headersRemoved = 0;
    batchesDeciphered = 0;
    ASSERT_NO_FATAL_FAILURE(makeOlderForm(*storage, batches, key, headersRemoved, batchesDeciphered, sortBlocks));
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
}

// Opens the report at `olderPath` (of the older form, whose batches are plain, unless `plainBatches` is false), saves
// it again before anything reads its rows: into the storage that it was opened in (as a host that keeps the report in
// a storage of its own saves it), as a copy into a host's storage, as another file and over itself, and expects each
// saved file to read back `expected`. A save into its own storage writes only what changed, beside what the file
// already holds.
void expectSavedAgainToReadBack(const std::wstring& olderPath, const std::wstring& copyPath, const TextRows& expected,
                                std::initializer_list<const wchar_t*> words = {L"amount", L"customer"},
                                bool plainBatches = true)
{
    // A report that goes on after a save that it does not continue from reads the rows that it read before.
    const auto expectRowsReadAfterTheSave = [&](RDReportDocument& document) {
        DataSourceManager& manager = document.savedData().manager();
        DSDataSourceBase* dataSource = nullptr;
        ASSERT_OK(manager.getDataSourceAt(dataSource, 0));
        ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
        expectSameRows(rowsOf(*dataSource, fieldsNamed(document, words)), expected, "read after the save");
    };
    const std::wstring ownPath = copyPath + L".own";
    ASSERT_TRUE(CopyFileW(olderPath.c_str(), ownPath.c_str(), FALSE));
    {
        SCOPED_TRACE("saved into its own storage");
        ComPtr<IStorage> storage;
        ASSERT_OK(openCompoundFile(ownPath, storage, StorageMode::readWrite));
        const RefPtr<RDReportDocument> document = RDReportDocument::create();
        ASSERT_OK(document->openInStorage(*storage));
        ASSERT_EQ(document->streamSettings().batchesEnciphered, !plainBatches);
        // A host may save more than once while the report stays open.
        for (int save = 0; save < 2; ++save) {
            ASSERT_OK(document->saveInStorage(*storage, true));
            ASSERT_OK(document->saveCompleted(nullptr));
        }
        ASSERT_NO_FATAL_FAILURE(expectRowsReadAfterTheSave(*document));
        document->closeDocument();
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }
    ASSERT_NO_FATAL_FAILURE(expectSavedRows(ownPath, expected, "saved into its own storage", words));
    const std::wstring copiedPath = copyPath + L".copied";
    {
        SCOPED_TRACE("copied into a host's storage");
        const RefPtr<RDReportDocument> document = RDReportDocument::create();
        ASSERT_OK(document->openDocument(olderPath));
        ComPtr<IStorage> storage;
        ASSERT_OK(createCompoundFile(copiedPath, storage));
        ASSERT_OK(document->saveInStorage(*storage, false));
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
        ASSERT_NO_FATAL_FAILURE(expectRowsReadAfterTheSave(*document));
        document->closeDocument();
    }
    ASSERT_NO_FATAL_FAILURE(expectSavedRows(copiedPath, expected, "copied into a host's storage", words));
    for (const bool overItself : {false, true}) {
        SCOPED_TRACE(overItself ? "saved over itself" : "saved as another file");
        const RefPtr<RDReportDocument> document = RDReportDocument::create();
        ASSERT_OK(document->openDocument(olderPath));
        ASSERT_EQ(document->streamSettings().batchesEnciphered, !plainBatches);
        ASSERT_OK(document->saveDocument(overItself ? olderPath : copyPath));
        document->closeDocument();
        expectSavedRows(overItself ? olderPath : copyPath, expected, "saved again", words);
    }
}

// A file of the older form holds its batches plain. Saved again, as another file or over itself, it gains record
// streams with a header, beside which batches are read enciphered: they must be written so, not copied as they stand.
TEST(SavedDataRoad, AnOlderFilesPlainBatchesAreEncipheredWhenTheReportIsSavedAgain)
{
    TempFolder folder;
    const std::wstring olderPath = folder.file(L"older.rpt");
    const std::wstring copyPath = folder.file(L"copy.rpt");
    TextRows expected;
    {
        auto data = std::make_unique<SqliteFixture>(
            "CREATE TABLE orders(id INTEGER, amount NUMERIC, customer TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION "
            "ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(orderCount) +
            ") INSERT INTO orders SELECT i, (i * 37) % 1000 / 4.0, CASE WHEN i % 9 = 0 THEN NULL ELSE 'c' || (i * 7 % "
            "301) END FROM n;");
        expected = data->rows("SELECT amount, customer FROM orders ORDER BY id");
        TestReport report;
        addSqliteTable(report.definition(), *data, L"orders");
        for (const wchar_t* column : {L"orders.amount", L"orders.customer"})
            report.placeField(report.detail(), report.column(column));
        DataSourceManager& manager = report.document->savedData().manager();
        DSDataSourceBase* dataSource = nullptr;
        ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
        ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        static_cast<void>(rowsOf(*dataSource, fieldsNamed(*report.document, {L"amount", L"customer"})));

        std::vector<EncipheredBatch> batches;
        ASSERT_NO_FATAL_FAILURE(saveUnencipheredWithData(report, olderPath, batches));
        const CipherKey key = report.document->streamSettings().key;
        ASSERT_NO_FATAL_FAILURE(closeWithTheDatabaseGone(report, data));

        int headersRemoved = 0;
        int batchesDeciphered = 0;
        ASSERT_NO_FATAL_FAILURE(turnIntoTheOlderForm(olderPath, batches, key, headersRemoved, batchesDeciphered));
        EXPECT_EQ(headersRemoved, 4) << "the contents, the data sources', the parameters' and the grids' streams";
        EXPECT_EQ(batchesDeciphered, static_cast<int>(batches.size()));
    }
    releaseSharedQueryEngine();
    ASSERT_NO_FATAL_FAILURE(expectSavedRows(olderPath, expected, "the older form"));

    expectSavedAgainToReadBack(olderPath, copyPath, expected);
}

/// 2500 orders of seven kinds, which a report sorted on the kind reads in more than one sorted batch.
std::unique_ptr<SqliteFixture> ordersOfFewKinds()
{
    return std::make_unique<SqliteFixture>(
        "CREATE TABLE orders(id INTEGER, kind INTEGER, amount NUMERIC); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
        "SELECT i + 1 FROM n WHERE i < 2500) INSERT INTO orders SELECT i, (i * 5) % 7, (i * 37) % 1000 / 4.0 FROM n;");
}

/// Shows the amounts of `data`'s orders sorted on their kind and reads the first ten rows, as a host's first page of
/// rows takes them after the records were read: the report is checked for changes again first. The data view has then
/// merged only the first of its sorted batches.
void readAFirstPageSortedByKind(TestReport& report, const SqliteFixture& data, DSDataSourceBase*& dataSource)
{
    addSqliteTable(report.definition(), data, L"orders");
    RDDatabaseFieldDefinition& kind = report.column(L"orders.kind");
    report.placeField(report.detail(), report.column(L"orders.amount"));
    ASSERT_TRUE(report->setRecordSortField(0, std::make_unique<RDSortField>(&kind, SortDirection::ascending)));
    DataSourceManager& manager = report.document->savedData().manager();
    ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
    ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    // SQLite gives the rows in the report's order, which the records then keep: they are to be merged from their
    // sorted batches, as rows that came in no order are, for the view to hold a merged order.
    auto* reading = objectCast<DSDataSource>(dataSource);
    ASSERT_NE(reading, nullptr);
    SRSavedRecords* saved = reading->getSavedRecords(false);
    ASSERT_NE(saved, nullptr);
    saved->setInOrder(false);
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
    DSRecordPosition start;
    ASSERT_OK(window->moveToRecord(start, nullptr, false, 0, false));
    for (int row = 0; row < 10; ++row)
        ASSERT_OK(window->moveNext(nullptr, false, 0));
}

/// Makes the orders of few kinds, gives SQL's rows of their amounts sorted on the kind, and reads a first page of them
/// sorted so (see `readAFirstPageSortedByKind`).
void readAFirstPageOfSortedOrders(TestReport& report, std::unique_ptr<SqliteFixture>& data, TextRows& expected,
                                  DSDataSourceBase*& dataSource)
{
    data = ordersOfFewKinds();
    // Equal kinds keep the order in which they were read.
    expected = data->rows("SELECT amount FROM orders ORDER BY kind, id");
    ASSERT_NO_FATAL_FAILURE(readAFirstPageSortedByKind(report, *data, dataSource));
}

// A sorted report of the older form keeps its half-merged order in plain blocks beside its plain batches. Reopened and
// saved again before anything reads its rows, as another file, over itself or into its own storage, the order that
// only the file held must be carried over, neither written empty nor kept plain, so that the rows read back in order.
TEST(SavedDataRoad, AnOlderFilesHalfMergedOrderIsKeptWhenTheReportIsSavedAgain)
{
    TempFolder folder;
    const std::wstring olderPath = folder.file(L"older_sorted.rpt");
    const std::wstring copyPath = folder.file(L"copy_sorted.rpt");
    TextRows expected;
    {
        std::unique_ptr<SqliteFixture> data;
        TestReport report;
        DSDataSourceBase* dataSource = nullptr;
        // The view keeps the order it merged so far, and the file carries it.
        ASSERT_NO_FATAL_FAILURE(readAFirstPageOfSortedOrders(report, data, expected, dataSource));

        std::vector<EncipheredBatch> batches;
        ASSERT_NO_FATAL_FAILURE(saveUnencipheredWithData(report, olderPath, batches));
        auto* reading = objectCast<DSDataSource>(dataSource);
        ASSERT_NE(reading, nullptr);
        const DSMergedOrder* order = reading->getDataView().mergedOrder();
        ASSERT_NE(order, nullptr) << "the view keeps a merged order";
        // Its one block fills the sort-index stream.
        ASSERT_EQ(order->getBlockCount(), 1u);
        const std::vector<EncipheredBatch> sortBlocks = {
            {0, wholeStream, std::bit_cast<CipherIV>(order->getBlock(0)->getIvWords())}};
        const CipherKey key = report.document->streamSettings().key;
        ASSERT_NO_FATAL_FAILURE(closeWithTheDatabaseGone(report, data));

        int headersRemoved = 0;
        int batchesDeciphered = 0;
        ASSERT_NO_FATAL_FAILURE(
            turnIntoTheOlderForm(olderPath, batches, key, headersRemoved, batchesDeciphered, sortBlocks));
        EXPECT_EQ(batchesDeciphered, static_cast<int>(batches.size() + 1)) << "the batches and the sort index";
    }
    releaseSharedQueryEngine();
    ASSERT_NO_FATAL_FAILURE(expectSavedRows(olderPath, expected, "the older form", {L"amount"}));

    expectSavedAgainToReadBack(olderPath, copyPath, expected, {L"amount"});
}

// A sorted report of the current form, reopened and saved again before anything reads its rows, as another file, over
// itself or into its own storage: its order, whole or half merged, lies in the file alone and must be carried over.
TEST(SavedDataRoad, ASortedReportSavedAgainBeforeItsRowsAreReadKeepsItsOrder)
{
    for (const bool wholeOrder : {false, true}) {
        SCOPED_TRACE(wholeOrder ? "every row read" : "a first page read");
        TempFolder folder;
        const std::wstring firstPath = folder.file(L"sorted.rpt");
        TextRows expected;
        {
            std::unique_ptr<SqliteFixture> data;
            TestReport report;
            DSDataSourceBase* dataSource = nullptr;
            ASSERT_NO_FATAL_FAILURE(readAFirstPageOfSortedOrders(report, data, expected, dataSource));
            if (wholeOrder)
                expectSameRows(rowsOf(*dataSource, fieldsNamed(*report.document, {L"amount"})), expected, "read");
            report.document->setSaveDataWithReport(true);
            ASSERT_OK(report.document->saveDocument(firstPath));
            ASSERT_NO_FATAL_FAILURE(closeWithTheDatabaseGone(report, data));
        }
        releaseSharedQueryEngine();
        ASSERT_NO_FATAL_FAILURE(expectSavedRows(firstPath, expected, "the first file", {L"amount"}));
        expectSavedAgainToReadBack(firstPath, folder.file(L"again.rpt"), expected, {L"amount"}, false);
    }
}

// A selection given to a report reopened with its records, before anything has read them, is the one that its next
// print selects by: the file's state of the report, not yet checked against the report, must not take it for the old.
// The saved records of a report saved with no selection hold every record, and the new selection selects from them.
// Those of a report whose selection the server applied hold only what it kept: the database is read again for a new
// selection, and where it is gone the saved records are what the report has, so that the new selection selects from
// them: exactly when it is narrower, and among the records that the old one kept when it is wider.
TEST(SavedDataRoad, ASelectionGivenToAReopenedReportSelectsTheNextPrintWithOrWithoutItsDatabase)
{
    struct Case
    {
        const wchar_t* saved;
        const wchar_t* given;
        /// What SQL selects of the table for the records that the reopened report shows, with its database there and
        /// gone.
        const char* there;
        const char* gone;
    };
    const Case cases[] = {
        {L"", L"{orders.amount} > 200", "amount > 200", "amount > 200"},
        {L"{orders.amount} > 100", L"{orders.amount} > 200", "amount > 200", "amount > 200"},
        {L"{orders.amount} > 200", L"{orders.amount} > 100", "amount > 100", "amount > 200 AND amount > 100"},
    };
    for (const Case& each : cases) {
        for (const bool databaseGone : {false, true}) {
            SCOPED_TRACE(std::wstring(each.saved) + L" then " + each.given +
                         (databaseGone ? L", the database gone" : L", the database there"));
            TempFolder folder;
            const std::wstring reportPath = folder.file(L"orders.rpt");
            auto data = std::make_unique<SqliteFixture>(ordersTable(300));
            const std::wstring databasePath = data->path();
            const std::vector<double> expected =
                data->numbers(std::string("SELECT amount * 100 FROM orders WHERE ") +
                              (databaseGone ? each.gone : each.there) + " ORDER BY id");
            {
                TestReport report;
                std::vector<double> read;
                ASSERT_NO_FATAL_FAILURE(readAmounts(report, *data, read, each.saved));
                ASSERT_GT(read.size(), 0u);
                ASSERT_NO_FATAL_FAILURE(saveWithItsData(report, reportPath));
            }
            if (databaseGone) {
                data.reset();
                releaseSharedQueryEngine();
                DeleteFileW(databasePath.c_str());
                ASSERT_EQ(GetFileAttributesW(databasePath.c_str()), INVALID_FILE_ATTRIBUTES);
            }
            ASSERT_NO_FATAL_FAILURE(expectSelectedOnReopening(reportPath, each.given, expected));
        }
    }
}

// A report sorted on a column of few values, whose first rows alone were read before it was saved: the data view had
// merged only the first of its sorted batches, and the file must carry that half-made order so that it reads back.
TEST(SavedDataRoad, AReportSavedWhileItsOrderIsHalfMergedReadsBackInOrder)
{
    TempFolder folder;
    const std::wstring reportPath = folder.file(L"sorted.rpt");
    std::wstring databasePath;
    std::vector<double> expected;
    {
        std::unique_ptr<SqliteFixture> data = ordersOfFewKinds();
        databasePath = data->path();
        // Equal kinds keep the order in which they were read.
        expected = data->numbers("SELECT amount * 100 FROM orders ORDER BY kind, id");
        TestReport report;
        DSDataSourceBase* dataSource = nullptr;
        ASSERT_NO_FATAL_FAILURE(readAFirstPageSortedByKind(report, *data, dataSource));
        ASSERT_NO_FATAL_FAILURE(saveWithItsData(report, reportPath));
        data.reset();
    }
    releaseSharedQueryEngine();
    DeleteFileW(databasePath.c_str());

    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(reportPath));
    DataSourceManager& manager = reopened->savedData().manager();
    ASSERT_EQ(manager.getDataSourceCount(), 1u);
    DSDataSourceBase* dataSource = nullptr;
    ASSERT_OK(manager.getDataSourceAt(dataSource, 0));
    ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    RDDatabaseFieldDefinition* amount = amountField(*reopened);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amountsOf(*dataSource, *amount), expected);
}

// A kept report saved with its records, for readers of the file that never see the database. Only a deliberate change
// of the format is a reason to save it anew, with ZENTYR_KEEP_REPORT_WITH_DATA naming where.
TEST(SavedDataRoad, TheKeptReportWithItsDataHoldsTheRecordsSavedNow)
{
    TempFolder folder;
    const std::wstring reportPath = folder.file(L"with_data.rpt");
    const SqliteFixture data("CREATE TABLE orders(id INTEGER, amount NUMERIC); INSERT INTO orders VALUES (1, 12.5), "
                             "(2, 0), (3, -7.25), (4, 1000);");
    TestReport report;
    std::vector<double> expected;
    ASSERT_NO_FATAL_FAILURE(readAmounts(report, data, expected));
    ASSERT_EQ(expected.size(), 4u);
    report.document->setSaveDataWithReport(true);
    ASSERT_OK(report.document->saveDocument(reportPath));
    if (const wchar_t* copy = _wgetenv(L"ZENTYR_KEEP_REPORT_WITH_DATA"))
        CopyFileW(reportPath.c_str(), copy, FALSE);

    // The kept file names a database in a folder long gone: its records can only come from the file.
    const RefPtr<RDReportDocument> kept = RDReportDocument::create();
    ASSERT_OK(kept->openDocument(fixturePath(L"reports/with_data.rpt"), OpenMode::sharedRead, OpenFrom::temporaryCopy));
    DataSourceManager& keptManager = kept->savedData().manager();
    ASSERT_EQ(keptManager.getDataSourceCount(), 1u);
    DSDataSourceBase* keptSource = nullptr;
    ASSERT_OK(keptManager.getDataSourceAt(keptSource, 0));
    EXPECT_EQ(keptSource->getSavedRecordCount(), 4u);
    ASSERT_OK(keptManager.checkForDataSourceChanges(keptSource, {}));
    RDDatabaseFieldDefinition* keptAmount = amountField(*kept);
    ASSERT_NE(keptAmount, nullptr);
    EXPECT_EQ(amountsOf(*keptSource, *keptAmount), expected);
}

TEST(SavedDataRoad, AnInterruptedRunSavesWhatItKeptAndLeavesNoTemporaryFile)
{
    TempFolder folder;
    const std::vector<std::wstring> before = temporaryFolderContents();
    const std::wstring reportPath = folder.file(L"cancelled.rpt");
    std::uint32_t kept = 0;
    {
        SqliteFixture data(
            "CREATE TABLE orders(id INTEGER, amount NUMERIC); INSERT INTO orders VALUES (1, 2), (2, 3);");
        TestReport report;
        addSqliteTable(report.definition(), data, L"orders");
        report.placeField(report.detail(), report.column(L"orders.amount"));
        DataSourceManager& manager = report.document->savedData().manager();
        DSDataSourceBase* dataSource = nullptr;
        ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
        ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
        dataSource->setCancelled(true, false);
        ignoreStatus(dataSource->startBackgroundProcessing(nullptr, 0, false)); // cancelled, whatever it says
        kept = dataSource->isFirstPassValid() ? dataSource->getSavedRecordCount() : 0;

        ASSERT_NO_FATAL_FAILURE(saveWithItsData(report, reportPath));
    }
    {
        const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
        ASSERT_OK(reopened->openDocument(reportPath));
        DataSourceManager& manager = reopened->savedData().manager();
        for (std::uint16_t index = 0; index < manager.getDataSourceCount(); ++index) {
            DSDataSourceBase* dataSource = nullptr;
            ASSERT_OK(manager.getDataSourceAt(dataSource, index));
            EXPECT_EQ(dataSource->getSavedRecordCount(), kept);
        }
        reopened->closeDocument();
    }
    EXPECT_EQ(temporaryFolderContents(), before);
}

} // namespace
} // namespace zentyr::test

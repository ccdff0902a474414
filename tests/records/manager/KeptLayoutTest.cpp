// Saved records outlive the build that wrote them: a report kept with its data, as an earlier build laid its records
// out, opens with the figures that SQL gives for its data.
#include "database/DBDatabaseDefinition.h"
#include "document/ReportSavedData.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "fields/values/TypedValue.h"
#include "model/groups/RDSortField.h"
#include "records/manager/DataSourceManager.h"
#include "records/saved/SRSavedRecords.h"
#include "records/source/DSDataSourceBase.h"
#include "records/state/DSReportState.h"
#include "support/system/Utf8.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"
#include "tests/records/manager/RecordWalk.h"

#include <string>

namespace zentyr::test {
namespace {

// Values of every width, so that no slot of a record lies where a layout that rounds offsets up would put it: a
// boolean, a short text, a number, a date, and nulls among them. The amounts are distinct, so the order is certain.
const std::string itemsSql = "CREATE TABLE items(id INTEGER, flag BOOL, name VARCHAR(5), amount NUMERIC, day DATE);"
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                             "INSERT INTO items SELECT i, CASE WHEN i % 7 = 0 THEN NULL ELSE i % 2 END, "
                             "CASE i % 4 WHEN 0 THEN 'ab' WHEN 1 THEN 'cde' WHEN 2 THEN 'f' ELSE 'ghij' END, "
                             "(i * 37) % 101 / 4.0, date('2020-01-01', '+' || (i * 3) || ' days') FROM n;";

/// What a print shows of each record, in order: the columns, the tripled amount and the name's sum of it.
const std::string expectedSql =
    "SELECT id, flag, name, amount, CAST(julianday(day) AS INTEGER), amount * 3, name || '!', "
    "(SELECT sum(amount * 3) FROM items AS same WHERE same.name = items.name), "
    "(SELECT count(*) FROM items AS same WHERE same.name = items.name) FROM items ORDER BY name, amount DESC;";

/// The names of the fields that a print shows, in the order of the expected columns; the two summaries follow.
const wchar_t* const shownFields[] = {L"items.id",  L"items.flag", L"items.name", L"items.amount",
                                      L"items.day", L"@tripled",   L"@shouted"};

/// The summary of the field by the operation.
RDFieldDefinition* summaryOf(RDFieldManager& fields, const RDFieldDefinition* summarized, SummaryOperation operation)
{
    for (auto* summary : fields.fields<RDSummaryFieldDefinition>())
        if (summary->getSummarizedField() == summarized && summary->getOperation() == operation)
            return summary;
    return nullptr;
}

/// A value as SQL writes it.
std::string cellText(const FieldValueRef& value)
{
    const void* bytes = nullptr;
    if (!value || failed(value->getValue(bytes)) || !bytes)
        return "NULL";
    switch (value->getValueType()) {
    case ValueType::string: return toUtf8(valueAsText(bytes));
    case ValueType::boolean: return valueAsBoolean(bytes) ? "1" : "0";
    case ValueType::date: return std::to_string(valueAs<std::int32_t>(bytes));
    default: return numberText(valueToNumber(value->getValueType(), bytes) / numberScale);
    }
}

/// The report over the items: a group on the name that sums the tripled amounts, the records in each group by their
/// amounts from the highest, and a constant formula beside them.
struct ItemsReport
{
    explicit ItemsReport(const SqliteFixture& data)
    {
        addSqliteTable(report.definition(), data, L"items");
        for (const wchar_t* name : {L"items.id", L"items.flag", L"items.name", L"items.amount", L"items.day"})
            report.placeField(report.detail(), report.column(name));
        RDFormulaFieldDefinition& tripled = report.addFormula(L"tripled", L"{items.amount} * 3");
        RDFormulaFieldDefinition& shouted = report.addFormula(L"shouted", L"{items.name} & \"!\"");
        report.placeField(report.detail(), tripled);
        report.placeField(report.detail(), shouted);
        report.placeField(report.detail(), report.addFormula(L"rate", L"2.5"));
        RDGroupAreaPair& byName = report.addGroup(report.column(L"items.name"));
        report.placeField(report.section(AreaPairKind::group, false), report.addSum(tripled, &byName));
        RDSummaryFieldDefinition* count = nullptr;
        RDFieldManager& fields = report.fields();
        EXPECT_OK(fields.getSummaryField({.areaPair = &byName, .field = &shouted, .operation = SummaryOperation::count},
                                         count));
        if (count)
            report.placeField(report.section(AreaPairKind::group, false), *count);
        report->setRecordSortField(
            0, std::make_unique<RDSortField>(&report.column(L"items.amount"), SortDirection::descending));
    }

    TestReport report;
};

/// Each record of the document as a print reads it, as rows of SQL text; and the constant formula's value.
TextRows printedRows(RDReportDocument& document, std::string& constant)
{
    TextRows rows;
    RDFieldManager& fields = *document.getReportDefinition()->getFieldManager();
    std::vector<RDFieldDefinition*> shown;
    for (const wchar_t* name : shownFields) {
        RDFieldDefinition* field = nullptr;
        EXPECT_OK(fields.findFieldByName(name, field)) << toUtf8(name);
        if (!field)
            return rows;
        shown.push_back(field);
    }
    shown.push_back(summaryOf(fields, shown[5], SummaryOperation::sum));
    shown.push_back(summaryOf(fields, shown[6], SummaryOperation::count));
    if (!shown[7] || !shown[8]) {
        ADD_FAILURE() << "a summary has gone";
        return rows;
    }
    RDFieldDefinition* rate = nullptr;
    EXPECT_OK(fields.findFieldByName(L"@rate", rate));
    DataSourceManager& manager = document.savedData().manager();
    DSDataSourceBase* dataSource = nullptr;
    EXPECT_OK(manager.getDataSource(DSDataSourceParameters(&document), dataSource));
    if (!dataSource || !rate)
        return rows;
    EXPECT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    EXPECT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    walkRecords(*dataSource, [&](DSRecordWindow& window) {
        std::string& row = rows.emplace_back();
        for (RDFieldDefinition* field : shown) {
            FieldValueRef value;
            EXPECT_OK(window.getCurrentValue(*field, value));
            row += (row.empty() ? "" : "|") + cellText(value);
        }
        FieldValueRef value;
        EXPECT_OK(window.getCurrentValue(*rate, value));
        constant = cellText(value);
    });
    return rows;
}

TEST(KeptLayout, AReportSavedWithItsRecordsShowsTheFiguresOfSqlAgainWithoutItsDatabase)
{
    TempFolder folder;
    const std::wstring path = folder.file(L"items.rpt");
    TextRows expected;
    {
        const SqliteFixture data(itemsSql);
        expected = data.rows(expectedSql);
        ASSERT_EQ(expected.size(), 40u);
        ItemsReport items(data);
        std::string constant;
        EXPECT_EQ(printedRows(*items.report.document, constant), expected);
        EXPECT_EQ(constant, "2.5");
        items.report.document->setSaveDataWithReport(true);
        ASSERT_OK(items.report.document->saveDocument(path));
        ASSERT_OK(items.report->getDatabaseDefinition()->closeConnections(false));
        items.report.document->closeDocument();
        // A deliberate change of the layout keeps a report saved by this build, with ZENTYR_KEEP_ITEMS_REPORT naming
        // where.
        if (const wchar_t* copy = _wgetenv(L"ZENTYR_KEEP_ITEMS_REPORT"))
            CopyFileW(path.c_str(), copy, FALSE);
    }
    // The database went with its fixture: every figure now comes from the file.
    const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    std::string constant;
    EXPECT_EQ(printedRows(*reopened, constant), expected);
    EXPECT_EQ(constant, "2.5");
}

// The stored form of one record, written out by hand. The database record: a null bitmap of one byte for three
// values, then each value with one byte of room after it, packed: the boolean at 1, the text of 5 characters (12
// bytes with its terminator) at 4, the number at 17 and so off every boundary of 8; then the record's number. The
// formula record: a bitmap of one byte, and the tripled amount at 1.
TEST(KeptLayout, OneSavedRecordHoldsItsValuesPackedAsWrittenOutByHand)
{
    const SqliteFixture data(
        "CREATE TABLE items(flag BOOL, name VARCHAR(5), amount NUMERIC); INSERT INTO items VALUES (1, 'cde', 9.25);");
    TestReport report;
    addSqliteTable(report.definition(), data, L"items");
    for (const wchar_t* name : {L"items.flag", L"items.name", L"items.amount"})
        report.placeField(report.detail(), report.column(name));
    RDFormulaFieldDefinition& tripled = report.addFormula(L"tripled", L"{items.amount} * 3");
    report.placeField(report.section(AreaPairKind::report, false), report.addSum(tripled));
    DataSourceManager& manager = report.document->savedData().manager();
    DSDataSourceBase* dataSource = nullptr;
    ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
    ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    ASSERT_NE(dataSource->getReportState(), nullptr);
    const auto& counts = dataSource->getReportState()->getCounts();

    const std::vector<std::uint8_t> database = {
        0x07,                                           // flag, name and amount are present
        0x01, 0x00,                                     // flag: yes
        0x00,                                           // room
        'c',  0x00, 'd',  0x00, 'e',  0x00, 0x00, 0x00, // name: "cde" and its terminator,
        0x00, 0x00, 0x00, 0x00,                         // and the rest of its 12 bytes
        0x00,                                           // room
        0x00, 0x00, 0x00, 0x00, 0x00, 0xE8, 0x8C, 0x40, // amount: 925 hundredths
        0x00,                                           // room
        0x00, 0x00, 0x00, 0x00,                         // the first record
    };
    const std::vector<std::uint8_t> formula = {
        0x01,                                           // tripled is present
        0x00, 0x00, 0x00, 0x00, 0x00, 0xAE, 0xA5, 0x40, // 2775 hundredths
    };
    EXPECT_EQ(counts.databaseLength, database.size());
    EXPECT_EQ(counts.recurringFormulaLength, formula.size());

    SRSavedRecords* saved = dataSource->getSavedRecords(false);
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->getRecordCount(), 1u);
    std::vector<std::byte> databaseBlock(counts.databaseLength);
    std::vector<std::byte> formulaBlock(counts.recurringFormulaLength);
    SRRecordTarget target{.database = databaseBlock, .formula = formulaBlock};
    ASSERT_OK(saved->getRecord(0, {}, target));
    const auto bytesOf = [](const std::vector<std::byte>& block) {
        std::vector<std::uint8_t> bytes;
        for (const std::byte byte : block)
            bytes.push_back(std::to_integer<std::uint8_t>(byte));
        return bytes;
    };
    EXPECT_EQ(bytesOf(databaseBlock), database);
    EXPECT_EQ(bytesOf(formulaBlock), formula);
}

// The kept file was saved by the build that rounded each slot's offset up to its value's size; its records carry
// those offsets, and are read by them.
TEST(KeptLayout, AReportSavedByTheBuildThatAlignedItsSlotsShowsItsFigures)
{
    const SqliteFixture data(itemsSql);
    const TextRows expected = data.rows(expectedSql);
    const RefPtr<RDReportDocument> kept = RDReportDocument::create();
    ASSERT_OK(
        kept->openDocument(fixturePath(L"reports/aligned_slots.rpt"), OpenMode::sharedRead, OpenFrom::temporaryCopy));
    std::string constant;
    EXPECT_EQ(printedRows(*kept, constant), expected);
    EXPECT_EQ(constant, "2.5");
}

} // namespace
} // namespace zentyr::test

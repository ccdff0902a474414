// Runs over texts too long for their record, and what a host learns when a run fails: the cause's own message.

#include "automation/report/CMReport.h"
#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "framework/Variant.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDSortField.h"
#include "support/system/Utf8.h"
#include "tests/automation/ErrorText.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentyr::test {
namespace {

/// A report of a table of notes, each with its id and a text, which shows the ids.
struct NotesReport
{
    explicit NotesReport(const std::string& rows) : data("CREATE TABLE notes(id INTEGER, body TEXT);" + rows)
    {
        addSqliteTable(report.definition(), data, L"notes");
        report.placeField(report.detail(), report.column(L"notes.id"), {0, 0, 1000, 240});
    }

    /// Places a formula in the details, so that the rows hand it out.
    RDFormulaFieldDefinition& showFormula(std::wstring_view name, std::wstring text) const
    {
        RDFormulaFieldDefinition& formula = report.addFormula(name, std::move(text));
        report.placeField(report.detail(), formula, {2000, 0, 1000, 240});
        return formula;
    }

    SqliteFixture data;
    TestReport report;
    CMReport& host = CMReport::attachTo(*report.document);
};

/// The cells of the first `count` rows, row by row, as UTF-8 texts.
std::vector<std::vector<std::string>> cells(const Variant& rows, LONG count)
{
    std::vector<std::vector<std::string>> result;
    LONG lastColumn = 0;
    SafeArrayGetUBound(rows.parray, 2, &lastColumn);
    for (LONG row = 0; row < count; ++row) {
        std::vector<std::string>& texts = result.emplace_back();
        for (LONG column = 0; column <= lastColumn; ++column) {
            LONG index[2] = {row, column};
            Variant cell;
            const bool read =
                SUCCEEDED(SafeArrayGetElement(rows.parray, index, cell.put())) && SUCCEEDED(cell.changeType(VT_BSTR));
            texts.push_back(read ? toUtf8(cell.bstrVal) : "?");
        }
    }
    return result;
}

// A text of 256 characters or more lies beside its record; a formula computed while the record is read finds it there
// before the record is kept, and the records come in the order of the formula's texts.
TEST(RunFailures, ARecordSortOnAFormulaOverLongTextsOrdersTheRowsByTheirTexts)
{
    struct Case
    {
        int length;
        const wchar_t* key;
    };
    const Case cases[] = {{250, L"{notes.body}"},
                          {256, L"{notes.body}"},
                          {300, L"{notes.body}"},
                          {1000, L"{notes.body}"},
                          {300, L"{@Inner} + ''"}};
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.length << " characters, sorted on " << toUtf8(each.key));
        // The letters repeat every 26 records, so that the order is neither that of the ids nor its reverse.
        NotesReport notes("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                          "INSERT INTO notes SELECT i, printf('%." +
                          std::to_string(each.length) + "c', char(65 + (i * 7) % 26)) || i FROM n");
        notes.report.addFormula(L"Inner", L"{notes.body}");
        RDFormulaFieldDefinition& key = notes.showFormula(L"Key", each.key);
        notes.report->setRecordSortField(0, std::make_unique<RDSortField>(&key, SortDirection::ascending));

        ASSERT_EQ(notes.host.ReadRecords(), S_OK) << toUtf8(errorText());
        std::vector<std::vector<std::string>> expected;
        for (const std::string& row : notes.data.rows("SELECT id, body FROM notes ORDER BY body")) {
            const std::size_t bar = row.find('|');
            expected.push_back({row.substr(0, bar), row.substr(bar + 1)});
        }
        const auto idsAndKeys = [&](CMReport& host) {
            LONG count = 50;
            Variant rows;
            EXPECT_EQ(host.GetNextRows(0, &count, rows.put()), S_OK) << toUtf8(errorText());
            std::vector<std::vector<std::string>> read;
            for (std::vector<std::string>& row : cells(rows, count))
                read.push_back({row.front(), row.back()}); // the id, and the key: the last formula
            return read;
        };
        EXPECT_EQ(idsAndKeys(notes.host), expected);

        // Saved with the records, the report gives them back as they were, with its table gone.
        const TempFolder folder;
        notes.report.document->setSaveDataWithReport(true);
        ASSERT_EQ(notes.report.document->saveDocument(folder.file(L"notes.rpt")), Status::ok);
        ASSERT_EQ(notes.report->getDatabaseDefinition()->closeConnections(false), Status::ok);
        notes.data.execute("DROP TABLE notes");
        const RefPtr<RDReportDocument> reopened = RDReportDocument::create();
        ASSERT_EQ(reopened->openDocument(folder.file(L"notes.rpt")), Status::ok);
        EXPECT_EQ(idsAndKeys(CMReport::attachTo(*reopened)), expected);
    }
}

// Rows fail with E_FAIL, described by the formula's own message as an export of the same report gives it.
TEST(RunFailures, RowsThatAFormulaFailsOnGiveTheFormulasMessage)
{
    struct Case
    {
        const wchar_t* formula;
        const wchar_t* message;
    };
    const Case cases[] = {
        {L"1 / ({notes.id} - 2)", L"Division by zero."},
        {L"numberVar i; while i < 100000 * {notes.id} do i := i + 1; i",
         L"A loop was evaluated more than the maximum number of times allowed."},
        {L"[1, 2, 3][{notes.id} + 2]", L"A subscript must be between 1 and the size of the array."},
        {L"numberVar array a; redim a[{notes.id} * 600]; UBound(a)",
         L"An array's dimension must be an integer between 1 and 1000."},
        {L"ToNumber({notes.body})", L"The string is non-numeric."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(toUtf8(each.formula));
        const NotesReport notes("INSERT INTO notes VALUES (1, 'x'), (2, 'y'), (3, 'z')");
        notes.showFormula(L"Failing", each.formula);
        LONG count = 5;
        Variant rows;
        EXPECT_EQ(notes.host.GetNextRows(0, &count, rows.put()), E_FAIL);
        EXPECT_EQ(errorText(), each.message);
    }
}

} // namespace
} // namespace zentyr::test

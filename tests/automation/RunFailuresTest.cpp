// What a host learns when a run fails: the cause's own message.

#include "automation/report/CMReport.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "framework/Variant.h"
#include "model/RDReportDefinition.h"
#include "support/system/Utf8.h"
#include "tests/automation/ErrorText.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

#include <string>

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
